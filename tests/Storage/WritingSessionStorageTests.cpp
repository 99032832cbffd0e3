/*
 * Checks how writing activity is stored and read back, against a temporary library created by each
 * test. Activity is added under a day key and an optional manuscript: repeated additions for the
 * same pair add up in one row, and activity without a manuscript has a row of its own. The reading
 * test places rows relative to today, because the fetches measure from the current date.
 */
#include <gtest/gtest.h>

#include "Database/DatabaseManager.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

qint64 newManuscript(DatabaseManager& db, const QString& title) {
    Manuscript m;
    m.title = title;
    return *db.saveManuscript(m).id;
}

// Counts the whole table, whatever the manuscript, so a stray extra row shows up.
qint64 sessionRows(DatabaseManager& db) {
    return db.queue().read(
        [](Database& d) { return std::get<qint64>(d.scalar("SELECT COUNT(*) FROM \"writing_sessions\"")); });
}

QString dayFromToday(int offset) {
    return WritingSession::dayString(QDateTime::currentDateTime().addDays(offset));
}

}  // namespace

TEST(WritingSessionStorage, ActivityAccumulatesInOneRowPerDayAndManuscript) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 first = newManuscript(db, "One"), second = newManuscript(db, "Two");
    const QString day = QStringLiteral("2024-03-10");

    const WritingSession a = db.addWritingActivity(first, day, 10, 2, 30);
    const WritingSession b = db.addWritingActivity(first, day, 5, 0, 60);
    EXPECT_EQ(b.id, a.id);
    // The second call adds to the first: 10 + 5 words written, 2 + 0 revised, 30 + 60 seconds.
    EXPECT_EQ(std::tuple(b.wordsWritten, b.wordsRevised, b.durationSeconds), std::tuple(15, 2, 90));
    EXPECT_EQ(b.createdAt, a.createdAt);
    EXPECT_GE(b.updatedAt, a.updatedAt);
    EXPECT_EQ(sessionRows(db), 1);

    db.addWritingActivity(second, day, 1, 0, 0);
    // SQLite treats NULLs as distinct in a unique index, so such an index alone would not bring
    // two additions without a manuscript together; the equal ids below show that they share a row.
    const WritingSession loose = db.addWritingActivity(std::nullopt, day, 1, 1, 1);
    const WritingSession again =
        db.addWritingActivity(std::nullopt, day, 2, -1, 0);  // amounts are not clamped
    EXPECT_EQ(again.id, loose.id);
    EXPECT_EQ(again.manuscriptId, std::nullopt);
    EXPECT_EQ(std::tuple(again.wordsWritten, again.wordsRevised, again.durationSeconds), std::tuple(3, 0, 1));
    EXPECT_EQ(sessionRows(db), 3);

    db.addWritingActivity(first, QStringLiteral("2024-03-11"), 0, 0,
                          0);  // an empty activity still makes the row
    EXPECT_EQ(sessionRows(db), 4);
    // An id that no manuscript has must fail without leaving a row behind, hence the unchanged
    // count after it.
    EXPECT_THROW(db.addWritingActivity(second + 10, day, 1, 0, 0), SQLiteError);  // no such manuscript
    EXPECT_EQ(sessionRows(db), 4);
}

TEST(WritingSessionStorage, TodayAndRecentDaysReadOnlyTheirManuscriptsRows) {
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    const qint64 book = newManuscript(db, "Book"), other = newManuscript(db, "Other");
    // Each day gets its own amount, 10 - offset: 17, 16, 10 and 9 words, so today's row can be
    // told from its neighbours.
    for (int offset : {-7, -6, 0, 1}) db.addWritingActivity(book, dayFromToday(offset), 10 - offset, 0, 0);
    db.addWritingActivity(other, dayFromToday(0), 1, 0, 0);
    db.addWritingActivity(std::nullopt, dayFromToday(0), 2, 0, 0);

    QStringList week;
    for (const WritingSession& s : db.fetchWritingSessions(book, 7)) week.append(s.date);
    // Seven days include today, so the cut-off is six days back and the row at -6 stays while -7
    // drops out. Later days are not cut off, and the newest comes first.
    EXPECT_EQ(week, QStringList({dayFromToday(1), dayFromToday(0), dayFromToday(-6)}));
    ASSERT_EQ(db.fetchWritingSessions(book, 0).size(), 1);  // the cut-off is tomorrow
    EXPECT_TRUE(db.fetchWritingSessions(newManuscript(db, "New"), 7).isEmpty());

    EXPECT_EQ(db.fetchTodaySession(book)->wordsWritten, 10);
    EXPECT_EQ(db.fetchTodaySession(other)->wordsWritten, 1);
    // No manuscript means the row stored without one, not the total over all manuscripts, which
    // would be 13.
    EXPECT_EQ(db.fetchTodaySession(std::nullopt)->wordsWritten, 2);
    EXPECT_EQ(db.fetchTodaySession(other + 10), std::nullopt);
}
