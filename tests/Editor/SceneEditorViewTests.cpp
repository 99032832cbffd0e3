/*
 * Runs the editor of one scene against a real view model and database and checks the path from
 * keys to storage. Typing changes the document and starts the session's timer; when that fires,
 * the text is stored and the save button reports the outcome. The tests fire the timer themselves
 * through elapse(), so anything checked before that call is about unsaved text. Others follow what
 * reaches the open editor from elsewhere: appended text, comments, the point of view, a rewrite.
 * Every such change needs its events drained before the screen is looked at.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "Editor/EditorText.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/SceneEditSession.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Shell/ChapterEditorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using State = SceneEditSession::State;
using Layer = ExtraSelectionLayers::Layer;

// Two scenes of one chapter. In the first, beta stands at 6 to 10, gamma at 11 to 16 and Delta at
// 18 to 23, and the comment tests count on those positions.
class SceneEditorTest : public Workspace {
  protected:
    SceneEditorTest() {
        book = manuscript(QStringLiteral("Book"));
        one = chapter(book, 1);
        first = withContent(scene(one, 1), QStringLiteral("Alpha beta gamma. Delta."));
        second = withContent(scene(one, 2), QStringLiteral("The second scene."));
    }

    // Takes the scene by value and returns the saved copy, so a test can store other content under
    // the same id while its own Scene keeps the old text.
    Scene withContent(Scene s, const QString& content) {
        s.content = content;
        return db.saveScene(s);
    }
    // The editor of the scene as the chapter page opens it: selected, then shown.
    std::unique_ptr<SceneEditorView> open(const Scene& s) {
        vm.selectScene(s);
        auto view = std::make_unique<SceneEditorView>(vm.editor(), *vm.selectedScene());
        view->resize(1000, 700);
        view->show();
        drainEvents();
        return view;
    }
    // Looks for a label first and a tool button second. Visibility plays no part, so a hidden
    // widget still gives its text.
    static QString text(const QWidget& view, const char* name) {
        if (auto* label = view.findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* button = view.findChild<QToolButton*>(QString::fromLatin1(name))) return button->text();
        return QStringLiteral("<none>");
    }
    static QAction* action(const QWidget& view, const char* name) {
        return view.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Keys land at the caret, which stands at the start in a newly opened editor: "Now " gives
    // "Now Alpha…". Tests that want to add at the end move the caret first.
    static void type(SceneEditorView& view, const QString& keys) {
        QTest::keyClicks(view.editor()->textView(), keys);
    }
    // The first setPosition places the anchor and the second drags the caret away from it.
    // textCursor() hands out copies, so the selection shows only once the cursor is set on the
    // view.
    static void select(SceneEditorView& view, int from, int to) {
        QTextCursor cursor(view.editor()->textView()->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view.editor()->textView()->setTextCursor(cursor);
    }
    // Reads the scene afresh from the database, so it shows what was really written and not what
    // the editor or a Scene in the test holds.
    QString stored(const Scene& s) { return SceneText::plainText(db.fetchScene(*s.id)->content); }
    // Stands in for waiting until the autosave is due. timeout is a private signal of QTimer that
    // outside code cannot emit, so it is invoked by name. The timer must be running, which also
    // proves that the edit before it asked for a save. A failed assertion leaves only this helper.
    static void elapse(SceneEditorView& view) {
        ASSERT_TRUE(view.session().timer().isActive());
        QMetaObject::invokeMethod(&view.session().timer(), "timeout");
        drainEvents();
    }
    // The comment marks as "from-to:open|resolved", in drawing order.
    static QStringList marks(SceneEditorView& view) {
        QStringList shown;
        for (const QTextEdit::ExtraSelection& mark :
             view.editor()->extraSelections().selections(Layer::comments))
            shown << QStringLiteral("%1-%2:%3")
                         .arg(mark.cursor.selectionStart())
                         .arg(mark.cursor.selectionEnd())
                         .arg(mark.format.background().color().alphaF() > 0.2 ? u"open" : u"resolved");
        return shown;
    }

    Manuscript book;
    Chapter one;
    Scene first, second;
};

TEST_F(SceneEditorTest, TheWordCountIsTheLiveTextsByTheSharedRule) {
    const struct {
        QString content;
        qint64 words;
    } cases[] = {
        {QStringLiteral("a  b\n\nc"), 3}, {QString(), 0},
        {QStringLiteral(" \n "), 0},      {QStringLiteral("RTF_BASE64:not base64!"), 0},
        {QStringLiteral("a\u00A0b"), 2},  {QStringLiteral("nai\u0308ve cafe\u0301"), 2},
    };
    for (const auto& c : cases) {
        auto view = open(withContent(first, c.content));
        EXPECT_EQ(text(*view, "wordCount"), QStringLiteral("%1 words").arg(c.words))
            << c.content.toStdString();
    }
    auto view = open(withContent(first, QStringLiteral("Two words")));
    // Without this the typing would go in front: "Two words" and " and three" make four words only
    // when joined in this order.
    view->editor()->textView()->moveCursor(QTextCursor::End);
    type(*view, QStringLiteral(" and three"));
    // Before any save.
    EXPECT_EQ(text(*view, "wordCount"), QStringLiteral("4 words"));
    EXPECT_EQ(stored(first), QStringLiteral("Two words"));
    EXPECT_EQ(text(*view, "sceneTitle"), first.title);
}

// The header names the scene as the chapter list does, an untitled one included.
TEST_F(SceneEditorTest, TheHeaderNamesTheSceneAsTheListDoes) {
    const struct {
        QString title;
        QString content;
        QString shown;
    } cases[] = {
        {QString(), QString(), QStringLiteral("Untitled Scene")},
        {QString(), QStringLiteral("Rain on the roof"), QStringLiteral("Rain on the roof…")},
        {QStringLiteral("Harbour"), QStringLiteral("Rain"), QStringLiteral("Harbour")},
    };
    for (const auto& c : cases) {
        Scene s = first;
        s.title = c.title;
        s.content = c.content;
        s = db.saveScene(s);
        auto view = open(s);
        // The header and the shared title function are each held to the same expected text, so
        // neither can drift from the other.
        EXPECT_EQ(text(*view, "sceneTitle"), c.shown);
        EXPECT_EQ(sceneDisplayTitle(s), c.shown);
    }
}

// The title keeps its column while the save state comes and goes: a long one does not re-wrap and jump
// at the first key.
TEST_F(SceneEditorTest, TheTitleKeepsItsWidthAsTheSaveStateChanges) {
    Scene untitled = scene(one, 3);
    // With no title the header takes its words from the text, so the long sentence gives a long
    // title.
    untitled.title.clear();
    untitled.content = QStringLiteral(
        "The tide came in over the salt flats while the lantern keepers argued "
        "about the lighthouse, the ledger and the long winter ahead of them.");
    untitled = db.saveScene(untitled);
    auto view = open(untitled);
    auto* title = view->findChild<QLabel*>(QStringLiteral("sceneTitle"));
    ASSERT_TRUE(title);
    // Measured while the save button is still blank; the later widths are compared with this one.
    const int idle = title->width();
    type(*view, QStringLiteral("Now "));
    drainEvents();
    EXPECT_EQ(title->width(), idle) << "while saving";
    elapse(*view);
    drainEvents();
    EXPECT_EQ(title->width(), idle) << "once saved";
}

TEST_F(SceneEditorTest, TheSaveButtonShowsEachStateAndAFailureInWords) {
    auto view = open(first);
    QToolButton* save = view->findChild<QToolButton*>(QStringLiteral("saveButton"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->text(), QString());
    EXPECT_EQ(save->toolTip(), QStringLiteral("Autosaves as you write — Ctrl+S saves now"));
    // Showing nothing, it is no stop for Tab: a ring round a blank says nothing.
    EXPECT_FALSE(save->focusPolicy() & Qt::TabFocus);

    type(*view, QStringLiteral("Now "));
    EXPECT_EQ(save->text(), QStringLiteral("Saving…"));
    EXPECT_TRUE(save->focusPolicy() & Qt::TabFocus);
    // Typing alone left the button at "Saving…"; the write happens here.
    elapse(*view);
    EXPECT_EQ(save->text(),
              QStringLiteral("Saved ") + SceneEditorView::hourAndMinute(clock.toLocalTime().time()));
    // The time stops at the minute, without seconds.
    EXPECT_FALSE(save->text().contains(QStringLiteral(":30:00")));
    EXPECT_EQ(stored(first), QStringLiteral("Now Alpha beta gamma. Delta."));

    // From here writes to this table fail. The caret still stands behind "Now ", so the next keys
    // make "Now kept Alpha…".
    refuseWrites("scenes");
    type(*view, QStringLiteral("kept "));
    elapse(*view);
    EXPECT_EQ(view->session().state(), State::failed);
    EXPECT_EQ(save->text(), QStringLiteral("Not saved"));
    EXPECT_TRUE(save->toolTip().contains(QStringLiteral("refused")));
    // A failed save must leave the writer's text in the editor, or there would be nothing to try
    // again with.
    EXPECT_EQ(SceneText::documentText(*view->editor()->textView()->document()),
              QStringLiteral("Now kept Alpha beta gamma. Delta."));

    // Ctrl+S tries again.
    allowWrites("scenes");
    // Qt matches a shortcut against the active window, so the key would do nothing without this.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    QTest::keyClick(view->editor()->textView(), Qt::Key_S, Qt::ControlModifier);
    drainEvents();
    EXPECT_EQ(view->session().state(), State::saved);
    EXPECT_EQ(stored(first), QStringLiteral("Now kept Alpha beta gamma. Delta."));
}

TEST_F(SceneEditorTest, SelectingAnotherSceneStoresTheTypingUnderItsOwnScene) {
    vm.selectScene(first);
    ChapterEditorView page(vm);
    page.resize(1000, 700);
    page.show();
    drainEvents();
    ASSERT_TRUE(page.sceneEditor());
    type(*page.sceneEditor(), QStringLiteral("Quick "));
    // The selection changes while the save is still pending, as elapse() was not called. The words
    // must go to the first scene even though the second is now the selected one.
    vm.selectScene(second);
    drainEvents();
    EXPECT_EQ(stored(first), QStringLiteral("Quick Alpha beta gamma. Delta."));
    EXPECT_EQ(stored(second), QStringLiteral("The second scene."));
    // Asked for again, because the page now shows an editor for the other scene.
    ASSERT_TRUE(page.sceneEditor());
    EXPECT_EQ(page.sceneEditor()->scene().id, second.id);
    EXPECT_EQ(page.sceneEditor()->session().state(), State::idle);
    // The page carries the editor's own commands while it shows.
    EXPECT_TRUE(page.findChild<QToolButton*>(QStringLiteral("commentButton")));
    EXPECT_TRUE(page.findChild<QToolButton*>(QStringLiteral("rewriteButton")));
}

TEST_F(SceneEditorTest, AStoredTextChangedBehindTheEditorIsShownAndNotWrittenBack) {
    auto view = open(first);
    type(*view, QStringLiteral("Dropped "));
    ASSERT_TRUE(
        vm.assistant().appendTextToScene(*first.id, QStringLiteral("Appended."), QStringLiteral(" ")));
    drainEvents();
    // The typing was stored before the append read the text.
    EXPECT_EQ(stored(first), QStringLiteral("Dropped Alpha beta gamma. Delta. Appended."));
    EXPECT_EQ(SceneText::documentText(*view->editor()->textView()->document()), stored(first));
    // Showing the new text changes the document, but must not count as typing. A running timer
    // here would write the same text back.
    EXPECT_EQ(view->session().state(), State::idle);
    EXPECT_FALSE(view->session().timer().isActive());
}

TEST_F(SceneEditorTest, AnInsertionIsOneUndoStepAndKeepsTheWritersHistory) {
    // Once with plain text and once with what the test helper makes of it. The helper's full name
    // is needed because the fixture's own stored() hides it.
    for (const QString& content :
         {QStringLiteral("Alpha."), quillory::test::stored({{QStringLiteral("Alpha.")}})}) {
        auto view = open(withContent(first, content));
        // The same document is used until the end, so the insertion has to edit it in place; a
        // replaced document would have lost its undo steps.
        QTextDocument* document = view->editor()->textView()->document();
        view->editor()->textView()->moveCursor(QTextCursor::End);
        type(*view, QStringLiteral(" Typed."));
        ASSERT_TRUE(vm.assistant().appendTextToScene(*first.id, QStringLiteral("Inserted.")));
        drainEvents();
        EXPECT_EQ(SceneText::documentText(*document), QStringLiteral("Alpha. Typed.\n\nInserted."));
        // The first undo takes out the insertion together with its blank line. The second takes
        // out " Typed." whole, as Qt merges keys typed in a row into one step.
        document->undo();
        EXPECT_EQ(SceneText::documentText(*document), QStringLiteral("Alpha. Typed."));
        document->undo();
        EXPECT_EQ(SceneText::documentText(*document), QStringLiteral("Alpha."));
        // The undone text is the writer's text again and is stored like typing.
        elapse(*view);
        EXPECT_EQ(stored(first), QStringLiteral("Alpha."));
    }
}

TEST_F(SceneEditorTest, ACommentNeedsASelectionAndThenOpensTheInspector) {
    auto view = open(first);
    // With nothing selected the action neither stores a comment nor opens the inspector.
    action(*view, "commentAction")->trigger();
    EXPECT_EQ(count("scene_comments"), 0);
    EXPECT_FALSE(vm.showSceneInspector());

    // Positions here are from and to, while a stored range is place and length, so 6 to 10 becomes
    // {6, 4}.
    select(*view, 6, 10);
    action(*view, "commentAction")->trigger();
    drainEvents();
    ASSERT_EQ(vm.editor().sceneComments().size(), 1);
    const SceneComment comment = db.fetchSceneComments(*first.id).value(0);
    EXPECT_EQ(comment.range(), (TextRange{6, 4}));
    EXPECT_EQ(comment.quotedText, QStringLiteral("beta"));
    EXPECT_EQ(comment.body, QString());
    EXPECT_FALSE(comment.isResolved);
    EXPECT_TRUE(vm.showSceneInspector());
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("sceneInspectorView"))->isVisible());
    EXPECT_EQ(marks(*view), QStringList{QStringLiteral("6-10:open")});
    // The new note is open for writing with the caret in it: the writer types, then saves.
    auto* note = view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    ASSERT_TRUE(note);
    // The window remembers its focus widget even while inactive, so this check needs no
    // activation, unlike QApplication::focusWidget().
    EXPECT_EQ(view->window()->focusWidget(), note);
    QTest::keyClicks(note, QStringLiteral("Too vague."));
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("saveNoteButton")), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(db.fetchSceneComments(*first.id).value(0).body, QStringLiteral("Too vague."));

    // A failed write stores nothing and is reported; the inspector still opens.
    vm.setShowSceneInspector(false);
    refuseWrites("scene_comments");
    // Positions 6 to 10 are still selected in the text, so the action gets as far as the write
    // that is refused. The count stays at the one comment stored before.
    action(*view, "commentAction")->trigger();
    EXPECT_EQ(count("scene_comments"), 1);
    EXPECT_TRUE(vm.error());
    EXPECT_TRUE(vm.showSceneInspector());
}

TEST_F(SceneEditorTest, HighlightsAnchorOnTheLiveTextAndFocusRequestsSelect) {
    // Writes straight to the database, past the view model, so it can store a range that does not
    // fit its quote. It has to run before open(), which loads the comments.
    auto add = [&](qint64 location, qint64 length, const char* quote, bool resolved) {
        SceneComment c;
        c.sceneId = *first.id;
        c.rangeLocation = location;
        c.rangeLength = length;
        c.quotedText = QString::fromLatin1(quote);
        c.isResolved = resolved;
        db.saveSceneComment(c);
    };
    add(0, 5, "gamma", false);  // stale range: found where the quote is now
    add(2, 4, "zeta", false);   // gone
    add(18, 5, "Delta", true);
    auto view = open(first);
    EXPECT_EQ(marks(*view), (QStringList{QStringLiteral("11-16:open"), QStringLiteral("18-23:resolved")}));

    // Typed, not yet stored: the anchors follow what is shown.
    view->editor()->textView()->moveCursor(QTextCursor::Start);
    type(*view, QStringLiteral("New. "));
    // Loading the comments again makes the editor place its marks anew. The five characters of
    // "New. " move gamma from 11 to 16 and Delta from 18 to 23, though the stored text still lacks
    // them.
    vm.editor().loadSceneComments(*first.id);
    drainEvents();
    EXPECT_EQ(marks(*view), (QStringList{QStringLiteral("16-21:open"), QStringLiteral("23-28:resolved")}));

    // The range counts in the text as shown, with "New. " in front. Once it has been selected the
    // request is cleared, so it does not act a second time.
    vm.editor().setPendingCommentFocus(TextRange{16, 5});
    drainEvents();
    const QTextCursor cursor = view->editor()->textView()->textCursor();
    EXPECT_EQ(cursor.selectedText(), QStringLiteral("gamma"));
    EXPECT_FALSE(vm.editor().pendingCommentFocus());
}

TEST_F(SceneEditorTest, ThePointOfViewStoresOnlyItselfAndFollowsTheStoredScene) {
    // While the cast has no characters there is nothing to choose from, and the menu stays hidden.
    auto bare = open(first);
    EXPECT_FALSE(bare->findChild<QToolButton*>(QStringLiteral("povMenu"))->isVisibleTo(bare.get()));
    bare.reset();

    vm.selectManuscript(book);
    const std::optional<Character> mara = vm.cast().createNewCharacter(QStringLiteral("Mara"), {});
    const std::optional<Character> tobias = vm.cast().createNewCharacter(QStringLiteral("Tobias"), {});
    ASSERT_TRUE(mara && tobias);
    auto view = open(first);
    auto* pov = view->findChild<QToolButton*>(QStringLiteral("povMenu"));
    ASSERT_TRUE(pov->isVisibleTo(view.get()));
    EXPECT_EQ(pov->text(), QStringLiteral("No POV"));

    // The inspector stores notes after this editor opened.
    ASSERT_TRUE(vm.editor().storeSceneDetails(*first.id, {.notes = QStringLiteral("Inspector notes")}));
    QStringList items;
    QAction* tobiasItem = nullptr;
    for (QAction* item : pov->menu()->actions()) {
        items << (item->isSeparator() ? QStringLiteral("—") : item->text());
        if (item->text() == QStringLiteral("Tobias")) tobiasItem = item;
    }
    EXPECT_EQ(items, (QStringList{"No POV", "—", "Mara", "Tobias"}));
    tobiasItem->trigger();
    drainEvents();
    EXPECT_EQ(pov->text(), QStringLiteral("Tobias"));
    EXPECT_EQ(db.fetchScene(*first.id)->povCharacterId, tobias->id);
    EXPECT_EQ(db.fetchScene(*first.id)->notes, QStringLiteral("Inspector notes"));

    // Another screen's change of the stored point of view shows here.
    ASSERT_TRUE(vm.editor().storeScenePOV(*first.id, mara->id));
    drainEvents();
    EXPECT_EQ(pov->text(), QStringLiteral("Mara"));

    // The menu opens on the scene's point of view, so Down goes on from it.
    QString activeOnOpen;
    // exec() does not return until the menu closes, so the check is queued beforehand and runs
    // inside it. It must also close the menu, or the test would hang there.
    QTimer::singleShot(0, pov->menu(), [&, menu = pov->menu()] {
        activeOnOpen = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("nothing");
        menu->close();
    });
    pov->menu()->exec(pov->mapToGlobal(QPoint(0, pov->height())));
    EXPECT_EQ(activeOnOpen, QStringLiteral("Mara"));
}

TEST_F(SceneEditorTest, ARewriteFreezesTheTypingAndShowsTheRewriteLayout) {
    auto view = open(first);
    QAction* rewrite = action(*view, "rewriteAction");
    EXPECT_TRUE(rewrite->isEnabled());
    type(*view, QStringLiteral("Last words. "));
    // The typing is still waiting for its save, and the baseline must contain it all the same.
    rewrite->trigger();
    drainEvents();
    ASSERT_TRUE(vm.editor().rewriteBaseline());
    EXPECT_EQ(SceneText::plainText(vm.editor().rewriteBaseline()->content),
              QStringLiteral("Last words. Alpha beta gamma. Delta."));
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("rewriteLayout")));
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("rewriteOriginalPane")));
    EXPECT_FALSE(rewrite->isEnabled());
    EXPECT_EQ(rewrite->toolTip(), QStringLiteral("Already rewriting this chapter"));
    // The text moved into the new layout as it was.
    EXPECT_EQ(SceneText::documentText(*view->editor()->textView()->document()),
              QStringLiteral("Last words. Alpha beta gamma. Delta."));
    // The layout around the text has been swapped, so the text view must have been taken along and
    // not left hidden.
    EXPECT_TRUE(view->editor()->isVisibleTo(view.get()));
}

}  // namespace

TEST_F(SceneEditorTest, FormattingIsSavedLikeTypingAndSpellingFollowsItsSwitch) {
    auto view = open(first);
    select(*view, 0, 5);
    view->controller().toggleBold();
    // Bold changes no character, yet it must ask for a save just as a key does.
    EXPECT_EQ(view->session().state(), State::pending);
    elapse(*view);
    const std::unique_ptr<QTextDocument> saved = SceneText::toDocument(db.fetchScene(*first.id)->content);
    ASSERT_TRUE(saved);
    // find() returns a cursor with the word selected, and its format is that of the character
    // before the caret, here the last letter. Delta is checked too, so bold spread over the whole
    // text would not pass.
    EXPECT_GE(saved->find("Alpha").charFormat().fontWeight(), QFont::DemiBold);
    EXPECT_LT(saved->find("Delta").charFormat().fontWeight(), QFont::DemiBold);

    // On by default where a dictionary is installed; the switch reaches the open editor at once.
    EXPECT_EQ(view->controller().isSpellCheckOn(), view->controller().isSpellCheckAvailable());
    UserDefaults::standard().set("isSpellCheckEnabled", false);
    EXPECT_FALSE(view->controller().isSpellCheckOn());
    UserDefaults::standard().set("isSpellCheckEnabled", true);
    EXPECT_EQ(view->controller().isSpellCheckOn(), view->controller().isSpellCheckAvailable());
}
