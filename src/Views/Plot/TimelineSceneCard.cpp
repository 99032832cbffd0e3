/*
 * Shows one scene of the timeline as a card that opens the scene on click or key press, with a
 * clock button for editing its story date. setScene supplies the data, layoutFor measures it, and
 * paintEvent draws it in the same order and with the same gaps, so a change to one of these two
 * needs the same change in the other. The date form is built the first time it is opened and then
 * reused, filled again from the scene or from a date that failed to save. Saving and clearing both
 * end in storeStoryDate, which hides the form only on success.
 */
#include "Views/Plot/TimelineSceneCard.h"

#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/TextLines.h"
#include "Views/Plot/TimelineColumns.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// These measures are shared by layoutFor, paintEvent and resizeEvent, so text, height and clock
// move together when one changes.
constexpr int kInset = 10;
constexpr int kSpacing = 6;
constexpr int kDot = 7;
constexpr int kButton = 22;
constexpr int kButtonInset = 6;
// Room under and beside the card for its shadow.
constexpr int kShadowSide = 2;
// Part of the widget's height but not of the card: layoutFor adds it and paintEvent takes it off
// again.
constexpr int kShadowBelow = 6;

QFont titleFont() {
    return Theme::serifFont(12, QFont::DemiBold);
}

// A symbol drawn in one colour, kept: cards repaint on every hover.
QPixmap symbolPixmap(const QString& symbol, const QColor& color, int size, qreal ratio) {
    static QHash<QString, QPixmap> drawn;
    // Everything that alters the pixels is in the key, the device ratio included, so a move to a
    // sharper screen draws a new pixmap.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(symbol).arg(color.rgba()).arg(size).arg(ratio);
    auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    QPixmap pixmap = Icons::tinted(symbol, color).pixmap(QSize(size, size), ratio);
    // The store is emptied whole once it holds more than 64, which bounds it while colours and
    // ratios change. Pixmaps already returned stay valid, because QPixmap shares its data by
    // reference count.
    if (drawn.size() > 64) drawn.clear();
    return drawn.insert(key, pixmap).value();
}

// Ungrouped, unlike a chapter's count.
QString wordsText(const Scene& scene) {
    return QStringLiteral("%1 words").arg(scene.wordCount);
}

// An indicator: each side reaches the symbol floor on the card.
QColor statusColor(ContentStatus status) {
    // Draft breaks out to the final return, which also serves a value outside the enum.
    switch (status) {
        case ContentStatus::revision:
            return Theme::Colors::glyph(Theme::Colors::gold);
        case ContentStatus::complete:
            return Theme::Colors::glyph(Theme::Colors::forest);
        case ContentStatus::cut:
            return Theme::Colors::glyph(Theme::Colors::inkDust);
        case ContentStatus::draft:
            break;
    }
    return Theme::Colors::glyph(Theme::Colors::dustyRose);
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::systemFont(11, QFont::Medium));
    tintText(label, Theme::Colors::sepia);
    return label;
}

}  // namespace

// --- StoryDateButton ---

StoryDateButton::StoryDateButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("storyDateButton"));
    setAccessibleName(QStringLiteral("Story Time"));
    setToolTip(QStringLiteral("Story Time"));
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kButton, kButton);
}

// Repaints only on a real change, as setScene calls this for every update.
void StoryDateButton::setDated(bool dated) {
    if (dated_ == dated) return;
    dated_ = dated;
    update();
}

void StoryDateButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = withOpacity(Theme::Colors::vellum, 0.7);
    // A thin clock: its colours reach the text floor, so that as drawn it clears the symbol one.
    const QColor color = Theme::Colors::text(dated_ ? Theme::Colors::gold : Theme::Colors::inkDust).color();
    // Face, colour and filled state all belong in the key, because the drawing below depends on
    // each; the size and ratio are passed beside it.
    const QString key =
        QStringLiteral("storyDateButton/%1/%2/%3").arg(face.rgba()).arg(color.rgba()).arg(dated_);
    const qreal ratio = devicePixelRatioF();
    painter.drawPixmap(0, 0, cachedDrawing(key, size(), ratio, [&](QPainter& p) {
                           const QRectF area(0, 0, width(), height());
                           p.setRenderHint(QPainter::Antialiasing);
                           p.setPen(Qt::NoPen);
                           p.setBrush(face);
                           p.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
                           constexpr int symbol = 12;
                           p.drawPixmap(
                               QPoint((width() - symbol) / 2, (height() - symbol) / 2),
                               symbolPixmap(dated_ ? QStringLiteral("clock.fill") : QStringLiteral("clock"),
                                            color, symbol, ratio));
                       }));
    // With room around the filled clock, so that the face, not the clock, is measured as its ground.
    constexpr int symbol = 12;
    InkAreas::note(
        painter,
        QRect((width() - symbol) / 2, (height() - symbol) / 2, symbol, symbol).adjusted(-3, -3, 3, 3), {});
}

// --- TimelineSceneCard ---

TimelineSceneCard::TimelineSceneCard(OutlineArea& viewModel, const Scene& scene, const Chapter& chapter,
                                     QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      dateButton_(new StoryDateButton(this)),
      hover_(this, 0.0, [this](const double&) { update(); }) {
    setObjectName(QStringLiteral("timelineSceneCard"));
    setFocusPolicy(Qt::StrongFocus);
    markBoardCard(this);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(dateButton_, &QAbstractButton::clicked, this, &TimelineSceneCard::openStoryDatePopover);
    // Comes last because setScene already uses the date button.
    setScene(scene, chapter);
}

void TimelineSceneCard::setScene(const Scene& scene, const Chapter& chapter) {
    // A card reused for another scene must not keep the last one's date form open.
    if (popover_ && scene.id != scene_.id) popover_->hide();
    // An untitled scene is named as the chapter list names it.
    const QString title = sceneDisplayTitle(scene);
    // Compared before scene_ is overwritten just below. These are the fields that can change the
    // card's height; status and word count cannot, so a change in those only repaints.
    const bool resized = title != title_ || scene.summary != scene_.summary ||
                         scene.storyDateLabel != scene_.storyDateLabel ||
                         scene.povCharacterId != scene_.povCharacterId;
    scene_ = scene;
    chapter_ = chapter;
    // layoutFor checks only width and POV name, so without this a new title or summary would be
    // drawn with the old line counts.
    if (resized) layout_ = {};
    // Setting an invalid QVariant removes the dynamic property, so a reused card does not keep the
    // id of its former scene.
    setProperty("sceneId", scene.id ? QVariant(*scene.id) : QVariant());
    title_ = title;
    setAccessibleName(title_);
    setAccessibleDescription(wordsText(scene));
    // A label is what counts here: a scene with only a sort key keeps the undated clock.
    dateButton_->setDated(scene.storyDateLabel.has_value());
    if (resized) updateGeometry();
    update();
}

// Looked up afresh on each call, so a renamed character shows at the next paint without setScene.
// The result is empty both when no POV is set and when the character is not in the view model's
// list.
std::optional<QString> TimelineSceneCard::povName() const {
    if (!scene_.povCharacterId) return std::nullopt;
    for (const Character& character : viewModel_.characters())
        if (character.id == scene_.povCharacterId) return character.name;
    return std::nullopt;
}

const TimelineSceneCard::Layout& TimelineSceneCard::layoutFor(int width,
                                                              const std::optional<QString>& pov) const {
    // The POV name is part of the check because it can change in the view model without setScene
    // being called. The returned reference is to the one kept layout, which a call with another
    // width overwrites; paintEvent therefore takes a copy.
    if (layout_.width == width && layout_.pov == pov) return layout_;
    Layout layout;
    layout.width = width;
    layout.pov = pov;
    // At a width of 200 the card is 196 and its text 176 wide, and the title gets 176 - 7 - 6 - 16
    // = 147. The lower limits of 1 keep a very narrow card from asking for a negative width.
    const int cardWidth = width - 2 * kShadowSide;
    layout.textWidth = std::max(1, cardWidth - 2 * kInset);
    // The title keeps clear of the clock over the corner.
    layout.titleWidth = std::max<qreal>(1, layout.textWidth - kDot - kSpacing - (kButton - kButtonInset));
    // An empty title still takes one line and a long one is held to two.
    layout.titleLines = std::max(1, textLineCount(title_, titleFont(), layout.titleWidth, 2));
    const QFont caption = Theme::Typography::caption();
    // With a count of 0 the summary and the gap above it are left out, here and in paintEvent.
    layout.summaryLines = textLineCount(scene_.summary, caption, layout.textWidth, 3);
    // Each text as tall as painted: a POV or summary in Thai or Devanagari stands taller than a Latin line.
    const auto linesHeight = [](const QString& text, const QFont& font, qreal room, int lines) {
        return std::max<qreal>(QFontMetricsF(font).height(), textLinesHeight(text, font, room, lines));
    };
    // From here on the sum follows the y steps of paintEvent, block by block. A gap is added only
    // together with its block, so a missing POV, summary or date leaves no hole.
    qreal height = kInset + linesHeight(title_, titleFont(), layout.titleWidth, layout.titleLines);
    if (pov) {
        // The symbol's size follows the caption font and is cut to whole points; paintEvent
        // repeats this, and the text's width depends on it.
        const int symbol = int(QFontMetricsF(caption).height() - 3);
        height += kSpacing + linesHeight(*pov, caption, layout.textWidth - symbol - 4, 1);
    }
    if (layout.summaryLines > 0)
        height += kSpacing + textLinesHeight(scene_.summary, caption, layout.textWidth, layout.summaryLines);
    // A label that is present but empty gets no row, although setScene counts it as dated.
    if (scene_.storyDateLabel && !scene_.storyDateLabel->isEmpty())
        height += kSpacing + 2 +
                  linesHeight(*scene_.storyDateLabel, Theme::systemFont(10), layout.textWidth - 9 - 3, 1);
    // The word count always has its row, even at 0 words, followed by the inset at the bottom.
    height += kSpacing + 2 + QFontMetricsF(Theme::systemFont(9)).height() + kInset;
    // Rounded up, since font heights are fractional and rounding down could cut the last row.
    layout.height = int(std::ceil(height)) + kShadowBelow;
    layout_ = layout;
    return layout_;
}

int TimelineSceneCard::heightForWidth(int width) const {
    return layoutFor(width, povName()).height;
}

QSize TimelineSceneCard::sizeHint() const {
    // Before the first resize there may be no width to measure with, so 200 stands in.
    const int width = this->width() > 0 ? this->width() : 200;
    return {width, heightForWidth(width)};
}

void TimelineSceneCard::resizeEvent(QResizeEvent*) {
    // Measured from the card's right edge, which lies kShadowSide inside the widget, so the clock
    // stays in the corner at any width.
    dateButton_->move(width() - kShadowSide - kButtonInset - kButton, kButtonInset);
}

bool TimelineSceneCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this,
                            {title_, povName().value_or(QString()), scene_.summary,
                             scene_.storyDateLabel.value_or(QString())}))
        return true;
    // Reached for every other event, and for a tool tip when the helper had nothing to show.
    return QWidget::event(event);
}

void TimelineSceneCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QString> pov = povName();
    // Uses the same POV value as the drawing below, so the measured rows and the painted rows
    // agree within one paint.
    const Layout layout = layoutFor(width(), pov);
    const QRectF card(kShadowSide, 0, width() - 2 * kShadowSide, height() - kShadowBelow);

    // A soft shadow of ink, 3 below the card.
    const QColor ink = Theme::Colors::ink.color();
    const auto background = [&](const QColor& face) {
        // The ink is in the key because the shadow is drawn with it; the full size goes to the
        // cache separately.
        const QString key =
            QStringLiteral("timelineCard/%1/%2/%3").arg(face.rgba()).arg(ink.rgba()).arg(card.height());
        return cachedDrawing(key, size(), devicePixelRatioF(), [&](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            // Three faint shapes lie over each other, the largest first, so the shadow is densest
            // near the card and fades outwards. Where all three overlap they cover about 11.5
            // percent (1 - 0.96 cubed).
            for (int step = 3; step >= 1; --step) {
                p.setBrush(withOpacity(ink, 0.04));
                p.drawRoundedRect(card.translated(0, 3).adjusted(-step + 1, -step + 2, step - 1, step - 1),
                                  10 + step, 10 + step);
            }
            p.setBrush(face);
            p.drawRoundedRect(card, 10, 10);
        });
    };
    // The hovered face eases in over the idle one: two kept drawings, however far the ease has come.
    const double hover = hover_.value();
    // At rest only one of the two faces is drawn. Halfway through the ease, at 0.5, the hovered
    // face lies at half strength over the idle one.
    if (hover < 1) painter.drawPixmap(0, 0, background(Theme::Colors::parchment.color()));
    if (hover > 0) {
        painter.setOpacity(hover);
        painter.drawPixmap(0, 0, background(Theme::Colors::vellum.color()));
        // Without this reset the texts and symbols below would be drawn at the hover's opacity.
        painter.setOpacity(1);
    }

    const qreal left = card.left() + kInset;
    // The running top of the next block: each block adds its own gap first and then the height it
    // drew.
    qreal y = kInset;
    const QFont title = titleFont();
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusColor(scene_.status));
    // Set 4 below the title's top, which brings the dot near the middle of the first line and not
    // of the whole title.
    painter.drawEllipse(QRectF(left, y + 4, kDot, kDot));
    // Room around the dot, so that the card is measured as its ground.
    InkAreas::note(painter, QRectF(left, y + 4, kDot, kDot).adjusted(-3, -3, 3, 3), {});
    painter.setPen(Theme::Colors::ink.color());
    y += drawTextLines(&painter, QPointF(left + kDot + kSpacing, y), layout.titleWidth, title_, title,
                       layout.titleLines);

    const QFont caption = Theme::Typography::caption();
    const qreal ratio = devicePixelRatioF();
    if (pov) {
        y += kSpacing;
        const QFontMetricsF metrics(caption);
        const QColor sepia = Theme::Colors::sepia;
        // Must equal the size used in layoutFor, or the name would be cut at another width than
        // the one measured.
        const int symbol = int(metrics.height() - 3);
        // Centres the symbol on the height of the text line beside it.
        const QPointF symbolAt(left, y + (metrics.height() - symbol) / 2);
        painter.drawPixmap(symbolAt, symbolPixmap(QStringLiteral("person"), sepia, symbol, ratio));
        InkAreas::note(painter, QRectF(symbolAt, QSizeF(symbol, symbol)), {});
        painter.setPen(sepia);
        y += drawTextLines(&painter, QPointF(left + symbol + 4, y), layout.textWidth - symbol - 4, *pov,
                           caption, 1);
    }
    if (layout.summaryLines > 0) {
        y += kSpacing;
        painter.setPen(Theme::Colors::text(Theme::Colors::inkDust).color());
        y += drawTextLines(&painter, QPointF(left, y), layout.textWidth, scene_.summary, caption,
                           layout.summaryLines);
    }
    if (scene_.storyDateLabel && !scene_.storyDateLabel->isEmpty()) {
        // The 2 added to the usual gap is in layoutFor's sum as well, as it is for the word count
        // below.
        y += kSpacing + 2;
        const QFont font = Theme::systemFont(10);
        const QFontMetricsF metrics(font);
        constexpr int symbol = 9;
        const QPointF symbolAt(left, y + (metrics.height() - symbol) / 2);
        // Filled: a thin clock this small never reaches its colour.
        painter.drawPixmap(symbolAt, symbolPixmap(QStringLiteral("clock.fill"),
                                                  Theme::Colors::text(Theme::Colors::gold), symbol, ratio));
        InkAreas::note(painter, QRectF(symbolAt, QSizeF(symbol, symbol)).adjusted(-3, -3, 3, 3), {});
        painter.setPen(Theme::Colors::text(Theme::Colors::gold).color());
        y += drawTextLines(&painter, QPointF(left + symbol + 3, y), layout.textWidth - symbol - 3,
                           *scene_.storyDateLabel, font, 1);
    }
    y += kSpacing + 2;
    const QFont words = Theme::systemFont(9);
    painter.setFont(words);
    painter.setPen(Theme::Colors::sepia.color());
    const QString count = wordsText(scene_);
    const QFontMetricsF wordsMetrics(words);
    const QRectF countArea(left, y, layout.textWidth, wordsMetrics.height());
    painter.drawText(countArea, Qt::AlignRight | Qt::AlignVCenter, count);
    // The noted area is narrowed to the text itself: with 176 points of room and a count 50 wide,
    // its left edge moves in by 126.
    InkAreas::note(painter,
                   countArea.adjusted(countArea.width() - wordsMetrics.horizontalAdvance(count), 0, 0, 0),
                   count);
}

void TimelineSceneCard::setHovered(bool hovered) {
    // Repeated calls with the same state do not start the ease again.
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    hover_.animateTo(hovered ? 1.0 : 0.0, Motion::easeInOut(0.15));
}

void TimelineSceneCard::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void TimelineSceneCard::leaveEvent(QEvent*) {
    setHovered(false);
}

void TimelineSceneCard::mousePressEvent(QMouseEvent* event) {
    // Any other button clears the mark, so pressing a second button during a left press cancels
    // the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

// A click needs both press and release of the left button on this card; dragging off before
// letting go cancels it.
void TimelineSceneCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared whatever the outcome, so no later release can count without a press of its own.
    pressed_ = false;
    if (clicked) viewModel_.navigateToSceneFromTimeline(scene_, chapter_);
}

void TimelineSceneCard::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            viewModel_.navigateToSceneFromTimeline(scene_, chapter_);
            // Opened from the keyboard, the scene is written in next.
            if (scene_.id) keyboardIntoSceneText(window(), *scene_.id);
            // Returns without the base class, which would ignore the key and let it travel on to
            // the parent.
            return;
        default:
            // Keys not used here go on to the parents through the base class, for instance to a
            // scroll area.
            QWidget::keyPressEvent(event);
    }
}

// --- The "Story Time" popover ---

void TimelineSceneCard::buildPopover() {
    // A popup window closes by itself on a click outside it. The card is its parent and deletes
    // it, and since closing only hides it, the field pointers set below stay usable for the next
    // opening.
    auto* popover = new QFrame(this, Qt::Popup);
    popover_ = popover;
    popover->setObjectName(QStringLiteral("storyDatePopover"));
    popover->setAccessibleName(QStringLiteral("Story Time"));
    popover->setFrameShape(QFrame::StyledPanel);
    popover->setAutoFillBackground(true);
    onAppearanceChange(popover, [popover] {
        // A palette stores a fixed colour, so it is set inside the callback and not just once.
        QPalette palette = popover->palette();
        palette.setColor(QPalette::Window, Theme::Colors::vellum);
        popover->setPalette(palette);
    });
    popover->setFixedWidth(310);
    auto* column = new QVBoxLayout(popover);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    auto* title = new QWidget(popover);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    titleRow->addWidget(new Decor::SymbolView(QStringLiteral("clock"), Theme::Colors::gold, 14, title));
    auto* titleText = new QLabel(QStringLiteral("Story Time"), title);
    titleText->setFont(Theme::serifFont(13, QFont::DemiBold));
    tintText(titleText, Theme::Colors::ink);
    titleRow->addWidget(titleText);
    titleRow->addStretch();
    column->addWidget(title);

    auto* labelGroup = new QVBoxLayout;
    labelGroup->setSpacing(6);
    labelGroup->addWidget(caption(QStringLiteral("Label"), popover));
    // The fields, the error label and the Save button are kept as members because opening,
    // checking and storing use them later; the other widgets are needed only here.
    labelField_ = new QLineEdit(popover);
    labelField_->setObjectName(QStringLiteral("labelDraft"));
    labelField_->setAccessibleName(QStringLiteral("Label"));
    labelField_->setFont(Theme::systemFont(12));
    labelField_->setPlaceholderText(QStringLiteral("e.g. Day 1, Week 3, Three weeks earlier…"));
    labelGroup->addWidget(labelField_);
    column->addLayout(labelGroup);

    auto* keyGroup = new QVBoxLayout;
    keyGroup->setSpacing(6);
    keyGroup->addWidget(caption(QStringLiteral("Sort Key"), popover));
    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    sortKeyField_ = new QLineEdit(popover);
    sortKeyField_->setObjectName(QStringLiteral("sortKeyDraft"));
    sortKeyField_->setAccessibleName(QStringLiteral("Sort Key"));
    sortKeyField_->setFont(Theme::systemFont(12));
    sortKeyField_->setPlaceholderText(QStringLiteral("0"));
    sortKeyField_->setFixedWidth(70);
    keyRow->addWidget(sortKeyField_);
    auto* hint = new QLabel(QStringLiteral("Negative for flashbacks"), popover);
    hint->setFont(Theme::systemFont(10));
    tintText(hint, Theme::Colors::text(Theme::Colors::inkDust));
    keyRow->addWidget(hint);
    keyRow->addStretch();
    keyGroup->addLayout(keyRow);
    column->addLayout(keyGroup);

    popoverError_ = wrappingLabel(QString(), popover);
    popoverError_->setObjectName(QStringLiteral("storyDateError"));
    popoverError_->setFont(Theme::systemFont(11));
    tintText(popoverError_, Theme::Colors::text(Theme::SystemColors::red));
    // A hidden widget takes no room in the layout, so the form is shorter until a failure is
    // shown.
    popoverError_->hide();
    column->addWidget(popoverError_);

    auto* buttons = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Clear"), popover);
    clear->setObjectName(QStringLiteral("clearStoryDate"));
    clear->setAutoDefault(false);
    styleBorderedButton(clear, Theme::Colors::sepia);
    saveButton_ = new QPushButton(QStringLiteral("Save"), popover);
    saveButton_->setObjectName(QStringLiteral("saveStoryDate"));
    saveButton_->setAutoDefault(false);
    QPushButton* save = saveButton_;
    styleProminentButton(save, Theme::Colors::gold);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    connect(clear, &QPushButton::clicked, this, &TimelineSceneCard::clearStoryDate);
    connect(saveButton_, &QPushButton::clicked, this, &TimelineSceneCard::saveStoryDate);
    // Connected once the Save button exists, since validateSortKey enables and disables it.
    connect(sortKeyField_, &QLineEdit::textChanged, this, &TimelineSceneCard::validateSortKey);
}

namespace {
QString storyDateNotSaved() {
    return QStringLiteral("The story date could not be saved.");
}
}  // namespace

void TimelineSceneCard::openStoryDatePopover() {
    if (!popover_) buildPopover();
    // A date the library refused comes back as typed, with its failure.
    const std::optional<OutlineArea::StoryDate> kept =
        scene_.id ? viewModel_.keptStoryDate(*scene_.id) : std::nullopt;
    // A kept date replaces the stored one as a whole: if it has no label, the field is empty even
    // when the scene has one. The sort key below follows the same rule.
    const std::optional<QString> label = kept ? kept->label : scene_.storyDateLabel;
    const std::optional<qint64> key = kept ? kept->sortKey : scene_.storySortKey;
    labelField_->setText(label.value_or(QString()));
    sortKeyField_->setText(key ? QString::number(*key) : QString());
    popoverError_->setText(storyDateNotSaved());
    // Set both ways on each opening, so an old failure does not show again on a form with nothing
    // kept.
    popoverError_->setVisible(kept.has_value());
    // Needed besides the signal, because setText emits textChanged only when the text differs, and
    // a reopened form may get the same text.
    validateSortKey();
    // The size must be settled before the position is worked out, as the error line changes the
    // height. Moving before showing avoids a visible jump.
    popover_->adjustSize();
    popover_->move(storyDatePopoverPosition(popover_->frameGeometry().size()));
    popover_->show();
    // The popover must be visible for the field to take the keyboard at once.
    labelField_->setFocus();
}

QPoint TimelineSceneCard::storyDatePopoverPosition(QSize size) const {
    // Beside the clock, towards the card, or past it when the window has no room there; always inside
    // the window, so that no button of the popover is cut by its edge.
    QRect room = window()->geometry();
    if (const QScreen* screen = this->screen()) {
        // Limited to the part of the window that is on the screen. If no part is, the window's own
        // rectangle is kept, so the clamps below still have a real area.
        const QRect visible = room.intersected(screen->availableGeometry());
        if (!visible.isEmpty()) room = visible;
    }
    // In global coordinates, like the window's geometry and the position of a popup.
    const QRect clock(dateButton_->mapToGlobal(QPoint(0, 0)), dateButton_->size());
    // First choice: 4 points left of the clock and centred on its height.
    QPoint at(clock.left() - 4 - size.width(), clock.center().y() - size.height() / 2);
    // With the clock at 100 and a popover 310 wide, x would be -214; the clock's last pixel is
    // 121, so the popover goes to 125, provided it fits there. If neither side has room, the clamp
    // below decides.
    if (at.x() < room.left() && clock.right() + 4 + size.width() <= room.right()) at.setX(clock.right() + 4);
    // The upper bound is never below the lower one, which std::clamp requires; a popover larger
    // than the room is therefore set at the left or top edge. For a room of pixels 0 to 999 and a
    // width of 310, the largest x is 690.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return at;
}

// Runs on each edit and each opening, so Save, the tool tip and the red border always match the
// text in the field.
void TimelineSceneCard::validateSortKey() {
    const bool valid = parseSortKey(sortKeyField_->text()).isValid();
    saveButton_->setEnabled(valid);
    sortKeyField_->setProperty("invalid", !valid);
    sortKeyField_->setToolTip(valid ? QString()
                                    : QStringLiteral("A sort key is a whole number, such as 12 or -3."));
    // The colour is written into the style as plain text, taken at the time of the check.
    sortKeyField_->setStyleSheet(
        valid ? QString()
              : QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; padding: 1px 3px; }")
                    .arg(QColor(Theme::SystemColors::red).name()));
}

void TimelineSceneCard::saveStoryDate() {
    const SortKeyInput key = parseSortKey(sortKeyField_->text());
    // The Save button is disabled for such text, but the text is parsed anew here and not taken on
    // the button's word.
    if (!key.isValid()) return;
    const QString label = labelField_->text();
    // An empty field is stored as no label rather than an empty one, so the clock goes back to
    // undated. The sort key is stored along with it either way.
    storeStoryDate(label.isEmpty() ? std::nullopt : std::optional(label), key.key());
}

void TimelineSceneCard::clearStoryDate() {
    // Takes the same path as saving, so a failure to clear keeps the form open with its message
    // too.
    storeStoryDate(std::nullopt, std::nullopt);
}

void TimelineSceneCard::storeStoryDate(const std::optional<QString>& label, std::optional<qint64> key) {
    // A scene without an id has nothing to store the date under, so the form stays as it is.
    if (!scene_.id) return;
    // scene_ is not changed here; the card shows the new date once setScene brings it. The popover
    // is used after the call, so the card has to outlive any reload the call sets off.
    if (viewModel_.updateSceneStoryDate(*scene_.id, label, key)) {
        popover_->hide();
        return;
    }
    // On failure the form stays open with the typed text still in its fields, ready for another
    // try.
    popoverError_->setText(storyDateNotSaved());
    popoverError_->show();
    // The message adds a row, and without a new size it would squeeze the others.
    popover_->adjustSize();
}

}  // namespace quillory

#include "moc_TimelineSceneCard.cpp"
