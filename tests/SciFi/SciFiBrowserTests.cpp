/*
 * Drives the technology, starship and planet browsers through real clicks and typing, then checks
 * the names shown, the rows stored and the state of the buttons. Records reach a view by way of
 * the view model: a test either hands it a list in a chosen order or saves to the store and calls
 * load(). After each action settle() runs before anything is read. The last test needs no view, as
 * it calls the card classes' content functions directly.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

#include "SciFi/SciFiFixture.h"
#include "Views/Components/EmptyState.h"
#include "Views/Shell/MiddleBrowserView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Section = ContentViewModel::MiddleSection;

// TEST_F takes the suite name from the fixture class, and deriving from SciFi gives the test
// bodies access to its protected helpers.
class SciFiBrowsers : public SciFi {};

TEST_F(SciFiBrowsers, TechnologySortsAreStableWithTheEmptyCategoryFirst) {
    // The list's own order, which the store would give by name.
    Internals::setTechnologies(
        vm, {storedTechnology("Rail Gun", "Weapons", 7), storedTechnology("zeta", "", 3),
             storedTechnology("Fusion Cell", "Energy", 7), storedTechnology("Zeta", "Weapons", 9)});
    auto view = show<TechnologyGridView>();
    // Segment 0 sorts by name with capitals ahead of small letters: "zeta" precedes "Zeta" in the
    // list, yet comes out last. Segment 1 sorts by level downwards, 9, 7, 7, 3, and segment 2 by
    // category. Rail Gun stays ahead of its equal in both, as in the list: Fusion Cell at level 7,
    // Zeta among the Weapons.
    const std::pair<int, QStringList> orders[] = {
        {0, {"Fusion Cell", "Rail Gun", "Zeta", "zeta"}},
        {1, {"Zeta", "Rail Gun", "Fusion Cell", "zeta"}},
        {2, {"zeta", "Fusion Cell", "Rail Gun", "Zeta"}},
    };
    for (const auto& [index, names] : orders) {
        sortBy(view.get(), index);
        EXPECT_EQ(shownNames(view->filter()), names) << index;
    }
    // A new record takes its sorted place, last among its equals.
    ASSERT_TRUE(vm.world().createTechnology("Arc Lance", "Weapons"));
    settle();
    EXPECT_EQ(shownNames(view->filter()),
              (QStringList{"zeta", "Fusion Cell", "Rail Gun", "Zeta", "Arc Lance"}));
}

TEST_F(SciFiBrowsers, StarshipAndPlanetSortsKeepEqualsInListOrder) {
    Internals::setStarships(
        vm, {storedStarship("Kestrel", "Frigate", 40), storedStarship("Albatross", "", 0),
             storedStarship("Brisk", "Cruiser", 40), storedStarship("Cormorant", "Battleship", 0)});
    Internals::setPlanets(vm, {storedPlanet("Tessaly", "Ocean", 0), storedPlanet("arden", "", 5000),
                               storedPlanet("Brume", "Ocean", 0)});
    auto ships = show<StarshipGridView>();
    // Segment 1 orders by class, with the empty one first, and segment 2 by crew downwards. At 40
    // Kestrel stays ahead of Brisk, and at 0 Albatross ahead of Cormorant, both as in the list and
    // the first pair against the alphabet.
    const std::pair<int, QStringList> shipOrders[] = {
        {1, {"Albatross", "Cormorant", "Brisk", "Kestrel"}},
        {2, {"Kestrel", "Brisk", "Albatross", "Cormorant"}},
        {0, {"Albatross", "Brisk", "Cormorant", "Kestrel"}},
    };
    for (const auto& [index, names] : shipOrders) {
        sortBy(ships.get(), index);
        EXPECT_EQ(shownNames(ships->filter()), names) << index;
    }
    auto planets = show<PlanetGridView>();
    // Segments 1 and 2 expect the same order for different reasons: arden leads once through its
    // empty type and once through its population of 5000. Tessaly and Brume are equal in both and
    // keep their list order.
    const std::pair<int, QStringList> planetOrders[] = {
        {0, {"Brume", "Tessaly", "arden"}},
        {1, {"arden", "Tessaly", "Brume"}},
        {2, {"arden", "Tessaly", "Brume"}},
    };
    for (const auto& [index, names] : planetOrders) {
        sortBy(planets.get(), index);
        EXPECT_EQ(shownNames(planets->filter()), names) << index;
    }
    ASSERT_TRUE(vm.world().createPlanet("Aster", "Ocean"));
    settle();
    // Aster comes before Brume and Tessaly by name, so standing behind them shows that the sort
    // left the list order of equals alone.
    EXPECT_EQ(shownNames(planets->filter()), (QStringList{"arden", "Tessaly", "Brume", "Aster"}));
}

TEST_F(SciFiBrowsers, SearchesLookOnlyIntoTheirFields) {
    storedTechnology("Rail Gun", "Weapons", 5, "magnetic slug");
    storedTechnology("Medkit", "Medical", 5, "heals WEAPONS wounds");
    storedStarship("Kestrel", "Frigate", 0, "Outer Rim");
    storedStarship("Brisk", "Gas Hauler", 0, "Dock 9");
    storedPlanet("Tessaly", "Gas Giant", 0, "Methane");
    // These two texts are bait in fields the planet search must ignore. The helper does not set
    // them, so the planet is saved again, and this has to happen before load() copies the store
    // into the view model.
    Planet quiet = storedPlanet("Brume", "Ocean", 0, "thin oxygen");
    quiet.description = "methane seas";
    quiet.dominantSpecies = "Gas folk";
    db.savePlanet(quiet);
    load();
    auto technologies = show<TechnologyGridView>();
    auto starships = show<StarshipGridView>();
    auto planets = show<PlanetGridView>();
    // "weap" finds Rail Gun by its category and Medkit by its description, whatever the case.
    // "METHANE" and "gas" must find Tessaly by atmosphere and type without Brume, which has those
    // words only in its description and dominant species. The single space expects every record of
    // its view, and each has a space in one of its searched texts.
    const struct {
        SciFiBrowser* view;
        const char* typed;
        QStringList names;
    } cases[] = {
        {technologies.get(), "weap", {"Medkit", "Rail Gun"}},
        {technologies.get(), "MAGNETIC", {"Rail Gun"}},
        {technologies.get(), " ", {"Medkit", "Rail Gun"}},
        {starships.get(), "outer", {"Kestrel"}},
        {starships.get(), " ", {"Brisk", "Kestrel"}},
        {planets.get(), "METHANE", {"Tessaly"}},
        {planets.get(), "gas", {"Tessaly"}},
        {planets.get(), "OXYGEN", {"Brume"}},
        {planets.get(), "zzz", {}},
    };
    for (const auto& c : cases) {
        c.view->browser()->searchField()->setText(QString::fromUtf8(c.typed));
        settle();
        EXPECT_EQ(shownNames(c.view->filter()), c.names) << c.typed;
        // The placeholder must be visible exactly when no name is left, as with "zzz". isVisible()
        // also depends on the parents, so the view has to be on screen.
        EXPECT_EQ(c.view->findChild<EmptyState*>()->isVisible(), c.names.isEmpty()) << c.typed;
    }
}

TEST_F(SciFiBrowsers, SheetsStoreWhatWasTypedWithTheDefaults) {
    auto technologies = show<TechnologyGridView>();
    auto starships = show<StarshipGridView>();
    auto planets = show<PlanetGridView>();

    // QPointer becomes null when the sheet is destroyed, so the later EXPECT_FALSE(sheet) checks
    // that a successful create really removed it.
    QPointer<RecordCreateSheet> sheet = technologies->openCreateSheet();
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_EQ(child<QComboBox>(sheet, "category")->currentIndex(), -1);
    // Three spaces are enough to enable the button, and they are stored untrimmed, as the check on
    // the name column shows.
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "   ");
    ASSERT_TRUE(sheet->createButton()->isEnabled());
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    // An assertion and not an expectation, because first() and its id are read right after it and
    // need a record to exist.
    ASSERT_EQ(vm.world().technologies().size(), 1);
    const qint64 technology = *vm.world().technologies().first().id;
    // The category combo started at index -1 and was never touched, which is stored as empty text.
    // Level and availability come from defaults.
    for (const auto& [name, value] :
         {std::pair{"name", "   "}, {"category", ""}, {"tech_level", "5"}, {"availability", "Common"}})
        EXPECT_EQ(column("technologies", name, technology), value) << name;

    sheet = starships->openCreateSheet();
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "Kestrel");
    QTest::keyClicks(child<QLineEdit>(sheet, "designation"), "NCC-1701");
    child<QComboBox>(sheet, "shipClass")->setCurrentText("Scout");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    ASSERT_EQ(vm.world().starships().size(), 1);
    const qint64 starship = *vm.world().starships().first().id;
    for (const auto& [name, value] : {std::pair{"ship_class", "Scout"},
                                      {"designation", "NCC-1701"},
                                      {"status", "Active"},
                                      {"crew_capacity", "0"}})
        EXPECT_EQ(column("starships", name, starship), value) << name;

    sheet = planets->openCreateSheet();
    // Unlike the technology category, the planet type starts with a choice, and it is stored
    // without the test touching it.
    EXPECT_EQ(child<QComboBox>(sheet, "planetType")->currentText(), "Terrestrial");
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "Tessaly");
    QTest::keyClicks(child<QLineEdit>(sheet, "systemName"), "Kepler-22");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    ASSERT_EQ(vm.world().planets().size(), 1);
    // value(0) returns a default Planet for an empty list, so a missing row shows up as failed
    // comparisons instead of an invalid access.
    const Planet stored = db.fetchPlanets(*book.id).value(0);
    EXPECT_EQ(stored.planetType, "Terrestrial");
    EXPECT_EQ(stored.systemName, "Kepler-22");
    EXPECT_EQ(stored.gravity, 1.0);
    EXPECT_EQ(stored.dayLengthHours, 24.0);
    EXPECT_EQ(stored.yearLengthDays, 365.0);
    EXPECT_EQ(stored.population, 0);
    EXPECT_EQ(stored.techLevel, 5);
    // Creating a record through a sheet must not select it.
    EXPECT_FALSE(vm.world().selectedTechnology() || vm.world().selectedStarship() ||
                 vm.world().selectedPlanet());
}

TEST_F(SciFiBrowsers, AFailedCreateKeepsItsSheetAndNoBookDisablesCreating) {
    auto planets = show<PlanetGridView>();
    // Has to be in place before the click on the create button, since the test depends on that
    // write failing.
    refuseWrites("planets");
    QPointer<RecordCreateSheet> sheet = planets->openCreateSheet();
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "Tessaly");
    QTest::keyClicks(child<QLineEdit>(sheet, "systemName"), "Kepler");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    // The pointer must be checked before it is used: had the sheet closed, the lines below would
    // dereference null.
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->errorText().isEmpty());
    EXPECT_EQ(child<QLineEdit>(sheet, "systemName")->text(), "Kepler");
    EXPECT_EQ(count("planets"), 0);
    // The failed create leaves the sheet open, so the test removes it itself before it goes on
    // with the browsers.
    delete sheet;

    // The planet view already exists when the book goes away, while the other two are built
    // without one. Both ways must end with disabled buttons.
    Internals::setSelectedManuscript(vm, std::nullopt);
    auto technologies = show<TechnologyGridView>();
    auto starships = show<StarshipGridView>();
    settle();
    for (SciFiBrowser* view :
         std::initializer_list<SciFiBrowser*>{technologies.get(), starships.get(), planets.get()})
        for (QPushButton* button : {view->browser()->newButton(), view->browser()->createButton()})
            EXPECT_FALSE(button->isEnabled()) << view->objectName().toStdString();
}

TEST_F(SciFiBrowsers, CardsShowOnlyWhatApplies) {
    Technology technology;
    technology.name = "Rail Gun";
    technology.techLevel = 12;
    CardContent card = TechnologyCard::content(technology);
    EXPECT_FALSE(card.badge);
    ASSERT_EQ(card.blocks.size(), 2);  // dots, availability
    // Level 12 lights only 10 dots, but the text beside them keeps the real number, "12/10".
    EXPECT_EQ(card.blocks[0].litDots, 10);
    EXPECT_EQ(card.blocks[0].parts[1].text, "12/10");
    technology.category = "Weapons";
    // Clearing the availability takes its block away, which leaves the dots as the only one.
    technology.availability.clear();
    EXPECT_EQ(TechnologyCard::content(technology).badge->text, "Weapons");
    EXPECT_EQ(TechnologyCard::content(technology).blocks.size(), 1);

    Starship starship;
    // A negative crew is shown as it is and not hidden, unlike the negative population of a planet
    // below.
    starship.crewCapacity = -5;
    card = StarshipCard::content(starship);
    EXPECT_FALSE(card.badge);
    ASSERT_EQ(card.blocks.size(), 1);
    EXPECT_EQ(card.blocks[0].parts.size(), 1);
    EXPECT_EQ(card.blocks[0].parts[0].text, "Crew: -5");
    starship.ftlCapable = true;
    EXPECT_EQ(StarshipCard::content(starship).badge->text, "FTL");

    const struct {
        const char* atmosphere;
        qint64 population;
        double gravity;
        QStringList texts;
    } planets[] = {
        {"Oxygen-rich", 1500000, 0.38, {"0.4g", "Oxygen-rich", "Breathable", "1.5M"}},
        {"Unbreathable", 0, 0, {"Unbreathable"}},
        {"", -5, 1, {"1.0g"}},
    };
    for (const auto& p : planets) {
        Planet planet;
        planet.atmosphere = p.atmosphere;
        planet.population = p.population;
        planet.gravity = p.gravity;
        QStringList texts;
        // Flattening the blocks checks the texts and their order, but not how they are divided
        // among blocks.
        for (const CardContent::Block& block : PlanetCard::content(planet).blocks)
            for (const CardContent::Part& part : block.parts) texts.append(part.text);
        EXPECT_EQ(texts, p.texts) << p.atmosphere;
    }
}

}  // namespace
