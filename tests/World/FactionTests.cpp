/*
 * Checks the faction grid, its create sheet, the rating bars and the editor, including what a save
 * must carry over untouched. FactionBrowser loads the stored rows and shows the grid in one step.
 * FactionEditing stores a faction, opens its page, notes the columns in kCarried and then opens
 * the edit sheet, so its tests can change fields at once and compare those columns afterwards.
 * Failed writes and deletion are followed through to the sheet, the table and the selected
 * faction.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "Views/Components/EditForm.h"
#include "Views/Components/RatingSlider.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordPage.h"
#include "Views/World/FactionDetailView.h"
#include "Views/World/FactionGridView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class FactionBrowser : public World {
  protected:
    // Loading is part of this step, so factions have to be stored before the call to be seen in
    // the grid.
    void show() {
        load();
        view = std::make_unique<FactionGridView>(vm.world());
        view->resize(900, 700);
        view->show();
        settle();
    }
    std::unique_ptr<FactionGridView> view;
};

TEST_F(FactionBrowser, SearchLooksIntoTheNameThenTheType) {
    storedFaction("Order of X", "Guild");
    storedFaction("Sisters", "Religious Order");
    storedFaction("Wolves", "Tribe");
    show();
    auto* search = child<QLineEdit>(view.get(), "searchText");
    // "order" finds the first faction by its name and Sisters by the type "Religious Order". A
    // blank is searched for as typed, so Wolves, with no space in name or type, drops out; the
    // empty text shows all three.
    const std::pair<QString, QStringList> cases[] = {
        {"order", {"Order of X", "Sisters"}},
        {"TRIBE", {"Wolves"}},
        {" ", {"Order of X", "Sisters"}},
        {"", {"Order of X", "Sisters", "Wolves"}},
    };
    for (const auto& [typed, names] : cases) {
        search->setText(typed);
        settle();
        EXPECT_EQ(shownNames(view->filter()), names) << typed.toStdString();
    }
}

TEST_F(FactionBrowser, TheSheetCreatesTheChosenTypeAndStartsAtKingdomEachTime) {
    show();
    // Two rounds show that the sheet remembers nothing: the first picks Tribe, and the second must
    // start at Kingdom again and store it untouched.
    for (const char* name : {"Wolves", "  Crowns "}) {
        RecordCreateSheet* sheet = view->openCreateSheet();
        auto* type = child<QComboBox>(sheet, "type");
        EXPECT_EQ(type->currentText(), "Kingdom");
        EXPECT_EQ(type->count(), 10);
        // The layout has to be finished before the positions below are compared.
        settle();
        // The picker lines up with the name field above it.
        EXPECT_EQ(type->mapTo(sheet, QPoint()).x(),
                  child<QLineEdit>(sheet, "name")->mapTo(sheet, QPoint()).x());
        if (QString(name) == "Wolves") type->setCurrentText("Tribe");
        QTest::keyClicks(child<QLineEdit>(sheet, "name"), name);
        QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
        settle();
    }
    ASSERT_EQ(vm.world().factions().size(), 2);
    const Faction wolves = vm.world().factions()[0];
    EXPECT_EQ(wolves.factionType, "Tribe");
    EXPECT_EQ(column("factions", "military_strength", *wolves.id), "5");
    EXPECT_EQ(column("factions", "wealth_level", *wolves.id), "5");
    // Creating stores the name exactly as typed, leading and trailing blanks included.
    EXPECT_EQ(vm.world().factions()[1].name, "  Crowns ");
    EXPECT_EQ(vm.world().factions()[1].factionType, "Kingdom");
    const CardContent card = FactionCard::content(wolves);
    // With no description there is one block, and it holds both ratings, the military one first.
    ASSERT_EQ(card.blocks.size(), 1);
    EXPECT_EQ(card.blocks[0].parts[0].text, "Mil: 5");
    EXPECT_EQ(card.blocks[0].parts[1].text, "Wealth: 5");
}

class FactionEditing : public World {
  protected:
    // Strength 12 lies above the scale of ten and wealth 0 at its bottom, so clamping on load or
    // save would be visible. The list fields are set on the stored object and saved a second time,
    // since the helper is given only the name and type.
    FactionEditing() {
        faction = storedFaction("Salt Guild", "Merchant Company");
        faction.leaderIds = {4, 2};
        faction.territoryIds = {9};
        faction.relationships = {{"Crown", "Rival"}, {"Abbey", "Ally"}};
        faction.symbols = {"Salt", ""};
        faction.militaryStrength = 12;
        faction.wealthLevel = 0;
        faction = db.saveFaction(faction);
        load();
        vm.world().setSelectedFaction(faction);
        page = std::make_unique<FactionDetailView>(vm.world(), faction);
        page->resize(800, 700);
        page->show();
        settle();
        // Read from the stored row before the sheet opens, so that it shows the state no edit has
        // touched.
        for (const char* name : kCarried) carried.append(stored(name));
        QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
        sheet = page->editor();
    }
    void save() {
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
    }
    QString stored(const char* name) { return column("factions", name, *faction.id); }
    // Reads the columns in the same order as carried was filled, which lets the two lists be
    // compared directly.
    QStringList storedCarried() {
        QStringList now;
        for (const char* name : kCarried) now.append(stored(name));
        return now;
    }
    // These columns have to come through a save unchanged. A column added here is checked without
    // further work, since both the snapshot and the later reading loop over this array.
    static constexpr const char* kCarried[] = {"leader_ids", "territory_ids", "relationships", "symbols",
                                               "created_at"};

    Faction faction;
    std::unique_ptr<FactionDetailView> page;
    QPointer<FactionEditView> sheet;
    QStringList carried;
};

TEST_F(FactionEditing, RatingBarsFillSegmentsBelowTheRating) {
    // The count is the rating held between 0 and 10: -1 fills nothing, 5 fills five segments and
    // 12 fills ten. The page's own bars show the same for 12 and 0.
    for (const auto& [rating, filled] :
         std::initializer_list<std::pair<qint64, int>>{{-1, 0}, {0, 0}, {1, 1}, {5, 5}, {10, 10}, {12, 10}})
        EXPECT_EQ(RatingBar(rating, Theme::SystemColors::red).filledCount(), filled) << rating;
    EXPECT_EQ(page->findChild<RatingBar*>("militaryStrength")->filledCount(), 10);
    EXPECT_EQ(page->findChild<RatingBar*>("wealthLevel")->filledCount(), 0);
}

TEST_F(FactionEditing, SaveTrimsOnlyTheNameKeepsUntouchedRatingsAndCarriesTheRest) {
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->minimumWidth(), 620);
    EXPECT_GE(sheet->minimumHeight(), 720);
    // The slider's parent is expected to be its row; the cast gives null for any other widget,
    // hence the check before label is called.
    auto* strengthRow = qobject_cast<EditRow*>(sheet->militaryField()->parentWidget());
    ASSERT_TRUE(strengthRow);
    EXPECT_EQ(strengthRow->label(), "Military Strength  12/10");
    // Just the name loses its surrounding white space. The government text is stored as "  x ",
    // blanks and all.
    sheet->nameField()->setText("  Guild\t");
    child<QLineEdit>(sheet, "governmentField")->setText("  x ");
    // Wealth is moved from 0 to 7, while strength is left alone and has to be stored as 12 again,
    // although its row shows it out of 10.
    sheet->wealthField()->setValue(7);
    EXPECT_EQ(qobject_cast<EditRow*>(sheet->wealthField()->parentWidget())->label(), "Wealth Level  7/10");
    save();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("name"), "Guild");
    EXPECT_EQ(stored("government_type"), "  x ");
    EXPECT_EQ(stored("military_strength"), "12");
    EXPECT_EQ(stored("wealth_level"), "7");
    EXPECT_EQ(storedCarried(), carried);
    // A save refreshes both the selected faction and its entry in the list.
    EXPECT_EQ(vm.world().selectedFaction()->name, "Guild");
    EXPECT_EQ(vm.world().factions()[0].name, "Guild");
}

TEST_F(FactionEditing, BlankNameDisablesSaveAndTheQuestionNamesTheStoredName) {
    // Spaces and a tab count as no name. Deleting remains possible, and the question uses the
    // stored name instead of the blank field.
    sheet->nameField()->setText(" \t ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    auto* question = sheet->findChild<QMessageBox*>("deleteQuestion");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete \"Salt Guild\"?");
    // Confirming removes the row, closes the sheet and clears the selection.
    QTest::mouseClick(question->findChild<QPushButton*>("delete"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(count("factions"), 0);
    EXPECT_FALSE(vm.world().selectedFaction());
}

TEST_F(FactionEditing, AFailedSaveKeepsTheSheetTheEditsAndTheSelection) {
    // The constructor has already stored the faction by now, so the refusal hits only the save
    // under test.
    refuseWrites("factions");
    sheet->nameField()->setText("Other");
    save();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->errorText().contains("refused"));
    // The typed name stays in the field for another try, while the selected faction keeps its
    // stored name.
    EXPECT_EQ(sheet->nameField()->text(), "Other");
    EXPECT_EQ(vm.world().selectedFaction()->name, "Salt Guild");
}

TEST_F(FactionEditing, APageShowsOnlyFilledTexts) {
    Faction bare = faction;
    // A blank is text enough for a box, whereas the cleared government type gets none.
    bare.description = " ";
    bare.governmentType.clear();
    page->setFaction(bare);
    QStringList titles;
    for (PageBox* box : page->findChildren<PageBox*>()) titles.append(box->title());
    EXPECT_EQ(titles, QStringList{"Description"});
}

}  // namespace
