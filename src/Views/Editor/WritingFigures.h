#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace quillory {

// Active writing time in the statistics panel: "59s", "1m 0s", "1h 2m" (seconds dropped from an hour).
QString formatShortDuration(qint64 seconds);
// Active writing time as a clock: "0:59", "59:59", "1:00:00".
QString formatClockDuration(qint64 seconds);
// A countdown: "25:00", "00:05"; below zero shows "00:00".
QString formatMMSS(qint64 seconds);

// n followed by "%", n being `ratio` (0 to 1) × 100 cut to a whole number.
QString percentText(double ratio);
// part / whole capped at 1; 0 when `whole` is below 1.
double cappedRatio(qint64 part, qint64 whole);

// A daily word goal typed by the writer: an optional sign and decimal digits only, fitting 64 bits,
// above 0. Nothing for anything else.
std::optional<qint64> parseDailyGoal(QStringView text);

}  // namespace quillory
