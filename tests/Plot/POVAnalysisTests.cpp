/*
 * Checks the plain functions behind the POV screens: reading and writing colours, the stable
 * colour and badge of a name, screen-time totals and balance, and the scene-order runs, advice and
 * rows. Small builders make timeline items and character statistics in memory, so a case is just a
 * list of tellers or of scene counts. Scene-order data takes two steps: runWarnings() finds the
 * flagged positions in the items, then suggestions() and sceneOrderRows() take that set together
 * with the items, so both must come from one list.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Support/QtPrinters.h"
#include "Views/Components/HexColor.h"
#include "Views/Plot/POVAnalysis.h"

using namespace quillory;

namespace {

constexpr std::nullopt_t none = std::nullopt;

// One scene for each entry, in list order and all in chapter 1; an entry of `none` leaves the
// scene without a teller. `words` is the count of each scene, not of the whole list.
QList<TimelineItem> scenesTold(const QList<std::optional<qint64>>& povs, qint64 words = 0) {
    QList<TimelineItem> items;
    for (qsizetype i = 0; i < povs.size(); ++i) {
        TimelineItem item;
        item.scene.id = 100 + i;
        item.scene.povCharacterId = povs.at(i);
        item.scene.wordCount = words;
        item.chapter.id = 1;
        items.append(item);
    }
    return items;
}

// The id is derived from the name, so entries with different names stand for different characters
// without the caller numbering them.
POVCharacterStats entry(const QString& name, qint64 scenes, qint64 since = 0) {
    POVCharacterStats stats;
    stats.character.id = qint64(qHash(name));
    stats.character.name = name;
    stats.sceneCount = scenes;
    stats.scenesSinceLastAppearance = since;
    return stats;
}

// Keeps the order given. The balance and the imbalance advice compare the first entry with the
// last, so callers list the largest count first.
QList<POVCharacterStats> counts(const QList<qint64>& sceneCounts) {
    QList<POVCharacterStats> stats;
    for (qsizetype i = 0; i < sceneCounts.size(); ++i)
        stats.append(entry(QStringLiteral("Name %1").arg(i), sceneCounts.at(i)));
    return stats;
}

// Compares colours as 8-bit channels: QColor's own equality also looks at the colour spec and at
// finer channel values, which would tell apart colours that look the same here.
std::tuple<int, int, int> rgb(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}

}  // namespace

// Text that does not come down to six user-perceived characters gives grey. Six characters are
// read as one number for as long as the digits are valid: "12345Z" stops at 0x12345, which fills
// the channels as 01, 23, 45, so 1, 35, 69; "GGGGGG" has no valid digit and gives 0, black rather
// than grey.
TEST(HexColor, ReadsSixCharactersLenientlyAndFallsBackToGrey) {
    using RGB = std::tuple<int, int, int>;
    const RGB grey{107, 114, 128};
    const struct {
        QString text;
        RGB expected;
    } cases[] = {
        {"#6B7280", grey},
        {"6b7280", grey},
        {" #6B7280 ", grey},
        {"#GGGGGG", {0, 0, 0}},
        {"#12345Z", {1, 35, 69}},
        {"#0x1234", {0, 18, 52}},
        {"#FF8000", {255, 128, 0}},
        {"#1234567", grey},
        {"#FFF", grey},
        {"red", grey},
        {"", grey},
        {"#", grey},
        {QStringLiteral("#12345\u0301"), grey},  // five user-perceived characters
        {QStringLiteral("«ABCDEF»"), {0xAB, 0xCD, 0xEF}},
    };
    for (const auto& c : cases) EXPECT_EQ(rgb(colorFromHex(c.text)), c.expected) << c.text.toStdString();
}

TEST(HexColor, WritesClampedUpperCaseRgbOrNothing) {
    EXPECT_EQ(colorToHex(QColor(255, 0, 0)), "#FF0000");
    // Half of 255 is 127.5 and is written as 80, which is 128: the channel rounds up here.
    EXPECT_EQ(colorToHex(QColor::fromRgbF(0.5f, 0.0f, 1.0f)), "#8000FF");
    EXPECT_EQ(colorToHex(colorFromHex("#6B7280")), "#6B7280");
    EXPECT_EQ(colorToHex(colorFromHex("#a1b2c3")), "#A1B2C3");
    // Outside the sRGB range or in another spec: clamped channels that read back as written.
    const QColor extended = QColor::fromRgbF(1.2f, -0.1f, 0.5f);
    EXPECT_EQ(colorToHex(extended), "#FF0080");
    EXPECT_EQ(rgb(colorFromHex(*colorToHex(extended))), std::make_tuple(255, 0, 128));
    EXPECT_EQ(colorToHex(QColor::fromHsv(120, 255, 255)), "#00FF00");
    // An invalid colour has no text at all, so a caller can tell it from black.
    EXPECT_EQ(colorToHex(QColor()), std::nullopt);
}

TEST(POVColor, IsOneOfThePaletteByAStableHashOfTheName) {
    // FNV-1a's published values: the same in every process and every launch.
    EXPECT_EQ(quint64(povNameHash(QString())), 0xcbf29ce484222325ULL);
    EXPECT_EQ(quint64(povNameHash("a")), 0xaf63dc4c8601ec8cULL);
    // Composed and decomposed spellings are one name.
    EXPECT_EQ(povNameHash(QStringLiteral("\u00e9lise")), povNameHash(QStringLiteral("e\u0301lise")));
    // The whole path from name to colour: hash, palette index, palette text, parsed colour.
    EXPECT_EQ(povColor("Maren"), colorFromHex(povPalette().at(povPaletteIndex(povNameHash("Maren")))));
    EXPECT_EQ(povColor("Maren"), povColor("Maren"));

    // The index is the remainder of the hash's magnitude by eight. The smallest qint64 has no
    // positive counterpart, so it can't simply be negated first; its magnitude, 2^63, is a
    // multiple of eight and gives 0.
    EXPECT_EQ(povPaletteIndex(std::numeric_limits<qint64>::min()), 0);
    EXPECT_EQ(povPaletteIndex(std::numeric_limits<qint64>::max()), 7);
    // 9 mod 8 is 1; a modulo that rounds towards minus infinity would give 7.
    EXPECT_EQ(povPaletteIndex(-9), 1);
    for (const char* name : {"", "Maren", "Tobiah", "Wren", "😀", "שלום"}) {
        const int index = povPaletteIndex(povNameHash(QString::fromUtf8(name)));
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 7);
    }
}

// The badge takes a whole grapheme, so a combining accent or a joined emoji stays in one piece and
// keeps its spelling. Upper-casing can lengthen it: "ß" becomes "SS", so a badge may hold two
// letters. An empty name has none.
TEST(POVColor, BadgeIsTheFirstUserPerceivedCharacterUpperCased) {
    const struct {
        QString name;
        std::optional<QString> letter;
    } cases[] = {
        {QStringLiteral("élise"), QStringLiteral("É")},
        {QStringLiteral("e\u0301lise"), QStringLiteral("E\u0301")},
        {QStringLiteral("ßa"), QStringLiteral("SS")},
        {QStringLiteral("👩‍🚀 Ada"), QStringLiteral("👩‍🚀")},
        {QStringLiteral("maren"), QStringLiteral("M")},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(badgeLetter(c.name), c.letter) << c.name.toStdString();
}

TEST(ScreenTime, SummarisesTotalsSharesAndBalance) {
    const ScreenTimeSummary nothing = ScreenTimeSummary::of({}, {});
    EXPECT_EQ(std::make_tuple(nothing.totalScenes, nothing.totalWords, nothing.povCharacters,
                              nothing.unassignedScenes),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_FALSE(nothing.balance);

    // Totals come from the items alone: five scenes of 7 words make 35, though no character has
    // statistics.
    const ScreenTimeSummary unassigned =
        ScreenTimeSummary::of(scenesTold({none, none, none, none, none}, 7), {});
    EXPECT_EQ(unassigned.totalScenes, 5);
    EXPECT_EQ(unassigned.totalWords, 35);
    EXPECT_EQ(unassigned.unassignedScenes, 5);

    // Last count over first, middle entries ignored: 10, 6, 2 gives 2/10, 20%. One half still
    // counts as balanced, 3/7 does not, and its 42.86% is cut to 42. A single character has
    // nothing to be compared with, so there is no balance.
    const struct {
        QList<qint64> counts;
        std::optional<bool> balanced;
        int percent;
    } balances[] = {
        {{10}, std::nullopt, 0}, {{6, 3}, true, 50},  {{7, 3}, false, 42},
        {{10, 6, 2}, false, 20}, {{4, 4}, true, 100},
    };
    for (const auto& c : balances) {
        const auto balance = ScreenTimeSummary::of({}, counts(c.counts)).balance;
        ASSERT_EQ(balance.has_value(), c.balanced.has_value()) << c.counts.size();
        if (!balance) continue;
        EXPECT_EQ(balance->balanced, *c.balanced) << c.counts.first() << "/" << c.counts.last();
        EXPECT_EQ(balance->percent, c.percent) << c.counts.first() << "/" << c.counts.last();
    }

    EXPECT_EQ(scenePercent(1, 3), 33);
    EXPECT_EQ(scenePercent(2, 3), 66);
    EXPECT_EQ(scenePercent(7, 10), 70);
    // In floating point 0.29 * 100 falls just below 29, so cutting that product would show 28.
    EXPECT_EQ(scenePercent(29, 100), 29);
    // A total of zero gives 0 instead of a division by zero.
    EXPECT_EQ(scenePercent(5, 0), 0);
    EXPECT_DOUBLE_EQ(sceneRatio(5, 10), 0.5);
    EXPECT_DOUBLE_EQ(sceneRatio(5, 0), 0.0);

    // Six scenes after the last one need attention, five do not.
    const ScreenTimeSummary absent = ScreenTimeSummary::of({}, {entry("Here", 4, 5), entry("Gone", 2, 6)});
    ASSERT_EQ(absent.needsAttention.size(), 1);
    EXPECT_EQ(absent.needsAttention.first().character.name, "Gone");
}

// The result holds the positions of every scene in a run, counted from 0 over the whole list. A
// scene without a teller ends a run and never forms one, so A A - A A is two pairs and flags
// nothing.
TEST(SceneOrder, RunsAreThreeOrMoreScenesOfOneIdentifier) {
    constexpr qint64 A = 1, B = 2, X = 99;  // X: no loaded character has it
    const struct {
        const char* name;
        QList<std::optional<qint64>> povs;
        QSet<int> runs;
    } cases[] = {
        {"A A A B", {A, A, A, B}, {0, 1, 2}},
        {"A A - A A", {A, A, none, A, A}, {}},
        {"A A A B A A A", {A, A, A, B, A, A, A}, {0, 1, 2, 4, 5, 6}},
        {"five of A", {B, A, A, A, A, A}, {1, 2, 3, 4, 5}},
        {"unknown identifiers run too", {X, X, X}, {0, 1, 2}},
        {"no point of view never runs", {none, none, none}, {}},
        {"one scene", {A}, {}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(runWarnings(scenesTold(c.povs)), c.runs) << c.name;
}

TEST(SceneOrder, SuggestionsFollowRunsUnassignedScenesAndImbalance) {
    constexpr qint64 A = 1, B = 2;
    const QString allGood = "✅ Scene order looks well-structured for multi-POV storytelling.";
    const auto advice = [](const QList<std::optional<qint64>>& povs, const QList<POVCharacterStats>& stats) {
        const QList<TimelineItem> items = scenesTold(povs);
        return suggestions(items, stats, runWarnings(items));
    };
    // Only the first piece of advice is compared, because counts of 3 and 1 also bring up the
    // imbalance: 1/3 is below 0.4.
    EXPECT_EQ(
        advice({A, A, A, B}, counts({3, 1})).value(0),
        "⚠️ 3 consecutive scenes share the same POV — consider interleaving other perspectives to "
        "build "
        "tension.");
    // The number is the sum of all flagged scenes, 3 + 3, not the length of one run. The warning
    // sign takes two UTF-16 units, so five units reach just past the digit.
    EXPECT_EQ(advice({A, A, A, B, A, A, A}, counts({6, 1})).value(0).left(5), "⚠️ 6 ");
    EXPECT_EQ(advice({A, A, none, A, A}, counts({4})),
              QStringList{"📝 1 scene has no POV character assigned."});
    EXPECT_EQ(advice({none, A, none, none}, counts({1})),
              QStringList{"📝 3 scenes have no POV character assigned."});
    // The praise stands alone, when nothing else is advised; a book without scenes gets no advice,
    // not even praise.
    EXPECT_EQ(advice({A}, counts({1})), QStringList{allGood});
    EXPECT_EQ(advice({}, {}), QStringList());

    // Only the first and the last entries are compared; 0.4 itself is balanced enough.
    QList<POVCharacterStats> stats{entry("Maren %1", 10), entry("Wren", 6), entry("Tobiah %2", 3)};
    EXPECT_EQ(
        advice({A, B}, stats),
        QStringList{
            "⚖️ Screen time is imbalanced — Maren %1 has significantly more scenes than Tobiah %2."});
    EXPECT_EQ(advice({A, B}, counts({10, 3})).size(), 1);
    EXPECT_EQ(advice({A, B}, counts({10, 4})), QStringList{allGood});
}

// Words are found anywhere in the text, whatever their case, so "thigh" is red through "high". Red
// is decided before orange, which is why "medium-high" is red. Other text is yellow, even a lone
// space; only empty text has no mark.
TEST(SceneOrder, ConflictMarkColours) {
    const struct {
        QString conflict;
        std::optional<QColor> color;
    } cases[] = {
        {"HIGH", Theme::SystemColors::red.color()},
        {"medium-high", Theme::SystemColors::red.color()},
        {"thigh", Theme::SystemColors::red.color()},
        {"Intense standoff", Theme::SystemColors::red.color()},
        {"moderate", Theme::SystemColors::orange.color()},
        {"Medium", Theme::SystemColors::orange.color()},
        {"calm", Theme::SystemColors::yellow.color()},
        {" ", Theme::SystemColors::yellow.color()},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Theme::Color> color = conflictColor(c.conflict);
        EXPECT_EQ(color ? std::optional(color->color()) : std::nullopt, c.color) << c.conflict.toStdString();
    }
}

TEST(SceneOrder, RowsNameKnownCharactersAndTintRunsAndUnassignedScenes) {
    Character maren;
    maren.id = 1;
    maren.name = "Maren";
    Character shadow = maren;  // a later character with the same id is never the one shown
    shadow.name = "Shadow";
    const QList<TimelineItem> items = scenesTold({1, 1, 1, none, 99});
    // Maren is listed before Shadow, and the first character with a matching id gives the name.
    const QList<SceneOrderRow> rows = sceneOrderRows(items, {maren, shadow}, runWarnings(items));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[4].index, 4);
    EXPECT_EQ(rows[0].characterName, "Maren");
    EXPECT_TRUE(rows[0].isRunWarning);
    EXPECT_EQ(rows[0].tint(), Theme::SystemColors::orange.color(0.06));
    EXPECT_EQ(rows[3].characterName, std::nullopt);
    EXPECT_EQ(rows[3].tint(), Theme::SystemColors::secondary.color(0.04));
    // An identifier no loaded character has: a question mark, no tint, not unassigned.
    EXPECT_EQ(rows[4].characterName, std::nullopt);
    EXPECT_FALSE(rows[4].isRunWarning);
    EXPECT_EQ(rows[4].tint(), std::nullopt);
    // Scene 4 has an identifier, though an unknown one, so only scene 3 counts as unassigned.
    EXPECT_EQ(ScreenTimeSummary::of(items, {}).unassignedScenes, 1);
}
