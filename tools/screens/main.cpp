// Renders every main screen and sheet offscreen into PNG files, on a throwaway library holding the
// sample library and a small fixture. Usage: quillory_screens [folder] (default build/screens).
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>

#include "App/AppSettingsView.h"
#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/ThemeSwatchView.h"
#include "Views/LiterarySidebarView.h"
#include "Views/SidebarManuscriptRow.h"

using namespace quillory;

namespace {

QString outputFolder;

void settle(int milliseconds = 60) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (timer.elapsed() < milliseconds);
}

void save(QWidget* widget, const QString& name) {
    settle();
    const QString path = outputFolder + u'/' + name + QStringLiteral(".png");
    if (!widget->grab().save(path)) {
        QTextStream(stderr) << "could not write " << path << '\n';
        std::exit(1);
    }
    QTextStream(stdout) << path << '\n';
}

// A book with a scene in every status and a comment, a hidden book, a science-fiction book and a
// week of writing sessions; the first book is the newest, so the load selects it.
void addFixture(DatabaseManager& db) {
    Manuscript hidden;
    hidden.title = QStringLiteral("The Abandoned Draft");
    hidden.genre = QStringLiteral("Literary");
    hidden = db.saveManuscript(hidden);
    UserDefaults::standard().set(ContentViewModel::hiddenKey, QVariantList{*hidden.id});

    Manuscript scifi;
    scifi.title = QStringLiteral("Starfall Drift");
    scifi.genre = QStringLiteral("Science Fiction");
    scifi.status = ManuscriptStatus::drafting;
    scifi = db.saveManuscript(scifi);

    Manuscript book;
    book.title = QStringLiteral("The Lantern Keeper");
    book.genre = QStringLiteral("Fantasy");
    book.description = QStringLiteral("A keeper of the last lighthouse learns what the light keeps out.");
    book.targetWordCount = 80000;
    book.status = ManuscriptStatus::revision;
    book = db.saveManuscript(book);
    Chapter chapter;
    chapter.manuscriptId = *book.id;
    chapter.title = QStringLiteral("The Lamp Room");
    chapter.chapterOrder = 1;
    chapter = db.saveChapter(chapter);
    const QStringList texts = {
        QStringLiteral(
            "The lamp had not gone out in ninety years, and Maren did not intend to be the one who let it."),
        QStringLiteral(
            "Salt crusted the glass. She climbed the stair with the oil can knocking at her knee."),
        QStringLiteral("“You keep talking to it,” said Tobiah. “It’s a lamp.” She did not answer."),
        QStringLiteral("A dream of ships that never came, written and then set aside."),
    };
    qint64 order = 1;
    qint64 firstScene = 0;
    for (ContentStatus status : allCases<ContentStatus>()) {
        Scene scene;
        scene.chapterId = *chapter.id;
        scene.title = QStringLiteral("Scene %1").arg(order);
        scene.content = texts[order - 1];
        scene.sceneOrder = order;
        scene.status = status;
        scene = db.saveScene(scene);
        if (order == 1) firstScene = *scene.id;
        ++order;
    }
    SceneComment comment;
    comment.sceneId = firstScene;
    comment.rangeLocation = 4;
    comment.rangeLength = 4;
    comment.quotedText = QStringLiteral("lamp");
    comment.body = QStringLiteral("Name the lighthouse here?");
    db.saveSceneComment(comment);
    for (int day = 0; day < 7; ++day)
        db.addWritingActivity(book.id, WritingSession::dayString(QDateTime::currentDateTime().addDays(-day)),
                              300 + day * 120, day * 40, 1800 + day * 300);
    book.updatedAt = Timestamp::now().addSecs(60);
    db.saveManuscript(book);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillory-screens-XXXXXX"));
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    outputFolder =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("build/screens")).absolutePath();
    QDir().mkpath(outputFolder);

    Log::setSink([](const QString&) {});
    UserDefaults::standard().set(QStringLiteral("QuilloryCreateSampleData"), true);
    QuilloryApp app;
    ContentViewModel& vm = app.viewModel();
    vm.loadInitialDataNow();  // makes the sample library
    addFixture(DatabaseManager::shared());
    MainWindow& window = app.mainWindow();
    window.resize(1280, 820);
    app.show();
    settle(400);  // the first showing's load

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        save(&window, QStringLiteral("main-") + suffix);
        app.openSettings();
        save(app.settingsWindow(), QStringLiteral("settings-general-") + suffix);
        ThemeSwatchView swatch;
        swatch.resize(swatch.sizeHint().expandedTo(QSize(1100, 900)));
        swatch.show();
        save(&swatch, QStringLiteral("theme-swatch-") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);

    for (ContentViewModel::MiddleSection section : allCases<ContentViewModel::MiddleSection>()) {
        vm.setMiddleSection(section);
        save(&window, QStringLiteral("section-") + toRaw(section));
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);

    vm.setShowAIPanel(true);
    save(&window, QStringLiteral("main-ai-panel"));
    vm.setShowAIPanel(false);

    window.messageBar().show(QStringLiteral("Failed to rename chapter: disk I/O error"));
    save(&window, QStringLiteral("main-message-bar"));
    window.messageBar().hide();

    const struct {
        const char* name;
        void (ContentViewModel::*raise)(bool);
    } sheets[] = {
        {"sheet-manuscript-edit", &ContentViewModel::setShowManuscriptEdit},
        {"sheet-export", &ContentViewModel::setShowExport},
        {"sheet-global-search-replace", &ContentViewModel::setShowGlobalSearchReplace},
        {"sheet-import", &ContentViewModel::setShowImport},
        {"sheet-continuous-read", &ContentViewModel::setShowContinuousRead},
    };
    for (const auto& sheet : sheets) {
        (vm.*sheet.raise)(true);
        settle();
        for (QDialog* dialog : window.findChildren<QDialog*>())
            if (dialog->isVisible()) save(dialog, QString::fromLatin1(sheet.name));
        (vm.*sheet.raise)(false);
        settle();
    }

    vm.editManuscript(*vm.selectedManuscript());
    settle();
    for (QDialog* dialog : window.findChildren<QDialog*>())
        if (dialog->isVisible()) save(dialog, QStringLiteral("sheet-manuscript-edit-existing"));
    vm.setShowManuscriptEdit(false);
    settle();

    // The whole sidebar: the selected fantasy book, a hovered row and the hidden book shown through
    // "Show all books"; then a science-fiction book's sections.
    {
        const std::optional<Manuscript> chosen = vm.selectedManuscript();
        vm.setShowAllBooks(true);
        LiterarySidebarView sidebar(vm);
        sidebar.resize(280, 1320);
        sidebar.show();
        settle();
        for (SidebarManuscriptRow* row : sidebar.manuscriptRows()) {
            if (row->manuscript().title != QStringLiteral("The Abandoned Draft")) continue;
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(row, &enter);
        }
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                        : AppearancePreference::dark);
            save(&sidebar, scheme == ColorScheme::light ? QStringLiteral("sidebar-light")
                                                        : QStringLiteral("sidebar-dark"));
        }
        app.appearance().setPreference(AppearancePreference::light);
        for (const Manuscript& m : vm.manuscripts())
            if (m.genre == QStringLiteral("Science Fiction")) vm.openManuscript(m);
        save(&sidebar, QStringLiteral("sidebar-science-fiction"));
        vm.setShowAllBooks(false);
        if (chosen) vm.openManuscript(*chosen);
    }

    vm.showAlert(QStringLiteral("Export Failed"),
                 QStringLiteral("The file could not be written: the disk is full."));
    settle();
    if (auto* alert = window.findChild<QMessageBox*>(QStringLiteral("alert")))
        save(alert, QStringLiteral("alert"));
    vm.setShowingAlert(false);

    vm.setIsFocusMode(true);
    save(&window, QStringLiteral("focus-mode"));
    vm.setIsFocusMode(false);

    app.openBrainstorm();
    save(app.brainstormWindow(), QStringLiteral("brainstorm"));
    for (AppSettingsTab tab : {AppSettingsTab::aiProvider, AppSettingsTab::aiStyle}) {
        app.openSettings(tab);
        save(app.settingsWindow(), tab == AppSettingsTab::aiProvider ? QStringLiteral("settings-ai-provider")
                                                                     : QStringLiteral("settings-ai-style"));
    }
    return 0;
}
