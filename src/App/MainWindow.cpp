#include "App/MainWindow.h"

#include "ViewModels/ContentViewModel.h"

namespace quillory {

MainWindow::MainWindow(ContentViewModel& viewModel, QWidget* parent)
    : QMainWindow(parent), viewModel_(&viewModel) {
    setWindowTitle(QStringLiteral("Quillory Studio"));
    setMinimumSize(1000, 700);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    viewModel_->loadInitialData();
}

}  // namespace quillory
