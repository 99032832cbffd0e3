#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Import/ImportTestSupport.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using Summary = ImportService::Summary;

namespace {

// Every file of a folder (names and bytes), to show that an import left an export alone.
QMap<QString, QByteArray> filesOf(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        out.insert(name, readFile(folder + u'/' + name));
    return out;
}

void makeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

struct HostileExport : ::testing::Test {
    LogCapture log;
    TempLibrary target;
    TempLibrary source;
    QTemporaryDir exportDir;

    QString exported() const { return exportDir.path() + "/_raw/quillory.db"; }
    // Closing folds the write-ahead log back into the file, so the file alone holds the library.
    QString closedSource() {
        const QString path = source.db().databasePath();
        source.manager.reset();
        return path;
    }
    Summary import(const QString& database, const std::optional<QString>& images = std::nullopt) {
        return ImportService::merge(target.db(), database, images);
    }
};

TEST_F(HostileExport, SpecialFilesAndLinkedImageFoldersAreSkippedAndCounted) {
    source.db().queue().write([](Database& db) { add(db, "manuscripts", {{"title", "Atlas"}}); });
    const QString images = source.folder() + "/Images";
    writeFile(images + "/face.jpg", "jpeg");
    writeFile(images + "/album/inner.jpg", "inner");
    makeFifo(images + "/pipe.jpg");
    makeFifo(images + "/album/pipe.jpg");
    const QString to = target.folder() + "/Images";

    // A pipe would block a plain copy forever, after the records were committed.
    const Summary summary = import(source.db().databasePath(), images);
    EXPECT_EQ(summary.manuscripts, 1);
    EXPECT_EQ(summary.images, 2);
    EXPECT_EQ(summary.imagesSkipped, 2);
    EXPECT_EQ(QDir(to).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"album", "face.jpg"}));
    EXPECT_EQ(QDir(to + "/album").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"inner.jpg"});

    // An export whose image folder is a link to a folder elsewhere: not followed.
    QDir().mkpath(exportDir.path() + "/_raw");
    ASSERT_TRUE(QFile::copy(closedSource(), exported()));
    writeFile(source.folder() + "/Elsewhere/private.jpg", "private");
    ASSERT_TRUE(QFile::link(source.folder() + "/Elsewhere", exportDir.path() + "/_raw/Images"));
    EXPECT_EQ(ImportService::resolveImages(exported(), exportDir.path()), std::nullopt);
    EXPECT_EQ(ImportService::inspect(exported(), exportDir.path() + "/_raw/Images").images, 0);
    const Summary linked = import(exported(), exportDir.path() + "/_raw/Images");
    EXPECT_EQ(linked.manuscripts, 1);
    EXPECT_EQ(linked.images, 0);
    EXPECT_EQ(linked.imagesSkipped, 1);
    EXPECT_FALSE(QFile::exists(to + "/private.jpg"));

    // A pipe in place of the database is refused, not read.
    makeFifo(exportDir.path() + "/pipe.db");
    EXPECT_THROW(import(exportDir.path() + "/pipe.db"), SQLiteError);
}

// An export copied while its writer was in the middle of a transaction: the database file holds
// uncommitted pages and the journal the committed ones. The import reads the committed state and
// neither rolls the export's journal back nor removes it.
TEST_F(HostileExport, AHotJournalIsRolledBackInACopyOnly) {
    source.db().queue().write([](Database& db) { add(db, "manuscripts", {{"title", "Committed"}}); });
    QDir().mkpath(exportDir.path() + "/_raw");
    const QString sourcePath = closedSource();
    {
        SQLite::Database writer(sourcePath.toStdString(), SQLite::OPEN_READWRITE);
        writer.exec("PRAGMA journal_mode = DELETE");  // an export written by a rollback-journal library
        writer.exec("PRAGMA cache_size = 2");         // spill the changes into the file before the commit
        writer.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 200; ++i)
            writer.exec(
                "INSERT INTO manuscripts (title, description, genre, target_word_count, "
                "structure_template, status, created_at, updated_at) VALUES ('Uncommitted', "
                "printf('%.2000c', 'x'), '', 0, 'three_act', 'planning', '2024-01-01 00:00:00.000', "
                "'2024-01-01 00:00:00.000')");
        ASSERT_TRUE(QFile::exists(sourcePath + "-journal"));
        ASSERT_TRUE(QFile::copy(sourcePath, exported()));
        ASSERT_TRUE(QFile::copy(sourcePath + "-journal", exported() + "-journal"));
        writer.exec("ROLLBACK");
    }
    const auto before = filesOf(exportDir.path() + "/_raw");

    EXPECT_EQ(ImportService::inspect(exported(), std::nullopt).manuscriptTitles, QStringList{"Committed"});
    EXPECT_EQ(import(exported()).manuscripts, 1);
    EXPECT_THAT(query(target.db(), "SELECT title FROM manuscripts"), ElementsAre("Committed"));
    EXPECT_EQ(filesOf(exportDir.path() + "/_raw"), before);
}

// An export in write-ahead-log mode whose last rows are committed in the log but not yet in the
// database file: they are imported, and the export's files stay as they were.
TEST_F(HostileExport, RowsOnlyInTheWriteAheadLogAreImportedAndTheLogIsLeftAlone) {
    QDir().mkpath(exportDir.path() + "/_raw");
    ASSERT_TRUE(QFile::copy(closedSource(), exported()));
    QTemporaryDir frozen;
    {
        SQLite::Database writer(exported().toStdString(), SQLite::OPEN_READWRITE);
        writer.exec("PRAGMA journal_mode = WAL");
        writer.exec("PRAGMA wal_autocheckpoint = 0");
        writer.exec(
            "INSERT INTO manuscripts (title, description, genre, target_word_count, "
            "structure_template, status, created_at, updated_at) VALUES ('In the log', '', '', 0, "
            "'three_act', 'planning', '2024-01-01 00:00:00.000', '2024-01-01 00:00:00.000')");
        // The files as a writer that was killed now leaves them (its close would checkpoint).
        const QMap<QString, QByteArray> files = filesOf(exportDir.path() + "/_raw");
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(frozen.path() + u'/' + it.key(), *it);
    }
    for (const QString& name : QDir(frozen.path()).entryList(QDir::Files)) {
        QFile::remove(exportDir.path() + "/_raw/" + name);
        ASSERT_TRUE(QFile::copy(frozen.path() + u'/' + name, exportDir.path() + "/_raw/" + name));
    }
    ASSERT_TRUE(QFile::exists(exported() + "-wal"));
    const auto before = filesOf(exportDir.path() + "/_raw");
    ASSERT_GT(before.value("quillory.db-wal").size(), 0);

    EXPECT_EQ(ImportService::inspect(exported(), std::nullopt).manuscriptTitles, QStringList{"In the log"});
    EXPECT_EQ(import(exported()).manuscripts, 1);
    EXPECT_THAT(query(target.db(), "SELECT title FROM manuscripts"), ElementsAre("In the log"));
    EXPECT_EQ(filesOf(exportDir.path() + "/_raw"), before);
}

// Rows holding values this version cannot read are taken in as they are: read with their fields'
// defaults, they hide nothing, and the user's own library still loads with every record.
TEST_F(HostileExport, RowsWithDamagedValuesAreTakenInAsTheyAreAndTheOwnLibraryStillLoads) {
    qint64 ownCharacters[2] = {};
    target.db().queue().write([&](Database& db) {
        add(db, "manuscripts", {{"title", "Mine"}, {"status", "drafting"}});
        ownCharacters[0] = addNamed(db, "characters", "Ann");
        ownCharacters[1] = addNamed(db, "characters", "Bob");
        add(db, "relationships",
            {{"character_a_id", ownCharacters[0]}, {"character_b_id", ownCharacters[1]}, {"tags", "[]"}});
    });
    source.db().queue().write([](Database& db) {
        const qint64 garbage = add(db, "manuscripts", {{"title", "Garbage"}, {"status", "garbage"}});
        const qint64 chapter = add(db, "chapters", {{"manuscript_id", garbage}});
        add(db, "scenes", {{"chapter_id", chapter}});
        add(db, "manuscripts", {{"title", "Bad date"}, {"created_at", "last Tuesday"}});
        const qint64 fine = add(db, "manuscripts", {{"title", "Fine"}});
        const qint64 scene =
            add(db, "scenes", {{"chapter_id", add(db, "chapters", {{"manuscript_id", fine}})}});
        add(db, "scene_comments", {{"scene_id", scene}, {"range_location", "abc"}, {"range_length", 1}});
        add(db, "scene_comments", {{"scene_id", scene}, {"range_location", 2}, {"range_length", 1}});
        const qint64 cid = addNamed(db, "characters", "Cy");
        const qint64 did = addNamed(db, "characters", "Di");
        add(db, "relationships", {{"character_a_id", cid}, {"character_b_id", did}, {"tags", nullptr}});
        add(db, "relationships", {{"character_a_id", cid}, {"character_b_id", did}, {"tags", "not json"}});
        add(db, "relationships",
            {{"character_a_id", cid}, {"character_b_id", did}, {"tags", "[\"rivals\"]"}});
    });

    const Summary summary = import(source.db().databasePath());
    EXPECT_EQ(summary.manuscripts, 3);
    EXPECT_EQ(summary.chapters, 2);
    EXPECT_EQ(summary.scenes, 2);
    EXPECT_EQ(summary.relationships, 3);
    EXPECT_EQ(summary.skippedRows, (QMap<QString, int>{}));
    EXPECT_THAT(query(target.db(), "SELECT range_location FROM scene_comments"), ElementsAre("abc", "2"));

    ContentViewModel vm(target.db());
    vm.loadInitialDataNow();
    EXPECT_FALSE(vm.error()) << errorText(vm.error()).toStdString();
    QStringList titles;
    for (const Manuscript& m : vm.manuscripts()) titles.append(m.title);
    EXPECT_THAT(titles, UnorderedElementsAre("Mine", "Garbage", "Bad date", "Fine"));
    EXPECT_EQ(vm.cast().characters().size(), 4);
    EXPECT_EQ(vm.cast().relationships().size(), 4);
    EXPECT_TRUE(vm.selectedManuscript());
}

}  // namespace
