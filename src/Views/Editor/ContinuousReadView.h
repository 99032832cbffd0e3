#pragma once

#include <QDialog>

namespace quillory {

class ContentViewModel;

// Continuous reading of the selected manuscript; closing it lowers `showContinuousRead`.
class ContinuousReadView : public QDialog {
    Q_OBJECT

  public:
    explicit ContinuousReadView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
