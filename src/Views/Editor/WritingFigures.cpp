/*
 * Formats durations and ratios as short texts and parses a typed daily goal. The functions keep no
 * state and do not depend on each other.
 */
#include "Views/Editor/WritingFigures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillory {

QString formatShortDuration(qint64 seconds) {
    if (seconds < 60) return QStringLiteral("%1s").arg(seconds);
    if (seconds < 3600) return QStringLiteral("%1m %2s").arg(seconds / 60).arg(seconds % 60);
    // 3725 seconds give "1h 2m": the 125 left after the hour hold two whole minutes.
    return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

QString formatClockDuration(qint64 seconds) {
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    // Minutes are padded only behind an hour: 125 seconds give "2:05", 3725 give "1:02:05".
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
}

QString formatMMSS(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The small allowance keeps 29 of 100 at 29% although 0.29 × 100 is a hair below 29 in binary.
QString percentText(double ratio) {
    const double clamped = std::clamp(ratio, 0.0, 1.0);
    return QStringLiteral("%1%").arg(qint64(std::floor(clamped * 100 + 1e-9)));
}

double cappedRatio(qint64 part, qint64 whole) {
    if (whole < 1) return 0;
    return std::min(double(part) / double(whole), 1.0);
}

std::optional<qint64> parseDailyGoal(QStringView text) {
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty()) return std::nullopt;
    // Counted towards the negative end, which holds one more value than the positive one.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. After 922337203685477580 a
        // digit 8 still fits and lands exactly on `lowest`; a 9 is refused.
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return std::nullopt;
    // The lowest value has no positive counterpart, so negating it below would overflow.
    if (value == lowest) return std::nullopt;
    // A text of zeros leaves the value at 0 and gives nothing.
    return value < 0 ? std::optional<qint64>(-value) : std::nullopt;
}

}  // namespace quillory
