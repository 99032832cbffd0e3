#include <gtest/gtest.h>

#include "Support/QtPrinters.h"
#include "Views/Components/RecordCard.h"
#include "Views/Components/RecordPage.h"

using namespace quillory;

TEST(RecordCardLabels, EachKeepsItsWholeTextUntilTheRowRunsShortThenTheLongestGiveWay) {
    struct Case {
        QList<int> wants;
        int room;
        QList<int> shares;
    };
    const Case cases[] = {
        {{70, 50, 60}, 240, {70, 50, 60}},  // all fit: "Gargantuan" is not cut for its neighbours
        {{70, 50, 60}, 180, {70, 50, 60}},
        {{70, 50, 60}, 170, {60, 50, 60}},  // only the longest gives way
        {{120, 20, 100}, 150, {65, 20, 65}},
        {{90, 90, 90}, 150, {50, 50, 50}},
        {{10, 10}, 0, {0, 0}},
        {{10, 10}, -5, {0, 0}},
        {{}, 100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordCard::fairShares(c.wants, c.room), c.shares) << c.room;
}

TEST(RecordPageText, OnlyARunTooLongForAnyLineGetsBreakChances) {
    const QChar zw(0x200B);
    const QString unbroken = QString(QStringLiteral("Saltmarrow")).repeated(3);  // 30 letters
    const QString shown = breakableText(unbroken);
    EXPECT_EQ(QString(shown).remove(zw), unbroken);
    EXPECT_EQ(shown.count(zw), 7);  // after every fourth letter, none at the end
    EXPECT_FALSE(shown.endsWith(zw));

    const QString cases[] = {
        QStringLiteral("The Salt Guild of Brill and the Narrows"),
        QStringLiteral("Twenty-three-letter-words-joined-by-hyphens"),
        QStringLiteral("מסדר האור האחרון"),
        QString(),
    };
    for (const QString& text : cases) EXPECT_EQ(breakableText(text), text);

    // A pair of surrogates and a letter with its accent stay whole.
    const QString emoji = QString(QStringLiteral("a🔥")).repeated(12);
    for (qsizetype i = 1; i < breakableText(emoji).size(); ++i)
        EXPECT_FALSE(breakableText(emoji).at(i).isLowSurrogate() && breakableText(emoji).at(i - 1) == zw);
    const QString accented = QString(QStringLiteral("e\u0301")).repeated(14);
    for (qsizetype i = 1; i < breakableText(accented).size(); ++i)
        EXPECT_FALSE(breakableText(accented).at(i).isMark() && breakableText(accented).at(i - 1) == zw);
}
