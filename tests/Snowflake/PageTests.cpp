/*
 * Widget tests for the plan page and the list of plans, driven by real clicks and key presses. The
 * page fixture writes a step straight into the database, reloads the model's list from it and
 * builds a page on the first plan. A button press then goes through the planner to the database,
 * but the page shows the new step once the test passes it the changed plan, so tests that go on to
 * the next step call handOn after the click. Results are checked in the stored rows, in the model
 * and in the widgets, since a refused write must leave them in agreement.
 */
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include "SnowflakeFixture.h"
#include "Views/Snowflake/SnowflakeIntroView.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/Snowflake/SnowflakeStepParts.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Page : public SnowflakeTest {
  protected:
    // The stored plan on `step`, and its page shown.
    SnowflakeProjectView& open(qint64 step) {
        // Raw SQL can store steps such as 0 and 12 that the buttons never produce. The list must
        // be reloaded afterwards, because the page is built from the model's copy and not from the
        // row.
        execute(R"(UPDATE "snowflake_projects" SET "current_step" = ?, "title" = 'Glass Road')", {step});
        Internals::setSnowflakeProjects(model, db.fetchSnowflakeProjects());
        // Assigning the new page destroys the previous one, so widget pointers fetched before
        // another open() are dangling.
        page = std::make_unique<SnowflakeProjectView>(model.snowflakePlanner(), model.snowflakeProjects()[0]);
        page->resize(1100, 760);
        page->show();
        return *page;
    }
    QPushButton* button(const char* name) { return page->findChild<QPushButton*>(name); }
    // Reads the database rather than the model, so a step that changed in memory alone would not
    // pass.
    qint64 storedStep() { return db.fetchSnowflakeProjects()[0].currentStep; }
    // What the router does after each change of the list.
    void handOn() { page->setProject(model.snowflakeProjects()[0]); }

    // As a member of the derived fixture it is destroyed before the inherited model and planner
    // that it works with.
    std::unique_ptr<SnowflakeProjectView> page;
};

}  // namespace

TEST_F(Page, TheHeaderFollowsTheStepAndStepsOutsideTheRangeComeBack) {
    struct Case {
        qint64 step;
        bool previous, next, exportable;
        const char* placeholder;
    };
    // A null placeholder means that the step has a view of its own. Steps 0 and 12 lie just
    // outside 1 to 10 and must show a placeholder text, with the buttons behaving as at the nearer
    // end.
    const Case cases[] = {
        {0, false, true, false, "Snowflake Wizard Content for Step 0 goes here."},
        {1, false, true, false, nullptr},
        {5, true, true, false, nullptr},
        {10, true, false, true, nullptr},
        {12, true, false, true, "Snowflake Wizard Content for Step 12 goes here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        open(c.step);
        EXPECT_EQ(button("previousStep")->isEnabled(), c.previous);
        EXPECT_EQ(button("nextStep")->isEnabled(), c.next);
        EXPECT_EQ(button("exportToNovel")->isEnabled(), c.exportable);
        EXPECT_EQ(button("exportToNovel")->toolTip(), c.exportable
                                                          ? "Promote these ideas to your main database."
                                                          : "Complete all 10 steps to export.");
        EXPECT_EQ(page->findChild<QLabel*>("stepCounter")->text(),
                  QStringLiteral("Step %1 of 10").arg(c.step));
        auto* placeholder = page->findChild<QLabel*>("stepPlaceholder");
        // A missing label counts as empty text, so one comparison covers both kinds of step.
        EXPECT_EQ(placeholder ? placeholder->text() : QString(), c.placeholder ? c.placeholder : "");
        EXPECT_EQ(page->stepView() == nullptr, c.placeholder != nullptr);
    }
    EXPECT_EQ(page->findChild<QLabel*>("projectTitle")->text(), "Snowflake Incubator: Glass Road");

    open(0);
    button("nextStep")->click();
    EXPECT_EQ(storedStep(), 1);
    // One step back from 12 would be 11, which is still out of range, so 10 is what gets stored.
    open(12);
    button("previousStep")->click();
    EXPECT_EQ(storedStep(), 10);
}

TEST_F(Page, AFailedStepStoreKeepsTheStepAndTheStepViewLivesThroughNewValues) {
    open(4);
    SnowflakeStepView* step = page->stepView();
    ASSERT_TRUE(step);
    // A new value of the same step (an autosave) keeps the step view.
    planner.updateProject(projectId, [](SnowflakeProject& p) { p.step2Paragraph = "P"; });
    handOn();
    EXPECT_EQ(page->stepView(), step);

    refuseWrites("snowflake_projects");
    button("nextStep")->click();
    // The refused write has to show as an error while both the row and the model's copy stay at 4;
    // a model that moved ahead would show a step that was never stored.
    EXPECT_TRUE(model.error());
    EXPECT_EQ(storedStep(), 4);
    EXPECT_EQ(model.snowflakeProjects()[0].currentStep, 4);

    allowWrites("snowflake_projects");
    button("nextStep")->click();
    handOn();
    EXPECT_NE(page->stepView(), step);
    EXPECT_EQ(page->stepView()->objectName(), "snowflakeStep5View");
}

TEST_F(Page, ExportReportsItsOutcomeAndOnlySuccessTurnsToTheChapters) {
    open(10);
    // Set beforehand so that the later checks can tell staying in this section from being turned
    // to the chapters.
    model.setMiddleSection(ContentViewModel::MiddleSection::snowflake);
    refuseWrites("manuscripts");
    page->findChild<QPushButton*>("exportToMainDatabase")->click();
    // The box is looked up right after click() returns, so the export must show it without
    // blocking; a nested exec() would hold the test at the click.
    auto* alert = page->findChild<QMessageBox*>("exportResult");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->windowTitle(), "Export Result");
    EXPECT_EQ(alert->text(), "Failed to export: refused");
    alert->button(QMessageBox::Ok)->click();
    // Deletes objects waiting for deleteLater now. Otherwise the search by name after the second
    // export could return the first, already dismissed box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(model.middleSection(), ContentViewModel::MiddleSection::snowflake);
    EXPECT_EQ(count("manuscripts"), 0);

    allowWrites("manuscripts");
    // The second attempt uses the header button, while the first used the one named
    // exportToMainDatabase; both must lead to the same kind of report.
    button("exportToNovel")->click();
    alert = page->findChild<QMessageBox*>("exportResult");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Successfully exported 'Glass Road' to your main manuscripts.");
    alert->button(QMessageBox::Ok)->click();
    EXPECT_EQ(model.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(count("manuscripts"), 1);
}

TEST_F(SnowflakeTest, TheIntroListsPlansNewestFirstAndOpensOne) {
    model.createNewSnowflakeProject();
    // The old stamp puts this plan second, whatever the clock said when the two were created. The
    // tags in its title must reach the list as plain characters.
    execute(R"(UPDATE "snowflake_projects" SET "title" = 'Old <b>Plan</b>', "updated_at" = ? WHERE "id" = ?)",
            {kOldStamp, projectId});
    Internals::setSnowflakeProjects(model, db.fetchSnowflakeProjects());
    // Cleared so that the selection checked at the end can come from the click alone.
    model.setSelectedSnowflakeProjectId(std::nullopt);
    SnowflakeIntroView intro(model.snowflakePlanner());
    intro.resize(800, 700);
    intro.show();
    QListView* list = intro.projectList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "New Brainstorm, Step 1 of 10");
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "Old <b>Plan</b>, Step 1 of 10");
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(model.selectedSnowflakeProjectId(), projectId);
}

TEST_F(Page, CloseStoresTheTypingAndGoesBackToThePlans) {
    // Something has to be selected first, or the empty selection after closing would prove
    // nothing.
    model.setSelectedSnowflakeProjectId(projectId);
    open(1);
    auto* editor = page->findChild<PlanTextEdit*>("draftEditor");
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "A <i>thief</i>");
    button("closeProject")->click();
    EXPECT_EQ(db.fetchSnowflakeProject(projectId)->step1Logline, "A <i>thief</i>");
    EXPECT_FALSE(model.selectedSnowflakeProjectId());
}

// A step opens with the keyboard in its writing: a word typed at once, after Next Step was pressed from
// the keyboard, is the step's text, and its space does not press the button again.
TEST_F(Page, EachStepOpensWithTheKeyboardInItsWriting) {
    open(1);
    page->activateWindow();
    // Qt reports no focus widget while no window of the application is active, so the focus checks
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get(), 2000));
    // Lets the event loop run, so that focus changes queued while the page opens are done before
    // the check.
    QTest::qWait(20);
    for (const qint64 step : {1, 2}) {
        SCOPED_TRACE(step);
        // Looked up again in each round, because moving to step 2 replaces the step view together
        // with its editor.
        auto* editor = page->findChild<PlanTextEdit*>("draftEditor");
        ASSERT_TRUE(editor);
        EXPECT_EQ(QApplication::focusWidget(), editor);
        if (step == 1) {
            button("nextStep")->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button("nextStep"), Qt::Key_Space);
            handOn();
            QTest::qWait(20);
        }
    }
    // Typed into whatever has the focus, not into a known editor. If the focus had stayed on Next
    // Step, the space in "A keeper" would press it again and the stored step would be 3 instead of
    // 2.
    QTest::keyClicks(QApplication::focusWidget(), "A keeper");
    EXPECT_EQ(storedStep(), 2);
    EXPECT_EQ(page->findChild<PlanTextEdit*>("draftEditor")->toPlainText(), "A keeper");
}
