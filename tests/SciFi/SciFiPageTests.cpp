#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "SciFi/SciFiFixture.h"
#include "Views/Components/CardGrid.h"
#include "Views/Shell/MiddleBrowserView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Section = ContentViewModel::MiddleSection;

class SciFiPages : public SciFi {};

TEST_F(SciFiPages, ATechnologyPageShowsItsLevelLineAndOnlyFilledBoxes) {
    Technology fresh;
    fresh.name = "Rail Gun";
    TechnologyDetailView page(vm.world(), fresh, {});
    EXPECT_TRUE(texts(&page).contains("Tech Level: 5/10 • Common"));
    EXPECT_FALSE(texts(&page).join(u'|').contains("Category:"));
    EXPECT_TRUE(boxes(&page).isEmpty());

    Technology filled = fresh;
    filled.category = "Weapons";
    filled.techLevel = -2;
    filled.availability.clear();
    filled.inventor = " ";
    filled.limitations = "Heat";
    TechnologyDetailView full(vm.world(), filled, {});
    EXPECT_TRUE(texts(&full).contains("Category: Weapons"));
    EXPECT_TRUE(texts(&full).contains("Tech Level: -2/10"));
    EXPECT_EQ(boxes(&full), (QStringList{"Limitations", "Inventor"}));
}

TEST_F(SciFiPages, AStarshipPageShowsCrewFromOneAndTheFtlLineWithoutAClass) {
    Starship fresh;
    fresh.name = "Kestrel";
    StarshipDetailView page(vm.world(), fresh, {});
    EXPECT_EQ(boxes(&page), (QStringList{"Specifications", "Status"}));
    EXPECT_TRUE(page.findChildren<PageBox*>().first()->content()->findChildren<QLabel*>().isEmpty());
    EXPECT_TRUE(texts(&page).contains("Active"));
    EXPECT_FALSE(page.findChild<QWidget*>("classLine"));

    const struct {
        qint64 crew;
        bool shown;
    } crews[] = {{1, true}, {0, false}, {-5, false}};
    for (const auto& c : crews) {
        Starship ship = fresh;
        ship.crewCapacity = c.crew;
        StarshipDetailView shown(vm.world(), ship, {});
        EXPECT_EQ(texts(&shown).contains("Crew Capacity:"), c.shown) << c.crew;
    }

    Starship fast = fresh;
    fast.ftlCapable = true;
    fast.armament = {"Laser", "Laser", ""};
    StarshipDetailView ftl(vm.world(), fast, {});
    EXPECT_EQ(child<QLabel>(&ftl, "classLine")->text(), "• FTL Capable");
    EXPECT_EQ(boxes(&ftl), (QStringList{"Specifications", "Armament", "Status"}));
    EXPECT_EQ(ftl.findChildren<QLabel*>("bulletText").size(), 3);
}

TEST_F(SciFiPages, APlanetPageShowsGravityAlwaysBoxedAndDemographicsFromOne) {
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    Planet fresh;
    fresh.name = "Tessaly";
    fresh.planetType = "Ocean";
    PlanetDetailView page(vm.world(), fresh, {});
    EXPECT_EQ(boxes(&page), QStringList{"Physical Characteristics"});
    EXPECT_EQ(page.findChildren<QLabel*>("rowValue").size(), 1);
    EXPECT_EQ(page.findChild<QLabel*>("rowValue")->text(), "1.0g");

    Planet people = fresh;
    people.population = 1234567;
    people.gravity = 0;
    PlanetDetailView populated(vm.world(), people, {});
    EXPECT_EQ(boxes(&populated), (QStringList{"Physical Characteristics", "Demographics"}));
    EXPECT_TRUE(texts(&populated).contains("1,234,567"));
    EXPECT_FALSE(texts(&populated).contains("Gravity:"));
    QLocale::setDefault(QLocale::c());
}

// The planets section in the middle column with three planets, one selected by a click.
class SciFiFlow : public SciFi {
  protected:
    SciFiFlow() {
        for (int i = 0; i < 30; ++i)
            storedPlanet(QStringLiteral("Planet %1").arg(i, 2, 10, QChar(u'0')), "Ocean");
        load();
        vm.setMiddleSection(Section::planets);
        middle.resize(900, 600);
        middle.show();
        settle();
    }
    PlanetGridView* view() { return qobject_cast<PlanetGridView*>(middle.page()); }
    // The first card wholly in sight.
    static int cardInSight(CardGrid* grid) {
        QAbstractItemView* list = grid->view();
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)))) return row;
        return -1;
    }

    MiddleBrowserView middle{vm};
};

TEST_F(SciFiFlow, ACardOpensItsPageAndBackFindsTheGridAsItWasLeft) {
    PlanetGridView* grid = view();
    ASSERT_TRUE(grid);
    grid->browser()->searchField()->setText("Planet");
    sortBy(grid, 2);
    settle();
    QScrollBar* bar = grid->grid()->view()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    clickCard(grid->grid(), cardInSight(grid->grid()));
    settle();
    ASSERT_TRUE(vm.world().selectedPlanet());
    auto* page = qobject_cast<PlanetDetailView*>(grid->page());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(grid->grid()->isVisible());
    EXPECT_TRUE(grid->browser()->searchField()->isVisible());
    EXPECT_EQ(page->planet().id, vm.world().selectedPlanet()->id);

    // Edit opens the placeholder sheet only; Escape closes it.
    QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
    QPointer<QDialog> sheet = page->editSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(page->isEditing());
    EXPECT_TRUE(texts(sheet).contains("Edit view coming soon"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(page->isEditing());

    QTest::mouseClick(page->findChild<QPushButton*>("backButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(vm.world().selectedPlanet());
    EXPECT_FALSE(grid->page());
    EXPECT_TRUE(grid->grid()->isVisible());
    EXPECT_EQ(grid->browser()->searchField()->text(), "Planet");
    EXPECT_EQ(grid->sortControl()->current(), 2);
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(SciFiFlow, LeavingTheSectionAndComingBackShowsThePage) {
    clickCard(view()->grid(), 1);
    settle();
    ASSERT_TRUE(vm.world().selectedPlanet());
    vm.setMiddleSection(Section::starships);
    settle();
    EXPECT_FALSE(view());
    vm.setMiddleSection(Section::planets);
    settle();
    ASSERT_TRUE(view());
    auto* page = qobject_cast<PlanetDetailView*>(view()->page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->planet().id, vm.world().selectedPlanet()->id);
}

}  // namespace
