#pragma once

#include <QString>

#include "Views/Style/Theme.h"

namespace quillory {

// How the science-fiction screens write numbers and read a planet's texts.

// 999 → "999", 1,000 → "1.0K", 1,500,000 → "1.5M", 7,900,000,000 → "7.9B"; one decimal, so 999,999
// is "1000.0K". Always a full stop, whatever the locale.
QString formatPopulation(qint64 population);
// "1.0g" for 1; one decimal and a full stop, whatever the locale.
QString gravityText(double gravity);
// A whole number grouped as the user's locale groups digits ("1,234,567" in en_US).
QString groupedNumber(qint64 value);

// The colour of a planet type, by its whole lower-cased text; purple for any other.
Theme::Color planetColor(const QString& planetType);
// Whether a card calls the atmosphere breathable: it names "breathable" or "oxygen" in any case,
// and is not one of the negations ("Unbreathable", "Non-breathable", "Not breathable").
bool isBreathable(const QString& atmosphere);
// How many of a card's ten level dots are lit: the level, held to 0 … 10.
int litLevelDots(qint64 techLevel);

}  // namespace quillory
