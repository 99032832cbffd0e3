#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <csignal>
#include <functional>
#include <optional>

#include "Platform/SceneText.h"
#include "ShellFixture.h"
#include "Support/HeldLibrary.h"
#include "Support/MotionDriver.h"
#include "Support/OwnProcess.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Style/FocusRing.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using ShellSceneEditor = ShellTest;

void refuseSceneWrites(DatabaseManager& db, bool refuse) {
    db.queue().write([refuse](Database& d) {
        d.execute(refuse ? QStringLiteral(R"(CREATE TRIGGER "refuse" BEFORE UPDATE ON "scenes" BEGIN
                                              SELECT RAISE(ABORT, 'disk I/O error'); END)")
                         : QStringLiteral(R"(DROP TRIGGER "refuse")"));
    });
}

// The open scene's text view with its caret at the end of the scene.
QTextEdit* caretAtTheEnd(SceneEditorView& editor) {
    QTextEdit* text = editor.editor()->textView();
    QTextCursor end(text->document());
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    return text;
}

// The writer's hand: a click on the scene's row in the chapter list, on a book's row in the sidebar,
// the editor's Ctrl+S, and what the open editor shows.
class ShellRoads : public ShellTest {
  protected:
    void clickScene(const Scene& scene) {
        auto* list = window().findChild<ChaptersListView*>();
        ASSERT_TRUE(list);
        const QModelIndex index = list->model()->sceneIndex(*scene.id);
        ASSERT_TRUE(index.isValid());
        list->tree()->scrollTo(index);
        QTest::mouseClick(list->tree()->viewport(), Qt::LeftButton, {},
                          list->tree()->visualRect(index).center());
        drainEvents();
    }
    SceneEditorView* editor() { return window().findChild<SceneEditorView*>(); }
    // Typing at the start of the open scene, then Ctrl+S.
    void typeAndSave(const QString& keys) {
        QTextEdit* text = editor()->editor()->textView();
        text->moveCursor(QTextCursor::Start);
        QTest::keyClicks(text, keys);
        press(text, Qt::Key_S, Qt::ControlModifier);
    }
    QString shown() { return SceneText::documentText(*editor()->editor()->textView()->document()); }
    QString stored(const Scene& scene) { return SceneText::plainText(db.fetchScene(*scene.id)->content); }
    bool barShows(const QString& words) {
        return window().messageBar().isVisible() && window().messageBar().text().contains(words);
    }
};

// Typing the library refused while another program held it comes back with its scene once the library
// is free again: the editor opens with it, not with the row the list read before, and the next save
// keeps it. The bar says the text is kept while its editor is gone, and goes once it is stored.
TEST_F(ShellRoads, TypingKeptWhileTheLibraryWasHeldIsWhatItsSceneOpensWithOnceFree) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    ASSERT_TRUE(editor());
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    typeAndSave(QStringLiteral("Kept "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);

    clickScene(scenes.last());
    ASSERT_EQ(editor()->scene().id, scenes.last().id);
    EXPECT_TRUE(
        barShows(QStringLiteral("\"Salt Road scene 1\" was not saved. The library file could not be "
                                "written: another program is using it. Your text is kept")));
    held.reset();
    clickScene(scenes.first());
    ASSERT_EQ(editor()->scene().id, scenes.first().id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Stored words."));
    EXPECT_FALSE(window().messageBar().isVisible());

    typeAndSave(QStringLiteral("More "));
    EXPECT_EQ(stored(scenes.first()), QStringLiteral("More Kept Stored words."));
    EXPECT_EQ(shown(), stored(scenes.first()));
}

// Typing refused in focus mode and then in the editor it left to: the scene chosen again while the
// library is still held opens with all of it, and stores all of it once the library is free.
TEST_F(ShellRoads, TypingRefusedInFocusModeAndThenTheEditorComesBackWithItsSceneWhileHeld) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    QPointer<FocusModeView> focus = window().findChild<FocusModeView*>();
    ASSERT_TRUE(focus && focus->isVisible());
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    QTextEdit* page = focus->editor()->textView();
    page->moveCursor(QTextCursor::Start);
    QTest::keyClicks(page, QStringLiteral("Focus "));
    QMetaObject::invokeMethod(&focus->session().timer(), "timeout");  // the pause passes
    ASSERT_EQ(focus->session().state(), SceneEditSession::State::failed);
    press(page, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_TRUE(!focus || !focus->isVisible());

    typeAndSave(QStringLiteral("Kept "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);
    clickScene(scenes.last());
    clickScene(scenes.first());
    ASSERT_EQ(editor()->scene().id, scenes.first().id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Focus Stored words."));

    // Free again, the writer searches the book before typing on.
    held.reset();
    press(editor()->editor()->textView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* find = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(find));
    QTest::keyClicks(find, QStringLiteral("Stored"));
    drainEvents();
    press(find, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(editor()->scene().id, scenes.first().id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Focus Stored words."));
    typeAndSave(QStringLiteral("More "));
    EXPECT_EQ(stored(scenes.first()), QStringLiteral("More Kept Focus Stored words."));
}

// Typing refused, the scene left and chosen again behind the find view while the library is held;
// once free, a search stores the kept typing and the scene shown is the text the writer typed.
TEST_F(ShellRoads, ASearchOnceTheLibraryIsFreeShowsTheKeptTypingOfTheSceneChosenBehindIt) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    typeAndSave(QStringLiteral("Kept "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);
    clickScene(scenes.last());
    press(editor()->editor()->textView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* find = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(find));
    clickScene(scenes.first());
    held.reset();
    QTest::keyClicks(find, QStringLiteral("Stored"));
    drainEvents();
    for (SceneEditorView* shownEditor : window().findChildren<SceneEditorView*>()) {
        if (shownEditor->isVisible() && shownEditor->scene().id == scenes.first().id) {
            EXPECT_EQ(SceneText::documentText(*shownEditor->editor()->textView()->document()),
                      QStringLiteral("Kept Stored words."));
        }
    }
    press(find, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(editor()->scene().id, scenes.first().id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Stored words."));
    typeAndSave(QStringLiteral("More "));
    EXPECT_EQ(stored(scenes.first()), QStringLiteral("More Kept Stored words."));
}

// Typing refused in one scene, then in another: once the library is free, the writer opens the first
// scene from a search hit. The hit opens it with the typing kept for it, not with the row the hit read
// before that typing was stored on the way, and typing on stores both.
TEST_F(ShellRoads, AHitOpenedOnceTheLibraryIsFreeShowsTheTypingKeptForItsScene) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    typeAndSave(QStringLiteral("Kept "));
    clickScene(scenes.last());
    typeAndSave(QStringLiteral("Other "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);
    held.reset();

    ASSERT_TRUE(searchFor(editor()->editor()->textView(), QStringLiteral("words")));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape})
        press(QApplication::focusWidget(), key, Qt::NoModifier);
    ASSERT_EQ(editor()->scene().id, scenes.first().id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Stored words."));
    EXPECT_EQ(stored(scenes.last()), QStringLiteral("Other Stored words."));
    typeAndSave(QStringLiteral("More "));
    EXPECT_EQ(stored(scenes.first()), QStringLiteral("More Kept Stored words."));
}

// While the library refuses the typing, the search finds it as the writer sees it: in the scene left with
// its typing kept, and in the open editor.
TEST_F(ShellRoads, SearchFindsTypingTheLibraryHasNotTakenYet) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    HeldLibrary held(db.databasePath());
    typeAndSave(QStringLiteral("Lantern "));
    clickScene(scenes.last());
    typeAndSave(QStringLiteral("Beacon "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);

    press(editor()->editor()->textView(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* sheet = openSheet(QStringLiteral("manuscriptSearchView"));
    ASSERT_TRUE(sheet);
    auto* search = qobject_cast<ManuscriptSearchView*>(sheet);
    ASSERT_TRUE(search);
    auto* field = sheet->findChild<QLineEdit*>(QStringLiteral("findField"));
    for (const auto& [word, scene] : {std::pair{QStringLiteral("Lantern"), scenes.first()},
                                      std::pair{QStringLiteral("Beacon"), scenes.last()}}) {
        field->selectAll();
        QTest::keyClicks(field, word);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !search->matches().isEmpty() && search->matches().first().matchText == word; },
            3000))
            << word.toStdString();
        ASSERT_EQ(search->matches().size(), 1) << word.toStdString();
        EXPECT_EQ(search->matches().first().sceneId, *scene.id) << word.toStdString();
    }
    press(field, Qt::Key_Escape, Qt::NoModifier);
}

// A click on another book while the open scene's typing is refused opens that book, and the bar says
// at once that the typing is kept; back in the first book once the library is free, the scene has it.
TEST_F(ShellRoads, AnotherBookOpensWhileTypingIsRefusedAndTheBarSaysItIsKept) {
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    addBook(QStringLiteral("Other Book"));
    showLoaded();
    clickBook(QStringLiteral("Salt Road"));
    ASSERT_TRUE(editor());
    ASSERT_EQ(editor()->scene().id, scene.id);
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    typeAndSave(QStringLiteral("Kept "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);

    clickBook(QStringLiteral("Other Book"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Chapters — Other Book"));
    EXPECT_TRUE(barShows(QStringLiteral("\"Salt Road scene 1\" was not saved.")));

    held.reset();
    clickBook(QStringLiteral("Salt Road"));
    ASSERT_EQ(editor()->scene().id, scene.id);
    EXPECT_EQ(shown(), QStringLiteral("Kept Stored words."));
    EXPECT_EQ(stored(scene), shown());
    EXPECT_FALSE(window().messageBar().isVisible());
}

// The first Escape after a save the library refused leaves focus mode; the scene's editor has the
// typing and says it is not saved, and stores it once the library is free.
TEST_F(ShellRoads, TheFirstEscapeAfterARefusedSaveLeavesFocusModeWithTheTypingKept) {
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    showLoaded();
    clickScene(scene);
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    auto* focus = window().findChild<FocusModeView*>();
    ASSERT_TRUE(focus);
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    QTextEdit* page = focus->editor()->textView();
    page->moveCursor(QTextCursor::Start);
    QTest::keyClicks(page, QStringLiteral("Dark "));
    QMetaObject::invokeMethod(&focus->session().timer(), "timeout");  // the pause passes
    ASSERT_EQ(focus->session().state(), SceneEditSession::State::failed);

    press(page, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_FALSE(window().findChild<FocusModeView*>());
    ASSERT_TRUE(editor());
    EXPECT_EQ(shown(), QStringLiteral("Dark Stored words."));
    EXPECT_EQ(editor()->session().state(), SceneEditSession::State::failed);
    held.reset();
    press(editor()->editor()->textView(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored(scene), QStringLiteral("Dark Stored words."));
}

// Continuous reading, opened while the library refuses the open scene's typing, reads the typing too.
TEST_F(ShellRoads, ContinuousReadingShowsTypingTheLibraryHasNotTakenYet) {
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    showLoaded();
    clickScene(scene);
    HeldLibrary held(db.databasePath());
    typeAndSave(QStringLiteral("Kept "));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::failed);
    press(&window(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    QTextEdit* reading = nullptr;
    for (auto* text : window().findChildren<QTextEdit*>(QStringLiteral("readingText")))
        if (text->isVisible()) reading = text;
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->toPlainText().contains(QStringLiteral("Kept Stored words.")))
        << reading->toPlainText().toStdString();
    vm().setShowContinuousRead(false);
    drainEvents();
    held.release();
}

// Typing that never pauses for the autosave's two seconds is still stored every ten seconds.
TEST_F(ShellRoads, UnbrokenTypingIsStoredAtLeastEveryTenSeconds) {
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    showLoaded();
    clickScene(scene);
    QDateTime now = QDateTime::currentDateTimeUtc();
    ContentViewModelTestAccess::setClock(vm(), [&now] { return now; });
    const auto realTime = qScopeGuard([this] {
        ContentViewModelTestAccess::setClock(vm(), [] { return QDateTime::currentDateTimeUtc(); });
    });
    QTextEdit* text = editor()->editor()->textView();
    text->moveCursor(QTextCursor::End);
    // A letter every 1.5 s: the pause never comes.
    const QString typed = QStringLiteral(" abcdefgh");
    for (const QChar letter : typed) {
        QTest::keyClick(text, letter.toLatin1());
        now = now.addMSecs(1500);
    }
    // The letter typed at 10.5 s stored everything typed so far.
    EXPECT_EQ(stored(scene), QStringLiteral("Stored words. abcdefg"));
    // The last letter waits for the pause, as ever.
    EXPECT_EQ(editor()->session().state(), SceneEditSession::State::pending);
    EXPECT_TRUE(editor()->session().timer().isActive());
}

// The session ending (or a terminal closing, or Ctrl+C) ends the program as a quit does: the words
// typed since the last pause are stored, the pause not waited for.
TEST_F(ShellRoads, TypingJustBeforeTheSessionEndsIsStored) {
    QUILLORY_IN_OWN_PROCESS();
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    showLoaded();
    clickScene(scene);
    QTest::keyClicks(caretAtTheEnd(*editor()), QStringLiteral(" Last words"));
    ASSERT_EQ(editor()->session().state(), SceneEditSession::State::pending);

    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, [] { QApplication::exit(1); });  // the signal was not heard
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(stored(scene), QStringLiteral("Stored words. Last words"));
}

// Discarding a rewrite puts the book's word total back at once: the sidebar's figure and an export's
// title page read the original's total, not the discarded draft's.
TEST_F(ShellRoads, DiscardingARewritePutsTheBooksTotalBackAtOnce) {
    const Scene scene = addBook(QStringLiteral("Salt Road")).first();
    showLoaded();
    clickScene(scene);
    const qint64 before = vm().selectedManuscript()->currentWordCount;
    ASSERT_EQ(before, 2);
    press(editor()->editor()->textView(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window().findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    QTextEdit* draft = editor()->editor()->textView();
    draft->moveCursor(QTextCursor::End);
    QTest::keyClicks(draft, QStringLiteral(" one two three four"));
    press(draft, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(vm().selectedManuscript()->currentWordCount, before + 4);

    QTest::mouseClick(window().findChild<QPushButton*>(QStringLiteral("discardButton")), Qt::LeftButton);
    drainEvents();
    auto* question = window().findChild<QMessageBox*>(QStringLiteral("discardQuestion"));
    ASSERT_TRUE(question);
    for (QAbstractButton* button : question->buttons())
        if (button->text() == QStringLiteral("Discard and restore original")) button->click();
    drainEvents();
    ASSERT_FALSE(window().findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    EXPECT_EQ(vm().selectedManuscript()->currentWordCount, before);
    for (const Manuscript& book : vm().manuscripts()) {
        if (book.id == vm().selectedManuscript()->id) {
            EXPECT_EQ(book.currentWordCount, before);
        }
    }
    EXPECT_EQ(vm().gatherExportDocument(QString())->manuscript.currentWordCount, before);
}

// A scene's conflict and its chapter's notes typed in the inspector while another program holds the
// library come back with the scene, however the writer left it (a close meanwhile asks), and are
// stored once the library is free; the bar goes.
TEST_F(ShellRoads, InspectorTypingTheLibraryRefusedComesBackWithItsScene) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    addBook(QStringLiteral("Other Book"));
    showLoaded();
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"another scene", [&] { clickScene(scenes.last()); }},
        {"another book", [&] { clickBook(QStringLiteral("Other Book")); }},
    };
    const QStringList fields = {QStringLiteral("conflictField"), QStringLiteral("chapterNotesField")};
    const auto stored = [&](const QString& field) {
        const Scene scene = *db.fetchScene(*scenes.first().id);
        return field == fields.first() ? scene.conflict : db.fetchChapter(scene.chapterId)->notes;
    };
    int asked = 0;
    window().setUnsavedQuestion([&asked](const QString&) {
        ++asked;
        return false;
    });
    QString typed;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        clickBook(QStringLiteral("Salt Road"));
        clickScene(scenes.first());
        if (!vm().showSceneInspector())
            press(editor()->editor()->textView(), Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
        auto held = std::make_unique<HeldLibrary>(db.databasePath());
        typed += QStringLiteral("The tide %1. ").arg(way.way);
        for (const QString& name : fields) {
            auto* field = window().findChild<QPlainTextEdit*>(name);
            ASSERT_TRUE(field && field->isVisible()) << name.toStdString();
            field->selectAll();
            QTest::keyClicks(field, typed);
        }
        auto* inspector = window().findChild<SceneInspectorView*>();
        QMetaObject::invokeMethod(&inspector->saveTimer(), "timeout");  // the pause passes
        drainEvents();
        ASSERT_NE(stored(fields.first()), typed);

        way.leave();
        // A close while the library still refuses them asks first.
        const int before = asked;
        EXPECT_FALSE(window().close());
        EXPECT_EQ(asked, before + 1);
        held.reset();
        clickBook(QStringLiteral("Salt Road"));
        clickScene(scenes.first());
        for (const QString& name : fields) {
            auto* field = window().findChild<QPlainTextEdit*>(name);
            ASSERT_TRUE(field);
            EXPECT_EQ(field->toPlainText().toStdString(), typed.toStdString()) << name.toStdString();
        }
        press(editor()->editor()->textView(), Qt::Key_S, Qt::ControlModifier);
        for (const QString& name : fields) EXPECT_EQ(stored(name).toStdString(), typed.toStdString());
        EXPECT_FALSE(window().messageBar().isVisible()) << window().messageBar().text().toStdString();
    }
}

// Typing that cannot be stored is neither lost silently nor reported twice: the header says so, the
// window asks before closing, and a close after the store works again keeps the text.
TEST_F(ShellSceneEditor, TypingThatCannotBeStoredHoldsTheWindowOpenUntilTheWriterDecides) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().loadInitialDataNow();
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    QStringList asked;
    window().setUnsavedQuestion([&](const QString& text) {
        asked.append(text);
        return false;
    });

    refuseSceneWrites(db, true);
    QTest::keyClicks(editor->editor()->textView(), QStringLiteral("Kept "));
    editor->flushSave();
    drainEvents();
    EXPECT_EQ(editor->session().state(), SceneEditSession::State::failed);
    EXPECT_FALSE(window().messageBar().isVisible());  // the header reports it

    EXPECT_FALSE(window().close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("disk I/O error")));
    // Said in the writer's terms: what failed, why, and that nothing is lost.
    const QString said = QStringLiteral(
        "The library file could not be written: disk I/O error. Your text is kept in the editor and will be "
        "stored when the library can be written again; Ctrl+S tries now.");
    EXPECT_EQ(asked.value(0), said);
    EXPECT_EQ(editor->findChild<QToolButton*>(QStringLiteral("saveButton"))->toolTip(), said);

    refuseSceneWrites(db, false);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content),
              QStringLiteral("Kept Stored words."));
}

// However the writer leaves a scene whose typing the library refused, and while it still refuses,
// the typing comes back with the scene and is stored once the library takes it; a close in between
// asks.
TEST_F(ShellSceneEditor, TypingThatCannotBeStoredSurvivesLeavingTheScene) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    const Scene elsewhere = addBook(QStringLiteral("Other Book")).first();
    showLoaded();
    const Manuscript book = *db.fetchManuscript(db.fetchChapter(scenes.first().chapterId)->manuscriptId);
    const Manuscript other = *db.fetchManuscript(db.fetchChapter(elsewhere.chapterId)->manuscriptId);
    const auto openFirst = [&] {
        vm().setIsFocusMode(false);
        vm().setMiddleSection(Section::chapters);
        vm().selectManuscript(book);
        vm().selectScene(*db.fetchScene(*scenes.first().id));
        drainEvents();
    };
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"another scene", [&] { vm().selectScene(*db.fetchScene(*scenes.last().id)); }},
        {"focus mode", [&] { vm().setIsFocusMode(true); }},
        {"another book", [&] { vm().selectManuscript(other); }},
        {"another section", [&] { vm().setMiddleSection(Section::characters); }},
    };
    int round = 0;
    QString stored = QStringLiteral("Stored words.");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        const QString typed = QStringLiteral("Kept %1 ").arg(++round);
        openFirst();
        auto* editor = window().findChild<SceneEditorView*>();
        ASSERT_TRUE(editor);
        refuseSceneWrites(db, true);
        // At the start of the scene: the caret stays where the last round left it.
        editor->editor()->textView()->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor->editor()->textView(), typed);
        editor->flushSave();
        drainEvents();
        ASSERT_EQ(editor->session().state(), SceneEditSession::State::failed);

        way.leave();
        drainEvents();
        if (auto* focus = window().findChild<FocusModeView*>()) {
            // The page shows the typing too, and leaving it keeps it as well.
            EXPECT_TRUE(SceneText::documentText(*focus->editor()->textView()->document()).startsWith(typed));
        }
        // Back to the scene while the library still refuses: the typing is there, not yet stored.
        openFirst();
        editor = window().findChild<SceneEditorView*>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(SceneText::documentText(*editor->editor()->textView()->document()), typed + stored);
        EXPECT_EQ(editor->session().state(), SceneEditSession::State::failed);
        EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content), stored);

        // Leaving again, the library still refusing, then it takes writes: the typing is stored.
        way.leave();
        drainEvents();
        refuseSceneWrites(db, false);
        vm().flushPendingEditorSave();
        drainEvents();
        EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content), typed + stored);
        stored = typed + stored;
    }

    // Left while refused, then the window closes: it asks, and a close once the library takes writes
    // stores the typing.
    openFirst();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    refuseSceneWrites(db, true);
    QTest::keyClicks(editor->editor()->textView(), QStringLiteral("Last "));
    editor->flushSave();
    vm().selectScene(*db.fetchScene(*scenes.last().id));
    drainEvents();
    int asked = 0;
    window().setUnsavedQuestion([&](const QString&) {
        ++asked;
        return false;
    });
    EXPECT_FALSE(window().close());
    EXPECT_EQ(asked, 1);
    refuseSceneWrites(db, false);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content),
              QStringLiteral("Last ") + stored);
}

// Entering focus mode, the writer types on at once into the page; leaving, into the scene's editor; each
// time where the caret was left, not at the start of the scene.
TEST_F(ShellSceneEditor, FocusModeTakesTheKeyboardAndGivesItBack) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    auto* main = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(main);
    const QString before = SceneText::documentText(*main->editor()->textView()->document());
    ASSERT_FALSE(before.isEmpty());
    caretAtTheEnd(*main);

    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    auto* focus = window().findChild<FocusModeView*>();
    ASSERT_TRUE(focus);
    EXPECT_EQ(QApplication::focusWidget(), focus->editor()->textView());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Page"));
    EXPECT_EQ(SceneText::documentText(*focus->editor()->textView()->document()),
              before + QStringLiteral(" Page"));

    press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    ASSERT_FALSE(window().findChild<FocusModeView*>());
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(QApplication::focusWidget(), editor->editor()->textView());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Back"));
    EXPECT_EQ(SceneText::documentText(*editor->editor()->textView()->document()),
              before + QStringLiteral(" Page Back"));
}

// Leaving focus mode by a key, the scene's editor shows that it holds the keyboard as it does after Tab,
// once the fade from the dark page has uncovered it.
TEST_F(ShellSceneEditor, LeavingFocusModeByAKeyShowsTheKeyboardInTheEditorAsTabDoes) {
    // A caret at the first letter reaches into the band; it must not blink between two grabs.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlash = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    // The band along the edge of the editor's text, where the ring is drawn.
    const auto edge = [&](QWidget* text) {
        QImage band = window().grab(QRect(text->mapTo(&window(), QPoint()), text->size())).toImage();
        QPainter erase(&band);
        erase.fillRect(QRect(QPoint(), text->size()).adjusted(6, 6, -6, -6), Qt::black);
        return band;
    };
    // The band once the ring has read its ground, which a busy machine may do a little later.
    const auto settledEdge = [&](QWidget* text) {
        QImage was = edge(text);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(20);
            drainEvents();
            QImage now = edge(text);
            if (now == was) break;
            was = std::move(now);
        }
        return was;
    };
    for (const bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "fading" : "at once");
        std::optional<MotionDriver> motion;
        if (moving) motion.emplace();
        press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
        if (moving) MotionDriver::advance(&window(), 300);
        ASSERT_TRUE(window().findChild<FocusModeView*>());
        press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
        if (moving) MotionDriver::advance(&window(), 300);
        drainEvents();
        auto* editor = window().findChild<SceneEditorView*>();
        ASSERT_TRUE(editor);
        QTextEdit* text = editor->editor()->textView();
        EXPECT_EQ(QApplication::focusWidget(), text);
        EXPECT_EQ(FocusRing::ringed(), text);
        const QImage left = settledEdge(text);
        text->clearFocus();
        drainEvents();
        EXPECT_NE(settledEdge(text), left);
        text->setFocus(Qt::TabFocusReason);
        drainEvents();
        EXPECT_EQ(settledEdge(text), left);
    }
}

// Words typed just before entering focus mode, while their save is still pending, are on the page and
// stay in the scene with what is typed there.
TEST_F(ShellSceneEditor, WordsTypedJustBeforeFocusModeGoOnToThePage) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    auto* main = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(main);
    const QString before = SceneText::documentText(*main->editor()->textView()->document());
    QTextEdit* text = caretAtTheEnd(*main);
    text->setFocus();
    QTest::keyClicks(text, QStringLiteral(" Gulls."));

    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    auto* focus = window().findChild<FocusModeView*>();
    ASSERT_TRUE(focus);
    EXPECT_EQ(SceneText::documentText(*focus->editor()->textView()->document()),
              before + QStringLiteral(" Gulls."));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Foam."));
    press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(SceneText::documentText(*editor->editor()->textView()->document()),
              before + QStringLiteral(" Gulls. Foam."));
    vm().flushPendingEditorSave();
    EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content),
              before + QStringLiteral(" Gulls. Foam."));
}

// Ctrl+Alt+C on a passage of a long scene: the new note opens for writing below the scene's fields,
// and the inspector shows all of it with its Save and Cancel, at the smallest and the default size.
TEST_F(ShellSceneEditor, ANewCommentShowsItsWholeNoteWithItsButtons) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    for (const QSize& size : {QSize(1000, 700), QSize(1280, 820)}) {
        SCOPED_TRACE(size.height());
        window().resize(size);
        vm().setShowSceneInspector(false);
        drainEvents();
        QTextCursor passage(editor->editor()->textView()->document());
        passage.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        editor->editor()->textView()->setTextCursor(passage);
        press(editor->editor()->textView(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        auto* scroll = window().findChild<QScrollArea*>(QStringLiteral("inspectorScroll"));
        auto* note = window().findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
        ASSERT_TRUE(scroll && note);
        EXPECT_EQ(QApplication::focusWidget(), note);
        for (QWidget* part : {static_cast<QWidget*>(note), window().findChild<QWidget*>("saveNoteButton"),
                              window().findChild<QWidget*>("cancelNoteButton")}) {
            const QRect place(part->mapTo(scroll->viewport(), QPoint()), part->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(place)) << part->objectName().toStdString();
        }
    }
}

}  // namespace

// A comment's note whose Save the library refused stays in its editor with the failure in the bar,
// makes a close ask, comes back with its scene after another was chosen, and is stored by Save once
// the library is free; the bar goes.
TEST_F(ShellRoads, ACommentsNoteTheLibraryRefusedStaysInItsEditorUntilStored) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    SceneComment comment;
    comment.sceneId = *scenes.first().id;
    comment.rangeLength = 6;
    comment.quotedText = QStringLiteral("Stored");
    comment.body = QStringLiteral("First");
    const qint64 commentId = *db.saveSceneComment(comment).id;
    showLoaded();
    clickScene(scenes.first());
    if (!vm().showSceneInspector())
        press(editor()->editor()->textView(), Qt::Key_0, Qt::ControlModifier | Qt::AltModifier);
    auto* row = window().findChild<QWidget*>(QStringLiteral("commentRow"));
    ASSERT_TRUE(row && row->isVisible());
    // The row's menu, as its menu key opens it.
    row->setFocus(Qt::TabFocusReason);
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, row->rect().center(),
                              row->mapToGlobal(row->rect().center()));
    QApplication::sendEvent(row, &menuKey);
    drainEvents();
    QAction* edit = nullptr;
    for (QMenu* menu : row->findChildren<QMenu*>())
        for (QAction* each : menu->actions())
            if (menu->isVisible() && each->text() == QStringLiteral("Edit Note")) edit = each;
    ASSERT_TRUE(edit);
    edit->trigger();
    drainEvents();
    const auto note = [&] {
        return window().findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    };
    const auto save = [&] {
        auto* button = window().findChild<QPushButton*>(QStringLiteral("saveNoteButton"));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    };
    ASSERT_TRUE(note());
    QTest::keyClicks(note(), QStringLiteral(" and the tide"));
    const QString typed = QStringLiteral("First and the tide");
    const auto storedNote = [&] {
        for (const SceneComment& each : db.fetchSceneComments(*scenes.first().id))
            if (each.id == commentId) return each.body;
        return QString();
    };

    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    save();
    ASSERT_EQ(storedNote(), QStringLiteral("First"));
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->toPlainText(), typed);
    EXPECT_TRUE(barShows(QStringLiteral("Failed to update comment")))
        << window().messageBar().text().toStdString();
    EXPECT_TRUE(closeAsks());
    clickScene(scenes.last());
    clickScene(scenes.first());
    ASSERT_TRUE(note());
    EXPECT_EQ(note()->toPlainText(), typed);

    held.reset();
    ASSERT_TRUE(note());
    save();
    EXPECT_EQ(storedNote(), typed);
    EXPECT_FALSE(note());
    EXPECT_FALSE(window().messageBar().isVisible()) << window().messageBar().text().toStdString();
}

// A rewrite's draft typed while another program holds the library comes back with its scene, and its
// Keep, refused meanwhile, says so and leaves the rewrite and its words as they were; once the library
// is free Keep ends the rewrite with every word and the bar goes.
TEST_F(ShellRoads, ARewritesDraftAndItsKeepRefusedWhileHeldComeBackWithTheScene) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    clickScene(scenes.first());
    press(editor()->editor()->textView(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window().findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    const auto keep = [&] {
        auto* button = window().findChild<QPushButton*>(QStringLiteral("keepButton"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    };

    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    typeAndSave(QStringLiteral("Anew "));
    clickScene(scenes.last());
    clickScene(scenes.first());
    EXPECT_EQ(shown(), QStringLiteral("Anew Stored words."));
    keep();
    EXPECT_TRUE(window().findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    EXPECT_EQ(shown(), QStringLiteral("Anew Stored words."));
    EXPECT_TRUE(barShows(QStringLiteral("another program"))) << window().messageBar().text().toStdString();

    held.reset();
    keep();
    EXPECT_FALSE(window().findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    EXPECT_EQ(stored(scenes.first()), QStringLiteral("Anew Stored words."));
    EXPECT_FALSE(db.fetchScene(*scenes.first().id)->isRewriting());
    EXPECT_FALSE(window().messageBar().isVisible()) << window().messageBar().text().toStdString();
}
