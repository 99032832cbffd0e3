/*
 * Runs the hint tracker's widgets against a real database and view model: a test stores hints,
 * clicks, types or selects as a writer would, lets the pending events run, then compares the
 * widgets, the view model and the stored row. The manager view, the sidebar and the edit sheets
 * meet in vm.threads(), which holds the hints and the one selected, so a selection made in one
 * place shows in the others. Widgets are found by object name, which makes those names part of
 * what the tests rely on. The last tests record where text is painted, to show that tall scripts
 * stay inside their rows.
 */
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Plot/HouseDeleteQuestion.h"
#include "Support/FitCheck.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Plot/ForeshadowingListView.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected book of two chapters (two scenes, one scene) and a shown tracker.
class Tracker : public Workspace {
  protected:
    Tracker() {
        book = manuscript("Book");
        const Chapter one = chapter(book, 1);
        const Chapter two = chapter(book, 2);
        // The order matters to the expected values: scenes 0 and 1 belong to the first chapter,
        // scene 2 to the second.
        scenes = {scene(one, 1), scene(one, 2), scene(two, 1)};
        Internals::setSelectedManuscript(vm, book);
        view.resize(1000, 700);
    }
    void show() {
        view.show();
        settle();
    }
    // Handles the events pending now and returns without waiting for later ones. It belongs
    // between an action and a look at widgets that are updated or removed through the event queue.
    static void settle() { QCoreApplication::processEvents(); }
    // Saves a hint straight to the database, past the edit sheet, with the first scene as its
    // setup. Tests use the returned record for its id.
    Foreshadowing stored(const QString& text, const QString& category = "General",
                         ForeshadowingStatus status = ForeshadowingStatus::planted) {
        Foreshadowing h;
        h.manuscriptId = *book.id;
        h.setupSceneId = *scenes[0].id;
        h.hintText = text;
        h.category = category;
        h.status = status;
        return db.saveForeshadowing(h);
    }
    // Null when no sheet is there, which is how a test sees that the sheet has closed.
    ForeshadowingEditSheet* sheet() { return view.findChild<ForeshadowingEditSheet*>(); }
    // Finds a child at any depth by type and object name. A miss is recorded as a failure but null
    // is still returned, so a test that cannot go on without the widget asserts the pointer
    // itself.
    template <class T>
    T* in(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Tests read the result by position: 0 is the status, 1 the payoff scene, 2 the category, 3
    // the setup scene, 4 the text. A missing payoff reads "NULL".
    QStringList row(qint64 id) {
        return rowTexts("foreshadowing", id,
                        {"status", "payoff_scene_id", "category", "setup_scene_id", "hint_text"});
    }

    Manuscript book;
    QList<Scene> scenes;
    // vm comes from the base class, which is built before this member and destroyed after it, so
    // the view never outlives the view model it shows.
    ForeshadowingManagerView view{vm.threads()};
};

}  // namespace

TEST_F(Tracker, PlantingStoresThePickedSceneAndTheTextAsTypedAndAFailureKeepsTheSheet) {
    show();
    in<QPushButton>(&view, "plantFirstHint")->click();
    ForeshadowingEditSheet* s = sheet();
    ASSERT_TRUE(s);
    auto* save = in<QPushButton>(s, "save");
    auto* text = in<QPlainTextEdit>(s, "hintDescription");
    EXPECT_EQ(in<QComboBox>(s, "category")->currentText(), "General");
    // Save needs text beyond white space and also a picked scene. The steps add one at a time:
    // blank text, then text without a scene, then both.
    text->setPlainText("  \n ");
    EXPECT_FALSE(save->isEnabled());
    text->setPlainText(" x ");
    auto* picker = in<ScenePicker>(s, "setupScene");
    // No scene is taken for granted.
    EXPECT_EQ(picker->currentIndex(), -1);
    EXPECT_EQ(picker->placeholderText(), "Choose a scene…");
    EXPECT_FALSE(save->isEnabled());
    picker->setCurrentIndex(1);
    ASSERT_TRUE(save->isEnabled());

    // From here on a save fails in the database, as it might for a writer.
    refuseWrites("foreshadowing");
    save->click();
    settle();
    // The same pointer, not just some sheet: the one typed into stays open with its text.
    ASSERT_EQ(sheet(), s);
    EXPECT_TRUE(in<QLabel>(s, "sheetError")->text().contains("refused"));
    EXPECT_EQ(text->toPlainText(), " x ");
    EXPECT_EQ(count("foreshadowing"), 0);

    allowWrites("foreshadowing");
    // Return in the description saves the sheet and adds no line break, as the stored text below
    // shows.
    QTest::keyClick(text, Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(vm.threads().foreshadowing().size(), 1);
    // The spaces around "x" are stored as typed, although text of nothing but spaces is refused.
    // Index 1 of the picker is scenes[1].
    EXPECT_EQ(row(*vm.threads().foreshadowing()[0].id),
              QStringList({"planted", "NULL", "General", QString::number(*scenes[1].id), " x "}));
}

TEST_F(Tracker, EditingKeepsTheSelectionLitAndAnOddCategoryUntilAnotherIsPicked) {
    const Foreshadowing hint = stored("the key", "Odd");
    // Paid off before the edit, so the row has a status and a payoff scene that a careless save
    // would lose.
    vm.threads().markForeshadowingPaidOff(hint, *scenes[2].id);
    show();
    auto* list = in<QListView>(&view, "foreshadowingList");
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    settle();
    ASSERT_TRUE(vm.threads().selectedForeshadowing());
    in<QPushButton>(&view, "editHint")->click();
    ForeshadowingEditSheet* s = sheet();
    ASSERT_TRUE(s);
    EXPECT_EQ(in<QComboBox>(s, "category")->currentText(), "Odd");
    in<QPlainTextEdit>(s, "hintDescription")->setPlainText("the brass key");
    in<QPushButton>(s, "save")->click();
    settle();
    // Only the text was edited; the status, payoff scene, category and setup scene must come back
    // as they were.
    const QStringList r = row(*hint.id);
    EXPECT_EQ(r, QStringList({"paid_off", QString::number(*scenes[2].id), "Odd",
                              QString::number(*scenes[0].id), "the brass key"}));
    EXPECT_EQ(vm.threads().selectedForeshadowing()->hintText, "the brass key");
    EXPECT_EQ(in<QLabel>(&view, "detailHintText")->text(), "the brass key");
    // The list takes in the saved text without dropping the selected row.
    EXPECT_TRUE(list->selectionModel()->isSelected(list->model()->index(0, 0)));
    // Scenes later 2, chapters later 1, the one scene between has no words.
    EXPECT_EQ(in<QLabel>(&view, "scenesLater")->text(), "2");
    EXPECT_EQ(in<QLabel>(&view, "chaptersLater")->text(), "1");
}

TEST_F(Tracker, PayingOffAbandoningAndDeletingAfterTheQuestion) {
    const Foreshadowing a = stored("a");
    const Foreshadowing b = stored("b");
    show();
    vm.threads().selectForeshadowing(a);
    settle();
    in<QPushButton>(&view, "markAsPaidOff")->click();
    auto* payoff = view.findChild<ForeshadowingPayoffSheet*>();
    ASSERT_TRUE(payoff);
    // The scene after the setup is preselected.
    EXPECT_EQ(in<ScenePicker>(payoff, "payoffScene")->sceneId(), scenes[1].id);
    in<QPushButton>(payoff, "save")->click();
    settle();
    EXPECT_EQ(row(*a.id).mid(0, 2), QStringList({"paid_off", QString::number(*scenes[1].id)}));
    EXPECT_TRUE(view.findChild<SceneInfoCard*>("payoffSceneCard"));

    vm.threads().markForeshadowingAbandoned(b);
    EXPECT_EQ(row(*b.id).at(0), "abandoned");
    // One hint is paid off and the other abandoned: neither counts as unpaid.
    EXPECT_TRUE(vm.threads().unpaidForeshadowing().isEmpty());

    // Deleting another hint keeps the detail; deleting the shown one asks first, then shows the overview.
    vm.threads().deleteForeshadowing(b);
    settle();
    EXPECT_TRUE(vm.threads().selectedForeshadowing());
    auto* edit = in<QPushButton>(&view, "editHint");
    ASSERT_TRUE(edit);
    // The menu's Delete goes through the question.
    view.findChild<QListView*>("foreshadowingList")->customContextMenuRequested(QPoint(5, 5));
    // The menu was asked for by sending the list's signal at (5, 5), which lies in the first row.
    // The other hint is already deleted, so that row is "a".
    auto* menu = view.findChild<QMenu*>("foreshadowingMenu");
    ASSERT_TRUE(menu);
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) entries.append(action->text());
    EXPECT_EQ(entries, QStringList({"Edit", "Delete"}));
    // The entries just checked show that the last action is Delete.
    menu->actions().constLast()->trigger();
    auto* question = view.findChild<QMessageBox*>("deleteHintQuestion");
    expectHouseDeleteQuestion(question, "a");
    // Triggering the action returned with the question still open, and nothing may be deleted
    // until its button is clicked.
    EXPECT_EQ(count("foreshadowing"), 1);
    question->findChild<QPushButton*>("delete")->click();
    settle();
    EXPECT_EQ(count("foreshadowing"), 0);
    EXPECT_FALSE(vm.threads().selectedForeshadowing());
}

TEST_F(Tracker, OverviewCountsBookSwitchAndNoBook) {
    stored("m1", "Mystery");
    stored("g", "General");
    stored("m2", "Mystery");
    stored("odd", "mystery");
    show();
    // Categories are matched by exact case, so the hint under "mystery" appears in no count: the
    // counts add up to 3 while the warning below speaks of all 4 hints.
    EXPECT_EQ(ForeshadowingManagerView::categoryCounts(vm.threads().foreshadowing()),
              (QList<QPair<QString, int>>{{"Mystery", 2}, {"General", 1}}));
    EXPECT_EQ(in<QLabel>(&view, "unpaidCount")->text(), "4 hint(s) have been planted but not yet paid off");

    // Colour names are matched by exact case too: "orange" gives orange, while "Orange" and the
    // empty name fall back to gray.
    for (const auto& [name, expected] :
         QList<QPair<QString, QColor>>{{"orange", Theme::SystemColors::orange.color()},
                                       {"green", Theme::SystemColors::green.color()},
                                       {"gray", Theme::SystemColors::gray.color()},
                                       {"Orange", Theme::SystemColors::gray.color()},
                                       {"", Theme::SystemColors::gray.color()}})
        EXPECT_EQ(colorNamed(name), expected) << name.toStdString();
    // The title holds %1, the mark that QString::arg replaces. Were it put into the pattern before
    // the number, "Chapter %1: 50%1 done" with 3 would read "Chapter 3: 503 done".
    EXPECT_EQ(SceneInfoCard(scenes[0],
                            [] {
                                Chapter c;
                                c.chapterOrder = 3;
                                c.title = "50%1 done";
                                return c;
                            }())
                  .findChild<QLabel*>("sceneInfoChapter")
                  ->text(),
              "Chapter 3: 50%1 done");
    // A scene without a title of its own is named as the chapter list names it.
    for (const auto& [content, shown] : QList<QPair<QString, QString>>{
             {"", "Untitled Scene"},
             {"Rain on the harbour wall again tonight, Maren", "Rain on the harbour wall again…"}}) {
        // With no title set, the name comes from the content: empty text gives the fixed name, and
        // the longer line is cut after "again" and closed with an ellipsis.
        Scene untitled;
        untitled.content = content;
        EXPECT_EQ(SceneInfoCard(untitled, Chapter()).findChild<QLabel*>("sceneInfoScene")->text(), shown);
    }

    // A hint is selected first, so that the switch of books has a selection to clear; otherwise
    // the old book's hint could stay on show.
    vm.threads().selectForeshadowing(vm.threads().foreshadowing()[0]);
    const Manuscript other = manuscript("Other");
    Internals::setSelectedManuscript(vm, other);
    settle();
    EXPECT_TRUE(vm.threads().foreshadowing().isEmpty());
    EXPECT_FALSE(vm.threads().selectedForeshadowing());
    // The other book has neither hints nor scenes, yet planting stays enabled: the button asks
    // only for a selected book, as the next step shows by taking the book away.
    EXPECT_TRUE(in<QPushButton>(&view, "plantHint")->isEnabled());

    Internals::setSelectedManuscript(vm, std::nullopt);
    settle();
    EXPECT_FALSE(in<QPushButton>(&view, "plantHint")->isEnabled());
    EXPECT_EQ(in<QPushButton>(&view, "plantFirstHint")->toolTip(), "Select a manuscript first");
}

TEST_F(Tracker, OverviewWarningRowsViewTheirHintAndFollowSavesInPlace) {
    stored("first");
    stored("second", "Mystery");
    show();
    auto* rows = in<QListView>(&view, "unpaidHints");
    ASSERT_EQ(rows->model()->rowCount(), 2);
    // A full reset would make the view drop its current row and selection, where removing a single
    // row does not. The count has to stay at 0.
    int resets = 0;
    QObject::connect(rows->model(), &QAbstractItemModel::modelAboutToBeReset, [&resets] { ++resets; });

    // A paid-off hint leaves the warning; the same list follows, with no reset.
    Foreshadowing paid = vm.threads().unpaidForeshadowing().at(0);
    // The order of the two hints is not assumed: this text is kept, and the hint left over is only
    // required to differ from it.
    const QString paidText = paid.hintText;
    paid.payoffSceneId = *scenes[2].id;
    paid.status = ForeshadowingStatus::paidOff;
    vm.threads().saveForeshadowing(paid);
    settle();
    // The same widget as before the save: the overview was updated and not built again.
    ASSERT_EQ(in<QListView>(&view, "unpaidHints"), rows);
    ASSERT_EQ(rows->model()->rowCount(), 1);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(in<QLabel>(&view, "unpaidCount")->text(), "1 hint(s) have been planted but not yet paid off");
    const QString left = rows->model()->index(0, 0).data().toString();
    EXPECT_NE(left, paidText);

    // Clicking beside "View" does nothing; "View" shows that hint's detail.
    const QRect row = rows->visualRect(rows->model()->index(0, 0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(20, 15));
    settle();
    EXPECT_FALSE(vm.threads().selectedForeshadowing());
    // The click goes to the list's viewport because the button is an area within the row, worked
    // out from the row's rectangle, and not a widget that could be looked up.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      UnpaidForeshadowingAlert::viewButtonRect(row).center());
    settle();
    ASSERT_TRUE(vm.threads().selectedForeshadowing());
    EXPECT_EQ(vm.threads().selectedForeshadowing()->hintText, left);
    EXPECT_TRUE(view.findChild<QLabel*>("detailHintText"));

    // Back to the overview.
    vm.threads().selectForeshadowing(std::nullopt);
    settle();
    // Looked up again, since the pointer from before the detail was shown need not be the list on
    // show now.
    rows = in<QListView>(&view, "unpaidHints");
    EXPECT_TRUE(rows->isVisible());
    EXPECT_EQ(rows->model()->rowCount(), 1);
    EXPECT_FALSE(view.findChild<QLabel*>("detailHintText"));
}

TEST_F(Tracker, SidebarCardsSelectTheirHintAndTheSheetNeedsAScene) {
    stored("first");
    // A second view on the same threads area as the fixture's manager, so a card clicked here sets
    // the selection that both read.
    ForeshadowingListView sidebar(vm.threads());
    sidebar.resize(320, 500);
    sidebar.show();
    settle();
    auto* cards = sidebar.findChild<QListView*>("summaryCards");
    ASSERT_EQ(cards->model()->rowCount(), 1);
    EXPECT_EQ(sidebar.findChild<QLabel*>("summaryTotal")->text(), "1 total");
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                      cards->visualRect(cards->model()->index(0, 0)).center());
    ASSERT_TRUE(vm.threads().selectedForeshadowing());
    EXPECT_EQ(vm.threads().selectedForeshadowing()->hintText, "first");

    const Manuscript empty = manuscript("Empty");
    Internals::setSelectedManuscript(vm, empty);
    vm.outline().loadTimeline();
    // Passing no hint opens the sheet for a new one; the selected book has no scene to offer as
    // its setup.
    ForeshadowingEditSheet s(vm.threads(), std::nullopt);
    EXPECT_EQ(in<QLabel>(&s, "sheetError")->text(), "Add a scene to this manuscript first.");
    in<QPlainTextEdit>(&s, "hintDescription")->setPlainText("x");
    // The text is filled in, so the missing scene alone keeps Save off.
    EXPECT_FALSE(in<QPushButton>(&s, "save")->isEnabled());
}

// Return on a row of either manager opens the row's record in its edit sheet, as a double click does;
// the arrows alone only show it beside the list. An empty list opens nothing.
TEST_F(Tracker, ReturnOnARowOfAManagerOpensItsEditSheet) {
    stored("first");
    stored("second");
    Subplot subplot;
    subplot.manuscriptId = *book.id;
    subplot.name = QStringLiteral("The heir");
    db.saveSubplot(subplot);
    // The object saved before carries no id, so saving it under a new name adds a second record;
    // the row count of 2 below depends on that.
    subplot.name = QStringLiteral("The debt");
    db.saveSubplot(subplot);
    Internals::setSubplots(vm, db.fetchSubplots(*book.id));
    SubplotManagerView subplots(vm.threads());
    subplots.resize(1000, 700);
    // Both managers go through the same steps. The sheet is given as a class name with its
    // namespace because QObject::inherits compares it with the name in the meta-object, and forget
    // clears the selection of that manager.
    const struct {
        QWidget* manager;
        const char* list;
        const char* sheet;
        std::function<void()> forget;
    } cases[] = {
        {&view, "foreshadowingList", "quillory::ForeshadowingEditSheet",
         [this] { vm.threads().selectForeshadowing(std::nullopt); }},
        {&subplots, "subplotList", "quillory::SubplotEditSheet",
         [this] { vm.threads().setSelectedSubplot(std::nullopt); }},
    };
    for (const auto& c : cases) {
        c.manager->show();
        c.manager->activateWindow();
        // Keyboard focus only takes effect in an active window, so the keys below need this first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.manager, 2000));
        settle();
        auto* list = in<QListView>(c.manager, c.list);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->model()->rowCount(), 2) << c.list;
        // Counts visible dialogs of the expected class. A sheet that was closed may still exist as
        // a child until it is deleted, so finding one is not enough.
        const auto openSheets = [&] {
            int open = 0;
            for (QDialog* d : c.manager->findChildren<QDialog*>())
                open += d->isVisible() && d->inherits(c.sheet);
            return open;
        };
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key_Down);
        settle();
        EXPECT_EQ(openSheets(), 0) << c.list;
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        EXPECT_EQ(openSheets(), 1) << c.list;
        // Every dialog is closed, so that the double click below starts again from none and must
        // open exactly one.
        for (QDialog* d : c.manager->findChildren<QDialog*>()) d->reject();
        settle();
        const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
        // A real double click reaches the widget as a plain click first, so both are sent.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        settle();
        EXPECT_EQ(openSheets(), 1) << c.list;
        for (QDialog* d : c.manager->findChildren<QDialog*>()) d->reject();
        settle();
        c.manager->hide();
        // Both managers share vm.threads(), so a selection left here would carry over into
        // whatever follows.
        c.forget();
    }
}

// Hints whose lines stand taller than Latin ones keep every line of the warning row inside its row.
TEST_F(Tracker, OverviewWarningRowsHoldEveryLineOfTallScripts) {
    const QStringList hints{
        "short",
        "The cook knows more than she says — คืนสุดท้ายที่ประภาคารแหลมทราย",
        "सीता राम चन्द्र वाल्मीकि रामायण अयोध्या कांड की नायिका सीता राम चन्द्र वाल्मीकि",
        "สมเด็จพระเจ้าตากสินมหาราชแห่งกรุงธนบุรีผู้กอบกู้เอกราชของชาติ สมเด็จพระเจ้าตากสินมหาราชแห่งกรุงธนบุรีผู้กอบกู้เอกราชของชาติ",
    };
    for (const QString& hint : hints) stored(hint);
    show();
    // Wide, then narrowed and widened again: each hint's lines wrap anew and its row follows.
    for (const int width : {1400, 1000, 1400}) {
        view.resize(width, 700);
        drainEvents();
        auto* rows = in<QListView>(&view, "unpaidHints");
        ASSERT_EQ(rows->model()->rowCount(), hints.size());
        // Recording is on only around the grab and is cleared first, so the list below holds the
        // text areas of this one paint.
        InkAreas::setRecording(true);
        InkAreas::clear();
        view.grab();
        const QList<InkAreas::Area> painted = InkAreas::of(rows->viewport());
        InkAreas::setRecording(false);
        int categories = 0;
        int bottom = 0;
        for (const InkAreas::Area& area : painted) {
            // An area is given to the row that holds its top left corner and must then fit whole
            // in that row's card, so a line that starts in one row and runs into the next fails.
            const QModelIndex index = rows->indexAt(area.rect.topLeft());
            ASSERT_TRUE(index.isValid()) << area.text.toStdString() << " at " << width;
            categories += area.text == "General";
            // The lowest painted edge is kept to measure the empty space under it. After the
            // change from 1000 back to 1400, a list that kept its narrow height would show up
            // there.
            bottom = std::max(bottom, area.rect.bottom());
            // The row's card ends a gap above the next row.
            const QRect card = rows->visualRect(index).adjusted(0, 0, 0, -12);
            EXPECT_TRUE(card.contains(area.rect)) << area.text.toStdString() << " at " << width;
            EXPECT_TRUE(rows->viewport()->rect().contains(area.rect))
                << area.text.toStdString() << " at " << width;
        }
        // Each hint was stored under the default category, so one "General" for each of the four
        // shows that every row was painted and checked.
        EXPECT_EQ(categories, hints.size()) << width;
        // Below the last line, the row's inset and less than a spare line.
        EXPECT_LT(rows->viewport()->height() - bottom, 24) << width;
    }
}

// The hints' list holds a Thai, Devanagari or Chinese hint and category whole in its row, at a wide and
// a narrow window: no line past its row or on another line.
TEST_F(Tracker, ListRowsHoldEveryLineOfTallScripts) {
    stored("The cook knows more than she says — คืนสุดท้ายที่ประภาคารแหลมทราย", "Kitchen gossip");
    // The same hint again under a Thai category, so that a tall category line is tried as well as
    // a tall hint.
    stored("The cook knows more than she says — คืนสุดท้ายที่ประภาคารแหลมทราย", "ข่าวลือในครัว");
    stored("सीता राम चन्द्र वाल्मीकि रामायण अयोध्या कांड की नायिका सीता राम चन्द्र वाल्मीकि", "अंगूठी");
    stored("灯塔守护人说灯不能灭，他每天晚上都爬上灯塔", "厨房里的闲话");
    show();
    for (const int width : {1400, 1280, 1000}) {
        view.resize(width, 700);
        drainEvents();
        auto* rows = in<QListView>(&view, "foreshadowingList");
        // Checked first because a list without rows would have no problems to report and would
        // pass.
        ASSERT_EQ(rows->model()->rowCount(), 4);
        EXPECT_EQ(paintedTextProblems(rows), QStringList()) << width;
    }
}
