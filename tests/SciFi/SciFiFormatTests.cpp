#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>

#include "Views/SciFi/SciFiFormat.h"

using namespace quillory;

namespace {

// WCAG contrast of two opaque colours.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SciFiFormat, PopulationReadsInItsUnitWithOneDecimal) {
    const std::pair<qint64, const char*> cases[] = {
        {-5, "-5"},          {0, "0"},          {999, "999"},           {1000, "1.0K"},
        {999999, "1000.0K"}, {1500000, "1.5M"}, {999999999, "1000.0M"}, {7900000000, "7.9B"},
    };
    for (const auto& [population, text] : cases) EXPECT_EQ(formatPopulation(population), text) << population;
}

TEST(SciFiFormat, NumbersKeepAFullStopInEveryLocaleWhilePopulationIsGroupedByIt) {
    const QLocale before;
    for (const char* name : {"en_US", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        std::setlocale(LC_NUMERIC, (std::string(name) + ".UTF-8").c_str());
        EXPECT_EQ(gravityText(1), "1.0g") << name;
        EXPECT_EQ(gravityText(0.38), "0.4g") << name;
        EXPECT_EQ(formatPopulation(1500000), "1.5M") << name;
    }
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(groupedNumber(1234567), "1,234,567");
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(SciFiFormat, PlanetColourFollowsTheWholeLowerCasedType) {
    namespace S = Theme::SystemColors;
    const std::pair<const char*, QColor> cases[] = {
        {"TERRESTRIAL", S::green.resolved(ColorScheme::light)},
        {"Forest", S::green.resolved(ColorScheme::light)},
        {"gas giant", S::orange.resolved(ColorScheme::light)},
        {"Artificial", S::gray.resolved(ColorScheme::light)},
        {"Ocean", S::blue.resolved(ColorScheme::light)},
        {" Ocean", S::purple.resolved(ColorScheme::light)},
        {"Other", S::purple.resolved(ColorScheme::light)},
        {"", S::purple.resolved(ColorScheme::light)},
    };
    for (const auto& [type, color] : cases)
        EXPECT_EQ(planetColor(QString::fromLatin1(type)).resolved(ColorScheme::light), color) << type;
}

TEST(SciFiFormat, IceStandsOutOnALightCardAndStaysWhiteInDark) {
    const Theme::Color ice = planetColor(QStringLiteral("Ice"));
    EXPECT_GE(contrast(ice.resolved(ColorScheme::light), Theme::Colors::vellum.resolved(ColorScheme::light)),
              3.0);
    EXPECT_EQ(ice.resolved(ColorScheme::dark), QColor(Qt::white));
}

TEST(SciFiFormat, BreathableUnlessNegated) {
    const std::pair<const char*, bool> cases[] = {
        {"Oxygen-rich", true},     {"thin OXYGEN", true},     {"Breathable", true},
        {"Unbreathable", false},   {"Non-breathable", false}, {"Not breathable", false},
        {"non breathable", false}, {"Methane", false},        {"", false},
    };
    for (const auto& [atmosphere, breathable] : cases)
        EXPECT_EQ(isBreathable(QString::fromLatin1(atmosphere)), breathable) << atmosphere;
}

TEST(SciFiFormat, LevelDotsLightUpToTheLevelWithinTen) {
    const std::pair<qint64, int> cases[] = {{5, 5}, {12, 10}, {-1, 0}, {0, 0}, {10, 10}};
    for (const auto& [level, lit] : cases) EXPECT_EQ(litLevelDots(level), lit) << level;
}

}  // namespace
