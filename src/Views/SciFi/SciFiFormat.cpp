/*
 * Plain functions that turn planet figures and texts into what the screens show; none keeps state
 * between calls beyond constant tables.
 */
#include "Views/SciFi/SciFiFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

namespace quillory {

// Tries the largest unit first. Whatever is below 1,000, zero and negatives included, is written
// in plain digits.
QString formatPopulation(qint64 population) {
    // asprintf formats in the C locale: the card reads the same everywhere.
    if (population >= 1'000'000'000) return QString::asprintf("%.1fB", double(population) / 1e9);
    if (population >= 1'000'000) return QString::asprintf("%.1fM", double(population) / 1e6);
    if (population >= 1'000) return QString::asprintf("%.1fK", double(population) / 1e3);
    return QString::number(population);
}

QString gravityText(double gravity) {
    return QString::asprintf("%.1fg", gravity);
}

QString groupedNumber(qint64 value) {
    return QLocale().toString(value);
}

Theme::Color planetColor(const QString& planetType) {
    namespace S = Theme::SystemColors;
    // White would vanish on a light card: there ice is a pale blue-grey, ≥ 3:1 against it.
    static constexpr Theme::Color ice{{0.45, 0.55, 0.64}, {1, 1, 1}};
    static const struct {
        const char* type;
        Theme::Color color;
    } table[] = {
        {"terrestrial", S::green}, {"gas giant", S::orange}, {"ice giant", S::cyan}, {"desert", S::yellow},
        {"ocean", S::blue},        {"volcanic", S::red},     {"ice", ice},           {"forest", S::green},
        {"artificial", S::gray},
    };
    // The whole text must match: "Gas Giant" finds orange, but "Hot gas giant" falls through to
    // purple.
    const QString lower = planetType.toLower();
    for (const auto& row : table)
        if (lower == QLatin1String(row.type)) return row.color;
    return S::purple;
}

bool isBreathable(const QString& atmosphere) {
    static const QRegularExpression negated(
        QStringLiteral(R"(\b(un|non[-\s]?|not\s+)breathable)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Negations go first, since "Unbreathable" itself contains "breathable". They also outweigh
    // oxygen: "Oxygen, not breathable" is false.
    if (negated.match(atmosphere).hasMatch()) return false;
    return atmosphere.contains(QLatin1String("breathable"), Qt::CaseInsensitive) ||
           atmosphere.contains(QLatin1String("oxygen"), Qt::CaseInsensitive);
}

// Clamped while still 64 bits wide, so a huge level gives 10; narrowed first, 4,294,967,297 would
// become 1.
int litLevelDots(qint64 techLevel) {
    return int(std::clamp<qint64>(techLevel, 0, 10));
}

}  // namespace quillory
