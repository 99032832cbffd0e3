/*
 * Checks the ways of letting go of a record chosen in the subplot, hint or knowledge list of the
 * real window. The fixture stores two records of each kind and shows the window; the one test then
 * runs a table of lists against a table of ways back. Widgets are looked up by type, object name
 * and visibility, and posted work is drained after the input before the outcome is read. The lists
 * share one window and the roads share one list, so a road that leaves its row chosen also
 * disturbs the next one.
 */
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "ShellFixture.h"
#include "ViewModels/SnowflakePlanner.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Snowflake/SnowflakeProjectView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class WaysBack : public ShellTest {
  protected:
    // A book with two subplots, two hints and two pieces of knowledge, loaded and shown active.
    void showThreads() {
        // The hints below need a setup scene that exists, and the book's first scene serves for
        // both.
        const Scene scene = addBook(QStringLiteral("Book")).constFirst();
        // The book's id is read back from the database, which relies on the book just added being
        // listed last.
        const qint64 book = *db.fetchManuscripts().constLast().id;
        for (const char* name : {"Harbour debt", "Lost letter"}) {
            Subplot subplot;
            subplot.manuscriptId = book;
            subplot.name = QString::fromLatin1(name);
            db.saveSubplot(subplot);
            Foreshadowing hint;
            hint.manuscriptId = book;
            hint.hintText = QString::fromLatin1(name);
            hint.setupSceneId = *scene.id;
            db.saveForeshadowing(hint);
            POVKnowledgeEntry entry;
            entry.manuscriptId = book;
            entry.title = QString::fromLatin1(name);
            db.savePOVKnowledgeEntry(entry);
        }
        // The records went straight into the database, so loading has to come after the saves for
        // the lists to hold them.
        showLoaded();
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 2000));
    }
    // Gives the first visible T, or null. A null `name` matches any object name, and a widget on a
    // hidden page does not count as visible.
    template <class T>
    T* shown(const QString& name = {}) {
        for (T* each : window().findChildren<T*>(name))
            if (each->isVisible()) return each;
        return nullptr;
    }
    // The text must match in full. Visibility matters here too, since a heading may still exist
    // while its page is hidden.
    bool headingShown(const QString& heading) {
        for (QLabel* label : window().findChildren<QLabel*>())
            if (label->isVisible() && label->text() == heading) return true;
        return false;
    }
    void clickRow(QListView* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(list->model()->index(row, 0)).center());
        drainEvents();
    }
};

}  // namespace

// A chosen subplot, hint or piece of knowledge hides its list's overview: Escape in the list, a click on
// its empty space and Ctrl with a click on the lit row each clear the choice and bring the overview
// back. Leaving the section and coming back shows it as it was left.
TEST_F(WaysBack, EachWayBackFromAChosenRecordShowsTheOverview) {
    showThreads();
    const struct {
        const char* list;
        const char* heading;
        std::function<void()> open;
    } lists[] = {
        {"subplotList", "Subplot Balance", [this] { vm().setMiddleSection(Section::subplots); }},
        {"foreshadowingList", "Foreshadowing Status",
         [this] { vm().setMiddleSection(Section::foreshadowing); }},
        {"knowledgeList", "Information Asymmetry",
         [this] {
             // The section is opened and drained before the tab is set, because shown() finds the
             // POV view only once it is visible.
             vm().setMiddleSection(Section::povManager);
             drainEvents();
             if (auto* pov = shown<POVManagerView>()) pov->setSelectedTab(POVTab::knowledge);
         }},
    };
    const struct {
        const char* road;
        std::function<void(QListView*)> take;
    } roads[] = {
        {"Escape", [](QListView* list) { QTest::keyClick(list, Qt::Key_Escape); }},
        {"a click below the rows",
         [](QListView* list) {
             // With two rows the last index is 1, and the click lands 20 pixels under that row's
             // bottom edge, so the viewport has to reach that far.
             const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                               QPoint(list->viewport()->width() / 2, last.bottom() + 20));
         }},
        {"Ctrl and a click on the lit row",
         [](QListView* list) {
             // The lit row is read from currentIndex(), which the clickRow() before each road set
             // to row 1.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               list->visualRect(list->currentIndex()).center());
         }},
    };
    for (const auto& each : lists) {
        SCOPED_TRACE(each.list);
        each.open();
        drainEvents();
        auto* list = shown<QListView>(QString::fromLatin1(each.list));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->model()->rowCount(), 2);
        const QString heading = QString::fromLatin1(each.heading);
        for (const auto& road : roads) {
            SCOPED_TRACE(road.road);
            clickRow(list, 1);
            // The overview must be gone first, or finding it after the road would prove nothing.
            ASSERT_FALSE(headingShown(heading));
            // Focus is given by hand before each road, so the check at the end tells whether the
            // road itself moved it.
            list->setFocus(Qt::TabFocusReason);
            road.take(list);
            drainEvents();
            EXPECT_TRUE(headingShown(heading));
            EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
            // The keyboard stays where the writer is.
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
        // Nothing chosen, Escape goes on from the list as in any list.
        QTest::keyClick(list, Qt::Key_Escape);
        drainEvents();
        EXPECT_NE(QApplication::focusWidget(), list);
        // The section is left with nothing chosen, so the overview is what it has to show on
        // return.
        vm().setMiddleSection(Section::chapters);
        drainEvents();
        each.open();
        drainEvents();
        EXPECT_TRUE(headingShown(heading));
    }
}
