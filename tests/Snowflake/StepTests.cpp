/*
 * Works the step screens with clicks, keys and model calls, then compares what they show with what
 * the database holds. A test shows one view at a time through show(), finds its parts by object
 * name and reads the plan back through stored() or the fetch calls. Typing is held back by a
 * timer, so tests flush it, fire it by hand or change the selection before they expect a write. AI
 * replies come from the fake server, and waitUntilIdle() marks the point where the screen has
 * dealt with them.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>

#include "SnowflakeFixture.h"
#include "Views/Snowflake/SnowflakeCharacterStepView.h"
#include "Views/Snowflake/SnowflakeSceneSteps.h"
#include "Views/Snowflake/SnowflakeTextStepView.h"

using namespace quillory;
using namespace quillory::test;
using SnowflakePrompts::CharacterStep;
using SnowflakePrompts::TextStep;

namespace {

// Wide enough to hold the POV cell's arrow.
constexpr int povArrowWidth = 18;

// Adds a count of row updates to the planner's fixture and owns the view under test, so that one
// set of helpers serves the different steps.
class Steps : public SnowflakeTest {
  protected:
    Steps() {
        // Every write of a plan's row is counted.
        execute(R"(CREATE TABLE "writes" ("what" TEXT))");
        // The triggers fire once for each updated row, whoever writes it, so a test's own SQL
        // updates count as well. Inserts and deletions are not counted.
        for (const char* table : {"snowflake_projects", "snowflake_characters", "snowflake_scenes"})
            execute(QStringLiteral(R"(CREATE TRIGGER "count_%1" AFTER UPDATE ON "%1"
                                      BEGIN INSERT INTO "writes" VALUES ('%1'); END)")
                        .arg(QLatin1String(table)));
    }
    SnowflakeProject stored() { return *db.fetchSnowflakeProject(projectId); }
    // Takes ownership of the view and destroys the one shown before. References to an earlier view
    // or to its children are dead after the next call.
    template <class View>
    View& show(View* view) {
        view->resize(1000, 900);
        view->show();
        shown.reset(view);
        return *view;
    }
    // Looks only inside the view shown last and returns null when it has no child of that name and
    // type.
    template <class T = QWidget>
    T* find(const char* name) {
        return shown->findChild<T*>(name);
    }
    // The name must belong to a PlanAIButton, since the cast is not checked. The button is busy
    // from the press until its request has been dealt with, so call this after the click.
    bool waitUntilIdle(const char* button = "aiButton") {
        return waitFor([&] { return !static_cast<PlanAIButton*>(find<QPushButton>(button))->isBusy(); });
    }
    // The row's rectangle is in the viewport's coordinates, so the click has to go to the viewport
    // and not to the list itself.
    void clickRow(QListView* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
    }
    // Finds a question that is open as a child of the view, or null if none was asked. This works
    // because the question doesn't block: the test runs on while it waits for an answer.
    QMessageBox* question(const char* name) { return shown->findChild<QMessageBox*>(name); }

    // Declared in the derived class, so the view is destroyed before the fixture's model and
    // planner that it uses.
    std::unique_ptr<QWidget> shown;
};

}  // namespace

TEST_F(Steps, OpeningATextStepWritesNothingAndABurstOfKeysIsOneWrite) {
    planner.updateProject(projectId, [](SnowflakeProject& p) { p.step1Logline = "idea"; });
    // The update just above was counted too; emptying the table makes the next count the view's
    // own.
    execute(R"(DELETE FROM "writes")");
    auto& view = show(new SnowflakeTextStepView(model.snowflakePlanner(), TextStep::logline, stored()));
    QCoreApplication::processEvents();
    EXPECT_EQ(count("writes"), 0);

    auto* editor = find<PlanTextEdit>("draftEditor");
    editor->setFocus();
    // Puts the cursor behind "idea", so that the typed text is added at the end.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " more");
    // Five keys so far have only started the timer. The flush below stores them together, without
    // waiting for the 500 milliseconds to pass.
    EXPECT_EQ(count("writes"), 0);
    auto* timer = view.findChild<QTimer*>("planEditTimer");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    model.flushPendingEditorSave();
    EXPECT_EQ(count("writes"), 1);
    EXPECT_EQ(stored().step1Logline, "idea more");
    // Title and step stored elsewhere meanwhile are not taken back by the text's store.
    execute(R"(UPDATE "snowflake_projects" SET "current_step" = 2)");
    // The view was opened before the step became 2. Its next save may change the logline but must
    // leave that 2 alone.
    QTest::keyClicks(editor, "!");
    model.flushPendingEditorSave();
    EXPECT_EQ(stored().currentStep, 2);
    EXPECT_EQ(stored().step1Logline, "idea more!");
}

// Typing into a step while the library refuses it reports the failure; once a later pause stores the
// step, the failure the bar shows is gone with it.
TEST_F(Steps, AStepStoredAfterARefusalClearsTheFailure) {
    auto& view = show(new SnowflakeTextStepView(model.snowflakePlanner(), TextStep::logline, stored()));
    auto* editor = find<PlanTextEdit>("draftEditor");
    auto* pause = view.findChild<QTimer*>("planEditTimer");
    refuseWrites("snowflake_projects");
    QTest::keyClicks(editor, "idea");
    // Sends the timer's signal by hand, so the pause is over at once and the test needn't wait for
    // it.
    QMetaObject::invokeMethod(pause, "timeout");
    ASSERT_TRUE(model.error());
    EXPECT_TRUE(errorText(model.error()).contains("refused"));

    allowWrites("snowflake_projects");
    QTest::keyClicks(editor, "s");
    QMetaObject::invokeMethod(pause, "timeout");
    EXPECT_EQ(stored().step1Logline, "ideas");
    EXPECT_FALSE(model.error());
}

TEST_F(Steps, TextStepRepliesMergeIntoTheDraftAndFailuresShowUnderTheButton) {
    auto& view = show(new SnowflakeTextStepView(model.snowflakePlanner(), TextStep::logline, stored()));
    auto* button = find<QPushButton>("aiButton");
    // An empty draft gives the AI nothing to work on, so the button stays off until the first keys
    // arrive.
    EXPECT_FALSE(button->isEnabled());
    auto* editor = find<PlanTextEdit>("draftEditor");
    QTest::keyClicks(editor, "idea");
    EXPECT_TRUE(button->isEnabled());
    reply("L1");
    button->click();
    ASSERT_TRUE(waitUntilIdle());
    // The reply has to reach both the editor and the store; if it reached just one, the next save
    // or the next opening would lose it.
    EXPECT_EQ(editor->rawText(), "idea\n\n--- AI Suggestions ---\nL1");
    EXPECT_EQ(stored().step1Logline, "idea\n\n--- AI Suggestions ---\nL1");

    failAI();
    // The draft now holds the first reply. A failed second request must leave it as it is, with no
    // further heading added.
    button->click();
    ASSERT_TRUE(waitUntilIdle());
    auto* error = find<QLabel>("aiError");
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().startsWith("Error: ")) << error->text().toStdString();
    EXPECT_EQ(stored().step1Logline, "idea\n\n--- AI Suggestions ---\nL1");
    (void)view;

    // Step 2 without a logline cannot ask.
    planner.updateProject(projectId, [](SnowflakeProject& p) { p.step1Logline.clear(); });
    // This replaces the first view, so editor, button and error above may not be used from here
    // on.
    show(new SnowflakeTextStepView(model.snowflakePlanner(), TextStep::paragraph, stored()));
    EXPECT_FALSE(find<QPushButton>("aiButton")->isEnabled());
    EXPECT_EQ(find<QLabel>("loglineBoxText")->text(), "No logline provided yet.");
}

TEST_F(Steps, CharactersAreAddedSelectedEditedAndDeletedAfterAsking) {
    character("A");
    character("B");
    character("C");
    auto& view =
        show(new SnowflakeCharacterStepView(model.snowflakePlanner(), CharacterStep::summary, stored()));
    QListView* list = view.list();
    ASSERT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(find<QLineEdit>("characterName")->text(), "A");

    find<QPushButton>("addCharacter")->click();
    EXPECT_EQ(count("snowflake_characters"), 4);
    EXPECT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(find<QLineEdit>("characterName")->text(), "New Character");
    // The new character is the last in the stored order, and it is selected as soon as it is
    // added.
    EXPECT_EQ(view.selectedCharacterId(), db.fetchSnowflakeCharacters(projectId).last().id);

    clickRow(list, 1);
    // The id is kept because the selection moves on below, and later the character is gone
    // altogether.
    const qint64 b = *view.selectedCharacterId();
    QTest::keyClicks(find<PlanTextEdit>("goal"), "Win");
    clickRow(list, 0);  // a selection change stores the typing
    EXPECT_EQ(db.fetchSnowflakeCharacter(b)->goal, "Win");

    clickRow(list, 1);
    // The key only opens the question. The row goes when the question's own delete button is
    // pressed.
    QTest::keyClick(list, Qt::Key_Delete);
    QMessageBox* ask = question("deleteCharacterQuestion");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), "Delete \"B\"?");
    ask->findChild<QPushButton*>("delete")->click();
    EXPECT_FALSE(db.fetchSnowflakeCharacter(b));
    EXPECT_EQ(list->model()->rowCount(), 3);
    // The list held A, B, C and the new character. After B goes, the selection returns to the
    // first row and not to B's neighbour.
    EXPECT_EQ(find<QLineEdit>("characterName")->text(), "A");
}

TEST_F(Steps, TheProjectParagraphShowsAtMostThreeLinesWithTheWholeInItsTooltip) {
    const QString longText = QString("The keeper climbs the stair to the lamp. ").repeated(30).trimmed();
    const struct {
        QString paragraph;
        QString shownStart;  // empty: shown whole
    } cases[] = {
        {"A short paragraph.", ""},
        {longText, "The keeper climbs"},
        {"one\ntwo\nthree\nfour", "one\ntwo\nthree…"},
        // A word longer than the line breaks where the line ends rather than widening the box.
        {"Keeper " + QString(200, u'w') + " of the lamp.", "Keeper"},
    };
    // Set by the first case and compared in the later ones. The word of 200 letters would make the
    // label wider here if it were not broken.
    int givenWidth = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraph.left(20).toStdString());
        planner.updateProject(projectId, [&](SnowflakeProject& p) { p.step2Paragraph = c.paragraph; });
        show(new SnowflakeCharacterStepView(model.snowflakePlanner(), CharacterStep::summary, stored()));
        QApplication::processEvents();
        auto* text = find<QLabel>("paragraphBoxText");
        const QFontMetrics metrics(text->font());
        // Measures three short lines in the label's own font, so the limit follows the font in
        // use. The 2 added below allows for rounding.
        const int threeLines = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, "1\n2\n3").height();
        EXPECT_LE(text->height(), threeLines + 2);
        // The height the text takes when wrapped at the label's real width. If it were more than
        // the label's height, the last line would be cut off without a "…" to show it.
        const int needed =
            metrics.boundingRect(QRect(0, 0, text->width(), 100000), Qt::TextWordWrap, text->text()).height();
        EXPECT_LE(needed, text->height() + 2);
        EXPECT_LE(
            metrics.boundingRect(QRect(0, 0, text->width(), 100000), Qt::TextWordWrap, text->text()).width(),
            text->width());
        // Every paragraph takes the width the page gives it, however long its words.
        if (!givenWidth) givenWidth = text->width();
        EXPECT_EQ(text->width(), givenWidth);
        if (c.shownStart.isEmpty()) {
            // The label may break lines itself to fit, so line breaks are left out on both sides.
            // The copy is needed because remove() changes the string it is called on.
            EXPECT_EQ(text->text().remove(u'\n'), QString(c.paragraph).remove(u'\n'));
            EXPECT_EQ(text->toolTip(), "");
        } else {
            // For "one\ntwo\nthree\nfour" the fourth line doesn't fit: the label ends in "three…"
            // and the tooltip holds the four lines.
            EXPECT_TRUE(text->text().startsWith(c.shownStart)) << text->text().toStdString();
            EXPECT_TRUE(text->text().endsWith("…"));
            EXPECT_EQ(text->toolTip(), c.paragraph);
        }
    }
}

TEST_F(Steps, ACharacterReplyLandsOnItsCharacterAndKeepsTypingElsewhere) {
    const SnowflakeCharacter a = character("A");
    const SnowflakeCharacter b = character("B");
    auto& view =
        show(new SnowflakeCharacterStepView(model.snowflakePlanner(), CharacterStep::synopsis, stored()));
    EXPECT_EQ(find<QLabel>("panelHeader")->text(), "Synopsis from the POV of A");
    reply("A's story");
    // The request is made for A. B is selected and typed into before the reply is handled, so the
    // reply has to go by the character it was asked for and not by the selection.
    find<QPushButton>("aiButton")->click();
    clickRow(view.list(), 1);
    auto* text = find<PlanTextEdit>("characterText");
    QTest::keyClicks(text, "B typed");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(db.fetchSnowflakeCharacter(*a.id)->onePageSynopsis, "\n\n--- AI Drafted POV ---\nA's story");
    // The reply asked B's typing to be stored first, and B's field shows no reply.
    EXPECT_EQ(db.fetchSnowflakeCharacter(*b.id)->onePageSynopsis, "B typed");
    EXPECT_EQ(text->rawText(), "B typed");
    clickRow(view.list(), 0);
    // Selecting A again loads the stored text, which is where the reply first becomes visible.
    EXPECT_EQ(text->rawText(), "\n\n--- AI Drafted POV ---\nA's story");
}

// A refused brainstorm on a sheet scrolled down to its button: the error shows under the button, in
// view, and no field changes its height (a wrapped error line once made them all taller).
TEST_F(Steps, AFailedBrainstormShowsItsErrorWhereThePressWasAndMovesNoField) {
    character("A");
    // The sheet is tried in a small and a larger window, with a new view each time so that no
    // error from the first round is left over.
    for (const QSize& size : {QSize(700, 520), QSize(1100, 680)}) {
        SCOPED_TRACE(size.height());
        auto& view =
            show(new SnowflakeCharacterStepView(model.snowflakePlanner(), CharacterStep::summary, stored()));
        view.resize(size);
        QCoreApplication::processEvents();
        auto* sheet = find<QScrollArea>("characterSheet");
        auto* button = find<QPushButton>("aiButton");
        // Scrolls to the button as a writer would before pressing it; the error must then appear
        // without more scrolling by hand.
        sheet->ensureWidgetVisible(button);
        const auto heights = [&] {
            QList<int> all;
            for (PlanTextEdit* field : sheet->widget()->findChildren<PlanTextEdit*>())
                all.append(field->height());
            return all;
        };
        const QList<int> before = heights();
        // Makes sure that the sheet's five fields were found; two empty lists would compare as
        // equal and prove nothing.
        ASSERT_EQ(before.size(), 5);
        failAI();
        button->click();
        ASSERT_TRUE(waitUntilIdle());
        auto* error = find<QLabel>("aiError");
        // True only when the whole widget lies within the visible part of the sheet; a half-hidden
        // error line fails.
        const auto inView = [&](QWidget* part) {
            return sheet->viewport()->rect().contains(
                QRect(part->mapTo(sheet->viewport(), QPoint()), part->size()));
        };
        drainEvents();  // laid out, and scrolled where the step scrolls
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(inView(error));
        EXPECT_TRUE(inView(button));
        EXPECT_EQ(heights(), before);
    }
}

TEST_F(Steps, TheSceneSpreadsheetStoresCellsMovesRowsAndAsksBeforeDeletingText) {
    const SnowflakeCharacter hero = character("Hero");
    SnowflakeScene first = scene(1, "Arrival");
    first.povCharacterId = hero.id;
    db.saveSnowflakeScene(first);
    scene(2, "");
    scene(3, "Storm");
    auto& view = show(new SnowflakeStep8View(model.snowflakePlanner(), stored()));
    SnowflakeSceneRows* rows = view.rows();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->index(0, SnowflakeSceneRows::pov).data().toString(), "Hero");

    // An empty value clears the point of view. The query below spells out NULL, to tell a cleared
    // field from an empty text or a 0.
    EXPECT_TRUE(rows->setData(rows->index(0, SnowflakeSceneRows::pov), QVariant(), Qt::EditRole));
    EXPECT_EQ(
        column(
            R"(SELECT COALESCE("pov_character_id", 'NULL') FROM "snowflake_scenes" WHERE "order_index" = 1)"),
        QStringList{"NULL"});
    // Text that is not a number is refused, and the cell reports it by returning false. A negative
    // number is taken as typed, so "-2" is stored as -2.
    EXPECT_FALSE(rows->setData(rows->index(0, SnowflakeSceneRows::pages), "abc", Qt::EditRole));
    EXPECT_TRUE(rows->setData(rows->index(0, SnowflakeSceneRows::pages), "-2", Qt::EditRole));
    EXPECT_EQ(db.fetchSnowflakeScenes(projectId)[0].estimatedPages, -2);

    // Without a synopsis there is nothing to generate from; with one, three blank rows, no request.
    EXPECT_FALSE(find<QPushButton>("generateScenes")->isEnabled());
    planner.updateProject(projectId, [](SnowflakeProject& p) { p.step6Synopsis = "S"; });
    // The view keeps its own copy of the plan, so the new synopsis must be handed to it before the
    // button can be pressed.
    view.setProject(stored());
    find<QPushButton>("generateScenes")->click();
    // The three blank rows go after the existing three and carry on their numbers, 4 to 6.
    EXPECT_EQ(sceneOrders(), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(server.requests().isEmpty());

    // The last row dragged to the top.
    ASSERT_TRUE(rows->moveRows({}, 5, 1, {}, 0));
    // The moved row is one of the blank ones, so the texts shift down by one: "Arrival" goes from
    // the first place to the second. The number column follows the new order.
    EXPECT_EQ(sceneTexts(), (QStringList{"", "Arrival", "", "Storm", "", ""}));
    EXPECT_EQ(rows->index(0, SnowflakeSceneRows::number).data().toString(), "1");

    // A blank row goes at once; one with text asks first.
    view.table()->clicked(rows->index(0, SnowflakeSceneRows::remove));
    EXPECT_EQ(rows->rowCount(), 5);
    // The blank first row is gone, so row 0 is now "Arrival", and the same cell leads to the
    // question this time.
    view.table()->clicked(rows->index(0, SnowflakeSceneRows::remove));
    QMessageBox* ask = question("deleteSceneQuestion");
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->text(), "Delete \"Arrival\"?");
    ask->findChild<QPushButton*>("delete")->click();
    EXPECT_EQ(sceneTexts(), (QStringList{"", "Storm", "", ""}));
    EXPECT_EQ(sceneOrders(), (QList<qint64>{1, 2, 3, 4}));
}

// The added row takes the keyboard at its text: typing at once writes the new scene.
TEST_F(Steps, AnAddedSceneTakesTheKeyboardAtItsText) {
    scene(1, "Arrival");
    auto& view = show(new SnowflakeStep8View(model.snowflakePlanner(), stored()));
    // Keyboard focus needs an active window; without one focusWidget() below could be null.
    view.activateWindow();
    auto* add = find<QPushButton>("addScene");
    add->setFocus();
    QTest::mouseClick(add, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.table()->currentIndex(), view.rows()->index(1, SnowflakeSceneRows::whatHappens));
    // The focus is looked up again for each letter, because the first key can open an editor in
    // the cell, and the rest must go there.
    for (const char letter : std::string("Storm")) QTest::keyClick(QApplication::focusWidget(), letter);
    // Return closes the cell's editor and stores its text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(sceneTexts(), (QStringList{"Arrival", "Storm"}));
}

TEST_F(Steps, APovOfNoListedCharacterShowsUnknownAndIsStoredOnlyOnAChoice) {
    const SnowflakeCharacter hero = character("Hero");
    SnowflakeCharacter stranger;
    // The stranger belongs to a second plan: a stored character with a valid id that this plan's
    // list doesn't hold.
    stranger.projectId = *model.createNewSnowflakeProject()->id;
    stranger.name = "Stranger";
    stranger = db.saveSnowflakeCharacter(stranger);
    SnowflakeScene first = scene(1, "Arrival");
    first.povCharacterId = stranger.id;
    db.saveSnowflakeScene(first);
    auto& view = show(new SnowflakeStep8View(model.snowflakePlanner(), stored()));
    QTableView* table = view.table();
    const QModelIndex pov = view.rows()->index(0, SnowflakeSceneRows::pov);
    EXPECT_EQ(pov.data().toString(), "Unknown character");
    const auto storedPov = [&] { return db.fetchSnowflakeScenes(projectId)[0].povCharacterId; };

    // Opened and left without a choice: the id stays.
    table->setCurrentIndex(pov);
    table->edit(pov);
    auto* picker = table->findChild<QComboBox*>("povPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->currentText(), "Unknown character");
    // Moving to another cell closes the picker. Merely closing it must not store what it shows, or
    // the stranger's id would be lost.
    table->setCurrentIndex(view.rows()->index(0, SnowflakeSceneRows::number));
    QCoreApplication::processEvents();
    EXPECT_EQ(storedPov(), stranger.id);

    // A choice is stored.
    table->setCurrentIndex(pov);
    table->edit(pov);
    ASSERT_FALSE(table->findChildren<QComboBox*>("povPicker").isEmpty());
    // The first picker may still be a child of the table until Qt deletes it, so the last one
    // found is the one just opened.
    picker = table->findChildren<QComboBox*>("povPicker").constLast();
    picker->setCurrentIndex(picker->findText("Hero"));
    // Setting the index in code doesn't send activated, which Qt keeps for a choice by the user,
    // so the test sends it itself.
    Q_EMIT picker->activated(picker->currentIndex());
    QCoreApplication::processEvents();
    EXPECT_EQ(storedPov(), hero.id);
    EXPECT_EQ(pov.data().toString(), "Hero");

    // The cell draws a drop-down arrow at its right end; the pages editor says what it holds.
    const QRect cell = table->visualRect(pov);
    const QImage drawn = table->viewport()->grab(cell).toImage();
    // Samples the cell's background near its top right corner. A pixel of another colour in the
    // last 18 columns then counts as part of the arrow.
    const QColor paper = drawn.pixelColor(drawn.width() - 2, 1);
    bool arrow = false;
    for (int x = drawn.width() - povArrowWidth; x < drawn.width(); ++x)
        for (int y = 0; y < drawn.height(); ++y) arrow = arrow || drawn.pixelColor(x, y) != paper;
    EXPECT_TRUE(arrow);
    const QModelIndex pages = view.rows()->index(0, SnowflakeSceneRows::pages);
    table->setCurrentIndex(pages);
    table->edit(pages);
    auto* pagesField = table->findChild<QLineEdit*>("pagesField");
    ASSERT_TRUE(pagesField);
    EXPECT_EQ(pagesField->placeholderText(), "Pages");
}

TEST_F(Steps, SceneOutlinesAreStoredAndRepliesAppendedAfterTyping) {
    scene(1, "Arrival");
    scene(2, "");
    auto& view = show(new SnowflakeStep9View(model.snowflakePlanner(), stored()));
    // The first scene is selected on opening, so the request below is for "Arrival".
    EXPECT_EQ(find<QLabel>("outlineHeading")->text(), "Detailed Outline for Scene 1");
    EXPECT_EQ(find<QLabel>("spreadsheetNote")->text(), "Spreadsheet note: Arrival");
    reply("Three acts");
    find<QPushButton>("aiButton")->click();
    auto* editor = find<PlanTextEdit>("outlineEditor");
    // Typed while the request is under way. The reply must go below this text, which means the
    // typing is stored before the merge and not overwritten by it.
    QTest::keyClicks(editor, "Mine");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(db.fetchSnowflakeScenes(projectId)[0].multiParagraphDescription,
              "Mine\n\n--- AI Brainstorm ---\nThree acts");
    // The editor shows the merged text as well; otherwise its next save would put the bare "Mine"
    // back.
    EXPECT_EQ(editor->rawText(), "Mine\n\n--- AI Brainstorm ---\nThree acts");
    (void)view;
}
