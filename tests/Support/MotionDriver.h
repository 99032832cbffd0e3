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
}

}  // namespace quillory::test
