#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>

#include "Support/TestSupport.h"
#include "Views/Components/Motion.h"

namespace quillory::test {

// For the life of a test: changes move again (the test main makes them apply at once) and no timer
// runs the clocks; the test moves a window's clock with `advance`.
class MotionDriver {
  public:
    MotionDriver() {
        Motion::setReduced(false);
        Motion::Clock::setManual(true);
    }
    ~MotionDriver() {
        Motion::Clock::setManual(false);
        Motion::setReduced(true);
    }
    MotionDriver(const MotionDriver&) = delete;
    MotionDriver& operator=(const MotionDriver&) = delete;

    // Moves the clock of `widget`'s window by `ms`.
    static void advance(QWidget* widget, int ms) { Motion::Clock::of(widget)->advance(ms); }
};

// One animated change of a screen: what starts it, what takes it back, the value that moves and the
// curve it moves along.
struct MotionRow {
    const char* name;
    Motion::Curve curve;
    std::function<QWidget*()> window;
    std::function<void()> trigger;
    std::function<void()> undo;
    std::function<double()> property;
    // For a change that starts from a fixed value (new words fading in), its start and end; else the
    // end is where the change lands without motion.
    std::optional<double> start = std::nullopt;
    std::optional<double> end = std::nullopt;
    // Room for a value shown in whole pixels.
    double slack = 0;
    // Also taken back midway, where it turns without a jump, and its window closed midway, which
    // leaves nothing running (the window is shown again after). For changes `undo` eases back.
    bool interrupted = false;
};

// The property at 0 %, 50 % and 100 % of the row's time; at the end it is where the change lands
// without motion, and nothing runs any more.
inline void checkMotion(const MotionRow& row) {
    SCOPED_TRACE(row.name);
    std::optional<double> jumped = row.end;
    if (!jumped) {
        row.trigger();
        drainEvents();
        jumped = row.property();
        row.undo();
        drainEvents();
    }
    MotionDriver motion;
    const double before = row.start.value_or(row.property());
    ASSERT_GT(std::abs(before - *jumped), 1e-6) << "nothing to move";
    row.trigger();
    drainEvents();  // screens follow the view model on the next turn
    EXPECT_NEAR(row.property(), before, 1e-6);
    const int duration = row.curve.durationMs();
    MotionDriver::advance(row.window(), duration / 2);
    const double half = before + (*jumped - before) * row.curve.progress(duration / 2);
    EXPECT_NEAR(row.property(), half, std::abs(*jumped - before) * 0.01 + row.slack);
    MotionDriver::advance(row.window(), duration - duration / 2);
    EXPECT_EQ(row.property(), *jumped);
    // What else the change set moving (a longer ease beside it) ends too, and nothing keeps running.
    MotionDriver::advance(row.window(), 2000);
    EXPECT_EQ(row.property(), *jumped);
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
    if (!row.interrupted) return;

    // Taken back, and the change asked for again midway: it turns where it stands.
    row.undo();
    drainEvents();
    MotionDriver::advance(row.window(), duration / 2);
    const double midway = row.property();
    EXPECT_GT(std::abs(midway - *jumped), std::abs(*jumped - before) * 0.05) << "not on its way back";
    row.trigger();
    drainEvents();
    EXPECT_NEAR(row.property(), midway, 1e-6 + row.slack);
    MotionDriver::advance(row.window(), 16);
    EXPECT_LT(std::abs(row.property() - *jumped), std::abs(midway - *jumped));
    MotionDriver::advance(row.window(), duration + 2000);
    EXPECT_EQ(row.property(), *jumped);
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);

    // The window closed on the way back: nothing runs on, and it is where the change back lands.
    row.undo();
    drainEvents();
    MotionDriver::advance(row.window(), duration / 2);
    ASSERT_GT(Motion::Clock::runningEverywhere(), 0);
    QWidget* window = row.window()->window();
    window->close();
    drainEvents();
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
    EXPECT_EQ(row.property(), before);
    window->show();
    drainEvents();
}

}  // namespace quillory::test
