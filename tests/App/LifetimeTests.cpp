#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "ShellFixture.h"
#include "Views/Editor/SceneEditorView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// What a page holds (a menu, a file panel) while the page is rebuilt or its sheet closed under it:
// one owner for each, so nothing is freed twice or used after it has gone.
class ObjectLifetimes : public ShellTest {
  protected:
    // The main window on one book, its scene open in the editor.
    SceneEditorView* sceneOpen() {
        addBook(QStringLiteral("Salt Road"));
        showLoaded();
        vm().loadInitialDataNow();
        drainEvents();
        return window().findChild<SceneEditorView*>();
    }
    // At the next turn of whichever loop runs then (a menu's, a panel's): the page leaves the editor,
    // as a click on Snowflake in the sidebar does.
    void leaveTheSceneSoon() {
        QTimer::singleShot(0, &window(), [this] { vm().setMiddleSection(Section::snowflake); });
    }
    // Whatever menu or panel is still open at the end, closed, so a test that failed does not hang.
    void closeWhatStaysOpen() {
        QTimer::singleShot(200, &window(), [] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* panel = qobject_cast<QFileDialog*>(top); panel && panel->isVisible())
                    panel->reject();
        });
    }
};

// Return on the inspector's point-of-view button opens its menu; a choice made meanwhile that rebuilds
// the page takes the button with it, and the press must not go on with the button gone.
TEST_F(ObjectLifetimes, ReturnOnAMenuButtonOutlivesTheButton) {
    addBook(QStringLiteral("Iron Road"));
    ASSERT_TRUE(sceneOpen());
    vm().setShowSceneInspector(true);
    drainEvents();
    auto* button = window().findChild<QToolButton*>(QStringLiteral("povMenuButton"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    QPointer<QToolButton> held(button);
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    // Another book chosen in the sidebar while the menu is open: its scene's editor goes.
    QTimer::singleShot(0, &window(), [&] {
        for (const Manuscript& book : vm().manuscripts())
            if (book.title == QStringLiteral("Iron Road")) vm().selectManuscript(book);
    });
    closeWhatStaysOpen();
    QTest::keyClick(button, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(held);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The scene title's menu is open while the editor is rebuilt (the writer clicked Snowflake): the menu
// goes with the title, once.
TEST_F(ObjectLifetimes, TheTitlesMenuGoesWithTheEditorRebuiltUnderIt) {
    SceneEditorView* editor = sceneOpen();
    ASSERT_TRUE(editor);
    QWidget* title = editor->findChild<QWidget*>(QStringLiteral("sceneTitle"));
    ASSERT_TRUE(title);
    QPointer<QWidget> held(title);
    leaveTheSceneSoon();
    closeWhatStaysOpen();
    const QPoint at = title->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, title->mapToGlobal(at));
    QCoreApplication::sendEvent(title, &menu);
    drainEvents();
    EXPECT_FALSE(held);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A sheet's file panel is open when the sheet is closed and deleted (its flag lowered): the panel goes
// with the sheet and the sheet's choosing stops there.
TEST_F(ObjectLifetimes, ASheetClosedUnderItsFilePanelTakesThePanelWithIt) {
    const struct {
        const char* sheet;
        const char* button;
        void (ContentViewModel::*raise)(bool);
    } sheets[] = {{"importView", "choose", &ContentViewModel::setShowImport},
                  {"exportOptionsView", "export", &ContentViewModel::setShowExport}};
    ASSERT_TRUE(sceneOpen());
    for (const auto& each : sheets) {
        SCOPED_TRACE(each.sheet);
        (vm().*each.raise)(true);
        drainEvents();
        QDialog* sheet = openSheet(QString::fromLatin1(each.sheet));
        ASSERT_TRUE(sheet);
        QPointer<QDialog> held(sheet);
        auto* button = sheet->findChild<QPushButton*>(QString::fromLatin1(each.button));
        ASSERT_TRUE(button);
        bool panelSeen = false;
        QTimer::singleShot(0, &window(), [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                panelSeen = panelSeen || (qobject_cast<QFileDialog*>(top) && top->isVisible());
            (vm().*each.raise)(false);
        });
        closeWhatStaysOpen();
        button->click();
        drainEvents();
        EXPECT_TRUE(panelSeen);
        EXPECT_FALSE(held);
        EXPECT_TRUE(window().findChildren<QFileDialog*>().isEmpty());
    }
}

// Text dropped on a small plain text box (the inspector's Conflict) lands whole, as a paste would,
// whether short or long enough to run below the box: Qt's own drop read a line its layout had not
// made yet.
TEST_F(ObjectLifetimes, TextDroppedOnAPlainTextBoxLandsAsAPasteWould) {
    ASSERT_TRUE(sceneOpen());
    vm().setShowSceneInspector(true);
    drainEvents();
    auto* box = window().findChild<QPlainTextEdit*>(QStringLiteral("conflictField"));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible());
    for (const int length : {12, 2000}) {
        SCOPED_TRACE(length);
        box->clear();
        drainEvents();
        QString text;
        while (text.size() < length) text += QStringLiteral("The rain had not stopped for three days. ");
        text.truncate(length);
        QMimeData data;
        data.setText(text);
        QWidget* target = box->viewport();
        const QPoint at(5, 5);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        drainEvents();
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(box->toPlainText(), text);
    }
}

}  // namespace
