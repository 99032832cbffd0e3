/*
 * Pins down the text rules for records: which characters trimming removes, when a search matches
 * and how names are ordered. Each test runs a table of cases through one free function, with no
 * window or database involved.
 */
#include <gtest/gtest.h>

#include "Support/QtPrinters.h"
#include "Views/Components/RecordText.h"

using namespace quillory;

// Only the ends are trimmed, and a line break there stops it, be it a newline, U+2028 or U+2029.
// Text made of spaces and tabs alone becomes empty.
TEST(RecordText, TrimTakesTabsAndSpaceSeparatorsButNotLineBreaks) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" \tFire\u00A0"), QStringLiteral("Fire")},
        {QStringLiteral("\nFire\n"), QStringLiteral("\nFire\n")},
        {QStringLiteral("\u3000\u2003Fire Weaving\u202F"), QStringLiteral("Fire Weaving")},
        {QStringLiteral("\u2028x\u2029"), QStringLiteral("\u2028x\u2029")},
        {QStringLiteral(" \t "), QString()},
        {QString(), QString()},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(trimSpacesAndTabs(text), trimmed) << text.toStdString();
}

TEST(RecordText, SearchIsAsTypedCaseInsensitiveAndCanonical) {
    struct Case {
        QString text, search;
        bool found;
    };
    // An empty search matches everything, even empty text. Composed and decomposed accents are
    // equal, but a plain E does not match an accented one. Sharp s matches SS, which takes full
    // case folding and not a letter-by-letter comparison.
    const Case cases[] = {
        {"Fire Weaving", "FIRE", true},
        {"Fire Weaving", "", true},
        {"", "", true},
        {"", "a", false},
        {"Fire Weaving", " ", true},
        {"Fire", " ", false},
        {"Fire", " Fire", false},
        {QStringLiteral("E\u0301cume"), QStringLiteral("\u00C9"), true},
        {QStringLiteral("\u00C9cume"), QStringLiteral("e\u0301"), true},
        {QStringLiteral("Ecume"), QStringLiteral("\u00C9"), false},
        {QStringLiteral("Stra\u00DFe"), QStringLiteral("STRASSE"), true},
        {QStringLiteral("<b>x</b>"), QStringLiteral("<B>"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesSearch(c.text, c.search), c.found)
            << c.text.toStdString() << " / " << c.search.toStdString();
}

TEST(RecordText, NamesOrderByCodePointAfterComposition) {
    // U+1F600 is stored as surrogates beginning with 0xD83D, which is below 0xFFFD, so comparing
    // UTF-16 units would reverse that pair.
    const std::pair<QString, QString> ordered[] = {
        {QStringLiteral("Zeta"), QStringLiteral("zeta")},
        {QString(), QStringLiteral("a")},
        {QString(), QStringLiteral(" ")},
        {QStringLiteral("\uFFFD"), QStringLiteral("\U0001F600")},
        {QStringLiteral("a"), QStringLiteral("ab")},
    };
    for (const auto& [before, after] : ordered) {
        EXPECT_TRUE(codePointLess(before, after)) << before.toStdString() << " < " << after.toStdString();
        // The reverse must be false too, as sorting needs a strict order.
        EXPECT_FALSE(codePointLess(after, before)) << after.toStdString() << " < " << before.toStdString();
    }
    // Canonically equal spellings are one name.
    EXPECT_FALSE(codePointLess(QStringLiteral("e\u0301"), QStringLiteral("\u00E9")));
    EXPECT_FALSE(codePointLess(QStringLiteral("\u00E9"), QStringLiteral("e\u0301")));
}
