/*
 * Tests that turn a stored Snowflake plan into a book with characters, chapters and scenes. A
 * fixture constructor fills one project through the planner and the database, each test calls
 * convertProject, and the resulting rows are read back with raw SQL so that columns the model may
 * not show are compared too. Rows are joined with '|' into one string each, which makes a mismatch
 * readable as a whole. The failure test and the empty plan cover what must happen when a write is
 * refused or there is nothing to divide into chapters.
 */
#include "SnowflakeFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The plan of the conversion's edge cases: roles in any case and spacing, an empty role, a deleted
// point of view, gaps in the numbers, a blank and a spaces-only summary, negative pages.
class Conversion : public SnowflakeTest {
  protected:
    Conversion() {
        planner.updateProject(projectId, [](SnowflakeProject& p) {
            p.title = "Glass Road";
            p.step6Synopsis = "Four pages.";
        });
        // The saved copy is kept because the scenes below need the id that comes back from the
        // save.
        hero = planned("Hero", " main CHARACTER ", "Freedom", "Escape");
        planned("Foe", "protagonist", "", "");
        planned("Nobody", "", "M", "G");
        const SnowflakeCharacter gone = planned("Gone", "Antagonist", "", "");
        const struct {
            qint64 order;
            QString whatHappens, description;
            std::optional<qint64> pov;
            qint64 pages;
        } rows[] = {
            {2, "Arrival", "one two three", hero.id, 3},
            {7, "   ", "", gone.id, 3},
            {30, "Storm", "", {}, -2},
            {31, "Flight", "a b", hero.id, 5},
            {32, "Chase", "", {}, 3},
            {33, "", "", {}, 3},
            {40, "End", "", {}, 1},
        };
        // The stored numbers 2, 7, 30, 31, 32, 33, 40 count for their order alone: the conversion
        // renumbers them 1 to 7 and cuts by position, giving chapters of 3, 3 and 1 scenes.
        for (const auto& r : rows) {
            SnowflakeScene s;
            s.projectId = projectId;
            s.orderIndex = r.order;
            s.whatHappens = r.whatHappens;
            s.multiParagraphDescription = r.description;
            s.povCharacterId = r.pov;
            s.estimatedPages = r.pages;
            db.saveSnowflakeScene(s);
        }
        // Deleted after the scenes are saved, so that scene 7 is stored while its point of view
        // still exists and loses it afterwards.
        db.deleteSnowflakeCharacter(*gone.id);
    }

    // Saves one character and returns the stored value with its id set. The remaining texts are
    // built from the name, so a value that ends up with the wrong character shows in the
    // comparison; a background is given to Hero alone, which leaves the others to test an empty
    // one.
    SnowflakeCharacter planned(const QString& name, const QString& role, const QString& motivation,
                               const QString& goal) {
        SnowflakeCharacter c;
        c.projectId = projectId;
        c.name = name;
        c.role = role;
        c.motivation = motivation;
        c.goal = goal;
        c.conflict = name + " conflict";
        c.epiphany = name + " epiphany";
        c.onePageSynopsis = name + " synopsis";
        c.fullBackground = name == "Hero" ? "Raised by wolves" : "";
        return db.saveSnowflakeCharacter(c);
    }

    SnowflakeCharacter hero;
};

}  // namespace

TEST_F(Conversion, ThePlanBecomesOneBookWithCharactersChaptersOfThreeAndScenes) {
    const auto book = planner.convertProject(projectId);
    ASSERT_TRUE(book && book->id);
    // The 5 is the sum of the words in the scene descriptions: "one two three" gives 3 and "a b"
    // gives 2.
    EXPECT_EQ(
        column(
            R"(SELECT "title" || '|' || "description" || '|' || "genre" || '|' || "target_word_count" || '|' ||
                     "current_word_count" || '|' || "structure_template" || '|' || "status" FROM "manuscripts")"),
        QStringList{"Glass Road|Four pages.|Unspecified|80000|5|three_act|planning"});
    // In SQL a NULL operand makes the whole || chain NULL, so COALESCE keeps the row readable and
    // tells a NULL background from the empty one expected here. Roles come out trimmed and in
    // title case, an empty role becomes "Supporting Character", and motivation and goal are joined
    // with " | " even when both are empty.
    EXPECT_EQ(
        column(R"(SELECT "name" || '|' || "description" || '|' || "character_role" || '|' || "group" || '|' ||
                     COALESCE("background", 'NULL') || '|' || "notes" FROM "characters" ORDER BY "id")"),
        (QStringList{
            "Hero|Freedom | Escape|Main Character|Glass Road|Raised by wolves|Imported from Snowflake "
            "Incubator.\n\nConflict: Hero conflict\n\nEpiphany: Hero epiphany\n\nHero synopsis",
            "Foe| | |Protagonist|Glass Road||Imported from Snowflake Incubator.\n\nConflict: Foe "
            "conflict\n\nEpiphany: Foe epiphany\n\nFoe synopsis",
            "Nobody|M | G|Supporting Character|Glass Road||Imported from Snowflake Incubator.\n\nConflict: "
            "Nobody conflict\n\nEpiphany: Nobody epiphany\n\nNobody synopsis",
        }));
    // The LEFT JOIN keeps scenes without a point of view in the result. The spaces-only summary
    // stays as the title, while the empty one becomes "Scene 6" after its new position, not after
    // its stored number 33. Chapter word counts add up their own scenes, so chapter 2 has 2 + 0 +
    // 0.
    EXPECT_EQ(
        column(
            R"(SELECT c."title" || '|' || c."chapter_order" || '|' || c."word_count" || '|' || s."scene_order"
                     || '|' || s."title" || '|' || s."content" || '|' || s."notes" || '|' || s."word_count" || '|' ||
                     s."status" || '|' || s."revision_number" || '|' || COALESCE(p."name", 'NULL')
                     FROM "scenes" s JOIN "chapters" c ON c."id" = s."chapter_id"
                     LEFT JOIN "characters" p ON p."id" = s."pov_character_id" ORDER BY s."scene_order")"),
        (QStringList{
            "Chapter 1|1|3|1|Arrival|one two three|Estimated pages: 3|3|draft|1|Hero",
            "Chapter 1|1|3|2|   ||Estimated pages: 3|0|draft|1|NULL",
            "Chapter 1|1|3|3|Storm||Estimated pages: -2|0|draft|1|NULL",
            "Chapter 2|2|2|4|Flight|a b|Estimated pages: 5|2|draft|1|Hero",
            "Chapter 2|2|2|5|Chase||Estimated pages: 3|0|draft|1|NULL",
            "Chapter 2|2|2|6|Scene 6||Estimated pages: 3|0|draft|1|NULL",
            "Chapter 3|3|0|7|End||Estimated pages: 1|0|draft|1|NULL",
        }));
    // The plan stays as it was; the new book is loaded and selected.
    EXPECT_EQ(count("snowflake_scenes"), 7);
    ASSERT_TRUE(model.selectedManuscript());
    EXPECT_EQ(model.selectedManuscript()->id, book->id);
    // Gone was deleted before the conversion, which leaves Hero, Foe and Nobody.
    EXPECT_EQ(model.cast().characters().size(), 3);
}

TEST_F(Conversion, AFailureAtTheThirdSceneLeavesNoNewRowsAndASecondRunMakesASecondBook) {
    // The count is taken before each insert, so two scenes pass and the third aborts, at a point
    // where earlier rows of the same conversion have to be undone.
    execute(R"(CREATE TRIGGER "refuse_third_scene" BEFORE INSERT ON "scenes"
               WHEN (SELECT COUNT(*) FROM "scenes") >= 2 BEGIN SELECT RAISE(ABORT, 'disk full'); END)");
    LogCapture log;
    EXPECT_FALSE(planner.convertProject(projectId));
    ASSERT_TRUE(model.error());
    EXPECT_EQ(errorText(model.error()), "disk full");
    EXPECT_EQ(log.lines.last(), "❌ Export error: disk full");
    for (const char* table : {"manuscripts", "characters", "chapters", "scenes"})
        EXPECT_EQ(count(table), 0) << table;

    execute(R"(DROP TRIGGER "refuse_third_scene")");
    ASSERT_TRUE(planner.convertProject(projectId));
    ASSERT_TRUE(planner.convertProject(projectId));
    // Converting does not mark the plan as used: each run adds a full book, hence two equal titles
    // and 2 x 3 characters.
    EXPECT_EQ(column(R"(SELECT "title" FROM "manuscripts")"), (QStringList{"Glass Road", "Glass Road"}));
    EXPECT_EQ(count("characters"), 6);
}

// Built on the base fixture, so the plan has none of the scenes that the Conversion constructor
// adds.
TEST_F(SnowflakeTest, AnEmptyPlanBecomesABookWithoutChapters) {
    ASSERT_TRUE(planner.convertProject(projectId));
    EXPECT_EQ(count("manuscripts"), 1);
    EXPECT_EQ(count("chapters"), 0);
}
