/*
 * Checks how words are counted and how a moment becomes the day key of a writing session. Texts
 * pass through DatabaseManager::plainText before wordCount, so stored encoded payloads are covered
 * as well as plain prose. The day key depends on the local time zone, which the tests set through
 * LocalZone before asking for a key, and must not depend on the default locale.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

#include "Database/DatabaseManager.h"
#include "LocalZone.h"
#include "Models/WordCount.h"
#include "Models/WritingSession.h"

using namespace quillory;
using quillory::test::LocalZone;

TEST(WordCount, CountsPiecesBetweenWhiteSpaceClusters) {
    struct Case {
        const char* name;
        QString text;
        qint64 words;
    };
    const QString ps = QStringLiteral("\u0600");  // an Arabic number sign: prefixes the next character
    const Case cases[] = {
        {"empty", "", 0},
        {"only white space", " \t\r\n \n\u2029 ", 0},
        {"double space, tab, CR LF", "one  two\tthree\r\nfour", 4},
        {"leading and trailing", "  one two  ", 2},
        {"no-break space separates", "one\u00A0two", 2},
        {"ideographic space and line separator", "one\u3000two\u2028three", 3},
        {"zero-width space joins", "one\u200Btwo", 1},
        {"em dash joins", "one\u2014two", 1},
        {"spaced hyphen is a word", "one - two", 3},
        {"emoji and digits are words", "\U0001F44D\U0001F3FD 42 !", 3},
        // A space that a prefix character pulls into its cluster does not start the cluster.
        {"prefixed space joins", ps + " 12", 1},
        {"undecodable encoded payload", "RTF_BASE64:not base64!", 0},
        {"encoded payload with a line break", "RTF_BASE64:e1xy\ndGYxfQ==", 0},
    };
    // Counted without plainText, the undecodable payload would give two pieces around its space
    // instead of none.
    for (const Case& c : cases) EXPECT_EQ(wordCount(DatabaseManager::plainText(c.text)), c.words) << c.name;
}

namespace {

// Moments are fixed in UTC, so the zone in force alone decides which local day they fall on.
QDateTime utc(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc());
}

}  // namespace

TEST(WritingSessionDayKey, NamesTheLocalCalendarDay) {
    struct Case {
        const char* zone;
        QDateTime moment;
        const char* key;
    };
    // In XST7 the moment 05:30 UTC is 22:30 of the day before; 03:00 UTC on New Year's Day is
    // 22:00 in the old year in XST5. The year 999 shows that the key pads years to four digits.
    const Case cases[] = {
        {"XST5", utc(2024, 3, 10, 5, 30), "2024-03-10"},  // half an hour after local midnight
        {"XST5", utc(2024, 3, 10, 4, 59), "2024-03-09"},  // a minute before it
        {"XST7", utc(2024, 3, 10, 5, 30), "2024-03-09"},  // the same moment two hours further west
        {"XST5", utc(2024, 1, 1, 3, 0), "2023-12-31"},   {"UTC0", utc(999, 1, 5, 12, 0), "0999-01-05"},
    };
    for (const Case& c : cases) {
        // dayString takes no zone, so the case's zone has to be set before the call; the object
        // lives for one pass of the loop.
        LocalZone zone(c.zone);
        EXPECT_EQ(WritingSession::dayString(c.moment), QString::fromLatin1(c.key))
            << c.zone << " " << c.moment.toString(Qt::ISODate).toStdString();
    }
}

TEST(WritingSessionDayKey, UsesAsciiDigitsUnderANonLatinLocale) {
    LocalZone zone("XST5");
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    ASSERT_NE(QLocale().toString(7), QStringLiteral("7"));  // the locale really writes other digits
    EXPECT_EQ(WritingSession::dayString(utc(2024, 3, 10, 5, 30)), QStringLiteral("2024-03-10"));
    const QString today = WritingSession::todayString();
    EXPECT_EQ(today, WritingSession::dayString(QDateTime::currentDateTime()));
    // Two equal strings could both hold other digits, so the characters themselves are checked
    // too.
    for (QChar c : today) EXPECT_TRUE(c.unicode() < 128) << today.toStdString();
    QLocale::setDefault(QLocale::c());
}
