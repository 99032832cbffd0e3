#include "App/QuilloryApp.h"

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

namespace quillory {

QuilloryApp::QuilloryApp() {
    DatabaseManager::shared();
    Log::line(QStringLiteral("🚀 Quillory launching..."));
    mainWindow_ = std::make_unique<QMainWindow>();
    mainWindow_->setWindowTitle(QStringLiteral("Quillory Studio"));
    mainWindow_->setMinimumSize(1000, 700);
}

QuilloryApp::~QuilloryApp() = default;

void QuilloryApp::show() {
    mainWindow_->show();
}

}  // namespace quillory
