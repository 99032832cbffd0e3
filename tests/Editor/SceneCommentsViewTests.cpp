/*
 * Works the list of a scene's comments as a writer would, by clicks, keys and menu choices, and
 * checks the rows, the view model and the database. The fixture stores and selects one scene and
 * lends the view a function that reads the plain member, so a test can change the text the
 * comments anchor on without an editor. Changes go through the view model and the rows follow once
 * events are drained, so drainEvents() usually stands between an act and its check. One test
 * mounts the whole scene editor instead, to show that anchors follow the text on screen.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "Support/RingAlone.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Decor.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneCommentsView.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Style/FocusRing.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The tests rely on offsets in this one sentence: Alpha at 0, beta at 6, gamma at 11, Delta at 18.
// Changing the text means changing the ranges they pass in and expect back.
class SceneCommentsTest : public Workspace {
  protected:
    SceneCommentsTest() {
        const Chapter one = chapter(manuscript(QStringLiteral("Book")), 1);
        Scene s = scene(one, 1);
        s.content = QStringLiteral("Alpha beta gamma. Delta epsilon.");
        s = db.saveScene(s);
        vm.selectScene(s);
        shown = *vm.selectedScene();
    }

    // The length comes from the quote, so (6, "beta") covers the range {6, 4}. A failed assertion
    // leaves only this helper; the calling test goes on without the comment.
    void comment(qint64 location, const QString& quote, const QString& body = {}) {
        ASSERT_TRUE(vm.editor().addSceneComment(*shown.id, {location, quote.size()}, quote, body));
    }
    // A null text, the default, stands for the scene's own text; an empty but non-null string is
    // used as given. The lambda reads plain anew at each call, so a test can assign plain later
    // and have the anchors worked out again. It also holds this, so the view must not outlive the
    // fixture.
    std::unique_ptr<SceneCommentsView> list(QString text = {}) {
        if (text.isNull()) text = decodePlainText(shown.content);
        plain = text;
        auto view = std::make_unique<SceneCommentsView>(vm.editor(), shown, [this] { return plain; });
        view->resize(268, 600);
        view->show();
        drainEvents();
        return view;
    }
    // Rows are found by object name, and those not visible within the view are left out, such as
    // resolved ones behind the closed disclosure. findChildren follows the order of the child
    // objects, which need not be the order on screen, hence the sort by top edge in the view's
    // coordinates.
    static QList<QWidget*> rows(const QWidget& view) {
        QList<QWidget*> shownRows;
        for (QWidget* row : view.findChildren<QWidget*>(QStringLiteral("commentRow")))
            if (row->isVisibleTo(&view)) shownRows.append(row);
        // In the order shown.
        std::sort(shownRows.begin(), shownRows.end(), [&](QWidget* a, QWidget* b) {
            return a->mapTo(&view, QPoint()).y() < b->mapTo(&view, QPoint()).y();
        });
        return shownRows;
    }
    static QStringList quotes(const QWidget& view) {
        QStringList texts;
        for (QWidget* row : rows(view))
            texts << row->findChild<QLabel*>(QStringLiteral("commentQuote"))->text();
        return texts;
    }
    // Gives "<hidden>" both when no widget has the name and when it is not visible, so the two
    // cases look alike to a test. The named widget must be a QLabel or a QToolButton, as the last
    // cast is not checked.
    static QString label(const QWidget& view, const char* name) {
        auto* found = view.findChild<QWidget*>(QString::fromLatin1(name));
        if (!found || !found->isVisibleTo(&view)) return QStringLiteral("<hidden>");
        if (auto* text = qobject_cast<QLabel*>(found)) return text->text();
        return qobject_cast<QToolButton*>(found)->text();
    }
    // Triggers an item of the comment's menu without popping the menu up. The item's text must
    // match exactly; without a match the test is marked as failed but goes on. The unique_ptr
    // keeps the menu alive through drainEvents() and frees it on return.
    static void choose(SceneCommentsView& view, const SceneComment& c, const QString& item) {
        const std::unique_ptr<QMenu> menu = view.menuFor(c);
        for (QAction* action : menu->actions())
            if (action->text() == item) {
                action->trigger();
                // The choice takes effect once the menu has returned.
                drainEvents();
                return;
            }
        ADD_FAILURE() << item.toStdString();
    }
    // The view model's list runs by place in the text, not by age: the first test adds Delta
    // before Alpha, yet finds Alpha at 0. Resolving does not move a comment in it, so the same
    // index reaches Alpha again for Reopen.
    SceneComment stored(int index) { return vm.editor().sceneComments().at(index); }

    Scene shown;
    QString plain;
};

TEST_F(SceneCommentsTest, ListsOpenCommentsByPlaceThenResolvedOnes) {
    auto view = list();
    EXPECT_EQ(label(*view, "commentsHint"),
              QStringLiteral("Select text in the editor and press Ctrl+Alt+C to leave a note."));
    EXPECT_EQ(label(*view, "openCommentCount"), QStringLiteral("<hidden>"));

    // Added against the order of the text, so the order expected below has to come from sorting by
    // place.
    comment(18, QStringLiteral("Delta"), QStringLiteral("sharper"));
    comment(0, QStringLiteral("Alpha"));
    drainEvents();
    EXPECT_EQ(quotes(*view),
              (QStringList{QStringLiteral("\u201CAlpha\u201D"), QStringLiteral("\u201CDelta\u201D")}));
    EXPECT_EQ(label(*view, "openCommentCount"), QStringLiteral("2 open"));
    EXPECT_EQ(label(*view, "commentsHint"), QStringLiteral("<hidden>"));
    EXPECT_EQ(rows(*view).at(0)->findChild<QLabel*>(QStringLiteral("commentNote"))->text(),
              QStringLiteral("Empty note"));

    // Resolving moves the row behind the collapsed disclosure; reopening brings it back in place.
    choose(*view, stored(0), QStringLiteral("Mark Resolved"));
    drainEvents();
    // Reads the column itself, since a change held only in the view model would leave the rows
    // looking right.
    EXPECT_TRUE(db.queue().read([&](Database& d) {
        return std::get<qint64>(d.scalar(
            QStringLiteral(R"(SELECT "is_resolved" FROM "scene_comments" WHERE "quoted_text" = 'Alpha')")));
    }));
    EXPECT_EQ(quotes(*view), QStringList{QStringLiteral("\u201CDelta\u201D")});
    EXPECT_EQ(label(*view, "openCommentCount"), QStringLiteral("1 open"));
    EXPECT_EQ(label(*view, "resolvedDisclosure"), QStringLiteral("1 resolved"));
    // Opened, the disclosure shows Alpha second although it comes first in the text, because
    // resolved rows follow the open ones. The struck-through note confirms which row stands at
    // index 1.
    view->findChild<QToolButton*>(QStringLiteral("resolvedDisclosure"))->click();
    drainEvents();
    EXPECT_EQ(quotes(*view).size(), 2);
    EXPECT_TRUE(rows(*view).at(1)->findChild<QLabel*>(QStringLiteral("commentNote"))->font().strikeOut());
    choose(*view, stored(0), QStringLiteral("Reopen"));
    drainEvents();
    EXPECT_EQ(quotes(*view),
              (QStringList{QStringLiteral("\u201CAlpha\u201D"), QStringLiteral("\u201CDelta\u201D")}));
    EXPECT_EQ(label(*view, "resolvedDisclosure"), QStringLiteral("<hidden>"));

    choose(*view, stored(1), QStringLiteral("Delete"));
    drainEvents();
    EXPECT_EQ(quotes(*view), QStringList{QStringLiteral("\u201CAlpha\u201D")});
}

TEST_F(SceneCommentsTest, AGonePassageShowsMissingAndItsTapDoesNothing) {
    comment(6, QStringLiteral("beta"));
    // The view is given a text without the quote, while the comment stays stored at {6, 4}.
    auto view = list(QStringLiteral("Alpha gamma."));
    QWidget* row = rows(*view).at(0);
    EXPECT_TRUE(row->property("missing").toBool());
    EXPECT_TRUE(row->findChild<QLabel*>(QStringLiteral("commentMissing"))->isVisibleTo(row));
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(vm.editor().pendingCommentFocus(), std::nullopt);

    // Found again after the text comes back elsewhere.
    plain = QStringLiteral("Now: Alpha beta.");
    // The stored range {6, 4} now covers "lpha", so the quote has to be searched for and turns up
    // at 11, after "Now: Alpha ". Assigning plain tells the view nothing, so the refresh must be
    // asked for. It updates the existing row, which the test goes on using.
    view->refreshAnchors();
    EXPECT_FALSE(row->property("missing").toBool());
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(vm.editor().pendingCommentFocus(), (TextRange{11, 4}));
}

TEST_F(SceneCommentsTest, ASecondEditNoteDropsTheFirstDraft) {
    comment(0, QStringLiteral("Alpha"), QStringLiteral("one"));
    comment(18, QStringLiteral("Delta"), QStringLiteral("two"));
    auto view = list();
    choose(*view, stored(0), QStringLiteral("Edit Note"));
    auto* editor = view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("one"));
    // A draft that is typed but not saved; the stored body must still be "one" at the end.
    QTest::keyClicks(editor, QStringLiteral(" lost"));
    choose(*view, stored(1), QStringLiteral("Edit Note"));
    EXPECT_EQ(view->findChildren<QPlainTextEdit*>(QStringLiteral("commentNoteEditor")).size(), 1);
    // Looked up again rather than reused, since moving to another comment can replace the field.
    editor = view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("two"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("kept"));
    view->findChild<QPushButton*>(QStringLiteral("saveNoteButton"))->click();
    drainEvents();
    EXPECT_EQ(stored(0).body, QStringLiteral("one"));
    EXPECT_EQ(stored(1).body, QStringLiteral("kept"));
    EXPECT_EQ(view->editingId(), std::nullopt);
    EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor")), nullptr);
}

// The writer clicks or right-clicks wherever a row shows: its symbol, quote, note or margin all act
// as the row. "Edit Note" chosen from that menu puts the keyboard in the note's field.
TEST_F(SceneCommentsTest, EveryPartOfARowAnswersItsClickAndItsMenu) {
    comment(6, QStringLiteral("beta"),
            QStringLiteral("A note long enough to wrap over several lines of the narrow inspector column."));
    auto view = list();
    // QApplication::focusWidget(), asked further down, is null unless a window of the application
    // is active.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QWidget* row = rows(*view).at(0);
    auto* note = row->findChild<QLabel*>(QStringLiteral("commentNote"));
    ASSERT_TRUE(note);
    EXPECT_GT(note->height(), 2 * note->fontMetrics().height());  // wrapped, whole
    QList<std::pair<const char*, QWidget*>> parts = {
        {"row", row},
        {"quote", row->findChild<QWidget*>(QStringLiteral("commentQuote"))},
        {"note", note},
    };
    for (QWidget* symbol : row->findChildren<Decor::SymbolView*>()) parts.append({"symbol", symbol});
    for (const auto& [name, part] : parts) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(part);
        // The row is hit near its corner, in the margin, because its centre may lie under one of
        // its children.
        const QPoint at = part == row ? QPoint(2, 2) : part->rect().center();
        // As the window delivers it: to the widget the pointer is over that takes the mouse.
        QWidget* window = view.get();
        const QPoint inWindow = part->mapTo(window, at);
        QWidget* target = window->childAt(inWindow);
        ASSERT_TRUE(target);
        const QPoint there = target->mapFrom(window, inWindow);
        // Cleared for each part; otherwise the request left by the previous click would let this
        // one pass.
        vm.editor().setPendingCommentFocus(std::nullopt);
        QTest::mouseClick(target, Qt::LeftButton, {}, there);
        EXPECT_EQ(vm.editor().pendingCommentFocus(), (TextRange{6, 4}));

        QStringList items;
        // Queued before the event is sent, and run when events are processed with the menu open.
        // Closing the menu lets the next part start without a popup. If no menu opened, items
        // stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) items << action->text();
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, there, target->mapToGlobal(there));
        QApplication::sendEvent(target, &menuEvent);
        drainEvents();
        EXPECT_EQ(items, (QStringList{"Edit Note", "Mark Resolved", "Delete"}));
    }

    // With the keyboard alone: Tab reaches the row, Return acts as its click.
    EXPECT_EQ(row->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    vm.editor().setPendingCommentFocus(std::nullopt);
    row->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_EQ(vm.editor().pendingCommentFocus(), (TextRange{6, 4}));

    // Chosen with the mouse from the note's own menu, as the writer does.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // A click at the item's place, not a triggered action, so the choice passes through the
        // menu's own mouse handling.
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Edit Note"))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    });
    const QPoint noteCentre = note->mapTo(view.get(), note->rect().center());
    QWidget* underNote = view->childAt(noteCentre);
    ASSERT_TRUE(underNote);
    const QPoint there = underNote->mapFrom(view.get(), noteCentre);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, there, underNote->mapToGlobal(there));
    QApplication::sendEvent(underNote, &menuEvent);
    drainEvents();
    auto* field = view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
    ASSERT_TRUE(field);
    // The window is active again once the menu has gone.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // The keys go to whichever widget holds the focus. Ending in "column. Typed." also shows that
    // the field opens with its caret behind the existing note.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Typed."));
    EXPECT_TRUE(field->toPlainText().endsWith(QStringLiteral("column. Typed.")));
}

// In the editor the rows anchor on the text as typed, not on the stored text behind it.
TEST_F(SceneCommentsTest, ATapSelectsThePassageWhereTheEditorShowsItNow) {
    comment(18, QStringLiteral("Delta"));
    // The comment rows sit in the inspector, so it is switched on before the editor is built.
    vm.setShowSceneInspector(true);
    SceneEditorView editor(vm.editor(), shown);
    editor.resize(1000, 700);
    editor.show();
    drainEvents();
    HoverableTextView* text = editor.editor()->textView();
    // A new cursor on a document starts at position 0, so the text goes in ahead of the whole
    // scene.
    QTextCursor cursor(text->document());
    cursor.insertText(QStringLiteral("New. "));
    drainEvents();
    auto* inspector = editor.findChild<SceneInspectorView*>();
    ASSERT_TRUE(inspector);
    QWidget* row = inspector->findChild<QWidget*>(QStringLiteral("commentRow"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Delta"));
    // Delta was stored at 18, and the five characters of "New. " push it to 23.
    EXPECT_EQ(text->textCursor().selectionStart(), 23);
}

}  // namespace

// A comment's row holding the keyboard is marked by the ring laid round it alone.
TEST_F(SceneCommentsTest, ARowWithTheKeyboardIsMarkedByTheRingAlone) {
    // Not named again below; it is kept for its lifetime, which spans the view and the check.
    FocusRing ring;
    comment(0, QStringLiteral("Alpha"));
    auto view = list();
    ASSERT_EQ(rows(*view).size(), 1);
    EXPECT_TRUE(markedByTheRingAlone(rows(*view).first()));
}

namespace {

// Each item of a row's menu chosen by Return or a click: the choice rebuilds the rows, the menu's owner
// among them, and Qt goes on using the menu after the action fires, so the menu must outlive the key or
// click it is handling.
TEST_F(SceneCommentsTest, EachMenuItemLeavesItsMenuAliveUntilTheKeyOrClickIsHandled) {
    // The six rounds share one fixture. Each adds its own comment and clears what is left at the
    // end, so stored(0) is the comment of the current round.
    for (const bool byKey : {true, false})
        for (const QString& item :
             {QStringLiteral("Edit Note"), QStringLiteral("Mark Resolved"), QStringLiteral("Delete")}) {
            SCOPED_TRACE(QString(item + (byKey ? u" by Return" : u" by a click")).toStdString());
            comment(0, QStringLiteral("Alpha"), QStringLiteral("one"));
            auto view = list();
            QWidget* row = rows(*view).at(0);
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                        row->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(row, &menuEvent);
            // A QPointer turns null when its object is destroyed, which lets the test ask
            // afterwards whether the menu survived.
            QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == item) chosen = action;
            ASSERT_TRUE(chosen);
            // Return acts on the active item, so the chosen one is made active first.
            menu->setActiveAction(chosen);
            if (byKey) {
                QTest::sendKeyEvent(QTest::Press, menu, Qt::Key_Return, QString(), Qt::NoModifier);
            } else {
                const QPoint at = menu->actionGeometry(chosen).center();
                // A QMenu fires its item on the release, so that is the event during which the
                // rows change.
                QTest::mousePress(menu, Qt::LeftButton, {}, at);
                QTest::mouseRelease(menu, Qt::LeftButton, {}, at);
            }
            // Checked before events are drained, because a deletion put off until then is allowed.
            EXPECT_TRUE(menu);  // not freed under Qt's feet
            drainEvents();
            if (item == QStringLiteral("Edit Note"))
                EXPECT_TRUE(view->findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor")));
            else if (item == QStringLiteral("Mark Resolved"))
                EXPECT_TRUE(stored(0).isResolved);
            else
                EXPECT_TRUE(vm.editor().sceneComments().isEmpty());
            for (const SceneComment& left : vm.editor().sceneComments()) vm.editor().deleteSceneComment(left);
            drainEvents();
        }
}

}  // namespace
