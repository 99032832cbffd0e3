#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedWidget>

#include "Views/Components/CardGrid.h"
#include "Views/Components/RecordSheets.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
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
        list->setFocus(Qt::TabFocusReason);
        drainEvents();
        const QImage before = list->viewport()->grab().toImage();
        QTest::keyClick(list, Qt::Key_Right);
        drainEvents();
        EXPECT_EQ(list->currentIndex().row(), 1);
        return differing(before, list->viewport()->grab().toImage(), list->visualRect(list->currentIndex()));
    }
};

// The card the arrows move to is drawn as current in every card grid of the world bible; the World
// Codex drew nothing of it.
TEST_F(GridKeyboard, TheArrowShowsTheCardItMovesTo) {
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
    const std::function<std::pair<std::unique_ptr<QWidget>, CardGrid*>()> grids[] = {
        [this] {
            auto view = std::make_unique<WorldLoreView>(vm.world());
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
        auto [view, grid] = make();
        view->resize(1000, 700);
        view->show();
        drainEvents();
        EXPECT_GT(pixelsTheArrowChanged(grid), 100) << view->metaObject()->className();
    }
}

// Resting, hovered and current are three looks of a lore card.
TEST_F(GridKeyboard, ALoreCardLooksOtherwiseCurrentThanHovered) {
    WorldItem item;
    item.name = "Red Dragon";
    item.category = WorldCategory::species;
    item.definition = "A beast";
    const QRect rect(20, 20, 260, WorldItemCard::cardHeight());
    const auto draw = [&](qreal hover, bool focused) {
        QImage image(300, WorldItemCard::cardHeight() + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        WorldItemCard::paintCard(&painter, rect, item, hover, focused);
        return image;
    };
    const QImage resting = draw(0, false), hovered = draw(1, false), current = draw(0, true);
    EXPECT_GT(differing(resting, hovered, resting.rect()), 0);
    EXPECT_GT(differing(resting, current, resting.rect()), 0);
    EXPECT_GT(differing(hovered, current, resting.rect()), 0);
    // The ring is at least as plain as the hover's outline: as many pixels on the card's edge.
    const QRect edge = rect.adjusted(0, rect.height() / 2, 0, 0);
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
    ASSERT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    drainEvents();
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
    for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Right);
    ASSERT_EQ(list->currentIndex().row(), 3);
    const struct {
        const char* search;
        const char* current;
    } cases[] = {{"o", "Dune"}, {"a", "Ash"}, {"", "Ash"}, {"zzz", ""}, {"i", "Birch"}};
    for (const auto& c : cases) {
        view.searchField()->setText(c.search);
        drainEvents();
        EXPECT_EQ(list->currentIndex().data(Qt::DisplayRole).toString(), c.current) << c.search;
    }
}

// Every create sheet of the world bible and of science fiction takes a word typed as it opens into
// its name.
TEST_F(GridKeyboard, CreateSheetsOpenWithTheKeyboardInTheirName) {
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
        QWidget* focus = sheet->focusWidget();
        QTest::keyClicks(focus ? focus : sheet.data(), "Lumen");
        EXPECT_EQ(child<QLineEdit>(sheet, "name")->text(), "Lumen") << sheet->windowTitle().toStdString();
        sheet->reject();
        drainEvents();
    }
}

}  // namespace
