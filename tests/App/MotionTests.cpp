/*
 * Checks animations by moving time on by hand and reading what the widgets show at chosen moments.
 * The first tests try curves, tweens and animations on bare widgets; the rest change the view
 * model of a whole shell window, drain the queued events so that the change reaches the widgets,
 * then advance the window's time. A living MotionDriver lets motion run. Without one a change
 * lands at once, which several tests use to reach their starting state before they declare it.
 * Motion::Clock::runningEverywhere is a count shared across windows, so an animation left behind
 * by one window shows up in it.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QStackedWidget>
#include <QTest>
#include <functional>

#include "App/MainWindow.h"
#include "App/ShellFixture.h"
#include "Support/MotionDriver.h"
#include "Views/AI/AIPanelView.h"
#include "Views/Components/Motion.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/ProgressRing.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Shell/SidebarNavButton.h"

namespace quillory::test {
namespace {

// --- The helper ---

TEST(Motion, CurvesRunFromZeroToExactlyOneAndSpringsSettle) {
    // Curves take seconds and report milliseconds, so 0.18 must come back as 180. The half values
    // pin the shape: ease-in-out is symmetric and gives 0.5, while a cubic ease-out gives 1 - 0.5³
    // = 0.875. The springs carry -1 because their halfway value isn't fixed here.
    const struct {
        const char* name;
        Motion::Curve curve;
        int durationMs;  // 0: a spring's own settling time
        double half;     // progress at half the duration; < 0: only between 0 and 1.1
    } cases[] = {
        {"ease-in-out", Motion::easeInOut(0.18), 180, 0.5},
        {"ease-out", Motion::easeOut(0.15), 150, 0.875},
        {"critically damped spring", Motion::spring(0.3, 1.0), 0, -1},
        {"spring that overshoots", Motion::spring(0.3, 0.825), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = c.curve.durationMs();
        if (c.durationMs) {
            EXPECT_EQ(d, c.durationMs);
        }
        EXPECT_EQ(c.curve.progress(0), 0);
        // Compared exactly, since a spring's formula only approaches its target. The curve itself
        // has to give 1 at its end and hold it afterwards, or a tween would stop slightly off its
        // goal.
        EXPECT_EQ(c.curve.progress(d), 1);
        EXPECT_EQ(c.curve.progress(d + 500), 1);
        if (c.half >= 0) {
            EXPECT_NEAR(c.curve.progress(d / 2.0), c.half, 1e-3);
        }
        // Settled: the last stretch before the end is within a hundredth of the target.
        EXPECT_NEAR(c.curve.progress(d - 1), 1, 1e-2);
        for (int ms = 0; ms <= d; ms += 5) EXPECT_LT(c.curve.progress(ms), 1.1) << ms;
    }
    // A spring of response 0.3 settles in about half a second, well after its first swing.
    EXPECT_GT(Motion::spring(0.3, 0.825).durationMs(), 300);
    EXPECT_LT(Motion::spring(0.3, 0.825).durationMs(), 600);
    // Under-damped overshoots, critically damped never does.
    double most = 0;
    // A spring with damping 0.825 overshoots by about exp(-π·0.825/√(1-0.825²)), or 0.01, so its
    // peak is near 1.01. That is above 1 yet well under the 1.1 limit checked earlier. The step is
    // 2 ms because so small a peak is easy to miss.
    for (int ms = 0; ms < 500; ms += 2) most = std::max(most, Motion::spring(0.3, 0.825).progress(ms));
    EXPECT_GT(most, 1.0);
    for (int ms = 0; ms < 500; ms += 2) EXPECT_LE(Motion::spring(0.3, 1.0).progress(ms), 1.0);
}

// Follows a double click: 0 to 100 over 200 ms stands at 50 after 100 ms, and the second call must
// start from that 50 with a time of its own. By the end 16 + 200 = 216 ms have passed since the
// turn, beyond its 200 ms, so the value has to be exactly 0.
TEST(Motion, ANewTargetMidwayTurnsFromTheValueShown) {
    MotionDriver motion;
    QWidget window;
    window.show();
    Motion::Tween<double> value(&window, 0.0, {});
    value.animateTo(100, Motion::easeInOut(0.2));
    MotionDriver::advance(&window, 100);
    const double midway = value.value();
    EXPECT_NEAR(midway, 50, 1e-9);
    value.animateTo(0, Motion::easeInOut(0.2));  // the second click
    EXPECT_EQ(value.value(), midway);            // no jump
    MotionDriver::advance(&window, 16);
    EXPECT_LT(value.value(), midway);
    EXPECT_GT(value.value(), 0);
    MotionDriver::advance(&window, 200);
    EXPECT_EQ(value.value(), 0);  // not stuck halfway
    EXPECT_FALSE(value.isRunning());
    // A finished tween must also release its clock; one still ticking would keep this count above
    // zero for later tests too.
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
}

// The absence of a MotionDriver is what is tested. With one declared, the spring would still be
// near 0 right after animateTo instead of already at 1.
TEST(Motion, LessMotionAppliesAChangeAtOnce) {
    QWidget window;  // the test main asks for less motion
    window.show();
    Motion::Tween<double> value(&window, 0.0, {});
    value.animateTo(1, Motion::spring(0.3, 0.825));
    EXPECT_EQ(value.value(), 1);
    EXPECT_FALSE(value.isRunning());
}

// Two ways of losing the window midway. Closing keeps the widgets alive, so the tween has to
// finish at its target; destroying takes the widgets away, so all that can be asked is that no
// clock survives.
TEST(Motion, AWindowClosedOrGoneMidwayLeavesNothingRunning) {
    MotionDriver motion;
    {
        auto window = std::make_unique<QWidget>();
        window->show();
        auto* inner = new QWidget(window.get());
        // Declared after the window, so it is destroyed before the widget it was built on. It
        // belongs to a child widget, yet time is advanced through the window that holds it.
        Motion::Tween<double> value(inner, 0.0, {});
        value.animateTo(1, Motion::easeInOut(0.2));
        MotionDriver::advance(window.get(), 50);
        // Proves that something was running; without this the zero expected below would also hold
        // for an animation that never started.
        ASSERT_EQ(Motion::Clock::runningEverywhere(), 1);
        window->close();  // ends where it was going, on the next turn
        drainEvents();
        EXPECT_EQ(value.value(), 1);
        EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
    }
    {
        auto window = std::make_unique<QWidget>();
        window->show();
        auto* inner = new QWidget(window.get());
        auto* animation = new Motion::Animation(inner, [](double) {});
        animation->start(Motion::easeInOut(0.2));
        ASSERT_EQ(Motion::Clock::runningEverywhere(), 1);
        // Deletes the inner widget along with the window. No events are drained before the next
        // check, so the clock has to be gone by the time the destructors return.
        window.reset();
        EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
    }
}

// --- The shell and the editor ---

class ShellMotion : public ShellTest {
  protected:
    // Finds a button by its exact title and gives null when none matches, so callers assert on the
    // result before using it.
    SidebarNavButton* nav(const QString& title) {
        for (SidebarNavButton* b : window().findChild<LiterarySidebarView*>()->navButtons())
            if (b->title() == title) return b;
        return nullptr;
    }
    // Sends the hover events straight to the widget, so the result doesn't depend on where the
    // real pointer is. sendEvent delivers before it returns and takes no ownership, which is why
    // the events can live on the stack.
    static void enter(QWidget* w, bool in) {
        if (in) {
            QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
            QCoreApplication::sendEvent(w, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(w, &event);
        }
    }
};

TEST_F(ShellMotion, EachChangeMovesOverItsTimeAndLandsWhereItWouldJump) {
    const QList<Scene> scenes = addBook(QStringLiteral("Book"));
    showLoaded();
    // The editor looked up below is there once a scene is selected and the queued events have been
    // handled.
    vm().selectScene(scenes.first());
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    SlideSlot* ai = window().aiPanelSlot();
    // The panel's place within its slot: x grows as it slides out and shrinks as it slides in.
    const auto panelX = [ai] { return double(ai->panel()->x()); };
    SidebarNavButton* characters = nav(QStringLiteral("Characters"));
    ASSERT_TRUE(characters);
    auto* row = window().findChild<SidebarManuscriptRow*>();
    ASSERT_TRUE(row);

    const auto win = [this]() -> QWidget* { return &window(); };
    // A row gives a name, the expected curve, the window, the change to make, the opposite change
    // where there is one, and a reader of the value shown. Rows that end in a lone 1 read whole
    // pixels, which are rounded and can't sit exactly on the curve; the others read fractions.
    // Typing has no opposite, so the save state row names its two ends, 0 and 1, instead.
    const MotionRow rows[] = {
        {"AI panel slides in",
         Motion::easeInOut(0.18),
         win,
         [&] { vm().setShowAIPanel(true); },
         [&] { vm().setShowAIPanel(false); },
         panelX,
         {},
         {},
         1},
        {"AI panel slides out",
         Motion::easeInOut(0.18),
         win,
         [&] { vm().setShowAIPanel(false); },
         [&] { vm().setShowAIPanel(true); },
         panelX,
         {},
         {},
         1},
        {"inspector slides in", Motion::easeInOut(0.18), win, [&] { vm().setShowSceneInspector(true); },
         [&] { vm().setShowSceneInspector(false); },
         [&] {
             // Looked up again at each reading, because the slot may not exist before the
             // inspector is first shown. A missing slot counts as 1.0, the same as one that is
             // fully out.
             auto* slot = editor->findChild<SlideSlot*>(QStringLiteral("inspectorSlot"));
             return slot ? slot->out() : 1.0;
         }},
        {"navigation item hover", Motion::easeInOut(0.15), win, [&] { enter(characters, true); },
         [&] { enter(characters, false); }, [&] { return characters->ease().hovered(); }},
        {"book row action bar", Motion::easeInOut(0.12), win,
         [&] { row->setState(row->manuscript(), false); }, [&] { row->setState(row->manuscript(), true); },
         [&] { return row->actionsShown(); }},
        {"book row height",
         Motion::easeInOut(0.12),
         win,
         [&] { row->setState(row->manuscript(), false); },
         [&] { row->setState(row->manuscript(), true); },
         [&] { return double(row->sizeHint().height()); },
         {},
         {},
         1},
        {"book row action bar to the trailing edge",
         Motion::easeInOut(0.12),
         win,
         [&] { row->setState(row->manuscript(), false); },
         [&] { row->setState(row->manuscript(), true); },
         [&] { return double(row->findChild<QWidget*>(QStringLiteral("actions"))->x()); },
         {},
         {},
         1},
        {"book row selection", Motion::easeInOut(0.15), win, [&] { row->setState(row->manuscript(), false); },
         [&] { row->setState(row->manuscript(), true); }, [&] { return row->ease().selected(); }},
        {"save state cross-fade",
         Motion::easeInOut(0.2),
         win,
         [&] { QTest::keyClicks(editor->editor()->textView(), "x"); },
         {},
         [&] { return editor->saveStateShown(); },
         0.0,
         1.0},
    };
    // The rows share one window and run in order, so a new row has to cope with the state the row
    // before it leaves.
    for (const MotionRow& r : rows) checkMotion(r);
    // The panel moved within its column; it is in place once shown.
    vm().setShowAIPanel(true);
    // No MotionDriver is in scope at this point, so the panel is in place as soon as the events
    // are handled, with no time to advance.
    drainEvents();
    EXPECT_EQ(ai->panel()->width(), MainWindow::aiPanelWidth);
    EXPECT_TRUE(ai->panel()->isVisible());
}

TEST_F(ShellMotion, FocusModeCrossFadesBothWays) {
    const QList<Scene> scenes = addBook(QStringLiteral("Book"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    MovingPictures* fade = window().faceFade();
    // How far the fade has come; a fade cut short reads as arrived.
    const auto faded = [fade] { return fade->isPlaying() ? fade->progress() : 1.0; };
    const auto win = [this]() -> QWidget* { return &window(); };
    // The order matters: neither row has an opposite change, and leaving needs the focus mode that
    // entering has switched on. Progress runs from 0 to 1 both ways, as it measures the fade and
    // not the mode.
    const MotionRow rows[] = {
        {"entering", Motion::easeInOut(0.2), win, [&] { vm().setIsFocusMode(true); }, {}, faded, 0.0, 1.0},
        // The main layout coming back (its toolbar with it) keeps the fade running.
        {"leaving", Motion::easeInOut(0.2), win, [&] { vm().setIsFocusMode(false); }, {}, faded, 0.0, 1.0},
    };
    for (const MotionRow& r : rows) checkMotion(r);
    EXPECT_TRUE(window().findChild<SceneEditorView*>());
    EXPECT_FALSE(fade->isVisible());
}

// The picture the fade ends on is the sidebar as it stays: a list that scrolls once laid out would
// jump when the fade uncovers it.
TEST_F(ShellMotion, LeavingFocusModeFadesIntoTheSidebarAsItStays) {
    for (const char* title : {"Alder", "Birch", "Cedar", "Damson"}) addBook(QString::fromLatin1(title));
    const QList<Scene> scenes = addBook(QStringLiteral("Book"));
    showLoaded();
    for (const QSize& size : {QSize(1000, 700), QSize(1280, 820)}) {
        SCOPED_TRACE(size.height());
        window().resize(size);
        vm().selectScene(scenes.first());
        vm().setIsFocusMode(true);
        drainEvents();
        // Declared after focus mode has been entered, so entering lands at once and the fade
        // caught below is the one for leaving.
        MotionDriver motion;
        vm().setIsFocusMode(false);
        drainEvents();
        MovingPictures* fade = window().faceFade();
        ASSERT_TRUE(fade->isPlaying());
        auto* sidebar = window().findChild<LiterarySidebarView*>();
        // The sidebar's rectangle in window coordinates, used to cut the same area out of the
        // picture being faded in.
        const QRect place(sidebar->mapTo(&window(), QPoint()), sidebar->size());
        const QImage fading =
            fade->current().first().picture.toImage().copy(place).convertToFormat(QImage::Format_RGB32);
        // Both images are brought to one format first, since images of different formats don't
        // compare equal even when they look the same.
        const QImage shown = sidebar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(fading == shown);
        // Runs past the end of the fade, so that the next size starts with nothing playing.
        MotionDriver::advance(&window(), 300);
    }
}

TEST_F(ShellMotion, AWindowResizedWhileFocusModeFadesGoesOnAndLandsAsAJumpWould) {
    const QList<Scene> scenes = addBook(QStringLiteral("Book"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    MovingPictures* fade = window().faceFade();
    // Entering comes first because the second pass leaves the focus mode that the first one turned
    // on.
    for (const bool focus : {true, false}) {
        SCOPED_TRACE(focus);
        // The pass before ended at 1000 by 700. The size is put back before the driver exists, so
        // this resize isn't part of the motion under test.
        window().resize(1280, 820);
        drainEvents();
        MotionDriver motion;
        vm().setIsFocusMode(focus);
        drainEvents();
        MotionDriver::advance(&window(), 100);
        const double midway = fade->progress();
        ASSERT_TRUE(fade->isPlaying());
        window().resize(1000, 700);
        drainEvents();
        EXPECT_TRUE(fade->isPlaying());
        // Time moves through advance alone, so a resize must leave the progress exactly where it
        // was; a fade started afresh would read 0.
        EXPECT_EQ(fade->progress(), midway);
        EXPECT_EQ(fade->size(), fade->parentWidget()->size());
        MotionDriver::advance(&window(), 16);
        EXPECT_GT(fade->progress(), midway);
        // 100 + 16 + 200 = 316 ms in all, well past the 200 ms fade.
        MotionDriver::advance(&window(), 200);
        EXPECT_FALSE(fade->isVisible());
        EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
        auto* faces = window().findChild<QStackedWidget*>();
        EXPECT_EQ(faces->currentWidget()->size(), faces->size());
        EXPECT_EQ(faces->width(), 1000);
        // findChild also finds hidden widgets, so after leaving, the focus view has to be gone and
        // not merely out of sight.
        EXPECT_EQ(bool(window().findChild<FocusModeView*>()), focus);
    }
}

TEST_F(ShellMotion, ClosingThePanelWhileItOpensTurnsBackWithoutAJump) {
    showLoaded();
    MotionDriver motion;
    SlideSlot* ai = window().aiPanelSlot();
    vm().setShowAIPanel(true);
    drainEvents();
    MotionDriver::advance(&window(), 60);
    const int x = ai->panel()->x();
    // Makes sure the panel is truly between its ends after 60 of its 180 ms; at either end,
    // turning back would prove nothing.
    EXPECT_GT(x, 1);
    EXPECT_LT(x, ai->width());
    vm().setShowAIPanel(false);
    drainEvents();
    // The events are handled but no time has passed, so the closing slide must begin on the very
    // pixel where the opening one stood.
    EXPECT_EQ(ai->panel()->x(), x);
    MotionDriver::advance(&window(), 45);
    EXPECT_GT(ai->panel()->x(), x);
    MotionDriver::advance(&window(), 200);
    EXPECT_FALSE(ai->isVisible());
    EXPECT_FALSE(ai->panel()->isVisible());
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
}

TEST_F(ShellMotion, ThePanelSlidingOutKeepsItsToolAndTheColumnsUntilItIsOut) {
    addBook(QStringLiteral("Book"));
    showLoaded();
    SlideSlot* ai = window().aiPanelSlot();
    auto* sidebar = window().findChild<LiterarySidebarView*>();
    auto* middle = window().findChild<MiddleBrowserView*>();
    auto* editor = window().findChild<EditorView*>();
    // What the writer sees beside and inside the panel: the columns standing, the writing's width,
    // the panel's parts (its tool among them) and the header's height.
    const auto frame = [&] {
        // Looked up at each call, so a panel rebuilt during the slide would be measured as it is
        // then. Counting direct children notices a tool that is taken out too early.
        auto* panel = ai->findChild<AIPanelView*>();
        auto* header = panel->findChild<QWidget*>(QStringLiteral("header"));
        return QList<int>{sidebar->isVisible(), middle->isVisible(), editor->width(),
                          int(panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()),
                          header->height()};
    };
    for (const QSize size : {QSize(1000, 700), QSize(1280, 820)}) {
        SCOPED_TRACE(size.width());
        window().resize(size);
        vm().setShowAIPanel(true);
        drainEvents();
        // Taken as found at this size, with the panel open and at rest. The samples are compared
        // with this and not with fixed numbers, so a column that is hidden at this width is
        // expected to stay hidden during the slide.
        const QList<int> open = frame();
        MotionDriver motion;
        vm().setShowAIPanel(false);
        drainEvents();
        // The samples fall at 1, 46, 91 and 151 ms, all inside the 180 ms slide. The 40 ms after
        // the loop bring it to 191, when the panel must be gone.
        for (const int ms : {1, 45, 45, 60}) {
            MotionDriver::advance(&window(), ms);
            drainEvents();
            EXPECT_EQ(frame(), open) << "after " << ai->out();
        }
        MotionDriver::advance(&window(), 40);
        drainEvents();
        EXPECT_FALSE(ai->isVisible());
        EXPECT_TRUE(sidebar->isVisible());
        EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
    }
}

}  // namespace
}  // namespace quillory::test
