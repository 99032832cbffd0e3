/*
 * Builds the panel as a fixed column of header, mode bar and body, and swaps only the body as the
 * state changes. The buttons write to the view model or open the settings; a change of mode or
 * visibility then runs refresh(), which sets the title and model label, repaints the bar and ends
 * in refreshBody(). That method compares what the body should be with builtFor_ and rebuilds only
 * on a difference, so a field change, a configuration change and a hide event can all call it.
 * config_ stays null until the panel is first shown, and no body is built before then.
 */
#include "Views/AI/AIPanelView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Services/AI/AIConfiguration.h"
#include "Views/AI/AIAnalysisView.h"
#include "Views/AI/AIAssistantView.h"
#include "Views/AI/AIDraftingView.h"
#include "Views/AI/AIRewriteFeedbackView.h"
#include "Views/AI/AssistantChatView.h"
#include "Views/AI/DialogueGeneratorView.h"
#include "Views/Components/AppSettingsOpener.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/Placeholder.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Mode = ContentViewModel::AIPanelMode;

// A thin line of sepia at 0.15, drawn when painted.
QWidget* panelDivider() {
    auto* line = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.15), 0);
    line->setFixedHeight(1);
    return line;
}

// Nine-pixel titles draw fainter than their colour: their colour is held higher than the floor.
constexpr double kSmallTextContrast = Theme::kBodyTextContrast * 2;

// One tool of the mode bar: the symbol over the title, gold on a faint gold tile when chosen.
class ModeBarButton : public QAbstractButton {
  public:
    // The button keeps no chosen state: it asks chosen at each paint. A change of mode therefore
    // shows only after update(), which refresh() calls.
    ModeBarButton(Mode mode, std::function<bool()> chosen, QWidget* parent)
        : QAbstractButton(parent), mode_(mode), chosen_(std::move(chosen)) {
        setObjectName(QStringLiteral("modeBarButton_") + toRaw(mode));
        setAccessibleName(quillory::title(mode));
        setToolTip(quillory::title(mode));
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button, but a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The height stacks a 6 margin, the 14 symbol, a gap of 3, the title and a 6 margin: a
        // title 11 high gives 40. paintEvent() uses the same numbers, so change them together.
        const QFontMetrics metrics(Theme::systemFont(9));
        return {metrics.horizontalAdvance(quillory::title(mode_)) + 8, 6 + 14 + 3 + metrics.height() + 6};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = chosen_();
        // Gold on its faint gold tile when chosen, read against that tile; sepia otherwise.
        const QColor bar = paintedOver(Theme::Colors::parchment.color(0.6), Theme::Colors::paper.color());
        // The ink is chosen against what really lies behind it. The bar is parchment at 0.6 over
        // the panel's paper, as buildModeBar() and AIPanelView::paintEvent() paint it; a new tint
        // there needs the same change here.
        const QColor ink =
            chosen ? Theme::readableOn(Theme::Colors::gold.color(),
                                       paintedOver(Theme::Colors::gold.color(0.12), bar), kSmallTextContrast)
                   : Theme::readableOn(Theme::Colors::sepia.color(), bar, kSmallTextContrast);
        if (chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::Colors::gold.color(0.12));
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        // Asking for the pixmap at the widget's pixel ratio keeps the symbol sharp on high-density
        // screens.
        const QPixmap symbol =
            Icons::tinted(quillory::icon(mode_), ink).pixmap(QSize(14, 14), devicePixelRatioF());
        // Centres the 14-wide symbol: a button 60 wide puts it at x = 23. The rectangle noted next
        // must stay the one drawn here.
        painter.drawPixmap((width() - 14) / 2, 6, symbol);
        InkAreas::note(painter, QRectF((width() - 14) / 2, 6, 14, 14), {});
        painter.setPen(ink);
        painter.setFont(Theme::systemFont(9));
        // The title starts at 23, below the symbol and its gap, and takes the rest of the height;
        // aligned to the top, it leaves the lower margin of sizeHint() free.
        const QRect titleArea(0, 6 + 14 + 3, width(), height() - 6 - 14 - 3);
        painter.drawText(titleArea, Qt::AlignHCenter | Qt::AlignTop, quillory::title(mode_));
        InkAreas::noteText(painter, titleArea, Qt::AlignHCenter | Qt::AlignTop, quillory::title(mode_));
    }

  private:
    Mode mode_;
    // Set by buildModeBar() to a lambda that reads the panel's view model. The button is a
    // descendant of the panel and is destroyed with it.
    std::function<bool()> chosen_;
};

}  // namespace

// The header, mode bar and bodyHolder_ must exist before refresh() runs, since it writes to title_
// and settingsButton_ and refreshBody() adds to bodyHolder_.
AIPanelView::AIPanelView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), config_(nullptr) {
    setObjectName(QStringLiteral("aIPanelView"));
    setAccessibleName(QStringLiteral("AI panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(panelDivider());
    column->addWidget(buildModeBar());
    column->addWidget(panelDivider());
    bodyHolder_ = new QVBoxLayout;
    bodyHolder_->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the body all the height that the header, the bar and the two dividers
    // leave.
    column->addLayout(bodyHolder_, 1);

    followFields(this, viewModel,
                 {ContentViewModel::Field::aiPanelMode, ContentViewModel::Field::showAIPanel},
                 [this] { refresh(); });
    refresh();
}

// Only the selected provider's own key counts: with OpenAI selected and just a Gemini key set, the
// answer is "No key". Each provider also keeps its own selected model, so the key test and the
// model must be taken from the same case.
QString AIPanelView::activeModelLabel(const AIConfiguration& config) {
    using Provider = AIConfiguration::AIProvider;
    const QString noKey = QStringLiteral("No key");
    switch (config.selectedProvider()) {
        case Provider::google:
            return config.isGeminiConfigured() ? displayName(config.selectedModel()) : noKey;
        case Provider::anthropic:
            return config.isAnthropicConfigured() ? displayName(config.selectedAnthropicModel()) : noKey;
        case Provider::openai:
            return config.isOpenAIConfigured() ? displayName(config.selectedOpenAIModel()) : noKey;
        case Provider::deepseek:
            return config.isDeepSeekConfigured() ? displayName(config.selectedDeepseekModel()) : noKey;
    }
    // Reached only by a provider value that none of the cases names.
    return noKey;
}

// Creates title_ and settingsButton_ but leaves both without text; refresh() fills them in, the
// button only once config_ is set.
QWidget* AIPanelView::buildHeader() {
    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    header->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);

    auto* sparkles = new QLabel;
    tintSymbol(sparkles, QStringLiteral("sparkles"), 12, Theme::Colors::glyph(Theme::Colors::gold));
    row->addWidget(sparkles);

    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("panelTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Theme::serifFont(13, QFont::DemiBold));
    tintText(title_, Theme::Colors::ink);
    row->addWidget(title_);
    row->addStretch(1);

    settingsButton_ = new QToolButton;
    settingsButton_->setObjectName(QStringLiteral("settingsButton"));
    settingsButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    settingsButton_->setLayoutDirection(Qt::RightToLeft);  // the gear after the model's name
    settingsButton_->setAutoRaise(true);
    settingsButton_->setCursor(Qt::PointingHandCursor);
    settingsButton_->setFont(Theme::systemFont(10));
    settingsButton_->setIconSize(QSize(9, 9));
    settingsButton_->setToolTip(QStringLiteral("API key and model settings (Ctrl+,)"));
    settingsButton_->setAccessibleName(QStringLiteral("API key and model settings"));
    // The colour is looked up inside the callback, so each run takes the colour of the current
    // appearance. HexArgb keeps the alpha, which a plain name() would drop from the style sheet.
    onAppearanceChange(settingsButton_, [button = settingsButton_] {
        const QColor color = Theme::Colors::sepia.color();
        button->setIcon(Icons::tinted(QStringLiteral("gearshape"), color));
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; color: %1;"
                                             " padding: 0px; }")
                                  .arg(color.name(QColor::HexArgb)));
    });
    connect(settingsButton_, &QToolButton::clicked, this,
            [] { AppSettingsOpener::open(AppSettingsTab::aiProvider); });
    row->addWidget(settingsButton_);

    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setIconSize(QSize(10, 10));
    close->setToolTip(QStringLiteral("Close AI panel (Ctrl+Alt+I)"));
    close->setAccessibleName(QStringLiteral("Close AI panel"));
    close->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px; }"));
    onAppearanceChange(close, [close] {
        close->setIcon(Icons::tinted(QStringLiteral("xmark"), Theme::Colors::sepia.color()));
    });
    // Closing only clears the flag. The tool is deleted later by refreshBody(), at the latest when
    // the panel's slot has hidden.
    connect(close, &QToolButton::clicked, this, [this] { viewModel_->setShowAIPanel(false); });
    row->addWidget(close);
    return header;
}

// Makes one button for each mode in the order of allCases(), so a new mode gets its button without
// a change here.
QWidget* AIPanelView::buildModeBar() {
    auto* bar = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 0.6), 0);
    bar->setObjectName(QStringLiteral("modeBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 5, 6, 5);
    row->setSpacing(2);
    for (const Mode mode : allCases<Mode>()) {
        // The mode is captured by value, since the loop variable is gone when the lambda runs.
        auto* button = new ModeBarButton(
            mode, [this, mode] { return viewModel_->aiPanelMode() == mode; }, bar);
        connect(button, &QAbstractButton::clicked, this, [this, mode] {
            // A click on the tool already chosen writes nothing, so it starts no refresh.
            if (viewModel_->aiPanelMode() != mode) viewModel_->setAiPanelMode(mode);
        });
        // Equal stretch shares the width evenly among the tools.
        row->addWidget(button, 1);
    }
    return bar;
}

// Shown in place of a tool when the configuration has no usable key. It needs no wiring back to
// the panel: once a key is set, the configuration's change signal makes refreshBody() replace it.
QWidget* AIPanelView::buildUnconfiguredView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("unconfiguredView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(16);
    // This stretch and the one at the end share the free height, which keeps the block in the
    // middle.
    column->addStretch(1);
    auto* key = new QLabel;
    tintSymbol(key, QStringLiteral("key"), 36, Theme::Colors::glyph(Theme::Colors::gold));
    column->addWidget(key, 0, Qt::AlignHCenter);
    auto* heading = new QLabel(QStringLiteral("No API key set"));
    heading->setObjectName(QStringLiteral("noKeyTitle"));
    heading->setFont(Theme::serifFont(15, QFont::DemiBold));
    tintText(heading, Theme::Colors::ink);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* message = new QLabel(QStringLiteral("Add a key for your AI provider to use writing assistance."));
    message->setFont(Theme::Typography::caption());
    message->setAlignment(Qt::AlignHCenter);
    message->setWordWrap(true);
    tintText(message, Theme::Colors::sepia);
    column->addWidget(message);
    auto* open = new QPushButton(QStringLiteral("Open Settings"));
    open->setObjectName(QStringLiteral("openSettingsButton"));
    open->setFont(Theme::systemFont(12, QFont::Medium));
    open->setCursor(Qt::PointingHandCursor);
    // Icon and style are set together, as both depend on the appearance: the icon takes the label
    // colour that belongs on a gold button.
    onAppearanceChange(open, [open] {
        open->setIcon(Icons::tinted(QStringLiteral("gear"), prominentLabel(Theme::Colors::gold)));
        styleProminentButton(open, Theme::Colors::gold);
    });
    connect(open, &QPushButton::clicked, this, [] { AppSettingsOpener::open(AppSettingsTab::aiProvider); });
    column->addWidget(open, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Makes the tool without a parent; refreshBody() puts it in the layout, which hands it to the
// panel. The tools work on the view model's assistant rather than on the panel, so deleting one
// leaves the assistant in place.
QWidget* AIPanelView::buildTool(Mode mode) {
    switch (mode) {
        case Mode::chat:
            return new AssistantChatView(viewModel_->assistant());
        case Mode::assistant:
            return new AIAssistantView(viewModel_->assistant());
        case Mode::feedback:
            return new AIRewriteFeedbackView(viewModel_->assistant());
        case Mode::analysis:
            return new AIAnalysisView(viewModel_->assistant());
        case Mode::dialogue:
            return new DialogueGeneratorView(viewModel_->assistant());
        case Mode::draft:
            return new AIDraftingView(viewModel_->assistant());
    }
    // Only a mode without a case above gets here, and it shows its title in place of a tool.
    auto* placeholder = new QWidget;
    placeholder->setObjectName(toRaw(mode) + QStringLiteral("Tool"));
    Placeholder::fill(placeholder, title(mode));
    return placeholder;
}

// Safe to repeat: it sets the texts again from the view model, and the configuration is connected
// only the first time.
void AIPanelView::refresh() {
    const Mode mode = viewModel_->aiPanelMode();
    title_->setText(title(mode));
    // The mode bar buttons read the mode while painting, so a repaint is all they need to move the
    // gold tile.
    for (QAbstractButton* button : findChildren<ModeBarButton*>()) button->update();
    // The configuration is taken once the panel first opens: creating the AI service is not work for
    // a window's first paint.
    if (!config_ && viewModel_->showAIPanel()) {
        // Since config_ is set here once and never cleared, the connection below is made once,
        // however often the panel opens.
        config_ = &viewModel_->aiConfiguration();
        connect(config_, &AIConfiguration::changed, this, [this] {
            // A changed key or model can alter both the label and the body: removing the key turns
            // the tool into the invitation, while another model changes just the text.
            settingsButton_->setText(activeModelLabel(*config_));
            refreshBody();
        });
    }
    if (config_) settingsButton_->setText(activeModelLabel(*config_));
    refreshBody();
}

// The outer optional says whether there is a body at all, the inner one which. Unset means closed,
// set but empty means the invitation, and a mode means its tool. Going from chat to no key changes
// the inner value from chat to empty, so the two differ and the body is replaced.
void AIPanelView::refreshBody() {
    // Closing, the tool stays while the window's slot slides the panel out; it goes once the slot hides.
    const QWidget* slot = parentWidget();
    while (slot && !slot->inherits("quillory::SlideSlot")) slot = slot->parentWidget();
    // hideEvent() calls again once the slot is hidden, and then the tool is deleted. Without a
    // SlideSlot among the ancestors slot is null and the body goes at once. Reopening during the
    // slide finds builtFor_ unchanged and keeps the same tool.
    if (!viewModel_->showAIPanel() && builtFor_ && slot && slot->isVisible()) return;
    std::optional<std::optional<Mode>> wanted;
    // Assigning an empty inner optional still sets the outer one, so a missing key asks for the
    // invitation and not for an empty panel. The test of config_ covers calls that come before
    // refresh() has taken the configuration.
    if (viewModel_->showAIPanel() && config_)
        wanted = config_->isConfigured() ? std::optional<Mode>(viewModel_->aiPanelMode()) : std::nullopt;
    // An equal builtFor_ is not enough when a body is wanted: body_ is a QPointer and turns null
    // if the widget was destroyed elsewhere, and then it is built again.
    if (wanted == builtFor_ && (body_ || !wanted)) return;
    // The old tool goes now: a reply it still waits for finds no one to tell.
    delete body_;
    // Recorded before the early return, so that a closed panel counts as having no body and the
    // next opening builds one.
    builtFor_ = wanted;
    if (!wanted) return;
    // The first star reaches the inner optional, whose emptiness picks the invitation; the second
    // reads the mode.
    body_ = *wanted ? buildTool(**wanted) : buildUnconfiguredView();
    bodyHolder_->addWidget(body_);
}

// Finishes a close that refreshBody() had put off. If the panel is hidden while still open, for
// instance along with its window, the wanted body equals the built one and stays.
void AIPanelView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    refreshBody();
}

// The paper under everything: the half-transparent mode bar and the dividers are tinted over it.
void AIPanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::paper.color());
}

}  // namespace quillory

#include "moc_AIPanelView.cpp"
