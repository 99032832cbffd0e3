/*
 * Covers the editor's writing statistics and its pomodoro timer. The statistics tests insert
 * session rows for chosen days straight into the database, pick a book and run the pending events
 * before reading the figures, because a load publishes its results later. The pomodoro tests call
 * the tick and skip methods directly, so whole phases pass without waiting for real seconds.
 * Lengths and counts persist across phases in the view model, so tests that depend on them set or
 * reset them first.
 */
#include <QTimer>

#include "Database/Persistence.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The session reads look back from the real today, so the clock starts at the real now.
class Statistics : public Workspace {
  protected:
    Statistics() { clock = QDateTime::currentDateTimeUtc(); }

    // Steps back by local calendar date rather than by spans of 24 hours, and takes noon, which
    // stays clear of the hours around midnight where a clock change could shift the result to a
    // neighbouring day.
    QString dayKey(int daysAgo) const {
        return WritingSession::dayString(
            QDateTime(clock.toLocalTime().date().addDays(-daysAgo), QTime(12, 0)));
    }

    struct Day {
        int daysAgo;
        qint64 written, revised, seconds;
    };
    // Inserts one session row for each listed day inside a single write, without going through the
    // view model. A null manuscriptId books the time to no book at all.
    void book(std::optional<qint64> manuscriptId, const QList<Day>& days) {
        db.queue().write([&](Database& d) {
            for (const Day& day : days) {
                WritingSession row;
                row.manuscriptId = manuscriptId;
                row.date = dayKey(day.daysAgo);
                row.wordsWritten = day.written;
                row.wordsRevised = day.revised;
                row.durationSeconds = day.seconds;
                insert(d, row);
            }
        });
    }
};

}  // namespace

TEST_F(Statistics, StreakCountsConsecutiveActiveDaysEndingToday) {
    QList<Day> longRun;
    // 410 active days in a row are ten more than the streak reads, so the last case must give 400
    // and not 410.
    for (int i = 0; i < 410; ++i) longRun.append({i, 1, 0, 0});
    // A Day lists days ago, words written, words revised and seconds. In the third case days 0, 1
    // and 2 are active for three different reasons and day 3 has no row, so day 4 is never reached
    // and the streak is 3.
    const struct {
        const char* name;
        QList<Day> selectedBook, otherBook;
        qint64 streak;
    } cases[] = {
        {"nothing written", {}, {}, 0},
        {"yesterday but not today", {{1, 5, 0, 0}, {2, 5, 0, 0}}, {}, 0},
        {"words, cuts and time alone each count, up to a gap",
         {{0, 3, 0, 0}, {1, 0, 2, 0}, {2, 0, 0, 60}, {4, 9, 0, 0}},
         {},
         3},
        {"an empty row breaks the run", {{0, 1, 0, 0}, {1, 0, 0, 0}, {2, 5, 0, 0}}, {}, 1},
        {"another book's days do not count", {{0, 1, 0, 0}}, {{1, 1, 0, 0}, {2, 1, 0, 0}}, 1},
        {"only 400 days are read", longRun, {}, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New books for each case keep the rows of earlier cases out of the count: those stay in
        // the table, but under other ids.
        const Manuscript selected = manuscript(c.name);
        const Manuscript other = manuscript("Other");
        book(selected.id, c.selectedBook);
        book(other.id, c.otherBook);
        Internals::setSelectedManuscript(vm, selected);
        vm.editor().loadWritingStats();
        drainEvents();
        EXPECT_EQ(vm.editor().writingStreak(), c.streak);
    }
}

TEST_F(Statistics, TodayAndTheWeekArePublishedTogetherAfterTheCurrentEvent) {
    const Manuscript selected = manuscript("Book");
    QList<Day> days;
    // Day i gets 10 + i words written and i revised, so today reads 10 and 0. Nine rows are more
    // than a week holds: the weekly list must stop at seven while the streak still counts 9.
    for (int i = 0; i < 9; ++i) days.append({i, 10 + i, i, 0});
    book(selected.id, days);
    // A row for today that belongs to no book. Its 7 and 1 must not be added to the book's 10 and
    // 0, and they are the figures expected once no book is selected.
    book(std::nullopt, {{0, 7, 1, 0}});
    Internals::setSelectedManuscript(vm, selected);

    // The spy must stay empty until the events run, and then hold all four fields, so that a view
    // does not see today's words beside an old week or streak.
    QSignalSpy spy(&vm.editor(), &EditorArea::changed);
    vm.editor().loadWritingStats();
    EXPECT_TRUE(spy.isEmpty());
    drainEvents();
    using E = EditorArea::Field;
    EXPECT_EQ(announced<EditorArea>(spy),
              (QList<E>{E::todayWordsWritten, E::todayWordsRevised, E::weeklyStats, E::writingStreak}));
    EXPECT_EQ(std::tuple(vm.editor().todayWordsWritten(), vm.editor().todayWordsRevised(),
                         vm.editor().writingStreak()),
              std::tuple(qint64(10), qint64(0), qint64(9)));
    QStringList week;
    for (const WritingSession& s : vm.editor().weeklyStats()) week.append(s.date);
    EXPECT_EQ(week,
              (QStringList{dayKey(0), dayKey(1), dayKey(2), dayKey(3), dayKey(4), dayKey(5), dayKey(6)}));

    // With no book selected, the rows booked without one are read.
    Internals::setSelectedManuscript(vm, std::nullopt);
    vm.editor().loadWritingStats();
    drainEvents();
    EXPECT_EQ(std::tuple(vm.editor().todayWordsWritten(), vm.editor().todayWordsRevised(),
                         vm.editor().weeklyStats().size(), vm.editor().writingStreak()),
              std::tuple(qint64(7), qint64(1), qsizetype(1), qint64(1)));
}

// Today's figures are the chosen book's from the moment it is chosen, at start too, not only once the
// statistics have been opened.
TEST_F(Statistics, ChoosingABookReadsItsToday) {
    const Manuscript first = manuscript("First");
    const Manuscript second = manuscript("Second");
    // The second book has no rows and must read 0 instead of keeping the first one's 27; going
    // back to the first must bring 27 again.
    book(first.id, {{0, 27, 3, 0}});
    for (const auto& [chosen, written] : {std::pair(first, 27), std::pair(second, 0), std::pair(first, 27)}) {
        vm.openManuscript(chosen);
        drainEvents();
        EXPECT_EQ(vm.editor().todayWordsWritten(), written) << chosen.title.toStdString();
    }
}

namespace {

class Pomodoro : public Workspace {
  protected:
    // Finds the timer by object name among the view model's children. The result is null when
    // there is none, which is how the tests recognise a stopped pomodoro.
    QTimer* timer() const { return vm.findChild<QTimer*>(QStringLiteral("pomodoroTimer")); }
    // Takes the place of waiting n seconds; the real timer cannot interfere, as the event loop
    // does not run in between.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) vm.editor().tickPomodoro();
    }
};

const QString kShortBreak = QStringLiteral("Time's up! Take a short break (5 min).");
const QString kLongBreak = QStringLiteral("Great work — 4 sessions done! Take a long break (15 min).");
const QString kBackToWriting = QStringLiteral("Break over — back to writing!");

}  // namespace

TEST_F(Pomodoro, PhaseShowsEverySecondDownToZeroAndChangesOnTheNextTick) {
    vm.setPomodoroDuration(5);
    vm.editor().startPomodoro();
    EXPECT_TRUE(vm.editor().pomodoroRunning());
    ASSERT_TRUE(timer());
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1000);
    EXPECT_EQ(vm.editor().pomodoroSecondsRemaining(), 300);

    // 5 minutes are 300 seconds, so 300 ticks reach 0 with the writing phase still on and no
    // message. The next tick ends the phase, counts one session and starts a break of 300 seconds.
    ticks(300);
    EXPECT_EQ(std::tuple(vm.editor().pomodoroPhase(), vm.editor().pomodoroSecondsRemaining(),
                         vm.editor().pomodoroAlertMessage()),
              std::tuple(PomodoroPhase::writing, qint64(0), std::optional<QString>()));
    ticks(1);
    EXPECT_EQ(std::tuple(vm.editor().pomodoroPhase(), vm.editor().pomodoroSecondsRemaining(),
                         vm.editor().pomodorosCompleted()),
              std::tuple(PomodoroPhase::shortBreak, qint64(300), qint64(1)));
    EXPECT_EQ(vm.editor().pomodoroAlertMessage(), kShortBreak);
    EXPECT_TRUE(vm.editor().pomodoroRunning());

    // Starting again replaces the timer rather than adding a second one.
    vm.editor().startPomodoro();
    EXPECT_EQ(vm.findChildren<QTimer*>(QStringLiteral("pomodoroTimer")).size(), 1);
}

TEST_F(Pomodoro, EveryFourthWritingPhaseEndsInALongBreak) {
    using P = PomodoroPhase;
    const struct {
        P phase;
        qint64 completed;
        qint64 seconds;
        const QString& message;
    } steps[] = {
        {P::shortBreak, 1, 300, kShortBreak}, {P::writing, 1, 1500, kBackToWriting},
        {P::shortBreak, 2, 300, kShortBreak}, {P::writing, 2, 1500, kBackToWriting},
        {P::shortBreak, 3, 300, kShortBreak}, {P::writing, 3, 1500, kBackToWriting},
        {P::longBreak, 4, 900, kLongBreak},   {P::writing, 4, 1500, kBackToWriting},
        {P::shortBreak, 5, 300, kShortBreak}, {P::writing, 5, 1500, kBackToWriting},
        {P::shortBreak, 6, 300, kShortBreak}, {P::writing, 6, 1500, kBackToWriting},
        {P::shortBreak, 7, 300, kShortBreak}, {P::writing, 7, 1500, kBackToWriting},
        {P::longBreak, 8, 900, kLongBreak},
    };
    // Skipping works whether or not the timer runs.
    int n = 0;
    // The view model begins in a writing phase, so the first skip already completes a session. The
    // count rises only when writing ends, not when a break does, and the counts divisible by four
    // (4 and 8) lead to 900 seconds of break instead of 300.
    for (const auto& step : steps) {
        SCOPED_TRACE(++n);
        vm.editor().skipPomodoroPhase();
        EXPECT_EQ(std::tuple(vm.editor().pomodoroPhase(), vm.editor().pomodorosCompleted(),
                             vm.editor().pomodoroSecondsRemaining()),
                  std::tuple(step.phase, step.completed, step.seconds));
        EXPECT_EQ(vm.editor().pomodoroAlertMessage(), step.message);
    }
    // Skipping changes the phase but neither marks the pomodoro as running nor creates a timer.
    EXPECT_FALSE(vm.editor().pomodoroRunning());
    EXPECT_FALSE(timer());
}

TEST_F(Pomodoro, StoppingKeepsTheCountAndStartingBeginsAFreshWritingPhase) {
    vm.editor().startPomodoro();
    // Ends the writing phase, which counts one session and starts a 300-second break; ten ticks
    // then leave 290.
    vm.editor().skipPomodoroPhase();
    ticks(10);
    vm.editor().stopPomodoro();
    EXPECT_FALSE(vm.editor().pomodoroRunning());
    EXPECT_FALSE(timer());
    // Ticks that arrive after stopping must change nothing: the break stays at 290 seconds.
    ticks(5);
    EXPECT_EQ(std::tuple(vm.editor().pomodoroPhase(), vm.editor().pomodoroSecondsRemaining()),
              std::tuple(PomodoroPhase::shortBreak, qint64(290)));

    vm.editor().startPomodoro();
    EXPECT_EQ(std::tuple(vm.editor().pomodoroPhase(), vm.editor().pomodoroSecondsRemaining(),
                         vm.editor().pomodorosCompleted()),
              std::tuple(PomodoroPhase::writing, qint64(1500), qint64(1)));
    // Starting resets the phase and the seconds but leaves the message of the earlier skip in
    // place.
    EXPECT_EQ(vm.editor().pomodoroAlertMessage(), kShortBreak);
}

TEST_F(Pomodoro, StoredLengthsAreKeptWithinTheSettingsRanges) {
    const struct {
        qint64 writing, shortBreak, longBreak;  // stored minutes
        // Minutes after limiting: writing is held to 5 to 60, the short break to 1 to 30 and the
        // long break to 5 to 60. Stored values of 1000, 99 and 500 therefore become 60, 30 and 60.
        qint64 writingUsed, shortUsed, longUsed;
    } cases[] = {
        {25, 5, 15, 25, 5, 15}, {1, 1, 5, 5, 1, 5},          {0, 0, 0, 5, 1, 5},
        {-3, -3, -3, 5, 1, 5},  {1000, 99, 500, 60, 30, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writing);
        vm.setPomodoroDuration(c.writing);
        vm.setPomodoroShortBreak(c.shortBreak);
        vm.setPomodoroLongBreak(c.longBreak);
        // Stopping keeps the count, so without this reset the sessions of the previous case would
        // shift which break comes out long.
        Internals::setPomodorosCompleted(vm, 0);
        vm.editor().startPomodoro();
        EXPECT_EQ(vm.editor().pomodoroSecondsRemaining(), c.writingUsed * 60);
        vm.editor().skipPomodoroPhase();
        EXPECT_EQ(vm.editor().pomodoroSecondsRemaining(), c.shortUsed * 60);
        EXPECT_EQ(vm.editor().pomodoroAlertMessage(),
                  QStringLiteral("Time's up! Take a short break (%1 min).").arg(c.shortUsed));
        ticks(1);  // a break of at least a minute does not end on the next tick
        EXPECT_EQ(vm.editor().pomodoroPhase(), PomodoroPhase::shortBreak);
        // From the first short break the six skips go to writing, break 2, writing, break 3,
        // writing and then the long break after session 4.
        for (int i = 0; i < 6; ++i) vm.editor().skipPomodoroPhase();
        EXPECT_EQ(vm.editor().pomodoroSecondsRemaining(), c.longUsed * 60);
        EXPECT_EQ(
            vm.editor().pomodoroAlertMessage(),
            QStringLiteral("Great work — 4 sessions done! Take a long break (%1 min).").arg(c.longUsed));
        vm.editor().stopPomodoro();
    }
}

// The match is exact and case-sensitive, so "Pomodoro" with a capital falls back just as an empty
// text does.
TEST_F(Pomodoro, TimerModeReadsAnyOtherStoredTextAsFreeWrite) {
    EXPECT_EQ(vm.editor().timerMode(), TimerMode::freeWrite);
    const struct {
        const char* stored;
        TimerMode mode;
    } cases[] = {{"pomodoro", TimerMode::pomodoro},
                 {"freeWrite", TimerMode::freeWrite},
                 {"Pomodoro", TimerMode::freeWrite},
                 {"", TimerMode::freeWrite}};
    for (const auto& c : cases) {
        vm.setTimerModeRaw(QString::fromUtf8(c.stored));
        EXPECT_EQ(vm.editor().timerMode(), c.mode) << c.stored;
    }
}
