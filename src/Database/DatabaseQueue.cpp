#include "Database/DatabaseQueue.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <atomic>

namespace quillory {

namespace {
std::atomic<int> idleDelay{1000};
}

void DatabaseQueue::setIdleCheckpointDelayForTesting(int milliseconds) {
    idleDelay = milliseconds;
}

DatabaseQueue::DatabaseQueue(const QString& path) : path_(path) {
    translatingSQLiteErrors([&] { db_ = std::make_unique<Database>(path); });
    idle_ = std::make_unique<QTimer>();
    idle_->setSingleShot(true);
    idle_->setInterval(idleDelay);
    // A library opened on a worker is still checkpointed by the application's event loop.
    if (auto* app = QCoreApplication::instance()) idle_->moveToThread(app->thread());
    QObject::connect(idle_.get(), &QTimer::timeout, [this] {
        std::lock_guard lock(mutex_);
        if (db_ && depth_ == 0) db_->checkpoint();
    });
}

DatabaseQueue::~DatabaseQueue() {
    QObject::disconnect(idle_.get(), nullptr, nullptr, nullptr);
    if (idle_->thread() != QThread::currentThread()) idle_.release()->deleteLater();
}

void DatabaseQueue::begin() {
    // A library that could only be opened read-only (its file or folder could not be written then) is
    // opened again once it can be written: the connection would otherwise refuse every save until a
    // restart.
    if (sqlite3_db_readonly(db_->sqlite().getHandle(), "main") == 1 &&
        ::access(QFile::encodeName(path_).constData(), W_OK) == 0) {
        try {
            auto reopened = std::make_unique<Database>(path_);
            if (sqlite3_db_readonly(reopened->sqlite().getHandle(), "main") != 1) db_ = std::move(reopened);
        } catch (...) {
            // Still refused: the write says why.
        }
    }
    db_->executeKept(QStringLiteral("BEGIN DEFERRED TRANSACTION"));
}

void DatabaseQueue::commit() {
    db_->executeKept(QStringLiteral("COMMIT TRANSACTION"));
    if (db_->walPages() > 0) checkpointWhenIdle();
}

void DatabaseQueue::checkpointWhenIdle() {
    if (!QAbstractEventDispatcher::instance(idle_->thread())) return;  // close() checkpoints instead
    if (idle_->thread() == QThread::currentThread())
        idle_->start();
    else
        QMetaObject::invokeMethod(idle_.get(), qOverload<>(&QTimer::start), Qt::QueuedConnection);
}

// One name serves every depth: SQLite's savepoints nest, and RELEASE or ROLLBACK TO names the newest.
void DatabaseQueue::savepoint() {
    db_->executeKept(QStringLiteral("SAVEPOINT \"step\""));
}

void DatabaseQueue::release() {
    db_->executeKept(QStringLiteral("RELEASE \"step\""));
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
