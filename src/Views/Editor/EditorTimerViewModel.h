#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "Models/Enumerations.h"

class QTimer;

namespace quillory {

// What the writing timer counts: three countdowns and a stopwatch.
enum class WritingTimerMode { pomodoro, sprint15, sprint30, stopwatch };

QUILLORY_RAW_ENUM(WritingTimerMode, {WritingTimerMode::pomodoro, QStringLiteral("Pomodoro (25m)")},
                  {WritingTimerMode::sprint15, QStringLiteral("Sprint (15m)")},
                  {WritingTimerMode::sprint30, QStringLiteral("Sprint (30m)")},
                  {WritingTimerMode::stopwatch, QStringLiteral("Flow State (Stopwatch)")});

// The seconds a reset sets for `mode`; 0 for the stopwatch, which counts up.
qint64 durationSeconds(WritingTimerMode mode);

// The writing timer's own state: it records nothing and touches no workspace state. Time is counted
// in ticks, one second each, not read from the clock: a tick that never came is not made up.
class EditorTimerViewModel : public QObject {
    Q_OBJECT

  public:
    explicit EditorTimerViewModel(QObject* parent = nullptr);

    WritingTimerMode selectedMode() const { return selectedMode_; }
    // A different mode resets; the mode already selected changes nothing.
    void setSelectedMode(WritingTimerMode mode);
    qint64 timeRemaining() const { return timeRemaining_; }
    qint64 timeElapsed() const { return timeElapsed_; }
    bool isRunning() const { return running_; }

    // Runs on from the values as they are.
    void start();
    // Keeps the values, so the next start continues from them.
    void stop();
    // Stopped, nothing elapsed, the mode's whole duration remaining.
    void reset();
    // One second: the stopwatch counts up; a countdown counts down while time is left, and on the
    // tick after it reached 0 stops and beeps.
    void tick();

    // "mm:ss" of whole seconds; minutes are never carried into hours (75:00, 100:00).
    QString displayString() const;

    // The repeating one-second timer whose timeout is a tick (tests drive it directly).
    QTimer& timer() const { return *timer_; }
    // What sounds when a countdown ends (the system beep unless replaced).
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

  Q_SIGNALS:
    // Any value above changed.
    void changed();
    // A countdown ran out: stopped, after the beep.
    void countdownEnded();

  private:
    WritingTimerMode selectedMode_ = WritingTimerMode::pomodoro;
    qint64 timeRemaining_ = 1500;
    qint64 timeElapsed_ = 0;
    bool running_ = false;
    QTimer* timer_;
    std::function<void()> beep_;
};

}  // namespace quillory
