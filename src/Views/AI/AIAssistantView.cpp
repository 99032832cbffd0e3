/*
 * Lets the writer pick one of six analysis modes, send a request and read the reply. A tile sets
 * selectedMode_ through selectMode(), the button runs analyzeContent(), and the settled future
 * reaches setResponse() as text, which chooses between placeholder and reply. refresh() brings
 * tiles, fields, button and hint into line with the mode, the loading flag, the scene and the
 * typed question, so a change to one of these is followed by a call to it, and the widgets must
 * exist before the first. ModeButton paints its own tile from measures shared with its size hint.
 */
#include "Views/AI/AIAssistantView.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/AI/AIToolParts.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Holds plain literals so that the table can be constexpr; buildModeSelector() turns them into
// QString. `name` is read as Latin-1 and the other texts as UTF-8, so characters beyond ASCII
// belong only in the latter.
struct Tile {
    AIMode mode;
    const char* name;  // for the tile's object name
    const char* icon;
    const char* title;
    const char* description;
};

// Display order: the question comes last here.
constexpr Tile kTiles[] = {
    {AIMode::polish, "polish", "sparkles", "Polish Prose", "Improve word choice, flow, and style"},
    {AIMode::plot, "plot", "chart.line.uptrend.xyaxis", "Plot Development",
     "Analyze stakes, pacing, and coherence"},
    {AIMode::character, "character", "person.fill", "Character Analysis",
     "Review depth, motivation, and voice"},
    {AIMode::consistency, "consistency", "checkmark.circle", "Consistency Check",
     "Find plot holes and continuity errors"},
    {AIMode::location, "location", "map", "Location Development", "Enhance worldbuilding and atmosphere"},
    {AIMode::question, "question", "questionmark.circle", "Ask a Question",
     "Get answers about your manuscript"},
};

QWidget* thinDivider() {
    return AIToolParts::line(Theme::Colors::sepia, 0.12);
}

// Upper case with letter tracking, as the section labels are drawn.
QLabel* trackedLabel(const QString& text, QFont font, double tracking) {
    // `font` is a copy, so these changes stay with this label. Upper case is a matter of drawing:
    // text() still returns "Analysis Mode" while the screen shows ANALYSIS MODE.
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    auto* label = new QLabel(text);
    label->setFont(font);
    tintText(label, Theme::Colors::sepia);
    return label;
}

// Pixel measures of a tile. The text starts at 12 + 28 + 12 = 52, and on a tile 200 wide it has
// 200 - 52 - 12 = 136 to fill.
constexpr int kTilePadX = 12, kTilePadY = 8, kIconColumn = 28, kTileSpacing = 12;

}  // namespace

// --- ModeButton ---

ModeButton::ModeButton(AIMode mode, const QString& icon, const QString& title, const QString& description,
                       QWidget* parent)
    : QAbstractButton(parent), mode_(mode), icon_(icon), title_(title), description_(description) {
    // The title is painted by hand and the button's own text() stays empty, so a screen reader
    // depends on these two lines. With TabFocus a click does not take the keyboard from a text
    // field. The fixed vertical policy holds the tile at the height of sizeHint(), while its width
    // follows the panel.
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ModeButton::setSelected(bool selected) {
    // refresh() calls this on each tile, even after a keystroke in the question field; the early
    // return limits repainting to tiles whose state has changed.
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize ModeButton::sizeHint() const {
    // Fonts and the gap of 3 must match paintEvent(). With font heights of, say, 16 and 13 the
    // text block is 16 + 3 + 13 = 32 and the tile 8 + 32 + 8 = 48. The floor of 20 keeps room for
    // the 16-pixel symbol should the fonts be very small.
    const int titleHeight = QFontMetrics(Theme::systemFont(13, QFont::DemiBold)).height();
    const int descriptionHeight = QFontMetrics(Theme::systemFont(11)).height();
    return {200, kTilePadY * 2 + std::max(titleHeight + 3 + descriptionHeight, 20)};
}

bool ModeButton::event(QEvent* event) {
    // The helper gets the full texts, since the painted ones may be elided. If it returns false,
    // the event goes on to the base class like any other.
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {title_, description_}))
        return true;
    return QAbstractButton::event(event);
}

void ModeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its path, so the path is moved in by half a pixel to keep
    // the outline inside the widget and on whole pixels. On a tile 200 wide it runs from 0.5 to
    // 199.5, and the strokes cover 0 to 1 and 199 to 200.
    const QRectF tile = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor slate = Theme::Colors::slate.color();
    painter.setBrush(selected_ ? slate : Theme::Colors::parchment.color(0.6));
    painter.setPen(QPen(selected_ ? slate : Theme::Colors::sepia.color(0.15), 1));
    painter.drawRoundedRect(tile, 6, 6);

    const QColor onLeather = Theme::Colors::inkOnLeather.color();
    // Tinted at each paint, as the colour depends on both the selection and the current
    // appearance. The size is in logical pixels; the device pixel ratio asks for a pixmap sharp
    // enough for a scaled screen.
    const QPixmap symbol =
        Icons::tinted(icon_, selected_ ? onLeather : Theme::Colors::glyph(Theme::Colors::slate).color())
            .pixmap(QSize(16, 16), devicePixelRatioF());
    // Centred in the icon column, the symbol starts at 12 + (28 - 16) / 2 = 18. InkAreas is given
    // the same rectangle, so move both together.
    painter.drawPixmap(kTilePadX + (kIconColumn - 16) / 2, (height() - 16) / 2, symbol);
    InkAreas::note(painter, QRectF(kTilePadX + (kIconColumn - 16) / 2, (height() - 16) / 2, 16, 16), {});

    const int textLeft = kTilePadX + kIconColumn + kTileSpacing;
    const int textWidth = width() - textLeft - kTilePadX;
    const QFont titleFont = Theme::systemFont(13, QFont::DemiBold);
    const QFont descriptionFont = Theme::systemFont(11);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int descriptionHeight = QFontMetrics(descriptionFont).height();
    // Centres title, gap and description as one block. With the example heights from sizeHint()
    // this gives back the vertical padding: (48 - 16 - 3 - 13) / 2 = 8.
    const int top = (height() - titleHeight - 3 - descriptionHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(selected_ ? onLeather : Theme::Colors::ink.color());
    // InkAreas receives this elided string too, so it is told what is on the screen and not the
    // full title.
    const QString title = elidedText(QFontMetrics(titleFont), title_, Qt::ElideRight, textWidth);
    painter.drawText(QRect(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    InkAreas::noteText(painter, QRect(textLeft, top, textWidth, titleHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(descriptionFont);
    painter.setPen(selected_ ? Theme::Colors::inkOnLeather.color(0.75) : Theme::Colors::sepia.color());
    const QString description =
        elidedText(QFontMetrics(descriptionFont), description_, Qt::ElideRight, textWidth);
    const QRect descriptionArea(textLeft, top + titleHeight + 3, textWidth, descriptionHeight);
    painter.drawText(descriptionArea, Qt::AlignLeft | Qt::AlignVCenter, description);
    InkAreas::noteText(painter, descriptionArea, Qt::AlignLeft | Qt::AlignVCenter, description);
}

// --- AIAssistantView ---

AIAssistantView::AIAssistantView(AIArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("aIAssistantView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The tool as a whole scrolls once the panel is shorter than the six tiles, a mode's field and the
    // least of the response area: squeezed instead, the tiles would lose their titles.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("assistantContent"));
    content->setAutoFillBackground(false);
    QScrollArea* whole = AIToolParts::verticalScroll(QStringLiteral("assistantScroll"), content);
    // A viewport that filled its own background would cover the parchment laid down in
    // paintEvent().
    whole->viewport()->setAutoFillBackground(false);
    outer->addWidget(whole);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The three build calls must come before refresh(), which uses the tiles, both input blocks,
    // the button and the hint without checking for null. Only the response area has a stretch, so
    // it takes the spare height.
    column->addWidget(buildModeSelector());
    column->addWidget(thinDivider());
    column->addWidget(buildInputArea());
    column->addWidget(thinDivider());
    column->addWidget(buildResponseArea(), 1);

    // A new selection affects the button and the hint; a reply already on the screen stays, as
    // refresh() does not touch it.
    followFields(this, viewModel, {AIArea::Field::selectedScene}, [this] { refresh(); });
    refresh();
}

QWidget* AIAssistantView::buildModeSelector() {
    auto* selector = new QWidget;
    selector->setObjectName(QStringLiteral("modeSelector"));
    auto* column = new QVBoxLayout(selector);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(12);
    auto* heading =
        trackedLabel(QStringLiteral("Analysis Mode"), Theme::Typography::cardSectionHeader(), 0.5);
    heading->setContentsMargins(12, 0, 12, 0);
    column->addWidget(heading);
    auto* tiles = new QVBoxLayout;
    tiles->setContentsMargins(8, 0, 8, 0);
    tiles->setSpacing(6);
    for (const Tile& t : kTiles) {
        auto* tile = new ModeButton(t.mode, QString::fromUtf8(t.icon), QString::fromUtf8(t.title),
                                    QString::fromUtf8(t.description));
        tile->setObjectName(QStringLiteral("modeButton_") + QLatin1String(t.name));
        // The mode is copied into the handler because `t` exists only during the loop. No tile is
        // marked as selected here; that is left to refresh(), which goes through tiles_.
        connect(tile, &QAbstractButton::clicked, this, [this, mode = t.mode] { selectMode(mode); });
        tiles_.append(tile);
        tiles->addWidget(tile);
    }
    column->addLayout(tiles);
    return selector;
}

// Both text fields are created at once and kept; refresh() shows the one that belongs to the mode,
// or neither. Text typed into a field therefore survives a switch to another mode and back.
QWidget* AIAssistantView::buildInputArea() {
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("inputArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    questionBlock_ = new QWidget;
    auto* questionColumn = new QVBoxLayout(questionBlock_);
    questionColumn->setContentsMargins(0, 0, 0, 0);
    questionColumn->setSpacing(8);
    questionColumn->addWidget(
        trackedLabel(QStringLiteral("Your Question"), Theme::systemFont(12, QFont::DemiBold), 0.4));
    question_ = new QPlainTextEdit;
    question_->setObjectName(QStringLiteral("customQuestion"));
    question_->setAccessibleName(QStringLiteral("Your Question"));
    question_->setFont(Theme::Typography::body());
    question_->setMinimumHeight(80);
    question_->setMaximumHeight(120);
    // Tab moves to the next control instead of entering a tab character, so the field can be left
    // by keyboard.
    question_->setTabChangesFocus(true);
    onAppearanceChange(question_, [edit = question_] {
        // The colours are fixed strings in the sheet, so it is built again for a new appearance.
        // The border is written as #AARRGGBB because plain name() would drop its alpha.
        edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                           " border-radius: 6px; padding: 8px; }")
                                .arg(Theme::Colors::paper.color().name(), Theme::Colors::ink.color().name(),
                                     Theme::Colors::edge.color().name(QColor::HexArgb)));
    });
    // An empty question disables the button, so its state is worked out again as the writer types.
    connect(question_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    questionColumn->addWidget(question_);
    column->addWidget(questionBlock_);

    // Location Development works from the writer's description of a place, not from the scene.
    locationBlock_ = new QWidget;
    auto* locationColumn = new QVBoxLayout(locationBlock_);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(8);
    locationColumn->addWidget(
        trackedLabel(QStringLiteral("Location to Develop"), Theme::systemFont(12, QFont::DemiBold), 0.4));
    locationPrompt_ = new QPlainTextEdit;
    locationPrompt_->setObjectName(QStringLiteral("locationPrompt"));
    locationPrompt_->setAccessibleName(QStringLiteral("Location to Develop"));
    locationPrompt_->setPlaceholderText(
        QStringLiteral("Describe the place: its name, what happens there, the mood you want..."));
    locationPrompt_->setFont(Theme::Typography::body());
    locationPrompt_->setMinimumHeight(80);
    locationPrompt_->setMaximumHeight(120);
    locationPrompt_->setTabChangesFocus(true);
    // Repeats the sheet of the question field; a change of look has to be made in both places.
    onAppearanceChange(locationPrompt_, [edit = locationPrompt_] {
        edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                           " border-radius: 6px; padding: 8px; }")
                                .arg(Theme::Colors::paper.color().name(), Theme::Colors::ink.color().name(),
                                     Theme::Colors::edge.color().name(QColor::HexArgb)));
    });
    locationColumn->addWidget(locationPrompt_);
    column->addWidget(locationBlock_);

    analyzeButton_ = new QPushButton(QStringLiteral("Analyze Current Scene"));
    analyzeButton_->setObjectName(QStringLiteral("analyzeButton"));
    analyzeButton_->setAccessibleName(QStringLiteral("Analyze Current Scene"));
    analyzeButton_->setFont(Theme::systemFont(14, QFont::DemiBold));
    analyzeButton_->setCursor(Qt::PointingHandCursor);
    analyzeButton_->setMinimumHeight(34);
    onAppearanceChange(analyzeButton_, [button = analyzeButton_] {
        button->setIcon(
            Icons::tinted(QStringLiteral("wand.and.stars"), prominentLabel(Theme::Colors::slate)));
        styleProminentButton(button, Theme::Colors::slate);
    });
    connect(analyzeButton_, &QPushButton::clicked, this, [this] { analyzeContent(); });
    spinner_ = new BusyIndicator(16);
    spinner_->setColor(Qt::white);
    spinner_->hide();
    // The layout sits on the button itself and centres the spinner where the label otherwise
    // stands.
    auto* spinnerRow = new QHBoxLayout(analyzeButton_);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addWidget(spinner_, 0, Qt::AlignCenter);
    column->addWidget(analyzeButton_, 0, Qt::AlignHCenter);

    // One widget around symbol and text lets refresh() switch both with a single call; the
    // stretches on either side centre them.
    hint_ = new QWidget;
    hint_->setObjectName(QStringLiteral("selectSceneHint"));
    auto* hintRow = new QHBoxLayout(hint_);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(5);
    auto* hintSymbol = new QLabel;
    tintSymbol(hintSymbol, QStringLiteral("doc.text"), 11, Theme::Colors::inkDust);
    auto* hintText = new QLabel(QStringLiteral("Select a scene to analyze"));
    hintText->setFont(Theme::systemFont(12));
    tintText(hintText, Theme::Colors::text(Theme::Colors::inkDust));
    hintRow->addStretch(1);
    hintRow->addWidget(hintSymbol);
    hintRow->addWidget(hintText);
    hintRow->addStretch(1);
    column->addWidget(hint_);
    return area;
}

QWidget* AIAssistantView::buildResponseArea() {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("responseArea"));
    // The page takes the viewport's width, so long text wraps and the reply grows downwards. With
    // the horizontal bar off, a line that did not wrap could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(160);
    auto* page = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::paper, 1), 0);
    // setResponse() picks the faces by index, 0 for the placeholder and 1 for the reply, so the
    // two addWidget() calls on this stack must keep their order.
    responseFaces_ = new QStackedWidget(page);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addWidget(responseFaces_);

    // Nothing yet.
    auto* idle = new QWidget;
    idle->setObjectName(QStringLiteral("responsePlaceholder"));
    auto* idleColumn = new QVBoxLayout(idle);
    idleColumn->setContentsMargins(40, 40, 40, 40);
    idleColumn->setSpacing(20);
    idleColumn->addStretch(1);
    auto* bubble = new QLabel;
    tintSymbol(bubble, QStringLiteral("text.bubble"), 56, Theme::Colors::inkDust, 0.4);
    idleColumn->addWidget(bubble, 0, Qt::AlignHCenter);
    auto* idleTexts = new QVBoxLayout;
    idleTexts->setSpacing(8);
    auto* idleTitle = new QLabel(QStringLiteral("AI feedback will appear here"));
    idleTitle->setFont(Theme::serifFont(15));
    idleTitle->setAlignment(Qt::AlignHCenter);
    idleTitle->setWordWrap(true);
    tintText(idleTitle, Theme::Colors::sepia);
    auto* idleHint = new QLabel(QStringLiteral("Select a mode and click 'Analyze' to get started"));
    idleHint->setFont(Theme::Typography::caption());
    idleHint->setAlignment(Qt::AlignHCenter);
    idleHint->setWordWrap(true);
    tintText(idleHint, Theme::Colors::text(Theme::Colors::inkDust));
    idleTexts->addWidget(idleTitle);
    idleTexts->addWidget(idleHint);
    idleColumn->addLayout(idleTexts);
    idleColumn->addStretch(1);
    responseFaces_->addWidget(idle);

    // A reply or an error.
    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("responseResult"));
    auto* resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(20, 20, 20, 20);
    resultColumn->setSpacing(12);
    QHBoxLayout* header =
        AIToolParts::resultHeader(QStringLiteral("sparkles"), QStringLiteral("AI Feedback"));
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setText(QStringLiteral("Clear"));
    clear->setAccessibleName(QStringLiteral("Clear"));
    clear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFont(Theme::systemFont(12));
    onAppearanceChange(clear, [clear] {
        const QColor sepia = Theme::Colors::sepia.color();
        clear->setIcon(Icons::tinted(QStringLiteral("trash"), sepia));
        clear->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; color: %1; }")
                .arg(sepia.name()));
    });
    // Clearing is the same as an empty response: the placeholder returns, and this button, being
    // on the reply's face, goes out of sight with it.
    connect(clear, &QToolButton::clicked, this, [this] { setResponse(QString()); });
    header->addWidget(clear);
    resultColumn->addLayout(header);
    resultColumn->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));
    responseView_ = new MarkdownView(true);
    responseView_->setObjectName(QStringLiteral("responseView"));
    responseView_->setFont(Theme::systemFont(14));
    // Text and code colours are fixed values in the sheet and are worked out again for a new
    // appearance. The tint behind code is slate at 8 percent, and its alpha is kept only by the
    // HexArgb form.
    onAppearanceChange(responseView_, [view = responseView_] {
        view->setBaseStyleSheet(
            QStringLiteral("body { color: %1; } code { font-family: monospace; background-color: %2; }")
                .arg(Theme::Colors::ink.color().name(),
                     Theme::Colors::slate.color(0.08).name(QColor::HexArgb)));
    });
    resultColumn->addWidget(responseView_);
    resultColumn->addStretch(1);
    responseFaces_->addWidget(result);

    scroll->setWidget(page);
    return scroll;
}

// Changes the mode alone: typed texts, a reply on show and a request under way are left as they
// are.
void AIAssistantView::selectMode(AIMode mode) {
    selectedMode_ = mode;
    refresh();
}

void AIAssistantView::setResponse(const QString& response) {
    response_ = response;
    // An empty response is not passed to the view; the old text stays there unseen behind the
    // placeholder until the next reply overwrites it. A reply that arrives empty ends at the
    // placeholder too.
    if (!response_.isEmpty()) responseView_->setMarkdownText(response_);
    responseFaces_->setCurrentIndex(response_.isEmpty() ? 0 : 1);
}

void AIAssistantView::analyzeContent() {
    // refresh() already disables the button without a scene; this repeats the condition where the
    // request is made, and it holds for each mode, location included.
    if (!viewModel_->selectedScene()) return;
    // The flag must be set before refresh(), which then disables the button, so a second click
    // cannot start another request. The old reply is cleared so that it is not taken for the
    // answer to the new one.
    isLoading_ = true;
    setResponse(QString());
    refresh();
    // Stays without a value for the four modes that have no field, which is distinct from an empty
    // string. Mode and text are read now, so switching tiles or typing later does not alter the
    // request already sent.
    std::optional<QString> question;
    if (selectedMode_ == AIMode::question) question = question_->toPlainText();
    if (selectedMode_ == AIMode::location) question = locationPrompt_->toPlainText();
    whenSettled(this, viewModel_->askWritingAssistant(selectedMode_, question),
                [this](QFuture<QString> settled) {
                    QString text;
                    // result() rethrows what the request stored. Turning a std::exception into
                    // text lets a failure reach the screen the same way as a reply; if it escaped
                    // here, the lines below would be skipped and isLoading_ would stay set.
                    try {
                        text = settled.result();
                    } catch (const std::exception& error) {
                        text = QStringLiteral("Error: ") + errorText(error);
                    }
                    // Reset before refresh(), which reads the flag to bring back the label and
                    // enable the button.
                    isLoading_ = false;
                    setResponse(text);
                    refresh();
                });
}

void AIAssistantView::refresh() {
    // Works from the current state and not from what has changed, so callers need not say why they
    // call. One tile ends up selected, since a mode appears only once in kTiles.
    for (ModeButton* tile : tiles_) tile->setSelected(tile->mode() == selectedMode_);
    const bool asking = selectedMode_ == AIMode::question;
    questionBlock_->setVisible(asking);
    locationBlock_->setVisible(selectedMode_ == AIMode::location);
    const bool hasScene = viewModel_->selectedScene().has_value();
    // Only question mode looks at its field. With a scene and no request under way, "" keeps the
    // button disabled and "Why?" enables it; the text is not trimmed, so a single blank counts as
    // a question.
    analyzeButton_->setEnabled(!isLoading_ && hasScene && !(asking && question_->toPlainText().isEmpty()));
    // While loading the spinner takes the label's place; the button keeps its size.
    const QSize size = analyzeButton_->sizeHint();
    analyzeButton_->setText(isLoading_ ? QString() : QStringLiteral("Analyze Current Scene"));
    analyzeButton_->setIcon(
        isLoading_ ? QIcon()
                   : Icons::tinted(QStringLiteral("wand.and.stars"), prominentLabel(Theme::Colors::slate)));
    if (isLoading_) analyzeButton_->setMinimumWidth(size.width());
    spinner_->setVisible(isLoading_);
    // Depends on the scene alone: a button disabled by loading or by an empty question does not
    // bring up the hint.
    hint_->setVisible(!hasScene);
}

void AIAssistantView::paintEvent(QPaintEvent*) {
    // Lays parchment under the whole tool; the response page covers its own part with paper.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::parchment.color());
}

}  // namespace quillory

#include "moc_AIAssistantView.cpp"
