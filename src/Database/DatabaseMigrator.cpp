/*
 * Runs the registered functions a library has not yet had, and records each identifier as it
 * succeeds. migrate works inside withoutTransaction, which holds the queue's lock until the
 * closure returns, and issues its own BEGIN and COMMIT. It reads the applied identifiers, lets
 * refuseUnknown check them against the registered ones, then walks the registration list and skips
 * those already applied.
 */
#include "Database/DatabaseMigrator.h"

#include <sqlite3.h>
#include <QSet>

namespace quillory {

// Identifiers must be unique: migrate does not extend its applied set while it loops, so a
// repeated one would be run a second time in the same pass and could not be recorded twice under
// the primary key.
void DatabaseMigrator::registerMigration(const QString& identifier, Migration migration) {
    migrations_.push_back({identifier, std::move(migration)});
}

QStringList DatabaseMigrator::identifiers() const {
    QStringList out;
    for (const Entry& e : migrations_) out.append(e.identifier);
    return out;
}

QStringList DatabaseMigrator::appliedIdentifiers(Database& db) {
    QStringList out;
    if (!db.tableExists(QString::fromLatin1(migrationsTable))) return out;
    auto statement =
        db.prepare(QStringLiteral("SELECT \"identifier\" FROM \"grdb_migrations\" ORDER BY rowid"));
    while (statement->executeStep()) out.append(QString::fromUtf8(statement->getColumn(0).getText()));
    return out;
}

void DatabaseMigrator::refuseUnknown(const QStringList& applied) const {
    const QStringList known = identifiers();
    for (const QString& identifier : applied)
        if (!known.contains(identifier)) throw NewerLibraryError(identifier);
}

void DatabaseMigrator::migrate(DatabaseQueue& queue) const {
    queue.withoutTransaction([&](Database& db) {
        const QStringList appliedList = appliedIdentifiers(db);
        // Comes before the first write, so a refused library does not even gain the bookkeeping
        // table.
        refuseUnknown(appliedList);
        db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"grdb_migrations\" (\"identifier\" TEXT NOT NULL PRIMARY KEY)"));
        const QSet<QString> applied(appliedList.begin(), appliedList.end());
        for (const Entry& entry : migrations_) {
            if (applied.contains(entry.identifier)) continue;
            // Foreign keys can only be switched outside a transaction.
            db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
            try {
                db.execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
                entry.migration(db);
                db.invalidateSchemaCache();
                auto check = db.prepare(QStringLiteral("PRAGMA foreign_key_check"));
                if (check->executeStep()) {
                    throw SQLiteError(
                        QStringLiteral("FOREIGN KEY constraint failed in table %1 after migration %2")
                            .arg(QString::fromUtf8(check->getColumn(0).getText()), entry.identifier),
                        SQLITE_CONSTRAINT, SQLITE_CONSTRAINT_FOREIGNKEY);
                }
                check.reset();
                // Part of the migration's own transaction, so the schema change and its record are
                // kept or lost together.
                db.execute(QStringLiteral("INSERT INTO \"grdb_migrations\" (\"identifier\") VALUES (?)"),
                           {entry.identifier});
                db.execute(QStringLiteral("COMMIT TRANSACTION"));
            } catch (...) {
                // The raw calls report errors by return code, so cleanup cannot replace the
                // exception rethrown below.
                sqlite3* handle = db.sqlite().getHandle();
                // BEGIN itself may have failed, or an error may have ended the transaction
                // already, leaving nothing to roll back.
                if (!sqlite3_get_autocommit(handle))
                    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
                db.invalidateSchemaCache();
                sqlite3_exec(handle, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
                throw;
            }
            db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        }
    });
}

}  // namespace quillory
