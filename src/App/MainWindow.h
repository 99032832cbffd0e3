#pragma once

#include <QMainWindow>

namespace quillory {

class ContentViewModel;

// The main window "Quillory Studio". Showing it the first time starts the library load.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(ContentViewModel& viewModel, QWidget* parent = nullptr);
    ContentViewModel& viewModel() const { return *viewModel_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    ContentViewModel* viewModel_;
    bool shownBefore_ = false;
};

}  // namespace quillory
