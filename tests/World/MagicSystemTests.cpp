/*
 * Drives the magic-system grid and the detail page with its edit sheet through simulated clicks
 * and keys, then checks widgets, view model and stored rows against each other. Both fixtures
 * build on World. The browser tests store their records, copy them into the view model with load()
 * and only then call show(), while the editing fixture does all of that in its constructor and
 * hands each test an open sheet. Actions are followed by settle() where their effects arrive
 * through the event queue. Failure paths call refuseWrites() on the table first and then look for
 * its error text in the sheet.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "Views/Components/EmptyState.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/StringListEditor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Shell/EditorView.h"
#include "Views/World/MagicSystemDetailView.h"
#include "Views/World/MagicSystemGridView.h"
#include "World/WorldFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class MagicSystemBrowser : public World {
  protected:
    void show() {
        view = std::make_unique<MagicSystemGridView>(vm.world());
        view->resize(900, 700);
        view->show();
        settle();
    }
    // Needs show() first: a widget counts as visible only when its parents are shown, and the
    // lookup result is used without a null check.
    bool emptyStateShown() { return view->findChild<EmptyState*>()->isVisible(); }

    std::unique_ptr<MagicSystemGridView> view;
};

// The search covers name and source but not description, so "burning", which occurs only in the
// description of Fire Weaving, finds nothing.
TEST_F(MagicSystemBrowser, SearchLooksIntoNameAndSourceAsTyped) {
    storedSystem("Fire Weaving", "Elemental", "Burning threads");
    storedSystem("Blood Song", "Innate");
    storedSystem(QStringLiteral("E\u0301cume"));
    storedSystem("Wards");
    load();
    show();
    auto* search = child<QLineEdit>(view.get(), "searchText");
    // Input is not trimmed: a single space finds the two names that contain one. The composed
    // U+00C9 must find the name stored as E plus a combining accent. That name is listed between
    // Blood Song and Fire Weaving, where its stored first letter E puts it.
    const std::pair<QString, QStringList> cases[] = {
        {"", {"Blood Song", QStringLiteral("E\u0301cume"), "Fire Weaving", "Wards"}},
        {"FIRE", {"Fire Weaving"}},
        {"innate", {"Blood Song"}},
        {"burning", {}},
        {" ", {"Blood Song", "Fire Weaving"}},
        {QStringLiteral("\u00C9"), {QStringLiteral("E\u0301cume")}},
    };
    for (const auto& [typed, names] : cases) {
        search->setText(typed);
        settle();
        EXPECT_EQ(shownNames(view->filter()), names) << typed.toStdString();
        // The empty state has to appear exactly when the filter leaves no card, which among these
        // cases happens for "burning" alone.
        EXPECT_EQ(emptyStateShown(), names.isEmpty()) << typed.toStdString();
    }
}

// With two cards called Twin, a selection matched by name could land on the first one; comparing
// ids tells them apart.
TEST_F(MagicSystemBrowser, ClickSelectsByIdAmongEqualNames) {
    storedSystem("Twin");
    const MagicSystem second = storedSystem("Twin", "Other");
    load();
    show();
    clickCard(view->grid(), 1);
    ASSERT_TRUE(vm.world().selectedMagicSystem());
    EXPECT_EQ(vm.world().selectedMagicSystem()->id, second.id);
    // A second click on the selected card must keep the selection rather than toggle it off.
    clickCard(view->grid(), 1);
    EXPECT_EQ(vm.world().selectedMagicSystem()->id, second.id);
}

// Creating accepts a name made only of spaces and stores it untrimmed, unlike the edit sheet,
// which refuses to save a blank name.
TEST_F(MagicSystemBrowser, CreatesANameOfSpacesAsTypedLastAndUnselected) {
    storedSystem("Wards");
    load();
    show();
    EXPECT_FALSE(emptyStateShown());
    QTest::mouseClick(view->browser()->newButton(), Qt::LeftButton);
    QPointer<RecordCreateSheet> sheet = view->findChild<RecordCreateSheet*>();
    ASSERT_TRUE(sheet);
    // The button is disabled for an empty name, and a single typed character, even a space, is
    // enough to enable it.
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "   ");
    EXPECT_TRUE(sheet->createButton()->isEnabled());
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    ASSERT_EQ(vm.world().magicSystems().size(), 2);
    const MagicSystem created = vm.world().magicSystems().last();
    // The untouched fields are stored as an empty string and an empty JSON list. column() would
    // return "NULL" if they had been left unset.
    EXPECT_EQ(column("magic_systems", "name", *created.id), "   ");
    EXPECT_EQ(column("magic_systems", "description", *created.id), "");
    EXPECT_EQ(column("magic_systems", "rules", *created.id), "[]");
    EXPECT_FALSE(vm.world().selectedMagicSystem());
    // Three spaces would sort before "Wards", so finding them last shows that a new record is
    // appended and not sorted in.
    EXPECT_EQ(shownNames(view->filter()), (QStringList{"Wards", "   "}));
}

// Nothing is stored here, so the sheet is opened from the createRecord button while the empty
// state is showing.
TEST_F(MagicSystemBrowser, AFailedCreateKeepsTheSheetWithItsError) {
    show();
    EXPECT_TRUE(emptyStateShown());
    refuseWrites("magic_systems");
    QTest::mouseClick(child<QPushButton>(view.get(), "createRecord"), Qt::LeftButton);
    QPointer<RecordCreateSheet> sheet = view->findChild<RecordCreateSheet*>();
    ASSERT_TRUE(sheet);
    QTest::keyClicks(child<QLineEdit>(sheet, "name"), "Runes");
    QTest::keyClicks(child<QPlainTextEdit>(sheet, "description"), "Carved");
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    settle();
    // Checked again after settle(), because a sheet that had closed would have cleared this
    // pointer. The typed name and description must survive so that the writer can try again.
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->errorText().contains("refused")) << sheet->errorText().toStdString();
    EXPECT_EQ(child<QLineEdit>(sheet, "name")->text(), "Runes");
    EXPECT_EQ(child<QPlainTextEdit>(sheet, "description")->toPlainText(), "Carved");
    EXPECT_EQ(count("magic_systems"), 0);
}

// A record needs the id of a manuscript, so both ways to create one stay disabled, with a tooltip
// that says why, until a book is selected.
TEST_F(MagicSystemBrowser, WithoutAStoredBookNothingCanBeCreated) {
    Internals::setSelectedManuscript(vm, std::nullopt);
    show();
    for (QPushButton* button : {view->browser()->newButton(), view->browser()->createButton()}) {
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(), "Select a manuscript first");
    }
    // The view is already open, so the button has to follow the change of selection by itself.
    Internals::setSelectedManuscript(vm, book);
    settle();
    EXPECT_TRUE(view->browser()->newButton()->isEnabled());
}

// Blocks are added for filled fields only and follow one another without gaps: source, description
// and cost give indexes 0, 1 and 2. A system with nothing filled gives no blocks at all.
TEST_F(MagicSystemBrowser, CardsShowOnlyTheirFilledLines) {
    MagicSystem full;
    full.name = "Runes";
    full.source = "Learned";
    full.description = "Carved";
    full.cost = "Blood";
    const CardContent card = MagicSystemCard::content(full);
    ASSERT_EQ(card.blocks.size(), 3);
    EXPECT_EQ(card.blocks[0].parts[0].text, "Source: Learned");
    EXPECT_EQ(card.blocks[1].maxLines, 3);
    EXPECT_EQ(card.blocks[2].parts[0].text, "Cost: Blood");
    EXPECT_EQ(card.blocks[2].maxLines, 0);
    EXPECT_TRUE(MagicSystemCard::content(MagicSystem{}).blocks.isEmpty());
}

// A stored system shown on its page in the detail column, with the edit sheet open.
class MagicSystemEditing : public World {
  protected:
    // The order matters. The first save yields the id, the second adds the rules to that same row,
    // and load() comes after both so that the view model holds the final record. The section and
    // the selection are set before the page is looked up, and the baseline row is read last, when
    // only the sheet has been opened.
    MagicSystemEditing() {
        system = storedSystem("Fire", "Necromancy", "  spaced  ");
        system.rules = {"a", "b", "c"};
        system = db.saveMagicSystem(system);
        load();
        vm.setMiddleSection(ContentViewModel::MiddleSection::magicSystems);
        vm.world().setSelectedMagicSystem(system);
        detail.resize(800, 700);
        detail.show();
        settle();
        page = detail.findChild<MagicSystemDetailView*>();
        QTest::mouseClick(page->page()->editButton(), Qt::LeftButton);
        sheet = page->editor();
        before = row("magic_systems", *system.id);
    }
    StringListEditor* rules() { return sheet->rulesEditor(); }
    // Shortcuts act in the active window only.
    void activate() {
        // Activation is up to the window system and may come late, so this waits up to 2000 ms
        // before a test sends shortcut keys.
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet, 2000));
    }
    // Does not check the outcome, so it serves the tests where the save is refused as well.
    void save() {
        QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
        settle();
    }
    // Reads the database and not the view model, and goes by the id, so it still works once the
    // sheet has closed.
    QString stored(const char* name) { return column("magic_systems", name, *system.id); }
    QStringList boxes() {
        QStringList titles;
        for (PageBox* box : detail.findChildren<PageBox*>()) titles.append(box->title());
        return titles;
    }

    MagicSystem system;
    // Built before the constructor body runs, when no magic system is selected yet, so the page
    // comes from the later changes to the view model.
    EditorView detail{vm};
    MagicSystemDetailView* page = nullptr;
    // Becomes null when the sheet is destroyed, which is how the tests tell a closed sheet from
    // one that stayed open.
    QPointer<MagicSystemEditView> sheet;
    QString before;
};

// The description keeps its outer spaces while the name loses its spaces, tab and no-break space.
// "Necromancy" is not among the offered sources, yet it must be shown and written back unchanged.
TEST_F(MagicSystemEditing, SaveTrimsOnlyTheNameAndKeepsAnUnlistedSource) {
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->sourceField()->currentText(), "Necromancy");
    sheet->nameField()->setText(" \tFire\u00A0 ");
    save();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("name"), "Fire");
    EXPECT_EQ(stored("description"), "  spaced  ");
    EXPECT_EQ(stored("source"), "Necromancy");
    ASSERT_TRUE(vm.world().selectedMagicSystem());
    EXPECT_EQ(vm.world().selectedMagicSystem()->name, "Fire");
    // The selected copy and the copy in the list must both come from this save; a stale one would
    // carry the older time.
    EXPECT_EQ(vm.world().selectedMagicSystem()->updatedAt, vm.world().magicSystems().first().updatedAt);
}

// The shortcut must respect the same rule as the button, so Ctrl+Return is sent as well and the
// row is compared with the one read before.
TEST_F(MagicSystemEditing, ABlankNameCannotBeSavedByButtonOrKeys) {
    sheet->nameField()->setText(" \t ");
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    activate();
    auto* description = child<QPlainTextEdit>(sheet, "descriptionField");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(row("magic_systems", *system.id), before);
}

TEST_F(MagicSystemEditing, CtrlReturnSavesFromAMultiLineField) {
    activate();
    auto* cost = child<QPlainTextEdit>(sheet, "costField");
    cost->setFocus();
    QTest::keyClicks(cost, "Years");
    // The stored text must be exactly "Years", so the key saves without also putting a line break
    // into the field.
    QTest::keyClick(cost, Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("cost"), "Years");
}

TEST_F(MagicSystemEditing, CtrlSSavesFromAMultiLineField) {
    activate();
    // The name is changed so that the save leaves a visible trace, since the keys go to a
    // description that stays as it was.
    sheet->nameField()->setText("Firestorm");
    auto* description = child<QPlainTextEdit>(sheet, "descriptionField");
    description->setFocus();
    QTest::keyClick(description, Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("name"), "Firestorm");
}

TEST_F(MagicSystemEditing, RulesAreAddedTrimmedRemovedByPositionAndSavedUnfiltered) {
    QLineEdit* add = rules()->addField();
    add->setFocus();
    // Spaces alone are not a rule: the button stays disabled, and Return neither adds a row nor
    // clears the field.
    QTest::keyClicks(add, "   ");
    EXPECT_FALSE(rules()->addButton()->isEnabled());
    QTest::keyClick(add, Qt::Key_Return);
    EXPECT_EQ(add->text(), "   ");
    add->clear();
    QTest::keyClicks(add, " x ");
    QTest::keyClick(add, Qt::Key_Return);
    settle();
    EXPECT_EQ(add->text(), "");
    EXPECT_EQ(rules()->items(), (QStringList{"a", "b", "c", "x"}));
    EXPECT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(row("magic_systems", *system.id), before);  // Return in the add field never saves

    // Removing row 0 takes out "a". The rest move up, so "b" is now row 0 and its placeholder,
    // which counts from one, reads "Rule 1".
    QTest::mouseClick(rules()->removeButton(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(rules()->items(), (QStringList{"b", "c", "x"}));
    EXPECT_EQ(static_cast<QPlainTextEdit*>(rules()->rowField(0))->placeholderText(), "Rule 1");
    EXPECT_EQ(static_cast<QPlainTextEdit*>(rules()->rowField(1))->toPlainText(), "c");
    // Row 1 is "c". Emptied, it is still saved as an empty string in its place, while text typed
    // but not added is dropped, which gives b, an empty rule and x.
    static_cast<QPlainTextEdit*>(rules()->rowField(1))->clear();
    QTest::keyClicks(add, "left behind");
    save();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(stored("rules"), R"(["b","","x"])");
    settle();
    EXPECT_TRUE(boxes().contains("Magic Rules"));
}

TEST_F(MagicSystemEditing, NoneStoresAnEmptySourceAndThePageDropsItsLine) {
    // Index 0 is the entry "None"; it is stored as an empty string and not as that word.
    sheet->sourceField()->setCurrentIndex(0);
    EXPECT_EQ(sheet->sourceField()->currentText(), "None");
    save();
    EXPECT_EQ(stored("source"), "");
    settle();
    EXPECT_FALSE(detail.findChild<QLabel*>("recordSource"));
}

// The question must name the record as it is stored, "Fire", and not the unsaved "Renamed" in the
// field, because the stored record is what gets deleted.
TEST_F(MagicSystemEditing, DeleteAsksWithTheStoredNameThenShowsThePlaceholder) {
    sheet->nameField()->setText("Renamed");
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    // The click returns while the question is still open, so it can be found and answered from
    // here. Cancel is its default button, so Return alone does not delete.
    auto* question = sheet->findChild<QMessageBox*>("deleteQuestion");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete \"Fire\"?");
    EXPECT_EQ(question->informativeText(), "This cannot be undone.");
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");
    QTest::mouseClick(child<QPushButton>(question, "delete"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(sheet);
    EXPECT_EQ(count("magic_systems"), 0);
    EXPECT_FALSE(vm.world().selectedMagicSystem());
    EXPECT_TRUE(vm.world().magicSystems().isEmpty());
    EXPECT_TRUE(detail.findChild<QWidget*>("pluginPlaceholder"));
}

TEST_F(MagicSystemEditing, FailedSaveOrDeleteKeepsTheSheetTheRowAndTheSelection) {
    refuseWrites("magic_systems");
    sheet->nameField()->setText("Ash");
    save();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->errorText().contains("refused"));
    EXPECT_EQ(sheet->nameField()->text(), "Ash");
    EXPECT_EQ(vm.world().selectedMagicSystem(), system);

    // Clears the message left by the failed save; otherwise the check below would pass without the
    // delete reporting anything.
    sheet->showError({});
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(sheet->findChild<QMessageBox*>("deleteQuestion"), "delete"),
                      Qt::LeftButton);
    settle();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->errorText().contains("refused"));
    EXPECT_EQ(row("magic_systems", *system.id), before);
    EXPECT_EQ(vm.world().selectedMagicSystem(), system);
    EXPECT_EQ(vm.world().magicSystems().size(), 1);
}

TEST_F(MagicSystemEditing, ThePageHasABoxPerFilledText) {
    EXPECT_EQ(boxes(), (QStringList{"Description", "Magic Rules"}));
    MagicSystem bare;
    bare.id = system.id;
    bare.name = "Bare";
    // A single space counts as filled, so Cost gets a box, while the empty description and rules
    // get none.
    bare.cost = " ";
    bare.culturalPerception = "Feared";
    // There is no settle() before the next check, so the old boxes must be gone from the widget
    // tree when setSystem returns.
    page->setSystem(bare);
    EXPECT_EQ(boxes(), (QStringList{"Cost", "Cultural Perception"}));
}

}  // namespace
