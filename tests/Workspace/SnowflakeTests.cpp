/*
 * Checks that creating and updating snowflake projects keeps the view model's list, the selected
 * id and the database rows in step. Each test acts through the view model and then reads its list
 * back, and the two success tests also compare that list with a fresh fetch. The failure test
 * refuses writes to the table and expects the earlier list and selection to survive.
 */
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

TEST_F(Workspace, NewSnowflakeProjectsJoinTheEndOfTheListAndTheLatestIsSelected) {
    vm.createNewSnowflakeProject();
    vm.createNewSnowflakeProject();
    ASSERT_EQ(vm.snowflakeProjects().size(), 2);
    const SnowflakeProject& first = vm.snowflakeProjects()[0];
    const SnowflakeProject& second = vm.snowflakeProjects()[1];
    EXPECT_EQ(first.title, "New Brainstorm");
    EXPECT_EQ(first.currentStep, 1);
    EXPECT_EQ(first.createdAt, clock);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(vm.selectedSnowflakeProjectId(), second.id);
    EXPECT_EQ(db.fetchSnowflakeProjects(), vm.snowflakeProjects());
}

TEST_F(Workspace, UpdatingASnowflakeProjectReplacesItInPlaceOrAddsItOnce) {
    vm.createNewSnowflakeProject();
    vm.createNewSnowflakeProject();
    SnowflakeProject first = vm.snowflakeProjects()[0];
    first.step1Logline = "A thief steals time.";
    vm.updateSnowflakeProject(first);
    EXPECT_EQ(vm.snowflakeProjects()[0].step1Logline, "A thief steals time.");
    // The test does not move the clock, so an update stamped with the same time as the creation
    // has to pass too.
    EXPECT_GE(vm.snowflakeProjects()[0].updatedAt, first.updatedAt);
    EXPECT_EQ(vm.snowflakeProjects().size(), 2);

    // A project without an id is stored once and joins the list, so that the planner's next
    // save of the listed project updates that row instead of adding another.
    SnowflakeProject loose;
    loose.title = "Loose";
    vm.updateSnowflakeProject(loose);
    ASSERT_EQ(vm.snowflakeProjects().size(), 3);
    // Edits the listed copy because it carries the id given on saving; loose itself still has
    // none.
    SnowflakeProject listed = vm.snowflakeProjects()[2];
    ASSERT_TRUE(listed.id);
    listed.currentStep = 4;
    vm.updateSnowflakeProject(listed);
    // Two created projects and the loose one make 3 rows; a fourth would mean the second update
    // inserted again.
    EXPECT_EQ(count("snowflake_projects"), 3);
    EXPECT_EQ(vm.snowflakeProjects()[2].currentStep, 4);
    EXPECT_EQ(db.fetchSnowflakeProjects(), vm.snowflakeProjects());
}

TEST_F(Workspace, FailedSnowflakeSavesSetErrorAndKeepTheListAndSelection) {
    vm.createNewSnowflakeProject();
    const QList<SnowflakeProject> before = vm.snowflakeProjects();
    refuseWrites("snowflake_projects");
    struct Case {
        const char* prefix;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"❌ Failed to create snowflake project: ", [&] { vm.createNewSnowflakeProject(); }},
        {"❌ Failed to update snowflake project: ", [&] { vm.updateSnowflakeProject(before[0]); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Clears the previous case's error, so the check after the run sees only this one's.
        Internals::setError(vm, {});
        c.run();
        ASSERT_TRUE(vm.error());
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(vm.error())});
        EXPECT_EQ(vm.snowflakeProjects(), before);
        EXPECT_EQ(vm.selectedSnowflakeProjectId(), before[0].id);
    }
}
