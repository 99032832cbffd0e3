/*
 * Shows one chapter as a fixed-width column: a painted header, a card for each scene and a button
 * that adds another. setColumn is the single way data comes in, both from the constructor and on
 * later updates; it stores the chapter, sizes the header, matches cards to scenes, then rebuilds
 * the layout and tab order. The header widget only reserves space, and paintEvent draws into that
 * space using the same measures as headerHeight. Adding a scene goes to the view model, which is
 * then asked to load the timeline again.
 */
#include "Views/Plot/TimelineColumnView.h"

#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Plot/TimelineSceneCard.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Used both between the layout's rows and inside the header's height, between the block and the
// gold rule.
constexpr int kSpacing = 10;
// The 24 taken off the title's width in headerHeight and paintEvent is this inset on both sides.
constexpr int kHeaderSide = 12;
constexpr int kHeaderTop = 10;
constexpr int kHeaderBottom = 6;

QFont badgeFont() {
    return Theme::systemFont(10, QFont::Bold);
}

QFont chapterTitleFont() {
    return Theme::serifFont(13, QFont::DemiBold);
}

QString badgeText(const Chapter& chapter) {
    return QStringLiteral("Ch. %1").arg(chapter.chapterOrder);
}

// QLocale groups the digits, so 12345 reads "12,345 words" in an English locale.
QString wordsText(const Chapter& chapter) {
    return QLocale().toString(chapter.wordCount) + QStringLiteral(" words");
}

}  // namespace

// --- AddSceneButton ---

AddSceneButton::AddSceneButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("addScene"));
    setText(QStringLiteral("Add Scene"));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::systemFont(11, QFont::Medium));
}

// Only the height is a real hint: the width is whatever the button has now, and setColumn fixes it
// to the column's width.
QSize AddSceneButton::sizeHint() const {
    return {width(), QFontMetrics(font()).height() + 16};
}

void AddSceneButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashes(withOpacity(Theme::Colors::sepia, 0.2), 1);
    // Dash lengths count in pen widths, so with a pen of 1 they are 4 on and 4 off.
    dashes.setDashPattern({4, 4});
    painter.setPen(dashes);
    painter.setBrush(underMouse() ? withOpacity(Theme::Colors::sepia, 0.05) : QColor(Qt::transparent));
    // The half-point inset centres the one-point outline on whole pixels and keeps its outer half
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QColor ink = Theme::Colors::sepia;
    const QFontMetrics metrics(font());
    const int symbol = 10;
    const int textWidth = metrics.horizontalAdvance(text());
    // Symbol, gap and text are centred as one group: in a width of 200 with text 60 wide, x is
    // (200 - 10 - 4 - 60) / 2 = 63.
    const int x = (width() - symbol - 4 - textWidth) / 2;
    painter.drawPixmap(
        QPoint(x, (height() - symbol) / 2),
        Icons::tinted(QStringLiteral("plus"), ink).pixmap(QSize(symbol, symbol), devicePixelRatioF()));
    painter.setPen(ink);
    // The 2 extra points give the last glyph room, as drawText clips to its rectangle.
    painter.drawText(QRect(x + symbol + 4, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
    InkAreas::noteText(painter, QRect(x + symbol + 4, 0, textWidth + 2, height()),
                       Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- TimelineColumnView ---

TimelineColumnView::TimelineColumnView(OutlineArea& viewModel, const TimelineColumn& column,
                                       TimelineMode mode, int columnWidth, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      mode_(mode),
      layout_(new QVBoxLayout(this)),
      header_(new QWidget(this)),
      addButton_(new AddSceneButton(this)) {
    setObjectName(QStringLiteral("timelineColumn"));
    // The column is a tab stop of its own; paintEvent darkens the header block while it has focus.
    setFocusPolicy(Qt::TabFocus);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    // The header block and the gold rule under it are painted by the column.
    header_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The header must stay at layout index 0, since setColumn inserts the cards from index 1. The
    // spacing, button and stretch added next therefore end up after the last card.
    layout_->addWidget(header_);
    layout_->addSpacing(4);
    layout_->addWidget(addButton_);
    layout_->addStretch();
    connect(addButton_, &QAbstractButton::clicked, this, &TimelineColumnView::addScene);
    // Comes last because it uses the layout, the header and the button made above.
    setColumn(column, mode, columnWidth);
}

// Read from the layout because the hash of cards has no order. Spacers and the other widgets fail
// the cast and are passed over.
QList<TimelineSceneCard*> TimelineColumnView::cards() const {
    QList<TimelineSceneCard*> ordered;
    for (int i = 0; i < layout_->count(); ++i)
        if (auto* card = qobject_cast<TimelineSceneCard*>(layout_->itemAt(i)->widget())) ordered.append(card);
    return ordered;
}

// Must add up to what paintEvent draws. With a first row of 18 and two title lines of 18 each, it
// is 10 + 18 + 4 + 36 + 6 + 10 + 1 = 85, of which the block takes 74. An empty title still keeps
// one line.
int TimelineColumnView::headerHeight() const {
    const int firstRow =
        std::max(QFontMetrics(badgeFont()).height() + 4, QFontMetrics(Theme::systemFont(10)).height());
    const int titleLines =
        std::max(1, textLineCount(column_.chapter.title, chapterTitleFont(), columnWidth_ - 24, 2));
    // The block, the space and the one-point rule under it.
    return kHeaderTop + firstRow + 4 + titleLines * QFontMetrics(chapterTitleFont()).height() +
           kHeaderBottom + kSpacing + 1;
}

void TimelineColumnView::setColumn(const TimelineColumn& column, TimelineMode mode, int columnWidth) {
    // Chapter and width are stored first, as headerHeight reads both.
    column_ = column;
    mode_ = mode;
    columnWidth_ = std::max(1, columnWidth);
    setFixedWidth(columnWidth_);
    setProperty("chapterId", column.id);
    setAccessibleName(badgeText(column.chapter) + u' ' + column.chapter.title);
    setAccessibleDescription(wordsText(column.chapter));
    header_->setFixedSize(columnWidth_, headerHeight());
    addButton_->setFixedSize(columnWidth_, addButton_->sizeHint().height());

    // A scene keeps its card; cards of scenes gone are reused before new ones are made, so turning
    // a page rebuilds no widgets.
    QHash<qint64, TimelineSceneCard*> previous = std::move(cards_);
    // A moved-from container has no promised content, so it is emptied explicitly before being
    // filled again.
    cards_.clear();
    // A scene without an id is keyed by its position: -1 for the first, -2 for the second. Being
    // negative, these keys stay apart from ids of zero and above.
    auto keyOf = [](const Scene& scene, qsizetype i) { return scene.id.value_or(-1 - i); };
    QList<TimelineSceneCard*> ordered(column.scenes.size(), nullptr);
    // Every scene claims its own card before any spare is handed out; in a single pass an early
    // new scene could take the card of a later one. take() gives null where there is no card.
    for (qsizetype i = 0; i < column.scenes.size(); ++i)
        ordered[i] = previous.take(keyOf(column.scenes[i], i));
    QList<TimelineSceneCard*> spare = previous.values();
    for (qsizetype i = 0; i < column.scenes.size(); ++i) {
        const Scene& scene = column.scenes[i];
        // A reference, so that a card made or reused below also lands in the ordered list.
        TimelineSceneCard*& card = ordered[i];
        if (!card && spare.isEmpty()) {
            card = new TimelineSceneCard(viewModel_, scene, column.chapter, this);
        } else {
            if (!card) card = spare.takeLast();
            card->setScene(scene, column.chapter);
            // Takes the card out of its old place, so that the insertion below counts from a
            // layout without cards.
            layout_->removeWidget(card);
        }
        // Measured only after setScene, because the height depends on the scene's texts.
        card->setFixedSize(columnWidth_, card->heightForWidth(columnWidth_));
        cards_.insert(keyOf(scene, i), card);
    }
    // Deleting a widget also removes it from its layout, so this has to come before the indexed
    // insertion.
    for (TimelineSceneCard* gone : std::as_const(spare)) delete gone;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        layout_->insertWidget(int(1 + i), ordered[i]);
        ordered[i]->show();
    }
    // Tab visits the cards as they stand, each with its clock, and "Add Scene" after them, as shown:
    // cards made or moved later would otherwise come after it, or out of their order.
    QWidget* before = nullptr;
    for (TimelineSceneCard* card : std::as_const(ordered)) {
        // The card comes first, then its descendants in their present focus order. They are
        // collected before any change, because setTabOrder relinks the very chain being walked.
        // That chain is a ring, so the walk ends back at the card.
        QList<QWidget*> stops{card};
        for (QWidget* w = card->nextInFocusChain(); w != card; w = w->nextInFocusChain())
            if (card->isAncestorOf(w)) stops.append(w);
        for (QWidget* stop : std::as_const(stops)) {
            if (before) QWidget::setTabOrder(before, stop);
            before = stop;
        }
    }
    // With no cards there is nothing to link and the button keeps its place.
    if (before) QWidget::setTabOrder(before, addButton_);
    update();
}

bool TimelineColumnView::event(QEvent* event) {
    // The header's chapter title, cut at its second line, shows whole on hover.
    if (event->type() == QEvent::ToolTip &&
        showCutTextsOnHover(static_cast<QHelpEvent*>(event), this, {column_.chapter.title}))
        return true;
    return QWidget::event(event);
}

void TimelineColumnView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Takes back the space and the rule that headerHeight added below the block.
    const int blockHeight = header_->height() - kSpacing - 1;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Theme::Colors::leather, hasFocus() ? 0.1 : 0.05));
    painter.drawRoundedRect(QRectF(0, 0, columnWidth_, blockHeight), 10, 10);

    // "Ch. N" on a gold capsule, then the words, on one baseline.
    const QFont badge = badgeFont();
    const QFontMetricsF badgeMetrics(badge);
    const QString badgeLabel = badgeText(column_.chapter);
    // The 12 is 6 of padding on each side of the label, and the 4 is 2 above and 2 below it.
    const QRectF capsule(kHeaderSide, kHeaderTop, badgeMetrics.horizontalAdvance(badgeLabel) + 12,
                         badgeMetrics.height() + 4);
    painter.setBrush(withOpacity(Theme::Colors::gold, 0.12));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter.setFont(badge);
    // Gold itself is too pale to read on its own capsule: its text variant, darkened further for the
    // capsule's tint where needed.
    const QColor capsuleGround =
        paintedOver(withOpacity(Theme::Colors::gold, 0.12),
                    paintedOver(withOpacity(Theme::Colors::leather, 0.05), Theme::Colors::paper.color()));
    painter.setPen(
        Theme::readableOn(Theme::Colors::text(Theme::Colors::gold), capsuleGround, Theme::kBodyTextContrast));
    // Both texts are drawn from this baseline; centring each in its own box would misalign them,
    // as their fonts differ.
    const qreal baseline = capsule.top() + 2 + badgeMetrics.ascent();
    painter.drawText(QPointF(capsule.left() + 6, baseline), badgeLabel);
    InkAreas::noteText(painter, QPointF(capsule.left() + 6, baseline), badgeLabel);
    const QFont words = Theme::systemFont(10);
    painter.setFont(words);
    painter.setPen(Theme::Colors::sepia.color());
    const qreal wordsLeft = capsule.right() + 6;
    // The words get what is left up to the right inset, never less than 0 in a narrow column.
    painter.drawText(QPointF(wordsLeft, baseline),
                     elidedText(QFontMetricsF(words), wordsText(column_.chapter), Qt::ElideRight,
                                std::max<qreal>(0, columnWidth_ - kHeaderSide - wordsLeft)));
    InkAreas::noteText(painter, QPointF(wordsLeft, baseline),
                       elidedText(QFontMetricsF(words), wordsText(column_.chapter), Qt::ElideRight,
                                  std::max<qreal>(0, columnWidth_ - kHeaderSide - wordsLeft)));

    painter.setPen(Theme::Colors::ink.color());
    // Width, font and limit of two lines match headerHeight; changing one alone would let the
    // title run into the rule or leave a gap.
    drawTextLines(&painter, QPointF(kHeaderSide, capsule.bottom() + 4), columnWidth_ - 24,
                  column_.chapter.title, chapterTitleFont(), 2);

    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Theme::Colors::gold, 0.3));
    painter.drawRect(QRectF(0, header_->height() - 1, columnWidth_, 1));
}

void TimelineColumnView::addScene() {
    // The scene is created first, so that the load that follows can pick it up.
    viewModel_.createNewScene(column_.chapter);
    viewModel_.loadTimeline();
}

}  // namespace quillory

#include "moc_TimelineColumnView.cpp"
