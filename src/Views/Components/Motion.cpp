/*
 * Drives timed changes of widgets. Animation::start registers with the Clock of its widget's
 * window, and the clock's timer then hands the time to each registered animation, which turns it
 * into progress through its Curve and passes that to its step function. Reaching the curve's
 * duration takes the animation off the clock, and the timer stops with the last one. When less
 * motion is wanted, by `setReduced` or by the desktop's settings read over D-Bus, start goes
 * straight to the end. Manual mode and the count of running animations are shared by all clocks.
 */
#include "Views/Components/Motion.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillory::Motion {

// --- Curves ---

Curve Curve::easeInOut(double seconds) {
    Curve c;
    c.kind_ = Kind::easeInOut;
    // At least 1 ms, so that even a duration of 0 gives progress a valid divisor; 0.35 s becomes
    // 350.
    c.durationMs_ = std::max(1, int(std::lround(seconds * 1000)));
    return c;
}

Curve Curve::easeOut(double seconds) {
    Curve c = easeInOut(seconds);
    c.kind_ = Kind::easeOut;
    return c;
}

Curve Curve::spring(double response, double damping) {
    Curve c;
    c.kind_ = Kind::spring;
    c.omega_ = 2 * std::numbers::pi / std::max(response, 0.01);
    // The upper limit makes damping 1 the only case without swing; the lower one keeps the swing
    // dying out.
    c.damping_ = std::clamp(damping, 0.05, 1.0);
    // Settled once the envelope of the swing is within a thousandth of the distance.
    const double z = c.damping_;
    const double w = c.omega_;
    // Searches millisecond by millisecond, giving up at 10 s. With response 0.5 and damping 1, `w`
    // is about 12.57 and the envelope falls below 0.001 at about 735 ms.
    int ms = 1;
    for (; ms < 10000; ++ms) {
        const double t = ms / 1000.0;
        const double envelope =
            z >= 1 ? (1 + w * t) * std::exp(-w * t) : std::exp(-z * w * t) / std::sqrt(1 - z * z);
        if (envelope < 1e-3) break;
    }
    c.durationMs_ = ms;
    return c;
}

double Curve::progress(double elapsedMs) const {
    if (elapsedMs <= 0) return 0;
    if (elapsedMs >= durationMs_) return 1;
    switch (kind_) {
        case Kind::easeInOut: {
            static const QEasingCurve curve(QEasingCurve::InOutCubic);
            return curve.valueForProgress(elapsedMs / durationMs_);
        }
        case Kind::easeOut: {
            static const QEasingCurve curve(QEasingCurve::OutCubic);
            return curve.valueForProgress(elapsedMs / durationMs_);
        }
        case Kind::spring: {
            const double t = elapsedMs / 1000.0;
            const double z = damping_;
            const double w = omega_;
            // Damping 1 needs its own formula: `wd` would be 0 and the one below would divide by
            // it.
            if (z >= 1) return 1 - (1 + w * t) * std::exp(-w * t);
            const double wd = w * std::sqrt(1 - z * z);
            // Starts at 0 with no speed and may pass 1 before settling, so a step function must
            // cope with progress above 1.
            return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z * w / wd * std::sin(wd * t));
        }
    }
    return 1;
}

// --- Less motion ---

namespace {

std::optional<bool>& override() {
    static std::optional<bool> value;
    return value;
}

// The desktop's wish, read once over the portal without blocking; until it answers, things move.
// Two sources: the portal's own `reduced-motion` (newer portals) and GNOME's `enable-animations`,
// which the GNOME and GTK portals hand through.
class DesktopMotion : public QObject {
    Q_OBJECT
  public:
    static DesktopMotion& shared() {
        static auto* one = new DesktopMotion(QCoreApplication::instance());
        return *one;
    }
    bool reduced() const { return portalReduced_.value_or(false) || gnomeOff_.value_or(false); }

  private:
    explicit DesktopMotion(QObject* parent) : QObject(parent) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        // Subscribed before the reads, so a change made between the two is not missed. The
        // string-based SLOT is looked up by name at run time, so it must match the slot's
        // signature.
        bus.connect(service(), path(), iface(), QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
        read(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"));
        read(bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"));
    }

    static QString service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    static QString path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
    static QString iface() { return QStringLiteral("org.freedesktop.portal.Settings"); }

    void read(QDBusConnection& bus, const QString& group, const QString& key) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(service(), path(), iface(), QStringLiteral("Read"));
        call << group << key;
        // Gives up after 2 s; an error or an empty reply leaves the setting unset, which reduced()
        // counts as no wish.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, group, key] {
            watcher->deleteLater();
            const QDBusMessage reply = watcher->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                take(group, key, reply.arguments().constFirst());
        });
    }

    void take(const QString& group, const QString& key, QVariant value) {
        // The portal's Read wraps the value in one or two variants.
        while (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        // The two keys have opposite senses: `reduced-motion` 1 asks for less motion, as does
        // `enable-animations` false.
        if (key == u"reduced-motion" && group == u"org.freedesktop.appearance")
            portalReduced_ = value.toUInt() == 1;
        else if (key == u"enable-animations" && group == u"org.gnome.desktop.interface")
            gnomeOff_ = !value.toBool();
    }

  private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
        take(group, key, value.variant());
    }

  private:
    std::optional<bool> portalReduced_;
    std::optional<bool> gnomeOff_;
};

}  // namespace

bool reduced() {
    if (override()) return *override();
    if (!QCoreApplication::instance()) return false;
    return DesktopMotion::shared().reduced();
}

void setReduced(std::optional<bool> reduce) {
    override() = reduce;
}

namespace {
// Clock and Animation do not read this: code that moves something by the clock has to ask held()
// itself.
bool heldStill = false;
}  // namespace

bool held() {
    return heldStill;
}

void setHeld(bool hold) {
    heldStill = hold;
}

// --- Clock ---

namespace {
bool& manualFlag() {
    static bool manual = false;
    return manual;
}
int& runningCount() {
    static int count = 0;
    return count;
}
constexpr int kFrameMs = 16;
}  // namespace

Clock* Clock::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* clock = window->findChild<Clock*>(QString(), Qt::FindDirectChildrenOnly)) return clock;
    return new Clock(window);
}

void Clock::setManual(bool manual) {
    manualFlag() = manual;
}

bool Clock::isManual() {
    return manualFlag();
}

int Clock::runningEverywhere() {
    return runningCount();
}

Clock::Clock(QWidget* window) : QObject(window), timer_(new QTimer(this)), elapsed_(new QElapsedTimer) {
    elapsed_->start();
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(kFrameMs);
    connect(timer_, &QTimer::timeout, this, &Clock::tick);
    // A closed window shows no motion: what runs ends where it was going.
    window->installEventFilter(this);
}

Clock::~Clock() {
    // Cleared here so that an animation outliving the clock neither counts as running nor calls
    // back into it. Its step does not see 1 and `finished` is not emitted.
    for (Animation* a : std::as_const(animations_)) a->clock_ = nullptr;
    runningCount() -= int(animations_.size());
    animations_.clear();
    delete elapsed_;
}

bool Clock::eventFilter(QObject* watched, QEvent* event) {
    // On the next turn: a window being destroyed is hidden and closed too, and its clock and
    // animations are gone by then.
    if (watched == parent() && event->type() == QEvent::Close)
        QMetaObject::invokeMethod(this, &Clock::finishAll, Qt::QueuedConnection);
    return false;
}

void Clock::finishAll() {
    const QList<Animation*> now = animations_;
    for (Animation* a : now)
        if (animations_.contains(a)) a->finish();
}

void Clock::add(Animation* animation) {
    // Brought up to date before start reads it, since `now_` stands still while the timer is idle.
    // Had the last tick been at 1000 ms and an animation begun at 5000, it would otherwise count
    // 4000 ms as already gone.
    if (!manualFlag()) now_ = elapsed_->elapsed();
    if (animations_.contains(animation)) return;
    animations_.append(animation);
    ++runningCount();
    if (!manualFlag() && !timer_->isActive()) timer_->start();
}

void Clock::remove(Animation* animation) {
    // Counted down only if it was listed, so removing twice leaves the total right.
    if (animations_.removeOne(animation)) --runningCount();
    if (animations_.isEmpty()) timer_->stop();
}

void Clock::tick() {
    // setManual does not touch running timers; each stops itself here at its next tick.
    if (manualFlag()) {
        timer_->stop();
        return;
    }
    now_ = elapsed_->elapsed();
    step();
}

void Clock::advance(int ms) {
    now_ += ms;
    step();
}

void Clock::step() {
    // A step may end, start or delete others.
    const QList<Animation*> now = animations_;
    for (Animation* a : now)
        if (animations_.contains(a)) a->tick(now_);
}

// --- Animation ---

Animation::Animation(QWidget* owner, std::function<void(double)> step)
    : QObject(owner), owner_(owner), step_(std::move(step)) {}

Animation::~Animation() {
    if (clock_) clock_->remove(this);
}

void Animation::start(const Curve& curve) {
    curve_ = curve;
    if (reduced()) {
        // The step and `finished` both run before start returns.
        finish();
        return;
    }
    Clock* clock = Clock::of(owner_);
    // The widget may have moved to another window since the last start.
    if (clock_ && clock_ != clock) clock_->remove(this);
    clock_ = clock;
    clock->add(this);
    startedAt_ = clock->now();
    progress_ = 0;
    step_(0);
}

void Animation::stop() {
    if (clock_) clock_->remove(this);
    clock_ = nullptr;
}

void Animation::finish() {
    // Off the clock first, so that the step and the slots of `finished` see it stopped, and a slot
    // may start it again.
    stop();
    progress_ = 1;
    step_(1);
    Q_EMIT finished();
}

void Animation::tick(qint64 now) {
    const qint64 elapsed = now - startedAt_;
    if (elapsed >= curve_.durationMs()) {
        finish();
        return;
    }
    progress_ = curve_.progress(double(elapsed));
    step_(progress_);
}

}  // namespace quillory::Motion

#include "Motion.moc"

#include "moc_Motion.cpp"
