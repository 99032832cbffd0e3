#include <gtest/gtest.h>

#include <QFile>

#include "Schema/SchemaTestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

const QString goldenPath = QStringLiteral(QUILLORY_TEST_DATA_DIR "/schema.golden.txt");

// Columns, foreign keys and indexes of every table, as SQLite reports them.
std::string schemaDump(Database& db) {
    QStringList out{
        QStringLiteral("# column: cid|name|type|notnull|dflt_value|pk"),
        QStringLiteral("# fk: id|seq|table|from|to|on_update|on_delete|match"),
        QStringLiteral("# index: seq|name|unique|origin|partial: columns"),
    };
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
            const QString row =
                rowsOf(db,
                       QStringLiteral("SELECT \"seq\", \"name\", \"unique\", \"origin\", \"partial\" "
                                      "FROM pragma_index_list(?) WHERE \"name\" = ?"),
                       {table, index})
                    .join(QString());
            const QStringList columns = rowsOf(
                db, QStringLiteral("SELECT \"name\" FROM pragma_index_info(?) ORDER BY \"seqno\""), {index});
            out.append(QStringLiteral("  index ") + row + QStringLiteral(": ") +
                       columns.join(QStringLiteral(", ")));
        }
    }
    return QString(out.join(u'\n') + u'\n').toStdString();
}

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
    if (qEnvironmentVariableIsSet("QUILLORY_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(actual.data(), qint64(actual.size()));
        GTEST_SKIP() << "golden file rewritten";
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    EXPECT_EQ(actual, file.readAll().toStdString());
}
