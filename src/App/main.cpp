#include <QApplication>

#include "App/QuilloryApp.h"
#include "Database/LibraryOpenFailure.h"
#include "Platform/Allocator.h"

int main(int argc, char* argv[]) {
    quillory::tuneAllocator();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    quillory::setLibraryOpenFailureHandler(&quillory::QuilloryApp::explainLibraryOpenFailure);
    quillory::QuilloryApp app;
    app.show();
    return QApplication::exec();
}
