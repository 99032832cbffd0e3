#include <QApplication>

#include "App/QuilloryApp.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    quillory::QuilloryApp app;
    app.show();
    return QApplication::exec();
}
