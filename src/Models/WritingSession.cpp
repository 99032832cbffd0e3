#include "Models/WritingSession.h"

#include <cstdio>
#include <cstdlib>

namespace quillory {

QString WritingSession::dayString(const QDateTime& moment) {
    const QDate day = moment.toLocalTime().date();
    // Years before the common era are numbered within their era, as calendar formatters do.
    const int year = std::abs(day.year());
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, day.month(), day.day());
    return QString::fromLatin1(buf);
}

}  // namespace quillory
