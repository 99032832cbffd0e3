#pragma once

#include <QDialog>

namespace quillory {

class ContentViewModel;

// The library import sheet; closing it lowers `showImport`.
class ImportView : public QDialog {
    Q_OBJECT

  public:
    explicit ImportView(ContentViewModel& viewModel, QWidget* parent = nullptr);

  private:
    ContentViewModel* viewModel_;
};

}  // namespace quillory
