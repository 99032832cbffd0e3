/*
 * Turns stored writing sessions into the counters, week list and streak the editor shows, and runs
 * the Pomodoro as a countdown of whole seconds. Loading reads the library first and publishes
 * afterwards in one posted step, where today's counts must be set before the streak is computed
 * from them. The Pomodoro's state lives in the area's fields: starting fills them and creates the
 * timer, each tick lowers the seconds, and a phase that runs out or is skipped goes through the
 * same change of phase.
 */
#include <algorithm>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"

#include "Database/DatabaseManager.h"
namespace quillory {

namespace {

// Seven days for the week panel; the streak looks back over this many.
constexpr qint64 kWeekDays = 7;
constexpr qint64 kStreakHistoryDays = 400;

}  // namespace

void EditorArea::loadWritingStats() {
    const std::optional<qint64> manuscriptId =
        viewModel_.selectedManuscript_ ? viewModel_.selectedManuscript_->id : std::nullopt;
    QList<WritingSession> week;
    // Each read has its own try, so one that fails does not cost the results of the others.
    try {
        week = viewModel_.db_->fetchWritingSessions(manuscriptId, kWeekDays);
    } catch (...) {
        week.clear();
    }
    QList<WritingSession> history;
    try {
        history = viewModel_.db_->fetchWritingSessions(manuscriptId, kStreakHistoryDays);
    } catch (...) {
        // The week still gives a short streak where an empty list would lose the stored days
        // altogether.
        history = week;
    }
    std::optional<WritingSession> today;
    try {
        today = viewModel_.db_->fetchTodaySession(manuscriptId);
    } catch (...) {
        today.reset();
    }
    viewModel_.post([this, week = std::move(week), history = std::move(history), today = std::move(today)] {
        // These two setters come before computeStreak, which reads the counters to decide whether
        // today counts.
        setTodayWordsWritten(today ? today->wordsWritten : 0);
        setTodayWordsRevised(today ? today->wordsRevised : 0);
        setWeeklyStats(week);
        setWritingStreak(computeStreak(history));
    });
}

qint64 EditorArea::computeStreak(const QList<WritingSession>& sessions) const {
    // A set, so several sessions on one date count as one day.
    QSet<QString> activeDays;
    for (const WritingSession& session : sessions)
        if (session.isActive()) activeDays.insert(session.date);
    // Noon keeps the key on its own date even where the clocks change around midnight.
    const auto keyOf = [](const QDate& day) {
        return WritingSession::dayString(QDateTime(day, QTime(12, 0)));
    };
    // Days are stepped on the local calendar, so a day of 23 or 25 hours is neither skipped nor counted
    // twice.
    QDate day = now().toLocalTime().date();
    const QString today = keyOf(day);
    const bool activeToday = todayWordsWritten_ > 0 || todayWordsRevised_ > 0;
    qint64 streak = 0;
    for (;;) {
        const QString key = keyOf(day);
        // The counters can vouch for today when its session is not in the list. With words counted
        // today, sessions on the two days before and none on the third, the result is 3.
        if (!activeDays.contains(key) && !(key == today && activeToday)) break;
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

TimerMode EditorArea::timerMode() const {
    return fromRaw<TimerMode>(timerModeRaw()).value_or(TimerMode::freeWrite);
}

qint64 EditorArea::pomodoroMinutes(PomodoroPhase phase) const {
    // The settings offer these ranges; a damaged value outside them could make every tick end a phase.
    switch (phase) {
        case PomodoroPhase::writing:
            return std::clamp<qint64>(pomodoroDuration(), 5, 60);
        case PomodoroPhase::shortBreak:
            return std::clamp<qint64>(pomodoroShortBreak(), 1, 30);
        case PomodoroPhase::longBreak:
            return std::clamp<qint64>(pomodoroLongBreak(), 5, 60);
    }
    // Reached only by a value outside the cases above.
    return 0;
}

// Leaves pomodorosCompleted alone, so the count towards the long break carries on from earlier
// runs.
void EditorArea::startPomodoro() {
    setPomodoroRunning(true);
    setPomodoroPhase(PomodoroPhase::writing);
    setPomodoroSecondsRemaining(pomodoroMinutes(PomodoroPhase::writing) * 60);
    // The timer is a child so that it dies with the view model; replacing it stops the old one.
    auto timer = std::make_unique<QTimer>(this);
    timer->setObjectName(QStringLiteral("pomodoroTimer"));
    timer->setInterval(1000);
    timer->callOnTimeout(this, &EditorArea::tickPomodoro);
    timer->start();
    // The parent owns the timer too, but this member is destroyed before the base class deletes
    // its children, and a deleted timer leaves its parent's list, so it is freed once.
    pomodoroTimerCancellable_ = std::move(timer);
}

void EditorArea::stopPomodoro() {
    setPomodoroRunning(false);
    pomodoroTimerCancellable_.reset();
}

void EditorArea::skipPomodoroPhase() {
    advancePomodoroPhase();
}

void EditorArea::tickPomodoro() {
    if (!pomodoroRunning_) return;
    // Zero stays on show for one tick: from 1500, the 1500th tick sets 0 and the 1501st changes
    // the phase.
    if (pomodoroSecondsRemaining_ < 1) {
        advancePomodoroPhase();
        return;
    }
    setPomodoroSecondsRemaining(pomodoroSecondsRemaining_ - 1);
}

void EditorArea::advancePomodoroPhase() {
    QString message;
    if (pomodoroPhase_ != PomodoroPhase::writing) {
        setPomodoroPhase(PomodoroPhase::writing);
        setPomodoroSecondsRemaining(pomodoroMinutes(PomodoroPhase::writing) * 60);
        message = QStringLiteral("Break over — back to writing!");
    } else {
        // Raised before the test below, which needs the new count: 3 becomes 4 and earns the long
        // break, 4 becomes 5 and a short one.
        setPomodorosCompleted(pomodorosCompleted_ + 1);
        const PomodoroPhase next =
            pomodorosCompleted_ % 4 == 0 ? PomodoroPhase::longBreak : PomodoroPhase::shortBreak;
        // Read once, so the countdown and the message name the same length.
        const qint64 minutes = pomodoroMinutes(next);
        setPomodoroPhase(next);
        setPomodoroSecondsRemaining(minutes * 60);
        message =
            next == PomodoroPhase::longBreak
                ? QStringLiteral("Great work — 4 sessions done! Take a long break (%1 min).").arg(minutes)
                : QStringLiteral("Time's up! Take a short break (%1 min).").arg(minutes);
    }
    // Set last, so whoever reacts to the message finds the new phase and time in place.
    setPomodoroAlertMessage(message);
}

}  // namespace quillory
