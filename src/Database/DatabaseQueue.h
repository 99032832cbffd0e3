#pragma once

#include <QString>
#include <memory>
#include <mutex>
#include <type_traits>

#include "Database/Database.h"

namespace quillory {

// One connection serialised by a lock. A write closure is one transaction: committed when it
// returns, rolled back when it throws. A write nested in a write joins the outer transaction.
class DatabaseQueue {
  public:
    explicit DatabaseQueue(const QString& path);

    const QString& path() const { return path_; }

    template <class F>
    auto read(F&& fn) -> std::invoke_result_t<F, Database&> {
        std::lock_guard lock(mutex_);
        return translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
    }

    template <class F>
    auto write(F&& fn) -> std::invoke_result_t<F, Database&> {
        std::lock_guard lock(mutex_);
        if (depth_ > 0) return translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
        begin();
        Depth guard(depth_);
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, Database&>>) {
                translatingSQLiteErrors([&] { fn(*db_); });
                commit();
            } else {
                auto result = translatingSQLiteErrors([&]() -> decltype(auto) { return fn(*db_); });
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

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

    QString path_;
    std::unique_ptr<Database> db_;
    std::recursive_mutex mutex_;
    int depth_ = 0;
};

}  // namespace quillory
