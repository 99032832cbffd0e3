#include "Database/DatabaseManager.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Database/LibraryOpenFailure.h"
#include "Database/Migrations.h"
#include "Platform/AppPaths.h"
#include "Platform/BackgroundWork.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"

namespace quillory {

namespace {

// The applied migrations of an existing library, read without any chance of writing to it; empty
// when there is no readable library (opening it properly then reports why).
QStringList appliedIdentifiersReadOnly(const QString& path) {
    if (!QFileInfo::exists(path)) return {};
    try {
        // Without a write-ahead log beside it the file holds the whole library; reading it as immutable
        // keeps SQLite from creating the log and shared-memory files of a WAL library next to it.
        QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        if (!QFileInfo::exists(path + QStringLiteral("-wal"))) uri += QStringLiteral("?immutable=1");
        SQLite::Database db(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
        if (!db.tableExists(DatabaseMigrator::migrationsTable)) return {};
        SQLite::Statement statement(db, R"(SELECT "identifier" FROM "grdb_migrations" ORDER BY rowid)");
        QStringList out;
        while (statement.executeStep()) out.append(QString::fromUtf8(statement.getColumn(0).getText()));
        return out;
    } catch (const SQLite::Exception&) {
        return {};
    }
}

QString accessFailure(const QString& path) {
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0) return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

struct DatabaseManager::Opening {
    QFuture<void> done;
};

DatabaseManager::DatabaseManager(const QString& folder) {
    QDir().mkpath(folder);  // failure (usually: exists) is ignored; opening reports a real problem
    dbPath_ = databasePathIn(folder);
    Log::line(QStringLiteral("📁 Database path: ") + dbPath_);
}

QString DatabaseManager::databasePathIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("quillory.db"));
}

DatabaseManager::DatabaseManager(const QString& folder, const DatabaseMigrator& migrator)
    : DatabaseManager(folder) {
    open(migrator);
}

void DatabaseManager::open(const DatabaseMigrator& migrator) {
    // Before the queue opens the file: opening read-write may already change it.
    migrator.refuseUnknown(appliedIdentifiersReadOnly(dbPath_));
    dbQueue_ = std::make_unique<DatabaseQueue>(dbPath_);
    migrator.migrate(*dbQueue_);
    ensureSupportingIndexes();
    Log::line(QStringLiteral("✅ Database initialized and migrated successfully"));
}

std::unique_ptr<DatabaseManager> DatabaseManager::openAt(const QString& folder) {
    return openAt(folder, migrator());
}

std::unique_ptr<DatabaseManager> DatabaseManager::openAt(const QString& folder,
                                                         const DatabaseMigrator& migrator) {
    return std::unique_ptr<DatabaseManager>(new DatabaseManager(folder, migrator));
}

namespace {
LibraryOpenFailureHandler openFailureHandler = nullptr;
}  // namespace

void setLibraryOpenFailureHandler(LibraryOpenFailureHandler handler) {
    openFailureHandler = handler;
}

DatabaseManager& DatabaseManager::shared() {
    DatabaseManager& library = sharedOpening();
    library.finishOpening();
    return library;
}

DatabaseManager& DatabaseManager::sharedOpening() {
    static DatabaseManager* instance = [] {
        auto* library = new DatabaseManager(AppPaths::libraryFolder());
        library->opening_ = std::make_shared<Opening>();
        library->opening_->done =
            BackgroundWork::run([library, migrator = migrator()](QPromise<void>& promise) {
                // Through the promise, so a waiter receives the error itself.
                try {
                    library->open(migrator);
                } catch (...) {
                    promise.setException(std::current_exception());
                }
            });
        // The instance lives until the process ends; at a normal end the library is left as one
        // self-contained file, without the write-ahead log and its index beside it.
        std::atexit([] {
            try {
                instance->waitForOpening();
            } catch (...) {
                return;
            }
            instance->dbQueue_->close();
        });
        return library;
    }();
    return *instance;
}

void DatabaseManager::waitForOpening() {
    opening_->done.waitForFinished();
}

void DatabaseManager::finishOpening() {
    if (!opening_) return;
    try {
        waitForOpening();
    } catch (const std::exception& e) {
        const QString message = QStringLiteral("Failed to initialize database: ") + errorText(e);
        const QByteArray text = message.toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
        std::fflush(stderr);
        if (openFailureHandler) openFailureHandler(message);
        std::fflush(stdout);
        std::_Exit(1);
    }
}

DatabaseMigrator DatabaseManager::migrator() {
    DatabaseMigrator m;
    registerLibraryMigrations(m);
    return m;
}

void DatabaseManager::ensureSupportingIndexes() {
    // The schema has no indexes on the links the save road follows; without them every scene save
    // and automatic version scans the whole library. Not a migration: the recorded schema version
    // stays what other copies of the program expect, and older libraries get them on open.
    static const char* const statements[] = {
        R"(CREATE INDEX IF NOT EXISTS "idx_scenes_chapter_id" ON "scenes"("chapter_id"))",
        // Covers what a search and the chapter list read of a scene, so that neither reads its text.
        R"(CREATE INDEX IF NOT EXISTS "idx_scenes_listing" ON "scenes"("chapter_id", "scene_order", "id", "word_count", "updated_at", "title", "status"))",
        R"(CREATE INDEX IF NOT EXISTS "idx_chapters_manuscript_id" ON "chapters"("manuscript_id"))",
        R"(CREATE INDEX IF NOT EXISTS "idx_scene_versions_scene_created" ON "scene_versions"("scene_id", "created_at"))",
    };
    dbQueue_->write([&](Database& db) {
        for (const char* sql : statements) {
            const QString text = QString::fromLatin1(sql);
            // Only where the migrations produced the table (a test migrator may register fewer).
            const QString table = text.section(u'"', 3, 3);
            if (db.tableExists(table)) db.execute(text);
        }
        // Earlier copies made this narrower one; the listing index covers it, and each would cost every save.
        db.execute(QStringLiteral(R"(DROP INDEX IF EXISTS "idx_scenes_headings")"));
    });
}

QString DatabaseManager::applicationSupportDirectory() const {
    return QFileInfo(dbPath_).absolutePath();
}

std::optional<QString> DatabaseManager::writeProblem() {
    if (const QString why = accessFailure(dbPath_); !why.isEmpty())
        return QStringLiteral("the file cannot be written (%1)").arg(why);
    const QString folder = applicationSupportDirectory();
    if (const QString why = accessFailure(folder); !why.isEmpty())
        return QStringLiteral("its folder %1 cannot be written (%2), and saving needs it for the journal")
            .arg(folder, why);
    const bool readOnly =
        queue().read([](Database& db) { return sqlite3_db_readonly(db.sqlite().getHandle(), "main") == 1; });
    if (readOnly) return QStringLiteral("the database could only be opened read-only");
    return std::nullopt;
}

std::optional<QString> DatabaseManager::integrityProblem() {
    const auto check = [](SQLite::Database& db) -> std::optional<QString> {
        SQLite::Statement statement(db, "PRAGMA quick_check(1)");
        if (!statement.executeStep()) return std::nullopt;
        const QString result = QString::fromUtf8(statement.getColumn(0).getText());
        if (result == u"ok") return std::nullopt;
        return result;
    };
    try {
        // With a write-ahead log a second connection reads beside the writer without blocking it;
        // with a rollback journal its read lock would make the writer's commits fail, so the check
        // then waits its turn on the queue instead.
        const bool writeAheadLog = queue().read([](Database& db) {
            const SqlValue mode = db.scalar(QStringLiteral("PRAGMA journal_mode"));
            const QString* text = std::get_if<QString>(&mode);
            return text && text->compare(u"wal", Qt::CaseInsensitive) == 0;
        });
        if (!writeAheadLog) return queue().read([&](Database& db) { return check(db.sqlite()); });
        SQLite::Database reader(dbPath_.toStdString(), SQLite::OPEN_READONLY);
        reader.setBusyTimeout(5000);
        return check(reader);
    } catch (const std::exception& e) {
        // A library too damaged for the check to run at all.
        return errorText(e);
    }
}

QString DatabaseManager::plainText(const QString& stored) {
    return SceneText::plainText(stored);
}

}  // namespace quillory
