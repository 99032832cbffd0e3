/*
 * Save times come from a swappable function pointer; relaxed atomics keep the pointer itself whole
 * but order no other memory.
 */
#include "Database/SaveClock.h"

#include <atomic>

#include "Models/Timestamp.h"

namespace quillory::SaveClock {

namespace {
std::atomic<QDateTime (*)()> testClock{nullptr};
}  // namespace

QDateTime now() {
    if (const auto clock = testClock.load(std::memory_order_relaxed)) return clock();
    return Timestamp::now();
}

void setForTesting(QDateTime (*clock)()) {
    testClock.store(clock, std::memory_order_relaxed);
}

}  // namespace quillory::SaveClock
