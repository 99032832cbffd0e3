#include "Database/DatabaseQueue.h"

#include <sqlite3.h>

namespace quillory {

DatabaseQueue::DatabaseQueue(const QString& path) : path_(path) {
    translatingSQLiteErrors([&] { db_ = std::make_unique<Database>(path); });
}

void DatabaseQueue::begin() {
    db_->execute(QStringLiteral("BEGIN DEFERRED TRANSACTION"));
}

void DatabaseQueue::commit() {
    db_->execute(QStringLiteral("COMMIT TRANSACTION"));
}

// One name serves every depth: SQLite's savepoints nest, and RELEASE or ROLLBACK TO names the newest.
void DatabaseQueue::savepoint() {
    db_->execute(QStringLiteral("SAVEPOINT \"step\""));
}

void DatabaseQueue::release() {
    db_->execute(QStringLiteral("RELEASE \"step\""));
}

void DatabaseQueue::rollbackToSavepoint() noexcept {
    // A failure that ended the whole transaction leaves no savepoint; the outer write sees that.
    if (sqlite3_get_autocommit(db_->sqlite().getHandle())) return;
    sqlite3_exec(db_->sqlite().getHandle(), "ROLLBACK TO \"step\"; RELEASE \"step\"", nullptr, nullptr,
                 nullptr);
}

void DatabaseQueue::close() {
    std::lock_guard lock(mutex_);
    if (!db_) return;
    sqlite3_exec(db_->sqlite().getHandle(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    db_.reset();
}

void DatabaseQueue::rollback() noexcept {
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_->sqlite().getHandle()))
        sqlite3_exec(db_->sqlite().getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace quillory
