/*
 * Drives card grids, lists and create sheets by keyboard alone and checks that the current entry
 * is visible, that Return opens exactly that entry and that an empty view stays quiet. Most tests
 * run in the same order: build and show a view, give its list the focus, send keys, drain the
 * events, then read the result. Whether something is drawn as current is decided by grabbing
 * pictures before and after a key and counting changed pixels with differing. GridKeyboard serves
 * the card grids; ListKeyboard prepares plans, scenes and versions for lists that lead to a detail
 * or an edit sheet. Tables of lambdas let one test body cover views of different types.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTreeView>

#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/DiffView.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Plot/KnowledgeEntrySheet.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Plot/OutlineListView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
#include "Views/Snowflake/SnowflakeCharacterStepView.h"
#include "Views/Snowflake/SnowflakeIntroView.h"
#include "Views/Snowflake/SnowflakeSceneSteps.h"
#include "Views/World/CreatureGridView.h"
#include "Views/World/DeityGridView.h"
#include "Views/World/FactionGridView.h"
#include "Views/World/MagicSystemGridView.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Pixels that differ between two pictures inside `rect`.
int differing(const QImage& a, const QImage& b, const QRect& rect) {
    int count = 0;
    // Clipping to both pictures keeps pixel from reading outside either of them. If nothing
    // overlaps, the rectangle is empty, the loops do not run and the result is 0.
    const QRect inside = rect.intersected(a.rect()).intersected(b.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

class GridKeyboard : public World {
  protected:
    // Tab into the grid, then Right: how many pixels of the card now current changed.
    int pixelsTheArrowChanged(CardGrid* grid) {
        QListView* list = grid->view();
        // The tab reason makes the list treat this as focus gained by the keyboard. The first
        // picture is taken after it, so only the arrow's effect is counted, not that of gaining
        // the focus.
        list->setFocus(Qt::TabFocusReason);
        drainEvents();
        const QImage before = list->viewport()->grab().toImage();
        QTest::keyClick(list, Qt::Key_Right);
        drainEvents();
        // Right has to lead from the first card to the second, so the grid needs at least two
        // cards. This is an EXPECT because ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_EQ(list->currentIndex().row(), 1);
        return differing(before, list->viewport()->grab().toImage(), list->visualRect(list->currentIndex()));
    }
};

// The card the arrows move to is drawn as current in every card grid of the world bible; the World
// Codex drew nothing of it.
TEST_F(GridKeyboard, TheArrowShowsTheCardItMovesTo) {
    // Three records of a kind give each grid a second card for the arrow to reach.
    storedItem("Red Dragon", WorldCategory::species, "A beast");
    storedItem("Dragon Wars", WorldCategory::history, "Old");
    storedItem("Ember Coast", WorldCategory::culture, "Warm");
    for (const char* name : {"Fire", "Frost", "Storm"}) {
        storedSystem(name);
        storedDeity(name);
        storedFaction(name);
        storedCreature(name);
    }
    load();
    // The makers build views of different types but return them all as an owning QWidget together
    // with the grid inside, so that the loop below can treat them alike.
    const std::function<std::pair<std::unique_ptr<QWidget>, CardGrid*>()> grids[] = {
        [this] {
            auto view = std::make_unique<WorldLoreView>(vm.world());
            // The grid is fetched before the view is moved into the pair. The pointer stays good
            // afterwards, since moving a unique_ptr hands over ownership and leaves the widget
            // where it is.
            CardGrid* grid = view->grid();
            return std::pair<std::unique_ptr<QWidget>, CardGrid*>(std::move(view), grid);
        },
        [this] {
            auto view = std::make_unique<MagicSystemGridView>(vm.world());
            CardGrid* grid = view->grid();
            return std::pair<std::unique_ptr<QWidget>, CardGrid*>(std::move(view), grid);
        },
        [this] {
            auto view = std::make_unique<DeityGridView>(vm.world());
            CardGrid* grid = view->grid();
            return std::pair<std::unique_ptr<QWidget>, CardGrid*>(std::move(view), grid);
        },
        [this] {
            auto view = std::make_unique<FactionGridView>(vm.world());
            CardGrid* grid = view->grid();
            return std::pair<std::unique_ptr<QWidget>, CardGrid*>(std::move(view), grid);
        },
        [this] {
            auto view = std::make_unique<CreatureGridView>(vm.world());
            CardGrid* grid = view->grid();
            return std::pair<std::unique_ptr<QWidget>, CardGrid*>(std::move(view), grid);
        },
    };
    for (const auto& make : grids) {
        // view owns the widget for this round; grid points into it and must not be used beyond the
        // loop body.
        auto [view, grid] = make();
        view->resize(1000, 700);
        view->show();
        drainEvents();
        // The class name tells which of the five grids failed.
        EXPECT_GT(pixelsTheArrowChanged(grid), 100) << view->metaObject()->className();
    }
}

// Resting, hovered and current are three looks of a lore card.
TEST_F(GridKeyboard, ALoreCardLooksOtherwiseCurrentThanHovered) {
    WorldItem item;
    item.name = "Red Dragon";
    item.category = WorldCategory::species;
    item.definition = "A beast";
    // The card sits 20 pixels inside the picture on all sides: 20 + 260 + 20 makes the width of
    // 300, and the height has 40 to spare. A ring or shadow drawn a little outside the card is
    // therefore counted too.
    const QRect rect(20, 20, 260, WorldItemCard::cardHeight());
    const auto draw = [&](qreal hover, bool focused) {
        QImage image(300, WorldItemCard::cardHeight() + 40, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels; without the fill two pictures could differ where
        // nothing was painted.
        image.fill(Qt::white);
        QPainter painter(&image);
        WorldItemCard::paintCard(&painter, rect, item, hover, focused);
        return image;
    };
    // All three pairs are compared below, since two looks could each differ from resting and still
    // be the same as one another.
    const QImage resting = draw(0, false), hovered = draw(1, false), current = draw(0, true);
    EXPECT_GT(differing(resting, hovered, resting.rect()), 0);
    EXPECT_GT(differing(resting, current, resting.rect()), 0);
    EXPECT_GT(differing(hovered, current, resting.rect()), 0);
    // The ring is at least as plain as the hover's outline: as many pixels on the card's edge.
    const QRect edge = rect.adjusted(0, rect.height() / 2, 0, 0);
    // edge is the lower half of the card. The current look is counted across all of it, the
    // hovered look just in a strip three pixels wide along its left side.
    EXPECT_GE(differing(resting, current, edge),
              differing(resting, hovered, QRect(edge.left(), edge.top(), 3, edge.height())));
}

// Return opens the card shown as current, not another.
TEST_F(GridKeyboard, ReturnOpensTheCurrentLoreCard) {
    storedItem("Ash", WorldCategory::species, "One");
    storedItem("Birch", WorldCategory::species, "Two");
    load();
    WorldLoreView view(vm.world());
    view.resize(1000, 700);
    view.show();
    drainEvents();
    QListView* list = view.grid()->view();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Right);
    // If the arrow had not moved, Return would open Ash and the check on the name would blame the
    // wrong step, so the test stops here.
    ASSERT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    drainEvents();
    // There is no dossier until a card is opened, so the pointer has to be checked before it is
    // used.
    ASSERT_TRUE(view.dossier());
    EXPECT_TRUE(view.dossier()->isVisible());
    EXPECT_EQ(view.dossier()->item().name, "Birch");
}

// An empty grid given the keyboard opens nothing on Return, and nothing breaks.
TEST_F(GridKeyboard, AnEmptyGridOpensNothing) {
    load();
    WorldLoreView view(vm.world());
    view.resize(1000, 700);
    view.show();
    drainEvents();
    QListView* list = view.grid()->view();
    list->setFocus(Qt::TabFocusReason);
    // Neither the arrows nor the opening keys have a card to act on, so the dossier must never be
    // created.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(list, key);
    drainEvents();
    EXPECT_FALSE(view.dossier());
}

// A search narrowing the grid while a card is current: the current card stays when still shown, or the
// first card shown becomes current.
TEST_F(GridKeyboard, ASearchKeepsTheCurrentCardOrMovesToTheFirstShown) {
    storedItem("Ash", WorldCategory::species, "One");
    storedItem("Birch", WorldCategory::species, "Two");
    storedItem("Cedar", WorldCategory::species, "Three");
    storedItem("Dune", WorldCategory::species, "Four");
    load();
    WorldLoreView view(vm.world());
    view.resize(1000, 700);
    view.show();
    drainEvents();
    QListView* list = view.grid()->view();
    list->setFocus(Qt::TabFocusReason);
    // Focus starts at the first card, so three steps to the right end on Dune in row 3.
    for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->currentIndex().row(), 3);
    // The cases run in order, each starting from the card the last one left current. "o" keeps
    // Dune, found by its definition "Four". "a" hides Dune, so Ash, the first shown, takes over,
    // and clearing the search leaves it there. "zzz" shows nothing and leaves no current card; "i"
    // then makes Birch current.
    const struct {
        const char* search;
        const char* current;
    } cases[] = {{"o", "Dune"}, {"a", "Ash"}, {"", "Ash"}, {"zzz", ""}, {"i", "Birch"}};
    for (const auto& c : cases) {
        view.searchField()->setText(c.search);
        drainEvents();
        // With no current card the index is invalid and its data reads as an empty text, which is
        // what the "zzz" case expects.
        EXPECT_EQ(list->currentIndex().data(Qt::DisplayRole).toString(), c.current) << c.search;
    }
}

// Every create sheet of the world bible and of science fiction takes a word typed as it opens into
// its name.
TEST_F(GridKeyboard, CreateSheetsOpenWithTheKeyboardInTheirName) {
    // Entry i here casts to the type of entry i in views. The two arrays must keep the same order,
    // since static_cast does not check the type and a mismatch would be undefined behaviour. A new
    // view needs an entry in both and a higher loop bound.
    const std::function<RecordCreateSheet*(QWidget&)> opens[] = {
        [](QWidget& v) { return static_cast<MagicSystemGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<DeityGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<FactionGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<CreatureGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<TechnologyGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<StarshipGridView&>(v).openCreateSheet(); },
        [](QWidget& v) { return static_cast<PlanetGridView&>(v).openCreateSheet(); },
    };
    std::unique_ptr<QWidget> views[] = {
        std::make_unique<MagicSystemGridView>(vm.world()), std::make_unique<DeityGridView>(vm.world()),
        std::make_unique<FactionGridView>(vm.world()),     std::make_unique<CreatureGridView>(vm.world()),
        std::make_unique<TechnologyGridView>(vm.world()),  std::make_unique<StarshipGridView>(vm.world()),
        std::make_unique<PlanetGridView>(vm.world()),
    };
    for (int i = 0; i < 7; ++i) {
        views[i]->resize(900, 700);
        views[i]->show();
        drainEvents();
        QPointer<RecordCreateSheet> sheet = opens[i](*views[i]);
        drainEvents();
        // focusWidget names the child of the sheet that holds its keyboard focus. If there is none
        // the keys go to the sheet itself, so the test fails on the name instead of crashing on a
        // null pointer.
        QWidget* focus = sheet->focusWidget();
        QTest::keyClicks(focus ? focus : sheet.data(), "Lumen");
        EXPECT_EQ(child<QLineEdit>(sheet, "name")->text(), "Lumen") << sheet->windowTitle().toStdString();
        // The views live until the end of the test, so the sheet is closed here before the next
        // view opens its own.
        sheet->reject();
        drainEvents();
    }
}

}  // namespace

namespace {

// Lists beside a detail of their current row, and lists whose rows open in an edit sheet.
class ListKeyboard : public World {
  protected:
    // Fills one plan with two characters and two scenes and leaves emptyPlan bare, so a view can
    // be tried with rows and without. In the same way one scene gets two earlier versions and the
    // other has none.
    ListKeyboard() {
        plan = *vm.snowflakePlanner().createNewSnowflakeProject();
        emptyPlan = *vm.snowflakePlanner().createNewSnowflakeProject();
        for (const char* name : {"Ash", "Birch"}) {
            SnowflakeCharacter c;
            c.projectId = *plan.id;
            c.name = QString::fromLatin1(name);
            db.saveSnowflakeCharacter(c);
        }
        for (qint64 order : {1, 2}) {
            SnowflakeScene s;
            s.projectId = *plan.id;
            s.orderIndex = order;
            s.multiParagraphDescription = QStringLiteral("Outline of scene %1").arg(order);
            db.saveSnowflakeScene(s);
        }
        // The saved scene is assigned back so that versioned matches its row and has the id the
        // versions below refer to.
        const Chapter ch = chapter(book, 1);
        versioned = scene(ch, 1);
        versioned.content = QStringLiteral("The ferry docked.");
        versioned = db.saveScene(versioned);
        bare = scene(ch, 2);
        for (const auto& [text, minutes] :
             {std::pair("The ferry left.", 30), std::pair("The ferry sank.", 10)}) {
            SceneVersion v;
            v.sceneId = *versioned.id;
            v.content = QString::fromLatin1(text);
            v.wordCount = 3;
            // The two versions lie 30 and 10 minutes before the clock, that is 1800 and 600
            // seconds, so their order in time is definite.
            v.createdAt = clock.addSecs(-60 * minutes);
            db.saveSceneVersion(v);
        }
    }

    // Shown and active, as a writer's window is.
    static void show(QWidget& view) {
        view.resize(1000, 760);
        view.show();
        // A widget has the keyboard focus only while its window is the active one, so the tests
        // must go through here before they focus a list.
        QApplication::setActiveWindow(&view);
        drainEvents();
    }

  public:
    // Public because detailCases, a free function, reads them through a reference to the fixture.
    SnowflakeProject plan, emptyPlan;
    Scene versioned, bare;
};

// What takes the keyboard when Return opens the current row, and what the detail then shows of it.
struct DetailCase {
    const char* name;
    // True builds the view over data with two rows, false over the empty plan or the scene without
    // versions.
    std::function<std::unique_ptr<QWidget>(bool filled)> make;
    // This and the next field are object names, looked up among the view's children or compared
    // with the focused widget.
    const char* list;
    const char* takesKeyboard;
    // Gives the text by which the tests recognise the row the detail shows; it is empty when there
    // is nothing to show.
    std::function<QString(QWidget&)> shown;
};

// One entry describes one list with its detail, so both Return tests can run over the same table.
// The expected texts in the first of them follow the order of the entries here.
std::vector<DetailCase> detailCases(ListKeyboard& fixture, ContentViewModel& viewModel) {
    using Step = SnowflakePrompts::CharacterStep;
    // Plain pointers are copied into the lambdas because those run after this function has
    // returned. The fixture and the view model therefore have to outlive the returned cases.
    ListKeyboard* t = &fixture;
    ContentViewModel* vm = &viewModel;
    // Makes a reader for the child with the given object name. It tries the three kinds of text
    // widget in turn; a missing child fails all the casts, since qobject_cast passes null through,
    // and reads as an empty text.
    const auto text = [](const char* name) {
        return [name](QWidget& view) {
            QWidget* w = view.findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
            if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
            if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
            return QString();
        };
    };
    return {
        {"character summaries",
         [t, vm](bool filled) {
             return std::make_unique<SnowflakeCharacterStepView>(vm->snowflakePlanner(), Step::summary,
                                                                 filled ? t->plan : t->emptyPlan);
         },
         "characterList", "characterName", text("characterName")},
        {"character synopses",
         [t, vm](bool filled) {
             // Here Return leads to the text, which does not name its character, so the row is
             // recognised by the panel's header instead.
             return std::make_unique<SnowflakeCharacterStepView>(vm->snowflakePlanner(), Step::synopsis,
                                                                 filled ? t->plan : t->emptyPlan);
         },
         "characterList", "characterText", text("panelHeader")},
        {"scene outlines",
         [t, vm](bool filled) {
             return std::make_unique<SnowflakeStep9View>(vm->snowflakePlanner(),
                                                         filled ? t->plan : t->emptyPlan);
         },
         "sceneList", "outlineEditor", text("outlineEditor")},
        {"versions",
         [t, vm](bool filled) {
             // The scene is selected in the view model before the view is built, and the view is
             // given the same one.
             Internals::setSelectedScene(*vm, filled ? t->versioned : t->bare);
             return std::make_unique<VersionHistoryView>(*vm, filled ? t->versioned : t->bare);
         },
         "versionList", "diffRows",
         [](QWidget& view) {
             // The left side of the first difference stands for the chosen version; with no rows
             // the answer is empty.
             const QList<SideBySideRow> rows = view.findChild<DiffView*>()->rows();
             return rows.isEmpty() ? QString() : rows.first().leftText;
         }},
    };
}

// Return on the current row of a list beside its detail takes the writer into that row's detail: its
// first field to write in, or the differences to read. Before, Return there did nothing at all.
TEST_F(ListKeyboard, ReturnTakesTheCurrentRowIntoItsDetail) {
    // What the detail must show for the second row, in the order of detailCases. The empty text
    // for the versions means that no fixed text is expected there, only that Return leaves it as
    // it was.
    const QStringList second = {"Birch", "Synopsis from the POV of Birch", "Outline of scene 2", ""};
    const std::vector<DetailCase> cases = detailCases(*this, vm);
    for (size_t i = 0; i < cases.size(); ++i) {
        const DetailCase& c = cases[i];
        std::unique_ptr<QWidget> view = c.make(true);
        show(*view);
        auto* list = view->findChild<QAbstractItemView*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(list) << c.name;
        list->setFocus(Qt::TabFocusReason);
        // Starting at row 0 and pressing Down makes the second row current by keyboard, so a
        // detail that always showed the first row would be caught.
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Down);
        drainEvents();
        ASSERT_EQ(list->currentIndex().row(), 1) << c.name;
        // Taken after the arrow and before Return, to prove that Return moves the focus without
        // changing the row shown.
        const QString shownBefore = c.shown(*view);
        QTest::keyClick(list, Qt::Key_Return);
        drainEvents();
        ASSERT_TRUE(view->focusWidget()) << c.name;
        EXPECT_EQ(view->focusWidget()->objectName(), c.takesKeyboard) << c.name;
        // The row current when Return was pressed is the one the detail shows.
        EXPECT_EQ(c.shown(*view), shownBefore) << c.name;
        if (!second[int(i)].isEmpty()) {
            EXPECT_EQ(c.shown(*view), second[int(i)]) << c.name;
        }
    }
}

// The same lists, empty: Return opens nothing and leaves the keyboard in the list.
TEST_F(ListKeyboard, ReturnInAnEmptyListStaysThere) {
    for (const DetailCase& c : detailCases(*this, vm)) {
        std::unique_ptr<QWidget> view = c.make(false);
        show(*view);
        auto* list = view->findChild<QAbstractItemView*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(list) << c.name;
        // Makes sure the case really is empty; with rows the focus check below would test
        // something else.
        ASSERT_EQ(list->model()->rowCount(), 0) << c.name;
        list->setFocus(Qt::TabFocusReason);
        // Return and the keypad's Enter are separate keys in Qt, so both are sent.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(list, key);
        drainEvents();
        EXPECT_EQ(view->focusWidget(), list) << c.name;
    }
}

// The differences are read, not chosen: once Return gave them the keyboard the arrows move a line drawn
// as current.
TEST_F(ListKeyboard, TheDifferencesAreReadLineByLine) {
    Internals::setSelectedScene(vm, versioned);
    VersionHistoryView sheet(vm, versioned);
    show(sheet);
    auto* versions = sheet.findChild<QListView*>(QStringLiteral("versionList"));
    auto* rows = sheet.findChild<DiffView*>()->rowsView();
    versions->setFocus(Qt::TabFocusReason);
    versions->setCurrentIndex(versions->model()->index(0, 0));
    QTest::keyClick(versions, Qt::Key_Return);
    drainEvents();
    // Return on the version has to hand the focus to the rows themselves, since the arrow keys
    // below are meant for them.
    ASSERT_EQ(sheet.focusWidget(), rows);
    ASSERT_GE(rows->model()->rowCount(), 2);
    // The first line is made current before the picture is taken, so the count below covers only
    // what Down changed in the line it moved to.
    rows->setCurrentIndex(rows->model()->index(0, 0));
    drainEvents();
    const QImage before = rows->viewport()->grab().toImage();
    QTest::keyClick(rows, Qt::Key_Down);
    drainEvents();
    ASSERT_EQ(rows->currentIndex().row(), 1);
    EXPECT_GT(differing(before, rows->viewport()->grab().toImage(), rows->visualRect(rows->currentIndex())),
              20);
}

// Return, or a double click, on a row that opens in an edit sheet: the sheet edits the row shown as
// current.
TEST_F(ListKeyboard, ReturnEditsTheCurrentRowInItsSheet) {
    // Both kinds of record get the same titles, so "Birch" is the expected answer in either view.
    // The order index puts Ash first and Birch second in the outline.
    for (const char* title : {"Ash", "Birch"}) {
        OutlineItem beat;
        beat.manuscriptId = *book.id;
        beat.title = QString::fromLatin1(title);
        beat.orderIndex = title[0] == 'A' ? 0 : 1;
        db.saveOutlineItem(beat);
        POVKnowledgeEntry entry;
        entry.manuscriptId = *book.id;
        entry.title = QString::fromLatin1(title);
        entry.category = KnowledgeCategory::secret;
        db.savePOVKnowledgeEntry(entry);
    }
    // The records were written straight to the database. Leaving the book, choosing it again and
    // loading the outline brings the view model up to date before the lists are built.
    vm.selectManuscript(std::nullopt);
    vm.selectManuscript(book);
    vm.outline().loadOutlineItems();
    drainEvents();
    // The casts in an entry hold because its list and editing lambdas are only called with the
    // view its own make has built.
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<QAbstractItemView*(QWidget&)> list;
        std::function<QString(QWidget&)> editing;  // the title in the open sheet, empty for none
    } cases[] = {
        {"outline", [&] { return std::make_unique<OutlineListView>(vm.outline()); },
         [](QWidget& v) { return static_cast<QAbstractItemView*>(static_cast<OutlineListView&>(v).tree()); },
         [](QWidget& v) {
             // The editor may exist while hidden, so it counts as open only when visible.
             EditItemView* sheet = static_cast<OutlineListView&>(v).editor();
             return sheet && sheet->isVisible() ? sheet->item().title : QString();
         }},
        {"knowledge", [&] { return std::make_unique<KnowledgeMapView>(vm.threads()); },
         [](QWidget& v) { return static_cast<QAbstractItemView*>(static_cast<KnowledgeMapView&>(v).list()); },
         [](QWidget& v) {
             KnowledgeEntrySheet* sheet = static_cast<KnowledgeMapView&>(v).sheet();
             return sheet ? sheet->findChild<QLineEdit*>(QStringLiteral("knowledgeTitle"))->text()
                          : QString();
         }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view = c.make();
        show(*view);
        QAbstractItemView* list = c.list(*view);
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Down);
        drainEvents();
        // The title is checked as well as the move, because the sheet is compared with the same
        // text.
        ASSERT_EQ(list->currentIndex().data().toString(), "Birch") << c.name;
        QTest::keyClick(list, Qt::Key_Return);
        drainEvents();
        EXPECT_EQ(c.editing(*view), "Birch") << c.name;
        // A second Return while the sheet is open opens no other.
        const int sheets = int(view->findChildren<QDialog*>().size());
        QTest::keyClick(list, Qt::Key_Return);
        drainEvents();
        EXPECT_EQ(int(view->findChildren<QDialog*>().size()), sheets) << c.name;
        // The dialogs are children of the view, so they are closed here before it is destroyed at
        // the end of the round.
        for (QDialog* sheet : view->findChildren<QDialog*>()) sheet->reject();
        drainEvents();
    }
}

}  // namespace

namespace {

// Return on the current plan of the start page opens it, as a click does.
TEST_F(ListKeyboard, ReturnOpensTheCurrentPlan) {
    // Loads the plans stored by the fixture; the list is expected to show both, plan and
    // emptyPlan.
    vm.loadInitialDataNow();
    SnowflakeIntroView intro(vm.snowflakePlanner());
    show(intro);
    auto* list = intro.findChild<QListView*>(QStringLiteral("snowflakeProjects"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 2);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down);
    drainEvents();
    ASSERT_TRUE(list->currentIndex().isValid());
    // Cleared just before Return, so a plan selected earlier cannot pass for one that the key
    // opened.
    vm.setSelectedSnowflakeProjectId(std::nullopt);
    QTest::keyClick(list, Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(vm.selectedSnowflakeProjectId().has_value());
}

}  // namespace
