/*
 * Checks that libraries with older layouts reach the current schema with their data carried over.
 * Both parameterised suites go through upgrade, which builds a file up to a chosen migration, lets
 * the case change or fill it, and reopens it with every migration. One suite varies the columns
 * already present and compares log lines, column order and converted image values; the other
 * varies scene versions and existing sessions and compares the computed daily word counts. Results
 * are read from the file after it has been opened once more.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Schema/SchemaTestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A library written by an older version: the migrations through `last`, then `reshape`; then it is
// opened with all migrations. Returns the "✅ Migrated: " lines of that opening.
QStringList upgrade(const QString& folder, const QString& last,
                    const std::function<void(Database&)>& reshape) {
    DatabaseManager::openAt(folder, migratorThrough(last))->writeTransaction(reshape);
    // Capturing begins after the older library has been built, so the lines of the migrations
    // through `last` stay out of the result.
    LogCapture log;
    DatabaseManager::openAt(folder);
    return migratedLines(log);
}

// ALTER TABLE ADD COLUMN appends to the end of a table, so the last n names, in order, show which
// columns were added and in what sequence.
QStringList lastColumns(Database& db, const QString& table, qsizetype n) {
    // Drops remembered column lists first, so that the comparison uses the layout the file has
    // now.
    db.invalidateSchemaCache();
    const QStringList& columns = db.columnsOf(table);
    return columns.mid(columns.size() - n);
}

// Ordering by id returns the values in the order the rows were inserted, which is what lets the
// expected lists line up with the inserted images.
QStringList column(Database& db, const QString& table, const QString& name) {
    return rowsOf(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY \"id\"")
                          .arg(Database::quoted(name), Database::quoted(table)));
}

// The cases list these lines in the order the migrations log them and compare them letter for
// letter. A line is expected only where something was really added.
const QString roleLine = "✅ Migrated: Added character_role to characters table";
const QString typeLine = "✅ Migrated: Added location_type to locations table";
const QString coordsLine = "✅ Migrated: Added map coordinates to locations table";
const QString groupLine = "✅ Migrated: Added group to characters table";
const QString charImagesLine = "✅ Migrated: Added images to characters table";
const QString locImagesLine = "✅ Migrated: Added images to locations table";
const QString povLine = "✅ Migrated: Added pov_character_id to outline_items table";
const QString parentLine = "✅ Migrated: Added parent_id to outline_items table";

struct LayoutCase {
    const char* name;
    std::vector<const char*> reshape;  // applied to the layout of the first two migrations
    QStringList conditionalLog;        // lines of migrations 3 to 9
    // Pairs a table with the tail of its column list; the length of the list decides how many
    // columns are compared.
    std::vector<std::pair<QString, QStringList>> lastColumns;
    QStringList absentLocationColumns;
    QStringList characterImages;  // of the images 'p.jpg', NULL, '' and 'a"b.jpg'
    QStringList locationImages;   // of the images 'm.png' and NULL
};

// An image name becomes a list with one entry, so 'p.jpg' turns into ["p.jpg"]. NULL and the empty
// text both leave the new column NULL.
const QStringList filledCharacterImages{R"(["p.jpg"])", "NULL", "NULL", R"(["a"b.jpg"])"};
const QStringList filledLocationImages{R"(["m.png"])", "NULL"};

// The coordinates depend on map_x alone: with only map_y dropped, no coordinates line is logged
// and map_y stays absent, while dropping both brings both back. In the last case parent_id exists
// beforehand, so pov_character_id ends up behind it instead of in front.
const LayoutCase layoutCases[] = {
    {"CharactersWithoutRoleLocationsWithoutMapY",
     {R"(ALTER TABLE "characters" DROP COLUMN "character_role")",
      R"(ALTER TABLE "locations" DROP COLUMN "map_y")"},
     {roleLine, groupLine, charImagesLine, locImagesLine, povLine, parentLine},
     {{"characters", {"updated_at", "character_role", "group", "images"}},
      {"locations", {"map_x", "created_at", "updated_at", "images"}}},
     {"map_y"},
     filledCharacterImages,
     filledLocationImages},
    {"LocationsWithoutTypeAndCoordinates",
     {R"(ALTER TABLE "locations" DROP COLUMN "location_type")",
      R"(ALTER TABLE "locations" DROP COLUMN "map_x")", R"(ALTER TABLE "locations" DROP COLUMN "map_y")"},
     {typeLine, coordsLine, groupLine, charImagesLine, locImagesLine, povLine, parentLine},
     {{"locations", {"updated_at", "location_type", "map_x", "map_y", "images"}},
      {"characters", {"character_role", "created_at", "updated_at", "group", "images"}}},
     {},
     filledCharacterImages,
     filledLocationImages},
    // An older definition already created these: nothing is added and the characters' back-fill never runs.
    {"LaterColumnsAlreadyPresent",
     {R"(ALTER TABLE "characters" ADD COLUMN "group" TEXT)",
      R"(ALTER TABLE "characters" ADD COLUMN "images" TEXT)",
      R"(ALTER TABLE "outline_items" ADD COLUMN "parent_id" INTEGER)"},
     {locImagesLine, povLine},
     {{"characters", {"updated_at", "group", "images"}},
      {"outline_items", {"linked_chapter_id", "parent_id", "pov_character_id"}}},
     {},
     {"NULL", "NULL", "NULL", "NULL"},
     filledLocationImages},
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class OlderLayout : public testing::TestWithParam<LayoutCase> {};

}  // namespace

TEST_P(OlderLayout, GainsMissingColumnsOnceWithImageBackfill) {
    const LayoutCase& c = GetParam();
    QTemporaryDir dir;
    const QStringList log = upgrade(dir.path(), "v2_outline_items", [&](Database& db) {
        // The layout is changed before rows go in, so the inserts already meet the older columns
        // and the back-fill finds data written under that layout.
        for (const char* sql : c.reshape) db.execute(sql);
        // A default SqlValue stores NULL, whereas one made from an empty QString stores an empty
        // text; the back-fill has to cope with both.
        for (const SqlValue& image :
             {SqlValue(QString("p.jpg")), SqlValue(), SqlValue(QString()), SqlValue(QString(R"(a"b.jpg)"))})
            addCharacter(db, image);
        for (const SqlValue& image : {SqlValue(QString("m.png")), SqlValue()})
            insertRow(db, "locations",
                      {{"name", QString("Port")},
                       {"description", QString()},
                       {"notes", QString()},
                       {"image", image}});
    });
    // Migrations 10 to 29 log their 20 lines after the conditional ones.
    ASSERT_EQ(log.size(), c.conditionalLog.size() + 20);
    EXPECT_EQ(log.mid(0, c.conditionalLog.size()), c.conditionalLog);
    // The first case has 6 conditional lines, so this reads index 6 of 26. The size check above is
    // an assertion because a shorter list would make this index invalid.
    EXPECT_EQ(log[c.conditionalLog.size()], "✅ Migrated: Created scene_versions table");

    auto db = DatabaseManager::openAt(dir.path());
    db->queue().read([&](Database& d) {
        for (const auto& [table, expected] : c.lastColumns)
            EXPECT_EQ(lastColumns(d, table, expected.size()), expected) << table.toStdString();
        for (const QString& absent : c.absentLocationColumns)
            EXPECT_FALSE(d.columnsOf("locations").contains(absent)) << absent.toStdString();
        EXPECT_EQ(column(d, "characters", "images"), c.characterImages);
        EXPECT_EQ(column(d, "locations", "images"), c.locationImages);
        // A conditional migration counts as applied even if it found its column present, so the
        // identifiers are complete in every case, whatever was logged.
        EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(d), DatabaseManager::migrator().identifiers());
    });
}

INSTANTIATE_TEST_SUITE_P(Migrations, OlderLayout, testing::ValuesIn(layoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// One saved state of a scene; words is the total at that moment, not the gain, which the migration
// derives from consecutive versions.
struct Version {
    int scene;  // 0 and 1 belong to manuscript 1, 2 to manuscript 2
    const char* createdAt;
    qint64 words;
};

// A session row that is already in the file before the back-fill and may share its date and
// manuscript with computed gains.
struct ExistingSession {
    const char* date;
    qint64 manuscript;
    qint64 words;
};

struct BackfillCase {
    const char* name;
    std::vector<Version> versions;
    std::vector<ExistingSession> existing;
    // date|manuscript_id|words_written|words_revised|duration_seconds|created_at|updated_at, where "now"
    // is a time in SQLite's CURRENT_TIMESTAMP form
    QStringList sessions;
};

// Ends in milliseconds, unlike the CURRENT_TIMESTAMP form, so the query below can tell an
// untouched time from one written by the migration.
const char* const before = "2024-03-05 08:00:00.000";

// A scene's first version counts in full and later ones only by their increase: 100, 250, 200, 300
// gives 100 + 150 + 0 + 100 = 350. An existing row keeps the larger count, so 500 stays and 200
// becomes 350; updated_at is renewed in both cases. The comparison reaches across days: 250 after
// the previous day's 100 books 150, and 240 after 250 books nothing.
const BackfillCase backfillCases[] = {
    {"GainsOfOneSceneOnOneDay",
     {{0, "2024-03-05 09:00:00.000", 100},
      {0, "2024-03-05 10:00:00.000", 250},
      {0, "2024-03-05 11:00:00.000", 200},
      {0, "2024-03-05 12:00:00.000", 300}},
     {},
     {"2024-03-05|1|350|0|0|now|now"}},
    {"ExistingLargerRowKeepsItsCount",
     {{0, "2024-03-05 09:00:00.000", 100},
      {0, "2024-03-05 10:00:00.000", 250},
      {0, "2024-03-05 11:00:00.000", 200},
      {0, "2024-03-05 12:00:00.000", 300}},
     {{"2024-03-05", 1, 500}},
     {"2024-03-05|1|500|0|60|2024-03-05 08:00:00.000|now"}},
    {"ExistingSmallerRowIsRaised",
     {{0, "2024-03-05 09:00:00.000", 100},
      {0, "2024-03-05 10:00:00.000", 250},
      {0, "2024-03-05 11:00:00.000", 200},
      {0, "2024-03-05 12:00:00.000", 300}},
     {{"2024-03-05", 1, 200}, {"2024-03-04", 1, 10}},
     {"2024-03-04|1|10|0|60|2024-03-05 08:00:00.000|2024-03-05 08:00:00.000",
      "2024-03-05|1|350|0|60|2024-03-05 08:00:00.000|now"}},
    {"OneRowPerManuscript",
     {{0, "2024-03-05 09:00:00.000", 100}, {2, "2024-03-05 09:30:00.000", 40}},
     {},
     {"2024-03-05|1|100|0|0|now|now", "2024-03-05|2|40|0|0|now|now"}},
    {"ScenesOfOneManuscriptAddUp",
     {{0, "2024-03-05 09:00:00.000", 100}, {1, "2024-03-05 09:30:00.000", 30}},
     {},
     {"2024-03-05|1|130|0|0|now|now"}},
    {"ShrinkingVersionsCountOnlyTheFirst",
     {{0, "2024-03-05 09:00:00.000", 300},
      {0, "2024-03-05 10:00:00.000", 100},
      {0, "2024-03-05 11:00:00.000", 50}},
     {},
     {"2024-03-05|1|300|0|0|now|now"}},
    // By id: 100, 40, 50 gains 100 + 0 + 10; the other way round it would be 40 + 60 + 0.
    {"EqualTimestampsOrderById",
     {{0, "2024-03-05 10:00:00.000", 100},
      {0, "2024-03-05 10:00:00.000", 40},
      {0, "2024-03-05 11:00:00.000", 50}},
     {},
     {"2024-03-05|1|110|0|0|now|now"}},
    // The day is the stored UTC text's; a day without gain gets no row.
    {"EachUtcDayOnItsOwn",
     {{0, "2024-03-05 23:59:59.999", 100},
      {0, "2024-03-06 00:00:00.000", 250},
      {0, "2024-03-07 09:00:00.000", 240}},
     {},
     {"2024-03-05|1|100|0|0|now|now", "2024-03-06|1|150|0|0|now|now"}},
};

void PrintTo(const BackfillCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionBackfill : public testing::TestWithParam<BackfillCase> {};

}  // namespace

TEST_P(SessionBackfill, BooksVersionGainsPerDayAndManuscript) {
    const BackfillCase& c = GetParam();
    QTemporaryDir dir;
    upgrade(dir.path(), "v25_scene_comments", [&](Database& db) {
        // Maps the scene index of a Version to the row id that insertion produced.
        std::vector<qint64> scenes;
        // Manuscripts get ids 1 and 2 in a new file, which the existing sessions and the expected
        // rows rely on.
        for (int m = 0; m < 2; ++m) {
            const qint64 chapter = addChapter(db, addManuscript(db));
            for (int s = 0; s < (m == 0 ? 2 : 1); ++s) scenes.push_back(addScene(db, chapter));
        }
        // Insertion follows the listed order, so ids ascend with it; the case with equal
        // timestamps depends on this.
        for (const Version& v : c.versions)
            insertRow(db, "scene_versions",
                      {{"scene_id", scenes[v.scene]},
                       {"content", QString()},
                       {"word_count", v.words},
                       {"created_at", QString(v.createdAt)}});
        for (const ExistingSession& s : c.existing)
            insertRow(db, "writing_sessions",
                      {{"date", QString(s.date)},
                       {"manuscript_id", s.manuscript},
                       {"words_written", s.words},
                       {"duration_seconds", qint64(60)},
                       {"created_at", QString(before)},
                       {"updated_at", QString(before)}});
    });
    auto db = DatabaseManager::openAt(dir.path());
    db->queue().read([&](Database& d) {
        // The time of the upgrade differs from run to run, so it is replaced by the word now. GLOB
        // must match the whole text, hence a value ending in .000 does not match and is shown
        // unchanged. One call to arg fills both occurrences of %1.
        const QString stamp =
            "CASE WHEN %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
            "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' THEN 'now' ELSE %1 END";
        EXPECT_EQ(rowsOf(d,
                         "SELECT \"date\", \"manuscript_id\", \"words_written\", \"words_revised\", "
                         "\"duration_seconds\", " +
                             stamp.arg("\"created_at\"") + ", " + stamp.arg("\"updated_at\"") +
                             " FROM \"writing_sessions\" ORDER BY \"date\", \"manuscript_id\""),
                  c.sessions);
    });
}

INSTANTIATE_TEST_SUITE_P(Migrations, SessionBackfill, testing::ValuesIn(backfillCases),
                         [](const auto& info) { return std::string(info.param.name); });
