/*
 * Tests the plot outline's views over a real workspace and database: the corkboard, the timeline,
 * the list, the template picker, the learning guide and the sheets that add and edit cards. A test
 * saves cards through the fixture, which reloads the shared outline model, then builds a view on
 * that model and acts on it with mouse and keyboard. Results are read back from the widgets, the
 * model or the table itself. Views update through the event loop, so events are drained between an
 * action and its check. A few tests need no workspace and check pure geometry and label functions.
 */
#include <gtest/gtest.h>
#include <QApplication>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "Support/RingAlone.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Components/MessageBar.h"
#include "Views/Plot/BoardTimeline.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/LearningGuideView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Plot/OutlineListView.h"
#include "Views/Plot/TemplatePicker.h"
#include "Views/Plot/TensionGraph.h"
#include "Views/Style/FocusRing.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Holds one book and the board shown over it. Cards go into the database first and reach the board
// through the model, so a test can add them before or after the board is shown.
class Board : public Workspace {
  protected:
    Board() {
        book = manuscript(QStringLiteral("Book"));
        vm.selectManuscript(book);
    }

    // Order indexes are taken as given, so tests can make ties and gaps. The returned copy carries
    // the id from the save, but does not follow later changes to the row.
    OutlineItem card(const QString& title, qint64 order, std::optional<qint64> parent = std::nullopt,
                     TensionLevel tension = TensionLevel::medium) {
        OutlineItem item;
        item.manuscriptId = *book.id;
        item.title = title;
        item.orderIndex = order;
        item.parentId = parent;
        item.tension = tension;
        item = db.saveOutlineItem(item);
        vm.outline().loadOutlineItems();
        return item;
    }

    // Replaces the board of an earlier call, so the selection starts empty and pointers to the old
    // board's widgets are no longer valid.
    OutlineBoardView& show() {
        board = std::make_unique<OutlineBoardView>(vm.outline());
        board->resize(1100, 800);
        board->show();
        drainEvents();
        return *board;
    }

    // A missing card fails the test but is still returned as null, since a fatal assertion cannot
    // be used in a function that returns a value.
    BoardCard* cardOf(const OutlineItem& item) {
        BoardCard* found = board->corkboard()->card(*item.id);
        EXPECT_TRUE(found) << item.title.toStdString();
        return found;
    }
    void click(const OutlineItem& item) { QTest::mouseClick(cardOf(item), Qt::LeftButton); }
    QSet<qint64> selection() const {
        return QSet<qint64>(board->selectedIds().cbegin(), board->selectedIds().cend());
    }
    QWidget* fillGap() { return board->findChild<QWidget*>(QStringLiteral("fillTheGap")); }
    // Triggers the entry of the card's context menu with that text.
    void chooseFromMenu(const OutlineItem& item, const QString& entry) {
        // The menu is built without a parent and not popped up, so the pointer here owns it. It
        // stays alive until the triggered action's events have run.
        std::unique_ptr<QMenu> menu(board->makeContextMenu(item, nullptr));
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                action->trigger();
                drainEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << entry.toStdString();
    }
    static QStringList menuEntries(OutlineBoardView& view, const OutlineItem& item) {
        std::unique_ptr<QMenu> menu(view.makeContextMenu(item, nullptr));
        QStringList entries;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) entries.append(action->text());
        return entries;
    }
    // Answers the question the last "Delete Beat + Scenes" asked with the named button.
    void answerDelete(const char* button) {
        // The question is found by name among the board's children, so it must be open already.
        // Draining after the click lets it go before a test asks again under the same name.
        auto* question = board->findChild<QMessageBox*>(QStringLiteral("deleteBeatQuestion"));
        ASSERT_TRUE(question);
        question->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        drainEvents();
    }
    QString column(const QString& sql) {
        // Expects a text value: std::get throws for a number or a null. Queries therefore join
        // their columns with ||, which makes text of them.
        return db.queue().read([&](Database& d) { return std::get<QString>(d.scalar(sql)); });
    }

    Manuscript book;
    std::unique_ptr<OutlineBoardView> board;
};

TEST_F(Board, SelectionRuleKeepsAtMostTwoCardsAndFillTheGapFollowsIt) {
    const OutlineItem x = card("X", 0), y = card("Y", 1), z = card("Z", 2);
    // The third click starts the selection over with Z alone, a second click on X takes it back,
    // and two different cards stay together.
    const struct {
        QList<OutlineItem> clicks;
        QSet<qint64> expected;
    } cases[] = {
        {{x, y, z}, {*z.id}},
        {{x, x}, {}},
        {{x, y}, {*x.id, *y.id}},
    };
    for (const auto& c : cases) {
        // A new board for each case, as the selection left by the one before would change what the
        // clicks do.
        show();
        for (const OutlineItem& item : c.clicks) click(item);
        EXPECT_EQ(selection(), c.expected);
        EXPECT_EQ(fillGap()->isVisibleTo(board.get()), c.expected.size() == 2);
        EXPECT_EQ(cardOf(x)->isSelected(), c.expected.contains(*x.id));
    }
    // Space toggles the focused card as a click does.
    cardOf(z)->setFocus();
    QTest::keyClick(cardOf(z), Qt::Key_Space);
    // The last case left X and Y selected on this board, so Space on Z acts as a third click and
    // leaves Z alone.
    EXPECT_EQ(selection(), QSet<qint64>{*z.id});
}

TEST_F(Board, PairPutsTheEarlierCardFirstWhicheverWasClickedFirst) {
    const OutlineItem beat = card("Beat", 5);
    // Scene has order index 2 and sits under Holder at 0, while Beat has 5, so Scene is the
    // earlier one both by its own index and by its lane.
    const OutlineItem scene = card("Scene", 2, card("Holder", 0).id);
    for (const auto& order : {QList<OutlineItem>{scene, beat}, QList<OutlineItem>{beat, scene}}) {
        show();
        for (const OutlineItem& item : order) click(item);
        const auto pair = board->selectedPair();
        ASSERT_TRUE(pair);
        EXPECT_EQ(pair->first.title, "Scene");
        EXPECT_EQ(pair->second.title, "Beat");
    }
}

TEST_F(Board, DoubleClickOrReturnOpensTheEditorAndLeavesTheSelection) {
    const OutlineItem x = card("X", 0), y = card("Y", 1);
    show();
    click(x);
    // As the window system sends it: a click, then the double click.
    click(y);
    // The single click before it has already added Y to the selection. The double click has to
    // undo that, which leaves X alone.
    QTest::mouseDClick(cardOf(y), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(selection(), QSet<qint64>{*x.id});
    ASSERT_TRUE(board->editSheet());
    EXPECT_EQ(board->editSheet()->titleField()->text(), "Y");
    board->editSheet()->reject();
    drainEvents();

    cardOf(x)->setFocus();
    QTest::keyClick(cardOf(x), Qt::Key_Return);
    ASSERT_TRUE(board->editSheet());
    EXPECT_EQ(board->editSheet()->titleField()->text(), "X");
}

TEST_F(Board, DeletingASelectedCardAnywhereHidesFillTheGap) {
    const OutlineItem x = card("X", 0), y = card("Y", 1), z = card("Z", 2);
    show();
    click(x);
    click(y);
    // Deleting from the card's own menu goes through the question. The deleted card must leave the
    // selection, or "Fill the Gap" would still count two.
    chooseFromMenu(y, QStringLiteral("Delete Beat + Scenes"));
    answerDelete("delete");
    EXPECT_EQ(selection(), QSet<qint64>{*x.id});
    EXPECT_FALSE(fillGap()->isVisibleTo(board.get()));

    click(z);
    ASSERT_TRUE(fillGap()->isVisibleTo(board.get()));
    // Goes straight to the model, past the board's menu and its question, so the board has to
    // notice the loss from the model's change.
    vm.outline().deleteOutlineItem(z);  // elsewhere, as from the outline list
    drainEvents();
    EXPECT_EQ(selection(), QSet<qint64>{*x.id});
    EXPECT_FALSE(board->selectedPair());
    EXPECT_FALSE(fillGap()->isVisibleTo(board.get()));
}

TEST_F(Board, DeletingABeatWithItsScenesAsksFirst) {
    const OutlineItem beat = card("Beat", 0);
    card("a", 0, beat.id);
    card("b", 1, beat.id);
    show();
    chooseFromMenu(beat, QStringLiteral("Delete Beat + Scenes"));
    auto* question = board->findChild<QMessageBox*>(QStringLiteral("deleteBeatQuestion"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(), "Delete the beat \"Beat\"?");
    EXPECT_EQ(question->informativeText(), "Its 2 scene cards are deleted with it. This cannot be undone.");
    answerDelete("cancel");
    // Cancel leaves the beat and both scenes. Confirming the second time removes all three rows,
    // the scenes with their beat.
    EXPECT_EQ(count("outline_items"), 3);
    chooseFromMenu(beat, QStringLiteral("Delete Beat + Scenes"));
    answerDelete("delete");
    EXPECT_EQ(count("outline_items"), 0);
}

// Auto-Generate never ends in silence: the count, or (here without a key) the reason, in the window's bar.
TEST_F(Board, AutoGenerateReportsTheCountOrTheReasonInTheBar) {
    // The first round has an empty scene and ends in a count of zero. The second has text to send,
    // so it gets as far as the missing key.
    const struct {
        const char* name;
        QString text;
        QString shown;  // part of the bar's text
    } cases[] = {
        {"nothing written to read", QString(), QStringLiteral("Added 0 items")},
        {"no key", QStringLiteral("The storm came."), QStringLiteral("not configured")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s = scene(chapter(book, 1), 1);
        s.content = c.text;
        db.saveScene(s);
        // The bar and the board stand in one window, as the report appears in the bar and not in
        // the board. The layout hands both widgets to the window, which deletes them at the end of
        // the round.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* bar = new MessageBar;
        bar->reportFailuresOf(vm);
        column->addWidget(bar);
        auto* view = new OutlineBoardView(vm.outline());
        column->addWidget(view);
        window.resize(1100, 800);
        window.show();
        drainEvents();
        QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("autoGenerate")), Qt::LeftButton);
        // Waits for both conditions: the work being over does not prove that the report has been
        // shown, nor the other way round.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !vm.outline().isGeneratingOutline() && bar->isVisible(); }, 10000));
        drainEvents();
        EXPECT_TRUE(bar->text().contains(c.shown)) << bar->text().toStdString();
        // Removes this round's chapter, so the next round's text is not read together with it.
        execute(QStringLiteral(R"(DELETE FROM "chapters")"));
    }
}

// Three beats with two scenes each make 3 + 6 = 9 rows. The question counts them all, although its
// text calls them beats.
TEST_F(Board, ClearingCountsEveryCardAndBringsThePickerBack) {
    for (int b = 0; b < 3; ++b) {
        const OutlineItem beat = card(QStringLiteral("Beat %1").arg(b), b);
        card("a", 0, beat.id);
        card("b", 1, beat.id);
    }
    show();
    // Selects a card first, so that the empty selection checked after clearing is a result and not
    // the starting state.
    click(vm.outline().topLevelItems().first());
    QTest::mouseClick(board->findChild<QPushButton*>(QStringLiteral("clearOutline")), Qt::LeftButton);
    QMessageBox* confirm = board->clearConfirmation();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Clear all 9 beats?");
    EXPECT_EQ(confirm->informativeText(), "This cannot be undone.");
    QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmClear")), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(count("outline_items"), 0);
    EXPECT_TRUE(board->selectedIds().isEmpty());
    EXPECT_TRUE(board->templatePicker()->isVisible());
    EXPECT_FALSE(board->findChild<QPushButton*>(QStringLiteral("clearOutline"))->isVisibleTo(board.get()));
}

TEST_F(Board, AFailedClearKeepsTheBoardAndRaisesTheWorkspacesAlert) {
    card("X", 0);
    show();
    // From here on writes to this table fail, so the confirmed clear has to leave the model and
    // the corkboard as they were and report through the workspace.
    refuseWrites("outline_items");
    board->confirmClear();
    QTest::mouseClick(board->clearConfirmation()->findChild<QPushButton*>(QStringLiteral("confirmClear")),
                      Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(vm.showingAlert());
    EXPECT_EQ(vm.outline().outlineItems().size(), 1);
    EXPECT_TRUE(board->corkboard()->isVisible());
}

TEST_F(Board, LanesShowEachBeatByIdAndOnlyTheCardsFiledUnderBeats) {
    // Two beats with equal order indexes would merge or hide one another if lanes were looked up
    // by index.
    const OutlineItem first = card("Twin A", 3), second = card("Twin B", 3);  // same orderIndex
    const OutlineItem scene = card("Child", 0, first.id);
    const OutlineItem grandchild = card("Grandchild", 0, scene.id);
    show();
    QStringList lanes;
    for (BeatLane* lane : board->corkboard()->lanes()) lanes.append(lane->beatCard()->item().title);
    EXPECT_EQ(lanes, (QStringList{"Twin A", "Twin B"}));
    ASSERT_EQ(board->corkboard()->lanes().first()->sceneCards().size(), 1);
    // The grandchild is in the table, but the corkboard shows two levels only and makes no card
    // for it.
    EXPECT_FALSE(board->corkboard()->card(*grandchild.id));

    // A new scene card changes its own lane only: the other cards are the same widgets.
    BoardCard* kept = cardOf(scene);
    BeatLane* other = board->corkboard()->lanes().last();
    QTest::mouseClick(board->corkboard()->lanes().first()->beatCard()->addSceneButton(), Qt::LeftButton);
    drainEvents();
    // Compares addresses: a board that rebuilt its lanes would show the same titles in new
    // widgets, and lose focus and scroll position with the old ones.
    EXPECT_EQ(cardOf(scene), kept);
    EXPECT_EQ(board->corkboard()->lanes().last(), other);
    EXPECT_EQ(board->corkboard()->lanes().first()->sceneCards().size(), 2);
}

// A card whose parent is gone reads as a top-level card, so the board still shows it.
TEST_F(Board, AnOrphanShowsAsATopLevelCard) {
    // No row has the id 9999, so this card's parent cannot be found.
    card("Lost", 0, 9999);
    show();
    EXPECT_TRUE(board->corkboard()->isVisible());
    ASSERT_EQ(board->corkboard()->lanes().size(), 1);
    EXPECT_EQ(board->corkboard()->lanes().first()->beatCard()->item().title, QStringLiteral("Lost"));
    EXPECT_TRUE(board->corkboard()->addBeatTile()->isVisible());
}

TEST_F(Board, AddSceneAppendsANewSceneWithTheBeatsTension) {
    const OutlineItem beat = card("Beat", 0, std::nullopt, TensionLevel::extreme);
    // The only scene has index 4, so the new one gets 4 + 1 = 5. A position taken from the number
    // of scenes would give 1.
    card("First", 4, beat.id);
    show();
    QTest::mouseClick(board->corkboard()->lanes().first()->addSceneTile(), Qt::LeftButton);
    drainEvents();
    // The highest id is the row just added. The tension is Extreme, taken from the beat, where the
    // fixture's default would be medium.
    EXPECT_EQ(
        column(QStringLiteral(R"(SELECT "title" || '|' || "type" || '|' || "tension" || '|' || "order_index"
        FROM "outline_items" ORDER BY "id" DESC LIMIT 1)")),
        "New Scene|Scene|Extreme|5");
    EXPECT_EQ(board->corkboard()->lanes().first()->sceneCards().last()->item().title, "New Scene");
}

TEST_F(Board, ConvertToChapterMakesAChapterAndLeavesTheMenu) {
    const OutlineItem beat = card("The Storm", 0);
    show();
    chooseFromMenu(beat, QStringLiteral("Convert to Chapter"));
    EXPECT_EQ(
        column(QStringLiteral(
            R"(SELECT c."title" || '|' || s."title" FROM "chapters" c JOIN "scenes" s ON s."chapter_id" = c."id")")),
        "The Storm|Opening Scene");
    // The conversion also turns the workspace to its chapters, where the new chapter is listed.
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    // The menu follows the item it is given: the reloaded beat no longer offers the conversion,
    // while the copy taken before it, used next, still does.
    EXPECT_FALSE(menuEntries(*board, vm.outline().outlineItems().first()).contains("Convert to Chapter"));
    EXPECT_EQ(menuEntries(*board, beat), (QStringList{"Edit Beat", "Brainstorm Ideas…", "Add Scene",
                                                      "Convert to Chapter", "Delete Beat + Scenes"}));
}

TEST_F(Board, TemplatesFillTheBoardAndTheInfoButtonOnlyOpensTheGuide) {
    // The row count tells the templates apart, as no two of them add the same number.
    const struct {
        StructureTemplate structure;
        qint64 rows;
    } cases[] = {{StructureTemplate::threeAct, 9},
                 {StructureTemplate::herosJourney, 12},
                 {StructureTemplate::saveTheCat, 15},
                 {StructureTemplate::fichteanCurve, 5},
                 {StructureTemplate::custom, 1}};
    for (const auto& c : cases) {
        // The picker shows only for an empty outline, so the cards of the round before have to go
        // first.
        vm.outline().clearAllOutlineItems();
        show();
        TemplateCard* templateCard = nullptr;
        for (TemplateCard* each : board->templatePicker()->cards())
            if (each->structureTemplate() == c.structure) templateCard = each;
        ASSERT_TRUE(templateCard);
        QTest::mouseClick(templateCard, Qt::LeftButton);
        drainEvents();
        EXPECT_EQ(count("outline_items"), c.rows) << toRaw(c.structure).toStdString();
        EXPECT_TRUE(board->corkboard()->isVisible());
    }
    // Relies on the custom template being the last case: its single row is then the only one in
    // the table.
    EXPECT_EQ(column(QStringLiteral(R"(SELECT "title" || '|' || "order_index" FROM "outline_items")")),
              "New Beat|0");

    vm.outline().clearAllOutlineItems();
    show();
    TemplateCard* first = board->templatePicker()->cards().first();
    // The information button shows only while its card is in use. Giving the card the focus brings
    // it out without moving the mouse.
    EXPECT_FALSE(first->infoButton()->isVisible());
    first->setFocus();
    EXPECT_TRUE(first->infoButton()->isVisible());
    QTest::mouseClick(first->infoButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.outline().selectedLearningTemplate(), StructureTemplate::saveTheCat);
    // The button lies on the card, but its click must not count as a click on the card, which
    // would fill the outline.
    EXPECT_EQ(count("outline_items"), 0);
}

TEST_F(Board, WithoutABookTheTemplatesAndAddBeatAreDisabled) {
    vm.selectManuscript(std::nullopt);
    show();
    for (TemplateCard* each : board->templatePicker()->cards()) EXPECT_FALSE(each->isEnabled());
    EXPECT_FALSE(board->findChild<QPushButton*>(QStringLiteral("addBeat"))->isEnabled());
    // Auto-Generate can still be pressed without a book, unlike the other ways to fill the board.
    EXPECT_TRUE(board->findChild<QPushButton*>(QStringLiteral("autoGenerate"))->isEnabled());
}

TEST_F(Board, AddSheetStoresTheTitleAsTypedAfterTheLastTopLevelCard) {
    // The new beat goes to 5 + 1 = 6. Neither the number of top-level cards, 3, nor the scene's
    // index of 40 decides its place.
    for (qint64 order : {0, 1, 5}) card(QStringLiteral("c%1").arg(order), order);
    card("child", 40, vm.outline().topLevelItems().first().id);
    show();
    QTest::mouseClick(board->findChild<QPushButton*>(QStringLiteral("addBeat")), Qt::LeftButton);
    AddCardSheet* sheet = board->addSheet();
    ASSERT_TRUE(sheet);
    // A title of white space only counts as empty: the button stays off, and Return must not get
    // past it by saving directly.
    QTest::keyClicks(sheet->titleField(), QStringLiteral(" \t "));
    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());

    sheet->titleField()->setText(QStringLiteral("  x  "));
    QTest::mouseClick(sheet->tensionPicker()->chip(TensionLevel::high), Qt::LeftButton);
    QTest::keyClick(sheet->titleField(), Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(board->addSheet());
    // Joining a null with || makes the whole result null in SQL, so the missing parent is replaced
    // by a word. The spaces round the title are stored as typed.
    EXPECT_EQ(
        column(QStringLiteral(R"(SELECT "title" || '|' || "order_index" || '|' || "type" || '|' || "tension"
        || '|' || ifnull("parent_id", 'none') FROM "outline_items" ORDER BY "id" DESC LIMIT 1)")),
        "  x  |6|Beat|High|none");
}

TEST_F(Board, AFailedSaveKeepsEitherSheetOpenWithTheErrorAndTheTyping) {
    const OutlineItem beat = card("Beat", 0);
    show();
    // The sheets are opened on a working database view but save into a table that refuses writes,
    // so the failure comes from the save itself.
    refuseWrites("outline_items");

    board->openAddSheet();
    AddCardSheet* add = board->addSheet();
    add->titleField()->setText(QStringLiteral("Kept"));
    add->synopsisField()->setPlainText(QStringLiteral("Typed words"));
    // Accepting saves first and closes only on success. On failure the same sheet stays with its
    // fields, so the pointer taken before remains valid.
    add->accept();
    drainEvents();
    ASSERT_TRUE(board->addSheet());
    EXPECT_TRUE(add->isVisible());
    EXPECT_TRUE(add->errorLabel()->isVisible());
    EXPECT_TRUE(add->errorLabel()->text().contains("refused"));
    EXPECT_EQ(add->synopsisField()->toPlainText(), "Typed words");
    QTest::keyClick(add, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(board->addSheet());

    board->openEditor(beat);
    EditItemView* edit = board->editSheet();
    edit->titleField()->setText(QStringLiteral("Renamed"));
    edit->accept();
    drainEvents();
    ASSERT_TRUE(board->editSheet());
    EXPECT_TRUE(edit->errorLabel()->text().contains("refused"));
    // The form scrolls once the failure's line is in: the line is scrolled into view.
    const auto* scroll = edit->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // If the whole form fitted, the next check would prove nothing: it has to be tall enough to
    // scroll.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // The label's place is turned into the viewport's coordinates, so a label scrolled out of
    // sight lies outside the viewport's rectangle.
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        QRect(edit->errorLabel()->mapTo(scroll->viewport(), QPoint()), edit->errorLabel()->size())));
    EXPECT_EQ(edit->titleField()->text(), "Renamed");
    // The sheet keeps the new title, but the model must still have the old one, because nothing
    // was stored.
    EXPECT_EQ(vm.outline().outlineItems().first().title, "Beat");

    allowWrites("outline_items");
    // The same sheet saves the second time without retyping, so a failed attempt must leave it
    // ready for another.
    edit->accept();
    drainEvents();
    EXPECT_FALSE(board->editSheet());
    EXPECT_EQ(vm.outline().outlineItems().first().title, "Renamed");
}

TEST_F(Board, ParentMenuNeverOffersTheCardAndKeepsABeatWithCardsOnTop) {
    const OutlineItem a = card("A", 0), b = card("B", 1), lone = card("Lone", 2);
    const OutlineItem scene = card("S", 0, a.id);
    show();
    // A beat with cards cannot be filed under another, as its cards would end up a level too deep,
    // so A's menu is off. Scenes are no parents either: S is in none of the lists.
    const struct {
        OutlineItem item;
        QStringList entries;
        bool enabled;
        const char* header;
    } cases[] = {
        {a, {"None (top-level)", "B", "Lone"}, false, "Edit Beat"},
        {lone, {"None (top-level)", "A", "B"}, true, "Edit Beat"},
        {scene, {"None (top-level)", "A", "B", "Lone"}, true, "Edit Scene"},
    };
    for (const auto& c : cases) {
        EditItemView sheet(c.item, vm.outline());
        QStringList entries;
        for (int i = 0; i < sheet.parentMenu()->count(); ++i) entries.append(sheet.parentMenu()->itemText(i));
        EXPECT_EQ(entries, c.entries) << c.item.title.toStdString();
        EXPECT_EQ(sheet.parentMenu()->isEnabled(), c.enabled);
        EXPECT_EQ(sheet.findChild<QLabel*>(QStringLiteral("sheetHeader"))->text(), c.header);
    }

    // Filing the lone beat under B turns the sheet into a scene's, and the card moves lanes.
    board->openEditor(lone);
    EditItemView* edit = board->editSheet();
    // For Lone the entries are none, A, B, so index 2 is B. Setting the index in code does not
    // emit activated(), which QComboBox keeps for the user's choice, so the test emits it.
    edit->parentMenu()->setCurrentIndex(2);
    Q_EMIT edit->parentMenu()->activated(2);
    EXPECT_EQ(edit->findChild<QLabel*>(QStringLiteral("sheetHeader"))->text(), "Edit Scene");
    edit->accept();
    drainEvents();
    // Lone gives up its own lane, so three lanes become two, and B's is the last.
    EXPECT_EQ(board->corkboard()->lanes().size(), 2);
    EXPECT_EQ(board->corkboard()->lanes().last()->sceneCards().first()->item().title, "Lone");
    (void)b;
}

TEST_F(Board, TheToolbarWrapsItsActionsInANarrowColumnInsteadOfOverlapping) {
    card(QStringLiteral("Opening"), 0);
    show();
    const QStringList names{"viewModeControl", "clearOutline", "fillTheGap",
                            "analyzePacing",   "autoGenerate", "addBeat"};
    // Ends with the first width again, to show that the actions return to the single row after
    // having wrapped.
    for (const int width : {1500, 640, 520, 1500}) {
        board->resize(width, 800);
        drainEvents();
        QList<QRect> shown;
        for (const QString& name : names) {
            auto* widget = board->findChild<QWidget*>(name);
            ASSERT_TRUE(widget) << name.toStdString();
            // "Fill the Gap" is hidden while fewer than two cards are selected, and a hidden
            // widget's old rectangle would give false overlaps.
            if (!widget->isVisible()) continue;
            const QRect rect(widget->mapTo(board.get(), QPoint(0, 0)), widget->size());
            EXPECT_LE(rect.right(), board->width()) << name.toStdString() << " at " << width;
            for (const QRect& other : std::as_const(shown))
                EXPECT_FALSE(rect.intersects(other)) << name.toStdString() << " at " << width;
            shown.append(rect);
        }
        // The actions beside the view control, or on a row of their own below it.
        const bool below = shown.last().top() > shown.first().bottom();
        // At 640 and 520 the last action must lie wholly below the view control, and at 1500
        // beside it.
        EXPECT_EQ(below, width < 1000) << width;
    }
}

TEST(TimelineConnectors, LinesFollowTheRowsPlace) {
    // The two numbers are the line's length above and below the beat. A first beat has nothing
    // above it and a lone one nothing below; a middle beat has 50 below without cards and 30 with
    // them.
    const struct {
        TimelinePlace place;
        BeatConnector lines;
    } beats[] = {
        {{.isFirst = true, .isLast = true}, {0, 0}},       // a lone beat
        {{}, {16, 50}},                                    // a middle beat without cards
        {{.hasScenes = true}, {16, 30}},                   // … with cards
        {{.isFirst = true}, {0, 50}},                      // the first of several
        {{.hasScenes = true, .isLast = false}, {16, 30}},  // the last beat with cards
    };
    for (const auto& c : beats) EXPECT_EQ(beatConnector(c.place), c.lines) << c.lines.above << c.lines.below;
    // A scene's line runs through its row except under the last card of the last beat: branch only.
    EXPECT_FALSE(sceneLineThrough({.isLastScene = true, .isLastBeat = true}));
    // One of the two flags is not enough to stop the line: after the last card of an earlier beat
    // it goes on to the next beat, and on the last beat it goes on to the next card.
    EXPECT_TRUE(sceneLineThrough({.isLastScene = true}));
    EXPECT_TRUE(sceneLineThrough({.isLastBeat = true}));
}

TEST(TimelineConnectors, StripLabelsAndBarWidths) {
    // The label is the first three letters of the level's name, so High is cut to "Hig". Each
    // level adds 20 to the width.
    const struct {
        TensionLevel level;
        const char* label;
        int width;
    } cases[] = {{TensionLevel::low, "Low", 20},
                 {TensionLevel::medium, "Med", 40},
                 {TensionLevel::high, "Hig", 60},
                 {TensionLevel::extreme, "Ext", 80}};
    for (const auto& c : cases) {
        EXPECT_EQ(tensionStripLabel(c.level), c.label);
        EXPECT_EQ(tensionBarWidth(c.level), c.width);
    }
}

TEST_F(Board, TimelineShowsBeatsWithTheirCardsAndNothingDeeper) {
    OutlineItem note = card("Note", 0);
    // A top-level card counts as a beat by its place and not by its type, so this note heads its
    // own cards and keeps the note's icon.
    note.type = OutlineItemType::note;
    note = db.saveOutlineItem(note);
    const OutlineItem s1 = card("S1", 0, note.id), s2 = card("S2", 1, note.id);
    card("Under a card", 0, s1.id);
    const OutlineItem last = card("Last", 1);
    show();
    board->setViewMode(OutlineViewMode::timeline);
    drainEvents();
    ASSERT_TRUE(board->timeline()->isVisible());

    QStringList titles;
    for (TimelineRow* row : board->timeline()->rows()) titles.append(row->item().title);
    EXPECT_EQ(titles, QStringList({"Note", "S1", "S2", "Last"}));
    TimelineRow* head = board->timeline()->row(*note.id);
    EXPECT_TRUE(head->isBeat());
    EXPECT_EQ(icon(head->item().type), "note.text");
    // The note is first and has cards: nothing above, 30 below.
    EXPECT_EQ(head->connector(), (BeatConnector{0, 30}));
    // S2 is the last card of its beat but another beat follows, so the line runs through it.
    EXPECT_TRUE(sceneLineThrough(board->timeline()->row(*s2.id)->place()));
    EXPECT_EQ(board->timeline()->row(*last.id)->connector(), (BeatConnector{16, 0}));
    QList<bool> beatsInStrip;
    // The flag tells a beat from a scene card. The strip follows the rows, so the two scenes stand
    // between the two beats.
    for (const auto& entry : board->timeline()->tensionStrip()->cards()) beatsInStrip.append(entry.second);
    EXPECT_EQ(beatsInStrip, QList<bool>({true, false, false, true}));

    // Rows are kept by id: a new card leaves the other rows in place and moves the last beat's line.
    TimelineRow* kept = board->timeline()->row(*s1.id);
    card("S3", 0, last.id);
    drainEvents();
    EXPECT_EQ(board->timeline()->row(*s1.id), kept);
    // Having a card now, the last beat gains a line of 30 down to it. It had 0 below before.
    EXPECT_EQ(board->timeline()->row(*last.id)->connector(), (BeatConnector{16, 30}));
}

// In the board's column at the smallest window (the AI panel open), every title and point-of-view name
// shows whole, wrapped: two titles that differ only at their ends never read alike, and a word longer
// than the card breaks inside it. Only the synopsis keeps to one line, whole on hover.
TEST_F(Board, TimelineTitlesAndNamesWrapWholeInANarrowColumn) {
    const QString sixty = QStringLiteral("Leuchtturmwärterinnenhafenmeistersgroßmutterlaternenglasputz");
    Character teller;
    // The name holds a right-to-left part between left-to-right ones, so wrapping has to cope with
    // both directions in one text.
    teller.name = QStringLiteral("Maren Holt بنت يوسف الحداد of the Sallow Point lamp");
    teller = db.saveCharacter(teller);
    // Puts the saved characters into the workspace, so the rows can turn the card's character id
    // into a name.
    Internals::setCharacters(vm, db.fetchCharacters());
    OutlineItem beat = card(QStringLiteral("Break into Two — the keeper leaves the lighthouse at last"), 0);
    OutlineItem first = card(QStringLiteral("Card 06 — the keeper finds the second logbook under the floor"),
                             0, beat.id, TensionLevel::extreme);
    // The card has been saved once already, so these fields need the second save and the reload
    // below to reach the board.
    first.povCharacterId = teller.id;
    first.synopsis =
        QStringLiteral("Maren reads it by the lamp and says nothing to Tobiah about the last page.");
    db.saveOutlineItem(first);
    card(QStringLiteral("Card 06 — the keeper finds the second logbook and burns it"), 1, beat.id);
    card(QStringLiteral("The ") + sixty + QStringLiteral(" affair"), 2, beat.id);
    vm.outline().loadOutlineItems();
    show();
    board->setViewMode(OutlineViewMode::timeline);
    for (const int width : {620, 460}) {
        board->resize(width, 800);
        drainEvents();
        // Recording notes which texts are drawn and where. Clearing drops what was painted at the
        // width before, so only the grab's own drawing is judged.
        InkAreas::setRecording(true);
        InkAreas::clear();
        board->grab();
        for (TimelineRow* row : board->timeline()->rows()) {
            QStringList texts;
            for (const InkAreas::Area& area : InkAreas::of(row)) {
                // An area without text has no string to compare with titles and names, and is not
                // checked against the row's edges.
                if (area.text.isEmpty()) continue;
                texts.append(area.text);
                EXPECT_TRUE(row->rect().contains(area.rect))
                    << area.text.toStdString() << " drawn past its row at " << width;
            }
            const OutlineItem& item = row->item();
            // Looks for the title as one entire text, so one drawn shortened would not match.
            EXPECT_TRUE(texts.contains(item.title)) << texts.join(u'|').toStdString() << " at " << width;
            if (row->povName()) {
                EXPECT_TRUE(texts.contains(*row->povName())) << width;
            }
            // Only a synopsis that was not drawn whole needs the tool tip. One that fits is left
            // unchecked.
            if (!item.synopsis.isEmpty() && !texts.contains(item.synopsis)) {
                EXPECT_EQ(row->toolTip(), item.synopsis) << width;
            }
        }
        // The switch is shared by the whole program, so it is turned off for the tests that
        // follow. The checks above do not end the test, so this line is reached even when they
        // fail.
        InkAreas::setRecording(false);
    }
}

TEST_F(Board, TimelineRowsShareTheCardActions) {
    const OutlineItem a = card("A", 0), b = card("B", 0);  // equal orderIndex: both shown
    show();
    QTest::mouseClick(board->findChild<QPushButton*>(QStringLiteral("modeTimeline")), Qt::LeftButton);
    EXPECT_EQ(board->viewMode(), OutlineViewMode::timeline);
    ASSERT_EQ(board->timeline()->rows().size(), 2);
    // Timeline rows feed the same selection as the corkboard's cards, so two clicks here give a
    // pair of ids on the board.
    QTest::mouseClick(board->timeline()->row(*a.id), Qt::LeftButton);
    QTest::mouseClick(board->timeline()->row(*b.id), Qt::LeftButton);
    EXPECT_EQ(selection(), (QSet<qint64>{*a.id, *b.id}));
    EXPECT_TRUE(board->timeline()->row(*a.id)->isSelected());

    QTest::mouseClick(board->timeline()->row(*b.id)->addSceneButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.outline().childItems(*b.id).size(), 1);

    board->timeline()->row(*a.id)->setFocus();
    QTest::keyClick(board->timeline()->row(*a.id), Qt::Key_Return);
    ASSERT_TRUE(board->editSheet());
    board->editSheet()->reject();
    drainEvents();
    QTest::mouseClick(board->timeline()->addBeatButton(), Qt::LeftButton);
    EXPECT_TRUE(board->addSheet());
}

// Adds the outline list over the same book and model. It inherits the helpers for cards and
// queries, and the board itself is not shown unless a test asks for it.
class OutlineList : public Board {
  protected:
    OutlineListView& showList() {
        list = std::make_unique<OutlineListView>(vm.outline());
        list->resize(320, 600);
        list->show();
        drainEvents();
        return *list;
    }
    // The index is looked up by id on each call, because one kept from before a change of the
    // model may no longer point at the same row.
    QModelIndex rowOf(const OutlineItem& item) const { return list->model()->indexOf(*item.id); }
    void pressDelete(const OutlineItem& item) {
        // Makes the row current and thereby selected, which the Delete key needs.
        list->tree()->setCurrentIndex(rowOf(item));
        QTest::keyClick(list->tree(), Qt::Key_Delete);
        drainEvents();
    }
    std::unique_ptr<OutlineListView> list;
};

TEST_F(OutlineList, CountsBeatsOnlyAndShowsTheStripFromTwoCards) {
    // The strip counts beats and cards together and appears from two on: one lone beat hides it,
    // one beat with one card shows it. The header counts the beats alone.
    const struct {
        int beats;
        int cards;
        const char* header;
        bool strip;
    } cases[] = {{1, 0, "Outline (1 beats)", false},
                 {1, 1, "Outline (1 beats)", true},
                 {3, 5, "Outline (3 beats)", true}};
    for (const auto& c : cases) {
        vm.outline().clearAllOutlineItems();
        QList<OutlineItem> beats;
        for (int i = 0; i < c.beats; ++i) beats.append(card(QStringLiteral("B%1").arg(i), i));
        // Cards are dealt out in turn: with five cards and three beats, the first two beats get
        // two each and the third gets one.
        for (int i = 0; i < c.cards; ++i) card(QStringLiteral("S%1").arg(i), i, beats[i % c.beats].id);
        showList();
        EXPECT_EQ(list->header()->text(), c.header);
        EXPECT_EQ(list->tensionStrip()->isVisibleTo(list.get()), c.strip) << c.header;
        EXPECT_EQ(list->tensionStrip()->items().size(), c.beats + c.cards);
        EXPECT_FALSE(list->emptyState()->isVisibleTo(list.get()));
    }
    // Cleared while the list is open, so it must switch to its empty state by itself. In the
    // rounds above each list was built anew.
    vm.outline().clearAllOutlineItems();
    drainEvents();
    EXPECT_TRUE(list->emptyState()->isVisibleTo(list.get()));
    EXPECT_FALSE(list->tensionStrip()->isVisibleTo(list.get()));
}

TEST_F(OutlineList, DraggingTheThirdBeatToTheTopRenumbersTheBeatsOnly) {
    const OutlineItem a = card("A", 0), b = card("B", 1), c = card("C", 2);
    card("Under C", 7, c.id);
    showList();
    OutlineTreeModel* model = list->model();
    std::unique_ptr<QMimeData> dragged(model->mimeData({rowOf(c)}));
    // Row 0 with an invalid parent means the gap above the first beat, at the top level. The call
    // stands for the drop that the tree would deliver.
    model->dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex());
    drainEvents();
    // The inner query puts the beats first, since IS NOT NULL gives 0 for them, and then sorts by
    // index. The beats become 0, 1, 2, while the scene keeps its 7.
    EXPECT_EQ(column(R"(SELECT group_concat("title" || ':' || "order_index", ' ') FROM
        (SELECT * FROM "outline_items" ORDER BY "parent_id" IS NOT NULL, "order_index"))"),
              "C:0 A:1 B:2 Under C:7");
    EXPECT_EQ(model->beats().first().item.id, c.id);
    EXPECT_EQ(model->beats().first().cards.size(), 1);
    (void)a;
    (void)b;
}

TEST_F(OutlineList, DeleteTakesOnlyTheRowsCardAndSparesABeatWithCards) {
    const OutlineItem beat = card("Beat", 0);
    const OutlineItem one = card("One", 0, beat.id), two = card("Two", 1, beat.id);
    showList();
    // The scene rows must be expanded, as a row inside a closed branch is not shown for the key to
    // act on.
    list->tree()->expandAll();
    pressDelete(beat);
    // The key is refused while the beat has cards, so all three rows remain. Once both scenes are
    // gone, the same key removes it.
    EXPECT_EQ(vm.outline().outlineItems().size(), 3);
    pressDelete(one);
    EXPECT_EQ(vm.outline().childItems(*beat.id), QList<OutlineItem>({two}));
    list->deleteRow(rowOf(two));
    drainEvents();
    pressDelete(beat);
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
}

// Delete acts only on the row shown as selected; Backspace (text editing's key) deletes nothing.
TEST_F(OutlineList, DeleteTakesOnlyTheVisiblySelectedRow) {
    const OutlineItem a = card("A", 0), b = card("B", 1);
    showList();
    QTreeView* tree = list->tree();
    tree->setFocus();
    // NoUpdate moves the current row without selecting it. The tree then has a row for the
    // keyboard that is not shown as chosen, and Delete must leave it.
    tree->selectionModel()->setCurrentIndex(rowOf(a), QItemSelectionModel::NoUpdate);
    QTest::keyClick(tree, Qt::Key_Delete);
    drainEvents();
    EXPECT_EQ(vm.outline().outlineItems().size(), 2);

    // Item views take their mouse events in the viewport, and visualRect() is in the viewport's
    // coordinates, so the click goes there.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(rowOf(b)).center());
    EXPECT_TRUE(tree->selectionModel()->isSelected(rowOf(b)));
    QTest::keyClick(tree, Qt::Key_Backspace);
    drainEvents();
    EXPECT_EQ(vm.outline().outlineItems().size(), 2);
    QTest::keyClick(tree, Qt::Key_Delete);
    drainEvents();
    ASSERT_EQ(vm.outline().outlineItems().size(), 1);
    EXPECT_EQ(vm.outline().outlineItems().first().id, a.id);
}

TEST_F(OutlineList, BeatsSharingAnOrderIndexAreTwoRowsThatExpandApart) {
    // Equal indexes again: if the tree kept its open rows by order index, opening one beat would
    // open both.
    const OutlineItem first = card("First", 0), second = card("Second", 0);
    card("a", 0, first.id);
    card("b", 0, second.id);
    showList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->tree()->isExpanded(rowOf(first)));
    list->tree()->expand(rowOf(first));
    // Reloads the outline while the first beat is open. The model's update must keep that beat
    // open and the second one closed.
    card("c", 1, second.id);
    drainEvents();
    EXPECT_TRUE(list->tree()->isExpanded(rowOf(first)));
    EXPECT_FALSE(list->tree()->isExpanded(rowOf(second)));
    EXPECT_EQ(list->model()->rowCount(rowOf(second)), 2);
}

TEST_F(Board, LearningGuideShowsEveryTemplateAndBothButtonsGoBack) {
    for (StructureTemplate structure : allCases<StructureTemplate>()) {
        const StructureLearningGuide guide = learningGuide(structure);
        LearningGuideView page(vm.outline(), structure);
        EXPECT_EQ(page.titleLabel()->text(), guide.title);
        EXPECT_EQ(page.summaryLabel()->text(), guide.summary);
        EXPECT_EQ(page.whySection()->markdownText(), guide.whyUseIt);
        EXPECT_EQ(page.howSection()->markdownText(), guide.howToUseIt);
        // The flag chooses the list: true reads the advantages, false the drawbacks.
        EXPECT_EQ(page.entries(true), guide.pros);
        EXPECT_EQ(page.entries(false), guide.cons);
    }
    for (const char* button : {"backToTemplates", "gotItTakeMeBack"}) {
        // Sets the choice again for each button, as the first one has cleared it. Otherwise the
        // second round would pass without its button doing anything.
        vm.outline().setSelectedLearningTemplate(StructureTemplate::herosJourney);
        LearningGuideView page(vm.outline(), StructureTemplate::herosJourney);
        page.show();
        QTest::mouseClick(page.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        EXPECT_EQ(vm.outline().selectedLearningTemplate(), std::nullopt) << button;
    }
}

TEST_F(Board, LearningGuideRendersEmphasisInSectionsOnly) {
    LearningGuideView page(vm.outline(), StructureTemplate::custom);
    StructureLearningGuide guide;
    guide.title = QStringLiteral("**bold**");
    guide.whyUseIt = QStringLiteral("Plain **bold**");
    page.setGuide(guide);
    EXPECT_EQ(page.titleLabel()->text(), "**bold**");
    // The title is shown as plain text, so its asterisks stay. Only the sections turn the marks
    // into bold type.
    EXPECT_EQ(page.titleLabel()->textFormat(), Qt::PlainText);
    const QString shown = page.whySection()->toPlainText().trimmed();
    EXPECT_EQ(shown, "Plain bold");
    QTextCursor cursor(page.whySection()->document());
    // charFormat() describes the character before the cursor. The word starts at 6, so position 7
    // reads the format of its first letter.
    cursor.setPosition(int(shown.indexOf(QStringLiteral("bold"))) + 1);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::DemiBold);
    // The guide was filled in only partly, so entries from the template shown before must be gone
    // and not left standing.
    EXPECT_TRUE(page.entries(true).isEmpty());
}

TEST(RoundedCornersShape, RoundsOnlyTheChosenCornersWithUnclampedQuadratics) {
    const QRectF rect(0, 0, 100, 40);
    const struct {
        RectCorners corners;
        qreal radius;
        int curves;
    } cases[] = {
        {{}, 10, 0},
        {RectCorner::topLeft | RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight, 10,
         4},
        {RectCorner::bottomLeft | RectCorner::bottomRight, 30, 2}};
    for (const auto& c : cases) {
        const QPainterPath path = RoundedCornersShape{c.radius, c.corners}.path(rect);
        int curves = 0;
        // QPainterPath stores a quadratic curve as a cubic one: one CurveToElement followed by
        // data elements. Counting the first kind alone gives one for each rounded corner.
        for (int i = 0; i < path.elementCount(); ++i)
            if (path.elementAt(i).type == QPainterPath::CurveToElement) ++curves;
        EXPECT_EQ(curves, c.curves);
        // A rounded top-left corner moves the start along the top edge by the radius, to x = 10 in
        // the second case. The others start at 0.
        const qreal tl = c.corners.testFlag(RectCorner::topLeft) ? c.radius : 0;
        EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(tl, 0));  // starts on the top edge
    }
    // No corners: the plain rectangle, clockwise from the top-left.
    const QPainterPath plain = RoundedCornersShape{10, {}}.path(rect);
    EXPECT_EQ(QPointF(plain.elementAt(1)), QPointF(100, 0));
    EXPECT_EQ(QPointF(plain.elementAt(2)), QPointF(100, 40));
    // A radius past half the height is used as given: the bottom-right curve ends 30 left of the corner.
    const QPainterPath wide = RoundedCornersShape{30, RectCorner::bottomRight}.path(rect);
    // The right edge stops at 40 - 30 = 10. Held to half the height, the radius would be 20 and
    // the edge would stop at 20.
    EXPECT_EQ(QPointF(wide.elementAt(2)), QPointF(100, 10));
    // The curve crosses near (92.5, 32.5), so this point close to the corner lies outside it.
    EXPECT_TRUE(wide.contains(QPointF(99, 39)) == false);
}

}  // namespace

// The picker's cards are a board: the arrows move between them and Return opens the one holding the
// keyboard, as a click does.
TEST_F(Board, TheArrowsAndReturnChooseATemplate) {
    show();
    const QList<TemplateCard*> cards = board->templatePicker()->cards();
    ASSERT_GE(cards.size(), 2);
    board->activateWindow();
    // The application reports a focus widget only for its active window, so without this wait the
    // checks below would find none.
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get(), 2000));
    cards.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(cards.first(), Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), cards.at(1));
    QTest::keyClick(cards.at(1), Qt::Key_Return);
    drainEvents();
    // Twelve rows are the hero's journey, the second card. The first card's template would have
    // added 15.
    EXPECT_EQ(count("outline_items"), 12) << toRaw(cards.at(1)->structureTemplate()).toStdString();
}

// Tab goes through the board as it shows it, a beat made later too, and reaches "Add Beat" last, on the
// corkboard and on the timeline; Shift+Tab from the first card does not land on it.
TEST_F(Board, TabGoesThroughTheBoardAsShownAndReachesAddBeatLast) {
    const OutlineItem first = card("First", 0);
    card("First scene", 0, first.id);
    card("Last", 2);
    show();
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get(), 2000));
    // Added after the board is shown, so its widgets are made last. Qt's Tab order follows
    // creation unless it is set, which would put this beat after "Last".
    card("Middle", 1);
    drainEvents();

    for (const OutlineViewMode mode : {OutlineViewMode::corkboard, OutlineViewMode::timeline}) {
        board->setViewMode(mode);
        drainEvents();
        const bool cork = mode == OutlineViewMode::corkboard;
        QWidget* face = cork ? static_cast<QWidget*>(board->corkboard()) : board->timeline();
        QWidget* addBeat = cork ? static_cast<QWidget*>(board->corkboard()->addBeatTile())
                                : board->timeline()->addBeatButton();
        QWidget* start = cork ? static_cast<QWidget*>(cardOf(first)) : board->timeline()->row(*first.id);
        QStringList order;
        start->setFocus(Qt::TabFocusReason);
        // The bound ends the walk if the focus should circle inside the view. Normally it stops
        // when Tab leaves the corkboard or timeline.
        for (int i = 0; i < 40; ++i) {
            QWidget* now = QApplication::focusWidget();
            if (!now || !face->isAncestorOf(now)) break;
            // Only cards and "Add Beat" are noted, and other stops on the way are passed over.
            // Timeline rows are cards as well, so one cast serves both views.
            if (auto* shown = qobject_cast<BoardCard*>(now)) order.append(shown->item().title);
            if (now == addBeat) order.append(QStringLiteral("Add Beat"));
            QTest::keyClick(now, Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"First", "First scene", "Middle", "Last", "Add Beat"})) << int(mode);

        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key_Backtab);
        // Going back from the first card must leave by the front and not jump round to the end of
        // the same view.
        EXPECT_NE(QApplication::focusWidget(), addBeat) << int(mode);
    }
}

// Tab meets each template and then its information button; Shift+Tab meets them in the opposite
// order, so counting either way lands where the writer expects.
TEST_F(Board, ShiftTabThroughTheTemplatesRetracesTab) {
    vm.outline().clearAllOutlineItems();
    show();
    board->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(board.get(), 2000));
    const QList<TemplateCard*> cards = board->templatePicker()->cards();
    ASSERT_GE(cards.size(), 3);
    // Gives each stop a readable name, so a failure shows the two orders as words. Anything that
    // is not a card or its button counts as outside.
    const auto name = [&](QWidget* w) -> QString {
        for (TemplateCard* each : cards) {
            if (w == each) return toRaw(each->structureTemplate());
            if (w == each->infoButton()) return toRaw(each->structureTemplate()) + QStringLiteral(" info");
        }
        return QStringLiteral("outside");
    };
    cards.first()->setFocus(Qt::TabFocusReason);
    QStringList forward;
    // Two stops for each card, the card itself and its information button.
    for (int i = 0; i < 2 * cards.size(); ++i) {
        forward.append(name(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList back;
    // The loop above ended one stop past the last button. This step returns to it, so both walks
    // cover the same stops.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    for (int i = 0; i < 2 * cards.size(); ++i) {
        // Prepending turns the backward walk round, so the two lists can be compared as they are.
        back.prepend(name(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    EXPECT_EQ(forward.value(1), toRaw(cards.first()->structureTemplate()) + QStringLiteral(" info"));
    EXPECT_EQ(back, forward);
}

// In Edit Beat, Return in the title saves it, and Tab reaches the parent menu before the buttons.
TEST_F(Board, EditBeatSavesOnReturnAndTabsThroughItsFormInOrder) {
    const OutlineItem beat = card("Beat", 0);
    card("Other", 1);
    show();
    board->openEditor(beat);
    EditItemView* edit = board->editSheet();
    ASSERT_TRUE(edit);
    drainEvents();
    QApplication::setActiveWindow(edit);
    QWidget* stop = edit->povMenu();
    QStringList after;
    // Follows the focus chain itself and sends no Tab keys, skipping widgets that Tab cannot reach
    // or that are hidden. The chain is a ring, so the walk does not run off its end.
    for (int i = 0; i < 3; ++i) {
        stop = stop->nextInFocusChain();
        while (!(stop->focusPolicy() & Qt::TabFocus) || !stop->isVisibleTo(edit))
            stop = stop->nextInFocusChain();
        after.append(stop->objectName());
    }
    EXPECT_EQ(after.value(0), QStringLiteral("parentMenu")) << after.join(u',').toStdString();

    edit->titleField()->setFocus();
    // Selects the old title, so that the typing replaces it and is not added to it.
    edit->titleField()->selectAll();
    QTest::keyClicks(edit->titleField(), QStringLiteral("Renamed"));
    QTest::keyClick(edit->titleField(), Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(board->editSheet());
    EXPECT_EQ(vm.outline().outlineItems().first().title, "Renamed");
}

// A card holding the keyboard is marked by the ring laid round it alone: with the ring switched off it
// looks as it does without the keyboard, on the corkboard and on the timeline.
TEST_F(Board, ACardWithTheKeyboardIsMarkedByTheRingAlone) {
    FocusRing ring;
    const OutlineItem beat = card("Opening", 0);
    OutlineItem scene = card("Arrival", 0, beat.id);
    // The helper leaves the type at its default, so the scene's own look has to be stored and
    // loaded before the board is built.
    scene.type = OutlineItemType::scene;
    scene = db.saveOutlineItem(scene);
    vm.outline().loadOutlineItems();
    show();
    for (const OutlineItem& item : {beat, scene}) {
        SCOPED_TRACE(item.title.toStdString());
        EXPECT_TRUE(markedByTheRingAlone(cardOf(item)));
    }
    // Rows are painted apart from the corkboard's cards, so the same check is made again in the
    // other view.
    board->setViewMode(OutlineViewMode::timeline);
    drainEvents();
    for (const OutlineItem& item : {beat, scene}) {
        SCOPED_TRACE("timeline " + item.title.toStdString());
        ASSERT_TRUE(board->timeline()->row(*item.id));
        EXPECT_TRUE(markedByTheRingAlone(board->timeline()->row(*item.id)));
    }
}
