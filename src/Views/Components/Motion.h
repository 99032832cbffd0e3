#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

class QElapsedTimer;
class QTimer;
class QWidget;

namespace quillory::Motion {

// A named timing: how long a change takes and how it eases. Written once here so every screen moves
// the same way.
class Curve {
  public:
    // Ease-in-out over `seconds`.
    static Curve easeInOut(double seconds);
    // Ease-out over `seconds` (zoom steps).
    static Curve easeOut(double seconds);
    // A spring that settles in about `response` seconds per swing; `damping` 1 never overshoots,
    // below 1 it overshoots a little and settles.
    static Curve spring(double response, double damping);

    // The time to the end: the curve's duration, or the time the spring takes to come within a
    // thousandth of its target.
    int durationMs() const { return durationMs_; }
    // Progress at `elapsedMs`: 0 at the start, exactly 1 from the duration on.
    double progress(double elapsedMs) const;

  private:
    enum class Kind { easeInOut, easeOut, spring };
    Kind kind_ = Kind::easeInOut;
    int durationMs_ = 0;
    double omega_ = 0;    // spring: natural angular frequency
    double damping_ = 1;  // spring: damping ratio
};

inline Curve easeInOut(double seconds) {
    return Curve::easeInOut(seconds);
}
inline Curve easeOut(double seconds) {
    return Curve::easeOut(seconds);
}
inline Curve spring(double response, double damping) {
    return Curve::spring(response, damping);
}
// For a change that names no timing of its own: the platform's default, an ease-in-out of 0.35 s.
inline Curve standard() {
    return Curve::easeInOut(0.35);
}

// Whether changes apply at once instead of moving: the desktop's wish for less motion, or what a
// caller set with `setReduced` (tests, pictures).
bool reduced();
// Fixes the answer of `reduced()`; nullopt follows the desktop again.
void setReduced(std::optional<bool> reduce);
// Whether what moves by the clock holds still: a spinner and the thinking dots stand at their first
// step, and the clocks a screen ticks on its own (time writing, a countdown, the focus page's fading
// bar) do not start. The same state then draws the same pixels however long it is shown (pictures).
bool held();
void setHeld(bool hold);

class Animation;

// The frame clock of one window: every animation in the window steps on its ticks, and it ticks only
// while one runs. Under `setManual(true)` no timer runs and `advance` moves time (tests).
class Clock : public QObject {
    Q_OBJECT
  public:
    // The clock of the window `widget` is in, made on first use.
    static Clock* of(QWidget* widget);
    static void setManual(bool manual);
    static bool isManual();
    // Animations running in every window.
    static int runningEverywhere();

    ~Clock() override;

    qint64 now() const { return now_; }
    int running() const { return int(animations_.size()); }
    // Moves this clock by `ms` and steps its animations (manual clocks).
    void advance(int ms);
    // Ends every running animation where it was going.
    void finishAll();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class Animation;
    explicit Clock(QWidget* window);
    void add(Animation* animation);
    void remove(Animation* animation);
    void tick();
    void step();

    QList<Animation*> animations_;
    QTimer* timer_;
    QElapsedTimer* elapsed_;
    qint64 now_ = 0;
};

// One change in progress: runs `step(progress)` on its clock's ticks until the progress reaches 1.
// The owner keeps what moves (from, to) and retargets by starting again from where it is. Stops
// with its owner; nothing outlives the widget.
class Animation : public QObject {
    Q_OBJECT
  public:
    Animation(QWidget* owner, std::function<void(double)> step);
    ~Animation() override;

    // Starts over with `curve`: the step sees 0 now and 1 at the end. Under `reduced()` the step sees
    // 1 at once.
    void start(const Curve& curve);
    // Stops where it is; the step is not called again.
    void stop();
    // Runs to the end now: the step sees 1.
    void finish();
    bool isRunning() const { return clock_ != nullptr; }
    // The progress last given to the step.
    double progress() const { return progress_; }

  Q_SIGNALS:
    void finished();

  private:
    friend class Clock;
    void tick(qint64 now);

    QWidget* owner_;
    std::function<void(double)> step_;
    QPointer<Clock> clock_;
    Curve curve_;
    qint64 startedAt_ = 0;
    double progress_ = 1;
};

inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
inline QPointF mix(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}
inline QSizeF mix(QSizeF a, QSizeF b, double t) {
    return a + (b - a) * t;
}
inline QRectF mix(const QRectF& a, const QRectF& b, double t) {
    return {mix(a.topLeft(), b.topLeft(), t), mix(a.size(), b.size(), t)};
}

// A value that moves to each new target from where it is, calling `changed` with every new value.
template <typename T>
class Tween {
  public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    Tween(QWidget* owner, T value, std::function<void(const T&)> changed)
        : value_(value),
          from_(value),
          to_(value),
          changed_(std::move(changed)),
          animation_(new Animation(owner, [this](double t) {
              value_ = t >= 1 ? to_ : mix(from_, to_, t);
              if (changed_) changed_(value_);
          })) {}

    // A tween may go while its owner hides its children or walks them for another reason: the
    // animation, one of those children, leaves once control is back in the event loop.
    ~Tween() {
        if (Animation* animation = animation_.data()) {
            animation->stop();
            animation->deleteLater();
        }
    }

    const T& value() const { return value_; }
    const T& target() const { return to_; }
    bool isRunning() const { return animation_ && animation_->isRunning(); }
    Animation* animation() const { return animation_.data(); }

    // Moves to `target` along `curve`, from the value shown now.
    void animateTo(const T& target, const Curve& curve) {
        if (target == to_ && (isRunning() || value_ == target)) {
            // Already on its way there; with less motion asked for meanwhile, it arrives now.
            if (isRunning() && reduced()) animation_->finish();
            return;
        }
        from_ = value_;
        to_ = target;
        if (animation_) animation_->start(curve);
    }
    // Jumps to `value` without moving.
    void set(const T& value) {
        if (animation_) animation_->stop();
        from_ = to_ = value_ = value;
        if (changed_) changed_(value_);
    }

  private:
    T value_;
    T from_;
    T to_;
    std::function<void(const T&)> changed_;
    QPointer<Animation> animation_;  // a child of the owner
};

}  // namespace quillory::Motion
