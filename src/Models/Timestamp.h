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

// Records' "now": UTC, millisecond precision.
inline QDateTime now() {
    return QDateTime::currentDateTimeUtc();
}

}  // namespace quillory::Timestamp
