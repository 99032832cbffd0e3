#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Database/DatabaseManager.h"
#include "Platform/AppPaths.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A small record with the coding of a real one, for the persistence primitives.
struct Note {
    std::optional<qint64> id;
    QString title;
    QDateTime createdAt = Timestamp::now();

    static auto columns() {
        return std::make_tuple(column("id", &Note::id), column("title", &Note::title),
                               column("created_at", &Note::createdAt));
    }
    QUILLORY_RECORD(Note, "notes")
};

DatabaseMigrator notesMigrator() {
    DatabaseMigrator m;
    m.registerMigration("createNotes", [](Database& db) {
        db.execute(
            "CREATE TABLE \"notes\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"title\" TEXT NOT NULL, "
            "\"created_at\" TEXT NOT NULL)");
    });
    return m;
}

qint64 countRows(DatabaseManager& db, const QString& table) {
    return db.queue().read(
        [&](Database& d) { return std::get<qint64>(d.scalar("SELECT COUNT(*) FROM \"" + table + "\"")); });
}

}  // namespace

TEST(DatabaseManager, FirstOpenCreatesLibraryAndSecondMigratesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Quillory";
    {
        LogCapture log;
        auto db = DatabaseManager::openAt(folder, notesMigrator());
        EXPECT_TRUE(QFile::exists(folder + "/quillory.db"));
        EXPECT_EQ(db->applicationSupportDirectory(), folder);
        ASSERT_EQ(log.lines.size(), 2);
        EXPECT_EQ(log.lines[0], "📁 Database path: " + folder + "/quillory.db");
        EXPECT_EQ(log.lines[1], "✅ Database initialized and migrated successfully");
        db->queue().read([](Database& d) {
            EXPECT_EQ(std::get<qint64>(d.scalar("PRAGMA foreign_keys")), 1);
            EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(d), QStringList{"createNotes"});
        });
    }
    // A second open runs nothing: a migration that would fail is never attempted.
    DatabaseMigrator again = notesMigrator();
    bool ran = false;
    auto db = DatabaseManager::openAt(folder, [&] {
        DatabaseMigrator m;
        m.registerMigration("createNotes", [&](Database&) { ran = true; });
        return m;
    }());
    EXPECT_FALSE(ran);
}

TEST(DatabaseQueue, WriteCommitsOrRollsBackAsOneTransaction) {
    TempLibrary lib(notesMigrator());
    lib.db().writeTransaction([](Database& db) { insert(db, Note{std::nullopt, "kept"}); });
    EXPECT_THROW(lib.db().writeTransaction([](Database& db) {
        insert(db, Note{std::nullopt, "lost"});
        throw QuilloryError("boom");
    }),
                 QuilloryError);
    // A constraint failure mid-closure undoes the earlier statements too.
    EXPECT_THROW(lib.db().writeTransaction([](Database& db) {
        insert(db, Note{std::nullopt, "lost too"});
        db.execute("INSERT INTO \"notes\" (\"title\", \"created_at\") VALUES (NULL, 'x')");
    }),
                 SQLiteError);
    auto notes = lib.db().queue().read([](Database& db) { return fetchAll<Note>(db); });
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].title, "kept");
}

// A failing step inside a write undoes only its own statements; the caller may go on and commit.
TEST(DatabaseQueue, NestedWriteIsAStepUndoneAloneWhenItFails) {
    TempLibrary lib(notesMigrator());
    lib.db().writeTransaction([&](Database& db) {
        insert(db, Note{std::nullopt, "outer"});
        EXPECT_THROW(lib.db().writeTransaction([](Database& inner) {
            insert(inner, Note{std::nullopt, "step"});
            throw QuilloryError("boom");
        }),
                     QuilloryError);
        lib.db().writeTransaction([](Database& inner) { insert(inner, Note{std::nullopt, "next step"}); });
    });
    auto notes = lib.db().queue().read([](Database& db) { return fetchAll<Note>(db); });
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0].title, "outer");
    EXPECT_EQ(notes[1].title, "next step");
}

// The library runs with a write-ahead log; closed, it is one self-contained file again, and a library
// written in the older rollback-journal mode opens and is switched over.
TEST(DatabaseManager, WriteAheadLogWhileOpenOneFileWhenClosed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quillory.db"));
    const auto journalMode = [](DatabaseManager& db) {
        return std::get<QString>(
            db.queue().read([](Database& d) { return d.scalar("PRAGMA journal_mode"); }));
    };
    {
        auto db = DatabaseManager::openAt(dir.path(), notesMigrator());
        EXPECT_EQ(journalMode(*db), u"wal");
        db->writeTransaction([](Database& d) { insert(d, Note{std::nullopt, "kept"}); });
        EXPECT_TRUE(QFile::exists(file + "-wal"));
    }
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_FALSE(QFile::exists(file + "-shm"));
    {
        SQLite::Database old(file.toStdString(), SQLite::OPEN_READWRITE);
        old.exec("PRAGMA journal_mode = DELETE");
    }
    {
        auto db = DatabaseManager::openAt(dir.path(), notesMigrator());
        EXPECT_EQ(journalMode(*db), u"wal");
        db->writeTransaction([](Database& d) { insert(d, Note{std::nullopt, "added"}); });
    }
    // The file alone, moved elsewhere, holds everything.
    QTemporaryDir moved;
    ASSERT_TRUE(QFile::copy(file, moved.filePath(QStringLiteral("quillory.db"))));
    auto copy = DatabaseManager::openAt(moved.path(), notesMigrator());
    EXPECT_EQ(countRows(*copy, "notes"), 2);
}

// A commit leaves its pages in the log: the file takes them after a pause without commits, and a log
// that never sees a pause is still copied over once it reaches its bound.
TEST(DatabaseManager, WriteAheadLogCopiedIntoTheFileWhenIdleAndBounded) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quillory.db"));
    const auto notesInFileAlone = [&] {
        QTemporaryDir copyDir;
        const QString copy = copyDir.filePath(QStringLiteral("alone.db"));
        if (!QFile::copy(file, copy)) return qint64(-1);
        SQLite::Database alone(copy.toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement count(alone, "SELECT COUNT(*) FROM \"notes\"");
        return count.executeStep() ? qint64(count.getColumn(0).getInt64()) : qint64(-1);
    };
    DatabaseQueue::setIdleCheckpointDelayForTesting(0);
    Database::setWalBoundForTesting(8);
    auto db = DatabaseManager::openAt(dir.path(), notesMigrator());
    const qint64 pageBytes =
        std::get<qint64>(db->queue().read([](Database& d) { return d.scalar("PRAGMA page_size"); }));

    db->writeTransaction([](Database& d) { insert(d, Note{std::nullopt, "first"}); });
    EXPECT_EQ(notesInFileAlone(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notesInFileAlone() == 1; }, 5000));

    // Without events no idle pause comes; two hundred commits grow the log no further than the bound.
    for (int i = 0; i < 200; ++i)
        db->writeTransaction([&](Database& d) { insert(d, Note{std::nullopt, QString::number(i)}); });
    const qint64 frameBytes = pageBytes + 24;
    EXPECT_LE(QFileInfo(file + "-wal").size(), 32 + 12 * frameBytes);
    EXPECT_GE(notesInFileAlone(), 190);

    Database::setWalBoundForTesting(4000);
    DatabaseQueue::setIdleCheckpointDelayForTesting(1000);
}

TEST(DatabaseMigrator, SkipsRecordsAndRollsBackOnForeignKeyViolation) {
    QTemporaryDir dir;
    DatabaseMigrator m;
    m.registerMigration("parents", [](Database& db) {
        db.execute("CREATE TABLE \"parents\" (\"id\" INTEGER PRIMARY KEY)");
        db.execute(
            "CREATE TABLE \"kids\" (\"id\" INTEGER PRIMARY KEY, \"parent_id\" INTEGER REFERENCES "
            "\"parents\"(\"id\"))");
    });
    m.registerMigration("orphan", [](Database& db) {
        db.execute("CREATE TABLE \"marker\" (\"x\" INTEGER)");
        db.execute("INSERT INTO \"kids\" (\"parent_id\") VALUES (42)");  // allowed while suspended, caught by
                                                                         // the check
    });
    m.registerMigration("never", [](Database& db) { db.execute("CREATE TABLE \"never\" (\"x\" INTEGER)"); });
    EXPECT_THROW(DatabaseManager::openAt(dir.path(), m), SQLiteError);

    DatabaseQueue queue(dir.path() + "/quillory.db");
    queue.read([](Database& db) {
        EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(db), QStringList{"parents"});
        EXPECT_TRUE(db.tableExists("kids"));
        EXPECT_FALSE(db.tableExists("marker"));
        EXPECT_FALSE(db.tableExists("never"));
        EXPECT_EQ(std::get<qint64>(db.scalar("SELECT COUNT(*) FROM \"kids\"")), 0);
        EXPECT_EQ(std::get<qint64>(db.scalar("PRAGMA foreign_keys")), 1);
    });
}

TEST(Persistence, SavePatternsOnADeletedId) {
    TempLibrary lib(notesMigrator());
    auto& db = lib.db();
    const Note first = db.writeTransaction([](Database& d) {
        return saveAndReturn(d, Note{std::nullopt, "a"});
    });
    ASSERT_TRUE(first.id);
    // Saving the returned record again updates the same row.
    Note renamed = first;
    renamed.title = "b";
    db.writeTransaction([&](Database& d) { saveAndReturn(d, renamed); });
    EXPECT_EQ(countRows(db, "notes"), 1);

    db.writeTransaction([&](Database& d) { deleteById<Note>(d, *first.id); });
    db.writeTransaction([&](Database& d) { deleteById<Note>(d, *first.id); });  // a second delete is silent

    // Insert-or-update on a deleted id fails and writes nothing.
    EXPECT_THROW(db.writeTransaction([&](Database& d) { return insertOrUpdate(d, renamed); }),
                 RecordNotFoundError);
    EXPECT_EQ(countRows(db, "notes"), 0);

    // Save-and-return on a deleted id inserts under the same id.
    const Note back = db.writeTransaction([&](Database& d) { return saveAndReturn(d, renamed); });
    EXPECT_EQ(back.id, first.id);
    auto stored = db.queue().read([&](Database& d) { return fetchOne<Note>(d, *first.id); });
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "b");

    // A new record inserted afterwards gets a fresh id, never a reused one.
    const Note next = db.writeTransaction([](Database& d) {
        return insertOrUpdate(d, Note{std::nullopt, "c"});
    });
    EXPECT_GT(*next.id, *first.id);
}

TEST(DatabaseError, RecordNotFoundText) {
    EXPECT_EQ(DatabaseError::recordNotFound("Scene 7").message(), "Scene 7 could not be found.");
}

TEST(DatabaseManager, SharedOpensTheLibraryInTheDataFolder) {
    LogCapture log;
    DatabaseManager& db = DatabaseManager::shared();
    EXPECT_EQ(db.applicationSupportDirectory(), AppPaths::libraryFolder());
    EXPECT_TRUE(QFile::exists(AppPaths::libraryFolder() + "/quillory.db"));
    EXPECT_EQ(&db, &DatabaseManager::shared());
}
