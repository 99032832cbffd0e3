/*
 * Pins down the layout of a new library and the migrations that lead to it. One test turns the
 * whole schema into text through schemaDump and compares it with a stored golden file, or rewrites
 * that file on request. The other opens the same directory twice and checks the log, the
 * registered migrations and those recorded in the database against one list, allIdentifiers. A
 * schema change therefore usually touches the golden file, that list and the expected log lines
 * together.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "Schema/SchemaTestSupport.h"
#include "TestDataDir.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The directory macro has to expand to a string literal, because the path is joined by literal
// concatenation at compile time.
const QString goldenPath = QStringLiteral(QUILLORY_TEST_DATA_DIR "/schema.golden.txt");

// Columns, foreign keys and indexes of every table, as SQLite reports them.
std::string schemaDump(Database& db) {
    // The legend lines are part of the compared text, so changing one also requires regenerating
    // the golden file.
    QStringList out{
        QStringLiteral("# column: cid|name|type|notnull|dflt_value|pk"),
        QStringLiteral("# fk: id|seq|table|from|to|on_update|on_delete|match"),
        QStringLiteral("# index: seq|name|unique|origin|partial: columns"),
    };
    // Sorting by name keeps the dump independent of the order in which migrations create tables.
    // The filter drops SQLite's own tables, such as sqlite_sequence, which appears as soon as a
    // table uses AUTOINCREMENT.
    const QStringList tables =
        rowsOf(db, QStringLiteral("SELECT \"name\" FROM \"sqlite_master\" WHERE \"type\" = "
                                  "'table' AND \"name\" NOT LIKE 'sqlite%' ORDER BY \"name\""));
    for (const QString& table : tables) {
        out.append(QString());
        out.append(QStringLiteral("table ") + table);
        // Ids are never reused: the declaration is only visible in the stored statement.
        const QString create = std::get<QString>(db.scalar(
            QStringLiteral("SELECT \"sql\" FROM \"sqlite_master\" WHERE \"type\" = 'table' AND \"name\" = ?"),
            {table}));
        // SQLite stores the statement as it was written and this search is case-sensitive, so the
        // keyword is found only in capitals.
        if (create.contains(QStringLiteral("AUTOINCREMENT"))) out.append(QStringLiteral("  autoincrement"));
        for (const QString& row :
             rowsOf(db,
                    QStringLiteral("SELECT \"cid\", \"name\", \"type\", \"notnull\", \"dflt_value\", \"pk\" "
                                   "FROM pragma_table_info(?)"),
                    {table}))
            out.append(QStringLiteral("  column ") + row);
        for (const QString& row :
             rowsOf(db,
                    QStringLiteral("SELECT \"id\", \"seq\", \"table\", \"from\", \"to\", \"on_update\", "
                                   "\"on_delete\", \"match\" FROM pragma_foreign_key_list(?)"),
                    {table}))
            out.append(QStringLiteral("  fk ") + row);
        for (const QString& index :
             rowsOf(db, QStringLiteral("SELECT \"name\" FROM pragma_index_list(?)"), {table})) {
            // The name picks a single row out of the table's index list, so the join merely turns
            // a one-element list into a string.
            const QString row =
                rowsOf(db,
                       QStringLiteral("SELECT \"seq\", \"name\", \"unique\", \"origin\", \"partial\" "
                                      "FROM pragma_index_list(?) WHERE \"name\" = ?"),
                       {table, index})
                    .join(QString());
            // Column order matters in an index, hence the sort by seqno: an index on (a, b) ends
            // in ": a, b" and one on (b, a) in ": b, a".
            const QStringList columns = rowsOf(
                db, QStringLiteral("SELECT \"name\" FROM pragma_index_info(?) ORDER BY \"seqno\""), {index});
            out.append(QStringLiteral("  index ") + row + QStringLiteral(": ") +
                       columns.join(QStringLiteral(", ")));
        }
    }
    return QString(out.join(u'\n') + u'\n').toStdString();
}

// Lists are compared element by element, so a new migration belongs here at the position where it
// is registered. The identifier as a whole is the key, not its number: two entries start with v3
// and two with v10.
const QStringList allIdentifiers{
    "v1",
    "v2_outline_items",
    "v3_add_character_role",
    "v3_add_location_type",
    "v4_add_location_map_coords",
    "v5_add_character_group",
    "v6_add_images_column",
    "v7_outline_pov_character",
    "v8_outline_parent_id",
    "v9_scene_versions",
    "v10_world_items",
    "v10_scene_story_date",
    "v11_writing_sessions",
    "v12_scene_chapter_notes",
    "v13_snowflake_models",
    "v14_subplots",
    "v15_magic_systems",
    "v16_deities",
    "v17_factions",
    "v18_creatures",
    "v19_technology",
    "v20_starships",
    "v21_planets",
    "v22_ai_character_traits",
    "v23_foreshadowing",
    "v24_pov_knowledge",
    "v25_scene_comments",
    "v26_session_revision_tracking",
    "v27_chapter_rewrite",
};

}  // namespace

// Any change of a table, column, type, constraint, default, reference or index shows as a diff.
// Regenerate only for a deliberate schema change: QUILLORY_UPDATE_GOLDEN=1 ./test_Schema
TEST(Schema, NewLibraryMatchesGolden) {
    TempLibrary lib;
    const std::string actual = lib.db().queue().read([](Database& db) { return schemaDump(db); });
    QFile file(goldenPath);
    // Only the presence of the variable counts, so even an empty value rewrites the file.
    if (qEnvironmentVariableIsSet("QUILLORY_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.data(), qint64(actual.size()));
        // Skipping leaves the test before the comparison, so a rewriting run is reported as
        // skipped and not as a passed check.
        GTEST_SKIP() << "golden file rewritten";
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    // The file is opened without text translation and compared byte for byte, including the
    // newline that schemaDump puts at the end.
    EXPECT_EQ(actual, file.readAll().toStdString());
}

TEST(Schema, FirstOpenLogsEachMigrationAndRecordsAllSecondOpenNothing) {
    // Declared outside the inner block so that the directory and the database in it survive until
    // the second open.
    QTemporaryDir dir;
    {
        // The capture has to exist before openAt(), which does the logging. At the end of the
        // block the database goes first and the capture after it, so the second open starts with a
        // new capture.
        LogCapture log;
        auto db = DatabaseManager::openAt(dir.path());
        // v1 and the three additions its tables already hold stay silent on a new library.
        EXPECT_EQ(migratedLines(log), (QStringList{
                                          "✅ Migrated: Created outline_items table",
                                          "✅ Migrated: Added group to characters table",
                                          "✅ Migrated: Added images to characters table",
                                          "✅ Migrated: Added images to locations table",
                                          "✅ Migrated: Added pov_character_id to outline_items table",
                                          "✅ Migrated: Added parent_id to outline_items table",
                                          "✅ Migrated: Created scene_versions table",
                                          "✅ Migrated: Created world_items table",
                                          "✅ Migrated: Added story_date_label and story_sort_key to scenes",
                                          "✅ Migrated: Created writing_sessions table",
                                          "✅ Migrated: Added notes + tags to scenes and chapters",
                                          "✅ Migrated: Created snowflake_projects, snowflake_characters, and "
                                          "snowflake_scenes tables",
                                          "✅ Migrated: Created subplots table",
                                          "✅ Migrated: v15_magic_systems",
                                          "✅ Migrated: v16_deities",
                                          "✅ Migrated: v17_factions",
                                          "✅ Migrated: v18_creatures",
                                          "✅ Migrated: v19_technology",
                                          "✅ Migrated: v20_starships",
                                          "✅ Migrated: v21_planets",
                                          "✅ Migrated: v22_ai_character_traits",
                                          "✅ Migrated: v23_foreshadowing",
                                          "✅ Migrated: v24_pov_knowledge",
                                          "✅ Migrated: v25_scene_comments",
                                          "✅ Migrated: v26_session_revision_tracking",
                                          "✅ Migrated: v27_chapter_rewrite",
                                      }));
        EXPECT_EQ(log.lines.last(), "✅ Database initialized and migrated successfully");
        // Registered and recorded migrations are checked separately: this is what the program
        // knows, while the read below shows what the database file remembers.
        EXPECT_EQ(DatabaseManager::migrator().identifiers(), allIdentifiers);
        db->queue().read([](Database& d) {
            EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(d), allIdentifiers);
            // The session back-fill finds no versions in a new library.
            EXPECT_EQ(count(d, "SELECT COUNT(*) FROM \"writing_sessions\""), 0);
        });
    }
    LogCapture log;
    auto db = DatabaseManager::openAt(dir.path());
    // The exact count means that any message added to an ordinary open shows up here, even if it
    // has nothing to do with migrations.
    EXPECT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(migratedLines(log).isEmpty());
    // The second open must leave the record as it was, with no entry lost, repeated or reordered.
    db->queue().read([](Database& d) { EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(d), allIdentifiers); });
}
