/*
 * Checks what the finished schema does when rows are deleted or break a constraint. populate fills
 * a new library with linked rows whose ids are predictable, and both tests start from it. The
 * deletion cases each run one DELETE and then count the remaining rows or look at the references
 * left in them, which separates cascading links from cleared ones and from plain numbers that
 * merely hold an id. The last test runs inserts against the same data and expects each to be
 * accepted or refused.
 */
#include <gtest/gtest.h>

#include "Schema/SchemaTestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// One row of every kind, linked to each other. Ids in a new library start at 1:
// manuscripts 1 (everything) and 2 (chapter 3, scene 3); chapters 1 and 2 of manuscript 1;
// characters 1 to 3; scenes 1 (pov 1) and 2 (pov 2) in chapter 1.
void populate(Database& db) {
    const qint64 m1 = addManuscript(db);
    const qint64 m2 = addManuscript(db);
    const qint64 c1 = addChapter(db, m1);
    addChapter(db, m1);
    const qint64 c3 = addChapter(db, m2);
    // Declarators are initialised from left to right, so a, b and c reliably receive ids 1, 2 and
    // 3.
    const qint64 a = addCharacter(db), b = addCharacter(db), c = addCharacter(db);
    const qint64 s1 = addScene(db, c1, a);
    const qint64 s2 = addScene(db, c1, b);
    const qint64 s3 = addScene(db, c3);
    // One version per scene, but comments only for the first two, so deleting manuscript 1 leaves
    // one version and no comments.
    for (qint64 s : {s1, s2, s3})
        insertRow(db, "scene_versions", {{"scene_id", s}, {"content", QString()}, {"word_count", qint64(1)}});
    for (qint64 s : {s1, s2})
        insertRow(db, "scene_comments",
                  {{"scene_id", s}, {"range_location", qint64(0)}, {"range_length", qint64(1)}});
    // Each manuscript has one item linked to its own chapter, so that item 2 survives when
    // manuscript 1 is deleted.
    for (auto [m, chapter] : {std::pair{m1, c1}, std::pair{m2, c3}})
        insertRow(db, "outline_items",
                  {{"manuscript_id", m},
                   {"title", QString("Act")},
                   {"synopsis", QString()},
                   {"type", QString()},
                   {"tension", QString()},
                   {"order_index", qint64(0)},
                   {"linked_chapter_id", chapter}});
    // These hold ids but are not references.
    db.execute(R"(UPDATE "outline_items" SET "pov_character_id" = ?, "parent_id" = 2 WHERE "id" = 1)", {a});
    // Session ids follow the manuscripts: session 1 belongs to manuscript 1 and session 2 to
    // manuscript 2, as the checks assume.
    for (qint64 m : {m1, m2})
        insertRow(db, "writing_sessions", {{"date", QString("2024-03-05")}, {"manuscript_id", m}});
    // The pairs form a ring, 1-2, 2-3 and 3-1, so each character appears once on either side.
    // Deleting character 1 must remove two rows and leave 2-3.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
        insertRow(db, "relationships",
                  {{"character_a_id", x},
                   {"character_b_id", y},
                   {"relationship_type", QString()},
                   {"description", QString()},
                   {"status", QString()}});
    insertRow(db, "ai_character_traits", {{"character_id", a}});
    insertRow(db, "subplots",
              {{"manuscript_id", m1},
               {"name", QString("B")},
               {"description", QString()},
               {"color", QString()},
               {"arc_position", QString()},
               {"character_ids", QString("[]")},
               {"priority", qint64(0)},
               {"tags", QString("[]")}});
    // The ability refers only to its system and not to the manuscript, so its disappearance along
    // with manuscript 1 proves a cascade over two levels.
    const qint64 magic = insertRow(db, "magic_systems", {{"manuscript_id", m1}, {"name", QString("Runes")}});
    insertRow(db, "magic_abilities", {{"magic_system_id", magic}, {"name", QString("Ward")}});
    for (const char* table : {"deities", "factions", "creatures", "technologies", "starships", "planets"})
        insertRow(db, table, {{"manuscript_id", m1}, {"name", QString("X")}});
    // Foreshadowing 1 is set up in scene 1 and paid off in scene 2; foreshadowing 2 the other way round.
    for (auto [setup, payoff] : {std::pair{s1, s2}, std::pair{s2, s1}})
        insertRow(db, "foreshadowing",
                  {{"manuscript_id", m1},
                   {"setup_scene_id", setup},
                   {"payoff_scene_id", payoff},
                   {"hint_text", QString("A gun")}});
    // Names both a manuscript and a scene, and the two links behave differently: deleting the
    // manuscript removes the entry, deleting the scene only clears scene_id.
    insertRow(db, "pov_knowledge_entries",
              {{"manuscript_id", m1}, {"scene_id", s1}, {"title", QString("Secret")}});
    // The snowflake tables refer to one another but to no manuscript, so they have deletion cases
    // of their own.
    const qint64 project = insertRow(db, "snowflake_projects",
                                     {{"title", QString("P")},
                                      {"step1_logline", QString()},
                                      {"step2_paragraph", QString()},
                                      {"step4_synopsis", QString()},
                                      {"step6_synopsis", QString()}});
    const qint64 sfCharacter = insertRow(db, "snowflake_characters",
                                         {{"project_id", project},
                                          {"name", QString("N")},
                                          {"role", QString()},
                                          {"motivation", QString()},
                                          {"goal", QString()},
                                          {"conflict", QString()},
                                          {"epiphany", QString()},
                                          {"one_paragraph_summary", QString()},
                                          {"one_page_synopsis", QString()},
                                          {"full_background", QString()}});
    // Here pov_character_id points to snowflake_characters, not to characters as it does in
    // scenes.
    insertRow(db, "snowflake_scenes",
              {{"project_id", project},
               {"order_index", qint64(0)},
               {"pov_character_id", sfCharacter},
               {"what_happens", QString()},
               {"estimated_pages", qint64(1)},
               {"multi_paragraph_description", QString()}});
}

// The query must yield a single number: a row count, an id, or the 1 or 0 of an IS NULL test.
struct Check {
    const char* sql;
    qint64 expected;
};

// One DELETE with the state expected after it; the ids in the statements are those that populate
// produces.
struct DeleteCase {
    const char* name;
    const char* deletion;
    std::vector<Check> checks;
};

void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

// Manuscript 1 takes chapters 1 and 2 and scenes 1 and 2 with it, leaving chapter 3, scene 3 and
// its version. Its writing session stays with a cleared manuscript, and the three characters stay
// because they belong to no manuscript. Deleting scene 1 removes the foreshadowing set up there,
// while the one paid off there only loses its payoff. In outline_items, parent_id and
// pov_character_id keep their values even when the row they name is gone.
const DeleteCase deleteCases[] = {
    {"Manuscript",
     R"(DELETE FROM "manuscripts" WHERE "id" = 1)",
     {
         {R"(SELECT COUNT(*) FROM "chapters")", 1},
         {R"(SELECT COUNT(*) FROM "scenes")", 1},
         {R"(SELECT COUNT(*) FROM "scene_versions")", 1},
         {R"(SELECT COUNT(*) FROM "scene_comments")", 0},
         {R"(SELECT COUNT(*) FROM "outline_items")", 1},
         {R"(SELECT COUNT(*) FROM "writing_sessions")", 2},
         {R"(SELECT "manuscript_id" IS NULL FROM "writing_sessions" WHERE "id" = 1)", 1},
         {R"(SELECT "manuscript_id" FROM "writing_sessions" WHERE "id" = 2)", 2},
         {R"(SELECT COUNT(*) FROM "subplots")", 0},
         {R"(SELECT COUNT(*) FROM "magic_systems")", 0},
         {R"(SELECT COUNT(*) FROM "magic_abilities")", 0},
         {R"(SELECT COUNT(*) FROM "deities")", 0},
         {R"(SELECT COUNT(*) FROM "factions")", 0},
         {R"(SELECT COUNT(*) FROM "creatures")", 0},
         {R"(SELECT COUNT(*) FROM "technologies")", 0},
         {R"(SELECT COUNT(*) FROM "starships")", 0},
         {R"(SELECT COUNT(*) FROM "planets")", 0},
         {R"(SELECT COUNT(*) FROM "foreshadowing")", 0},
         {R"(SELECT COUNT(*) FROM "pov_knowledge_entries")", 0},
         {R"(SELECT COUNT(*) FROM "characters")", 3},
     }},
    {"Chapter",
     R"(DELETE FROM "chapters" WHERE "id" = 1)",
     {
         {R"(SELECT COUNT(*) FROM "scenes")", 1},
         {R"(SELECT COUNT(*) FROM "outline_items")", 2},
         {R"(SELECT "linked_chapter_id" IS NULL FROM "outline_items" WHERE "id" = 1)", 1},
     }},
    {"Character",
     R"(DELETE FROM "characters" WHERE "id" = 1)",
     {
         {R"(SELECT "pov_character_id" IS NULL FROM "scenes" WHERE "id" = 1)", 1},
         {R"(SELECT "pov_character_id" FROM "scenes" WHERE "id" = 2)", 2},
         // Either side of a relationship takes it along.
         {R"(SELECT COUNT(*) FROM "relationships")", 1},
         {R"(SELECT "character_a_id" FROM "relationships")", 2},
         {R"(SELECT COUNT(*) FROM "ai_character_traits")", 0},
         {R"(SELECT "pov_character_id" FROM "outline_items" WHERE "id" = 1)", 1},
     }},
    {"Scene",
     R"(DELETE FROM "scenes" WHERE "id" = 1)",
     {
         {R"(SELECT COUNT(*) FROM "scene_comments")", 1},
         {R"(SELECT COUNT(*) FROM "scene_versions")", 2},
         {R"(SELECT COUNT(*) FROM "foreshadowing")", 1},
         {R"(SELECT "payoff_scene_id" IS NULL FROM "foreshadowing" WHERE "id" = 2)", 1},
         {R"(SELECT COUNT(*) FROM "pov_knowledge_entries" WHERE "scene_id" IS NULL)", 1},
     }},
    {"OutlineParent",
     R"(DELETE FROM "outline_items" WHERE "id" = 2)",
     {
         {R"(SELECT "parent_id" FROM "outline_items" WHERE "id" = 1)", 2},
     }},
    {"SnowflakeProject",
     R"(DELETE FROM "snowflake_projects")",
     {
         {R"(SELECT COUNT(*) FROM "snowflake_characters")", 0},
         {R"(SELECT COUNT(*) FROM "snowflake_scenes")", 0},
     }},
    {"SnowflakeCharacter",
     R"(DELETE FROM "snowflake_characters")",
     {
         {R"(SELECT COUNT(*) FROM "snowflake_scenes" WHERE "pov_character_id" IS NULL)", 1},
     }},
};

class Deleting : public testing::TestWithParam<DeleteCase> {};

}  // namespace

TEST_P(Deleting, CascadesOrClearsReferencesAsDeclared) {
    const DeleteCase& c = GetParam();
    // Each case gets a new library, since the fixed ids in the statements hold only when numbering
    // starts from 1.
    TempLibrary lib;
    lib.db().writeTransaction([&](Database& db) {
        populate(db);
        // Runs in the transaction that inserted the rows, while the checks below read only after
        // it has been committed.
        db.execute(c.deletion);
    });
    lib.db().queue().read([&](Database& db) {
        for (const Check& check : c.checks) EXPECT_EQ(count(db, check.sql), check.expected) << check.sql;
    });
}

INSTANTIATE_TEST_SUITE_P(Schema, Deleting, testing::ValuesIn(deleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Schema, UniqueAndForeignKeyConstraintsHold) {
    TempLibrary lib;
    // The rows are needed for the conflicts: character 1 already has its traits, and manuscript 1
    // already has a session on 2024-03-05.
    lib.db().writeTransaction(populate);
    // The first two statements repeat a key that must be unique. SQLite treats NULLs as distinct
    // in a unique index, so the two sessions without a manuscript go in together. The last one
    // names manuscript 99, which does not exist, and so violates the foreign key.
    const struct {
        const char* sql;
        bool accepted;
    } cases[] = {
        {R"(INSERT INTO "ai_character_traits" ("character_id", "created_at", "updated_at") VALUES (1, 'x', 'x'))",
         false},
        {R"(INSERT INTO "writing_sessions" ("date", "manuscript_id", "created_at", "updated_at")
            VALUES ('2024-03-05', 1, 'x', 'x'))",
         false},
        // Rows without a manuscript never conflict with each other.
        {R"(INSERT INTO "writing_sessions" ("date", "manuscript_id", "created_at", "updated_at")
            VALUES ('2024-03-05', NULL, 'x', 'x'), ('2024-03-05', NULL, 'x', 'x'))",
         true},
        {R"(INSERT INTO "chapters" ("manuscript_id", "title", "summary", "chapter_order", "status", "created_at",
            "updated_at") VALUES (99, '', '', 0, '', 'x', 'x'))",
         false},
    };
    // Every statement has a transaction to itself, so a refused insert is not mixed with the next
    // one. All of them share one library.
    for (const auto& c : cases) {
        if (c.accepted)
            EXPECT_NO_THROW(lib.db().writeTransaction([&](Database& db) { db.execute(c.sql); })) << c.sql;
        else
            EXPECT_THROW(lib.db().writeTransaction([&](Database& db) { db.execute(c.sql); }), SQLiteError)
                << c.sql;
    }
}
