/*
 * Drives the writing statistics view through its widgets and checks both what it shows and what it
 * stores in the view model. Most tests open a view on the fixture's view model, change a figure
 * through Internals or by clicking and typing, drain the events and then read child widgets by
 * object name. The arithmetic behind the texts and the weekly bars is tested directly, without a
 * view. The focus tests also need an active window, and one of them compares two grabs of the same
 * button pixel by pixel.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Platform/UserDefaults.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/ProgressRing.h"
#include "Views/Editor/WeeklyBarChart.h"
#include "Views/Editor/WritingFigures.h"
#include "Views/Editor/WritingStatsView.h"
#include "Views/Style/Appearance.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class WritingStatsTest : public Workspace {
  protected:
    // The view is shown and the events drained before it is handed over, so callers start from a
    // settled layout. The caller owns it, and the view model outlives it as a member of the
    // fixture.
    std::unique_ptr<WritingStatsView> open() {
        auto view = std::make_unique<WritingStatsView>(vm.editor());
        view->resize(800, 1200);
        view->show();
        drainEvents();
        return view;
    }
    // Searches all descendants, not just direct children. A missing name is recorded as a failure
    // and null is returned, since a function with a return value cannot use ASSERT. With the
    // default type it finds a widget of whatever class.
    template <typename T = QWidget>
    static T* child(const QWidget& view, const char* name) {
        T* found = view.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Looks at the widget's own hidden flag, so a widget counts as shown even when one of its
    // parents is hidden.
    static bool shown(const QWidget& view, const char* name) { return !child(view, name)->isHidden(); }
    static WritingSession session(const QString& date, qint64 words) {
        WritingSession s;
        s.date = date;
        s.wordsWritten = words;
        return s;
    }
};

// A leading plus and the largest 64-bit number are accepted, and one more than that overflows and
// is refused. An empty field closes the editor and keeps the old goal. Everything else refused,
// even a trailing space or a thousands comma, leaves the editor open with its hint.
TEST_F(WritingStatsTest, GoalEditorTakesOnlyWholeNumbersAboveZero) {
    const struct {
        const char* typed;
        qint64 goal;
        bool stillEditing;
    } cases[] = {
        {"+750", 750, false},
        {"9223372036854775807", 9223372036854775807LL, false},
        {"", 500, false},
        {"750 ", 500, true},
        {"7,500", 500, true},
        {"abc", 500, true},
        {"0", 500, true},
        {"-5", 500, true},
        {"9223372036854775808", 500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset for each case, so that a goal of 500 afterwards means the entry was not stored.
        vm.setDailyWordGoal(500);
        auto view = open();
        QTest::mouseClick(child<QPushButton>(*view, "setGoalButton"), Qt::LeftButton);
        auto* field = child<QLineEdit>(*view, "goalField");
        EXPECT_EQ(field->text(), QStringLiteral("500"));
        field->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(field, Qt::Key_Return);
        drainEvents();
        EXPECT_EQ(vm.dailyWordGoal(), c.goal);
        EXPECT_EQ(view->isEditingGoal(), c.stillEditing);
        EXPECT_EQ(shown(*view, "goalHint"), c.stillEditing);
    }
}

TEST_F(WritingStatsTest, SaveButtonStoresTheGoalAndTheRingFollows) {
    auto view = open();
    // Set after the view is open, so the ring has to follow the change. With the goal then saved
    // as 300, the ratio is 300 / 300 and the ring is full.
    Internals::setTodayWordsWritten(vm, 300);
    view->openGoalEditor();
    child<QLineEdit>(*view, "goalField")->setText(QStringLiteral("300"));
    QTest::mouseClick(child<QPushButton>(*view, "saveGoalButton"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.dailyWordGoal(), 300);
    auto* ring = child<ProgressRing>(*view, "goalRing");
    EXPECT_EQ(ring->centerText(), QStringLiteral("100%"));
    EXPECT_TRUE(ring->hasCheckmark());
    EXPECT_EQ(ring->arcColor(), Theme::Colors::forest.color());
    EXPECT_EQ(child<QLabel>(*view, "dailyWordGoal")->text(), QStringLiteral("/ 300"));
}

// A goal saved or left from the keyboard hands the keyboard back to "Set goal".
TEST_F(WritingStatsTest, SavingTheGoalGivesTheKeyboardBackToSetGoal) {
    auto view = open();
    view->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // checks below mean nothing without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    // The first round saves a new goal and the second leaves the editor with an empty field; both
    // must return the focus.
    for (const char* typed : {"600", ""}) {
        SCOPED_TRACE(typed);
        QTest::keyClick(child<QPushButton>(*view, "setGoalButton"), Qt::Key_Space);
        auto* field = child<QLineEdit>(*view, "goalField");
        ASSERT_EQ(QApplication::focusWidget(), field);
        field->setText(QString::fromUtf8(typed));
        QTest::keyClick(field, Qt::Key_Return);
        drainEvents();
        EXPECT_FALSE(view->isEditingGoal());
        EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(*view, "setGoalButton"));
    }
}

// The ring around "Set goal" keeps clear of its label, as around any other button: no pixel of it
// next to one of the label's.
TEST_F(WritingStatsTest, TheRingAroundSetGoalKeepsClearOfItsLabel) {
    // Reports light whatever the machine is set to, so the stored choice alone decides the scheme.
    class Desktop : public SystemAppearance {
      public:
        std::optional<ColorScheme> colorScheme() override { return ColorScheme::light; }
    };
    // Dark first: the application is left in the light it starts in.
    for (const char* scheme : {"dark", "light"}) {
        SCOPED_TRACE(scheme);
        // Stored before the Appearance is built and removed once both grabs are taken, so the
        // choice does not carry over to the next round or to later tests.
        UserDefaults::standard().set(Appearance::key, QString::fromLatin1(scheme));
        Appearance appearance{std::make_unique<Desktop>()};
        auto view = open();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
        auto* button = child<QPushButton>(*view, "setGoalButton");
        // In the view's coordinates, with four pixels to spare on each side for a ring drawn
        // outside the button.
        const QRect around =
            QRect(button->mapTo(view.get(), QPoint()), button->size()).adjusted(-4, -4, 4, 4);
        button->clearFocus();
        drainEvents();
        const QImage without = view->grab(around).toImage();
        // The reason matters: it is the keyboard kind of focus, which styles may mark differently
        // from a click.
        button->setFocus(Qt::TabFocusReason);
        drainEvents();
        const QImage with = view->grab(around).toImage();
        UserDefaults::standard().remove(Appearance::key);
        // The corner lies outside the button because of the margin, so it gives the background
        // colour.
        const QColor ground = without.pixelColor(0, 0);
        // Reads the grab without focus, so the ring never counts as ink itself. The bounds check
        // comes first because the neighbours of an edge pixel can fall outside the image.
        const auto inked = [&](int x, int y) {
            return without.rect().contains(x, y) &&
                   Theme::contrastRatio(without.pixelColor(x, y), ground) >= 1.5;
        };
        int ring = 0, touching = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                // A pixel that differs between the two grabs belongs to the ring.
                if (with.pixel(x, y) == without.pixel(x, y)) continue;
                ++ring;
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near = near || inked(x + dx, y + dy);
                touching += near;
            }
        // Guards the next check: if no ring were drawn, nothing could touch the label and the test
        // would pass for the wrong reason.
        EXPECT_GT(ring, 2 * button->width());
        EXPECT_EQ(touching, 0);
    }
}

TEST(WritingFigures, ShortDurationsAndPercentages) {
    // From an hour on the seconds are dropped: 3725 is 1 h 2 min 5 s and reads "1h 2m".
    const std::pair<qint64, const char*> durations[] = {{0, "0s"},         {59, "59s"},     {60, "1m 0s"},
                                                        {3599, "59m 59s"}, {3600, "1h 0m"}, {3725, "1h 2m"}};
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(formatShortDuration(seconds), QString::fromUtf8(text));
    // Percentages round down, so a goal almost met does not read as 100%. Yet 0.29 * 100 falls
    // just under 29 in floating point, and 29 of 100 must still give 29%. A ratio over one is
    // capped, and a target of zero gives 0%.
    EXPECT_EQ(percentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(percentText(cappedRatio(29, 100)), QStringLiteral("29%"));
    EXPECT_EQ(percentText(cappedRatio(1000, 500)), QStringLiteral("100%"));
    EXPECT_EQ(percentText(cappedRatio(10, 0)), QStringLiteral("0%"));
}

TEST_F(WritingStatsTest, BarsScaleToTheBestDayAndColourByTheGoal) {
    using Bar = WeeklyBarChart::Bar;
    const QDate today(2024, 5, 7);
    // Newest first, as the view model gives them; the 5th appears twice and the first one counts.
    const QList<WritingSession> sessions = {session("2024-05-07", 1000), session("2024-05-06", 500),
                                            session("2024-05-05", 250), session("2024-05-05", 900),
                                            session("2024-04-30", 777)};
    // The window runs from 1 to 7 May, so the 777 words of 30 April fall out and the days without
    // a session count zero. The C locale fixes the day names.
    const QList<WeeklyBarChart::Day> days = WeeklyBarChart::lastSeven(sessions, today, QLocale::c());
    ASSERT_EQ(days.size(), 7);
    EXPECT_EQ(days.first().key, QStringLiteral("2024-05-01"));
    EXPECT_EQ(days.last().label, QStringLiteral("Tue"));
    QList<qint64> words;
    for (const auto& day : days) words << day.words;
    EXPECT_EQ(words, (QList<qint64>{0, 0, 0, 0, 250, 500, 1000}));

    const qint64 scale = WeeklyBarChart::scale(days, 500);
    EXPECT_EQ(scale, 1000);
    // The scale is the larger of the best day and the goal, here 1000, and a full bar is 80 high:
    // 250 words give 250 / 1000 * 80 = 20. A day without words keeps a height of 4. A goal of zero
    // counts as reached even with no words.
    const struct {
        qint64 words, goal;
        double height;
        QColor color;
    } cases[] = {
        {0, 500, 4, Theme::Colors::sepia.color(0.12)}, {250, 500, 20, Theme::Colors::gold.color()},
        {500, 500, 40, Theme::Colors::forest.color()}, {1000, 500, 80, Theme::Colors::forest.color()},
        {0, 0, 4, Theme::Colors::forest.color()},      {250, 0, 20, Theme::Colors::forest.color()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        const Bar bar = WeeklyBarChart::bar(c.words, c.goal, scale);
        EXPECT_DOUBLE_EQ(bar.height, c.height);
        EXPECT_EQ(bar.color.color(bar.opacity), c.color);
    }
    // Every day below the goal: the goal sets the scale.
    EXPECT_EQ(WeeklyBarChart::scale(days, 5000), 5000);
}

TEST_F(WritingStatsTest, CardsAndPillsShowOnlyWithSomethingToShow) {
    auto view = open();
    EXPECT_FALSE(shown(*view, "lastSevenDaysCard"));
    EXPECT_FALSE(shown(*view, "manuscriptCard"));  // no book
    EXPECT_FALSE(shown(*view, "sessionWordsRevisedPill"));

    Manuscript book = manuscript(QStringLiteral("Book"));
    Internals::setSelectedManuscript(vm, book);
    // Dated by the view model's own clock, so the session falls within the last seven days.
    Internals::setWeeklyStats(vm, {session(WritingSession::dayString(vm.now()), 20)});
    Internals::setSessionWordsRevised(vm, 3);
    drainEvents();
    EXPECT_TRUE(shown(*view, "lastSevenDaysCard"));
    EXPECT_FALSE(shown(*view, "manuscriptCard"));  // no target
    EXPECT_TRUE(shown(*view, "sessionWordsRevisedPill"));
    EXPECT_EQ(child<QLabel>(*view, "sessionWordsRevised")->text(), QStringLiteral("3"));

    // 1500 of 1000 words is capped at 100%, while the total still shows all 1500.
    book.targetWordCount = 1000;
    book.currentWordCount = 1500;
    Internals::setSelectedManuscript(vm, book);
    drainEvents();
    EXPECT_TRUE(shown(*view, "manuscriptCard"));
    EXPECT_EQ(child<QLabel>(*view, "manuscriptPercent")->text(), QStringLiteral("100%"));
    EXPECT_EQ(child<QLabel>(*view, "manuscriptTotal")->text(), QLocale().toString(1500));
}

TEST_F(WritingStatsTest, TimerModeChoosesAndIntervalsStore) {
    auto view = open();
    EXPECT_FALSE(shown(*view, "pomodoroIntervals"));
    QTest::mouseClick(child<QPushButton>(*view, "pomodoroSegment"), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(vm.timerModeRaw(), QStringLiteral("pomodoro"));
    EXPECT_TRUE(shown(*view, "pomodoroIntervals"));
    auto* focus = child<QSpinBox>(*view, "pomodoroDuration");
    EXPECT_EQ(focus->value(), 25);
    focus->stepUp();
    // Read without draining events: a step in the spin box is stored at once.
    EXPECT_EQ(vm.pomodoroDuration(), 26);
    EXPECT_EQ(child<QSpinBox>(*view, "pomodoroShortBreak")->minimum(), 1);
    EXPECT_EQ(child<QSpinBox>(*view, "pomodoroLongBreak")->maximum(), 60);

    vm.setTimerModeRaw(QStringLiteral("sprint"));  // unknown: free writing
    drainEvents();
    EXPECT_FALSE(shown(*view, "pomodoroIntervals"));
}

TEST_F(WritingStatsTest, StreakTexts) {
    const struct {
        qint64 streak;
        const char* unit;
        const char* message;
    } cases[] = {
        {0, "days", "Write today to start your streak!"},
        {1, "day", ""},
        {6, "days", ""},
        {7, "days", "Incredible — a full week! Keep going."},
    };
    // One view serves all cases, so its texts must follow each change of the streak.
    auto view = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.streak);
        Internals::setWritingStreak(vm, c.streak);
        drainEvents();
        EXPECT_EQ(child<PaintedText>(*view, "writingStreak")->text(), QString::number(c.streak));
        EXPECT_EQ(child<QLabel>(*view, "streakUnit")->text(), QString::fromUtf8(c.unit));
        EXPECT_EQ(child<PaintedText>(*view, "streakMessage")->text(), QString::fromUtf8(c.message));
    }
}

TEST_F(WritingStatsTest, TickerShowsTheActiveWritingTime) {
    auto view = open();
    EXPECT_EQ(child<QLabel>(*view, "timeWriting")->text(), QStringLiteral("0s"));
    vm.startWritingTimer();
    clock = clock.addSecs(65);
    vm.pauseWritingTimer();
    EXPECT_TRUE(view->ticker().isActive());
    // Fires the timer's signal by hand, so the view refreshes without a real wait. The 65 seconds
    // come from moving the fixture's clock.
    QMetaObject::invokeMethod(&view->ticker(), "timeout");
    EXPECT_EQ(child<QLabel>(*view, "timeWriting")->text(), QStringLiteral("1m 5s"));
}

}  // namespace
