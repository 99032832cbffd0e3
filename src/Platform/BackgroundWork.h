#pragma once

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace quillory::BackgroundWork {

// The pool for the application's own work off the GUI thread (library checks, loading, export,
// import). Never Qt's global pool: Qt's painting splits a large fill over that pool and waits for
// it, so a paint behind a global pool that our long work has filled waits until that work is done.
// Waited for when the application object ends, as Qt waits for its global pool.
QThreadPool* pool();

template <class Function, class... Args>
auto run(Function&& function, Args&&... args) {
    return QtConcurrent::run(pool(), std::forward<Function>(function), std::forward<Args>(args)...);
}

// The pool for work that may wait for any other (a check of the whole library): its thread runs at a
// lower priority, so on a machine with one core free it takes only what the window leaves.
QThreadPool* gentlePool();
// Lowers the calling thread's priority below the window's and other work's.
void lowerThisThreadsPriority();

template <class Function>
auto runGently(Function&& function) {
    return QtConcurrent::run(gentlePool(), [function = std::forward<Function>(function)]() mutable {
        lowerThisThreadsPriority();
        return function();
    });
}

// Waits for every job started so far on either pool (tests, benchmarks, the end of the application).
void waitForDone();

}  // namespace quillory::BackgroundWork
