#include "Database/DatabaseManager.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "Database/Migrations.h"
#include "Platform/AppPaths.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"

namespace quillory {

DatabaseManager::DatabaseManager(const QString& folder, const DatabaseMigrator& migrator) {
    QDir().mkpath(folder);  // failure (usually: exists) is ignored; opening reports a real problem
    dbPath_ = QDir(folder).filePath(QStringLiteral("quillory.db"));
    Log::line(QStringLiteral("📁 Database path: ") + dbPath_);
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

DatabaseManager& DatabaseManager::shared() {
    static DatabaseManager* instance = [] {
        try {
            DatabaseManager* opened = openAt(AppPaths::libraryFolder()).release();
            // The instance lives until the process ends; at a normal end the library is left as one
            // self-contained file, without the write-ahead log and its index beside it.
            std::atexit([] { instance->dbQueue_->close(); });
            return opened;
        } catch (const std::exception& e) {
            const QByteArray text =
                (QStringLiteral("Failed to initialize database: ") + errorText(e)).toUtf8();
            std::fprintf(stderr, "%s\n", text.constData());
            std::fflush(stderr);
            std::fflush(stdout);
            std::_Exit(1);
        }
    }();
    return *instance;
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
        // Covers what a search lists, so that it reads no scene text it already holds decoded.
        R"(CREATE INDEX IF NOT EXISTS "idx_scenes_headings" ON "scenes"("chapter_id", "scene_order", "id", "word_count", "updated_at", "title"))",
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
    });
}

QString DatabaseManager::applicationSupportDirectory() const {
    return QFileInfo(dbPath_).absolutePath();
}

QString DatabaseManager::plainText(const QString& stored) {
    return SceneText::plainText(stored);
}

}  // namespace quillory
