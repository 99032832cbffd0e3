/*
 * Supplies the clock for record times and converts them to and from text. now() reads either the
 * system clock or a counter set by pin(), and all threads share that state. format() and parse()
 * both work in UTC, so a time with a year from 1 to 9999 survives the round trip to the
 * millisecond.
 */
#include "Models/Timestamp.h"

#include <QTimeZone>
#include <atomic>
#include <cstdio>

namespace quillory::Timestamp {

namespace {
// Records are also made on the import's worker thread.
std::atomic<bool> pinned{false};
std::atomic<qint64> nextPinnedMs{0};
}  // namespace

QDateTime now() {
    if (!pinned.load(std::memory_order_acquire)) return QDateTime::currentDateTimeUtc();
    // The atomic increment gives concurrent callers different milliseconds.
    return QDateTime::fromMSecsSinceEpoch(nextPinnedMs.fetch_add(1), QTimeZone::utc());
}

void pin(std::optional<QDateTime> start) {
    // Store the start before the flag: a thread that sees the flag through the acquire load in
    // now() then sees this start too, not the initial 0.
    if (start) nextPinnedMs.store(start->toMSecsSinceEpoch());
    pinned.store(start.has_value(), std::memory_order_release);
}

QString format(const QDateTime& instant) {
    const QDateTime utc = instant.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                  t.hour(), t.minute(), t.second(), t.msec());
    return QString::fromLatin1(buf);
}

namespace {
bool digits(QStringView s, qsizetype at, qsizetype count, int& out) {
    if (at + count > s.size()) return false;
    int v = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}
}  // namespace

std::optional<QDateTime> parse(QStringView s) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    // The length test comes before s[4] and s[7] are indexed; digits() checks its own bounds.
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != u'-' || !digits(s, 5, 2, mo) || s[7] != u'-' ||
        !digits(s, 8, 2, d))
        return std::nullopt;
    qsizetype pos = 10;
    if (pos < s.size()) {
        if (s[pos] != u' ' && s[pos] != u'T') return std::nullopt;
        if (!digits(s, pos + 1, 2, h) || pos + 3 >= s.size() || s[pos + 3] != u':' ||
            !digits(s, pos + 4, 2, mi))
            return std::nullopt;
        pos += 6;
        if (pos < s.size()) {
            if (s[pos] != u':' || !digits(s, pos + 1, 2, sec)) return std::nullopt;
            pos += 3;
            if (pos < s.size()) {
                if (s[pos] != u'.') return std::nullopt;
                ++pos;
                const qsizetype fracStart = pos;
                int scale = 100;
                while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) {
                    // The first digit weighs 100, so ".5" gives 500 ms. In ".1239" the scale has
                    // dropped to 0 by the 9, leaving 123.
                    if (scale > 0) ms += (s[pos].unicode() - u'0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == fracStart) return std::nullopt;
            }
            if (pos < s.size() && s[pos] == u'Z') ++pos;
            if (pos != s.size()) return std::nullopt;
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    // digits() checks only the shape, so "2024-02-30" or an hour of 25 is refused here.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

}  // namespace quillory::Timestamp
