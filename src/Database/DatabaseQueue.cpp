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

void DatabaseQueue::rollback() noexcept {
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_->sqlite().getHandle()))
        sqlite3_exec(db_->sqlite().getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace quillory
