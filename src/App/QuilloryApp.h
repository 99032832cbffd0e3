#pragma once

#include <memory>

#include "App/Appearance.h"
#include "App/MainWindow.h"

namespace quillory {

class ContentViewModel;

// The application: opens the library before any window exists, keeps the one workspace state for
// its whole life, then shows the main window.
class QuilloryApp {
  public:
    QuilloryApp();
    ~QuilloryApp();
    MainWindow& mainWindow() { return *mainWindow_; }
    ContentViewModel& viewModel() { return *viewModel_; }
    Appearance& appearance() { return *appearance_; }
    // Shows the main window; the first time also checks, off the GUI thread where it takes long,
    // that the library can be saved to and is undamaged, and raises an alert when not.
    void show();

  private:
    void checkLibrary();
    bool checksStarted_ = false;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<ContentViewModel> viewModel_;
    std::unique_ptr<MainWindow> mainWindow_;  // reads the view model, so it goes first
};

}  // namespace quillory
