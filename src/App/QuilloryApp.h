#pragma once

#include <QMainWindow>
#include <memory>

namespace quillory {

// The application: opens the library before any window exists, then shows the main window.
class QuilloryApp {
  public:
    QuilloryApp();
    ~QuilloryApp();
    QMainWindow& mainWindow() { return *mainWindow_; }
    void show();

  private:
    std::unique_ptr<QMainWindow> mainWindow_;
};

}  // namespace quillory
