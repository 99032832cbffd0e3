#pragma once

#include <QPointer>
#include <memory>

#include "App/MainWindow.h"
#include "Views/Components/AppSettingsOpener.h"
#include "Views/Style/Appearance.h"

class QMessageBox;

namespace quillory {

class AppSettingsView;
class ContentViewModel;
class DatabaseManager;
class QuilloryCommands;
class SceneTextWarmUp;

// The application: opens the library before any window exists, keeps the one workspace state for
// its whole life, shows the main window and opens the "Brainstorming Partner" and settings windows
// on request, one of each.
class QuilloryApp {
  public:
    // Opens the library in the application folder first; failing that, the process stops.
    QuilloryApp();
    // On a library already open (for measuring the start).
    explicit QuilloryApp(DatabaseManager& library);
    ~QuilloryApp();
    MainWindow& mainWindow() { return *mainWindow_; }
    ContentViewModel& viewModel() { return *viewModel_; }
    Appearance& appearance() { return *appearance_; }
    QuilloryCommands& commands() { return *commands_; }
    // Shows the main window; the first time also checks, off the GUI thread where it takes long,
    // that the library can be saved to and is undamaged, and raises an alert when not.
    void show();

    // Shows the window, bringing the existing one forward.
    void openBrainstorm();
    void openSettings(AppSettingsTab tab = AppSettingsTab::general);
    // Null until opened, and again once closed (closing discards the window and its ideas).
    QWidget* brainstormWindow() const { return brainstorm_.data(); }
    AppSettingsView* settingsWindow() const { return settings_.get(); }
    // The background decoding of the open book's texts; null until a moment after the library is
    // shown.
    SceneTextWarmUp* textWarmUp() const { return warmUp_.get(); }
    // Closes the main window, which stores pending text first (the writer may refuse when that
    // fails); the application ends with it.
    void quit();

    // The window-less start's way of telling why the library cannot be opened: a dialog with the
    // reason, waited for before the process ends. main() hands it to the library.
    static void explainLibraryOpenFailure(const QString& message);
    // That dialog, not yet shown.
    static std::unique_ptr<QMessageBox> libraryOpenFailureBox(const QString& message);
    // A start kept out by another that holds the library and could not be asked to come forward:
    // says so before the process ends, so that a start that opens nothing is not taken for a crash.
    static void explainLibraryInUse();

  private:
    void checkWritable();
    void checkIntegrity();
    bool checksStarted_ = false;
    DatabaseManager* library_;
    std::unique_ptr<Appearance> appearance_;
    std::unique_ptr<ContentViewModel> viewModel_;
    std::unique_ptr<MainWindow> mainWindow_;  // reads the view model, so it goes first
    QuilloryCommands* commands_;              // owned by the main window
    QPointer<QWidget> brainstorm_;            // deleted on close
    std::unique_ptr<AppSettingsView> settings_;
    std::unique_ptr<SceneTextWarmUp> warmUp_;  // made after the start; goes before the view model
};

}  // namespace quillory
