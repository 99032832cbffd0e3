/*
 * Merges one temporary library into another and checks what the target holds afterwards. Each test
 * fills the source and often the target, merges by the path of the source's file, then reads the
 * target back with query or dump. Together the tests pin down the contract: rows get new ids and
 * their references follow, cast and places are matched by name while books are added again, and
 * records either all arrive or none do. Images are copied only after the records are committed, so
 * an image failure leaves the records in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include "Import/ImportTestSupport.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Summary = ImportService::Summary;

namespace {

// Each test gets fresh libraries. The log is declared first and so is destroyed last, after both
// libraries have closed.
struct ImportMerge : ::testing::Test {
    LogCapture log;
    TempLibrary target;
    TempLibrary source;

    // Hands over the file path, not the open connection. It needs source.manager, so a test that
    // has closed the source must call ImportService::merge with a path it saved earlier.
    Summary merge(const std::optional<QString>& images = std::nullopt) {
        return ImportService::merge(target.db(), source.db().databasePath(), images);
    }
    template <class F>
    void fillSource(F&& fill) {
        source.db().queue().write(fill);
    }
    template <class F>
    void fillTarget(F&& fill) {
        target.db().queue().write(fill);
    }
};

// Ids in the comments are source id → id in the target.
TEST_F(ImportMerge, GivesEveryRowANewIdAndRewritesEveryReference) {
    // The target is filled first so that ids differ between the two libraries. With an empty
    // target many ids would stay the same, and a reference that was never rewritten could pass
    // unnoticed.
    fillTarget([](Database& db) {
        for (const char* name : {"Ann", "Bob", "Dan", "Eve"}) addNamed(db, "characters", name);
        for (const char* name : {"Harbor", "Mill"}) addNamed(db, "locations", name);
        addNamed(db, "world_items", "Magic");
        const qint64 book = add(db, "manuscripts", {{"title", "Book"}});
        add(db, "scenes", {{"chapter_id", add(db, "chapters", {{"manuscript_id", book}})}});
        add(db, "outline_items", {{"manuscript_id", book}});
        add(db, "technologies", {{"manuscript_id", book}, {"name", "Old"}});
        // Two characters here push the source's Snowflake character 1 to id 3, while story
        // character 1 becomes 5, so using the wrong id map would show in the result.
        const qint64 plan = add(db, "snowflake_projects", {{"title", "Plan"}});
        for (const char* name : {"Z1", "Z2"})
            add(db, "snowflake_characters", {{"project_id", plan}, {"name", name}});
    });
    fillSource([](Database& db) {
        const qint64 cara = addNamed(db, "characters", "Cara");  // 1 → 5
        const qint64 ann = addNamed(db, "characters", "Ann");    // 2 → 1
        const qint64 bob = addNamed(db, "characters", "Bob");    // 3 → 2
        addNamed(db, "locations", "Harbor");                     // 1 → 1
        addNamed(db, "locations", "Cove");                       // 2 → 3
        addNamed(db, "world_items", "Magic");
        addNamed(db, "world_items", "Lore");
        // Source ids 2 and 1 become 1 and 5. The next pair, 3 and 2, becomes 2 and 1.
        add(db, "relationships", {{"character_a_id", ann}, {"character_b_id", cara}});
        add(db, "relationships", {{"character_a_id", bob}, {"character_b_id", ann}});
        const qint64 book = add(db, "manuscripts", {{"title", "Book"}});                            // 1 → 2
        const qint64 chapter = add(db, "chapters", {{"manuscript_id", book}});                      // 1 → 2
        const qint64 s1 = add(db, "scenes", {{"chapter_id", chapter}, {"pov_character_id", bob}});  // 1 → 2
        const qint64 version = add(db, "scene_versions", {{"scene_id", s1}});
        // The second scene names a scene version as its baseline. The merge does not carry this
        // reference over: the column is NULL in the merged row.
        const qint64 s2 =
            add(db, "scenes", {{"chapter_id", chapter}, {"rewrite_baseline_version_id", version}});
        // The first outline item's parent comes after it; the third names one that is not there.
        add(db, "outline_items",
            {{"manuscript_id", book},
             {"parent_id", 2},
             {"pov_character_id", cara},
             {"linked_chapter_id", chapter}});
        add(db, "outline_items", {{"manuscript_id", book}});
        // Parent 77 has no row, so the merged item (3 → 4) ends up without a parent. The first
        // item's parent 2 becomes 3.
        add(db, "outline_items", {{"manuscript_id", book}, {"parent_id", 77}});
        // In "[2,99]" Ann's id 2 becomes 1 and the unknown 99 is dropped, giving "[1]". The empty
        // list and the text that is no list come through unchanged.
        for (const char* ids : {"[2,99]", "[]", "not a list"})
            add(db, "subplots", {{"manuscript_id", book}, {"character_ids", ids}});
        // Territories are location ids and leaders are character ids, so each column needs its own
        // map: [2,1] becomes [3,1] with its order kept, and [1] becomes [5].
        add(db, "factions", {{"manuscript_id", book}, {"territory_ids", "[2,1]"}, {"leader_ids", "[1]"}});
        // The first technology refers to the second, which has no new id until it is inserted too,
        // so lists within one table cannot be rewritten row by row in a single pass. In the second
        // list the unknown 9 is dropped.
        add(db, "technologies", {{"manuscript_id", book}, {"related_tech_ids", "[2]"}});    // 1 → 2
        add(db, "technologies", {{"manuscript_id", book}, {"related_tech_ids", "[1,9]"}});  // 2 → 3
        add(db, "foreshadowing", {{"manuscript_id", book}, {"setup_scene_id", s1}, {"payoff_scene_id", s2}});
        const qint64 plan = add(db, "snowflake_projects", {{"title", "Plan"}});
        const qint64 z = add(db, "snowflake_characters", {{"project_id", plan}, {"name", "Z"}});  // 1 → 3
        add(db, "snowflake_scenes", {{"project_id", plan}, {"pov_character_id", z}});
        add(db, "snowflake_scenes", {{"project_id", plan}});
    });
    source.db().queue().withoutTransaction([](Database& db) {
        db.execute("PRAGMA foreign_keys = OFF");
        add(db, "scenes", {{"chapter_id", 1}, {"pov_character_id", 42}});
        db.execute("PRAGMA foreign_keys = ON");
    });

    // Matched rows are not counted as added: Harbor and Magic exist already, so one location and
    // one world item remain. The three scenes include the one with the unknown character. Skipped
    // tables and rows are not named, so they must be empty.
    EXPECT_EQ(merge(), (Summary{.manuscripts = 1,
                                .chapters = 1,
                                .scenes = 3,
                                .charactersAdded = 1,
                                .charactersMatched = 2,
                                .locations = 1,
                                .relationships = 2,
                                .worldItems = 1}));

    DatabaseManager& t = target.db();
    EXPECT_THAT(query(t, "SELECT id, name FROM characters"),
                ElementsAre("1|Ann", "2|Bob", "3|Dan", "4|Eve", "5|Cara"));
    EXPECT_THAT(query(t, "SELECT name FROM locations"), ElementsAre("Harbor", "Mill", "Cove"));
    EXPECT_THAT(query(t, "SELECT name FROM world_items"), ElementsAre("Magic", "Lore"));
    EXPECT_THAT(query(t, "SELECT character_a_id, character_b_id FROM relationships"),
                ElementsAre("1|5", "2|1"));
    EXPECT_THAT(query(t, "SELECT id, title FROM manuscripts"), ElementsAre("1|Book", "2|Book"));
    EXPECT_THAT(query(t, "SELECT id, manuscript_id FROM chapters"), ElementsAre("1|1", "2|2"));
    // The first row is the target's own scene. The source's scenes 1, 2 and 3 become 2, 3 and 4,
    // all in chapter 2, and only the first keeps a point of view: Bob, 3 → 2.
    EXPECT_THAT(query(t, "SELECT id, chapter_id, pov_character_id, rewrite_baseline_version_id FROM scenes"),
                ElementsAre("1|1|NULL|NULL", "2|2|2|NULL", "3|2|NULL|NULL", "4|2|NULL|NULL"));
    EXPECT_THAT(query(t, "SELECT scene_id FROM scene_versions"), ElementsAre("2"));
    EXPECT_THAT(
        query(t,
              "SELECT id, manuscript_id, parent_id, pov_character_id, linked_chapter_id FROM outline_items"),
        ElementsAre("1|1|NULL|NULL|NULL", "2|2|3|5|2", "3|2|NULL|NULL|NULL", "4|2|NULL|NULL|NULL"));
    EXPECT_THAT(query(t, "SELECT character_ids FROM subplots"), ElementsAre("[1]", "[]", "not a list"));
    EXPECT_THAT(query(t, "SELECT territory_ids, leader_ids FROM factions"), ElementsAre("[3,1]|[5]"));
    // The new ids are 2 and 3, so "[2]" turns into "[3]" and "[1,9]" into "[2]".
    EXPECT_THAT(query(t, "SELECT id, related_tech_ids FROM technologies"),
                ElementsAre("1|[]", "2|[3]", "3|[2]"));
    EXPECT_THAT(query(t, "SELECT setup_scene_id, payoff_scene_id FROM foreshadowing"), ElementsAre("2|3"));
    // Snowflake points of view name the imported Snowflake character, never a story character.
    EXPECT_THAT(query(t, "SELECT project_id, pov_character_id FROM snowflake_scenes"),
                ElementsAre("2|3", "2|NULL"));
    EXPECT_EQ(query(t, "PRAGMA foreign_key_check"), QStringList());
}

TEST_F(ImportMerge, SameLibraryTwiceAddsTheBooksAgainAndReusesTheCast) {
    fillTarget([](Database& db) { addNamed(db, "characters", "Ann"); });
    fillSource([](Database& db) {
        // The robot has id 1 in the source, which is Ann's id in the target, so its traits must
        // move to the robot's new id 2 and not land on Ann.
        const qint64 robot = addNamed(db, "characters", "Unit 7");
        addNamed(db, "characters", "Ann");
        add(db, "ai_character_traits", {{"character_id", robot}});
        addNamed(db, "locations", "Cove");
        addNamed(db, "world_items", "Lore");
        add(db, "scenes", {{"chapter_id", add(db, "chapters", {{"manuscript_id", add(db, "manuscripts")}})}});
    });
    const QString images = source.folder() + "/Images";
    writeFile(images + "/face.jpg", "jpeg");

    EXPECT_EQ(merge(images), (Summary{.manuscripts = 1,
                                      .chapters = 1,
                                      .scenes = 1,
                                      .charactersAdded = 1,
                                      .charactersMatched = 1,
                                      .locations = 1,
                                      .worldItems = 1,
                                      .images = 1}));
    // The robot already has its traits the second time: they are kept, not duplicated.
    EXPECT_EQ(merge(images), (Summary{.manuscripts = 1, .chapters = 1, .scenes = 1, .charactersMatched = 2}));

    // Books and scenes are doubled, while characters, locations and world items are not. The last
    // cell lists the owners of all trait rows: "2" means one row for the robot, where a duplicate
    // would read "2,2".
    EXPECT_THAT(query(target.db(),
                      "SELECT (SELECT COUNT(*) FROM manuscripts), (SELECT COUNT(*) FROM scenes), "
                      "(SELECT COUNT(*) FROM characters), (SELECT COUNT(*) FROM locations), "
                      "(SELECT COUNT(*) FROM world_items), (SELECT group_concat(character_id) FROM "
                      "ai_character_traits)"),
                ElementsAre("2|2|2|1|1|2"));
    EXPECT_EQ(attachedSchemas(target.db()), QStringList{"main"});
}

// The other library may be open in another copy of the program (its latest rows still in the write-ahead
// log beside it), closed, or written before the log was used (rollback journal).
TEST_F(ImportMerge, ReadsALibraryInEitherJournalMode) {
    // The path is saved now because it cannot be asked for once the manager is closed below.
    const QString file = source.db().databasePath();
    fillSource([](Database& db) { addNamed(db, "characters", "Open"); });
    // Makes sure the log file is really there, or the first merge would not exercise this mode.
    ASSERT_TRUE(QFile::exists(file + "-wal"));
    EXPECT_EQ(merge().charactersAdded, 1);

    // SQLite can leave write-ahead mode only when no other connection has the file open, so the
    // library is closed before the next block changes the mode.
    source.manager.reset();
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READWRITE);
        old.exec("PRAGMA journal_mode = DELETE");
        // Under a new name the character is added by the second merge. Still called "Open", it
        // would only be matched, and the count would be 0.
        old.exec(R"(UPDATE "characters" SET "name" = 'Journal')");
    }
    EXPECT_EQ(ImportService::merge(target.db(), file, std::nullopt).charactersAdded, 1);
    EXPECT_THAT(query(target.db(), "SELECT name FROM characters ORDER BY id"),
                ElementsAre("Open", "Journal"));
}

TEST_F(ImportMerge, FailureMidMergeLeavesTheLibraryAsItWasAndTheNextImportWorks) {
    // The trigger makes the merge's insert into planets fail. The source also holds a character
    // and a manuscript, so whatever was written before that point has to be undone.
    fillTarget([](Database& db) {
        addNamed(db, "characters", "Ann");
        db.execute(
            R"(CREATE TRIGGER "refuse" BEFORE INSERT ON "planets" BEGIN SELECT RAISE(ABORT, 'no planets'); END)");
    });
    fillSource([](Database& db) {
        addNamed(db, "characters", "Cara");
        add(db, "planets", {{"manuscript_id", add(db, "manuscripts")}});
    });
    const QString images = source.folder() + "/Images";
    writeFile(images + "/face.jpg", "jpeg");
    // Taken after the trigger is created. The dump holds table rows only, so dropping the trigger
    // later has no bearing on it.
    const QStringList before = dump(target.db());

    try {
        merge(images);
        FAIL() << "the merge went through";
    } catch (const SQLiteError& e) {
        EXPECT_THAT(e.message().toStdString(), HasSubstr("no planets"));
    }
    EXPECT_EQ(dump(target.db()), before);
    EXPECT_EQ(attachedSchemas(target.db()), QStringList{"main"});
    // The picture must not be there either: images wait until the records are committed, and here
    // they never were.
    EXPECT_FALSE(QFile::exists(target.folder() + "/Images/face.jpg"));

    target.db().queue().write([](Database& db) { db.execute(R"(DROP TRIGGER "refuse")"); });
    // The same merge now succeeds with the full counts, so the failed attempt left no rows,
    // attached database or picture in its way. Planets have no count of their own in the summary.
    EXPECT_EQ(merge(images), (Summary{.manuscripts = 1, .charactersAdded = 1, .images = 1}));
    EXPECT_EQ(attachedSchemas(target.db()), QStringList{"main"});
}

TEST_F(ImportMerge, CopiesOnlyTheImagesTheLibraryLacks) {
    // Of everything put into the source folder, only new.jpg and album/inner.jpg count as copied.
    // The hidden file, the name with a backslash and the link are left out, and taken.jpg keeps
    // the target's own bytes.
    const QString from = source.folder() + "/Images", to = target.folder() + "/Images";
    writeFile(from + "/new.jpg", "new");
    writeFile(from + "/taken.jpg", "theirs");
    writeFile(to + "/taken.jpg", "ours");
    writeFile(from + "/.DS_Store", "hidden");
    writeFile(from + "/album/inner.jpg", "inner");
    writeFile(from + "/back\\slash.jpg", "odd name");
    writeFile(source.folder() + "/secret.txt", "private");
    // The link points out of the image folder. Following it would bring a file from outside into
    // the target.
    ASSERT_TRUE(QFile::link(source.folder() + "/secret.txt", from + "/link.jpg"));

    EXPECT_EQ(merge(from).images, 2);
    // Hidden entries are listed as well, so a copied .DS_Store would show up here.
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"album", "new.jpg", "taken.jpg"}));
    EXPECT_EQ(readFile(to + "/taken.jpg"), "ours");
    EXPECT_EQ(readFile(to + "/new.jpg"), "new");
    EXPECT_EQ(readFile(to + "/album/inner.jpg"), "inner");
}

TEST_F(ImportMerge, ImageFolderFailureAfterTheCommitIsAPartialImport) {
    fillSource([](Database& db) { add(db, "manuscripts", {{"title", "Atlas"}}); });
    writeFile(source.folder() + "/Images/face.jpg", "jpeg");
    // A plain file under the folder's name keeps the target's image folder from being created.
    writeFile(target.folder() + "/Images", "a file where the folder belongs");

    // The call returns rather than throws, because the records are already committed by then. The
    // image problem is reported through imageFailure, and its text must tell the user that the
    // records did arrive.
    const Summary summary = merge(source.folder() + "/Images");

    EXPECT_EQ(summary.manuscripts, 1);
    EXPECT_EQ(summary.images, 0);
    EXPECT_THAT(summary.imageFailure.toStdString(), HasSubstr("records were imported"));
    EXPECT_THAT(query(target.db(), "SELECT title FROM manuscripts"), ElementsAre("Atlas"));
}

TEST_F(ImportMerge, InTheBackgroundReportsOnTheCallersThread) {
    fillSource([](Database& db) { add(db, "manuscripts"); });
    // Belongs to this thread. Passing it to then and onFailed makes Qt run the handlers here
    // instead of on the thread that did the merge.
    QObject context;
    std::optional<Summary> result;
    QThread* reportedOn = nullptr;
    ImportService::mergeInBackground(target.db(), source.db().databasePath(), std::nullopt)
        .then(&context, [&](const Summary& s) {
            result = s;
            reportedOn = QThread::currentThread();
        });
    QString failure;
    // A missing file must come back as a failed future and not as an exception from this call. The
    // handler has to return a Summary because the future it continues carries one.
    ImportService::mergeInBackground(target.db(), source.folder() + "/missing.db", std::nullopt)
        .onFailed(&context, [&](const SQLiteError& e) {
            failure = e.message();
            return Summary{};
        });

    // Waits until both calls have reported, for about 5 seconds at most (500 rounds of 10 ms). The
    // handlers arrive as events of this thread, so sleeping without draining events would never
    // see them.
    for (int i = 0; i < 500 && (!result || failure.isEmpty()); ++i) {
        QThread::msleep(10);
        drainEvents();
    }
    // ASSERT stops the test here on a timeout, since the next line reads through the optional.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->manuscripts, 1);
    EXPECT_EQ(reportedOn, QThread::currentThread());
    EXPECT_THAT(failure.toStdString(), HasSubstr("unable to open database file"));
}

}  // namespace
