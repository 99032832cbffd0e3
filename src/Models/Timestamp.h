#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace quillory::Timestamp {

// "yyyy-MM-dd HH:mm:ss.SSS" in UTC with ASCII digits, whatever the locale or time zone.
QString format(const QDateTime& instant);

// Accepts the stored form and the shorter "yyyy-MM-dd", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss"
// (all UTC); also a "T" between date and time and one to three fraction digits.
std::optional<QDateTime> parse(QStringView text);

// Records' "now", and the time every screen shows: UTC, millisecond precision.
QDateTime now();

// Pins `now()` to `start`, then one millisecond later at each reading, so a run that reads the
// clock in the same order stamps and shows the same times on any machine at any load (pictures);
// nullopt follows the system clock again.
void pin(std::optional<QDateTime> start);

}  // namespace quillory::Timestamp
