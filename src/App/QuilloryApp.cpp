#include "App/QuilloryApp.h"

#include "App/Fonts.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

QuilloryApp::QuilloryApp() {
    DatabaseManager::shared();
    Log::line(QStringLiteral("🚀 Quillory launching..."));
    Fonts::install();
    appearance_ = std::make_unique<Appearance>();
    viewModel_ = std::make_unique<ContentViewModel>();
    mainWindow_ = std::make_unique<MainWindow>(*viewModel_);
}

QuilloryApp::~QuilloryApp() = default;

void QuilloryApp::show() {
    mainWindow_->show();
}

}  // namespace quillory
