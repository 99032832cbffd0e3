#pragma once

#include <QWidget>

namespace quillory {

class ContentViewModel;

// The detail column: the page of whatever is selected.
class EditorView : public QWidget {
    Q_OBJECT

  public:
    explicit EditorView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
