#pragma once

#include <QDateTime>

namespace quillory::SaveClock {

// The moment a scene's save is stamped with: Timestamp::now(), unless a test stands in a clock of its
// own (several saves within one millisecond); null restores the real one.
QDateTime now();
void setForTesting(QDateTime (*clock)());

}  // namespace quillory::SaveClock
