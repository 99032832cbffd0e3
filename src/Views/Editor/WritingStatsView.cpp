/*
 * Builds a scrolling column of cards on the writer's goal, session, streak, timer, last week and
 * manuscript, and keeps them in step with the view model. The build functions create each card's
 * widgets once; the refresh functions fill them, at the end of the constructor and again when a
 * followed field changes. Input goes the other way, into the view model's setters, and the labels
 * are left to the refresh functions. Being shown loads the statistics and starts a one-second
 * ticker for the writing time, and being hidden stops it.
 */
#include "Views/Editor/WritingStatsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "ViewModels/EditorArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/ProgressRing.h"
#include "Views/Editor/WeeklyBarChart.h"
#include "Views/Editor/WritingFigures.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

using Field = EditorArea::Field;

namespace {

// For display only: the default locale may put separators between the digits, which
// parseDailyGoal() would refuse.
QString grouped(qint64 value) {
    return QLocale().toString(value);
}

// A parchment card with the theme's shadow; `column` receives its layout.
QWidget* statsCard(const QString& title, const QString& symbol, int spacing, QVBoxLayout*& column) {
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 10);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    // The effect holds a plain colour, not a theme colour, so it has to be set again when the
    // appearance changes.
    onAppearanceChange(card, [shadow] { shadow->setColor(Theme::Colors::ink.color(0.12)); });
    card->setGraphicsEffect(shadow);
    // A short window scrolls the column rather than squeezing the cards' controls.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Installed as the card's own layout, so whatever the caller adds to `column` lands below the
    // header and becomes a child of the card.
    column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(spacing);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* icon = new Decor::SymbolView(symbol, Theme::Colors::sepia, 11);
    icon->setOpacity(0.7);
    header->addWidget(icon);
    header->addWidget(tintedLabel(title.toUpper(), Theme::systemFont(11, QFont::DemiBold),
                                  Theme::Colors::text(Theme::Colors::inkDust), nullptr));
    header->addStretch(1);
    column->addLayout(header);
    // Keeps the title as written; only the visible label is in capitals.
    card->setAccessibleName(title);
    return card;
}

// A figure with its symbol above a small label; `value` receives the figure's label.
QWidget* statPill(const QString& name, const QString& label, const QString& symbol, QLabel*& value) {
    auto* pill = new QWidget;
    // The figure's label takes `name` itself and the pill around it `name` with "Pill" added, so
    // that the two can be found separately.
    pill->setObjectName(name + QStringLiteral("Pill"));
    auto* column = new QVBoxLayout(pill);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(new Decor::SymbolView(symbol, Theme::Colors::gold, 10));
    value = tintedLabel(QString(), Theme::systemFont(20, QFont::Bold), Theme::Colors::ink, nullptr);
    value->setObjectName(name);
    row->addWidget(value);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(
        tintedLabel(label, Theme::systemFont(10), Theme::Colors::text(Theme::Colors::inkDust), nullptr));
    pill->setAccessibleName(label);
    return pill;
}

// Puts a titled spin box at the end of `row` and returns it unconnected. The caller connects it
// afterwards, once the range is set.
QSpinBox* intervalStepper(QHBoxLayout* row, const QString& title, const QString& name, int lowest,
                          int highest) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(
        tintedLabel(title, Theme::systemFont(10), Theme::Colors::text(Theme::Colors::inkDust), nullptr));
    auto* stepper = new QSpinBox;
    stepper->setObjectName(name);
    stepper->setAccessibleName(title);
    stepper->setRange(lowest, highest);
    stepper->setSuffix(QStringLiteral(" min"));
    stepper->setFont(Theme::systemFont(12));
    column->addWidget(stepper);
    row->addLayout(column);
    return stepper;
}

// The book's progress: a track with the gold part of it that is written.
class ProgressStrip : public QWidget {
  public:
    // The tween holds the ratio being drawn and asks for a repaint as it changes, so paintEvent()
    // reads shown_ and not the target given to setRatio().
    ProgressStrip() : shown_(this, 0.0, [this](const double&) { update(); }) { setFixedHeight(8); }
    void setRatio(double ratio) { shown_.animateTo(ratio, Motion::easeInOut(0.4)); }
    double shownRatio() const { return shown_.value(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(track, Theme::Colors::sepia.color(0.12));
        const double ratio = shown_.value();
        // Nothing is filled at zero, which leaves the bare track.
        if (ratio <= 0) return;
        QPainterPath fill;
        // A ratio of 0.375 on a strip 400 wide fills 150. Nothing is clamped here;
        // refreshManuscript() passes a ratio already capped at 1.
        fill.addRoundedRect(QRectF(0, 0, width() * ratio, height()), 4, 4);
        painter.fillPath(fill, Theme::Colors::gold.color());
    }

  private:
    Motion::Tween<double> shown_;
};

}  // namespace

WritingStatsView::WritingStatsView(EditorArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("writingStatsView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    QScrollArea* scroll = scroll_;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, and its height is settled by the scroll area's own
    // layout handling, which resizeColumn() sets off.
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Window);  // paper
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addWidget(buildGoalCard());
    column->addWidget(buildSessionCard());
    column->addWidget(buildStreakCard());
    column->addWidget(buildTimerCard());
    column->addWidget(buildWeekCard());
    column->addWidget(buildManuscriptCard());
    // Takes up spare height in a tall window, so the cards stay together at the top.
    column->addStretch(1);
    column->addSpacing(24);
    scroll->setWidget(page);
    outer->addWidget(scroll);

    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    // The writing time is read from the view model on each tick and kept in elapsed_. A
    // refreshSession() caused by a change of words shows the time of the last tick.
    connect(ticker_, &QTimer::timeout, this, [this] {
        elapsed_ = viewModel_.currentSessionSeconds();
        refreshSession();
    });

    followFields(this, viewModel, {Field::todayWordsWritten, Field::dailyWordGoal},
                 [this] { refreshGoal(); });
    followFields(this, viewModel, {Field::sessionWordsWritten, Field::sessionWordsRevised},
                 [this] { refreshSession(); });
    followFields(this, viewModel, {Field::writingStreak}, [this] { refreshStreak(); });
    followFields(
        this, viewModel,
        {Field::timerModeRaw, Field::pomodoroDuration, Field::pomodoroShortBreak, Field::pomodoroLongBreak},
        [this] { refreshTimer(); });
    // The goal is followed here as well as for the goal card, because the chart's scale and bar
    // colours depend on it.
    followFields(this, viewModel, {Field::weeklyStats, Field::dailyWordGoal}, [this] { refreshWeek(); });
    followFields(this, viewModel, {Field::selectedManuscript}, [this] { refreshManuscript(); });
    // Fills the cards for the first time. This comes after all of them are built, since the
    // refresh functions use their widgets without checking for null.
    refreshGoal();
    refreshSession();
    refreshStreak();
    refreshTimer();
    refreshWeek();
    refreshManuscript();
}

// Builds the ring, today's figures and two widgets that take turns below them: the "Set goal"
// button and the goal editor. openGoalEditor() and closeGoalEditor() swap them by visibility
// alone, so neither is ever rebuilt.
QWidget* WritingStatsView::buildGoalCard() {
    QVBoxLayout* column = nullptr;
    QWidget* card = statsCard(QStringLiteral("Daily Goal"), QStringLiteral("target"), 16, column);
    card->setObjectName(QStringLiteral("dailyGoalCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    ring_ = new ProgressRing(90, 10);
    ring_->setObjectName(QStringLiteral("goalRing"));
    ring_->setEase(0.4);
    // Both colours are given as functions. The second looks at the ring's own progress, so the
    // change from gold to forest at 1 needs no extra call from refreshGoal().
    ring_->setColors(
        [] { return Theme::Colors::sepia.color(0.12); },
        [this] { return (ring_->progress() >= 1 ? Theme::Colors::forest : Theme::Colors::gold).color(); });
    row->addWidget(ring_);

    auto* figures = new QVBoxLayout;
    figures->setSpacing(8);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(4);
    todayWords_ = tintedLabel(QString(), Theme::systemFont(28, QFont::Bold), Theme::Colors::ink, nullptr);
    todayWords_->setObjectName(QStringLiteral("todayWordsWritten"));
    goalFigure_ =
        tintedLabel(QString(), Theme::systemFont(14), Theme::Colors::text(Theme::Colors::inkDust), nullptr);
    goalFigure_->setObjectName(QStringLiteral("dailyWordGoal"));
    counts->addWidget(todayWords_, 0, Qt::AlignBaseline);
    counts->addWidget(goalFigure_, 0, Qt::AlignBaseline);
    counts->addStretch(1);
    figures->addLayout(counts);
    figures->addWidget(tintedLabel(QStringLiteral("words today"), Theme::Typography::caption(),
                                   Theme::Colors::sepia, nullptr));

    setGoal_ = new QPushButton(QStringLiteral("Set goal"));
    setGoal_->setObjectName(QStringLiteral("setGoalButton"));
    setGoal_->setAccessibleName(QStringLiteral("Set goal"));
    setGoal_->setFlat(true);
    setGoal_->setCursor(Qt::PointingHandCursor);
    setGoal_->setFont(Theme::systemFont(11));
    // A style sheet's colour, not the palette's: a styled button draws its text from the sheet. The
    // padding is the room a button keeps around its text, where the keyboard's ring goes.
    onAppearanceChange(setGoal_, [button = setGoal_] {
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; padding: 4px 6px; text-align: left; color: %1; }")
                .arg(Theme::Colors::text(Theme::Colors::inkDust).color().name(QColor::HexArgb)));
    });
    connect(setGoal_, &QPushButton::clicked, this, [this] { openGoalEditor(); });
    figures->addWidget(setGoal_, 0, Qt::AlignLeft);

    goalEditor_ = new QWidget;
    goalEditor_->setObjectName(QStringLiteral("goalEditor"));
    auto* editor = new QVBoxLayout(goalEditor_);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(4);
    auto* editRow = new QHBoxLayout;
    editRow->setSpacing(6);
    goalField_ = new QLineEdit;
    goalField_->setObjectName(QStringLiteral("goalField"));
    goalField_->setAccessibleName(QStringLiteral("Goal"));
    goalField_->setPlaceholderText(QStringLiteral("Goal"));
    goalField_->setFixedWidth(80);
    goalField_->setFont(Theme::systemFont(12));
    // Return in the field and the Save button both end in saveGoal(), so they accept and refuse
    // the same texts.
    connect(goalField_, &QLineEdit::returnPressed, this, [this] { saveGoal(); });
    // The hint goes away as soon as the writer corrects the text. textEdited is not sent for
    // setText(), which is why openGoalEditor() hides the hint itself.
    connect(goalField_, &QLineEdit::textEdited, this, [this] { goalHint_->hide(); });
    // Limited to the field: Escape closes the editor only while the field has the keyboard and
    // keeps its other meanings elsewhere in the window.
    auto* cancel =
        new QShortcut(QKeySequence(Qt::Key_Escape), goalField_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(cancel, &QShortcut::activated, this, [this] { closeGoalEditor(); });
    auto* save = new QPushButton(QStringLiteral("Save"));
    save->setObjectName(QStringLiteral("saveGoalButton"));
    save->setAccessibleName(QStringLiteral("Save goal"));
    save->setFont(Theme::systemFont(11));
    // In a dialog an auto-default button would also answer Return, which the field already
    // handles.
    save->setAutoDefault(false);
    save->setCursor(Qt::PointingHandCursor);
    styleProminentButton(save, Theme::Colors::gold);
    connect(save, &QPushButton::clicked, this, [this] { saveGoal(); });
    editRow->addWidget(goalField_);
    editRow->addWidget(save);
    editRow->addStretch(1);
    editor->addLayout(editRow);
    goalHint_ = tintedLabel(refusedGoalHint(), Theme::Typography::caption(),
                            Theme::Colors::text(Theme::Colors::burgundy), nullptr);
    goalHint_->setObjectName(QStringLiteral("goalHint"));
    // Hidden explicitly, so showing the editor around it does not bring it up; only a refused goal
    // does.
    goalHint_->hide();
    editor->addWidget(goalHint_);
    goalEditor_->hide();
    figures->addWidget(goalEditor_);
    row->addLayout(figures);
    row->addStretch(1);
    column->addLayout(row);
    return card;
}

QWidget* WritingStatsView::buildSessionCard() {
    QVBoxLayout* column = nullptr;
    QWidget* card =
        statsCard(QStringLiteral("This Session"), QStringLiteral("pencil.and.scribble"), 12, column);
    card->setObjectName(QStringLiteral("thisSessionCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(32);
    row->addWidget(statPill(QStringLiteral("sessionWordsWritten"), QStringLiteral("words written"),
                            QStringLiteral("text.word.spacing"), wordsWritten_));
    // The pill is kept as well as its label, because refreshSession() hides the whole pill when no
    // words were cut.
    wordsCutPill_ = statPill(QStringLiteral("sessionWordsRevised"), QStringLiteral("words cut"),
                             QStringLiteral("scissors"), wordsCut_);
    row->addWidget(wordsCutPill_);
    row->addWidget(statPill(QStringLiteral("timeWriting"), QStringLiteral("time writing"),
                            QStringLiteral("clock"), timeWriting_));
    row->addStretch(1);
    column->addLayout(row);
    return card;
}

// Only creates the widgets. Number, unit, message and the colours of the painted texts all depend
// on the streak and come from refreshStreak().
QWidget* WritingStatsView::buildStreakCard() {
    QVBoxLayout* column = nullptr;
    QWidget* card = statsCard(QStringLiteral("Writing Streak"), QStringLiteral("flame"), 12, column);
    card->setObjectName(QStringLiteral("writingStreakCard"));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    streak_ = new PaintedText(QString(), Theme::systemFont(36, QFont::Bold), {});
    streak_->setObjectName(QStringLiteral("writingStreak"));
    streakUnit_ = tintedLabel(QString(), Theme::systemFont(14), Theme::Colors::sepia, nullptr);
    streakUnit_->setObjectName(QStringLiteral("streakUnit"));
    row->addWidget(streak_, 0, Qt::AlignBottom);
    row->addWidget(streakUnit_, 0, Qt::AlignBottom);
    row->addStretch(1);
    column->addLayout(row);
    streakMessage_ = new PaintedText(QString(), Theme::Typography::caption(), {});
    streakMessage_->setObjectName(QStringLiteral("streakMessage"));
    column->addWidget(streakMessage_);
    return card;
}

QWidget* WritingStatsView::buildTimerCard() {
    QVBoxLayout* column = nullptr;
    QWidget* card = statsCard(QStringLiteral("Timer Mode"), QStringLiteral("timer"), 12, column);
    card->setObjectName(QStringLiteral("timerModeCard"));
    timerMode_ = new Decor::SegmentedControl;
    timerMode_->setObjectName(QStringLiteral("timerMode"));
    timerMode_->setAccessibleName(QStringLiteral("Mode"));
    timerMode_->addSegment(QStringLiteral("Free Write"), QStringLiteral("freeWriteSegment"));
    timerMode_->addSegment(QStringLiteral("Pomodoro"), QStringLiteral("pomodoroSegment"));
    // The choice is only handed to the view model. The intervals appear or vanish when the changed
    // field brings refreshTimer() round, so a mode set elsewhere takes the same path.
    connect(timerMode_, &Decor::SegmentedControl::chosen, this, [this](int index) {
        // Indexes follow the order in which the segments were added: 0 is Free Write, 1 is
        // Pomodoro. refreshTimer() relies on the same numbers.
        viewModel_.setTimerModeRaw(
            toRaw(index == 1 ? EditorArea::TimerMode::pomodoro : EditorArea::TimerMode::freeWrite));
    });
    column->addWidget(timerMode_, 0, Qt::AlignLeft);

    // One widget around the caption and the three steppers, so refreshTimer() can show or hide
    // them together.
    intervals_ = new QWidget;
    intervals_->setObjectName(QStringLiteral("pomodoroIntervals"));
    auto* intervals = new QVBoxLayout(intervals_);
    intervals->setContentsMargins(0, 0, 0, 0);
    intervals->setSpacing(8);
    intervals->addWidget(tintedLabel(QStringLiteral("Pomodoro intervals (minutes)"),
                                     Theme::Typography::caption(),
                                     Theme::Colors::text(Theme::Colors::inkDust), nullptr));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    focusMinutes_ = intervalStepper(row, QStringLiteral("Focus"), QStringLiteral("pomodoroDuration"), 5, 60);
    shortBreak_ =
        intervalStepper(row, QStringLiteral("Short break"), QStringLiteral("pomodoroShortBreak"), 1, 30);
    longBreak_ =
        intervalStepper(row, QStringLiteral("Long break"), QStringLiteral("pomodoroLongBreak"), 5, 60);
    row->addStretch(1);
    intervals->addLayout(row);
    // Connected only after intervalStepper() has set the ranges. A new spin box stands at 0, so a
    // range of 5 to 60 moves it to 5, and an earlier connection would write that 5 over the stored
    // duration.
    connect(focusMinutes_, &QSpinBox::valueChanged, this,
            [this](int v) { viewModel_.setPomodoroDuration(v); });
    connect(shortBreak_, &QSpinBox::valueChanged, this,
            [this](int v) { viewModel_.setPomodoroShortBreak(v); });
    connect(longBreak_, &QSpinBox::valueChanged, this, [this](int v) { viewModel_.setPomodoroLongBreak(v); });
    column->addWidget(intervals_);
    return card;
}

QWidget* WritingStatsView::buildWeekCard() {
    QVBoxLayout* column = nullptr;
    weekCard_ = statsCard(QStringLiteral("Last 7 Days"), QStringLiteral("chart.bar"), 12, column);
    weekCard_->setObjectName(QStringLiteral("lastSevenDaysCard"));
    // Starts without sessions; refreshWeek() supplies them and the day the chart ends on.
    chart_ = new WeeklyBarChart({}, viewModel_.dailyWordGoal());
    column->addWidget(chart_);
    return weekCard_;
}

QWidget* WritingStatsView::buildManuscriptCard() {
    QVBoxLayout* column = nullptr;
    manuscriptCard_ = statsCard(QStringLiteral("Manuscript"), QStringLiteral("book.closed"), 12, column);
    manuscriptCard_->setObjectName(QStringLiteral("manuscriptCard"));
    // The title's colour is a function, so the ink colour is looked up again instead of being
    // fixed when the card is built.
    manuscriptTitle_ = new PaintedText(QString(), Theme::serifFont(13, QFont::DemiBold),
                                       [] { return Theme::Colors::ink.color(); });
    manuscriptTitle_->setObjectName(QStringLiteral("manuscriptTitle"));
    column->addWidget(manuscriptTitle_);
    auto* row = new QHBoxLayout;
    manuscriptTotal_ =
        tintedLabel(QString(), Theme::systemFont(13, QFont::DemiBold), Theme::Colors::ink, nullptr);
    manuscriptTotal_->setObjectName(QStringLiteral("manuscriptTotal"));
    manuscriptTarget_ = tintedLabel(QString(), Theme::Typography::caption(), Theme::Colors::sepia, nullptr);
    manuscriptTarget_->setObjectName(QStringLiteral("manuscriptTarget"));
    QFont percentFont = Theme::Typography::caption();
    percentFont.setWeight(QFont::DemiBold);
    manuscriptPercent_ =
        tintedLabel(QString(), percentFont, Theme::Colors::text(Theme::Colors::gold), nullptr);
    manuscriptPercent_->setObjectName(QStringLiteral("manuscriptPercent"));
    row->addWidget(manuscriptTotal_);
    row->addWidget(manuscriptTarget_);
    row->addStretch(1);
    row->addWidget(manuscriptPercent_);
    column->addLayout(row);
    // Stored as a ProgressStrip, a type known only in this file; refreshManuscript() casts it back
    // and depends on nothing else being put here.
    manuscriptBar_ = new ProgressStrip;
    manuscriptBar_->setObjectName(QStringLiteral("manuscriptProgress"));
    column->addWidget(manuscriptBar_);
    return manuscriptCard_;
}

void WritingStatsView::refreshGoal() {
    // 450 words of 600 give 0.75 and "75%". A goal below 1 gives 0, so the ring stays empty
    // instead of dividing by zero.
    const double progress = cappedRatio(viewModel_.todayWordsWritten(), viewModel_.dailyWordGoal());
    ring_->setProgress(progress);
    ring_->setCenterText(percentText(progress), Theme::systemFont(18, QFont::Bold));
    // Progress is capped at 1 and reaches it only when the goal is met. At 599 of 600 the text is
    // cut to "99%" and there is no check mark yet.
    ring_->setCheckmark(progress >= 1, Theme::Colors::glyph(Theme::Colors::forest).color());
    ring_->setAccessibleName(QStringLiteral("Daily goal ") + percentText(progress));
    todayWords_->setText(grouped(viewModel_.todayWordsWritten()));
    goalFigure_->setText(QStringLiteral("/ ") + grouped(viewModel_.dailyWordGoal()));
}

void WritingStatsView::refreshSession() {
    wordsWritten_->setText(grouped(viewModel_.sessionWordsWritten()));
    wordsCut_->setText(grouped(viewModel_.sessionWordsRevised()));
    // At zero the pill is hidden altogether, not shown as "0".
    wordsCutPill_->setVisible(viewModel_.sessionWordsRevised() >= 1);
    // Uses the stored seconds, not a fresh reading: 75 gives "1m 15s".
    timeWriting_->setText(formatShortDuration(elapsed_));
}

// Sets the streak's texts and colours by two limits: from 1 the number turns gold, from 7 the
// message turns forest and praises a full week.
void WritingStatsView::refreshStreak() {
    const qint64 streak = viewModel_.writingStreak();
    streak_->setText(QString::number(streak));
    // Colours are read when painted, so they follow the appearance.
    if (streak >= 1) {
        streak_->setColor([] { return Theme::Colors::glyph(Theme::Colors::gold).color(); });
    } else {
        streak_->setColor([] { return Theme::Colors::glyph(Theme::Colors::inkDust).color(); });
    }
    if (streak >= 7) {
        streakMessage_->setColor([] { return Theme::Colors::text(Theme::Colors::forest).color(); });
    } else {
        streakMessage_->setColor([] { return Theme::Colors::text(Theme::Colors::inkDust).color(); });
    }
    // Only 1 takes the singular, so 0 reads "0 days".
    streakUnit_->setText(streak == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    // From 1 to 6 days there is no message, and the line below then hides the empty label so that
    // it takes no room.
    streakMessage_->setText(streak == 0   ? QStringLiteral("Write today to start your streak!")
                            : streak >= 7 ? QStringLiteral("Incredible — a full week! Keep going.")
                                          : QString());
    streakMessage_->setVisible(!streakMessage_->text().isEmpty());
}

// Brings the mode switch, the intervals and the steppers into line with the view model. It also
// runs after the writer's own change, so nothing in it may send a value back.
void WritingStatsView::refreshTimer() {
    const QString raw = viewModel_.timerModeRaw();
    const std::optional<EditorArea::TimerMode> mode = fromRaw<EditorArea::TimerMode>(raw);
    // A raw value that names no known mode leaves the switch as it was.
    if (mode) timerMode_->setCurrent(*mode == EditorArea::TimerMode::pomodoro ? 1 : 0);
    intervals_->setVisible(viewModel_.timerMode() == EditorArea::TimerMode::pomodoro);
    // Showing or hiding the intervals changes the card's height.
    resizeColumn();
    // setValue() would otherwise fire valueChanged and write to the view model. That matters most
    // when a value is outside the range: a focus time of 90 is shown as 60, and without the
    // blockers that 60 would replace the 90.
    const QSignalBlocker a(focusMinutes_), b(shortBreak_), c(longBreak_);
    focusMinutes_->setValue(int(viewModel_.pomodoroDuration()));
    shortBreak_->setValue(int(viewModel_.pomodoroShortBreak()));
    longBreak_->setValue(int(viewModel_.pomodoroLongBreak()));
}

void WritingStatsView::refreshWeek() {
    // The day comes from the view model's clock, turned into local time, and not from the chart's
    // own reading of the current date. Each of the two calls rebuilds the chart, so after the
    // second it has both the new day and the new sessions.
    chart_->setToday(viewModel_.now().toLocalTime().date());
    chart_->setData(viewModel_.weeklyStats(), viewModel_.dailyWordGoal());
    // With no sessions at all the card is hidden instead of showing seven stubs.
    weekCard_->setVisible(!viewModel_.weeklyStats().isEmpty());
    resizeColumn();
}

void WritingStatsView::refreshManuscript() {
    const std::optional<Manuscript>& book = viewModel_.selectedManuscript();
    const qint64 target = book ? book->targetWordCount : 0;
    const qint64 total = book ? book->currentWordCount : 0;
    // The card needs both a selected book and a target of at least 1, because without a target
    // there is no progress to show.
    manuscriptCard_->setVisible(book && target >= 1);
    resizeColumn();
    // The texts below read from the book. Without one they keep their old content, unseen in the
    // hidden card.
    if (!book) return;
    // 30000 words of 80000 give 0.375: the text is cut to "37%", while the strip gets the full
    // 0.375.
    const double progress = cappedRatio(total, target);
    manuscriptTitle_->setText(book->title);
    manuscriptTotal_->setText(grouped(total));
    manuscriptTarget_->setText(QStringLiteral("/ %1 words").arg(grouped(target)));
    manuscriptPercent_->setText(percentText(progress));
    static_cast<ProgressStrip*>(manuscriptBar_)->setRatio(progress);
}

// The scroll area hears only of its own layout requests: a card that grew or appeared would be
// squeezed into the column's old height.
void WritingStatsView::resizeColumn() {
    // Posted, not sent, so it is handled once control is back in the event loop and the caller has
    // finished changing its card. The event must be on the heap, because the queue deletes it.
    QCoreApplication::postEvent(scroll_, new QEvent(QEvent::LayoutRequest));
}

void WritingStatsView::openGoalEditor() {
    // Written as plain digits without separators, because saveGoal() must be able to parse the
    // same text if it is left unchanged.
    goalField_->setText(QString::number(viewModel_.dailyWordGoal()));
    goalHint_->hide();
    setGoal_->hide();
    goalEditor_->show();
    // Comes after show(), since a hidden widget cannot take the keyboard. With everything
    // selected, the first digit typed replaces the old goal.
    goalField_->setFocus();
    goalField_->selectAll();
}

// Returns true only when a goal was stored. An empty field closes the editor and changes nothing;
// a text that is no valid goal, such as "0" or "1,500", keeps it open with the hint.
bool WritingStatsView::saveGoal() {
    const QString text = goalField_->text();
    if (text.isEmpty()) {
        closeGoalEditor();
        return false;
    }
    const std::optional<qint64> goal = parseDailyGoal(text);
    if (!goal) {
        goalHint_->show();
        return false;
    }
    // No label is set here: the goal card and the chart follow the field and refresh themselves.
    viewModel_.setDailyWordGoal(*goal);
    closeGoalEditor();
    return true;
}

// Ends editing after a save, an empty field or Escape. The text in the field may stay, because
// openGoalEditor() fills it anew.
void WritingStatsView::closeGoalEditor() {
    // The keyboard goes back to "Set goal", not on to whatever Qt finds after the hidden field.
    const bool held = goalEditor_->isAncestorOf(QApplication::focusWidget());
    // Shown before it is given the keyboard, and the editor is hidden last, so the focus passes
    // straight from one to the other.
    setGoal_->show();
    if (held) setGoal_->setFocus(Qt::OtherFocusReason);
    goalEditor_->hide();
    goalHint_->hide();
}

bool WritingStatsView::isEditingGoal() const {
    // Reports the editor's own state, so it stays true while the whole panel is hidden in the
    // middle of editing.
    return !goalEditor_->isHidden();
}

void WritingStatsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Loaded on each show, so a panel that is reopened asks for current figures; the followed
    // fields carry the changes to the cards.
    viewModel_.loadWritingStats();
    // While motion is held the ticker stays off, and the writing time does not advance by itself.
    if (!Motion::held()) ticker_->start();
}

void WritingStatsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Saves waking every second for a panel nobody sees. elapsed_ keeps its last value until the
    // first tick after the next show.
    ticker_->stop();
}

}  // namespace quillory

#include "moc_WritingStatsView.cpp"
