/*
 * Counts seconds for a writing timer, down in the timed modes and up for the stopwatch. A
 * repeating QTimer calls tick, which moves one counter and emits changed. Starting and stopping
 * leave both counters alone; reset loads them afresh from durationSeconds.
 */
#include "Views/Editor/EditorTimerViewModel.h"

#include <QApplication>
#include <QTimer>

#include "Views/Components/Motion.h"

namespace quillory {

qint64 durationSeconds(WritingTimerMode mode) {
    switch (mode) {
        case WritingTimerMode::pomodoro:
            return 1500;
        case WritingTimerMode::sprint15:
            return 900;
        case WritingTimerMode::sprint30:
            return 1800;
        case WritingTimerMode::stopwatch:
            return 0;
    }
    return 0;
}

EditorTimerViewModel::EditorTimerViewModel(QObject* parent)
    : QObject(parent), timer_(new QTimer(this)), beep_([] { QApplication::beep(); }) {
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &EditorTimerViewModel::tick);
}

void EditorTimerViewModel::setSelectedMode(WritingTimerMode mode) {
    if (mode == selectedMode_) return;
    selectedMode_ = mode;
    reset();
}

void EditorTimerViewModel::start() {
    if (running_) return;
    running_ = true;
    // While Motion is held the clock stays still but running_ is true, so a tick called directly
    // still counts.
    if (!Motion::held()) timer_->start();
    Q_EMIT changed();
}

void EditorTimerViewModel::stop() {
    timer_->stop();
    if (!running_) return;
    running_ = false;
    Q_EMIT changed();
}

void EditorTimerViewModel::reset() {
    timer_->stop();
    running_ = false;
    timeElapsed_ = 0;
    timeRemaining_ = durationSeconds(selectedMode_);
    Q_EMIT changed();
}

void EditorTimerViewModel::tick() {
    if (!running_) return;
    if (selectedMode_ == WritingTimerMode::stopwatch) {
        ++timeElapsed_;
    } else if (timeRemaining_ > 0) {
        --timeRemaining_;
    } else {
        // Stopping first lets the beep and listeners find the timer already stopped. A 900-second
        // sprint reaches 0 on tick 900 and ends here on tick 901; stop has already emitted
        // changed, hence the early return.
        stop();
        if (beep_) beep_();
        Q_EMIT countdownEnded();
        return;
    }
    Q_EMIT changed();
}

QString EditorTimerViewModel::displayString() const {
    const qint64 seconds = selectedMode_ == WritingTimerMode::stopwatch ? timeElapsed_ : timeRemaining_;
    return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

}  // namespace quillory

#include "moc_EditorTimerViewModel.cpp"
