/*
 * Drives the planner with no screen in between: edits go in through planner calls, and the outcome
 * is read back from the database, the model's list or the log. AI requests are asynchronous, so a
 * test keeps the string that outcome() returns and waits until it is no longer empty before it
 * looks at stored text. Failures are brought about by refusing writes, by a trigger or by an error
 * reply from the fake server, and the tests then check that stored data stayed as it was.
 */
#include "SnowflakeFixture.h"

using namespace quillory;
using namespace quillory::test;
using SnowflakePrompts::CharacterStep;
using SnowflakePrompts::TextStep;

// The raw SQL goes round the model, so its list is out of date when updateProject runs. An edit
// made on the list's copy would write the old step and title back over 5 and "Stored".
TEST_F(SnowflakeTest, AProjectChangeAppliesToTheStoredRowAndAFailureKeepsTheList) {
    // The list still holds step 1 while the stored row moved on: a text save must not take it back.
    execute(R"(UPDATE "snowflake_projects" SET "current_step" = 5, "title" = 'Stored' WHERE "id" = ?)",
            {projectId});
    const auto stored = planner.updateProject(projectId, [](SnowflakeProject& p) { p.step1Logline = "L"; });
    ASSERT_TRUE(stored);
    EXPECT_EQ(
        column(
            R"(SELECT "current_step" || '|' || "title" || '|' || "step1_logline" FROM "snowflake_projects")"),
        QStringList{"5|Stored|L"});
    // The list takes in the whole stored row, so it also picks up the step and title that the raw
    // SQL wrote.
    EXPECT_EQ(model.snowflakeProjects(), QList<SnowflakeProject>{*stored});

    refuseWrites("snowflake_projects");
    LogCapture log;
    // A refused write gives a false result, sets the model's error and logs one line. The list
    // must still equal the earlier row, so step 6 may not show there before the store has accepted
    // it.
    EXPECT_FALSE(planner.updateProject(projectId, [](SnowflakeProject& p) { p.currentStep = 6; }));
    ASSERT_TRUE(model.error());
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to update snowflake project: " + errorText(model.error())});
    EXPECT_EQ(model.snowflakeProjects(), QList<SnowflakeProject>{*stored});
}

TEST_F(SnowflakeTest, CharactersAreAddedWithDefaultsEditedFieldByFieldAndDeleted) {
    const auto added = planner.addCharacter(projectId);
    ASSERT_TRUE(added && added->id);
    // The eight text fields after the name are joined with no separator, so "||" in the result
    // means that they are all empty. A NULL in one of them would turn the whole joined value into
    // NULL, and column() would return "NULL" instead.
    EXPECT_EQ(
        column(R"(SELECT "name" || '|' || "role" || "motivation" || "goal" || "conflict" || "epiphany" ||
                     "one_paragraph_summary" || "one_page_synopsis" || "full_background" || '|' || "project_id"
                     FROM "snowflake_characters")"),
        QStringList{"New Character||" + QString::number(projectId)});

    // Two edits of different fields from screens holding older copies both stay.
    planner.updateCharacter(*added->id, [](SnowflakeCharacter& c) { c.goal = "Win"; });
    // The edit works on the row as stored at that moment. Had it started from the copy in added,
    // which has no goal, "Win" would be lost here.
    planner.updateCharacter(*added->id, [](SnowflakeCharacter& c) { c.onePageSynopsis = "POV"; });
    const SnowflakeCharacter now = *db.fetchSnowflakeCharacter(*added->id);
    EXPECT_EQ(now.goal, "Win");
    EXPECT_EQ(now.onePageSynopsis, "POV");

    EXPECT_TRUE(planner.deleteCharacter(*added->id));
    EXPECT_EQ(count("snowflake_characters"), 0);
}

TEST_F(SnowflakeTest, FailedCharacterStoresReachTheBarWithTheirLogLines) {
    const SnowflakeCharacter mara = character("Mara");
    refuseWrites("snowflake_characters");
    struct Case {
        const char* prefix;
        std::function<bool()> run;
    };
    // The prefixes belong to the log lines; the part after them must match the text of the error
    // the model holds. The two calls that return a record are reduced to bool so that one loop can
    // run the three cases.
    const Case cases[] = {
        {"Failed to add character: ", [&] { return bool(planner.addCharacter(projectId)); }},
        {"Failed to save: ",
         [&] {
             return bool(planner.updateCharacter(*mara.id, [](SnowflakeCharacter& c) { c.goal = "x"; }));
         }},
        {"Failed to delete character: ", [&] { return planner.deleteCharacter(*mara.id); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Clears the error of the case before, so that the check below proves this case set its
        // own.
        Internals::setError(model, {});
        EXPECT_FALSE(c.run());
        ASSERT_TRUE(model.error()) << c.prefix;
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(model.error())});
    }
    // Compares the whole record: neither the new goal nor the deletion got through.
    EXPECT_EQ(*db.fetchSnowflakeCharacter(*mara.id), mara);
}

TEST_F(SnowflakeTest, ScenesKeepTheirNumbersOneToNWritingOnlyChangedRows) {
    // The numbers leave a gap on purpose. The scene added next gets the highest number plus one, 5
    // + 1 = 6, where counting rows would give 4.
    for (qint64 order : {1, 2, 5}) scene(order, QString::number(order));
    const auto added = planner.addScene(projectId);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->orderIndex, 6);
    EXPECT_EQ(added->estimatedPages, 3);
    EXPECT_FALSE(added->povCharacterId);

    // Deleting "2" renumbers 5 → 2 and 6 → 3; row 1 is not written.
    execute(R"(UPDATE "snowflake_scenes" SET "updated_at" = ?)", {kOldStamp});
    const QList<SnowflakeScene> rows = db.fetchSnowflakeScenes(projectId);
    ASSERT_TRUE(planner.deleteScene(*rows[1].id));
    EXPECT_EQ(sceneOrders(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(sceneTexts(), (QStringList{"1", "5", ""}));
    EXPECT_EQ(column(R"(SELECT "updated_at" FROM "snowflake_scenes" ORDER BY "order_index")")[0], kOldStamp);

    // The last of four dragged to the top.
    scene(4, "4");
    // Positions count from 0, unlike the stored numbers: row 3 is the scene "4", and 0 puts it
    // before the first. The moved rows come back as the full list of four.
    const auto moved = planner.moveScenes(projectId, 3, 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(sceneOrders(), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(sceneTexts(), (QStringList{"4", "1", "5", ""}));
    EXPECT_EQ(moved->size(), 4);

    // Down: the first before the end.
    planner.moveScenes(projectId, 0, 4);
    // The target is a gap counted before the row is taken out, so 4 in a list of four means after
    // the last row. "4", "1", "5", "" becomes "1", "5", "", "4".
    EXPECT_EQ(sceneTexts(), (QStringList{"1", "5", "", "4"}));
}

TEST_F(SnowflakeTest, AFailedRenumberingChangesNoRow) {
    for (qint64 order : {1, 2, 3}) scene(order, QString::number(order));
    execute(R"(CREATE TRIGGER "refuse_third" BEFORE UPDATE ON "snowflake_scenes" WHEN NEW."what_happens" = '1'
               BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    // Moving "3" to the top changes three numbers: "3" from 3 to 1, "1" from 1 to 2 and "2" from 2
    // to 3. The trigger refuses just the row "1", so the other two may not keep their new numbers
    // either, or the order would hold a duplicate or a gap.
    EXPECT_FALSE(planner.moveScenes(projectId, 2, 0));
    EXPECT_TRUE(model.error());
    EXPECT_EQ(sceneTexts(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(sceneOrders(), (QList<qint64>{1, 2, 3}));
}

TEST_F(SnowflakeTest, TextStepRepliesMergeByTheStepsRules) {
    struct Case {
        TextStep step;
        QString draft, reply, merged;
    };
    // The logline step puts its heading above the reply even when the draft is empty, which leaves
    // two line breaks at the start. The paragraph step stores the bare reply over an empty draft.
    // The heading differs from step to step.
    const Case cases[] = {
        {TextStep::logline, "idea", "L1", "idea\n\n--- AI Suggestions ---\nL1"},
        {TextStep::logline, "", "L1", "\n\n--- AI Suggestions ---\nL1"},
        {TextStep::paragraph, "", "R", "R"},
        {TextStep::paragraph, "mine", "R", "mine\n\n--- AI Suggestion ---\nR"},
        {TextStep::onePageSynopsis, "s", "R", "s\n\n--- AI Drafted Synopsis ---\nR"},
        {TextStep::fourPageSynopsis, "s", "R", "s\n\n--- AI Expanded Draft ---\nR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnowflakePrompts::mergeReply(c.step, c.draft, c.reply), c.merged) << c.draft.toStdString();

    // Step 6 sends the fixed text and the one-page synopsis in the instruction; step 1 sends nothing
    // for an empty draft.
    project.step4Synopsis = "ONE PAGE";
    // The synopsis was set on the local copy and not saved, so finding it in the prompt shows that
    // the request reads the project it is given. The plan has no characters yet, and the prompt
    // then leaves out their heading too.
    const auto sent = outcome(planner.requestTextStep(TextStep::fourPageSynopsis, project, "draft"));
    ASSERT_TRUE(waitFor([&] { return !sent->isEmpty(); }));
    EXPECT_TRUE(sentPrompt().contains("TEXT: \"Please expand this.\"")) << sentPrompt().toStdString();
    EXPECT_TRUE(sentPrompt().contains("Synopsis: \"ONE PAGE\""));
    EXPECT_FALSE(sentPrompt().contains("Character details"));
    // The refusal still arrives through the future, as a failed outcome. The server's count stays
    // at 1, the request sent just before.
    const auto none = outcome(planner.requestTextStep(TextStep::logline, project, ""));
    ASSERT_TRUE(waitFor([&] { return !none->isEmpty(); }));
    EXPECT_TRUE(none->startsWith("failed"));
    EXPECT_EQ(server.requests().size(), 1);
}

// Their blurbs promise the character summaries (step 4) and details from steps 3 and 5 (step 6).
TEST_F(SnowflakeTest, TheSynopsisStepsSendTheCharactersTheirBlurbsPromiseWithinTheBudget) {
    SnowflakeCharacter hero = character("Hero");
    hero.goal = "find the well";
    hero.oneParagraphSummary = "SUMMARY OF HERO";
    hero.onePageSynopsis = "POV OF HERO";
    db.saveSnowflakeCharacter(hero);
    SnowflakeCharacter rival = character("Rival");
    // One summary three times the budget forces a cut. The prompt must stay under twice the budget
    // and still name both characters, so the long text is shortened and its owner is not dropped.
    rival.oneParagraphSummary = QString(3 * SnowflakePrompts::characterBudget, u'x');
    db.saveSnowflakeCharacter(rival);
    SnowflakeProject project = *db.fetchSnowflakeProject(projectId);
    project.step2Paragraph = "PARAGRAPH";
    project.step4Synopsis = "ONE PAGE";
    const struct {
        TextStep step;
        QStringList sent, notSent;
    } cases[] = {
        {TextStep::onePageSynopsis,
         {"Paragraph: \"PARAGRAPH\"", "Character Summaries (Step 3):", "Name: Hero", "Goal: find the well",
          "Summary: SUMMARY OF HERO", "Name: Rival"},
         {"POV OF HERO"}},
        {TextStep::fourPageSynopsis,
         {"Synopsis: \"ONE PAGE\"", "Character details (Steps 3 and 5):", "Summary: SUMMARY OF HERO",
          "POV Synopsis: POV OF HERO", "Name: Rival"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.step));
        const auto sent = outcome(planner.requestTextStep(c.step, project, "draft"));
        ASSERT_TRUE(waitFor([&] { return !sent->isEmpty(); }));
        const QString prompt = sentPrompt();
        for (const QString& part : c.sent) EXPECT_TRUE(prompt.contains(part)) << part.toStdString();
        for (const QString& part : c.notSent) EXPECT_FALSE(prompt.contains(part)) << part.toStdString();
        EXPECT_LT(prompt.size(), 2 * SnowflakePrompts::characterBudget);
        reply("ok");
    }
}

TEST_F(SnowflakeTest, CharacterRepliesLandOnTheirOwnCharacterAfterTypingElsewhere) {
    const SnowflakeCharacter a = character("A");
    const SnowflakeCharacter b = character("B");
    reply("Ideas for A");
    // The reply can't land before waitFor runs the event loop, so the two edits below happen while
    // the request is under way. The reply must then be merged into A's row as it stands on
    // arrival: merging into a copy taken here would wipe out "typed".
    const auto done = outcome(planner.requestCharacterText(CharacterStep::summary, *a.id));
    // Meanwhile the writer switched to B and typed A's step-5 synopsis elsewhere.
    planner.updateCharacter(*b.id, [](SnowflakeCharacter& c) { c.goal = "B goal"; });
    planner.updateCharacter(*a.id, [](SnowflakeCharacter& c) { c.onePageSynopsis = "typed"; });
    ASSERT_TRUE(waitFor([&] { return !done->isEmpty(); }));
    EXPECT_EQ(*done, "ok");
    EXPECT_TRUE(sentPrompt().contains("Character Name: A"));
    const SnowflakeCharacter storedA = *db.fetchSnowflakeCharacter(*a.id);
    EXPECT_EQ(storedA.oneParagraphSummary, "\n\n--- AI Brainstorming ---\nIdeas for A");
    EXPECT_EQ(storedA.onePageSynopsis, "typed");
    EXPECT_EQ(db.fetchSnowflakeCharacter(*b.id)->oneParagraphSummary, "");
    EXPECT_EQ(db.fetchSnowflakeCharacter(*b.id)->goal, "B goal");
}

TEST_F(SnowflakeTest, RepliesForGoneRecordsAndFailedRequestsWriteNothing) {
    const SnowflakeCharacter a = character("A");
    // The character is deleted before its reply is handled. Either outcome is accepted, but
    // storing the reply may not bring the row back.
    const auto orphan = outcome(planner.requestCharacterText(CharacterStep::chart, *a.id));
    planner.deleteCharacter(*a.id);
    ASSERT_TRUE(waitFor([&] { return !orphan->isEmpty(); }));
    EXPECT_EQ(count("snowflake_characters"), 0);

    const SnowflakeScene s = scene(1, "A duel");
    failAI();
    const auto failed = outcome(planner.requestSceneOutline(*s.id));
    ASSERT_TRUE(waitFor([&] { return !failed->isEmpty(); }));
    EXPECT_TRUE(failed->startsWith("failed: ")) << failed->toStdString();
    EXPECT_EQ(db.fetchSnowflakeScene(*s.id)->multiParagraphDescription, "");
    // A failed AI request is reported through its future alone. The model's error stays empty,
    // unlike after a refused write.
    EXPECT_FALSE(model.error());

    reply("Outline");
    const auto outlined = outcome(planner.requestSceneOutline(*s.id));
    ASSERT_TRUE(waitFor([&] { return !outlined->isEmpty(); }));
    EXPECT_TRUE(
        sentPrompt().contains("The user is outlining Scene 1 of their novel.\nShort description: A duel"));
    EXPECT_EQ(db.fetchSnowflakeScene(*s.id)->multiParagraphDescription, "\n\n--- AI Brainstorm ---\nOutline");
}
