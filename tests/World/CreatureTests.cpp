/*
 * Exercises creatures from badge colour and sort order to creation and editing, by driving real
 * widgets with simulated input and comparing the names shown or the raw database columns. Bestiary
 * puts a list straight into the view model and builds a grid over it, so a test has to call show
 * before it sorts or searches. CreatureEditing stores one record, loads and selects it and opens
 * its detail page, from which the tests reach the edit sheet. After an input the tests call settle
 * before they read what a sort, search or save has done.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Views/Components/EditForm.h"
#include "Views/Components/RatingSlider.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/StringListEditor.h"
#include "Views/World/CreatureDetailView.h"
#include "Views/World/CreatureGridView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Sort = CreatureGridView::CreatureSortOption;

// Builds the record in memory only. Fields that are not passed keep the defaults of Creature, so a
// test that wants a blank size has to clear it by hand.
Creature creature(qint64 id, const QString& name, qint64 threat = 5, const QString& intelligence = "Animal",
                  const QString& species = {}) {
    Creature c;
    c.id = id;
    c.name = name;
    c.threatLevel = threat;
    c.intelligenceLevel = intelligence;
    c.species = species;
    return c;
}

class Bestiary : public World {
  protected:
    // The list bypasses the database, so ids, blank names and a threat of -2 reach the grid
    // exactly as a test gives them. It must be in place before the grid is built.
    void show(QList<Creature> creatures) {
        Internals::setCreatures(vm, std::move(creatures));
        view = std::make_unique<CreatureGridView>(vm.world());
        view->resize(900, 700);
        view->show();
        settle();
    }
    // The order is chosen by its menu text, as a user would. A QComboBox that is not editable
    // ignores a text it does not hold, so toRaw has to match the menu entries.
    QStringList sortedBy(Sort option) {
        view->sortMenu()->setCurrentText(CreatureGridView::toRaw(option));
        settle();
        return shownNames(view->filter());
    }
    std::unique_ptr<CreatureGridView> view;
};

TEST(CreatureCardLook, ThreatColourByLevel) {
    // The levels sit on the band edges: 0 to 3 is green, 4 to 6 yellow, 7 to 9 orange. Anything
    // outside, -1 as well as 10 and above, is red, so a negative threat does not count as
    // harmless.
    const std::pair<qint64, Theme::Color> cases[] = {
        {-1, Theme::SystemColors::red},   {0, Theme::SystemColors::green},  {3, Theme::SystemColors::green},
        {4, Theme::SystemColors::yellow}, {6, Theme::SystemColors::yellow}, {7, Theme::SystemColors::orange},
        {9, Theme::SystemColors::orange}, {10, Theme::SystemColors::red},   {1000, Theme::SystemColors::red}};
    for (const auto& [level, colour] : cases)
        EXPECT_EQ(CreatureCard::threatColor(level).color(), colour.color()) << level;
    // Blank size and intelligence still leave three parts, which keeps the threat at index 2. The
    // text carries the raw 12, not a value cut to ten.
    Creature bare = creature(1, "Moth", 12, "");
    bare.sizeCategory.clear();
    const CardContent card = CreatureCard::content(bare);
    ASSERT_EQ(card.blocks.size(), 1);  // no description; the badges keep their symbols
    ASSERT_EQ(card.blocks[0].parts.size(), 3);
    EXPECT_EQ(card.blocks[0].parts[0].symbol, "ruler");
    EXPECT_EQ(card.blocks[0].parts[2].text, "Threat: 12");
    EXPECT_EQ(card.accent->color(), Theme::SystemColors::red.color());
}

TEST(CreatureSortOptions, OnlyTheMenuTextsAreOptions) {
    for (Sort option : {Sort::threat, Sort::name, Sort::intelligence})
        EXPECT_EQ(CreatureGridView::sortOption(CreatureGridView::toRaw(option)), option);
    // An unknown text yields no option at all instead of falling back to one.
    EXPECT_FALSE(CreatureGridView::sortOption("by name"));
}

TEST_F(Bestiary, EveryOrderIsStableAndSearchLooksIntoNameThenSpecies) {
    // Threat runs downwards and the three fives keep their list order: zeta, the unnamed one,
    // Beta. By name, Zeta comes before zeta although it is second in the list, so case counts.
    // Intelligence follows a rank, Sapient, Sentient, then Mindless; lower-case "sapient" and the
    // empty text match no rank and go last in list order.
    show({creature(1, "zeta", 5, "Mindless"), creature(2, "Zeta", 9, "sapient"),
          creature(3, "", 5, "Sapient"), creature(4, "Alpha", -2, ""),
          creature(5, "Beta", 5, "Sentient", "dire wolf")});
    EXPECT_EQ(sortedBy(Sort::threat), (QStringList{"Zeta", "zeta", "", "Beta", "Alpha"}));
    EXPECT_EQ(sortedBy(Sort::name), (QStringList{"", "Alpha", "Beta", "Zeta", "zeta"}));
    EXPECT_EQ(sortedBy(Sort::intelligence), (QStringList{"", "Beta", "zeta", "Zeta", "Alpha"}));
    // No name holds "wolf"; Beta is found through its species "dire wolf", whatever the case
    // typed.
    child<QLineEdit>(view.get(), "searchText")->setText("WOLF");
    settle();
    EXPECT_EQ(shownNames(view->filter()), QStringList{"Beta"});

    // A changed creature takes its place again without overtaking its equals.
    Creature moved = vm.world().creatures()[0];
    // The grid is still ordered by intelligence. zeta leaves the Mindless rank and joins Beta
    // under Sentient, standing before it because its list position is 0 against 4.
    moved.intelligenceLevel = "Sentient";
    child<QLineEdit>(view.get(), "searchText")->clear();
    QList<Creature> list = vm.world().creatures();
    list[0] = moved;
    Internals::setCreatures(vm, list);
    settle();
    EXPECT_EQ(shownNames(view->filter()), (QStringList{"", "zeta", "Beta", "Zeta", "Alpha"}));
}

TEST_F(Bestiary, ANewCreatureTakesTheDefaults) {
    show({});
    RecordCreateSheet* sheet = view->openCreateSheet();
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), " Wyrm ");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(vm.world().creatures().size(), 1);
    const qint64 id = *vm.world().creatures()[0].id;
    // Creating keeps the blanks typed around a name, while the edit sheet trims them.
    EXPECT_EQ(column("creatures", "name", id), " Wyrm ");
    EXPECT_EQ(column("creatures", "intelligence_level", id), "Animal");
    EXPECT_EQ(column("creatures", "threat_level", id), "5");
    EXPECT_EQ(column("creatures", "size_category", id), "Medium");
    EXPECT_FALSE(vm.world().selectedCreature());
}

class CreatureEditing : public World {
  protected:
    // The record is saved twice because the extra fields are set on the object the helper returns.
    // Threat 12 exceeds the ten of the label and one ability is empty, so a save that clamps
    // numbers or drops blanks would be noticed. habitats keeps the column's text as stored, for
    // comparison after a save.
    CreatureEditing() {
        beast = storedCreature("Wyrm", "Serpent", 12, "Godlike");
        beast.habitatIds = {3, 1};
        beast.abilities = {"Sings", ""};
        beast.weaknesses = {"Salt"};
        beast.sizeCategory = "Colossal";
        beast = db.saveCreature(beast);
        habitats = column("creatures", "habitat_ids", *beast.id);
        load();
        vm.world().setSelectedCreature(beast);
        page = std::make_unique<CreatureDetailView>(vm.world(), beast);
        page->resize(800, 700);
        page->show();
        settle();
    }
    // The sheet may be destroyed when it closes, so tests that save hold the result in a QPointer.
    CreatureEditView* openEditor() {
        QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
        return page->editor();
    }
    QString stored(const char* name) { return column("creatures", name, *beast.id); }

    Creature beast;
    QString habitats;
    std::unique_ptr<CreatureDetailView> page;
};

TEST_F(CreatureEditing, ThePageShowsTheThreatAndARowPerEntry) {
    QStringList labels;
    for (QLabel* label : page->findChildren<QLabel*>("labelText")) labels.append(label->text());
    EXPECT_EQ(labels, (QStringList{"Colossal", "Godlike", "Threat: 12/10"}));
    // The empty ability gets a row too.
    EXPECT_EQ(page->findChildren<QLabel*>("ability").size(), 2);
    EXPECT_EQ(page->findChildren<QLabel*>("weakness").size(), 1);
    Creature bare = beast;
    bare.species.clear();
    bare.abilities.clear();
    bare.weaknesses.clear();
    // A single blank counts as filled, so the Diet box stays. The boxes are counted with no settle
    // in between, so setCreature must have removed the old ones by the time it returns.
    bare.diet = " ";
    page->setCreature(bare);
    QStringList titles;
    for (PageBox* box : page->findChildren<PageBox*>()) titles.append(box->title());
    EXPECT_EQ(titles, QStringList{"Diet"});
    EXPECT_FALSE(page->findChild<QLabel*>("recordSpecies"));
}

TEST_F(CreatureEditing, OneSaveStoresOnceKeepingUnknownTextsTheThreatAndTheHabitats) {
    QPointer<CreatureEditView> sheet = openEditor();
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->minimumWidth(), 620);
    EXPECT_GE(sheet->minimumHeight(), 760);
    EXPECT_EQ(qobject_cast<EditRow*>(sheet->threatField()->parentWidget())->label(), "Threat Level  12/10");
    sheet->nameField()->setText("\tWyrm King ");
    // The text is committed by Return in the add field and reaches the database trimmed, as
    // "Fire".
    sheet->weaknessesEditor()->addField()->setText(" Fire ");
    QTest::keyClick(sheet->weaknessesEditor()->addField(), Qt::Key_Return);
    int saves = 0;
    // The sheet is the context object, so the connection ends with it. Only changes of the
    // creatures field count, and a single save may announce just one.
    QObject::connect(&vm.world(), &WorldArea::changed, sheet, [&saves](WorldArea::Field field) {
        if (field == WorldArea::Field::creatures) ++saves;
    });
    QTest::keyClick(sheet->nameField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(stored("name"), "Wyrm King");
    EXPECT_EQ(stored("intelligence_level"), "Godlike");
    EXPECT_EQ(stored("size_category"), "Colossal");
    EXPECT_EQ(stored("threat_level"), "12");
    EXPECT_EQ(stored("abilities"), R"(["Sings",""])");
    EXPECT_EQ(stored("weaknesses"), R"(["Salt","Fire"])");
    EXPECT_EQ(stored("habitat_ids"), habitats);
    EXPECT_EQ(vm.world().selectedCreature()->name, "Wyrm King");
}

TEST_F(CreatureEditing, PickedTraitsAndAMovedSliderAreStored) {
    QPointer<CreatureEditView> sheet = openEditor();
    sheet->intelligenceField()->setCurrentText("Sapient");
    sheet->sizeField()->setCurrentText("Huge");
    // Moving the slider is what replaces the stored 12; the row's label follows at once, before
    // anything is saved.
    sheet->threatField()->setValue(7);
    EXPECT_EQ(qobject_cast<EditRow*>(sheet->threatField()->parentWidget())->label(), "Threat Level  7/10");
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(stored("intelligence_level"), "Sapient");
    EXPECT_EQ(stored("size_category"), "Huge");
    EXPECT_EQ(stored("threat_level"), "7");
}

}  // namespace
