/*
 * Checks term matching, the snippet cut around a hit, range clamping and the canonical search
 * beneath, against fixed tables and a plain QString search. The table tests run the code once for
 * a row and compare the outcome exactly, with the row's name in the failure message. Positions and
 * lengths are UTF-16 units of the text as given, so a separate accent counts as one and an emoji
 * as two. The tests share no state, and a new case usually needs just one more row.
 */
#include <gtest/gtest.h>

#include "Platform/CanonicalText.h"
#include "Support/QtPrinters.h"
#include "ViewModels/FindReplaceEngine.h"

using namespace quillory;

namespace quillory {
// GoogleTest finds this through the argument's namespace, so it stands in quillory and not in the
// unnamed one. Without it a failed comparison would show a range as raw bytes.
inline void PrintTo(const TextRange& r, std::ostream* os) {
    *os << "{" << r.location << ", " << r.length << "}";
}
}  // namespace quillory

namespace {

struct MatchCase {
    const char* name;
    QString term;
    QString text;
    bool caseSensitive;
    bool wholeWord;
    std::vector<TextRange> expected;
};

constexpr bool kCase = true, kNoCase = false, kWhole = true, kAny = false;

TEST(TextMatcher, FindsLiteralTermsByCaseWholeWordAndCanonicalEquivalence) {
    // The same word to a reader, but 4 units here and 5 in the other spelling, whose accent is a
    // unit of its own. A hit has the length found in the text, not that of the term.
    const QString cafeComposed = QStringLiteral("caf\u00E9");
    const QString cafeDecomposed = QStringLiteral("cafe\u0301");
    // "a-a" in "xa-a-a" is first tried at 1, where the x before it rejects it; the search goes on
    // behind that candidate, at 4, so the match at 3 is not reported. In the emoji row the hit is
    // at 2 because the emoji takes two units. U+1D400 takes two units as well but is a letter, so
    // the boundary test has to read such a pair as one character.
    const MatchCase cases[] = {
        {"whole word: comma and apostrophe end a word, a letter does not",
         "Ann",
         "Ann, Anna and Ann's hat",
         kNoCase,
         kWhole,
         {{0, 3}, {14, 3}}},
        {"a rejected candidate hides an overlapping later one", "a-a", "xa-a-a", kNoCase, kWhole, {}},
        {"occurrences never overlap", "aa", "aaaa", kNoCase, kAny, {{0, 2}, {2, 2}}},
        {"case-insensitive by default", "the", "The theme", kNoCase, kAny, {{0, 3}, {4, 3}}},
        {"case-sensitive", "the", "The theme", kCase, kAny, {{4, 3}}},
        {"whole word at both text ends, brackets, underscore; a digit joins",
         "word",
         "(word) word_ word2 word",
         kNoCase,
         kWhole,
         {{1, 4}, {7, 4}, {19, 4}}},
        {"whole word at the very start and end", "end", "end", kNoCase, kWhole, {{0, 3}}},
        {"hyphen and curly apostrophe are boundaries",
         "don",
         "well-known don\u2019t",
         kNoCase,
         kWhole,
         {{11, 3}}},
        {"an accented neighbour is a letter", "ve", "na\u00EFve", kNoCase, kWhole, {}},
        {"numbers are words", "2024", "in 2024. v2024", kNoCase, kWhole, {{3, 4}}},
        {"composed term finds the decomposed spelling (longer hit)",
         cafeComposed,
         "un " + cafeDecomposed,
         kCase,
         kAny,
         {{3, 5}}},
        {"decomposed term finds the composed spelling (shorter hit)",
         cafeDecomposed,
         "un " + cafeComposed,
         kCase,
         kAny,
         {{3, 4}}},
        {"a hit never splits a letter from its accent",
         "cafe",
         cafeDecomposed + " cafe",
         kCase,
         kAny,
         {{6, 4}}},
        {"accents are not folded",
         "resume",
         QStringLiteral("r\u00E9sum\u00E9 resume"),
         kNoCase,
         kAny,
         {{7, 6}}},
        {"case folding with equivalence",
         QStringLiteral("CAF\u00C9"),
         cafeDecomposed,
         kNoCase,
         kWhole,
         {{0, 5}}},
        {"full case folding: sharp s", "STRASSE", QStringLiteral("Stra\u00DFe"), kNoCase, kAny, {{0, 6}}},
        {"sharp s only without case", "STRASSE", QStringLiteral("Stra\u00DFe"), kCase, kAny, {}},
        {"a letter outside the BMP is a letter",
         "word",
         QStringLiteral("\U0001D400word"),
         kNoCase,
         kWhole,
         {}},
        {"an emoji is a boundary",
         "word",
         QStringLiteral("\U0001F600word\U0001F600"),
         kNoCase,
         kWhole,
         {{2, 4}}},
        {"Thai words part where the dictionary parts them",
         QStringLiteral("กิน"),
         QStringLiteral("ผมกินข้าว"),
         kNoCase,
         kWhole,
         {{2, 3}}},
        {"a Thai word inside a longer one is not whole",
         QStringLiteral("ข้า"),
         QStringLiteral("ผมกินข้าว"),
         kNoCase,
         kWhole,
         {}},
        {"every Chinese letter is a word",
         QStringLiteral("饭"),
         QStringLiteral("我喜欢吃饭了"),
         kNoCase,
         kWhole,
         {{4, 1}}},
        {"letters of one spaced script never part",
         "Ann",
         QStringLiteral("Anna Anń An"),
         kNoCase,
         kWhole,
         {}},
        {"pattern characters are literal", "a.c", "abc a.c", kCase, kAny, {{4, 3}}},
        {"brackets and backslashes are literal", "(\\d)", "1 (\\d) (1)", kCase, kAny, {{2, 4}}},
        {"a term of spaces", "  ", "a  b", kCase, kAny, {{1, 2}}},
        {"empty term", "", "anything", kNoCase, kAny, {}},
        {"empty text", "a", "", kNoCase, kAny, {}},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(TextMatcher(c.term, c.caseSensitive, c.wholeWord).ranges(c.text), c.expected) << c.name;
}

TEST(TextMatcher, SnippetKeepsFiftyFiveUnitsAroundTheHitAndWhereItStands) {
    QString hundred, long230;
    for (int i = 0; i < 100; ++i) hundred += QChar(u'a' + i % 26);
    for (int i = 0; i < 230; ++i) long230 += QChar(u'a' + i % 26);
    // An emoji whose low half sits exactly where the context would begin.
    const QString emoji = QStringLiteral("xx\U0001F600") + QString(54, u'y') + "hit";
    struct Case {
        const char* name;
        QString text;
        TextRange hit;
        QString expected;
        TextRange inSnippet;
    };
    // In "cut on both sides" the hit covers 100 to 102, so the context runs from 45 to 157, which
    // is 112 units, and the ellipsis moves the hit from 55 to 56. In the emoji row the context
    // would begin at 58 - 55 = 3, the low half; it begins at 4, which leaves 54 units and puts the
    // hit at 55.
    const Case cases[] = {
        {"cut after", hundred, {10, 3}, hundred.left(68) + u'…', {10, 3}},
        {"cut before", long230, {200, 5}, u'…' + long230.mid(145), {56, 5}},
        {"cut on both sides", long230, {100, 2}, u'…' + long230.mid(45, 112) + u'…', {56, 2}},
        {"whole text", "a short hit", {8, 3}, "a short hit", {8, 3}},
        {"no half emoji", emoji, {58, 3}, u'…' + emoji.mid(4), {55, 3}},
    };
    for (const Case& c : cases) {
        const FindReplace::Snippet snippet = FindReplace::contextSnippet(c.text, c.hit);
        EXPECT_EQ(snippet.text, c.expected) << c.name;
        EXPECT_EQ(snippet.hit, c.inSnippet) << c.name;
        EXPECT_EQ(snippet.text.mid(snippet.hit.location, snippet.hit.length),
                  c.text.mid(c.hit.location, c.hit.length))
            << c.name;
    }
}

TEST(TextMatcher, SnippetCutsBetweenWholeLettersAndKeepsItsParagraphsDirection) {
    // One short of the 55 units of context. In front of the hit the 55th unit is then the mark
    // itself; behind it, the 55th is a letter whose vowel sign would be cut off. In both cases the
    // snippet gives up that unit and keeps 54.
    const QString b54(54, u'b');
    // The context would begin on the accent of "é" (a letter and a separate mark), end on a vowel sign.
    const QString accent = QStringLiteral("aaaae\u0301") + b54 + QStringLiteral("hit") + b54 + "सीता";
    const QString vowel = QStringLiteral("सीता") + b54 + QStringLiteral("hit tail");
    const QString arabic = QStringLiteral("لم يعد القارب إلى الميناء في ذلك الشتاء الطويل أبدا، قالت ليلى");
    const QString inEnglish =
        QStringLiteral("The keeper wrote ") + arabic + QStringLiteral(" in the log, hit");
    // The text starts with an English paragraph, so the expected right-to-left direction has to
    // come from the paragraph holding the hit, not from the start of the text.
    const QString inArabic = QStringLiteral("Intro.\n") + arabic + QStringLiteral(" hit ") + arabic;
    const struct {
        const char* name;
        QString text;
        qsizetype hitAt;
        QString expected;
        Qt::LayoutDirection direction;
    } cases[] = {
        {"no lone accent", accent, 60, u'…' + accent.mid(6, 54 + 3 + 54) + u'…', Qt::LeftToRight},
        {"no lone vowel sign", vowel, 58, u'…' + vowel.mid(4), Qt::LeftToRight},
        {"an English paragraph starting the snippet in Arabic",
         inEnglish,
         inEnglish.size() - 3,
         {},
         Qt::LeftToRight},
        {"an Arabic paragraph", inArabic, 7 + arabic.size() + 1, {}, Qt::RightToLeft},
    };
    for (const auto& c : cases) {
        const FindReplace::Snippet snippet = FindReplace::contextSnippet(c.text, {c.hitAt, 3});
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(snippet.text, c.expected) << c.name;
        }
        // Left to itself, a snippet starting in Arabic would be laid out right to left.
        if (c.text == inEnglish) {
            EXPECT_TRUE(snippet.text.isRightToLeft()) << c.name;
        }
        EXPECT_EQ(snippet.direction, c.direction) << c.name;
        EXPECT_EQ(snippet.text.mid(snippet.hit.location, 3), QStringLiteral("hit")) << c.name;
        // Every cut falls between letters: the snippet is the text's own letters, none halved.
        const QString inside = snippet.text.mid(snippet.text.startsWith(u'…') ? 1 : 0)
                                   .chopped(snippet.text.endsWith(u'…') ? 1 : 0);
        EXPECT_FALSE(inside.front().isMark()) << c.name;
        EXPECT_TRUE(c.text.contains(inside)) << c.name;
        const qsizetype at = c.text.indexOf(inside) + inside.size();
        EXPECT_TRUE(at == c.text.size() || !c.text.at(at).isMark()) << c.name;
    }
}

// A range can outlive the text it was found in. What sticks out behind the end is cut, so {8, 5}
// in 10 units gives {8, 2}, and a start behind the end gives an empty range there. A negative
// start moves to 0 but keeps its length: {-3, 2} becomes {0, 2}.
TEST(TextMatcher, ClampsStaleRanges) {
    EXPECT_EQ(FindReplace::clamped({4, 3}, 10), (TextRange{4, 3}));
    EXPECT_EQ(FindReplace::clamped({8, 5}, 10), (TextRange{8, 2}));
    EXPECT_EQ(FindReplace::clamped({20, 5}, 10), (TextRange{10, 0}));
    EXPECT_EQ(FindReplace::clamped({-3, 2}, 10), (TextRange{0, 2}));
    EXPECT_EQ(FindReplace::clamped({2, 3}, 0), (TextRange{0, 0}));
}

}  // namespace

// The search tries many places at a time; on plain text it must find exactly what a plain search does,
// at every start, with near-misses everywhere and matches at both ends and across every alignment.
TEST(CanonicalText, FindsWhatAPlainSearchFinds) {
    QString text;
    // The fixed seed gives the same text on each run, so a failure can be repeated. The letter is
    // taken from the upper bits because the low bits of such a generator repeat quickly.
    quint32 seed = 7;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += QChar(u'a' + char16_t((seed >> 16) % 3));
    }
    const CanonicalText index(text, CanonicalText::Case::Sensitive);
    // The slices of the text guarantee hits at its start, at its end and inside. "abd" and "d"
    // cannot occur, as the text holds just a, b and c, and the last needle is one unit longer than
    // the text.
    const QStringList needles = {"a",    "ab",       "ba",           "abc",          "cab",
                                 "aaaa", "abcabcab", text.mid(0, 9), text.right(11), text.mid(140, 17),
                                 "abd",  "d",        text + "a"};
    for (const QString& needle : needles) {
        for (qsizetype from = 0; from < text.size(); ++from) {
            const auto found = index.find(needle, from);
            const qsizetype expected = QStringView(text).indexOf(needle, from);
            // ASSERT stops at the first mismatch; with 13 needles and 300 starts each, one mistake
            // could otherwise print thousands of lines. No result becomes -1, as indexOf reports
            // it.
            ASSERT_EQ(found ? found->start : -1, expected) << needle.toStdString() << " from " << from;
            if (found) {
                ASSERT_EQ(found->end, expected + needle.size());
            }
        }
    }
}
