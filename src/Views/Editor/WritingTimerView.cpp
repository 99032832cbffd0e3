/*
 * Shows a model's countdown and passes clicks back to it. Button clicks and mode choices go only
 * to the model, whose changed and countdownEnded signals lead to refresh(), which rereads the
 * model and rewrites the icon, time, buttons and mode box together. The flash has no flag of its
 * own: it lasts as long as the single-shot timer is active. Hover is separate state, used only for
 * painting the background.
 */
#include "Views/Editor/WritingTimerView.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "Views/Components/Decor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Editor/EditorTimerViewModel.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {
constexpr int kFlashMilliseconds = 2000;
}

// The model and the flash timer are children of this widget, so Qt deletes them with it.
WritingTimerView::WritingTimerView(QWidget* parent)
    : QWidget(parent), vm_(new EditorTimerViewModel(this)), flash_(new QTimer(this)) {
    setObjectName(QStringLiteral("writingTimerView"));
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);

    // A neutral timer, never a vendor's logo.
    icon_ = new Decor::SymbolView(QStringLiteral("timer"), std::nullopt, 14, this);
    row->addWidget(icon_);

    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("timerTime"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    mono.setWeight(QFont::Medium);
    time_->setFont(mono);
    // 45 as drawn; more for three-digit minutes rather than clipping them.
    time_->setMinimumWidth(45);
    time_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(time_);

    playPause_ = new SymbolButton(QStringLiteral("play.fill"), 11, Theme::Colors::sepia, this);
    playPause_->setObjectName(QStringLiteral("timerPlayPause"));
    // The choice is made from the model at the moment of the click, so the button keeps no play
    // state that could drift from it.
    connect(playPause_, &QToolButton::clicked, this, [this] {
        if (vm_->isRunning())
            vm_->stop();
        else
            vm_->start();
    });
    row->addWidget(playPause_);

    reset_ = new SymbolButton(QStringLiteral("arrow.counterclockwise"), 11, Theme::Colors::sepia, this);
    reset_->setObjectName(QStringLiteral("timerReset"));
    reset_->setAccessibleName(QStringLiteral("Reset timer"));
    connect(reset_, &QToolButton::clicked, vm_, &EditorTimerViewModel::reset);
    row->addWidget(reset_);

    chevron_ = new SymbolButton(QStringLiteral("chevron.down"), 10, Theme::Colors::sepia, this);
    chevron_->setObjectName(QStringLiteral("timerSettingsButton"));
    chevron_->setAccessibleName(QStringLiteral("Timer Settings"));
    connect(chevron_, &QToolButton::clicked, this, &WritingTimerView::showSettings);
    row->addWidget(chevron_);

    // Must run before any refresh(), which uses mode_, and that is null until the popup is built.
    buildSettings();

    flash_->setSingleShot(true);
    flash_->setInterval(kFlashMilliseconds);
    // A single shot is already inactive when it expires by itself; the explicit stop makes
    // isFlashing() false however the timeout is raised, before refresh() picks the colour.
    connect(flash_, &QTimer::timeout, this, [this] {
        flash_->stop();
        refresh();
    });
    // The timer starts before the refresh because refresh() reads isFlashing() to choose gold.
    connect(vm_, &EditorTimerViewModel::countdownEnded, this, [this] {
        flash_->start();
        refresh();
    });
    connect(vm_, &EditorTimerViewModel::changed, this, [this] {
        // Started again or reset: the flash of the last end is over.
        if (vm_->isRunning() || vm_->timeRemaining() > 0) flash_->stop();
        refresh();
    });
    // The time's palette holds plain colours already resolved, so they have to be set again when
    // the appearance changes.
    onAppearanceChange(this, [this] { refresh(); });
}

void WritingTimerView::buildSettings() {
    // As a Qt::Popup it is a window of its own, placed in global coordinates, yet still owned by
    // this widget.
    settings_ = new QFrame(this, Qt::Popup);
    settings_->setObjectName(QStringLiteral("timerSettings"));
    settings_->setAccessibleName(QStringLiteral("Timer Settings"));
    settings_->setFrameShape(QFrame::StyledPanel);
    settings_->setAutoFillBackground(true);
    settings_->setFixedWidth(180);
    onAppearanceChange(settings_, [this] {
        QPalette palette = settings_->palette();
        palette.setColor(QPalette::Window, Theme::Colors::vellum);
        settings_->setPalette(palette);
    });
    auto* column = new QVBoxLayout(settings_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Timer Settings"), settings_);
    title->setFont(Theme::systemFont(12, QFont::Bold));
    tintText(title, Theme::Colors::ink);
    column->addWidget(title);
    mode_ = new QComboBox(settings_);
    mode_->setObjectName(QStringLiteral("timerMode"));
    mode_->setAccessibleName(QStringLiteral("Timer mode"));
    // Rows follow the order of allCases, and refresh() relies on that to turn a mode back into a
    // row.
    for (WritingTimerMode mode : allCases<WritingTimerMode>())
        mode_->addItem(toRaw(mode), QVariant::fromValue(int(mode)));
    // activated fires only for a user's choice, so the setCurrentIndex in refresh() does not come
    // back here as a new selection.
    connect(mode_, &QComboBox::activated, this,
            [this](int index) { vm_->setSelectedMode(WritingTimerMode(mode_->itemData(index).toInt())); });
    column->addWidget(mode_);
}

void WritingTimerView::showSettings() {
    // Sized first, since the centring below needs the final height and width. With a chevron 20
    // wide and the popup 180, x is 10 - 90 = -80, so both share a centre line, 4 pixels below the
    // button.
    settings_->adjustSize();
    settings_->move(chevron_->mapToGlobal(
        QPoint(chevron_->width() / 2 - settings_->width() / 2, chevron_->height() + 4)));
    settings_->show();
    // The keyboard goes with it: the arrows choose a mode at once.
    mode_->setFocus(Qt::PopupFocusReason);
}

bool WritingTimerView::isFlashing() const {
    return flash_->isActive();
}

// Safe to repeat: it only copies the model's present state into the widgets and sends nothing
// back.
void WritingTimerView::refresh() {
    const bool running = vm_->isRunning();
    // Idle, it is dust rather than faded sepia, which fell below the symbol floor.
    icon_->setColor(running ? Theme::Colors::glyph(Theme::Colors::gold)
                            : Theme::Colors::glyph(Theme::Colors::inkDust));
    QPalette palette = time_->palette();
    palette.setColor(QPalette::WindowText,
                     isFlashing() ? Theme::Colors::gold.color() : Theme::Colors::ink.color());
    time_->setPalette(palette);
    time_->setText(vm_->displayString());
    time_->setAccessibleName(vm_->displayString());
    playPause_->setSymbol(running ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    playPause_->setAccessibleName(running ? QStringLiteral("Pause timer") : QStringLiteral("Start timer"));
    mode_->setCurrentIndex(allCases<WritingTimerMode>().indexOf(vm_->selectedMode()));
    update();
}

// Without hover nothing is drawn, leaving the parent's background visible behind the row.
void WritingTimerView::paintEvent(QPaintEvent*) {
    if (!hovered_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, Theme::Colors::sepia.color(0.1));
}

void WritingTimerView::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void WritingTimerView::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

}  // namespace quillory

#include "moc_WritingTimerView.cpp"
