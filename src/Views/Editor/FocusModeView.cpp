/*
 * Builds and runs a full-page writing view around one scene. Typing flows from the editor into a
 * SceneEditSession, whose state drives the save label, and a text reloaded by the session flows
 * back into the editor. Word goals, session figures and the pomodoro come from the EditorArea view
 * model, which the view follows instead of keeping its own copies. Look and cinema choice live in
 * the user defaults and are read back on each refresh, so they must be stored before refreshing.
 * Timers dim the top bar, enter full screen and advance the clock; leaving undoes full screen only
 * if this view entered it.
 */
#include "Views/Editor/FocusModeView.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Models/WordCount.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/ProgressRing.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/PomodoroAlert.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/WritingFigures.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

const QString appearanceKey = QStringLiteral("focusModeAppearance");
const QString cinemaKey = QStringLiteral("focusCinema");

QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// The alpha is kept in the text (#AARRGGBB), which Qt style sheets understand; without it the
// faint capsule wash would come out as a solid colour.
QString cssColor(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// The top-level window the view is shown in; none while the view is a window of its own.
class HostWindow : public FocusWindow {
  public:
    explicit HostWindow(QWidget* view) : view_(view) {}
    bool exists() const override { return host() != nullptr; }
    bool isFullScreen() const override { return host() && host()->isFullScreen(); }
    void toggleFullScreen() override {
        // Flips the full-screen bit alone, so a maximized window keeps that state and returns to
        // it when full screen ends.
        if (QWidget* window = host()) window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
    }

  private:
    QWidget* host() const {
        if (!view_) return nullptr;
        QWidget* window = view_->window();
        // window() answers the widget itself when it has no window above it. That case counts as
        // no host, so cinema mode never turns a bare view full screen.
        return window == view_ ? nullptr : window;
    }
    // Turns null when the view is destroyed, and host() then reports no window instead of
    // following a dangling pointer.
    QPointer<QWidget> view_;
};

// A line of one pixel filled with its palette's Window colour, which refreshAppearance sets for
// the current look.
QWidget* barDivider() {
    auto* line = new QWidget;
    line->setFixedSize(1, 14);
    line->setAutoFillBackground(true);
    return line;
}

}  // namespace

FocusPalette FocusPalette::of(FocusAppearance appearance) {
    // The icon stands for the look a click switches to: the light page carries the moon, the dark
    // page the sun.
    if (appearance == FocusAppearance::light)
        return {rgb(0.98, 0.96, 0.93), rgb(0.38, 0.32, 0.23), rgb(0.10, 0.09, 0.08), QStringLiteral("moon")};
    return {rgb(0.10, 0.09, 0.08), rgb(0.65, 0.60, 0.52), rgb(0.92, 0.87, 0.78), QStringLiteral("sun.max")};
}

QColor FocusModeView::topBarForeground(FocusAppearance appearance) {
    const FocusPalette colors = FocusPalette::of(appearance);
    const QColor page = colors.background;
    // As the dimmed bar shows a colour drawn at `share` of its strength: faded once more over the page.
    const auto dimmed = [&](const QColor& color, double share) {
        // With dimmedOpacity 0.65, text at full share is drawn at 0.65 of its strength and the
        // capsule wash at 0.12 × 0.65 = 0.078.
        return paintedOver(withOpacity(color, share * dimmedOpacity), page);
    };
    // Room over the floor for the smoothing of small letters.
    constexpr double kFloor = Theme::kBodyTextContrast + 0.3;
    // Dimming lowers contrast, so meeting the floor at full strength is not enough. The target
    // rises in steps of 0.25 until the dimmed colour passes both on the bare page and on its own
    // capsule wash, which keeps the first, mildest colour that works. 21 is the highest ratio WCAG
    // contrast can reach, so the search ends there.
    for (double wanted = Theme::kBodyTextContrast; wanted < 21; wanted += 0.25) {
        const QColor candidate = Theme::readableOn(colors.secondaryForeground, page, wanted);
        const QColor text = dimmed(candidate, 1);
        if (Theme::contrastRatio(text, page) >= kFloor &&
            Theme::contrastRatio(text, dimmed(candidate, capsuleWash)) >= kFloor)
            return candidate;
    }
    // Reached when no target passed: the page's ink is taken as it is, without the two checks.
    return colors.ink;
}

// Builds the parts first, connects them next and fills them last. The refresh methods at the end
// use both bars, the editor and the session without null checks, so none of them may run before
// these exist.
FocusModeView::FocusModeView(EditorArea& viewModel, int preferredWidth, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      preferredWidth_(preferredWidth),
      window_(std::make_unique<HostWindow>(this)) {
    setObjectName(QStringLiteral("focusModeView"));
    setAutoFillBackground(true);

    // The scene is the one selected now: a later change of selection never redirects this text.
    const std::optional<Scene> scene = viewModel.selectedScene();
    // With no scene selected the session still gets built, with no id and an empty text, so the
    // rest of the class can use session_ unconditionally. Only the title is hidden.
    const std::optional<qint64> sceneId = scene ? scene->id : std::nullopt;
    const QString content = scene ? scene->content : QString();
    session_ = new SceneEditSession(viewModel.viewModel(), sceneId, content, autosaveInterval, {}, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Creates title_, which the next two statements use.
    column->addWidget(buildTopBar());
    if (scene && sceneId) title_->setText(scene->title);
    title_->setVisible(scene && sceneId);

    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("writingArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the sheet paint no background of their own, so the page colour set on this
    // view shows through in either look.
    area->viewport()->setAutoFillBackground(false);
    auto* sheet = new QWidget;
    sheet->setAutoFillBackground(false);
    // A minimum of 300 × 400 for the text plus the 20-pixel margin on both sides, so 340 × 440.
    // Below that the area scrolls, without showing bars.
    sheet->setMinimumSize(300 + 40, 400 + 40);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(20, 20, 20, 20);
    editor_ = new RichTextEditor(nullptr);
    editor_->setRichText(true);
    editor_->setFontSize(14);
    sheetLayout->addWidget(editor_);
    area->setWidget(sheet);
    column->addWidget(area, 1);
    column->addWidget(buildBottomBar());

    // Qt reports mouse moves without a pressed button only to widgets that track the mouse, and
    // sends them to the widget under the pointer. Tracking and the filter are therefore set on the
    // text's viewport, the scroll area's viewport and the sheet, or moving over them would not
    // bring the top bar back.
    editor_->textView()->setMouseTracking(true);
    editor_->textView()->viewport()->setMouseTracking(true);
    editor_->textView()->viewport()->installEventFilter(this);
    area->viewport()->setMouseTracking(true);
    area->viewport()->installEventFilter(this);
    sheet->setMouseTracking(true);
    sheet->installEventFilter(this);

    fadeTimer_ = new QTimer(this);
    fadeTimer_->setSingleShot(true);
    fadeTimer_->setInterval(fadeDelay);
    connect(fadeTimer_, &QTimer::timeout, this, [this] {
        // Set before the animation starts, because topBarOpacity() reports where the bar is
        // heading and not the value of the current frame.
        controlsVisible_ = false;
        fade_->animateTo(dimmedOpacity, Motion::easeInOut(0.6));
    });
    cinemaTimer_ = new QTimer(this);
    cinemaTimer_->setSingleShot(true);
    cinemaTimer_->setInterval(cinemaDelay);
    connect(cinemaTimer_, &QTimer::timeout, this, [this] { enterCinemaIfWanted(); });
    ticker_ = new QTimer(this);
    ticker_->setInterval(1000);
    connect(ticker_, &QTimer::timeout, this, [this] {
        // The seconds are read from the view model and not added up here, so a late or missed tick
        // of this timer causes no drift in the label.
        elapsed_ = viewModel_.currentSessionSeconds();
        elapsedLabel_->setText(formatClockDuration(elapsed_));
    });

    // A shortcut's default context is the whole window, so Escape works while the text editor
    // holds the focus.
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(leave, &QShortcut::activated, this, [this] { exitFocusMode(); });

    // Each edit goes to the session, which does the saving, and the words are then recounted from
    // the editor's document.
    connect(editor_, &RichTextEditor::storedTextEdited, this, [this](const QString& stored) {
        session_->edit(stored);
        countWords();
    });
    // The opposite direction: the session has replaced its text, so the editor must show the new
    // one and the count must follow it.
    connect(session_, &SceneEditSession::reloaded, this, [this](const QString& text) {
        editor_->setStoredText(text);
        countWords();
    });
    connect(session_, &SceneEditSession::stateChanged, this, [this] {
        // The bottom bar reports this save's failure; the main window's bar stays quiet about it.
        if (session_->state() == SceneEditSession::State::saving) {
            // The scope lasts from the first saving state to the next other state. Emplacing again
            // on a repeated signal would destroy and recreate it in the middle of a save.
            if (!savingScope_) savingScope_.emplace();
        } else {
            savingScope_.reset();
        }
        refreshSaveState();
    });
    using Field = EditorArea::Field;
    followFields(this, viewModel,
                 {Field::todayWordsWritten, Field::dailyWordGoal, Field::sessionWordsWritten,
                  Field::pomodoroPhase, Field::pomodoroSecondsRemaining, Field::pomodoroRunning},
                 [this] { refreshFigures(); });
    alert_ = new PomodoroAlert(viewModel, this);

    editor_->setStoredText(session_->text());
    countWords();
    refreshAppearance();
    refreshFigures();
    refreshSaveState();
}

// Whoever removes the view stores its text first; this is the last chance for typing that got here
// some other way.
FocusModeView::~FocusModeView() {
    // The session is a child object, deleted by the base class destructor after this body has run,
    // so it can still be used here.
    session_->close();
}

// Takes ownership of the new window and destroys the previous one. It must not be null, as the
// cinema methods and exitFocusMode call through it unchecked.
void FocusModeView::setWindow(std::unique_ptr<FocusWindow> window) {
    window_ = std::move(window);
}

// Returns a bar without a parent; adding it to the constructor's layout gives it one. Button icons
// and colours are left to refreshAppearance, which has to run before the bar is complete.
QWidget* FocusModeView::buildTopBar() {
    topBar_ = new QWidget;
    topBar_->setObjectName(QStringLiteral("focusTopBar"));
    auto* row = new QHBoxLayout(topBar_);
    row->setContentsMargins(32, 14, 32, 14);
    row->setSpacing(12);
    QFont titleFont = Theme::serifFont(12, QFont::Medium);
    // The colour is passed as a function, so after a change of look refreshAppearance only has to
    // ask the title for a repaint.
    title_ = new PaintedText(QString(), titleFont, [this] { return topBarForeground(appearance()); });
    title_->setObjectName(QStringLiteral("focusSceneTitle"));
    row->addWidget(title_, 1);
    row->addStretch(0);

    appearanceButton_ = new QToolButton;
    appearanceButton_->setObjectName(QStringLiteral("appearanceButton"));
    appearanceButton_->setAutoRaise(true);
    appearanceButton_->setFixedSize(28, 28);
    appearanceButton_->setIconSize(QSize(13, 13));
    connect(appearanceButton_, &QToolButton::clicked, this, [this] { toggleAppearance(); });
    row->addWidget(appearanceButton_);

    auto capsule = [](const QString& name, const QString& text) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setText(text);
        button->setAccessibleName(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(11, 11));
        button->setFont(Theme::systemFont(11, QFont::Medium));
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    cinemaButton_ = capsule(QStringLiteral("cinemaButton"), QStringLiteral("Cinema"));
    connect(cinemaButton_, &QToolButton::clicked, this, [this] { toggleCinema(); });
    row->addWidget(cinemaButton_);
    exitButton_ = capsule(QStringLiteral("exitFocusButton"), QStringLiteral("Exit Focus"));
    exitButton_->setToolTip(QStringLiteral("Exit Focus (Esc)"));
    connect(exitButton_, &QToolButton::clicked, this, [this] { exitFocusMode(); });
    row->addWidget(exitButton_);

    // One effect on the whole bar fades the title and the buttons together. The bar owns the
    // effect, and the tween below writes each step of its animation into it, starting from the
    // same opacity of 1.
    topBarEffect_ = new QGraphicsOpacityEffect(topBar_);
    topBarEffect_->setOpacity(1);
    topBar_->setGraphicsEffect(topBarEffect_);
    fade_ = std::make_unique<Motion::Tween<double>>(
        topBar_, 1.0, [effect = topBarEffect_](const double& opacity) { effect->setOpacity(opacity); });
    return topBar_;
}

QWidget* FocusModeView::buildBottomBar() {
    bottomBar_ = new QWidget;
    bottomBar_->setObjectName(QStringLiteral("focusBottomBar"));
    bottomBar_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bottomBar_);
    row->setContentsMargins(32, 12, 32, 12);
    row->setSpacing(20);
    auto label = [](const QString& name, const QFont& font) {
        auto* text = new QLabel;
        text->setObjectName(name);
        text->setTextFormat(Qt::PlainText);
        text->setFont(font);
        return text;
    };
    // Adds a line to the row and also remembers it in dividers_, the list refreshAppearance goes
    // through to recolour the lines.
    auto divider = [this, row] {
        QWidget* line = barDivider();
        dividers_.append(line);
        row->addWidget(line);
    };
    QFont mono = Theme::systemFont(11);
    // The hint guides Qt to a substitute when no font carries the family name. Digits of equal
    // width keep the running clocks from shifting their neighbours every second.
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("monospace"));

    words_ = label(QStringLiteral("focusWordCount"), Theme::systemFont(12, QFont::Medium));
    row->addWidget(words_);
    divider();
    auto* goal = new QHBoxLayout;
    goal->setSpacing(6);
    ring_ = new ProgressRing(18, 3);
    ring_->setObjectName(QStringLiteral("focusGoalRing"));
    // Both colours are functions because they vary: the track with the look, the arc from gold to
    // green once progress reaches 1.
    ring_->setColors(
        [this] { return withOpacity(FocusPalette::of(appearance()).secondaryForeground, 0.2); },
        [this] { return ring_->progress() >= 1 ? rgb(0.24, 0.56, 0.24) : rgb(0.77, 0.57, 0.23); });
    goal->addWidget(ring_);
    today_ = label(QStringLiteral("focusTodayWords"), Theme::systemFont(11));
    goal->addWidget(today_);
    row->addLayout(goal);
    divider();
    sessionWords_ = label(QStringLiteral("focusSessionWords"), Theme::systemFont(11));
    row->addWidget(sessionWords_);
    divider();
    auto* strip = new QHBoxLayout;
    strip->setSpacing(8);
    startPause_ = new QPushButton;
    startPause_->setObjectName(QStringLiteral("pomodoroStartPause"));
    startPause_->setFont(Theme::systemFont(11, QFont::Medium));
    connect(startPause_, &QPushButton::clicked, this, [this] {
        // The button changes nothing on itself. Its text and icon follow when the view model
        // reports pomodoroRunning, so they also stay right when the pomodoro is started or paused
        // elsewhere.
        if (viewModel_.pomodoroRunning()) {
            viewModel_.stopPomodoro();
        } else {
            viewModel_.startPomodoro();
        }
    });
    skip_ = new QPushButton(QStringLiteral("Skip"));
    skip_->setObjectName(QStringLiteral("pomodoroSkip"));
    skip_->setAccessibleName(QStringLiteral("Skip"));
    skip_->setFont(Theme::systemFont(11, QFont::Medium));
    connect(skip_, &QPushButton::clicked, this, [this] { viewModel_.skipPomodoroPhase(); });
    phase_ = label(QStringLiteral("pomodoroStatus"), mono);
    strip->addWidget(startPause_);
    strip->addWidget(skip_);
    strip->addWidget(phase_);
    row->addLayout(strip);
    // Takes up the spare width, which pushes the save state and the clock to the right end of the
    // bar.
    row->addStretch(1);
    saveState_ = label(QStringLiteral("focusSaveState"), Theme::systemFont(11, QFont::Medium));
    row->addWidget(saveState_);
    elapsedLabel_ = label(QStringLiteral("focusElapsed"), mono);
    elapsedLabel_->setText(formatClockDuration(0));
    row->addWidget(elapsedLabel_);
    return bottomBar_;
}

// Reads the stored choice on each call. Dark is the answer both when nothing is stored and when
// the stored text names no known look.
FocusAppearance FocusModeView::appearance() const {
    return fromRaw<FocusAppearance>(UserDefaults::standard().string(appearanceKey, QStringLiteral("dark")))
        .value_or(FocusAppearance::dark);
}

bool FocusModeView::isCinemaEnabled() const {
    return UserDefaults::standard().boolValue(cinemaKey, false);
}

void FocusModeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt can send further show events, for instance when a minimized window is restored. Only the
    // first one starts the writing clock and the timers.
    if (shownBefore_) return;
    shownBefore_ = true;
    viewModel_.startWritingTimer();
    // While Motion is held no timer starts by itself: the bar stays lit, full screen is not
    // entered and the clock label stands still.
    if (!Motion::held()) {
        fadeTimer_->start();
        cinemaTimer_->start();
        ticker_->start();
    }
    editor_->textView()->setFocus();
}

void FocusModeView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    showControls();
}

bool FocusModeView::eventFilter(QObject* watched, QEvent* event) {
    // The move is only observed. The base class lets the event pass, so the editor still receives
    // it for its own selection and hover handling.
    if (event->type() == QEvent::MouseMove) showControls();
    return QWidget::eventFilter(watched, event);
}

void FocusModeView::showControls() {
    // Animates only when coming back from the dimmed state; otherwise each mouse move would
    // restart the animation.
    if (!controlsVisible_) {
        controlsVisible_ = true;
        fade_->animateTo(1.0, Motion::easeInOut(0.3));
    }
    // Starting a running timer restarts it, so the bar dims fadeDelay (3 seconds) after the last
    // movement, not after the first.
    fadeTimer_->start();
}

void FocusModeView::toggleAppearance() {
    const FocusAppearance next =
        appearance() == FocusAppearance::dark ? FocusAppearance::light : FocusAppearance::dark;
    // Stored before the refresh, since refreshAppearance reads the look back from the defaults.
    UserDefaults::standard().set(appearanceKey, toRaw(next));
    refreshAppearance();
}

// Called by cinemaTimer_ shortly after the first show. A window that is already full screen is
// left alone and enteredFullScreen_ stays false, so leaving focus mode does not take the writer
// out of a full screen they had before.
void FocusModeView::enterCinemaIfWanted() {
    if (!isCinemaEnabled() || !window_->exists() || window_->isFullScreen()) return;
    window_->toggleFullScreen();
    enteredFullScreen_ = true;
}

// Flips the stored preference even when there is no host window. Turning cinema off leaves full
// screen whoever entered it, while turning it on marks full screen as this view's own only if the
// window was not there already.
void FocusModeView::toggleCinema() {
    const bool cinema = !isCinemaEnabled();
    UserDefaults::standard().set(cinemaKey, cinema);
    refreshAppearance();
    if (!window_->exists()) return;
    if (cinema && !window_->isFullScreen()) {
        window_->toggleFullScreen();
        enteredFullScreen_ = true;
    } else if (!cinema && window_->isFullScreen()) {
        window_->toggleFullScreen();
        enteredFullScreen_ = false;
    }
}

// Text the library refuses goes with the writer: the scene's editor opens with it, saying so.
void FocusModeView::exitFocusMode() {
    // The waiting text is stored first, and the flag is lowered last because that ends focus mode
    // and may take this view away with it.
    session_->flush();
    viewModel_.pauseWritingTimer();
    // All three conditions matter because the call is a toggle: if the writer has already left
    // full screen by other means, toggling here would put the window back into it.
    if (enteredFullScreen_ && window_->exists() && window_->isFullScreen()) window_->toggleFullScreen();
    enteredFullScreen_ = false;
    // Leaving within the 150 ms of cinemaDelay would otherwise let the pending timer send the
    // window to full screen after the exit.
    cinemaTimer_->stop();
    viewModel_.setIsFocusMode(false);
}

// Counts in the editor's live document, not in the stored text. The number is written for the
// locale, so 12345 reads "12,345 words" in US English.
void FocusModeView::countWords() {
    wordCount_ = paragraphWords_.count(*editor_->textView()->document());
    words_->setText(QLocale().toString(wordCount_) + QStringLiteral(" words"));
}

// Recolours everything that depends on the look. Widgets given a colour function need only a
// repaint; palettes, style sheets and tinted icons hold fixed colours and must be set again.
void FocusModeView::refreshAppearance() {
    const FocusAppearance look = appearance();
    const FocusPalette colors = FocusPalette::of(look);
    QPalette page = palette();
    page.setColor(QPalette::Window, colors.background);
    page.setColor(QPalette::Base, colors.background);
    page.setColor(QPalette::WindowText, colors.secondaryForeground);
    setPalette(page);
    editor_->setForcedTextColor(colors.ink);

    QPalette bar = bottomBar_->palette();
    // Mixed to an opaque colour in advance: 8% of the text colour over the page. In the dark look
    // the red channel becomes 0.65 × 0.08 + 0.10 × 0.92 = 0.144.
    bar.setColor(QPalette::Window,
                 paintedOver(withOpacity(colors.secondaryForeground, 0.08), colors.background));
    bottomBar_->setPalette(bar);
    for (QWidget* line : dividers_) {
        QPalette linePalette = line->palette();
        linePalette.setColor(QPalette::Window, withOpacity(colors.secondaryForeground, 0.3));
        line->setPalette(linePalette);
    }
    // The small figures of the bottom bar at full strength: faded, they fall below the text floor.
    const QString text = cssColor(colors.secondaryForeground);
    for (QLabel* label : {words_, today_, sessionWords_, phase_, elapsedLabel_})
        label->setStyleSheet(QStringLiteral("color: %1;").arg(text));
    // White at 60% on the dark page, black at 60% on the light one.
    const Theme::Color tint(Theme::Rgb{look == FocusAppearance::dark ? 1.0 : 0.0,
                                       look == FocusAppearance::dark ? 1.0 : 0.0,
                                       look == FocusAppearance::dark ? 1.0 : 0.0, 0.6});
    styleBorderedButton(startPause_, tint, colors.background);
    styleBorderedButton(skip_, tint, colors.background);
    title_->update();
    ring_->update();

    const QColor barInk = topBarForeground(look);
    appearanceButton_->setIcon(Icons::tinted(colors.iconName, barInk));
    const QString appearanceTip = look == FocusAppearance::dark ? QStringLiteral("Switch to light mode")
                                                                : QStringLiteral("Switch to dark mode");
    appearanceButton_->setToolTip(appearanceTip);
    appearanceButton_->setAccessibleName(appearanceTip);
    appearanceButton_->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
            .arg(cssColor(barInk)));

    const QString capsuleStyle =
        QStringLiteral(
            "QToolButton { color: %1; background: %2; border: none; border-radius: 11px;"
            " padding: 5px 10px; }")
            .arg(cssColor(barInk), cssColor(withOpacity(barInk, capsuleWash)));
    // Icon and tooltip follow the stored preference, not the window's real state, and offer the
    // opposite of what is set.
    const bool cinema = isCinemaEnabled();
    cinemaButton_->setIcon(Icons::tinted(
        cinema ? QStringLiteral("rectangle.compress.vertical") : QStringLiteral("rectangle.expand.vertical"),
        barInk));
    cinemaButton_->setToolTip(cinema ? QStringLiteral("Exit cinema mode")
                                     : QStringLiteral("Enter cinema mode"));
    exitButton_->setIcon(Icons::tinted(QStringLiteral("xmark"), barInk));
    for (QToolButton* button : {cinemaButton_, exitButton_}) button->setStyleSheet(capsuleStyle);
    // The play or pause glyph and the colour of the save message depend on the look too, and these
    // two methods set them.
    refreshFigures();
    refreshSaveState();
}

void FocusModeView::refreshFigures() {
    const QLocale locale;
    const double progress = cappedRatio(viewModel_.todayWordsWritten(), viewModel_.dailyWordGoal());
    ring_->setProgress(progress);
    ring_->setAccessibleName(QStringLiteral("Daily goal ") + percentText(progress));
    today_->setText(locale.toString(viewModel_.todayWordsWritten()) + QStringLiteral(" / ") +
                    locale.toString(viewModel_.dailyWordGoal()));
    sessionWords_->setText(QStringLiteral("Session: ") + locale.toString(viewModel_.sessionWordsWritten()) +
                           QStringLiteral(" words"));
    const bool running = viewModel_.pomodoroRunning();
    // Text and icon name what a click will do, so a running pomodoro shows "Pause".
    startPause_->setText(running ? QStringLiteral("Pause") : QStringLiteral("Start"));
    startPause_->setAccessibleName(startPause_->text());
    const QColor glyph = FocusPalette::of(appearance()).secondaryForeground;
    startPause_->setIcon(
        Icons::tinted(running ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), glyph));
    // Stays empty for a phase without a case below, and the label would then begin with the colon.
    QString phase;
    switch (viewModel_.pomodoroPhase()) {
        case EditorArea::PomodoroPhase::writing:
            phase = QStringLiteral("Writing");
            break;
        case EditorArea::PomodoroPhase::shortBreak:
            phase = QStringLiteral("Short Break");
            break;
        case EditorArea::PomodoroPhase::longBreak:
            phase = QStringLiteral("Long Break");
            break;
    }
    phase_->setText(phase + QStringLiteral(": ") + formatMMSS(viewModel_.pomodoroSecondsRemaining()));
}

// The label appears only for a failed save and carries the reason in its tooltip; in any other
// state it is hidden and emptied. The burgundy is adjusted to the current page, which is why a
// change of look calls this as well.
void FocusModeView::refreshSaveState() {
    const bool failed = session_->state() == SceneEditSession::State::failed;
    saveState_->setVisible(failed);
    saveState_->setText(failed ? QStringLiteral("Not saved") : QString());
    saveState_->setToolTip(failed ? SceneEditSession::failureText(session_->error()) : QString());
    saveState_->setAccessibleName(saveState_->text());
    saveState_->setStyleSheet(QStringLiteral("color: %1;")
                                  .arg(cssColor(Theme::readableOn(Theme::Colors::burgundy,
                                                                  FocusPalette::of(appearance()).background,
                                                                  Theme::kBodyTextContrast))));
}

}  // namespace quillory

#include "moc_FocusModeView.cpp"
