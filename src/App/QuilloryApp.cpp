#include "App/QuilloryApp.h"

#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <optional>

#include "App/Fonts.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

// One alert at a time: a second one waits until the first is dismissed.
void raiseAlert(ContentViewModel& viewModel, const QString& title, const QString& message) {
    if (!viewModel.showingAlert()) {
        viewModel.showAlert(title, message);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(&viewModel, &ContentViewModel::changed, &viewModel,
                         [&viewModel, title, message, connection](ContentViewModel::Field field) {
                             if (field != ContentViewModel::Field::showingAlert || viewModel.showingAlert())
                                 return;
                             QObject::disconnect(*connection);
                             viewModel.showAlert(title, message);
                         });
}

}  // namespace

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
    if (checksStarted_) return;
    checksStarted_ = true;
    checkLibrary();
}

// Neither check changes the library; the user keeps working either way.
void QuilloryApp::checkLibrary() {
    DatabaseManager& library = DatabaseManager::shared();
    const QString path = library.databasePath();
    if (const std::optional<QString> problem = library.writeProblem())
        raiseAlert(*viewModel_, QStringLiteral("Changes Cannot Be Saved"),
                   u"Quillory cannot write to the library " + path + u": " + *problem +
                       u". Changes you make will not be saved.");

    ContentViewModel& viewModel = *viewModel_;
    whenSettled(&viewModel, QtConcurrent::run([&library] { return library.integrityProblem(); }),
                [&viewModel, path](QFuture<std::optional<QString>> settled) {
                    const std::optional<QString> problem = settled.result();
                    if (!problem) return;
                    raiseAlert(viewModel, QStringLiteral("Library Damaged"),
                               u"The library file " + path + u" is damaged: its integrity check failed (" +
                                   *problem +
                                   u"). Quillory has not deleted or rewritten anything; keep a copy of "
                                   u"the file before you go on working.");
                });
}

}  // namespace quillory
