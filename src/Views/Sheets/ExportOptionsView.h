#pragma once

#include <QDialog>

namespace quillory {

class ContentViewModel;

// The export sheet; closing it lowers `showExport`.
class ExportOptionsView : public QDialog {
    Q_OBJECT

  public:
    explicit ExportOptionsView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
