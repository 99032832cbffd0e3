#pragma once

#include <QDialog>

namespace quillory {

class ContentViewModel;

// The find-and-replace sheet across the manuscript; closing it lowers
// `showGlobalSearchReplace`.
class ManuscriptSearchView : public QDialog {
    Q_OBJECT

  public:
    explicit ManuscriptSearchView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
