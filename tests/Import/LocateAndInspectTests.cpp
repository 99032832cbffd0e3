/*
 * Covers the way from a picked path to an import: finding the database and its image folder,
 * previewing the library, and refusing what cannot be merged. The location tests lay out small
 * folder trees and compare the resolved paths. The refusal tests dump the target before and after,
 * since a rejected import must leave no trace. The last test takes an export with an older schema
 * through every step in the order a real import needs: resolve the database, resolve the images
 * from it, inspect, then merge.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "Import/ImportTestSupport.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::ElementsAre;
using Preview = ImportService::Preview;
using Summary = ImportService::Summary;

namespace {

// Paths ending in "/" are folders, the rest files.
void lay(const QString& root, const QStringList& paths) {
    // The files hold just "x", and the database is still expected to be found, so locating goes by
    // name and place and leaves the contents to inspect and merge.
    for (const QString& path : paths) {
        if (path.endsWith(u'/'))
            QDir().mkpath(root + u'/' + path);
        else
            writeFile(root + u'/' + path, "x");
    }
}

TEST(ImportLocate, FindsTheDatabaseInWhatWasPicked) {
    struct Case {
        const char* name;
        QStringList layout;
        QString picked;
        std::optional<QString> database;
    };
    // The first two rows fix the order of preference: _raw/quillory.db wins over quillory.db,
    // which wins over database.sqlite. The last three must give no path at all, whether the pick
    // is a file with another extension, a folder or nothing.
    const Case cases[] = {
        {"export folder", {"_raw/quillory.db", "quillory.db"}, "", "_raw/quillory.db"},
        {"library folder", {"quillory.db", "database.sqlite"}, "", "quillory.db"},
        {"older folder", {"database.sqlite"}, "", "database.sqlite"},
        {"file, extension in any case", {"Library.SQLite3"}, "Library.SQLite3", "Library.SQLite3"},
        {"file of another kind", {"library.txt"}, "library.txt", std::nullopt},
        {"folder without a database", {"Empty/notes.txt"}, "Empty", std::nullopt},
        {"nothing there", {}, "gone", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        lay(dir.path(), c.layout);
        // With an empty pick the path handed over ends in a slash, and the result must still be
        // the root plus the name, without a doubled slash.
        const QString root = dir.path() + u'/';
        const auto expected = c.database ? std::optional(root + *c.database) : std::nullopt;
        EXPECT_EQ(ImportService::resolveDatabase(root + c.picked), expected);
    }
}

// The database path is given in each case rather than resolved, so a fault in finding the database
// cannot upset these results.
TEST(ImportLocate, FindsTheImagesBesideTheDatabaseOrInThePickedFolder) {
    struct Case {
        const char* name;
        QStringList layout;
        QString picked;
        QString database;
        std::optional<QString> images;
    };
    // The first three cases hold two candidates. An Images folder beside the database wins over
    // one higher up, but where _raw/Images is a plain file (no trailing slash in the layout) the
    // search falls back to the picked folder and gives x/Images.
    const Case cases[] = {
        {"beside a database picked as a file",
         {"lib/my.db", "lib/Images/", "Images/"},
         "lib/my.db",
         "lib/my.db",
         "lib/Images"},
        {"export folder",
         {"x/_raw/quillory.db", "x/_raw/Images/", "x/Images/"},
         "x",
         "x/_raw/quillory.db",
         "x/_raw/Images"},
        {"a file named Images does not count",
         {"x/_raw/quillory.db", "x/_raw/Images", "x/Images/"},
         "x",
         "x/_raw/quillory.db",
         "x/Images"},
        {"none", {"x/quillory.db"}, "x", "x/quillory.db", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        lay(dir.path(), c.layout);
        const QString root = dir.path() + u'/';
        const auto expected = c.images ? std::optional(root + *c.images) : std::nullopt;
        EXPECT_EQ(ImportService::resolveImages(root + c.database, root + c.picked), expected);
    }
}

// What the user would read after picking `picked` and importing it.
QString importFailure(DatabaseManager& library, const QString& picked) {
    // Runs the steps in their real order: the image folder is looked up from the database path, so
    // the database has to be resolved first.
    const auto database = ImportService::resolveDatabase(picked);
    if (!database) return ImportService::ImportError::noDatabase(picked).message();
    try {
        ImportService::merge(library, *database, ImportService::resolveImages(*database, picked));
    } catch (const std::exception& e) {
        // The preview has to fail on the same file that the merge refused. EXPECT is used because
        // ASSERT cannot return from a function that has a result.
        EXPECT_THROW(ImportService::inspect(*database, std::nullopt), SQLiteError);
        return errorText(e);
    }
    // An empty string means the import went through, so an unexpected success shows up as a
    // mismatch with the error text.
    return {};
}

TEST(ImportBadInput, IsReportedAndChangesNothing) {
    LogCapture log;
    TempLibrary target;
    // One record gives the target something to lose, so an unchanged dump means more than two
    // empty ones.
    target.db().queue().write([](Database& db) { addNamed(db, "characters", "Ann"); });
    const QStringList before = dump(target.db());

    TempLibrary other;
    other.db().queue().write([](Database& db) {
        // The innermost add runs first, so each manuscript exists before its chapter and each
        // chapter before its scene. Fifty such chains make the file large enough for a cut to lose
        // real data.
        for (int i = 0; i < 50; ++i)
            add(db, "scenes",
                {{"chapter_id", add(db, "chapters", {{"manuscript_id", add(db, "manuscripts")}})}});
    });
    const QString otherPath = other.db().databasePath();
    other.manager.reset();  // closed, the file alone holds the library (no write-ahead log beside it)
    const QByteArray complete = readFile(otherPath);

    struct Case {
        const char* name;
        QString picked;
        QByteArray bytes;  // written to `picked` unless empty
        QString error;
    };
    QTemporaryDir dir;
    // This case has no bytes to write, so the loop creates nothing for it and the folder has to
    // exist beforehand.
    QDir().mkpath(dir.path() + "/Empty");
    // Half of a real library keeps the SQLite header, so it is recognised as a database and fails
    // as malformed, while plain text fails as no database at all.
    const Case cases[] = {
        {"not a database", dir.path() + "/notes.db", "These are my notes, not a library.",
         "file is not a database"},
        {"truncated database", dir.path() + "/cut.db", complete.left(complete.size() / 2),
         "database disk image is malformed"},
        {"folder without a database",
         dir.path() + "/Empty",
         {},
         "No Quillory Studio database found in Empty. Choose an export folder containing _raw/quillory.db."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.isEmpty()) writeFile(c.picked, c.bytes);
        EXPECT_EQ(importFailure(target.db(), c.picked), c.error);
        // All cases share one target, so each one also runs against a library that has been
        // through the failures before it.
        EXPECT_EQ(dump(target.db()), before);
        EXPECT_EQ(attachedSchemas(target.db()), QStringList{"main"});
    }
}

TEST(ImportSchemaGate, RefusesALibraryFromANewerVersionBeforeWritingAnything) {
    LogCapture log;
    TempLibrary target;
    // One extra migration on top of the current ones gives the other library a schema name that
    // the application's own migrator does not have.
    DatabaseMigrator newer = DatabaseManager::migrator();
    newer.registerMigration("v30_future",
                            [](Database& db) { db.execute(R"(CREATE TABLE "future" ("x" TEXT))"); });
    TempLibrary other(newer);
    other.db().queue().write([](Database& db) { add(db, "manuscripts", {{"title", "Tomorrow"}}); });
    const QStringList before = dump(target.db());

    // Inspecting a newer library does not throw: it reports the schema name and sets the flag,
    // while merging the same file is refused.
    const Preview preview = ImportService::inspect(other.db().databasePath(), std::nullopt);
    EXPECT_EQ(preview.schemaVersion, "v30_future");
    EXPECT_TRUE(preview.isNewerSchema);
    try {
        ImportService::merge(target.db(), other.db().databasePath(), std::nullopt);
        // Reached only when nothing was thrown. FAIL returns from the test, so the dump check
        // below is not run then.
        FAIL() << "a newer library was merged";
    } catch (const ImportService::ImportError& e) {
        EXPECT_EQ(e.kind(), ImportService::ImportError::Kind::newerSchema);
        EXPECT_EQ(
            e.message(),
            "That library was created by a newer version of Quillory Studio (v30_future). Update Quillory "
            "Studio and try again.");
    }
    EXPECT_EQ(dump(target.db()), before);
}

TEST(ImportSchemaGate, AnEmptyDatabaseIsUnknownRatherThanNewerAndMergesNothing) {
    LogCapture log;
    TempLibrary target;
    QTemporaryDir dir;
    const QString empty = dir.path() + "/empty.db";
    // SQLite takes a file of zero bytes as a valid database without tables, so this opens without
    // an error.
    writeFile(empty, {});
    const QStringList before = dump(target.db());

    // The preview equals a default one: no titles, no counts, no schema name, and not marked as
    // newer.
    EXPECT_EQ(ImportService::inspect(empty, std::nullopt), Preview{});
    const Summary summary = ImportService::merge(target.db(), empty, std::nullopt);
    // A table that the source lacks is listed as skipped, and here that is all 26. The first and
    // last names pin the order of the list.
    EXPECT_EQ(summary.skipped.size(), 26);
    EXPECT_EQ(summary.skipped.first(), "characters");
    EXPECT_EQ(summary.skipped.last(), "snowflake_scenes");
    EXPECT_EQ(dump(target.db()), before);
}

// An export written by the original platform from an older library: the database under _raw,
// the pictures in Images, scene text as base64 RTF, the migrations of that time.
TEST(ImportOriginalExport, PreviewsAndMergesIt) {
    LogCapture log;
    QTemporaryDir exportDir;
    const QString rtf =
        "RTF_BASE64:" + QString::fromLatin1(QByteArray("{\\rtf1\\ansi\\ansicpg1252\\cocoartf2709\n"
                                                       "{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;}\n"
                                                       "\\f0\\fs24 The harbor was quiet.}")
                                                .toBase64());
    {
        // The library lives only inside this block, so it is closed before the export is resolved
        // and read.
        auto original =
            DatabaseManager::openAt(exportDir.path() + "/_raw", migratorThrough("v12_scene_chapter_notes"));
        original->queue().write([&](Database& db) {
            const qint64 ann = add(db, "characters", {{"name", "Ann"}, {"image", "portrait.jpg"}});
            addNamed(db, "characters", "Bob");
            addNamed(db, "locations", "Harbor");
            add(db, "manuscripts", {{"title", "Zephyr"}});
            const qint64 chapter =
                add(db, "chapters", {{"manuscript_id", add(db, "manuscripts", {{"title", "Atlas"}})}});
            // The stored word_count is deliberately unlike the text: the preview's 150 words are
            // 120 + 30, although "Plain." is a single word.
            add(db, "scenes",
                {{"chapter_id", chapter}, {"content", rtf}, {"word_count", 120}, {"pov_character_id", ann}});
            add(db, "scenes", {{"chapter_id", chapter}, {"content", "Plain."}, {"word_count", 30}});
        });
    }
    writeFile(exportDir.path() + "/Images/portrait.jpg", "jpeg");
    writeFile(exportDir.path() + "/Images/.DS_Store", "finder");

    const auto database = ImportService::resolveDatabase(exportDir.path());
    ASSERT_EQ(database, exportDir.path() + "/_raw/quillory.db");
    // There is no Images folder beside the database in _raw, so the one in the export folder
    // itself is found.
    const auto images = ImportService::resolveImages(*database, exportDir.path());
    ASSERT_EQ(images, exportDir.path() + "/Images");

    // Atlas is listed first although Zephyr was inserted first. The hidden .DS_Store is not
    // counted, which leaves one image.
    EXPECT_EQ(ImportService::inspect(*database, images),
              (Preview{.manuscriptTitles = {"Atlas", "Zephyr"},
                       .characters = 2,
                       .locations = 1,
                       .scenes = 2,
                       .words = 150,
                       .images = 1,
                       .schemaVersion = "v12_scene_chapter_notes"}));

    TempLibrary target;
    const Summary summary = ImportService::merge(target.db(), *database, images);
    // The 16 skipped tables came after v12, so 10 of the 26 were there to read. Fields not named
    // here keep their defaults, so matched characters and skipped rows must be zero and empty.
    EXPECT_EQ(summary,
              (Summary{.manuscripts = 2,
                       .chapters = 1,
                       .scenes = 2,
                       .charactersAdded = 2,
                       .locations = 1,
                       .images = 1,
                       .skipped = {"ai_character_traits", "scene_comments", "subplots", "foreshadowing",
                                   "pov_knowledge_entries", "magic_systems", "magic_abilities", "deities",
                                   "factions", "creatures", "technologies", "starships", "planets",
                                   "snowflake_projects", "snowflake_characters", "snowflake_scenes"}}));
    // Columns the older library lacks take the current schema's defaults.
    EXPECT_THAT(
        query(target.db(), "SELECT content, word_count, pov_character_id, revision_number FROM scenes"),
        ElementsAre(rtf + "|120|1|1", "Plain.|30|NULL|1"));
    // The picture keeps its name, so the image value stored with Ann still points to it.
    EXPECT_EQ(readFile(target.folder() + "/Images/portrait.jpg"), "jpeg");
    EXPECT_FALSE(QFile::exists(target.folder() + "/Images/.DS_Store"));
}

}  // namespace
