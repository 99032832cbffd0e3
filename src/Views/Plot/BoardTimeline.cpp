/*
 * Draws a story outline as a column of beat and scene rows joined by connector lines, with a strip
 * of tension bars beside it. Data enters through showOutline(), which skips repeated ids, works
 * out each card's place, reuses the row widgets held by id, puts them in order and deletes those
 * left over. A row measures and paints itself from its item, place and optional name; both passes
 * have to use the same fonts and columns, or text would leave its card. Presses on a row come out
 * as the view's signals, carrying the item the row holds at that moment.
 */
#include "Views/Plot/BoardTimeline.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TabChain.h"
#include "Views/Components/TextLines.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The width left of a card that is kept for the connector. A beat's dot spans 4 to 30, which
// leaves 4 before the card at 34.
constexpr qreal kConnector = 34;
constexpr qreal kSceneInset = 4;
// The least row heights, used when the card's texts need less.
constexpr int kBeatMin = 56, kSceneMin = 44;
// Row heights in the tension strip. They are fixed and don't follow the timeline rows, which grow
// with wrapped titles.
constexpr int kStripBeat = 88, kStripScene = 64;

// Works on its own copy, so the caller's text keeps its line breaks. A "\r\n" pair becomes two
// spaces.
QString oneLine(QString text) {
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

// The pads lie between the card's edge and its texts; the gap goes above the synopsis and above
// the name, if they are present.
struct RowFonts {
    QFont title, synopsis, pov;
    qreal padX, padY, gap;
};

// The values are given by position, so they have to stay in the order of the struct's fields.
RowFonts fontsFor(bool beat) {
    if (beat)
        return {
            Theme::serifFont(13, QFont::DemiBold), Theme::systemFont(11), Theme::systemFont(10), 12, 8, 4};
    return {Theme::serifFont(12, QFont::Medium), Theme::systemFont(10), Theme::systemFont(9), 10, 7, 3};
}

// A title and a point-of-view name have no line limit: they wrap, however many lines they take.
constexpr int kAllLines = 1000;

// One source for this font, so the width measured for the columns is the width painted.
QFont tensionFont() {
    return Theme::systemFont(10);
}

// Where a card's texts go, across a row `width` wide.
struct CardColumns {
    qreal left;        // the texts' left edge
    qreal right;       // their right edge
    qreal titleRight;  // the title's, left of the tension dot and text
    qreal povSymbol;   // the person symbol's size
};

// For a beat 400 wide, the card runs from 34 to 399 and its texts from 46 to 361; for a scene, the
// card runs from 38 to 399 and its texts from 48 to 389. In a narrow row titleRight can fall left
// of left, so callers raise the difference to at least 1.
CardColumns cardColumns(bool beat, qreal width, TensionLevel tension) {
    const RowFonts fonts = fontsFor(beat);
    const qreal cardLeft = beat ? kConnector : kSceneInset + kConnector;
    const qreal cardRight = width - 1;
    CardColumns columns;
    columns.left = cardLeft + fonts.padX;
    // A beat's add-scene button takes the right end of its card.
    columns.right = beat ? cardRight - 12 - 18 - 8 : cardRight - fonts.padX;
    // The level's text is measured, so a longer level leaves less width for the title and may make
    // it wrap onto more lines.
    const qreal levelWidth = QFontMetricsF(tensionFont()).horizontalAdvance(toRaw(tension));
    const qreal dotSize = beat ? 7 : 6;
    // From the right: the level's text, 4 of space, the dot, then 8 of space. With a text 20 wide,
    // a beat's title ends 39 before the right edge. The painting of the dot repeats these numbers.
    columns.titleRight = columns.right - levelWidth - 4 - dotSize - 8;
    // Cut to a whole number because the symbol is painted into an integer rectangle, and the
    // name's width is worked out from the same size.
    columns.povSymbol = int(QFontMetricsF(fonts.pov).height() * 0.8);
    return columns;
}

// A plain button: a gold circle with a plus, then "Add Beat".
class AddBeatButton : public QPushButton {
  public:
    AddBeatButton() : QPushButton(QStringLiteral("Add Beat")) {
        setObjectName(QStringLiteral("timelineAddBeat"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setAutoDefault(false);
        setFont(Theme::systemFont(12));
    }
    QSize sizeHint() const override {
        // Adds up what paintEvent() lays out: 24 of indent, a circle of 28, 12 of space, the words
        // and 4 to spare. The height is the circle with 12 above and below, 52 in all. A change
        // there has to be made here too.
        return {int(24 + 28 + 12 + QFontMetricsF(font()).horizontalAdvance(text()) + 4), 12 + 28 + 12};
    }

  protected:
    // The base class is not called, so the pressed look comes only from the stronger fill of the
    // circle.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor gold = Theme::Colors::gold.color();
        const QRectF circle(24, (height() - 28) / 2.0, 28, 28);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(gold, isDown() ? 0.3 : 0.15));
        painter.drawEllipse(circle);
        // Gold fills the circle; the symbol and words take its readable sides.
        Icons::tinted(QStringLiteral("plus"), Theme::Colors::glyph(Theme::Colors::gold).color())
            .paint(&painter, QRectF(circle.center() - QPointF(6, 6), QSizeF(12, 12)).toRect());
        painter.setPen(Theme::Colors::text(Theme::Colors::gold).color());
        painter.drawText(QRectF(circle.right() + 12, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }
};

}  // namespace

// The line lengths above and below a beat's dot. A first beat without scenes, with others after
// it, gets nothing added above and 50 below; a middle beat with scenes gets 16 and 30, the line
// then going on in the scene rows. A last beat without scenes gets no line below.
BeatConnector beatConnector(const TimelinePlace& place) {
    BeatConnector lines;
    if (!place.isFirst) lines.above = 16;
    if (!place.isLast || place.hasScenes) lines.below = place.hasScenes ? 30 : 50;
    return lines;
}

// The line runs the whole height of a scene row as long as another scene or beat follows; it is
// left out only for the last scene of the last beat.
bool sceneLineThrough(const TimelinePlace& place) {
    return !(place.isLastScene && place.isLastBeat);
}

int tensionBarWidth(TensionLevel level) {
    switch (level) {
        case TensionLevel::low:
            return 20;
        case TensionLevel::medium:
            return 40;
        case TensionLevel::high:
            return 60;
        case TensionLevel::extreme:
            // Leaves the switch for the shared return of 80, which also gives a value outside the
            // listed levels a width.
            break;
    }
    return 80;
}

QString tensionStripLabel(TensionLevel level) {
    // A level's text shorter than three characters is kept whole.
    return toRaw(level).left(3);
}

// --- TimelineRow ---

TimelineRow::TimelineRow(bool beat, QWidget* parent) : BoardCard(parent), beat_(beat) {
    setObjectName(beat ? QStringLiteral("timelineBeatRow") : QStringLiteral("timelineSceneRow"));
    // The fixed vertical policy holds a row at the height it asks for, so spare room goes to the
    // column's stretch instead of the rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A scene row stops here and has no add button, which is why the button is tested before use
    // elsewhere.
    if (!beat) return;
    addScene_ = new QToolButton(this);
    addScene_->setObjectName(QStringLiteral("addSceneToBeat"));
    addScene_->setAccessibleName(QStringLiteral("Add scene to this beat"));
    addScene_->setToolTip(QStringLiteral("Add scene to this beat"));
    addScene_->setAutoRaise(true);
    addScene_->setCursor(Qt::PointingHandCursor);
    addScene_->setIconSize(QSize(15, 15));
    addScene_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    onAppearanceChange(addScene_, [this] {
        addScene_->setIcon(
            Icons::tinted(QStringLiteral("plus.circle"), Theme::Colors::glyph(Theme::Colors::gold).color()));
    });
}

void TimelineRow::setRow(const OutlineItem& item, const TimelinePlace& place,
                         std::optional<QString> povName) {
    // showOutline() calls this for each shown card on every refresh, so an unchanged row returns
    // before it loses its measured heights or asks for a new layout.
    if (item == item_ && povName == povName_ && place == place_) return;
    item_ = item;
    place_ = place;
    povName_ = std::move(povName);
    setAccessibleName(item.title);
    // The title and the name wrap: any change of them may change the row's height.
    cardHeights_.clear();
    // A new tension can change the height as well, because the width of its text is taken from the
    // title's line.
    updateGeometry();
    update();
}

bool TimelineRow::event(QEvent* event) {
    // The stored heights were measured with the old fonts, so they are dropped before the base
    // class handles the change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        cardHeights_.clear();
        updateGeometry();
    }
    return BoardCard::event(event);
}

// Adds up the same blocks in the same order as paintEvent(). For a beat with one title line of 18
// and a synopsis of 14, that is 16 of padding + 18 + 4 + 14 = 52; a name on one line of 13 makes
// it 69.
qreal TimelineRow::cardHeight(qreal width) const {
    // Looking up a floating-point key by equality works here because the widths come from whole
    // pixel numbers.
    if (const auto known = cardHeights_.constFind(width); known != cardHeights_.cend()) return *known;
    const RowFonts fonts = fontsFor(beat_);
    const CardColumns columns = cardColumns(beat_, width, item_.tension);
    const int titleLines =
        std::max(1, textLineCount(item_.title, fonts.title,
                                  std::max<qreal>(1, columns.titleRight - columns.left), kAllLines));
    qreal height = 2 * fonts.padY + titleLines * QFontMetricsF(fonts.title).height();
    if (!item_.synopsis.isEmpty()) height += fonts.gap + QFontMetricsF(fonts.synopsis).height();
    // The test is for a name being set, not for its text: a name that is set but empty still takes
    // a line.
    if (povName_) {
        const int povLines = std::max(
            1, textLineCount(*povName_, fonts.pov,
                             std::max<qreal>(1, columns.right - columns.left - columns.povSymbol - 4),
                             kAllLines));
        height += fonts.gap + povLines * QFontMetricsF(fonts.pov).height();
    }
    // Dragging a window edge can ask for many widths, so the store is emptied at 64 entries. This
    // has to come before the insertion below, or the new value would be lost with the rest.
    if (cardHeights_.size() >= 64) cardHeights_.clear();
    return cardHeights_[width] = height;
}

// A row may be taller than its card, to leave room for the connector. A middle beat with scenes
// needs 16 + 26 + 30 = 72, so a card of 52 sits at the top of a row of 72.
int TimelineRow::heightForWidth(int width) const {
    qreal height = cardHeight(width);
    if (beat_) {
        const BeatConnector lines = connector();
        height = std::max({height, qreal(kBeatMin), qreal(lines.above + 26 + lines.below)});
    } else {
        height = std::max(height, qreal(kSceneMin));
    }
    // Rounded up, as cutting off a fraction could clip the bottom of the card.
    return int(std::ceil(height));
}

QSize TimelineRow::sizeHint() const {
    // A width of zero can't be used for wrapping, so 360 stands in for it.
    return {360, heightForWidth(width() > 0 ? width() : 360)};
}

QRectF TimelineRow::cardRect() const {
    const qreal left = beat_ ? kConnector : kSceneInset + kConnector;
    // The half pixel at the top and the whole one taken off the height keep a one-pixel outline
    // within the measured card height.
    return QRectF(left, 0.5, width() - left - 1, cardHeight(width()) - 1);
}

void TimelineRow::resizeEvent(QResizeEvent* event) {
    if (addScene_) {
        const QRectF card = cardRect();
        // The card's right edge is the row's width less 1, so at width 400 the button covers 369
        // to 387. The texts end at 361, as cardColumns() leaves the same 12 and 18 plus 8 of
        // space.
        addScene_->setGeometry(int(card.right() - 12 - 18), int(card.center().y() - 9), 18, 18);
    }
    BoardCard::resizeEvent(event);
}

void TimelineRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tension = tensionColor(item_.tension);
    const QColor sepia = Theme::Colors::sepia.color();
    const RowFonts fonts = fontsFor(beat_);

    // The connector.
    painter.setPen(Qt::NoPen);
    if (beat_) {
        const BeatConnector lines = connector();
        painter.setBrush(withOpacity(sepia, 0.25));
        // The line covers 16 to 18 and the dot 4 to 30, so both are centred on 17. The lower piece
        // starts at above + 26, where the dot ends.
        if (lines.above > 0) painter.drawRect(QRectF(16, 0, 2, lines.above));
        if (lines.below > 0) painter.drawRect(QRectF(16, lines.above + 26, 2, lines.below));
        const QRectF dot(4, lines.above, 26, 26);
        painter.setBrush(tension);
        painter.drawEllipse(dot);
        Icons::tinted(icon(item_.type),
                      Theme::readableOn(Theme::Colors::textOn(tension), tension, Theme::kGlyphContrast * 2))
            .paint(&painter, QRectF(dot.center() - QPointF(6, 6), QSizeF(12, 12)).toRect());
        InkAreas::note(painter, QRectF(dot.center() - QPointF(6, 6), QSizeF(12, 12)), {});
    } else {
        painter.setBrush(withOpacity(sepia, 0.2));
        // Only this long line depends on what follows. The short elbow below is drawn for each
        // scene, so the last one is still tied to the line.
        if (sceneLineThrough(place_)) painter.drawRect(QRectF(kSceneInset + 16, 0, 2, height()));
        painter.drawRect(QRectF(kSceneInset + 16, 2, 2, 18));
        // The elbow's arm is centred on 19, the middle of the dot that spans 12 to 26.
        painter.drawRect(QRectF(kSceneInset + 18, 18, 10, 2));
        painter.setBrush(withOpacity(tension, 0.7));
        painter.drawEllipse(QRectF(kSceneInset + 24, 12, 14, 14));
    }

    // The card.
    const QRectF card = cardRect();
    const qreal radius = beat_ ? 8 : 6;
    // A beat has a box whether selected or not; a scene gets one only while it is selected.
    if (beat_) {
        painter.setBrush(selected_ ? withOpacity(tension, 0.1) : palette().color(QPalette::Base));
        painter.setPen(selected_ ? QPen(tension, 1.5)
                                 : QPen(withOpacity(Theme::SystemColors::gray.color(), 0.15), 1));
        painter.drawRoundedRect(card, radius, radius);
    } else if (selected_) {
        painter.setBrush(Theme::Colors::parchment.color());
        painter.setPen(QPen(Theme::Colors::gold.color(), 1));
        painter.drawRoundedRect(card, radius, radius);
    }

    const CardColumns columns = cardColumns(beat_, width(), item_.tension);
    const qreal left = columns.left;
    const qreal right = columns.right;
    // From here y is the top of the next block. Each step down has to match one that cardHeight()
    // counted, or the last lines would fall outside the card.
    qreal y = card.top() + fonts.padY;

    // Title line: the title, wrapped, then the tension dot and text at the right of its first line.
    const QFont levelFont = tensionFont();
    const QFontMetricsF titleMetrics(fonts.title);
    const QString level = toRaw(item_.tension);
    const qreal levelWidth = QFontMetricsF(levelFont).horizontalAdvance(level);
    const qreal lineMid = y + titleMetrics.height() / 2;
    painter.setFont(levelFont);
    painter.setPen(sepia);
    // The rectangle is 1 wider than the measured text and starts 1 further left, so rounding can't
    // clip the text and its right edge stays put.
    painter.drawText(QRectF(right - levelWidth - 1, y, levelWidth + 1, titleMetrics.height()),
                     Qt::AlignVCenter | Qt::AlignRight, level);
    InkAreas::noteText(painter, QRectF(right - levelWidth - 1, y, levelWidth + 1, titleMetrics.height()),
                       Qt::AlignVCenter | Qt::AlignRight, level);
    const qreal dotSize = beat_ ? 7 : 6;
    // The title's column ends 8 to the left of this dot, by the same sum as in cardColumns().
    const qreal dotLeft = right - levelWidth - 4 - dotSize;
    painter.setPen(Qt::NoPen);
    painter.setBrush(beat_ ? tension : withOpacity(tension, 0.7));
    painter.drawEllipse(QRectF(dotLeft, lineMid - dotSize / 2, dotSize, dotSize));
    painter.setPen(Theme::Colors::ink.color());
    const qreal titleHeight =
        drawTextLines(&painter, QPointF(left, y), std::max<qreal>(1, columns.titleRight - left), item_.title,
                      fonts.title, kAllLines);
    // An empty title still moves y down by one line, as it was counted in cardHeight().
    y += std::max(titleHeight, titleMetrics.height());

    // Only the synopsis keeps to one line; cut short, it shows whole on hover.
    QString toolTip;
    if (!item_.synopsis.isEmpty()) {
        y += fonts.gap;
        const QFontMetricsF metrics(fonts.synopsis);
        painter.setFont(fonts.synopsis);
        painter.setPen(sepia);
        const QString whole = oneLine(item_.synopsis);
        const QString synopsis = elidedText(metrics, whole, Qt::ElideRight, right - left);
        // Compared with the one-line form, so line breaks alone don't bring up a tooltip; the
        // tooltip itself shows the synopsis with its own breaks.
        if (synopsis != whole) toolTip = item_.synopsis;
        // Drawing at a point puts the text's baseline there, hence the ascent added to the top of
        // the line.
        painter.drawText(QPointF(left, y + metrics.ascent()), synopsis);
        InkAreas::noteText(painter, QPointF(left, y + metrics.ascent()), synopsis);
        y += metrics.height();
    }
    // Painted, so the tooltip follows what this paint could show.
    setToolTip(toolTip);
    if (povName_) {
        y += fonts.gap;
        const QFontMetricsF metrics(fonts.pov);
        const QColor dust = Theme::Colors::text(Theme::Colors::inkDust).color();
        const int size = int(columns.povSymbol);
        Icons::tinted(QStringLiteral("person"), dust)
            .paint(&painter, QRect(int(left), int(y + (metrics.height() - size) / 2), size, size));
        InkAreas::note(painter, QRect(int(left), int(y + (metrics.height() - size) / 2), size, size), {});
        painter.setPen(dust);
        // The symbol and its 4 of space come off the width just as in cardHeight(), so the name
        // wraps into the number of lines that was measured.
        drawTextLines(&painter, QPointF(left + size + 4, y), std::max<qreal>(1, right - left - size - 4),
                      *povName_, fonts.pov, kAllLines);
    }
}

// --- TensionStrip ---

TensionStrip::TensionStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timelineTensionStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TensionStrip::setCards(const QList<std::pair<OutlineItem, bool>>& cards) {
    // An equal list leaves the strip alone, which spares a layout and a repaint when a refresh
    // brings nothing new.
    if (cards == cards_) return;
    cards_ = cards;
    updateGeometry();
    update();
}

QSize TensionStrip::sizeHint() const {
    // Starts with 24 above and 24 below the rows. Two tall rows and a short one give 48 + 88 + 88
    // + 64 = 288.
    int height = 48;
    for (const auto& card : cards_) height += card.second ? kStripBeat : kStripScene;
    return {120, height};
}

void TensionStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = Theme::systemFont(9);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QColor label = Theme::Colors::text(Theme::Colors::sepia).color();
    // Only rows that touch the area to be repainted are drawn. With tall rows and an area from 100
    // to 300, those starting at 24, 112, 200 and 288 are painted and the loop ends at 376.
    const int clipTop = event->rect().top(), clipBottom = event->rect().bottom();
    qreal y = 24;
    for (const auto& [item, beat] : cards_) {
        const qreal rowHeight = beat ? kStripBeat : kStripScene;
        if (y > clipBottom) break;
        if (y + rowHeight >= clipTop) {
            const qreal mid = y + rowHeight / 2;
            const qreal barWidth = tensionBarWidth(item.tension), barHeight = beat ? 16 : 10;
            // The bars end 8 before the right edge and grow to the left. In a strip 120 wide the
            // longest, 80, starts at 32 and its label ends at 26.
            const qreal barLeft = width() - 8 - barWidth;
            painter.setPen(Qt::NoPen);
            painter.setBrush(tensionColor(item.tension));
            painter.drawRoundedRect(QRectF(barLeft, mid - barHeight / 2, barWidth, barHeight), 2, 2);
            const QString text = tensionStripLabel(item.tension);
            const qreal textWidth = metrics.horizontalAdvance(text);
            painter.setPen(label);
            painter.drawText(QRectF(barLeft - 6 - textWidth - 1, y, textWidth + 1, rowHeight),
                             Qt::AlignVCenter | Qt::AlignRight, text);
            InkAreas::noteText(painter, QRectF(barLeft - 6 - textWidth - 1, y, textWidth + 1, rowHeight),
                               Qt::AlignVCenter | Qt::AlignRight, text);
        }
        y += rowHeight;
    }
}

// --- BoardTimelineView ---

BoardTimelineView::BoardTimelineView(QWidget* parent)
    : QWidget(parent),
      scroll_(new QScrollArea),
      content_(new QWidget),
      addBeat_(new AddBeatButton),
      strip_(new TensionStrip) {
    setObjectName(QStringLiteral("boardTimelineView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(0);
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(0, 0, 0, 0);
    addRow->addWidget(addBeat_);
    addRow->addStretch(1);
    // The button's row and the stretch come after the timeline rows, because showOutline() inserts
    // those from index 0.
    column_->addLayout(addRow);
    column_->addStretch(1);
    scroll_->setObjectName(QStringLiteral("timelineScroll"));
    scroll_->setWidget(content_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is there all the time keeps the width for the rows steady, so titles don't wrap
    // anew when the column starts to overflow.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    row->addWidget(scroll_, 1);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::VLine);
    rule->setFrameShadow(QFrame::Plain);
    row->addWidget(rule);

    auto* tension = new QWidget;
    tension->setObjectName(QStringLiteral("tensionColumn"));
    tension->setFixedWidth(120);
    auto* stack = new QVBoxLayout(tension);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("Tension"));
    header->setFont(Theme::systemFont(10, QFont::DemiBold));
    header->setContentsMargins(16, 24, 16, 8);
    tintText(header, Theme::Colors::text(Theme::Colors::inkDust));
    stack->addWidget(header);
    auto* stripScroll = new QScrollArea;
    stripScroll->setFrameShape(QFrame::NoFrame);
    stripScroll->setWidgetResizable(true);
    ThinScrollBar::install(stripScroll, Qt::Vertical);
    auto* stripPage = new QWidget;
    auto* stripStack = new QVBoxLayout(stripPage);
    stripStack->setContentsMargins(0, 0, 0, 0);
    stripStack->addWidget(strip_);
    // Takes up the spare height, so a short strip stays at the top.
    stripStack->addStretch(1);
    stripScroll->setWidget(stripPage);
    stack->addWidget(stripScroll, 1);
    row->addWidget(tension);

    fillBackground(content_, Theme::Colors::paper);
    fillBackground(tension, Theme::Colors::vellum);
    fillBackground(stripPage, Theme::Colors::vellum);
    fillBackground(stripScroll->viewport(), Theme::Colors::vellum);
    connect(addBeat_, &QPushButton::clicked, this, &BoardTimelineView::addBeatRequested);
}

// Takes the row out of rows_, so the caller has to store it again. What is still in rows_ at the
// end of a refresh is thereby known to belong to no shown card.
TimelineRow* BoardTimelineView::takeRow(qint64 id, bool beat) {
    TimelineRow* row = rows_.take(id);
    // A card that moved between the levels changes its kind of row.
    if (row && row->isBeat() != beat) {
        // Deleting the widget also takes it out of the column's layout.
        delete row;
        row = nullptr;
    }
    if (row) return row;
    row = new TimelineRow(beat, content_);
    // The handlers ask the row for its item when the signal comes, since a reused row may hold a
    // newer item than when it was connected.
    connect(row, &BoardCard::clicked, this, [this, row] { Q_EMIT cardClicked(row->item()); });
    connect(row, &BoardCard::doubleClicked, this, [this, row] { Q_EMIT cardDoubleClicked(row->item()); });
    connect(row, &BoardCard::editRequested, this, [this, row] { Q_EMIT editRequested(row->item()); });
    connect(row, &BoardCard::menuRequested, this,
            [this, row](const QPoint& at) { Q_EMIT menuRequested(row->item(), at); });
    // Scrolls a row reached by keyboard into view, with 24 to spare above and below.
    connect(row, &BoardCard::focused, this, [this, row] { scroll_->ensureWidgetVisible(row, 0, 24); });
    // Null for a scene row, which has no such button.
    if (row->addSceneButton())
        connect(row->addSceneButton(), &QToolButton::clicked, this,
                [this, row] { Q_EMIT addSceneRequested(row->item()); });
    return row;
}

// Brings the column, the strip and the Tab order in line with the outline, keeping existing
// widgets where it can so that they don't lose focus or need a full rebuild.
void BoardTimelineView::showOutline(const QList<OutlineItem>& beats, const Children& children,
                                    const QList<Character>& characters, const QSet<qint64>& selected) {
    QList<OutlineItem> shownBeats;
    QSet<qint64> seen;
    for (const OutlineItem& beat : beats)
        if (beat.id && !seen.contains(*beat.id)) {
            seen.insert(*beat.id);
            shownBeats.append(beat);
        }

    QHash<qint64, TimelineRow*> kept;
    QList<std::pair<OutlineItem, bool>> strip;
    int at = 0;
    const auto place = [&](TimelineRow* row, qint64 id) {
        // Moves only a row that is out of place. Going from A, B, C to C, A, B, only C is moved to
        // 0; A and B are then already at 1 and 2. A new row has index -1 and is inserted.
        if (column_->indexOf(row) != at) {
            column_->removeWidget(row);
            column_->insertWidget(at, row);
        }
        kept.insert(id, row);
        ++at;
    };
    for (qsizetype i = 0; i < shownBeats.size(); ++i) {
        const OutlineItem& beat = shownBeats[i];
        QList<OutlineItem> scenes;
        // The ids of all the beats are in seen by now, so a card that is also listed as a beat
        // isn't repeated as a scene, and a scene listed under two beats stays with the first.
        for (const OutlineItem& scene : children(*beat.id))
            if (scene.id && !seen.contains(*scene.id)) {
                seen.insert(*scene.id);
                scenes.append(scene);
            }
        const bool lastBeat = i == shownBeats.size() - 1;
        TimelinePlace beatPlace;
        beatPlace.isFirst = i == 0;
        beatPlace.hasScenes = !scenes.isEmpty();
        // With scenes below it, even the last beat isn't the end of the line; its last scene is.
        beatPlace.isLast = lastBeat && scenes.isEmpty();
        TimelineRow* row = takeRow(*beat.id, true);
        row->setRow(beat, beatPlace, povName(beat, characters));
        row->setSelected(selected.contains(*beat.id));
        place(row, *beat.id);
        // The strip's tall or short row follows from whether the item has a parent, not from the
        // kind of timeline row it was given.
        strip.append({beat, !beat.parentId});
        for (qsizetype j = 0; j < scenes.size(); ++j) {
            TimelinePlace scenePlace;
            scenePlace.isLastScene = j == scenes.size() - 1;
            scenePlace.isLastBeat = lastBeat;
            TimelineRow* sceneRow = takeRow(*scenes[j].id, false);
            sceneRow->setRow(scenes[j], scenePlace, povName(scenes[j], characters));
            sceneRow->setSelected(selected.contains(*scenes[j].id));
            place(sceneRow, *scenes[j].id);
            strip.append({scenes[j], !scenes[j].parentId});
        }
    }
    // Only rows whose cards are no longer shown are left here. They have to be deleted before
    // rows_ is replaced, or they would stay in the column with nothing tracking them.
    qDeleteAll(rows_);
    rows_ = kept;
    strip_->setCards(strip);
    // Tab follows the rows as shown, the closing "Add Beat" after them.
    QList<QWidget*> parts;
    // rows() reads the layout, so this has to wait until the leftover rows are deleted; otherwise
    // they would enter the Tab order.
    for (TimelineRow* row : rows()) parts.append(row);
    parts.append(addBeat_);
    orderTabs(content_, parts);
}

void BoardTimelineView::showSelection(const QSet<qint64>& selected) {
    // The id can be read without a test because showOutline() gives rows only to items that have
    // one. Nothing is laid out again here.
    for (TimelineRow* row : std::as_const(rows_)) row->setSelected(selected.contains(*row->item().id));
}

QList<TimelineRow*> BoardTimelineView::rows() const {
    QList<TimelineRow*> shown;
    // The order comes from the layout, as the hash has none. The button's row and the stretch have
    // no widget, so the cast gives null and they are passed over.
    for (int i = 0; i < column_->count(); ++i)
        if (auto* row = qobject_cast<TimelineRow*>(column_->itemAt(i)->widget())) shown.append(row);
    return shown;
}

}  // namespace quillory

#include "moc_BoardTimeline.cpp"
