#include "App/QuilloryApp.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>

#include "App/QuilloryCommands.h"
#include "Database/DatabaseManager.h"
#include "Platform/AppPaths.h"
#include "Platform/BackgroundWork.h"
#include "Platform/EndingSignals.h"
#include "Platform/Log.h"
#include "Platform/SpellChecker.h"
#include "Services/AI/AIConfiguration.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneTextWarmUp.h"
#include "ViewModels/Settled.h"
#include "Views/AI/BrainstormView.h"
#include "Views/Components/InputRules.h"
#include "Views/Shell/AppSettingsView.h"
#include "Views/Style/AfterFirstPaint.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

// How long after the library is shown the book's texts start to be decoded.
constexpr int kWarmUpDelayMs = 1000;

void bringForward(QWidget* window) {
    // Closing the main window ends the application even while this one is open.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    window->show();
    window->raise();
    window->activateWindow();
}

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

namespace {
// Both on workers while the window is built: the font database filled, the library opened.
DatabaseManager& openLibraryWhileFontsLoad() {
    Fonts::warmUpInBackground();
    return DatabaseManager::sharedOpening();
}
}  // namespace

QuilloryApp::QuilloryApp() : QuilloryApp(openLibraryWhileFontsLoad()) {}

namespace {
// A box shown before any window: its details are plain text (a path, the library's own words), never
// markup.
std::unique_ptr<QMessageBox> startBox(QMessageBox::Icon icon, const QString& name, const QString& text,
                                      const QString& details) {
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Quillory Studio"), text, QMessageBox::Ok);
    box->setObjectName(name);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(Qt::convertFromPlainText(details, Qt::WhiteSpaceNormal));
    return box;
}
}  // namespace

std::unique_ptr<QMessageBox> QuilloryApp::libraryOpenFailureBox(const QString& message) {
    return startBox(
        QMessageBox::Critical, QStringLiteral("libraryOpenFailure"),
        QStringLiteral("The library could not be opened."),
        QStringLiteral("%1\n\nThe library file was left as it is, in %2. Quillory Studio will close now.")
            .arg(message, QDir::toNativeSeparators(AppPaths::libraryFolder())));
}

void QuilloryApp::explainLibraryInUse() {
    startBox(
        QMessageBox::Information, QStringLiteral("libraryInUse"),
        QStringLiteral("The library is already open in another Quillory Studio window."),
        QStringLiteral("The library in %1 is open in Quillory Studio started elsewhere (another session or "
                       "environment), which could not be brought forward. Go on writing in that window; two "
                       "windows on one library would overwrite each other's text.")
            .arg(QDir::toNativeSeparators(AppPaths::libraryFolder())))
        ->exec();
}

void QuilloryApp::explainLibraryOpenFailure(const QString& message) {
    libraryOpenFailureBox(message)->exec();
}

QuilloryApp::QuilloryApp(DatabaseManager& library) : library_(&library) {
    Fonts::install();
    installInputRules();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillory Studio"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quillory"));
    QApplication::setWindowIcon(Icons::picture(QStringLiteral(":/quillory.svg")));
    appearance_ = std::make_unique<Appearance>();
    viewModel_ = std::make_unique<ContentViewModel>(library);
    mainWindow_ = std::make_unique<MainWindow>(*viewModel_);
    commands_ =
        new QuilloryCommands(*viewModel_, *mainWindow_,
                             {[this] { openBrainstorm(); }, [this] { openSettings(); }, [this] { quit(); }});
    AppSettingsOpener::setHandler([this](AppSettingsTab tab) { openSettings(tab); });
    // A quit that no window saw (the session ending) still stores the text being written.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewModel_.get(),
                     [vm = viewModel_.get()] { vm->flushPendingEditorSave(); });
    quitOnEndingSignals();
    // A library that could not be opened is explained before any window shows, and the console
    // tells of the library before the launch.
    library.finishOpening();
    Log::line(QStringLiteral("🚀 Quillory launching..."));
}

QuilloryApp::~QuilloryApp() {
    AppSettingsOpener::setHandler({});
    delete brainstorm_.data();
}

void QuilloryApp::show() {
    mainWindow_->show();
    if (checksStarted_) return;
    checksStarted_ = true;
    // A keyring that is slow or locked must not hold up the window: the keys come when it answers.
    new AfterFirstPaint(mainWindow_.get(), mainWindow_.get(), [this, vm = viewModel_.get()] {
        vm->aiConfiguration().readKeysInBackground();
        // Both on workers, both only now: the window is there before either costs it anything.
        if (vm->isSpellCheckEnabled()) SharedSpellChecker::instance().load();
        // Decoding the whole book waits until the start is over (the library loaded, the last scene
        // laid out and painted), so that its texts never add to what the start itself holds.
        whenSettled(vm, mainWindow_->initialLoad(), [this, vm](const QFuture<void>&) {
            QTimer::singleShot(kWarmUpDelayMs, vm,
                               [this, vm] { warmUp_ = std::make_unique<SceneTextWarmUp>(*vm, *library_); });
        });
        // It reads the whole file: on the one core a start may have, it would hold up the window.
        checkIntegrity();
    });
    checkWritable();
}

// Neither check changes the library; the user keeps working either way.
void QuilloryApp::checkWritable() {
    DatabaseManager& library = *library_;
    if (const std::optional<QString> problem = library.writeProblem())
        raiseAlert(*viewModel_, QStringLiteral("Changes Cannot Be Saved"),
                   u"Quillory cannot write to the library " + library.databasePath() + u": " + *problem +
                       u". Changes you make will not be saved.");
}

void QuilloryApp::checkIntegrity() {
    DatabaseManager& library = *library_;
    const QString path = library.databasePath();
    ContentViewModel& viewModel = *viewModel_;
    whenSettled(&viewModel, BackgroundWork::runGently([&library] { return library.integrityProblem(); }),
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

void QuilloryApp::openBrainstorm() {
    if (!brainstorm_) {
        brainstorm_ = new QWidget;
        brainstorm_->setAttribute(Qt::WA_DeleteOnClose);
        brainstorm_->setObjectName(QStringLiteral("brainstorm"));
        brainstorm_->setWindowTitle(QStringLiteral("Brainstorming Partner"));
        auto* layout = new QVBoxLayout(brainstorm_.data());
        layout->setContentsMargins(0, 0, 0, 0);
        // The window takes the size its content asks for.
        layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
        layout->addWidget(new BrainstormView(viewModel_->assistant()));
    }
    bringForward(brainstorm_.data());
}

void QuilloryApp::openSettings(AppSettingsTab tab) {
    if (!settings_) settings_ = std::make_unique<AppSettingsView>(*viewModel_, *appearance_);
    settings_->showTab(tab);
    bringForward(settings_.get());
    settings_->placeKeyboard();
}

void QuilloryApp::quit() {
    mainWindow_->close();
}

}  // namespace quillory
