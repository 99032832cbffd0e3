/*
 * Drives the subplot manager, its edit sheet and the sidebar through widgets found by object name,
 * and checks the outcome in the widgets, in the view model and in the stored row. The fixture
 * supplies one selected book of ten scenes and helpers that write through the database: stored()
 * also reloads the view model's subplots, while tagScene() leaves the view model as it was. Tests
 * act, let pending events run with settle(), then look widgets up again, because a change can
 * build a page anew. Failed saves are produced by refusing writes to the subplots table.
 */
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/HexColor.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/PaintedText.h"
#include "Views/Plot/SubplotEditSheet.h"
#include "Views/Plot/SubplotListView.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The same colour as "#6B7280", the default of a new subplot: 0x6B is 107, 0x72 is 114, 0x80 is
// 128.
const QColor kGrey(107, 114, 128);

// A selected book of ten scenes and a manager view of it.
class Subplots : public Workspace {
  protected:
    // Scenes are appended in story order, so scene n sits at scenes[n - 1]; tagScene() and the
    // counts of scenes since the last tagged one rely on that.
    Subplots() {
        book = manuscript("Book");
        const Chapter c = chapter(book, 1);
        for (int i = 1; i <= 10; ++i) scenes.append(scene(c, i));
        Internals::setSelectedManuscript(vm, book);
        view.resize(1000, 700);
    }
    void show() {
        view.show();
        settle();
    }
    static void settle() { QCoreApplication::processEvents(); }
    // Tags scene `number` (1–10).
    void tagScene(int number, const QStringList& tags) {
        // Reads the scene afresh, so a save replaces its tags and keeps whatever else is stored.
        Scene s = *db.fetchScene(*scenes[number - 1].id);
        s.tags = tags;
        db.saveScene(s);
    }
    Character character(const QString& name) {
        Character c;
        c.name = name;
        return db.saveCharacter(c);
    }
    // Saves, then reloads the whole list from the database, so subplots()[i] follows the order of
    // the fetch and earlier subplots stay in the list.
    Subplot stored(const QString& name, const QString& color = "#6B7280") {
        Subplot s;
        s.manuscriptId = *book.id;
        s.name = name;
        s.color = color;
        const Subplot saved = db.saveSubplot(s);
        Internals::setSubplots(vm, db.fetchSubplots(*book.id));
        return saved;
    }
    // A missing child fails the test by name but null is still returned, since ASSERT cannot be
    // used in a function that returns a value.
    template <class T>
    T* in(QWidget* w, const char* name) {
        T* child = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    SubplotEditSheet* sheet() { return view.findChild<SubplotEditSheet*>(); }
    // Every column of the stored row, as text.
    QStringList row(qint64 id) {
        // The order of these columns is relied on by index: 3 is arc_position, 8 is created_at and
        // 9 is updated_at.
        return rowTexts("subplots", id,
                        {"name", "description", "color", "arc_position", "character_ids", "priority",
                         "target_scene_count", "tags", "created_at", "updated_at"});
    }
    // Counts the updates of the subplots table from now on.
    void countUpdates() {
        // The trigger adds one row for each updated subplot row, so count("subplot_updates") is
        // the number of updates. Writes made before this call are not counted.
        execute(R"(CREATE TABLE "subplot_updates" ("n" INTEGER))");
        execute(R"(CREATE TRIGGER "count_subplot_updates" AFTER UPDATE ON "subplots"
                   BEGIN INSERT INTO "subplot_updates" VALUES (1); END)");
    }

    Manuscript book;
    QList<Scene> scenes;
    // Built before the constructor's body runs, so the view exists before the book is selected.
    SubplotManagerView view{vm.threads()};
};

}  // namespace

TEST_F(Subplots, CreatingStoresTheDefaultsTheChosenCharactersAndTheNameAsTypedAndAFailureKeepsTheSheet) {
    const Character ann = character("Ann");
    const Character bob = character("Bob");
    const Character cid = character("Cid");
    Internals::setCharacters(vm, {cid, ann, bob});
    show();
    EXPECT_TRUE(in<EmptyState>(&view, "emptyState")->isVisible());
    in<QPushButton>(&view, "createFirstSubplot")->click();
    SubplotEditSheet* s = sheet();
    ASSERT_TRUE(s);
    EXPECT_EQ(in<QLabel>(s, "sheetTitle")->text(), "New Subplot");
    auto* name = in<QLineEdit>(s, "name");
    auto* save = in<QPushButton>(s, "save");
    EXPECT_FALSE(save->isEnabled());
    // Blanks alone do not count as a name, yet " x " does, and it is stored with its spaces.
    name->setText(" \t ");
    EXPECT_FALSE(save->isEnabled());
    name->setText(" x ");
    EXPECT_TRUE(save->isEnabled());
    auto* checklist = in<QListWidget>(s, "characters");
    ASSERT_EQ(checklist->count(), 3);
    // The checklist follows the loaded order Cid, Ann, Bob. Bob is ticked before Cid, but the ids
    // are stored as Cid, Bob: list order, not the order of ticking.
    checklist->item(2)->setCheckState(Qt::Checked);  // Bob
    checklist->item(0)->setCheckState(Qt::Checked);  // Cid

    // The refused save must leave the very same sheet open with its input, so that a second
    // Return, with nothing typed again, stores everything.
    refuseWrites("subplots");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    ASSERT_EQ(sheet(), s);
    EXPECT_TRUE(in<QLabel>(s, "sheetError")->text().contains("refused"));
    EXPECT_EQ(count("subplots"), 0);

    allowWrites("subplots");
    QTest::keyClick(name, Qt::Key_Return);
    settle();
    EXPECT_EQ(sheet(), nullptr);
    ASSERT_EQ(vm.threads().subplots().size(), 1);
    const QStringList stored = row(*vm.threads().subplots()[0].id);
    EXPECT_EQ(stored.mid(0, 6), QStringList({" x ", "", "#6B7280", "Setup",
                                             QStringLiteral("[%1,%2]").arg(*cid.id).arg(*bob.id), "3"}));
    // The new subplot is selected and counted at once.
    EXPECT_TRUE(in<QWidget>(&view, "subplotDetail"));
    // The hint trims the name: " x " in the row is shown as “x”.
    EXPECT_EQ(in<QLabel>(&view, "tagHint")->text(), "Tag scenes “x” in the scene inspector to count them.");
}

TEST_F(Subplots, EditingReplacesTheFourFieldsAndKeepsTheRest) {
    const Character ann = character("Ann");
    const Character bob = character("Bob");
    Internals::setCharacters(vm, {ann, bob});
    Subplot s;
    s.manuscriptId = *book.id;
    s.name = "Heist";
    s.color = "red";
    s.arcPosition = ArcPosition::climax;
    s.priority = 5;
    s.targetSceneCount = 12;
    s.tags = {"a", "b"};
    s.characterIds = {999, *bob.id};  // 999: a character not loaded
    s = db.saveSubplot(s);
    Internals::setSubplots(vm, {s});
    const QStringList before = row(*s.id);
    show();

    // Untouched, the sheet stores what it was given.
    auto* edit = new SubplotEditSheet(vm.threads(), s, &view);
    // Neither "red", which is no hex colour, nor the unknown id 999 may be lost or rewritten by a
    // save that changes nothing; the ids even keep their order, 999 before Bob.
    edit->findChild<QPushButton*>("save")->click();
    settle();
    QStringList untouched = row(*s.id);
    // Compares name to created_at and leaves out updated_at, which a save may change.
    EXPECT_EQ(untouched.mid(0, 9), before.mid(0, 9));

    edit = new SubplotEditSheet(vm.threads(), s, &view);
    edit->setAttribute(Qt::WA_DeleteOnClose);
    edit->findChild<QLineEdit*>("name")->setText("Vault ");
    edit->findChild<QPlainTextEdit*>("description")->setPlainText("two\nlines");
    auto* checklist = edit->findChild<QListWidget*>("characters");
    // Ticking Ann turns the stored [999, Bob] into [Ann, Bob, 999]: the ticked characters in list
    // order, then the ids that the list cannot show.
    checklist->item(0)->setCheckState(Qt::Checked);
    // The alpha of 40 is dropped, which leaves "#FF0000".
    edit->pickColor(QColor(255, 0, 0, 40));
    edit->findChild<QPushButton*>("save")->click();
    settle();
    EXPECT_EQ(row(*s.id).mid(0, 9), QStringList({"Vault ", "two\nlines", "#FF0000", "Climax",
                                                 QStringLiteral("[%1,%2,999]").arg(*ann.id).arg(*bob.id), "5",
                                                 "12", R"(["a","b"])", before[8]}));
    EXPECT_EQ(vm.threads().subplots()[0].name, "Vault ");
}

TEST_F(Subplots, ColourTextsThatAreNoColourShowGreyAndStayUntilAColourIsPicked) {
    // Even the short form "#FFF" counts as no colour here. The sheet keeps the raw text while the
    // dot and the parsed colour fall back to grey.
    for (const char* text : {"red", "#FFF", ""}) {
        SCOPED_TRACE(text);
        Subplot s;
        s.name = "n";
        s.color = text;
        SubplotEditSheet edit(vm.threads(), s, &view);
        EXPECT_EQ(edit.colorText(), text);
        EXPECT_EQ(colorFromHex(edit.colorText()), kGrey);
        EXPECT_EQ(SubplotDot(text, 12).color(), kGrey);
    }
    SubplotEditSheet edit(vm.threads(), std::nullopt, &view);
    EXPECT_EQ(edit.colorText(), "#6B7280");
    edit.show();
    // The dialog has to open without blocking: click() must return before the test can find the
    // dialog and accept it.
    edit.findChild<QPushButton*>("color")->click();
    auto* dialog = edit.findChild<QColorDialog*>("colorDialog");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    dialog->setCurrentColor(QColor(255, 0, 0));
    dialog->accept();
    EXPECT_EQ(edit.colorText(), "#FF0000");
}

TEST_F(Subplots, AnArcClickWritesOnlyItsPositionOnceAndAFailedOneShowsTheStoredPosition) {
    MessageBar bar;
    bar.reportFailuresOf(vm);
    Subplot s = stored("Heist");
    vm.threads().setSelectedSubplot(vm.threads().subplots()[0]);
    show();
    const QStringList before = row(*s.id);
    // Called after the subplot is stored, so that the count covers the clicks alone.
    countUpdates();
    auto* picker = in<Decor::SegmentedControl>(&view, "arcPosition");
    EXPECT_EQ(picker->current(), 0);

    // Setup is already the current position, so this click must write nothing; the one update
    // counted below comes from the click on climax.
    in<QPushButton>(&view, "setup")->click();
    settle();
    in<QPushButton>(&view, "climax")->click();
    settle();
    const QStringList after = row(*s.id);
    EXPECT_EQ(count("subplot_updates"), 1);
    for (int column = 0; column < before.size(); ++column) {
        // The arc position and updated_at are the two columns that a click may change.
        if (column == 3 || column == 9) continue;
        EXPECT_EQ(after[column], before[column]) << column;
    }
    EXPECT_EQ(after[3], "Climax");
    EXPECT_EQ(vm.threads().selectedSubplot()->arcPosition, ArcPosition::climax);
    EXPECT_DOUBLE_EQ(in<ArcProgressBar>(&view, "arcProgressBar")->fraction(), 0.8);

    refuseWrites("subplots");
    in<QPushButton>(&view, "complete")->click();
    settle();
    // The control goes back to index 2, climax, which is still the stored position, instead of
    // staying on the refused one.
    EXPECT_EQ(in<Decor::SegmentedControl>(&view, "arcPosition")->current(), 2);
    EXPECT_EQ(row(*s.id)[3], "Climax");
    EXPECT_TRUE(bar.text().contains("refused")) << bar.text().toStdString();
}

TEST_F(Subplots, TheDetailShowsTheArcTheCountsTheWarningAndTheInvolvedCharacters) {
    struct Case {
        ArcPosition arc;
        int taggedScene;  // 0: none
        double fraction;
        bool warned;
    };
    const Character ann = character("Ann");
    const Character bob = character("Bob");
    Internals::setCharacters(vm, {ann, bob});
    Subplot s = stored("Heist");
    // Bob twice, an unknown id and Ann last must still give the chips Ann, Bob: each known
    // character once, in loaded order.
    s.characterIds = {*bob.id, 404, *ann.id, *bob.id};
    show();
    // With scene 4 tagged, 10 - 4 = 6 scenes follow and the warning shows; with scene 5 there are
    // five and it does not. With no tagged scene the count reads 0 and the tag hint takes its
    // place.
    for (const Case& c :
         {Case{ArcPosition::setup, 4, 0.2, true}, Case{ArcPosition::resolution, 5, 0.95, false},
          Case{ArcPosition::complete, 0, 1.0, false}}) {
        SCOPED_TRACE(toRaw(c.arc).toStdString());
        // Sets the tags of all ten scenes, so that the previous case's tag is gone. " heist " must
        // match "Heist" despite its case and spaces.
        for (int i = 1; i <= 10; ++i)
            tagScene(i, i == c.taggedScene ? QStringList{" heist "} : QStringList{});
        s.arcPosition = c.arc;
        s = *vm.threads().updateSubplot(s);
        // The tags went straight to the database, so the timeline is loaded again before the
        // counts are refreshed.
        vm.outline().loadTimeline();
        vm.threads().refreshSubplotAnalytics();
        vm.threads().setSelectedSubplot(vm.threads().subplots()[0]);
        settle();
        EXPECT_DOUBLE_EQ(in<ArcProgressBar>(&view, "arcProgressBar")->fraction(), c.fraction);
        EXPECT_EQ(in<StatItem>(&view, "statScenes")->value(), c.taggedScene ? "1" : "0");
        EXPECT_EQ(in<StatItem>(&view, "statSinceLast")->value(),
                  QStringLiteral("%1 scenes").arg(c.taggedScene ? 10 - c.taggedScene : 0));
        EXPECT_EQ(view.findChild<QWidget*>("attentionWarning") != nullptr, c.warned);
        EXPECT_EQ(view.findChild<QWidget*>("tagHint") != nullptr, c.taggedScene == 0);
        QStringList chips;
        for (const auto* chip : view.findChildren<Decor::Capsule*>("characterChip"))
            chips.append(chip->text());
        EXPECT_EQ(chips, QStringList({"Ann", "Bob"}));
    }

    // Unknown ids alone: the heading with no chips; none: no section.
    s.characterIds = {404};
    // The subplot is not selected again here: the open detail must follow the update by itself.
    s = *vm.threads().updateSubplot(s);
    settle();
    EXPECT_TRUE(in<QWidget>(&view, "involvedCharacters"));
    EXPECT_TRUE(view.findChildren<Decor::Capsule*>("characterChip").isEmpty());
    s.characterIds.clear();
    vm.threads().updateSubplot(s);
    settle();
    EXPECT_FALSE(view.findChild<QWidget*>("involvedCharacters"));
}

TEST_F(Subplots, TheOverviewWarnsAtSixQuietScenesAndViewSelects) {
    stored("Quiet");
    stored("Recent");
    stored("Untagged");
    // "quiet" in lower case must count for "Quiet". "Untagged" has no scenes at all and raises no
    // alert.
    tagScene(4, {"quiet"});   // six scenes after it
    tagScene(5, {"Recent"});  // five
    show();
    EXPECT_EQ(view.findChildren<SubplotAnalyticsRow*>().size(), 3);
    const QList<SubplotAlert*> alerts = view.findChildren<SubplotAlert*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0]->findChild<QLabel*>("alertName")->text(), "Quiet");
    auto* list = in<QListView>(&view, "subplotList");
    QStringList descriptions;
    // The rows must carry the warning in their accessible description too, not just in the
    // overview's alert.
    for (int r = 0; r < 3; ++r)
        descriptions.append(list->model()->index(r, 0).data(Qt::AccessibleDescriptionRole).toString());
    EXPECT_TRUE(descriptions[0].endsWith("needs attention")) << descriptions[0].toStdString();
    EXPECT_FALSE(descriptions[1].contains("attention"));
    EXPECT_FALSE(descriptions[2].contains("attention"));

    alerts[0]->findChild<QPushButton*>("viewSubplot")->click();
    settle();
    EXPECT_EQ(vm.threads().selectedSubplot(), vm.threads().subplots()[0]);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_TRUE(in<QWidget>(&view, "subplotDetail"));
}

TEST_F(Subplots, DeletingAsksFirstThenShowsTheOverviewAndAFailureReachesTheBar) {
    MessageBar bar;
    bar.reportFailuresOf(vm);
    stored("Keep");
    stored("Drop");
    vm.threads().setSelectedSubplot(vm.threads().subplots()[1]);
    show();
    auto* list = in<QListView>(&view, "subplotList");
    // Opens the row's menu by emitting the list's signal, triggers the last entry, Delete, and
    // returns the question without answering it. The menu is deleted so that the next call finds
    // its own.
    const auto askToDelete = [&](int row) {
        list->customContextMenuRequested(list->visualRect(list->model()->index(row, 0)).center());
        auto* menu = view.findChild<QMenu*>("subplotMenu");
        EXPECT_TRUE(menu);
        QStringList entries;
        for (QAction* action : menu->actions()) entries.append(action->text());
        EXPECT_EQ(entries, QStringList({"Edit", "Delete"}));
        menu->actions().constLast()->trigger();
        delete menu;
        QMessageBox* question = nullptr;
        // An answered question may still be a child of the view, so the visible one is taken.
        for (auto* shown : view.findChildren<QMessageBox*>("deleteSubplotQuestion"))
            if (shown->isVisible()) question = shown;
        EXPECT_TRUE(question);
        return question;
    };
    QMessageBox* question = askToDelete(1);
    EXPECT_EQ(question->text(), "Delete \"Drop\"?");
    // Choosing Delete in the menu removes nothing until the question is answered.
    EXPECT_EQ(count("subplots"), 2);
    question->findChild<QPushButton*>("delete")->click();
    settle();
    EXPECT_EQ(count("subplots"), 1);
    EXPECT_FALSE(vm.threads().selectedSubplot());
    EXPECT_TRUE(in<QWidget>(&view, "subplotOverview"));

    refuseWrites("subplots");
    // "Keep" is now row 0. Its refused deletion must leave it in the list and report the failure.
    askToDelete(0)->findChild<QPushButton*>("delete")->click();
    settle();
    EXPECT_EQ(vm.threads().subplots().size(), 1);
    EXPECT_TRUE(bar.text().contains("refused")) << bar.text().toStdString();
}

TEST_F(Subplots, TheSidebarCountsItsCardsAndAClickSelects) {
    SubplotListView sidebar(vm.threads());
    sidebar.resize(320, 600);
    sidebar.show();
    settle();
    EXPECT_EQ(in<QLabel>(&sidebar, "summaryTotal")->text(), "0 total");
    EXPECT_TRUE(sidebar.findChild<EmptyState*>()->isVisible());

    stored("First");
    // A name far wider than the 320-pixel sidebar must not keep its card from being clicked.
    stored(QString(300, QChar('W')));
    settle();
    EXPECT_EQ(in<QLabel>(&sidebar, "summaryTotal")->text(), "2 total");
    auto* cards = in<QListView>(&sidebar, "summaryCards");
    ASSERT_TRUE(cards->isVisible());
    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {},
                      cards->visualRect(cards->model()->index(1, 0)).center());
    settle();
    EXPECT_EQ(vm.threads().selectedSubplot(), vm.threads().subplots()[1]);
}

// The arrows on the arc position choose the next position and the keyboard stays on it, though the page
// is built anew with the stored position.
TEST_F(Subplots, AnArcPositionChosenWithTheArrowsKeepsTheKeyboard) {
    stored("Heist");
    vm.threads().setSelectedSubplot(vm.threads().subplots()[0]);
    show();
    view.activateWindow();
    // Keyboard focus is given only in an active window, so the test waits for up to two seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 2000));
    in<QPushButton>(&view, "setup")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // Several passes, so that events posted while the page is rebuilt are handled too.
    for (int i = 0; i < 3; ++i) settle();
    EXPECT_EQ(vm.threads().selectedSubplot()->arcPosition, ArcPosition::development);
    // Asked for again, since the button that received the key may have gone with the old page.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(view.isAncestorOf(focus));
    EXPECT_EQ(focus->objectName(), QStringLiteral("development"));
}
