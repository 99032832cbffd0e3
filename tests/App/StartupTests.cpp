/*
 * Checks how the application starts on a library that is new, damaged, too new, unwritable or
 * impossible to open, and how it copes with a keyring that is slow to answer. A test first
 * prepares the library file or keyring, then constructs QuilloryApp, which opens the library, and
 * mostly goes on to show it and wait for a log line or an alert. Preparation has to be finished
 * and closed before the application is made. Where the log capture is created also matters: before
 * the application it sees the opening, after it just what follows.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QTextEdit>
#include <QToolButton>
#include <optional>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "Database/LibraryOpenFailure.h"
#include "Platform/AppPaths.h"
#include "Platform/KeychainStore.h"
#include "Platform/SceneText.h"
#include "Services/AI/AIConfiguration.h"
#include "Support/OwnProcess.h"
#include "Support/TestSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"

using namespace quillory;
using namespace quillory::test;

// The application starts once a process, and some of these tests change the library file under it:
// each runs in a process of its own (as it does under ctest), so a whole run of the program passes too.

namespace {

QString libraryPath() {
    return AppPaths::libraryFolder() + "/quillory.db";
}

// An empty result stands both for an empty file and for one that cannot be opened.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shows the window and waits (bounded) for the start-up checks to raise an alert.
bool raisesAlert(QuilloryApp& app) {
    app.show();
    // The wait keeps the event loop running, which the checks need in order to report. It ends as
    // soon as an alert is up, and gives false after five seconds without one.
    return QTest::qWaitFor([&] { return app.viewModel().showingAlert(); }, 5000);
}

// Makes a file or folder unwritable for this process for the guard's life: by its mode bits, or
// for root (whom mode bits do not stop) by the immutable attribute.
class Unwritable {
  public:
    // The path is kept in the file system's own encoding, since the destructor passes it to the
    // system calls again.
    explicit Unwritable(const QString& path) : path_(QFile::encodeName(path)) {
        struct stat info {};
        ::stat(path_.constData(), &info);
        // Keeps the permission bits and drops the file type, because this value goes back to chmod
        // later: 0100644 becomes 0644.
        mode_ = info.st_mode & 07777;
        if (::geteuid() != 0) {
            // Takes the write bit from owner, group and others: a file's 0644 becomes 0444, a
            // folder's 0755 becomes 0555.
            active_ = ::chmod(path_.constData(), mode_ & ~0222) == 0;
        } else {
            active_ = setImmutable(true);
        }
    }
    ~Unwritable() {
        // Nothing was changed, so there is nothing to put back.
        if (!active_) return;
        if (::geteuid() != 0)
            ::chmod(path_.constData(), mode_);
        else
            setImmutable(false);
    }
    // False when the change was refused, for instance on a file system without the immutable
    // attribute. Callers skip their test then, as the library would still be writable.
    bool active() const { return active_; }

  private:
    // Reads the present attributes and changes the immutable bit alone, so the others survive.
    // Gives false when the open or either ioctl fails.
    bool setImmutable(bool on) {
        // Opened for reading because an immutable file refuses to be opened for writing, and the
        // destructor has to open it again to clear the attribute.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QByteArray path_;
    mode_t mode_ = 0;
    bool active_ = false;
};

// Opens the library once so that its file exists. The returned manager is dropped at the end of
// the statement, so the application later opens the file on its own.
void createLibrary() {
    LogCapture quiet;
    DatabaseManager::openAt(AppPaths::libraryFolder());
}

}  // namespace

TEST(Startup, OpensLibraryBeforeLaunchLineAndShowsMainWindow) {
    QUILLORY_IN_OWN_PROCESS();
    // Made before the application, because the opening is logged while the constructor runs.
    LogCapture log;
    QuilloryApp app;
    ASSERT_GE(log.lines.size(), 3);
    EXPECT_TRUE(log.lines[0].startsWith("📁 Database path: " + AppPaths::libraryFolder()));
    // Counted from the end, so the number of lines logged between the path and the result does not
    // matter.
    EXPECT_EQ(log.lines[log.lines.size() - 2], "✅ Database initialized and migrated successfully");
    EXPECT_EQ(log.lines.last(), "🚀 Quillory launching...");
    EXPECT_TRUE(QFile::exists(AppPaths::libraryFolder() + "/quillory.db"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Quillory Studio");  // shown after every title
    EXPECT_EQ(app.mainWindow().windowTitle(), "Chapters");
    EXPECT_EQ(app.mainWindow().minimumSize(), QSize(1000, 700));
}

TEST(Startup, UnreadableLibraryStopsWithMessageAndKeepsTheFile) {
    QUILLORY_IN_OWN_PROCESS();
    QDir().mkpath(AppPaths::libraryFolder());
    const QString path = AppPaths::libraryFolder() + "/quillory.db";
    // These bytes lack the header that SQLite expects at the start of a database, so the file is
    // refused as not being one.
    const QByteArray garbage(4096, 'x');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    // The statement runs in a child process that has to end with code 1 and print the message to
    // standard error. The test itself goes on afterwards and can look at the file.
    EXPECT_EXIT({ QuilloryApp app; }, ::testing::ExitedWithCode(1), "Failed to initialize database: ");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

// Started from the desktop, standard error goes nowhere: the reason is shown in a dialog first.
TEST(Startup, ALibraryThatCannotBeOpenedIsExplainedInADialogBeforeTheEnd) {
    QUILLORY_IN_OWN_PROCESS();
    QDir().mkpath(AppPaths::libraryFolder());
    {
        QFile f(AppPaths::libraryFolder() + "/quillory.db");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    EXPECT_EXIT(
        {
            setLibraryOpenFailureHandler([](const QString& message) {
                // Queued before the dialog opens, so that it fires inside the dialog's own event
                // loop. There it finds the box, prints its texts and accepts it; without that the
                // child would wait for a click and never reach its exit.
                QTimer::singleShot(0, [] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box) return;
                    // Standard error is what the exit check matches, so the dialog's texts are
                    // printed there. Line breaks become spaces to keep the whole report on one
                    // line.
                    std::fprintf(stderr, "shown %s: %s | %s\n", qPrintable(box->objectName()),
                                 qPrintable(box->text()),
                                 qPrintable(box->informativeText().replace(u'\n', u' ')));
                    box->accept();
                });
                QuilloryApp::explainLibraryOpenFailure(message);
            });
            QuilloryApp app;
        },
        ::testing::ExitedWithCode(1),
        "shown libraryOpenFailure: The library could not be opened. \\| .*Failed to initialize database: "
        ".*The library file was left as it is");
}

TEST(Startup, ShowingTheMainWindowTheFirstTimeLoadsTheLibrary) {
    QUILLORY_IN_OWN_PROCESS();
    QuilloryApp app;
    LogCapture log;
    app.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("✅ Loaded 0 manuscripts, 0 characters"); }, 5000));
    app.mainWindow().hide();
    app.show();
    // A second load that must not happen gives nothing to wait for, so the loop runs for a fixed
    // time in which it could have logged. The count then has to be 1 still.
    QTest::qWait(300);
    EXPECT_EQ(log.lines.count("✅ Loaded 0 manuscripts, 0 characters"), 1);
}

// What the start holds at its peak is the window and the shown scene, never the book's other texts.
TEST(Startup, TheBooksTextsAreDecodedOnlyOnceTheLibraryIsShown) {
    QUILLORY_IN_OWN_PROCESS();
    QuilloryApp app;
    LogCapture log;
    app.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("✅ Loaded 0 manuscripts, 0 characters"); }, 5000));
    // The order is the point: when the load has been logged the warm-up does not exist yet, and it
    // appears later from the event loop.
    EXPECT_EQ(app.textWarmUp(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.textWarmUp() != nullptr; }, 5000));
}

TEST(Startup, LibraryOfANewerVersionIsRefusedAndLeftUntouched) {
    QUILLORY_IN_OWN_PROCESS();
    {
        LogCapture quiet;
        auto library = DatabaseManager::openAt(AppPaths::libraryFolder());
        library->queue().write([](Database& db) {
            // Records a migration that this program does not know, which is how a file written by
            // a newer version looks to it.
            db.execute(R"(INSERT INTO "grdb_migrations" ("identifier") VALUES ('v99_from_a_newer_version'))");
        });
    }
    // Read after the manager above has gone, so its own writes are part of the baseline.
    const QByteArray before = fileBytes(libraryPath());
    EXPECT_EXIT({ QuilloryApp app; }, ::testing::ExitedWithCode(1),
                "Failed to initialize database: The library was written by a newer version of Quillory "
                "\\(its migration \"v99_from_a_newer_version\" is unknown");
    EXPECT_EQ(fileBytes(libraryPath()), before);
    // A refused start leaves no journal or copy beside the library either.
    EXPECT_EQ(QDir(AppPaths::libraryFolder()).entryList(QDir::Files), QStringList{"quillory.db"});
}

TEST(Startup, ADamagedPageTheLoadNeverReadsRaisesAnAlertAndIsLeftAlone) {
    QUILLORY_IN_OWN_PROCESS();
    int page = 0, pageSize = 0;
    {
        LogCapture quiet;
        auto library = DatabaseManager::openAt(AppPaths::libraryFolder());
        library->queue().read([&](Database& db) {
            // The root page is looked up, not assumed, since its number depends on the order in
            // which the tables were created.
            page = int(std::get<qint64>(
                db.scalar(R"(SELECT "rootpage" FROM "sqlite_master" WHERE "name" = 'scene_versions')")));
            pageSize = int(std::get<qint64>(db.scalar("PRAGMA page_size")));
        });
    }
    {
        QFile f(libraryPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite counts pages from 1, so page 5 with a page size of 4096 starts at byte 16384. The
        // first byte there holds the page type.
        ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
        f.write(QByteArray(16, '\x77'));  // no page type; the rest of the page is as it was
    }
    // Taken after the damage and before the start, so any repair by the application would show as
    // a difference.
    const QByteArray damaged = fileBytes(libraryPath());

    QuilloryApp app;
    LogCapture log;
    ASSERT_TRUE(raisesAlert(app));
    EXPECT_EQ(app.viewModel().alertTitle(), "Library Damaged");
    EXPECT_TRUE(app.viewModel().alertMessage().contains(libraryPath() + " is damaged"))
        << app.viewModel().alertMessage().toStdString();
    // The user keeps working: the load runs, and the file is not repaired or rewritten.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("✅ Loaded 0 manuscripts, 0 characters"); }, 5000));
    EXPECT_EQ(fileBytes(libraryPath()), damaged);
}

TEST(Startup, ALibraryThatCannotBeWrittenRaisesAnAlertSayingWhy) {
    QUILLORY_IN_OWN_PROCESS();
    struct Case {
        const char* name;
        QString unwritable;
        QString reason;
    };
    // The file has to exist before it can be made unwritable.
    createLibrary();
    // The folder is a case of its own because SQLite creates its journal beside the file: a
    // writable file in an unwritable folder still cannot be saved to.
    const Case cases[] = {
        {"file", libraryPath(), "the file cannot be written"},
        {"folder", AppPaths::libraryFolder(),
         "its folder " + AppPaths::libraryFolder() + " cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the application, so it is released after the application has gone, and
        // the next case starts from a writable library.
        const Unwritable guard(c.unwritable);
        if (!guard.active()) GTEST_SKIP() << "cannot make the library unwritable here";
        QuilloryApp app;
        ASSERT_TRUE(raisesAlert(app));
        EXPECT_EQ(app.viewModel().alertTitle(), "Changes Cannot Be Saved");
        EXPECT_TRUE(app.viewModel().alertMessage().startsWith(u"Quillory cannot write to the library " +
                                                              libraryPath() + u": " + c.reason))
            << app.viewModel().alertMessage().toStdString();
        EXPECT_TRUE(app.viewModel().alertMessage().endsWith("Changes you make will not be saved."));
    }
}

// A library file that cannot be written when the program starts: typing is kept in the editor and
// said to be not saved; once the file can be written again, the next save stores every word.
TEST(Startup, TypingKeptWhileTheLibraryCannotBeWrittenIsStoredOnceItCan) {
    QUILLORY_IN_OWN_PROCESS();
    qint64 sceneId = 0;
    {
        LogCapture quiet;
        const std::unique_ptr<DatabaseManager> library = DatabaseManager::openAt(AppPaths::libraryFolder());
        Manuscript book;
        book.title = QStringLiteral("Salt Road");
        book = library->saveManuscript(book);
        Chapter chapter;
        chapter.manuscriptId = *book.id;
        chapter.title = QStringLiteral("One");
        chapter.chapterOrder = 1;
        chapter = library->saveChapter(chapter);
        Scene scene;
        scene.chapterId = *chapter.id;
        scene.title = QStringLiteral("Harbour");
        scene.content = QStringLiteral("Stored words.");
        scene.sceneOrder = 1;
        sceneId = *library->saveScene(scene).id;
        // The connection is closed before the file is made unwritable and the application opens
        // it.
        library->queue().close();
    }
    // Reads the scene through a read-only connection of its own, so it sees what has reached the
    // file and not what the application holds in memory. The content is reduced to plain text for
    // comparing; a missing row gives an empty string.
    const auto stored = [sceneId] {
        SQLite::Database reader(libraryPath().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement row(reader, R"(SELECT "content" FROM "scenes" WHERE "id" = ?)");
        row.bind(1, static_cast<int64_t>(sceneId));
        return row.executeStep() ? SceneText::plainText(QString::fromStdString(row.getColumn(0).getString()))
                                 : QString();
    };
    // The optional lets the guard be released in the middle of the test. It is built in place
    // because a copied guard would undo the change as soon as the temporary was destroyed.
    std::optional<Unwritable> guard(std::in_place, libraryPath());
    if (!guard->active()) GTEST_SKIP() << "cannot make the library unwritable here";
    QuilloryApp app;
    ASSERT_TRUE(raisesAlert(app));
    EXPECT_EQ(app.viewModel().alertTitle(), "Changes Cannot Be Saved");
    // The alert is taken down before the typing begins.
    app.viewModel().setShowingAlert(false);
    // The editor is not there at once, so the wait below both looks for it and stores the pointer
    // when it appears.
    SceneEditorView* editor = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (editor = app.mainWindow().findChild<SceneEditorView*>()); }, 5000));
    drainEvents();
    QTextEdit* text = editor->editor()->textView();
    // Ctrl+S as the writer presses it: the window active first.
    const auto save = [text] {
        text->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(text->window(), 2000));
        QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
        drainEvents();
    };
    text->setFocus(Qt::OtherFocusReason);
    // Typing has to continue after the stored words, as the final comparison expects one text in
    // order.
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral(" Kept words."));
    save();
    EXPECT_EQ(editor->session().state(), SceneEditSession::State::failed);
    // The header says so, and why.
    const QToolButton* label = editor->findChild<QToolButton*>(QStringLiteral("saveButton"));
    EXPECT_EQ(label->text(), QStringLiteral("Not saved"));
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("read-only"))) << label->toolTip().toStdString();
    // The failed save has left the file as it was; the new words exist in the editor alone.
    EXPECT_EQ(stored(), QStringLiteral("Stored words."));

    // Runs the guard's destructor, which makes the file writable again while the application keeps
    // running.
    guard.reset();
    QTest::keyClicks(text, QStringLiteral(" More."));
    save();
    EXPECT_EQ(editor->session().state(), SceneEditSession::State::saved);
    // One save stores both pieces, the words typed before the failure and those typed after it.
    EXPECT_EQ(stored(), QStringLiteral("Stored words. Kept words. More."));
    EXPECT_FALSE(app.mainWindow().messageBar().isVisible())
        << app.mainWindow().messageBar().text().toStdString();
}

// Needs a process of its own (as ctest runs every test): the shared configuration is made once.
TEST(Startup, AKeyringThatDoesNotAnswerHoldsUpNothingAndItsKeysArriveLater) {
    QUILLORY_IN_OWN_PROCESS();
    // A key found in the environment could make the configuration ready without the keyring, and
    // the check that it is not configured yet would fail.
    qunsetenv("GEMINI_API_KEY");
    auto keyring = std::make_shared<InMemoryKeychainStore>();
    // Written before the hold, so the key is already there when the reads are let go.
    keyring->write(AIConfiguration::geminiKeychainService, AIConfiguration::keychainAccount, "late-key");
    keyring->hold();
    // Set before the application is made, so that its first reads go to this store.
    AIConfiguration::setSharedKeychainStore(keyring);

    QuilloryApp app;
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.mainWindow()));
    // Painted and running while all four reads wait for the keyring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyring->heldReads() == 4; }, 5000));
    AIConfiguration& config = app.viewModel().aiConfiguration();
    EXPECT_FALSE(config.isConfigured());
    // Attached while the reads are still held, so no announcement can be missed.
    QSignalSpy spy(&config, &AIConfiguration::changed);

    keyring->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return config.isConfigured(); }, 5000));
    EXPECT_EQ(config.geminiAPIKey(), "late-key");
    EXPECT_TRUE(config.lastKeyError().isEmpty()) << "nothing asked the keyring while it did not answer";
    QList<AIConfiguration::Field> announced;
    // The first argument of each signal names the field that changed. Just the presence of the two
    // fields is checked, so their order and any repeats are free.
    for (const QList<QVariant>& call : spy) announced.append(call.at(0).value<AIConfiguration::Field>());
    EXPECT_TRUE(announced.contains(AIConfiguration::Field::geminiAPIKey));
    EXPECT_TRUE(announced.contains(AIConfiguration::Field::isConfigured));
}
