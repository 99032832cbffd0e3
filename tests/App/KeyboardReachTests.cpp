#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "ShellFixture.h"
#include "ViewModels/WorldArea.h"
#include "Views/AI/AIPanelView.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Chapters/ChaptersListView.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Plot/TimelineView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/World/WorldLoreView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class KeyboardReach : public ShellTest {
  protected:
    // A book open at its scene, the editor's toolbar shown, the window active.
    void showScene() {
        addBook(QStringLiteral("Book"), 2);
        showLoaded();
        vm().loadInitialDataNow();
        drainEvents();
        ASSERT_TRUE(vm().selectedScene());
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
        toolbar = window().findChild<QToolBar*>(QStringLiteral("editorToolbar"));
        ASSERT_TRUE(toolbar && toolbar->isVisible());
    }

    // The timeline of the book's scenes, and its last card that takes Tab.
    void showTimelineCard(TimelineView*& timeline, QWidget*& card) {
        showScene();
        vm().setMiddleSection(ContentViewModel::MiddleSection::timeline);
        drainEvents();
        timeline = window().findChild<TimelineView*>();
        ASSERT_TRUE(timeline && timeline->isVisible());
        for (QWidget* w : timeline->findChildren<QWidget*>())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && isBoardCard(w)) card = w;
        ASSERT_TRUE(card);
    }

    // The part of the window `w` is in, by the order Tab should visit them.
    QString partOf(const QWidget* w) {
        const std::pair<const char*, const QWidget*> parts[] = {
            {"message", &window().messageBar()},
            {"sidebar", window().findChild<LiterarySidebarView*>()},
            {"middle", window().findChild<MiddleBrowserView*>()},
            {"toolbar", toolbar},
            {"page", window().findChild<EditorView*>()},
            {"ai", window().findChild<AIPanelView*>()},
        };
        for (const auto& [name, part] : parts)
            if (part && (w == part || part->isAncestorOf(w))) return QString::fromLatin1(name);
        return QStringLiteral("elsewhere: ") + (w ? w->objectName() : QStringLiteral("nothing"));
    }

    // The parts Tab (or Shift+Tab) goes through from `start` once round the window, each named once
    // when it is entered.
    QStringList roundFrom(QWidget* start, bool forward, QStringList* stops = nullptr) {
        start->setFocus(Qt::TabFocusReason);
        drainEvents();
        QStringList visited{partOf(QApplication::focusWidget())};
        for (int i = 0; i < 400; ++i) {
            // The text takes Tab as a tab; Ctrl+Tab leaves it.
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                            qobject_cast<QTextEdit*>(from) ? Qt::ControlModifier : Qt::NoModifier);
            drainEvents();
            QWidget* now = QApplication::focusWidget();
            if (now == start) break;
            if (stops) stops->append(now ? now->objectName() : QString());
            if (visited.constLast() != partOf(now)) visited.append(partOf(now));
        }
        return visited;
    }

    QToolBar* toolbar = nullptr;
};

}  // namespace

// The top bar's buttons take Tab, and Tab visits the window's parts in one order, Shift+Tab in the
// reverse one, each part once round.
TEST_F(KeyboardReach, TabVisitsTheWindowsPartsInOneOrderAndShiftTabBack) {
    showScene();
    // Room for every column beside the panel.
    window().resize(1900, 1000);
    vm().setShowAIPanel(true);
    window().messageBar().show(QStringLiteral("Something to read"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().aiPanelSlot()->out() >= 1; }, 3000));
    drainEvents();
    QWidget* dismiss = window().messageBar().findChild<QWidget*>(QStringLiteral("dismissMessage"));
    ASSERT_TRUE(dismiss);

    QStringList stops;
    EXPECT_EQ(roundFrom(dismiss, true, &stops),
              QStringList({"message", "sidebar", "middle", "toolbar", "page", "ai"}));
    // The top bar's buttons in the order shown.
    QStringList bar;
    for (const QString& stop : std::as_const(stops))
        if (QWidget* w = toolbar->findChild<QWidget*>(stop); w && toolbar->isAncestorOf(w)) bar.append(stop);
    EXPECT_EQ(bar, QStringList({"commentButton", "rewriteButton", "focusButton", "readButton",
                                "historyButton", "inspectorButton", "aiButton"}));
    EXPECT_EQ(roundFrom(dismiss, false),
              QStringList({"message", "ai", "page", "toolbar", "middle", "sidebar"}));
}

// Escape in a list hands the keyboard to the control Tab reaches first past the list, as Tab would:
// the sidebar's rows and the middle column's chapters, whichever way the window's parts were built.
TEST_F(KeyboardReach, EscapeInAListLandsWhereTabLeavesIt) {
    showScene();
    auto* sidebar = window().findChild<LiterarySidebarView*>();
    auto* sidebarScroll = sidebar->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
    auto* chapters = window().findChild<ChaptersTree*>();
    ASSERT_TRUE(sidebarScroll && chapters && chapters->isVisible());
    QWidget* row = nullptr;
    for (QWidget* w : sidebarScroll->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() & Qt::TabFocus && isBoardCard(w)) {
            row = w;
            break;
        }
    ASSERT_TRUE(row);
    const std::pair<QWidget*, QWidget*> lists[] = {{row, sidebarScroll}, {chapters, chapters}};
    for (const auto& [list, whole] : lists) {
        list->setFocus(Qt::TabFocusReason);
        QWidget* past = list;
        for (int i = 0; i < 100 && past && (past == whole || whole->isAncestorOf(past)); ++i) {
            QTest::keyClick(past, Qt::Key_Tab);
            past = QApplication::focusWidget();
        }
        ASSERT_TRUE(past && past != whole && !whole->isAncestorOf(past)) << partOf(list).toStdString();
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), past)
            << partOf(list).toStdString() << ": " << partOf(QApplication::focusWidget()).toStdString() << " "
            << QApplication::focusWidget()->objectName().toStdString() << " instead of "
            << partOf(past).toStdString() << " " << past->objectName().toStdString();
    }
}

// Return on a scene's row opens it and the writer goes on in its text: what they type next is in the
// scene, not lost on the list.
TEST_F(KeyboardReach, ReturnOnASceneRowGivesTheKeyboardToItsText) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"), 2);
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    auto* list = window().findChild<ChaptersListView*>();
    auto* tree = window().findChild<ChaptersTree*>();
    ASSERT_TRUE(list && tree);
    const std::optional<Scene> first = vm().selectedScene();
    ASSERT_TRUE(first);
    const QModelIndex other = list->model()->sceneIndex(*scenes.last().id);
    ASSERT_TRUE(other.isValid());
    tree->setFocus(Qt::TabFocusReason);
    tree->setCurrentIndex(other);
    QTest::keyClick(tree, Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(vm().selectedScene());
    EXPECT_NE(vm().selectedScene()->id, first->id);
    auto* page = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(QApplication::focusWidget(), page->editor()->textView())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << " " << window().findChildren<SceneEditorView*>().size() << " " << page->isVisible();
}

// Return on a timeline card opens its scene with the keyboard in the text, not on the page's first chip.
TEST_F(KeyboardReach, ReturnOnATimelineCardGivesTheKeyboardToTheScenesText) {
    TimelineView* timeline = nullptr;
    QWidget* card = nullptr;
    ASSERT_NO_FATAL_FAILURE(showTimelineCard(timeline, card));
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Return);
    drainEvents();
    auto* page = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(page && page->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), page->editor()->textView())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
}

// A board that ends the window is left backwards: round the end the keyboard would land on the sidebar's
// first control, far from where the writer was.
TEST_F(KeyboardReach, EscapeOnABoardThatEndsTheWindowStaysOnItsPage) {
    TimelineView* timeline = nullptr;
    QWidget* card = nullptr;
    ASSERT_NO_FATAL_FAILURE(showTimelineCard(timeline, card));
    card->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card, Qt::Key_Escape);
    QWidget* now = QApplication::focusWidget();
    ASSERT_TRUE(now);
    EXPECT_TRUE(timeline->isAncestorOf(now) && !isBoardCard(now))
        << partOf(now).toStdString() << " " << now->objectName().toStdString();
}

// The arrows move along the top bar and stop at its ends, never running on into the window.
TEST_F(KeyboardReach, ArrowsStayWithinTheToolbar) {
    showScene();
    auto* focus = toolbar->findChild<QToolButton*>(QStringLiteral("focusButton"));
    auto* ai = toolbar->findChild<QToolButton*>(QStringLiteral("aiButton"));
    ASSERT_TRUE(focus && ai);
    ai->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ai, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), ai);
    QStringList walked;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_TRUE(toolbar->isAncestorOf(QApplication::focusWidget()));
        walked.append(QApplication::focusWidget()->objectName());
    }
    // Through the page's buttons to the bar's first, where it stays.
    EXPECT_TRUE(walked.contains(QStringLiteral("focusButton")));
    EXPECT_EQ(walked.constLast(), walked.value(walked.size() - 2));
    QTest::keyClick(focus, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("readButton"));
}

// Every menu and every item in it has a letter of its own that Alt picks, the texts unchanged.
TEST_F(KeyboardReach, EveryMenuAndItemHasAMnemonicOfItsOwn) {
    showLoaded();
    const auto letter = [](const QAction* action) {
        return QKeySequence::mnemonic(action->text()).toString().toLower();
    };
    QStringList titles;
    for (QAction* menuAction : window().menuBar()->actions()) {
        EXPECT_FALSE(letter(menuAction).isEmpty()) << menuAction->text().toStdString();
        titles.append(letter(menuAction));
        QStringList items;
        for (QAction* item : menuAction->menu()->actions()) {
            if (item->isSeparator()) continue;
            EXPECT_FALSE(letter(item).isEmpty()) << item->text().toStdString();
            items.append(letter(item));
        }
        EXPECT_EQ(QSet<QString>(items.begin(), items.end()).size(), items.size())
            << items.join(u' ').toStdString();
    }
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size());
    // The "&" of a title is shown, not taken for a mnemonic.
    EXPECT_EQ(action(Command::rewritePolish)->text(), QStringLiteral("&Rewrite && Polish"));

    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    QMenu* view = window().menuBar()->actions().value(2)->menu();
    QTest::keyClick(&window(), Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    view->close();
}

// The editor's preferences open by the keyboard with the keyboard on their first choice: the arrows
// change the font at once, and Escape closes them back onto their button.
TEST_F(KeyboardReach, EditorPreferencesOpenWithTheKeyboardOnTheirFirstChoice) {
    showScene();
    auto* button = window().findChild<QToolButton*>(QStringLiteral("editorPreferencesButton"));
    ASSERT_TRUE(button && button->isVisible());
    button->setFocus(Qt::TabFocusReason);
    press(button, Qt::Key_Space, Qt::NoModifier);
    QWidget* panel = window().findChild<QWidget*>(QStringLiteral("editorPreferences"));
    ASSERT_TRUE(panel && panel->isVisible());
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_TRUE(keyboard && panel->isAncestorOf(keyboard))
        << (keyboard ? keyboard->objectName().toStdString() : "nothing");
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("fontPicker"));
    const QString font = vm().editorFontFamily();
    press(keyboard, Qt::Key_Down, Qt::NoModifier);
    EXPECT_NE(vm().editorFontFamily(), font);
    press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), button);
}

// Saving a World Bible entry's edit hides its Save button: the keyboard goes back to the entry's Edit,
// where the writer was, not round to the sidebar's first button.
TEST_F(KeyboardReach, SavingAWorldEntryLeavesTheKeyboardOnItsEdit) {
    showScene();
    ASSERT_TRUE(
        vm().world().createNewWorldItem(QStringLiteral("The Order of the Rose"), WorldCategory::other));
    WorldLoreView* lore = openFirstWorldEntry();
    ASSERT_TRUE(lore);
    auto* edit = lore->findChild<QPushButton*>(QStringLiteral("editEntry"));
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    drainEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" sworn"));
    QTest::mouseClick(lore->findChild<QPushButton*>(QStringLiteral("saveEntry")), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "nothing");
}

// In the Bestiary and the technology, starship and planet columns Tab goes from the search field to the
// sort control drawn beside or under it before the cards drawn below it; on a record's page "Back"
// comes before "Edit", as drawn.
TEST_F(KeyboardReach, TabFollowsTheDrawnOrderInTheWorldColumns) {
    showScene();
    Manuscript book = *vm().selectedManuscript();
    book.genre = QStringLiteral("Sci-Fi Fantasy");
    ASSERT_TRUE(vm().updateManuscript(book));
    WorldArea& world = vm().world();
    ASSERT_TRUE(world.createCreature(QStringLiteral("Gryphon"), QStringLiteral("Beast")));
    const std::optional<Technology> drive = world.createTechnology(QStringLiteral("Warp Drive"), {});
    const std::optional<Starship> dawn = world.createStarship(QStringLiteral("Dawn"), {});
    const std::optional<Planet> kepler = world.createPlanet(QStringLiteral("Kepler"), {});
    ASSERT_TRUE(drive && dawn && kepler);
    const struct {
        Section section;
        const char* sort;
        std::function<void()> openPage;
    } columns[] = {
        {Section::creatures, "sortBy", {}},
        {Section::technologies, "sortOption", [&] { world.setSelectedTechnology(drive); }},
        {Section::starships, "sortOption", [&] { world.setSelectedStarship(dawn); }},
        {Section::planets, "sortOption", [&] { world.setSelectedPlanet(kepler); }},
    };
    const auto shown = [&](const char* name) -> QWidget* {
        for (QWidget* w :
             window().findChild<MiddleBrowserView*>()->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisible()) return w;
        return nullptr;
    };
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        drainEvents();
        return QApplication::focusWidget();
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(toRaw(c.section).toStdString());
        vm().setMiddleSection(c.section);
        drainEvents();
        QWidget* search = shown("searchText");
        QWidget* sort = shown(c.sort);
        QWidget* grid = shown("recordGrid");
        ASSERT_TRUE(search && sort && grid);
        search->setFocus(Qt::TabFocusReason);
        int sortAt = -1, gridAt = -1;
        for (int i = 1; i <= 12 && (sortAt < 0 || gridAt < 0); ++i) {
            QWidget* now = tab();
            if (sortAt < 0 && now && (now == sort || sort->isAncestorOf(now))) sortAt = i;
            if (gridAt < 0 && now && grid->isAncestorOf(now)) gridAt = i;
        }
        EXPECT_GT(sortAt, 0);
        EXPECT_GT(gridAt, sortAt);
        if (!c.openPage) continue;
        c.openPage();
        drainEvents();
        QWidget* back = shown("backButton");
        QWidget* edit = shown("editRecord");
        ASSERT_TRUE(back && edit);
        back->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(tab(), edit);
    }
}
