/*
 * Defines the steps that build and extend a library's SQLite schema and hands them to
 * DatabaseMigrator as an ordered list. Small step functions run the SQL constants; the migrations
 * array pairs those functions with the identifiers a library records, and
 * registerLibraryMigrations copies the array, or its first entries, into a migrator. A new library
 * runs the whole list, while an existing one runs what it has not recorded, so steps v3 to v8 look
 * at a table's columns before adding to it. Later steps use tables, columns and an index made by
 * earlier ones, so the order matters.
 */
#include "Database/Migrations.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "Platform/Log.h"

// The statements spell out what the original platform's table builders generate for the same
// definitions, so libraries from either side carry the same schema. Never edit a released
// migration: a library that recorded its identifier will not run it again.

namespace quillory {

namespace {

// Called once a step's statements have succeeded but before the migrator checks foreign keys and
// commits, so a logged line does not prove that the change was kept.
void migrated(const QString& what) {
    Log::line(QStringLiteral("✅ Migrated: ") + what);
}

// --- Table definitions, in migration order ---

// clang-format off
constexpr const char* createCharacters =
    R"(CREATE TABLE IF NOT EXISTS "characters" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL, )"
    R"("image" TEXT, )"
    R"("traits" TEXT, )"
    R"("notes" TEXT NOT NULL, )"
    R"("age" INTEGER, )"
    R"("occupation" TEXT, )"
    R"("background" TEXT, )"
    R"("personality_profile" BLOB, )"
    R"("goals" TEXT, )"
    R"("fears" TEXT, )"
    R"("secrets" TEXT, )"
    R"("speech_patterns" TEXT, )"
    R"("character_arc" BLOB, )"
    R"("questionnaire_data" BLOB, )"
    R"("visual_description" TEXT, )"
    R"("casting_notes" TEXT, )"
    R"("character_role" TEXT, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// location_type, map_x and map_y are here from the start, so the v3 and v4 steps for locations
// find them and change nothing in a library built from this definition. The images column is not,
// and v6 adds it.
constexpr const char* createLocations =
    R"(CREATE TABLE IF NOT EXISTS "locations" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL, )"
    R"("image" TEXT, )"
    R"("notes" TEXT NOT NULL, )"
    R"("location_type" TEXT, )"
    R"("map_x" DOUBLE, )"
    R"("map_y" DOUBLE, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Root of the cascades below: with foreign keys enforced, deleting a manuscript removes its
// chapters, through them their scenes, and through those the stored scene versions and comments.
constexpr const char* createManuscripts =
    R"(CREATE TABLE IF NOT EXISTS "manuscripts" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("title" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL, )"
    R"("genre" TEXT NOT NULL, )"
    R"("target_word_count" INTEGER NOT NULL, )"
    R"("current_word_count" INTEGER NOT NULL DEFAULT 0, )"
    R"("structure_template" TEXT NOT NULL, )"
    R"("status" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// chapter_order has no unique constraint, so the schema accepts two chapters of a manuscript at
// the same position; keeping the order distinct is left to the writer of the rows. The notes and
// tags columns come with v12.
constexpr const char* createChapters =
    R"(CREATE TABLE IF NOT EXISTS "chapters" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("title" TEXT NOT NULL, )"
    R"("summary" TEXT NOT NULL, )"
    R"("chapter_order" INTEGER NOT NULL, )"
    R"("word_count" INTEGER NOT NULL DEFAULT 0, )"
    R"("target_word_count" INTEGER, )"
    R"("status" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// The two references act differently: losing the chapter deletes the scene, while losing the
// point-of-view character only clears pov_character_id and keeps the text. Steps v10, v12 and v27
// add further columns, so this is not the table's final shape.
constexpr const char* createScenes =
    R"(CREATE TABLE IF NOT EXISTS "scenes" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("chapter_id" INTEGER NOT NULL REFERENCES "chapters"("id") ON DELETE CASCADE, )"
    R"("title" TEXT NOT NULL, )"
    R"("content" TEXT NOT NULL, )"
    R"("summary" TEXT NOT NULL, )"
    R"("purpose" TEXT NOT NULL, )"
    R"("conflict" TEXT NOT NULL, )"
    R"("pov_character_id" INTEGER REFERENCES "characters"("id") ON DELETE SET NULL, )"
    R"("scene_order" INTEGER NOT NULL, )"
    R"("word_count" INTEGER NOT NULL DEFAULT 0, )"
    R"("status" TEXT NOT NULL, )"
    R"("beats" TEXT, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Deleting either character deletes the row. The pair is neither unique nor ordered here, so (1,
// 2) and (2, 1) can both be stored, and the same pair can appear more than once.
constexpr const char* createRelationships =
    R"(CREATE TABLE IF NOT EXISTS "relationships" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("character_a_id" INTEGER NOT NULL REFERENCES "characters"("id") ON DELETE CASCADE, )"
    R"("character_b_id" INTEGER NOT NULL REFERENCES "characters"("id") ON DELETE CASCADE, )"
    R"("relationship_type" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL, )"
    R"("tags" TEXT, )"
    R"("intensity" INTEGER NOT NULL DEFAULT 5, )"
    R"("status" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Deleting a linked chapter clears linked_chapter_id and keeps the outline item. pov_character_id
// and parent_id are missing here because v7 and v8 add them.
constexpr const char* createOutlineItems =
    R"(CREATE TABLE IF NOT EXISTS "outline_items" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("title" TEXT NOT NULL, )"
    R"("synopsis" TEXT NOT NULL, )"
    R"("type" TEXT NOT NULL, )"
    R"("tension" TEXT NOT NULL, )"
    R"("order_index" INTEGER NOT NULL, )"
    R"("linked_chapter_id" INTEGER REFERENCES "chapters"("id") ON DELETE SET NULL))";

// v26 works out writing gains from word_count, created_at and scene_id, taking the first ten
// characters of created_at as the day, so those columns must keep their meaning and format up to
// that step.
constexpr const char* createSceneVersions =
    R"(CREATE TABLE IF NOT EXISTS "scene_versions" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("scene_id" INTEGER NOT NULL REFERENCES "scenes"("id") ON DELETE CASCADE, )"
    R"("content" TEXT NOT NULL, )"
    R"("word_count" INTEGER NOT NULL, )"
    R"("label" TEXT, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("is_manual_snapshot" BOOLEAN NOT NULL DEFAULT 0))";

// Has no reference to manuscripts, unlike the world-building tables from v15 on that carry a
// manuscript_id, so these rows stay when a manuscript is deleted.
constexpr const char* createWorldItems =
    R"(CREATE TABLE IF NOT EXISTS "world_items" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("name" TEXT NOT NULL, )"
    R"("category" TEXT NOT NULL, )"
    R"("definition" TEXT NOT NULL, )"
    R"("content" TEXT NOT NULL, )"
    R"("tags" TEXT, )"
    R"("related_items" TEXT, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// A deleted manuscript leaves its sessions behind with a NULL manuscript_id, so the words written
// on a day are not lost with it. words_revised is added by v26.
constexpr const char* createWritingSessions =
    R"(CREATE TABLE IF NOT EXISTS "writing_sessions" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("date" TEXT NOT NULL, )"
    R"("manuscript_id" INTEGER REFERENCES "manuscripts"("id") ON DELETE SET NULL, )"
    R"("words_written" INTEGER NOT NULL DEFAULT 0, )"
    R"("duration_seconds" INTEGER NOT NULL DEFAULT 0, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Allows one row per day and manuscript, and is the conflict target v26's upsert needs. SQLite
// treats NULLs in a unique index as distinct, so when two manuscripts with sessions on the same
// day are deleted, both rows can turn to NULL without colliding.
constexpr const char* createWritingSessionsIndex =
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "writing_sessions_date_ms" ON "writing_sessions"("date", "manuscript_id"))";

// The step texts are NOT NULL and have no default, so an insert must supply all four, if only as
// empty strings; current_step alone may be left out and starts at 1.
constexpr const char* createSnowflakeProjects =
    R"(CREATE TABLE IF NOT EXISTS "snowflake_projects" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("title" TEXT NOT NULL, )"
    R"("step1_logline" TEXT NOT NULL, )"
    R"("step2_paragraph" TEXT NOT NULL, )"
    R"("step4_synopsis" TEXT NOT NULL, )"
    R"("step6_synopsis" TEXT NOT NULL, )"
    R"("current_step" INTEGER NOT NULL DEFAULT 1, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Separate from the characters table: rows belong to a project, not a manuscript, and go when the
// project is deleted.
constexpr const char* createSnowflakeCharacters =
    R"(CREATE TABLE IF NOT EXISTS "snowflake_characters" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("project_id" INTEGER NOT NULL REFERENCES "snowflake_projects"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("role" TEXT NOT NULL, )"
    R"("motivation" TEXT NOT NULL, )"
    R"("goal" TEXT NOT NULL, )"
    R"("conflict" TEXT NOT NULL, )"
    R"("epiphany" TEXT NOT NULL, )"
    R"("one_paragraph_summary" TEXT NOT NULL, )"
    R"("one_page_synopsis" TEXT NOT NULL, )"
    R"("full_background" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// pov_character_id points at snowflake_characters, not characters, so an id from the main cast
// must not be stored here. Deleting that planner character clears the field and keeps the scene.
constexpr const char* createSnowflakeScenes =
    R"(CREATE TABLE IF NOT EXISTS "snowflake_scenes" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("project_id" INTEGER NOT NULL REFERENCES "snowflake_projects"("id") ON DELETE CASCADE, )"
    R"("order_index" INTEGER NOT NULL, )"
    R"("pov_character_id" INTEGER REFERENCES "snowflake_characters"("id") ON DELETE SET NULL, )"
    R"("what_happens" TEXT NOT NULL, )"
    R"("estimated_pages" INTEGER NOT NULL, )"
    R"("multi_paragraph_description" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// character_ids is plain TEXT without REFERENCES, so SQLite neither checks the ids in it nor
// updates it when a character is deleted. The same holds for the other _ids TEXT columns in the
// tables below.
constexpr const char* createSubplots =
    R"(CREATE TABLE IF NOT EXISTS "subplots" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL, )"
    R"("color" TEXT NOT NULL, )"
    R"("arc_position" TEXT NOT NULL, )"
    R"("character_ids" TEXT NOT NULL, )"
    R"("priority" INTEGER NOT NULL, )"
    R"("target_scene_count" INTEGER, )"
    R"("tags" TEXT NOT NULL, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// The text columns default to an empty string and rules to the empty JSON array '[]', so a reader
// gets valid values instead of NULL from a row that was inserted with little more than a name.
constexpr const char* createMagicSystems =
    R"(CREATE TABLE IF NOT EXISTS "magic_systems" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("source" TEXT NOT NULL DEFAULT '', )"
    R"("cost" TEXT NOT NULL DEFAULT '', )"
    R"("limitations" TEXT NOT NULL DEFAULT '', )"
    R"("visual_effects" TEXT NOT NULL DEFAULT '', )"
    R"("cultural_perception" TEXT NOT NULL DEFAULT '', )"
    R"("rules" TEXT NOT NULL DEFAULT '[]', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Tied to a manuscript only through its magic system, so deleting the manuscript reaches these
// rows in two cascades: first the system, then its abilities.
constexpr const char* createMagicAbilities =
    R"(CREATE TABLE IF NOT EXISTS "magic_abilities" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("magic_system_id" INTEGER NOT NULL REFERENCES "magic_systems"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("power_level" INTEGER NOT NULL DEFAULT 5, )"
    R"("casting_time" TEXT NOT NULL DEFAULT '', )"
    R"("range_text" TEXT NOT NULL DEFAULT '', )"
    R"("duration" TEXT NOT NULL DEFAULT '', )"
    R"("cost" TEXT NOT NULL DEFAULT '', )"
    R"("side_effects" TEXT NOT NULL DEFAULT '', )"
    R"("character_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// An insert needs only manuscript_id, name and the two timestamps; the other columns have
// defaults.
constexpr const char* createDeities =
    R"(CREATE TABLE IF NOT EXISTS "deities" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("title" TEXT NOT NULL DEFAULT '', )"
    R"("domain" TEXT NOT NULL DEFAULT '', )"
    R"("alignment" TEXT NOT NULL DEFAULT 'Neutral', )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("symbols" TEXT NOT NULL DEFAULT '[]', )"
    R"("holy_sites" TEXT NOT NULL DEFAULT '[]', )"
    R"("followers" TEXT NOT NULL DEFAULT '[]', )"
    R"("myths" TEXT NOT NULL DEFAULT '', )"
    R"("powers" TEXT NOT NULL DEFAULT '', )"
    R"("appearance" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// relationships defaults to '{}', an object, while the id and symbol columns default to '[]', a
// list; a reader must not parse them alike. The two strength and wealth columns start at 5, and no
// CHECK limits their range.
constexpr const char* createFactions =
    R"(CREATE TABLE IF NOT EXISTS "factions" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("faction_type" TEXT NOT NULL DEFAULT 'Kingdom', )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("government_type" TEXT NOT NULL DEFAULT '', )"
    R"("leader_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("territory_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("resources" TEXT NOT NULL DEFAULT '', )"
    R"("military_strength" INTEGER NOT NULL DEFAULT 5, )"
    R"("wealth_level" INTEGER NOT NULL DEFAULT 5, )"
    R"("relationships" TEXT NOT NULL DEFAULT '{}', )"
    R"("goals" TEXT NOT NULL DEFAULT '', )"
    R"("secrets" TEXT NOT NULL DEFAULT '', )"
    R"("symbols" TEXT NOT NULL DEFAULT '[]', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// habitat_ids, abilities and weaknesses start as empty JSON arrays. As with factions, the schema
// sets no bounds on threat_level, so a value out of range is stored as given.
constexpr const char* createCreatures =
    R"(CREATE TABLE IF NOT EXISTS "creatures" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("species" TEXT NOT NULL DEFAULT '', )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("habitat_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("behavior" TEXT NOT NULL DEFAULT '', )"
    R"("intelligence_level" TEXT NOT NULL DEFAULT 'Animal', )"
    R"("threat_level" INTEGER NOT NULL DEFAULT 5, )"
    R"("size_category" TEXT NOT NULL DEFAULT 'Medium', )"
    R"("abilities" TEXT NOT NULL DEFAULT '[]', )"
    R"("weaknesses" TEXT NOT NULL DEFAULT '[]', )"
    R"("diet" TEXT NOT NULL DEFAULT '', )"
    R"("lifespan" TEXT NOT NULL DEFAULT '', )"
    R"("appearance" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// v19 to v23 were written without IF NOT EXISTS; a table of that name already present fails them.
constexpr const char* createTechnologies =
    R"(CREATE TABLE "technologies" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("category" TEXT NOT NULL DEFAULT 'General', )"
    R"("tech_level" INTEGER NOT NULL DEFAULT 5, )"
    R"("scientific_principle" TEXT NOT NULL DEFAULT '', )"
    R"("limitations" TEXT NOT NULL DEFAULT '', )"
    R"("energy_requirements" TEXT NOT NULL DEFAULT '', )"
    R"("side_effects" TEXT NOT NULL DEFAULT '', )"
    R"("inventor" TEXT NOT NULL DEFAULT '', )"
    R"("year_invented" TEXT NOT NULL DEFAULT '', )"
    R"("availability" TEXT NOT NULL DEFAULT 'Common', )"
    R"("related_tech_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// The numeric columns are NOT NULL with a default of 0, so a length or capacity that was left out
// reads the same as one entered as 0. BOOLEAN has numeric affinity in SQLite, so ftl_capable holds
// 0 or 1 as a number.
constexpr const char* createStarships =
    R"(CREATE TABLE "starships" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("designation" TEXT NOT NULL DEFAULT '', )"
    R"("ship_class" TEXT NOT NULL DEFAULT '', )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("length_meters" DOUBLE NOT NULL DEFAULT 0, )"
    R"("crew_capacity" INTEGER NOT NULL DEFAULT 0, )"
    R"("passenger_capacity" INTEGER NOT NULL DEFAULT 0, )"
    R"("cargo_capacity_tons" DOUBLE NOT NULL DEFAULT 0, )"
    R"("max_speed" TEXT NOT NULL DEFAULT '', )"
    R"("ftl_capable" BOOLEAN NOT NULL DEFAULT 0, )"
    R"("ftl_type" TEXT NOT NULL DEFAULT '', )"
    R"("armament" TEXT NOT NULL DEFAULT '[]', )"
    R"("defensive_systems" TEXT NOT NULL DEFAULT '[]', )"
    R"("special_features" TEXT NOT NULL DEFAULT '[]', )"
    R"("current_location" TEXT NOT NULL DEFAULT '', )"
    R"("crew_member_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("affiliation" TEXT NOT NULL DEFAULT '', )"
    R"("status" TEXT NOT NULL DEFAULT 'Active', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Left-out values are not uniformly zero: gravity becomes 1.0, day_length_hours 24 and
// year_length_days 365, while diameter_km and population become 0.
constexpr const char* createPlanets =
    R"(CREATE TABLE "planets" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("name" TEXT NOT NULL, )"
    R"("system_name" TEXT NOT NULL DEFAULT '', )"
    R"("planet_type" TEXT NOT NULL DEFAULT 'Terrestrial', )"
    R"("description" TEXT NOT NULL DEFAULT '', )"
    R"("diameter_km" DOUBLE NOT NULL DEFAULT 0, )"
    R"("gravity" DOUBLE NOT NULL DEFAULT 1.0, )"
    R"("atmosphere" TEXT NOT NULL DEFAULT '', )"
    R"("atmosphere_breathable" BOOLEAN NOT NULL DEFAULT 0, )"
    R"("temperature_range" TEXT NOT NULL DEFAULT '', )"
    R"("day_length_hours" DOUBLE NOT NULL DEFAULT 24, )"
    R"("year_length_days" DOUBLE NOT NULL DEFAULT 365, )"
    R"("moons" TEXT NOT NULL DEFAULT '[]', )"
    R"("population" INTEGER NOT NULL DEFAULT 0, )"
    R"("dominant_species" TEXT NOT NULL DEFAULT '', )"
    R"("government_type" TEXT NOT NULL DEFAULT '', )"
    R"("tech_level" INTEGER NOT NULL DEFAULT 5, )"
    R"("resources" TEXT NOT NULL DEFAULT '[]', )"
    R"("hazards" TEXT NOT NULL DEFAULT '[]', )"
    R"("notable_locations" TEXT NOT NULL DEFAULT '[]', )"
    R"("affiliation" TEXT NOT NULL DEFAULT '', )"
    R"("coordinates" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// UNIQUE on character_id makes this an optional one-to-one extension of characters: a second row
// for the same character is rejected, so a save must update the existing row. The row goes with
// its character.
constexpr const char* createAICharacterTraits =
    R"(CREATE TABLE "ai_character_traits" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("character_id" INTEGER NOT NULL UNIQUE REFERENCES "characters"("id") ON DELETE CASCADE, )"
    R"("ai_type" TEXT NOT NULL DEFAULT 'Android', )"
    R"("processing_speed" INTEGER NOT NULL DEFAULT 5, )"
    R"("memory_capacity" TEXT NOT NULL DEFAULT '', )"
    R"("emotion_capability" BOOLEAN NOT NULL DEFAULT 0, )"
    R"("self_awareness" BOOLEAN NOT NULL DEFAULT 1, )"
    R"("learning_rate" INTEGER NOT NULL DEFAULT 5, )"
    R"("ethical_constraints" TEXT NOT NULL DEFAULT '[]', )"
    R"("physical_form" TEXT NOT NULL DEFAULT '', )"
    R"("power_source" TEXT NOT NULL DEFAULT '', )"
    R"("weaknesses" TEXT NOT NULL DEFAULT '[]', )"
    R"("special_abilities" TEXT NOT NULL DEFAULT '[]', )"
    R"("origin" TEXT NOT NULL DEFAULT '', )"
    R"("activation_date" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// The two scene references differ on purpose of meaning: without its setup scene the row is
// deleted, but a lost payoff scene only sets payoff_scene_id to NULL. status is not touched by
// that, so it can still hold the value it had while the payoff existed.
constexpr const char* createForeshadowing =
    R"(CREATE TABLE "foreshadowing" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("setup_scene_id" INTEGER NOT NULL REFERENCES "scenes"("id") ON DELETE CASCADE, )"
    R"("payoff_scene_id" INTEGER REFERENCES "scenes"("id") ON DELETE SET NULL, )"
    R"("hint_text" TEXT NOT NULL, )"
    R"("category" TEXT NOT NULL DEFAULT 'General', )"
    R"("status" TEXT NOT NULL DEFAULT 'planted', )"
    R"("notes" TEXT NOT NULL DEFAULT '', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Deleting the scene keeps the entry and clears scene_id; only deleting the manuscript removes it.
constexpr const char* createPovKnowledgeEntries =
    R"(CREATE TABLE IF NOT EXISTS "pov_knowledge_entries" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("manuscript_id" INTEGER NOT NULL REFERENCES "manuscripts"("id") ON DELETE CASCADE, )"
    R"("scene_id" INTEGER REFERENCES "scenes"("id") ON DELETE SET NULL, )"
    R"("title" TEXT NOT NULL, )"
    R"("notes" TEXT NOT NULL DEFAULT '', )"
    R"("known_by_character_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("unknown_to_character_ids" TEXT NOT NULL DEFAULT '[]', )"
    R"("category" TEXT NOT NULL DEFAULT 'Secret', )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// range_location and range_length have no default, so an insert must say where the comment sits;
// quoted_text and body may be left out.
constexpr const char* createSceneComments =
    R"(CREATE TABLE IF NOT EXISTS "scene_comments" ()"
    R"("id" INTEGER PRIMARY KEY AUTOINCREMENT, )"
    R"("scene_id" INTEGER NOT NULL REFERENCES "scenes"("id") ON DELETE CASCADE, )"
    R"("range_location" INTEGER NOT NULL, )"
    R"("range_length" INTEGER NOT NULL, )"
    R"("quoted_text" TEXT NOT NULL DEFAULT '', )"
    R"("body" TEXT NOT NULL DEFAULT '', )"
    R"("is_resolved" BOOLEAN NOT NULL DEFAULT 0, )"
    R"("created_at" DATETIME NOT NULL, )"
    R"("updated_at" DATETIME NOT NULL))";

// Not unique, as a scene may have many comments. It also spares SQLite a scan of the whole table
// when a scene is deleted and its comments must be found for the cascade.
constexpr const char* createSceneCommentsIndex =
    R"(CREATE INDEX IF NOT EXISTS "idx_scene_comments_scene" ON "scene_comments"("scene_id"))";
// clang-format on

// --- v1: the story core ---

void v1(Database& db) {
    // A no-op inside the migration's transaction; enforcement comes from the connection.
    db.execute("PRAGMA foreign_keys = ON");
    // Parents come before the tables that refer to them, although SQLite does not look up a
    // REFERENCES target when creating a table. Because of IF NOT EXISTS, a table already present
    // keeps its older columns, which is why the v3 to v8 steps check for theirs.
    for (const char* sql : {createCharacters, createLocations, createManuscripts, createChapters,
                            createScenes, createRelationships})
        db.execute(sql);
}

// --- v2 to v12: outline, versions, world bible, sessions and later columns ---

void v2OutlineItems(Database& db) {
    // An outline_items table that already exists is left as it is; v7 and v8 then add whichever of
    // their columns it lacks.
    db.execute(createOutlineItems);
    migrated(QStringLiteral("Created outline_items table"));
}

// The older definitions some libraries were made with lacked these columns; others already have them.
void ifColumnMissing(Database& db, const char* table, const char* column,
                     std::initializer_list<const char*> statements, const char* what) {
    db.invalidateSchemaCache();  // an earlier statement may have altered the table
    // Returning here still counts as success: the migrator records the identifier, and the check
    // is not repeated on the next open. Only the log line is left out.
    if (db.columnsOf(QString::fromLatin1(table)).contains(QString::fromLatin1(column), Qt::CaseSensitive))
        return;
    // The statements share the migration's transaction, so if the second one fails the column
    // added by the first is rolled back too.
    for (const char* sql : statements) db.execute(sql);
    migrated(QString::fromLatin1(what));
}

// Does nothing in a library whose characters table came from v1 above, since that definition
// already has the column.
void v3AddCharacterRole(Database& db) {
    ifColumnMissing(db, "characters", "character_role",
                    {R"(ALTER TABLE "characters" ADD COLUMN "character_role" TEXT)"},
                    "Added character_role to characters table");
}

// Shares the number v3 with the step before it but has its own identifier, so each is recorded,
// and can be pending, separately.
void v3AddLocationType(Database& db) {
    ifColumnMissing(db, "locations", "location_type",
                    {R"(ALTER TABLE "locations" ADD COLUMN "location_type" TEXT)"},
                    "Added location_type to locations table");
}

void v4AddLocationMapCoords(Database& db) {
    // Only map_x is tested: a table that has it is taken as already migrated.
    ifColumnMissing(db, "locations", "map_x",
                    {R"(ALTER TABLE "locations" ADD COLUMN "map_x" DOUBLE)",
                     R"(ALTER TABLE "locations" ADD COLUMN "map_y" DOUBLE)"},
                    "Added map coordinates to locations table");
}

// group is an SQL keyword, so the column name must stay quoted in any statement that uses it.
// createCharacters lacks it, so new libraries get it from this step too.
void v5AddCharacterGroup(Database& db) {
    ifColumnMissing(db, "characters", "group", {R"(ALTER TABLE "characters" ADD COLUMN "group" TEXT)"},
                    "Added group to characters table");
}

// For example, an image of a.png gives an images value of ["a.png"]. Rows whose image is NULL or
// empty are left out by the WHERE clause and keep images as NULL, so readers must accept NULL as
// well as a list.
void v6AddImagesColumn(Database& db) {
    // The single older file name becomes a one-element list, copied verbatim; only right after the
    // column was added, so a library that already had the column keeps its lists.
    ifColumnMissing(
        db, "characters", "images",
        {R"(ALTER TABLE "characters" ADD COLUMN "images" TEXT)",
         R"(UPDATE characters SET images = '["' || image || '"]' WHERE image IS NOT NULL AND image != '')"},
        "Added images to characters table");
    // Tested apart from characters, so a library that has the column in one table still gets it,
    // with the copy, in the other.
    ifColumnMissing(
        db, "locations", "images",
        {R"(ALTER TABLE "locations" ADD COLUMN "images" TEXT)",
         R"(UPDATE locations SET images = '["' || image || '"]' WHERE image IS NOT NULL AND image != '')"},
        "Added images to locations table");
}

// Added without REFERENCES, unlike pov_character_id in scenes: deleting the character leaves its
// id here, and foreign_key_check does not look at it. Readers must expect an id that matches no
// row.
void v7OutlinePovCharacter(Database& db) {
    ifColumnMissing(db, "outline_items", "pov_character_id",
                    {R"(ALTER TABLE "outline_items" ADD COLUMN "pov_character_id" INTEGER)"},
                    "Added pov_character_id to outline_items table");
}

// Also a bare integer: existing items start with NULL, and SQLite does not clear or cascade
// anything through this column.
void v8OutlineParentId(Database& db) {
    ifColumnMissing(db, "outline_items", "parent_id",
                    {R"(ALTER TABLE "outline_items" ADD COLUMN "parent_id" INTEGER)"},
                    "Added parent_id to outline_items table");
}

// Must run before v26, which reads this table, and v27, which alters it.
void v9SceneVersions(Database& db) {
    db.execute(createSceneVersions);
    migrated(QStringLiteral("Created scene_versions table"));
}

void v10WorldItems(Database& db) {
    db.execute(createWorldItems);
    migrated(QStringLiteral("Created world_items table"));
}

// From here on columns are added without a check, so a table that already has one makes SQLite
// report a duplicate column, and the run stops with the step rolled back. Existing scenes get NULL
// in both columns.
void v10SceneStoryDate(Database& db) {
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "story_date_label" TEXT)");
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "story_sort_key" INTEGER)");
    migrated(QStringLiteral("Added story_date_label and story_sort_key to scenes"));
}

void v11WritingSessions(Database& db) {
    db.execute(createWritingSessions);
    // Needs the table from the line before, and must be in place before v26 runs.
    db.execute(createWritingSessionsIndex);
    migrated(QStringLiteral("Created writing_sessions table"));
}

// SQLite accepts a NOT NULL column on an existing table only with a non-NULL default, which is
// also what the rows already there will read: empty notes and an empty tag list. All four changes
// succeed or fail as one step.
void v12SceneChapterNotes(Database& db) {
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "notes" TEXT NOT NULL DEFAULT '')");
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "tags" TEXT NOT NULL DEFAULT '[]')");
    db.execute(R"(ALTER TABLE "chapters" ADD COLUMN "notes" TEXT NOT NULL DEFAULT '')");
    db.execute(R"(ALTER TABLE "chapters" ADD COLUMN "tags" TEXT NOT NULL DEFAULT '[]')");
    migrated(QStringLiteral("Added notes + tags to scenes and chapters"));
}

// --- v13 to v15: Snowflake planner, subplots, magic ---

void v13SnowflakeModels(Database& db) {
    // Projects come first and scenes last, following the references: characters point at projects,
    // and scenes at both.
    db.execute(createSnowflakeProjects);
    db.execute(createSnowflakeCharacters);
    db.execute(createSnowflakeScenes);
    migrated(QStringLiteral("Created snowflake_projects, snowflake_characters, and snowflake_scenes tables"));
}

void v14Subplots(Database& db) {
    db.execute(createSubplots);
    migrated(QStringLiteral("Created subplots table"));
}

// Creates the parent table and its child in one step, so no library can have recorded v15 with
// only one of them made by it. The log gets the identifier instead of a description.
void v15MagicSystems(Database& db) {
    db.execute(createMagicSystems);
    db.execute(createMagicAbilities);
    migrated(QStringLiteral("v15_magic_systems"));
}

// --- v16 to v25: world-building tables, one each ---

// Migrations 18 to 26 create one table and log their own identifier.
template <const char* const* Sql, const char* Identifier>
void createOneTable(Database& db) {
    // Sql is the address of a constant, hence the dereference: a template argument may not point
    // at a string literal, but it may point at a named static object that holds such a pointer.
    // Each table thus gets its own plain function, which the array below can store without a
    // capture.
    db.execute(*Sql);
    migrated(QString::fromLatin1(Identifier));
}

void v25SceneComments(Database& db) {
    db.execute(createSceneComments);
    // Separate from the table's statement, but in the same transaction, so the table is not
    // committed without it.
    db.execute(createSceneCommentsIndex);
    migrated(QStringLiteral("v25_scene_comments"));
}

// --- v26, v27: revision tracking ---

// Books the word gains of the stored versions as writing sessions, per UTC day and manuscript.
constexpr const char* sessionBackfill =
    R"(    WITH deltas AS (
        SELECT substr(sv.created_at, 1, 10) AS day,
               c.manuscript_id              AS ms_id,
               MAX(sv.word_count - COALESCE(
                   LAG(sv.word_count) OVER (
                       PARTITION BY sv.scene_id ORDER BY sv.created_at, sv.id
                   ), 0), 0)                AS gain
          FROM scene_versions sv
          JOIN scenes   s ON s.id = sv.scene_id
          JOIN chapters c ON c.id = s.chapter_id
         WHERE c.manuscript_id IS NOT NULL
    )
    INSERT INTO writing_sessions
        (date, manuscript_id, words_written, words_revised,
         duration_seconds, created_at, updated_at)
    SELECT day, ms_id, SUM(gain), 0, 0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP
      FROM deltas
     WHERE 1
     GROUP BY day, ms_id
    HAVING SUM(gain) > 0
    ON CONFLICT(date, manuscript_id) DO UPDATE SET
        words_written = MAX(writing_sessions.words_written, excluded.words_written),
        updated_at    = excluded.updated_at)";

// Worked example: versions of one scene with 100, 250, 200 and 260 words give gains of 100, 150, 0
// and 60. The first counts in full because LAG has no earlier row and COALESCE supplies 0; the
// drop to 200 counts as 0, not -50. If all fall on one day, that day gets 310.
void v26SessionRevisionTracking(Database& db) {
    // Must precede the backfill, whose INSERT names words_revised. Sessions already stored read 0.
    db.execute(R"(ALTER TABLE "writing_sessions" ADD COLUMN "words_revised" INTEGER NOT NULL DEFAULT 0)");
    // On a day that already has a session, the larger figure wins instead of the sum: 200 becomes
    // 310, while 400 stays 400, so words are not counted twice. HAVING drops days without any
    // gain. WHERE 1 filters nothing but must stay, because without a WHERE clause SQLite's parser
    // may take the ON of ON CONFLICT for a join condition.
    db.execute(sessionBackfill);
    migrated(QStringLiteral("v26_session_revision_tracking"));
}

// The defaults differ: existing scenes start at revision 1, while versions stored before this step
// get 0, so those older versions do not pass for part of revision 1. rewrite_baseline_version_id
// starts as NULL and has no REFERENCES, so deleting a version does not clear it.
void v27ChapterRewrite(Database& db) {
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "revision_number" INTEGER NOT NULL DEFAULT 1)");
    db.execute(R"(ALTER TABLE "scenes" ADD COLUMN "rewrite_baseline_version_id" INTEGER)");
    db.execute(R"(ALTER TABLE "scene_versions" ADD COLUMN "revision_number" INTEGER NOT NULL DEFAULT 0)");
    migrated(QStringLiteral("v27_chapter_rewrite"));
}

// Named arrays, since string literals cannot be template arguments. One array serves both as the
// recorded identifier and as createOneTable's log text, so the two cannot drift apart.
constexpr char v16[] = "v16_deities";
constexpr char v17[] = "v17_factions";
constexpr char v18[] = "v18_creatures";
constexpr char v19[] = "v19_technology";
constexpr char v20[] = "v20_starships";
constexpr char v21[] = "v21_planets";
constexpr char v22[] = "v22_ai_character_traits";
constexpr char v23[] = "v23_foreshadowing";
constexpr char v24[] = "v24_pov_knowledge";

// Position decides the order, not the number in the name: v3 and v10 occur twice, so v16 is the
// 18th entry and v27 the 29th. Add new steps at the end and raise the size with them; one placed
// earlier would run late in existing libraries and early in new ones. Renaming or removing an
// entry makes refuseUnknown reject libraries that recorded the old identifier.
constexpr std::array<LibraryMigration, 29> migrations{{
    {"v1", v1},
    {"v2_outline_items", v2OutlineItems},
    {"v3_add_character_role", v3AddCharacterRole},
    {"v3_add_location_type", v3AddLocationType},
    {"v4_add_location_map_coords", v4AddLocationMapCoords},
    {"v5_add_character_group", v5AddCharacterGroup},
    {"v6_add_images_column", v6AddImagesColumn},
    {"v7_outline_pov_character", v7OutlinePovCharacter},
    {"v8_outline_parent_id", v8OutlineParentId},
    {"v9_scene_versions", v9SceneVersions},
    {"v10_world_items", v10WorldItems},
    {"v10_scene_story_date", v10SceneStoryDate},
    {"v11_writing_sessions", v11WritingSessions},
    {"v12_scene_chapter_notes", v12SceneChapterNotes},
    {"v13_snowflake_models", v13SnowflakeModels},
    {"v14_subplots", v14Subplots},
    {"v15_magic_systems", v15MagicSystems},
    {v16, createOneTable<&createDeities, v16>},
    {v17, createOneTable<&createFactions, v17>},
    {v18, createOneTable<&createCreatures, v18>},
    {v19, createOneTable<&createTechnologies, v19>},
    {v20, createOneTable<&createStarships, v20>},
    {v21, createOneTable<&createPlanets, v21>},
    {v22, createOneTable<&createAICharacterTraits, v22>},
    {v23, createOneTable<&createForeshadowing, v23>},
    {v24, createOneTable<&createPovKnowledgeEntries, v24>},
    {"v25_scene_comments", v25SceneComments},
    {"v26_session_revision_tracking", v26SessionRevisionTracking},
    {"v27_chapter_rewrite", v27ChapterRewrite},
}};

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const LibraryMigration> libraryMigrations() {
    return migrations;
}

// Registers the full list; the overload with a count does the work.
void registerLibraryMigrations(DatabaseMigrator& migrator) {
    registerLibraryMigrations(migrator, migrations.size());
}

// count is a number of entries, not a version: 4 ends with v3_add_location_type, and 0 registers
// nothing. A migrator filled this way refuses a library that has recorded any later step.
void registerLibraryMigrations(DatabaseMigrator& migrator, std::size_t count) {
    // The clamp is needed because first() has undefined behaviour when asked for more elements
    // than the span holds; a larger count simply registers everything.
    for (const LibraryMigration& m : libraryMigrations().first(std::min(count, migrations.size())))
        migrator.registerMigration(QString::fromLatin1(m.identifier), m.apply);
}

}  // namespace quillory
