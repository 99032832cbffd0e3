/*
 * Follows deities through search, creation, editing and the question asked before deletion,
 * checking widgets against database columns. DeityBrowser holds just the grid, so tests that store
 * rows have to call load and then show. DeityEditing goes further in its constructor: it stores a
 * deity, selects it, shows its page and clicks the edit button, so its tests start with an open
 * sheet. Sheets are held in QPointers, which turn null when the sheet is destroyed; that is how a
 * test tells a closed sheet from one that stayed open.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/World/DeityDetailView.h"
#include "Views/World/DeityGridView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class DeityBrowser : public World {
  protected:
    // Nothing is loaded here: rows stored by a test appear only if it called load beforehand.
    void show() {
        view = std::make_unique<DeityGridView>(vm.world());
        view->resize(900, 700);
        view->show();
        settle();
    }
    std::unique_ptr<DeityGridView> view;
};

TEST_F(DeityBrowser, SearchLooksIntoNameTitleAndDomainOnly) {
    storedDeity("Ares", "God of War", "Battle");
    Deity moon = storedDeity("Selene", "Goddess of the Moon");
    // These two texts are bait: "war" and "crescent" would find Selene if descriptions or symbols
    // were searched.
    moon.description = "war torn";
    moon.symbols = {"Crescent"};
    db.saveDeity(moon);
    storedDeity("Thoth", "", "Wisdom");
    load();
    show();
    auto* search = child<QLineEdit>(view.get(), "searchText");
    // "war" finds Ares through the title "God of War" alone, and "neutral" finds nobody although
    // stored deities have that alignment. A single blank is not trimmed away: it matches the two
    // titles that contain spaces and leaves out Thoth.
    const std::pair<QString, QStringList> cases[] = {
        {"", {"Ares", "Selene", "Thoth"}},
        {"ARES", {"Ares"}},
        {"moon", {"Selene"}},
        {"wisdom", {"Thoth"}},
        {"war", {"Ares"}},
        {"crescent", {}},
        {"neutral", {}},
        {" ", {"Ares", "Selene"}},
    };
    for (const auto& [typed, names] : cases) {
        search->setText(typed);
        settle();
        EXPECT_EQ(shownNames(view->filter()), names) << typed.toStdString();
    }
}

TEST_F(DeityBrowser, ANewDeityIsNeutralWithEmptyListsAndShowsSo) {
    storedDeity("Ares");
    load();
    show();
    // With a deity listed the sheet is opened by newButton; the failing case below starts from an
    // empty browser and uses createButton.
    QTest::mouseClick(view->browser()->newButton(), Qt::LeftButton);
    QPointer<RecordCreateSheet> sheet = view->findChild<RecordCreateSheet*>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), " Hel ");
    // Return in the name field creates the deity just as the sheet's button does.
    QTest::keyClick(child<QLineEdit>(sheet, "name"), Qt::Key_Return);
    settle();
    EXPECT_FALSE(sheet);
    ASSERT_EQ(vm.world().deities().size(), 2);
    // The new record is taken from the end of the list. Were the list sorted by name, the leading
    // blank of " Hel " would put it ahead of Ares.
    const Deity created = vm.world().deities().last();
    EXPECT_EQ(column("deities", "name", *created.id), " Hel ");
    EXPECT_EQ(column("deities", "title", *created.id), "");
    EXPECT_EQ(column("deities", "alignment", *created.id), "Neutral");
    // Empty lists are stored as the text "[]", not as an empty string.
    for (const char* list : {"symbols", "holy_sites", "followers"})
        EXPECT_EQ(column("deities", list, *created.id), "[]");
    EXPECT_FALSE(vm.world().selectedDeity());
    const CardContent card = DeityCard::content(created);
    EXPECT_EQ(card.subtitle, "");
    // The empty domain adds no part, so the alignment is the only one in the block.
    ASSERT_EQ(card.blocks.size(), 1);
    ASSERT_EQ(card.blocks[0].parts.size(), 1);
    EXPECT_EQ(card.blocks[0].parts[0].text, "Neutral");
    EXPECT_EQ(card.blocks[0].parts[0].symbol, "scale.3d");
}

TEST_F(DeityBrowser, ALabelRowStandsEvenWhenEmpty) {
    Deity bare;
    bare.name = "Nameless";
    bare.alignment.clear();
    const CardContent card = DeityCard::content(bare);
    ASSERT_EQ(card.blocks.size(), 1);
    // The block remains with no parts in it, so its first part must not be read without a check.
    EXPECT_TRUE(card.blocks[0].parts.isEmpty());
    // A description is appended as the last block and is held to two lines.
    bare.description = "Old";
    EXPECT_EQ(DeityCard::content(bare).blocks.last().maxLines, 2);
}

TEST_F(DeityBrowser, AFailedCreateKeepsTheSheetOpen) {
    show();
    // From here on writes to the table fail, and the resulting error text contains "refused".
    refuseWrites("deities");
    QTest::mouseClick(view->browser()->createButton(), Qt::LeftButton);
    QPointer<RecordCreateSheet> sheet = view->findChild<RecordCreateSheet*>();
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "Ares");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    // A sheet that had closed would be null here, so this has to stop the test before errorText is
    // called.
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->errorText().contains("refused"));
    EXPECT_EQ(count("deities"), 0);
}

class DeityEditing : public World {
  protected:
    // The symbols hold a duplicate and an empty text, and the sites are out of numeric order, so a
    // save that removes duplicates, drops blanks or sorts would show. The two raw columns are read
    // before any test saves, which makes them the state to compare with.
    DeityEditing() {
        deity = storedDeity("Sol", "Sun God", "Light");
        deity.symbols = {"Disc", "Disc", ""};
        deity.holySites = {7, 3};
        deity.followers = {12};
        deity = db.saveDeity(deity);
        load();
        vm.world().setSelectedDeity(deity);
        page = std::make_unique<DeityDetailView>(vm.world(), deity);
        page->resize(800, 700);
        page->show();
        settle();
        QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
        sheet = page->editor();
        sites = column("deities", "holy_sites", *deity.id);
        followers = column("deities", "followers", *deity.id);
    }
    void save() {
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
    }
    QString stored(const char* name) { return column("deities", name, *deity.id); }

    Deity deity;
    std::unique_ptr<DeityDetailView> page;
    QPointer<DeityEditView> sheet;
    QString sites, followers;
};

TEST_F(DeityEditing, AnUntouchedAlignmentAndTheListsItDoesNotShowAreKept) {
    EXPECT_EQ(page->findChildren<QLabel*>("holySymbol").size(), 3);
    // The stored "Neutral" differs from the picker's own "True Neutral". It is offered as an extra
    // entry so that a save which leaves the picker alone writes the same text back.
    EXPECT_EQ(sheet->alignmentField()->currentText(), "Neutral");
    EXPECT_EQ(sheet->alignmentField()->count(), 11);  // the nine, a separator and the stored text
    sheet->nameField()->setText(" Sol Invictus ");
    save();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("name"), "Sol Invictus");
    EXPECT_EQ(stored("alignment"), "Neutral");
    EXPECT_EQ(stored("holy_sites"), sites);
    EXPECT_EQ(stored("followers"), followers);
    EXPECT_EQ(sites, "[7,3]");
    EXPECT_EQ(vm.world().selectedDeity()->name, "Sol Invictus");
}

TEST_F(DeityEditing, ChosenAlignmentAndEditedSymbolsAreStored) {
    sheet->alignmentField()->setCurrentText("True Neutral");
    // Removing row 0 of Disc, Disc and an empty text leaves Disc and the empty one. The empty row
    // moves from index 2 to 1 and its placeholder is renumbered to "Symbol 2".
    QTest::mouseClick(sheet->symbolsEditor()->removeButton(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(static_cast<QLineEdit*>(sheet->symbolsEditor()->rowField(1))->placeholderText(), "Symbol 2");
    QLineEdit* add = sheet->symbolsEditor()->addField();
    QTest::keyClicks(add, "\tRay ");
    QTest::mouseClick(sheet->symbolsEditor()->addButton(), Qt::LeftButton);
    // The added text is trimmed to "Ray", while the row that was already empty is kept. That makes
    // three symbols again, and the page behind the sheet shows three.
    save();
    EXPECT_EQ(stored("alignment"), "True Neutral");
    EXPECT_EQ(stored("symbols"), R"(["Disc","","Ray"])");
    settle();
    EXPECT_EQ(page->findChildren<QLabel*>("holySymbol").size(), 3);
}

TEST_F(DeityEditing, TheQuestionNamesTheStoredDeityAndCancelKeepsIt) {
    // The unsaved name must not reach the question, which speaks of the record that would be
    // deleted.
    sheet->nameField()->setText("Other");
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    // The click returns while the question is still open, so the test can find it as a child of
    // the sheet and answer it. Escape closes the question only; the sheet and the selection stay.
    auto* question = sheet->findChild<QMessageBox*>("deleteQuestion");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete \"Sol\"?");
    QTest::keyClick(question, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(sheet);
    EXPECT_EQ(count("deities"), 1);
    EXPECT_TRUE(vm.world().selectedDeity());
}

TEST_F(DeityEditing, APageShowsOnlyFilledParts) {
    Deity bare;
    bare.id = deity.id;
    bare.name = "Bare";
    bare.alignment.clear();
    // Two blanks count as filled, so this box is the one that remains. There is no settle before
    // the boxes are collected, so setDeity must already have taken the old ones away.
    bare.myths = "  ";
    page->setDeity(bare);
    QStringList titles;
    for (PageBox* box : page->findChildren<PageBox*>()) titles.append(box->title());
    EXPECT_EQ(titles, QStringList{"Myths & Legends"});
    EXPECT_FALSE(page->findChild<QLabel*>("recordTitle"));
    EXPECT_TRUE(page->findChildren<QLabel*>("labelText").isEmpty());
}

}  // namespace
