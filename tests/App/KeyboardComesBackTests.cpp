#include <QApplication>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "Models/SceneComment.h"
#include "ShellFixture.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/RecordPage.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/World/MagicSystemDetailView.h"
#include "Views/World/MagicSystemGridView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class KeyboardComesBack : public ShellTest {
  protected:
    template <class T>
    T* shown(const QString& name = {}) {
        for (T* each : window().findChildren<T*>(name))
            if (each->isVisible()) return each;
        return nullptr;
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    // A key on what holds the keyboard, as the writer presses it.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focus(), k, modifiers);
        drainEvents();
    }
    // Tab until the keyboard is on the control with that name.
    void tabTo(const QString& name) {
        for (int i = 0; i < 40 && !(focus() && focus()->objectName() == name); ++i) key(Qt::Key_Tab);
        ASSERT_TRUE(focus() && focus()->objectName() == name) << name.toStdString();
    }
    // The window-modal question or sheet now open, active.
    QWidget* opened() {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_TRUE(modal && QTest::qWaitForWindowActive(modal, 2000));
        drainEvents();
        return modal;
    }
    // "Delete" in the open question, reached by Tab and pressed by Return.
    void answerDelete() {
        QWidget* question = opened();
        ASSERT_TRUE(qobject_cast<QMessageBox*>(question));
        tabTo(QStringLiteral("delete"));
        key(Qt::Key_Return);
        // The window the question was asked over is active again, without a window manager's help.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window(); }, 2000));
        if (QApplication::activeWindow() != &window()) {
            window().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
        }
        drainEvents();
    }
};

}  // namespace

// After a question or a sheet closes by Return, the keyboard comes back where the writer works, even
// when the control that opened it went with the answer: to the next of its kind in the same view (the
// next book's row, the next beat), or, where that view holds no control any more, to where the writer
// chose what went. Never round to the window's first control ("New Manuscript"), whose Return opens a
// sheet.
TEST_F(KeyboardComesBack, AfterAnAnswerTheKeyboardStaysWhereTheWriterWorks) {
    for (const char* title : {"Alpha", "Beta", "Gamma"}) addBook(QString::fromLatin1(title));
    showLoaded();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    const qint64 book = *vm().selectedManuscript()->id;
    for (int i = 0; i < 3; ++i) {
        OutlineItem beat;
        beat.manuscriptId = book;
        beat.title = QStringLiteral("Beat %1").arg(i + 1);
        beat.type = OutlineItemType::beat;
        beat.orderIndex = i;
        db.saveOutlineItem(beat);
    }
    for (const char* name : {"Tide", "Ash"}) {
        MagicSystem system;
        system.manuscriptId = book;
        system.name = QString::fromLatin1(name);
        db.saveMagicSystem(system);
    }
    vm().outline().loadOutlineItems();
    ContentViewModelTestAccess::setMagicSystems(vm(), db.fetchMagicSystems(book));

    const struct {
        const char* road;
        std::function<void()> take;
        std::function<bool(QWidget*)> landed;
    } roads[] = {
        {"a beat deleted from its card's menu",
         [&] {
             vm().setMiddleSection(Section::outline);
             drainEvents();
             auto* board = shown<CorkboardView>();
             ASSERT_TRUE(board);
             board->lanes()[1]->beatCard()->setFocus(Qt::TabFocusReason);
             drainEvents();
             key(Qt::Key_F10, Qt::ShiftModifier);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_TRUE(menu);
             // Its last entry, "Delete Beat + Scenes".
             QTest::keyClick(menu, Qt::Key_Up);
             QTest::keyClick(menu, Qt::Key_Return);
             drainEvents();
             answerDelete();
         },
         [&](QWidget* w) {
             auto* board = shown<CorkboardView>();
             return board && board->lanes().size() == 2 && w == board->lanes()[1]->beatCard();
         }},
        {"a magic system deleted from its edit sheet",
         [&] {
             vm().setMiddleSection(Section::magicSystems);
             drainEvents();
             auto* grid = shown<MagicSystemGridView>();
             ASSERT_TRUE(grid);
             QListView* cards = grid->browser()->grid()->view();
             QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                               cards->visualRect(cards->model()->index(0, 0)).center());
             drainEvents();
             auto* page = shown<MagicSystemDetailView>();
             ASSERT_TRUE(page);
             page->page()->editButton()->setFocus(Qt::TabFocusReason);
             key(Qt::Key_Space);
             ASSERT_TRUE(opened());
             tabTo(QStringLiteral("deleteRecord"));
             key(Qt::Key_Space);
             answerDelete();
         },
         [&](QWidget* w) {
             auto* grid = shown<MagicSystemGridView>();
             return grid && vm().world().magicSystems().size() == 1 && grid->isAncestorOf(w);
         }},
        {"a book deleted from its row in the sidebar",
         [&] {
             window().findChild<QWidget*>(QStringLiteral("newManuscript"))->setFocus(Qt::TabFocusReason);
             tabTo(QStringLiteral("deleteManuscript"));
             key(Qt::Key_Space);
             answerDelete();
         },
         [&](QWidget* w) {
             return vm().manuscripts().size() == 2 && qobject_cast<SidebarManuscriptRow*>(w);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        road.take();
        if (HasFatalFailure()) return;
        QWidget* now = focus();
        EXPECT_TRUE(now && road.landed(now))
            << (now ? now->metaObject()->className() + (" " + now->objectName().toStdString()) : "nothing");
    }
}

// The comments of a scene, worked by the keyboard alone: after a note is saved or its editing
// cancelled, a comment resolved or deleted from its row's menu, the keyboard stays on that comment's row,
// or on the row now drawn in its place, never nowhere.
TEST_F(KeyboardComesBack, ACommentsActionLeavesTheKeyboardOnItsRow) {
    const Scene scene = addBook(QStringLiteral("Book")).constFirst();
    for (const char* body : {"First", "Second", "Third"}) {
        SceneComment comment;
        comment.sceneId = *scene.id;
        comment.rangeLength = 6;
        comment.quotedText = QStringLiteral("Stored");
        comment.body = QString::fromLatin1(body);
        db.saveSceneComment(comment);
    }
    showLoaded();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    vm().setShowSceneInspector(true);
    drainEvents();
    const auto row = [this](const char* body) -> QWidget* {
        for (QWidget* each : window().findChildren<QWidget*>(QStringLiteral("commentRow")))
            if (each->isVisible() && each->accessibleName().startsWith(QString::fromLatin1(body)))
                return each;
        return nullptr;
    };
    // The entry of the row's menu (by Shift+F10) `downs` steps down, taken by Return.
    const auto choose = [&](const char* body, int downs) {
        QWidget* on = row(body);
        ASSERT_TRUE(on) << body;
        on->setFocus(Qt::TabFocusReason);
        key(Qt::Key_F10, Qt::ShiftModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_TRUE(menu);
        for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        drainEvents();
    };
    const struct {
        const char* road;
        std::function<void()> take;
        const char* landsOn;
    } roads[] = {
        {"a note saved",
         [&] {
             choose("Second", 1);
             key(Qt::Key_End);
             QTest::keyClicks(focus(), QStringLiteral(" and more"));
             tabTo(QStringLiteral("saveNoteButton"));
             key(Qt::Key_Space);
         },
         "Second and more"},
        {"a note's editing cancelled",
         [&] {
             choose("First", 1);
             tabTo(QStringLiteral("cancelNoteButton"));
             key(Qt::Key_Space);
         },
         "First"},
        {"a comment resolved", [&] { choose("First", 2); }, "Second"},
        {"a comment deleted", [&] { choose("Second", 3); }, "Third"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        road.take();
        if (HasFatalFailure()) return;
        drainEvents();
        EXPECT_TRUE(focus() && focus() == row(road.landsOn))
            << (focus() ? focus()->objectName().toStdString() + " " + focus()->accessibleName().toStdString()
                        : "nothing");
    }
}
