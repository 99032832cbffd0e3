#include <QApplication>

#include "App/QuilloryApp.h"
#include "Platform/Allocator.h"

int main(int argc, char* argv[]) {
    quillory::tuneAllocator();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    quillory::QuilloryApp app;
    app.show();
    return QApplication::exec();
}
