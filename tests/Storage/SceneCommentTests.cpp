/*
 * Checks two model methods against tables of cases: resolvedRange, which finds a comment's quoted
 * text again in a changed text, and relativeTimeString, which words the age of a version. For the
 * first, a comment is built from a quote and a stored range, then resolved against dots with the
 * quote placed at known offsets. Ranges count UTF-16 code units. The second test changes the
 * process-wide default locale and ends by setting it to C.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>
#include <limits>

#include "LocalZone.h"
#include "Models/SceneComment.h"
#include "Models/SceneVersion.h"

using namespace quillory;

namespace quillory {
// GoogleTest finds this through argument-dependent lookup, so it has to stand in TextRange's own
// namespace to be used in failure messages.
void PrintTo(const TextRange& r, std::ostream* os) {
    *os << "{" << r.location << ", " << r.length << "}";
}
}  // namespace quillory

namespace {

QString filler(qsizetype n) {
    return QString(n, u'.');
}

SceneComment quoting(const QString& quote, qint64 location, qint64 length) {
    SceneComment c;
    c.quotedText = quote;
    c.rangeLocation = location;
    c.rangeLength = length;
    return c;
}

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

}  // namespace

TEST(SceneComment, ResolvedRangeFindsTheQuoteAgain) {
    const QString fox = QStringLiteral("red fox");
    // Three family emoji, eight code units each: 24 code units but 3 characters.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString emoji = family + family + family;
    struct Case {
        const char* name;
        SceneComment comment;
        QString text;
        std::optional<TextRange> expected;
    };
    // Offsets follow from the pieces: the two hits around 600 start at 150 and 150 + 7 + 433 =
    // 590, and 150 is expected though 590 is nearer. The resulting length is the match's, not the
    // stored one: a 9-unit quote with a composed é matches 10 units where the text spells it as e
    // plus an accent. An empty quote keeps its stored range while that ends within the text: 100 +
    // 10 fits 110 units but not 105.
    const Case cases[] = {
        {"unchanged", quoting(fox, 100, 7), filler(100) + fox + filler(50), TextRange{100, 7}},
        {"300 inserted before: found in the window", quoting(fox, 100, 7), filler(400) + fox + filler(9),
         TextRange{400, 7}},
        {"moved beyond the window: the earlier repetition wins", quoting(fox, 1000, 7),
         filler(20) + fox + filler(2973) + fox, TextRange{20, 7}},
        {"moved beyond the window, no repetition", quoting(fox, 1000, 7), filler(3000) + fox,
         TextRange{3000, 7}},
        {"two hits in the window: the earlier, not the nearer", quoting(fox, 600, 7),
         filler(150) + fox + filler(433) + fox + filler(100), TextRange{150, 7}},
        {"text cut below the window start", quoting(fox, 1000, 7), fox + filler(100), TextRange{0, 7}},
        {"quote deleted", quoting(fox, 100, 7), filler(300), std::nullopt},
        {"empty quote ending at the end", quoting("", 100, 10), filler(110), TextRange{100, 10}},
        {"empty quote past the end", quoting("", 100, 10), filler(105), std::nullopt},
        {"emoji widen the window by characters", quoting(emoji, 600, 24),
         filler(10) + emoji + filler(1052) + emoji + filler(5), TextRange{10, 24}},
        {"canonically equivalent spelling", quoting(QStringLiteral("caf\u00E9 noir"), 40, 9),
         filler(45) + QStringLiteral("cafe\u0301 noir"), TextRange{45, 10}},
        {"a match may not split a character", quoting(QStringLiteral("cafe"), 3, 4),
         QStringLiteral("cafe\u0301 cafe"), TextRange{6, 4}},
        {"negative location", quoting(fox, -5, 7), filler(10) + fox, TextRange{10, 7}},
        {"negative length", quoting(fox, 0, -7), fox, TextRange{0, 7}},
        {"location + length overflows", quoting(fox, kMax, 10), filler(3) + fox, TextRange{3, 7}},
        {"huge location, empty quote", quoting("", kMax, 0), filler(3), std::nullopt},
        {"negative range, empty quote", quoting("", -1, 1), filler(3), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(c.comment.resolvedRange(c.text), c.expected) << c.name;
}

TEST(SceneVersion, RelativeTimeStringByAge) {
    quillory::test::LocalZone zone("XST5");
    // The expected texts show what the locale may change: the wording stays English, while the
    // date takes the German order.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SceneVersion version;
    // A POSIX zone string counts hours west of UTC, so 14:05 here is 09:05 in XST5.
    version.createdAt = QDateTime(QDate(2024, 3, 10), QTime(14, 5), QTimeZone::utc());
    // Ages round down to whole units: 119 s is still 1 minute. From 24 hours on the date is shown,
    // and a moment before createdAt counts as just now.
    const struct {
        qint64 ageMs;
        const char* text;
    } cases[] = {
        {59'900, "Just now"},       {60'000, "1 minute ago"},      {119'000, "1 minute ago"},
        {120'000, "2 minutes ago"}, {3'599'000, "59 minutes ago"}, {3'600'000, "1 hour ago"},
        {7'199'000, "1 hour ago"},  {86'399'000, "23 hours ago"},  {86'400'000, "10.03.24 09:05"},
        {-60'000, "Just now"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(version.relativeTimeString(version.createdAt.addMSecs(c.ageMs)), QString::fromUtf8(c.text))
            << c.ageMs;
    QLocale::setDefault(QLocale::c());
}
