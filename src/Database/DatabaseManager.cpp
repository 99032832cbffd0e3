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
            return openAt(AppPaths::libraryFolder()).release();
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

QString DatabaseManager::applicationSupportDirectory() const {
    return QFileInfo(dbPath_).absolutePath();
}

QString DatabaseManager::plainText(const QString& stored) {
    return SceneText::plainText(stored);
}

}  // namespace quillory
