#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <type_traits>

#include "Database/Database.h"

class QTimer;

namespace quillory {

// One connection serialised by a lock. A write closure is one transaction: committed when it
// returns, rolled back when it throws. A write nested in a write is a step of the outer transaction:
// when it throws, only its own changes are undone, and the caller decides whether the whole fails.
class DatabaseQueue {
  public:
    explicit DatabaseQueue(const QString& path);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    // How long the queue stays without a commit before it copies the write-ahead log into the file.
    static void setIdleCheckpointDelayForTesting(int milliseconds);

    const QString& path() const { return path_; }

    template <class F>
    auto read(F&& fn) -> std::invoke_result_t<F, Database&> {
        std::lock_guard lock(mutex_);
        return translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
    }

    template <class F>
    auto write(F&& fn) -> std::invoke_result_t<F, Database&> {
        std::lock_guard lock(mutex_);
        const bool nested = depth_ > 0;
        nested ? savepoint() : begin();
        Depth guard(depth_);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, Database&>>) {
                translatingSQLiteErrors([&] { fn(*db_); });
                nested ? release() : commit();
            } else {
                auto result = translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
                nested ? release() : commit();
                return result;
            }
        } catch (...) {
            nested ? rollbackToSavepoint() : rollback();
            throw;
        }
    }

    // Copies what the write-ahead log holds into the database file and closes the connection, so the
    // file alone is the whole library again. Nothing may use the queue afterwards.
    void close();

    // For work that manages transactions itself (the migrator, ATTACH/DETACH).
    template <class F>
    auto withoutTransaction(F&& fn) -> std::invoke_result_t<F, Database&> {
        std::lock_guard lock(mutex_);
        return translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
    }

  private:
    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };
    void begin();
    void commit();
    void rollback() noexcept;
    void savepoint();
    void release();
    void rollbackToSavepoint() noexcept;
    void checkpointWhenIdle();

    QString path_;
    std::unique_ptr<Database> db_;
    std::recursive_mutex mutex_;
    int depth_ = 0;
    // Lives on the application's thread, restarted by each commit that leaves pages in the log.
    std::unique_ptr<QTimer> idle_;
};

}  // namespace quillory
