/*
 * Starts the application: claims the library for this process, opens it, shows the main window and
 * runs the event loop until the application ends.
 */
#include <QApplication>

#include "App/QuilloryApp.h"
#include "App/SingleInstance.h"
#include "Database/LibraryOpenFailure.h"
#include "Platform/Allocator.h"
#include "Platform/AppPaths.h"

int main(int argc, char* argv[]) {
    quillory::tuneAllocator();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    // A second start on the library brings the running window forward and opens nothing.
    const auto instance = quillory::SingleInstance::claim(quillory::AppPaths::libraryFolder(),
                                                          &quillory::QuilloryApp::explainLibraryInUse);
    // Null means another start holds the library, which counts as a normal end.
    if (!instance) return 0;
    // Must be set before the next line, whose constructor opens the library. The app is destroyed
    // before `instance`, so the claim outlasts it.
    quillory::setLibraryOpenFailureHandler(&quillory::QuilloryApp::explainLibraryOpenFailure);
    quillory::QuilloryApp app;
    QObject::connect(instance.get(), &quillory::SingleInstance::broughtForward, &app.mainWindow(),
                     [window = &app.mainWindow()] {
                         // Clears only the minimized flag, so a maximized window comes back
                         // maximized.
                         window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                         window->show();
                         window->raise();
                         window->activateWindow();
                     });
    app.show();
    return QApplication::exec();
}
