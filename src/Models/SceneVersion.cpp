/*
 * Words a version's age for display, rounding down to whole minutes or hours.
 */
#include "Models/SceneVersion.h"

#include <QLocale>

namespace quillory {

QString SceneVersion::relativeTimeString(const QDateTime& now) const {
    const double age = double(createdAt.msecsTo(now)) / 1000.0;
    const auto ago = [](qint64 n, const char* unit) -> QString {
        return QString::number(n) + u' ' + QLatin1String(unit) + (n == 1 ? QString() : QStringLiteral("s")) +
               QStringLiteral(" ago");
    };
    // A creation time later than `now` gives a negative age and lands here too. Further down, 119
    // seconds reads as "1 minute ago".
    if (age < 60) return QStringLiteral("Just now");
    if (age < 3600) return ago(qint64(age / 60), "minute");
    if (age < 86400) return ago(qint64(age / 3600), "hour");
    return QLocale().toString(createdAt.toLocalTime(), QLocale::ShortFormat);
}

}  // namespace quillory
