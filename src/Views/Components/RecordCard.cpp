/*
 * Measures and paints the cards of a grid from a CardContent, which callers fill through its add
 * methods. sizeHint reaches the measuring code through heightFor, and paint reaches the drawing
 * code through paintCard. Both use the same small height and width helpers, so a change to one
 * side's geometry must be made on the other, or texts overlap or leave gaps. Heights and finished
 * pictures are cached, and the fingerprint of a card's content decides when they are made again.
 */
#include "Views/Components/RecordCard.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Views/Components/CardGrid.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

constexpr int kSymbolGap = 8;
constexpr int kLabelGap = 4;
constexpr int kLabelSpacing = 12;
// Stands for "no line limit" in the calls that measure and draw wrapped text.
constexpr int kUnlimited = 1000;
constexpr int kDotSize = 6;
constexpr int kDotGap = 4;
constexpr int kHeaderBadgePadX = 8;
constexpr int kHeaderBadgePadY = 4;
constexpr int kLabelBadgePadX = 6;
constexpr int kLabelBadgePadY = 2;
constexpr double kBadgeOpacity = 0.2;

QFont titleFont() {
    return Theme::TextStyles::headline();
}
QFont subtitleFont() {
    return Theme::TextStyles::caption();
}
int headerSymbolSize() {
    // Tied to a font's height, so the header symbol grows and shrinks with the text styles.
    return QFontMetrics(Theme::TextStyles::title2()).height();
}
int smallSymbolSize(const QFont& font) {
    // Four fifths of the font's height, but at least 11: a height of 15 gives 12, while one of 12
    // gives 10 and is raised to 11.
    return std::max(11, int(std::lround(QFontMetricsF(font).height() * 0.8)));
}

// One line of `text` as tall as the fonts that draw its letters: a Thai or Devanagari line stands
// taller than the card's Latin font, and the row below must start under its marks.
int lineHeight(const QString& text, const QFont& font) {
    return int(std::ceil(oneLineHeight(text, font)));
}

// The height a header text takes in `width`: one line, unless the header wraps.
int headerHeightOf(const CardContent& content, const QString& text, const QFont& font, int width) {
    // An empty text is measured as a single line even when the header wraps, so the row keeps its
    // height.
    if (!content.headerWraps || text.isEmpty()) return lineHeight(text, font);
    return int(std::lround(textLinesHeight(text, font, width, kUnlimited)));
}

int titleBlockHeight(const CardContent& content, int textWidth) {
    // The 2 between title and subtitle appears again in paintCard and has to stay the same in
    // both.
    int height = headerHeightOf(content, content.title, titleFont(), textWidth);
    if (!content.subtitle.isEmpty())
        height += 2 + headerHeightOf(content, content.subtitle, subtitleFont(), textWidth);
    return height;
}

// The diameter of the single dot in the header; the dots of a dots row use `kDotSize`.
constexpr int kDot = 12;

// The width the badge at the right of the title takes in a card `inner` wide.
int headerBadgeWidth(const CardContent::Badge& badge, int inner) {
    const QFontMetrics metrics(Theme::TextStyles::caption());
    const int small = badge.symbol.isEmpty() ? 0 : smallSymbolSize(Theme::TextStyles::caption()) + kLabelGap;
    // The text gets at most what half the card leaves after symbol and padding. In an inner width
    // of 300 with a symbol of 12, that is 150 - 16 - 16 = 118, and a longer text makes the badge
    // exactly 150 wide. paintCard repeats this sum.
    const int textRoom =
        std::min(metrics.horizontalAdvance(badge.text) + 1, inner / 2 - small - 2 * kHeaderBadgePadX);
    return small + textRoom + 2 * kHeaderBadgePadX;
}

// The width the title and subtitle have beside the symbol, the dot and the badge.
int headerTextWidth(const CardContent& content, int inner) {
    int width = inner - headerSymbolSize() - kSymbolGap;
    // Counts only without a badge, since the badge case below assigns the width anew.
    if (content.dot) width -= kDot + kSymbolGap;
    // As painted: a badge leaves the title what is left of it.
    if (content.badge)
        width =
            inner - headerBadgeWidth(*content.badge, inner) - kSymbolGap - headerSymbolSize() - kSymbolGap;
    return std::max(0, width);
}

// The header row: the symbol, the title and subtitle, and the badge at their right.
int headerRowHeight(const CardContent& content, int inner) {
    // The tallest of symbol, title block and badge sets the row; paintCard centres each of them in
    // it.
    int height = std::max(headerSymbolSize(), titleBlockHeight(content, headerTextWidth(content, inner)));
    if (content.badge)
        height = std::max(
            height, lineHeight(content.badge->text, Theme::TextStyles::caption()) + 2 * kHeaderBadgePadY);
    return height;
}

int textIndent(const CardContent::Block& block) {
    // The block must have at least one part; addText gives its blocks exactly one.
    const CardContent::Part& part = block.parts.first();
    return part.symbol.isEmpty() ? 0 : smallSymbolSize(block.font) + kLabelGap;
}

// The height of a row of one-line texts: its tallest.
int rowLineHeight(const CardContent::Block& block) {
    // Stays 0 when no part has a text, which blockHeight uses to give an empty labels row no
    // height.
    int height = 0;
    for (const CardContent::Part& part : block.parts)
        if (!part.text.isEmpty()) height = std::max(height, lineHeight(part.text, block.font));
    return height;
}

// The height a block takes without the spacing above it. heightFor adds these up and paintCard
// moves down by the same amounts, so each kind needs the same rules in both places.
int blockHeight(const CardContent::Block& block, int width) {
    if (block.kind == CardContent::Block::Kind::dots)
        return std::max({QFontMetrics(block.font).height(), rowLineHeight(block), kDotSize});
    if (block.kind == CardContent::Block::Kind::labels) {
        const int line = rowLineHeight(block);
        return line > 0 ? line + (block.badge ? 2 * kLabelBadgePadY : 0) : 0;
    }
    // The text wraps in what the symbol leaves free, and a `maxLines` of zero or less means no
    // limit.
    return int(std::lround(textLinesHeight(block.parts.first().text, block.font, width - textIndent(block),
                                           block.maxLines > 0 ? block.maxLines : kUnlimited)));
}

}  // namespace

// Shares `room` among texts by serving the smallest wish first, so what a short text leaves over
// goes to the longer ones. Wishes of 100, 30 and 80 in a room of 180 give 30 first, then 150 / 2 =
// 75 for each of the others. The result is 75, 30, 75, in the order of `wants`. If everything
// fits, each gets its wish.
QList<int> RecordCard::fairShares(const QList<int>& wants, int room) {
    QList<int> order(wants.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return wants.at(a) < wants.at(b); });
    QList<int> shares(wants.size(), 0);
    // A negative room, when symbols and gaps alone overfill the row, counts as none, and all
    // shares become 0.
    int left = std::max(0, room);
    for (qsizetype n = 0; n < order.size(); ++n) {
        // Integer division leaves its remainder in `left`, where the later, larger wishes can use
        // it.
        const int equal = left / int(order.size() - n);
        const int share = std::min(std::max(0, wants.at(order.at(n))), equal);
        shares[order.at(n)] = share;
        left -= share;
    }
    return shares;
}

void CardContent::addText(const QString& text, const QFont& font, int maxLines, const QString& symbol,
                          std::optional<Theme::Color> symbolColor) {
    // An empty text adds no block, so the card shows neither a blank line nor the spacing for one.
    if (text.isEmpty()) return;
    Block block;
    block.parts.append(Part{symbol, symbolColor, text});
    block.font = font;
    block.maxLines = maxLines;
    blocks.append(block);
}

void CardContent::addLabels(QList<Part> parts, const QFont& font) {
    Block block;
    block.kind = Block::Kind::labels;
    // Labels without text are dropped. The block is appended even if none remain, so a following
    // addBadgeLabel still finds a row to join.
    for (Part& part : parts)
        if (!part.text.isEmpty()) block.parts.append(std::move(part));
    block.font = font;
    blocks.append(block);
}

void CardContent::addBadgeLabel(const QString& text, Theme::Color color) {
    // Works only directly after a labels row was added; otherwise, or for an empty text, the call
    // does nothing.
    if (blocks.isEmpty() || blocks.last().kind != Block::Kind::labels || text.isEmpty()) return;
    // The badge has to be the last part, because paintCard takes the last part of a row with a
    // badge colour for the badge.
    blocks.last().parts.append(Part{{}, {}, text});
    blocks.last().badge = color;
}

void CardContent::addDots(const QString& label, int count, int lit, Theme::Color color, const QString& after,
                          const QFont& font) {
    Block block;
    block.kind = Block::Kind::dots;
    // Both texts are kept even when empty, since paintCard finds them by position: 0 before the
    // dots, 1 after them.
    block.parts = {Part{{}, {}, label}, Part{{}, {}, after}};
    block.font = font;
    block.dotCount = count;
    block.litDots = lit;
    block.dotColor = color;
    blocks.append(block);
}

RecordCard::RecordCard(ContentOf contentOf, IsSelected isSelected, Theme::Color accent, QObject* parent)
    : QAbstractItemDelegate(parent),
      contentOf_(std::move(contentOf)),
      isSelected_(std::move(isSelected)),
      accent_(accent) {
    pixmaps_.setMaxCost(48 * 1024);  // KiB: a few screens of cards
}

// Adds up the padding, the header row, and every block with the spacing above it. These are the
// steps by which paintCard moves down the card.
int RecordCard::heightFor(const CardContent& content, int width) {
    const int inner = width - 2 * padding;
    int height = padding + headerRowHeight(content, inner);
    for (const CardContent::Block& block : content.blocks) height += spacing + blockHeight(block, inner);
    return height + padding;
}

QSize RecordCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const std::optional<CardContent> content = contentOf_(index);
    // An index without content takes no height, and paint draws nothing for it.
    if (!content) return {option.rect.width(), 0};
    // The grid asks every card's height on each layout; wrapping text is measured once per look.
    const size_t fingerprint = fingerprintOf(*content, option.rect.width());
    const QString key = index.data(CardGrid::KeyRole).toString();
    auto found = heights_.find(key);
    // One height is kept per record key. A new width or changed content gives another fingerprint
    // and replaces the entry.
    if (found == heights_.end() || found->fingerprint != fingerprint) {
        // The whole cache is dropped once it has grown past this size. That invalidates `found`,
        // which the insert below sets again.
        if (heights_.size() > 20000) heights_.clear();
        found = heights_.insert(key, {fingerprint, heightFor(*content, option.rect.width())});
    }
    return {option.rect.width(), found->height};
}

size_t RecordCard::fingerprintOf(const CardContent& content, int width) {
    // Hashes a colour's light and dark values together, so the result does not depend on the
    // current scheme; paint puts the scheme into its own key. A missing colour counts as 0.
    const auto colorKey = [](const std::optional<Theme::Color>& color) {
        return color ? qHashMulti(0, color->resolved(ColorScheme::light).rgba(),
                                  color->resolved(ColorScheme::dark).rgba())
                     : size_t(0);
    };
    // What is mixed in here decides when a card is measured and drawn again. Each further call
    // takes the hash so far as its seed, so the order of blocks and parts counts as well.
    size_t fingerprint = qHashMulti(size_t(width), content.title, content.subtitle, content.headerWraps,
                                    content.symbol, colorKey(content.symbolColor), colorKey(content.accent));
    if (content.badge)
        fingerprint = qHashMulti(fingerprint, content.badge->symbol, content.badge->text,
                                 colorKey(content.badge->fill));
    for (const CardContent::Block& block : content.blocks) {
        fingerprint = qHashMulti(fingerprint, block.litDots, block.dotCount);
        for (const CardContent::Part& part : block.parts)
            fingerprint = qHashMulti(fingerprint, part.text, part.symbol);
        fingerprint = qHashMulti(fingerprint, colorKey(block.badge), block.dividers);
    }
    fingerprint = qHashMulti(fingerprint, colorKey(content.dot));
    return fingerprint;
}

void RecordCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    const std::optional<CardContent> content = contentOf_(index);
    if (!content) return;
    // The selection test is optional; without one no card is drawn as selected.
    const bool selected = isSelected_ && isSelected_(index);
    const bool focused = option.state & QStyle::State_HasFocus;
    // A card is drawn once per look and then copied: scrolling repaints many cards.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The state number packs three things: 1 for selected, 2 for focused, and the scheme from 4
    // upwards, so a card both selected and focused adds 3. Pixel ratio and accent belong to the
    // key because they change the picture but not the content.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(index.data(CardGrid::KeyRole).toString())
                            .arg(fingerprintOf(*content, option.rect.width()))
                            .arg(option.rect.height())
                            .arg(int(selected) | int(focused) << 1 | int(Theme::currentScheme()) << 2)
                            .arg(ratio)
                            .arg(accent_.color().rgba());
    // A check of the picture draws afresh, so the card's notes land on the view.
    if (InkAreas::recording()) {
        painter->save();
        // paintCard expects a card at the origin, as it has in a pixmap, so the painter is moved
        // instead of the rectangle.
        painter->translate(option.rect.topLeft());
        paintCard(painter, QRect(QPoint(0, 0), option.rect.size()), *content, selected, focused);
        painter->restore();
        return;
    }
    if (const QPixmap* drawn = pixmaps_.object(key)) {
        painter->drawPixmap(option.rect.topLeft(), *drawn);
        return;
    }
    // Allocated in device pixels, 600 by 240 for a card of 300 by 120 at ratio 2; setting the
    // ratio lets the drawing code go on in logical units.
    auto* pixmap = new QPixmap(option.rect.size() * ratio);
    pixmap->setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, and the corners outside the rounded shape must let
    // the view show through.
    pixmap->fill(Qt::transparent);
    {
        // The scope ends this painter before the pixmap is drawn from.
        QPainter card(pixmap);
        paintCard(&card, QRect(QPoint(0, 0), option.rect.size()), *content, selected, focused);
    }
    // Drawn before it is inserted: the cache takes ownership and deletes at once a pixmap that
    // costs more than its limit.
    painter->drawPixmap(option.rect.topLeft(), *pixmap);
    // The cost is in KiB at four bytes per pixel, matching the limit set in the constructor. A
    // picture of 600 by 300 costs 703, so about 69 of them fit.
    pixmaps_.insert(key, pixmap, qsizetype(qint64(pixmap->width()) * pixmap->height() * 4 / 1024));
}

// Collects every text the card may have shortened and lets showCutTextsOnHover answer first; if it
// does not, the default help handling follows.
bool RecordCard::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                           const QModelIndex& index) {
    if (const std::optional<CardContent> content = contentOf_(index)) {
        QStringList texts{content->title, content->subtitle};
        if (content->badge) texts.append(content->badge->text);
        for (const CardContent::Block& block : content->blocks)
            for (const CardContent::Part& part : block.parts) texts.append(part.text);
        if (showCutTextsOnHover(event, view, option, index, *this, texts)) return true;
    }
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

QPixmap RecordCard::symbolPixmap(const QString& symbol, const QColor& color, int size, qreal ratio) const {
    // The separators keep neighbouring fields from running together into the key of another
    // symbol.
    const QString key = symbol + u'\x1e' + color.name(QColor::HexArgb) + u'\x1e' + QString::number(size) +
                        u'\x1e' + QString::number(ratio);
    auto found = symbols_.constFind(key);
    if (found != symbols_.constEnd()) return *found;
    // A record's own colour (a size, a type) keeps its hue where it reads on the card.
    // Its thin strokes draw fainter than their colour at these sizes: held to the text floor.
    const QColor readable =
        Theme::readableOn(color, Theme::Colors::vellum.color(), Theme::kBodyTextContrast + 0.4);
    QPixmap pixmap = Icons::tinted(symbol, readable).pixmap(QSize(size, size), ratio);
    symbols_.insert(key, pixmap);
    return pixmap;
}

// Draws one card from top to bottom: frame, header row, then the blocks. `y` is a running position
// that the drawing lambdas also move, so code that puts several things on one row has to set it
// back.
void RecordCard::paintCard(QPainter* painter, const QRect& rect, const CardContent& content, bool selected,
                           bool focused) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QColor gold = Theme::Colors::gold.color();
    const qreal lineWidth = selected || focused ? 1.5 : 1;
    // Pulled in by half the line, so the border is not cut off at the card's edge.
    const QRectF box = QRectF(rect).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    painter->fillPath(shape, selected ? Theme::Colors::gold.color(0.08) : Theme::Colors::vellum.color());
    // Selection wins over focus, focus over the record's own accent, and that over the accent
    // shared by all cards of this delegate.
    painter->setPen(QPen(selected         ? Theme::Colors::gold.color(0.6)
                         : focused        ? gold
                         : content.accent ? content.accent->color(0.3)
                                          : accent_.color(0.2),
                         lineWidth));
    painter->drawPath(shape);

    const QRect inner = rect.adjusted(padding, padding, -padding, -padding);
    const int symbolSize = headerSymbolSize();
    const int headerHeight = headerRowHeight(content, inner.width());
    const QColor symbolColor = selected ? gold : content.symbolColor.color();
    // Centred in the header row: a symbol of 22 in a row of 40 starts 9 below its top.
    painter->drawPixmap(QPoint(inner.left(), inner.top() + (headerHeight - symbolSize) / 2),
                        symbolPixmap(content.symbol, symbolColor, symbolSize, ratio));
    // Each note takes the same rectangle as the drawing it belongs to, so the two have to be
    // changed together.
    InkAreas::note(
        *painter, QRectF(inner.left(), inner.top() + (headerHeight - symbolSize) / 2, symbolSize, symbolSize),
        {});
    const int textLeft = inner.left() + symbolSize + kSymbolGap;
    // QRect's right() is the last column inside, hence the + 1 here and wherever the right edge is
    // needed.
    int textWidth = inner.right() + 1 - textLeft;
    if (content.dot) {
        constexpr int dot = kDot;
        painter->setPen(Qt::NoPen);
        painter->setBrush(content.dot->color());
        painter->drawEllipse(
            QRectF(inner.right() + 1 - dot, inner.top() + (headerHeight - dot) / 2.0, dot, dot));
        painter->setBrush(Qt::NoBrush);
        textWidth -= dot + kSymbolGap;
    }
    if (content.badge) {
        // The badge keeps its text whole up to half the card; the title gives way to it.
        const CardContent::Badge& badge = *content.badge;
        const QFont font = Theme::TextStyles::caption();
        const QFontMetrics metrics(font);
        // The same sums as in headerBadgeWidth, on which the measured title width rests.
        const int small = badge.symbol.isEmpty() ? 0 : smallSymbolSize(font) + kLabelGap;
        const int room = inner.width() / 2;
        const int textRoom =
            std::min(metrics.horizontalAdvance(badge.text) + 1, room - small - 2 * kHeaderBadgePadX);
        const int line = lineHeight(badge.text, font);
        const QRect area(inner.right() + 1 - (small + textRoom + 2 * kHeaderBadgePadX),
                         inner.top() + (headerHeight - line - 2 * kHeaderBadgePadY) / 2,
                         small + textRoom + 2 * kHeaderBadgePadX, line + 2 * kHeaderBadgePadY);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(area), 4, 4);
        painter->fillPath(pill, badge.fill.color(kBadgeOpacity));
        int left = area.left() + kHeaderBadgePadX;
        if (small) {
            const int size = smallSymbolSize(font);
            painter->drawPixmap(QPoint(left, area.top() + (area.height() - size) / 2),
                                symbolPixmap(badge.symbol, Theme::Colors::ink.color(), size, ratio));
            InkAreas::note(*painter, QRectF(left, area.top() + (area.height() - size) / 2, size, size), {});
            left += small;
        }
        painter->setFont(font);
        painter->setPen(Theme::Colors::ink.color());
        // Line breaks become spaces because the badge has a single line; the copy leaves the
        // content itself unchanged.
        const QString badgeText =
            elidedText(metrics, QString(badge.text).replace(u'\n', u' '), Qt::ElideRight, textRoom);
        const QRect badgeArea(left, area.top() + kHeaderBadgePadY, textRoom, line);
        painter->drawText(badgeArea, Qt::AlignLeft | Qt::AlignVCenter, badgeText);
        InkAreas::noteText(*painter, badgeArea, Qt::AlignLeft | Qt::AlignVCenter, badgeText);
        // Replaces the width worked out above and equals headerTextWidth for the same card, so a
        // wrapped title breaks where it was measured to break.
        textWidth = std::max(0, area.left() - kSymbolGap - textLeft);
    }
    // Title and subtitle are centred as one block beside the symbol.
    int y = inner.top() + (headerHeight - titleBlockHeight(content, textWidth)) / 2;
    // A line `height` tall (by default the text's own), its text centred in it.
    const auto drawLine = [&](const QString& text, const QFont& font, const QColor& color, int left,
                              int width, int height = 0) {
        const QFontMetrics metrics(font);
        // Rows that hold several things pass their common height, so that a text in smaller
        // letters still sits level with the rest.
        if (height <= 0) height = lineHeight(text, font);
        painter->setFont(font);
        painter->setPen(
            Theme::readableOn(color, Theme::Colors::vellum.color(), Theme::kBodyTextContrast + 0.4));
        const QString line = elidedText(metrics, QString(text).replace(u'\n', u' '), Qt::ElideRight, width);
        painter->drawText(QRect(left, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, line);
        InkAreas::noteText(*painter, QRect(left, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, line);
        // Every call moves down by the line's height, including those for texts that stand side by
        // side.
        y += height;
    };
    const auto drawHeader = [&](const QString& text, const QFont& font, const QColor& color) {
        // Without wrapping the text is cut to one line; with it, `y` moves by the height that was
        // actually drawn.
        if (!content.headerWraps) {
            drawLine(text, font, color, textLeft, textWidth);
            return;
        }
        painter->setPen(color);
        y +=
            int(std::lround(drawTextLines(painter, QPointF(textLeft, y), textWidth, text, font, kUnlimited)));
    };
    drawHeader(content.title, titleFont(), Theme::Colors::ink.color());
    if (!content.subtitle.isEmpty()) {
        y += 2;
        drawHeader(content.subtitle, subtitleFont(), Theme::Colors::sepia.color());
    }

    // The blocks start under the whole header row, not under the title, which may end higher when
    // the symbol or badge is taller.
    y = inner.top() + headerHeight;
    for (const CardContent::Block& block : content.blocks) {
        y += spacing;
        const QFontMetrics metrics(block.font);
        const int small = smallSymbolSize(block.font);
        const QColor ink = block.color.color();
        if (block.kind == CardContent::Block::Kind::dots) {
            const int top = y;
            int x = inner.left();
            const QString& label = block.parts.value(0).text;
            const int rowHeight = blockHeight(block, inner.width());
            // The extra 1 gives a fractional text width room, so the label is not elided in its
            // own width.
            drawLine(label, block.font, ink, x, metrics.horizontalAdvance(label) + 1, rowHeight);
            x += metrics.horizontalAdvance(label) + kLabelGap + 2;
            const int dotTop = top + (rowHeight - kDotSize) / 2;
            painter->setPen(Qt::NoPen);
            for (int i = 0; i < block.dotCount; ++i) {
                // The first `litDots` dots take the colour and the rest are grey; with 3 of 5,
                // dots 0 to 2 are lit.
                painter->setBrush(i < block.litDots ? block.dotColor.color()
                                                    : Theme::SystemColors::gray.color(0.3));
                painter->drawEllipse(QRect(x, dotTop, kDotSize, kDotSize));
                x += kDotSize + kDotGap;
            }
            painter->setBrush(Qt::NoBrush);
            // drawLine has moved `y` below the label, and the text after the dots belongs on the
            // same row.
            y = top;
            // The loop already left a gap of 4 behind the last dot, so adding 2 makes the same
            // distance of 6 as before the first.
            x += kLabelGap - kDotGap + 2;
            drawLine(block.parts.value(1).text, block.font, ink, x, std::max(0, inner.right() + 1 - x),
                     rowHeight);
            y = top + rowHeight;
            continue;
        }
        if (block.kind == CardContent::Block::Kind::labels) {
            // The labels share the row: each keeps its symbol and gives up text from its end. A badge
            // makes the row taller; the other labels stay level with its text.
            const bool badged = block.badge.has_value();
            const int top = y;
            const int textTop = top + (badged ? kLabelBadgePadY : 0);
            const int line = rowLineHeight(block);
            int x = inner.left();
            const int count = int(block.parts.size());
            QList<int> wants;
            // Everything in the row that cannot shrink. Three labels, two with symbols of 12 and
            // the last a badge, need 2 * 12 + 2 * 16 + 2 * 6 = 68, which leaves 232 of 300 for
            // texts.
            int fixed = (count - 1) * kLabelSpacing;
            for (int i = 0; i < count; ++i) {
                const CardContent::Part& part = block.parts.at(i);
                wants.append(metrics.horizontalAdvance(part.text) + 1);
                if (!part.symbol.isEmpty()) fixed += small + kLabelGap;
                if (badged && i == count - 1) fixed += 2 * kLabelBadgePadX;
            }
            const QList<int> shares = fairShares(wants, inner.width() - fixed);
            for (int i = 0; i < count; ++i) {
                const CardContent::Part& part = block.parts.at(i);
                const bool isBadge = badged && i == count - 1;
                if (block.dividers && i > 0) {
                    constexpr int kDividerHeight = 12;
                    // The middle of the gap before this label, as `x` already stands at the
                    // label's start.
                    const int at = x - kLabelSpacing / 2;
                    painter->fillRect(QRect(at, textTop + (line - kDividerHeight) / 2, 1, kDividerHeight),
                                      Theme::SystemColors::secondary.color(0.4));
                }
                int left = x;
                if (!part.symbol.isEmpty()) {
                    const QColor color = part.symbolColor ? part.symbolColor->color() : ink;
                    painter->drawPixmap(QPoint(left, textTop + (line - small) / 2),
                                        symbolPixmap(part.symbol, color, small, ratio));
                    InkAreas::note(*painter, QRectF(left, textTop + (line - small) / 2, small, small), {});
                    left += small + kLabelGap;
                }
                const int pad = isBadge ? kLabelBadgePadX : 0;
                const int width = shares.at(i);
                if (isBadge) {
                    QPainterPath pill;
                    // The pill begins at the row's top while its text begins `kLabelBadgePadY`
                    // lower, level with the other labels.
                    pill.addRoundedRect(QRectF(left, top, width + 2 * pad, line + 2 * kLabelBadgePadY), 3, 3);
                    painter->fillPath(pill, block.badge->color(kBadgeOpacity));
                }
                // Needed for each label, since the one before it moved `y` down.
                y = textTop;
                drawLine(part.text, block.font,
                         isBadge          ? Theme::Colors::ink.color()
                         : part.textColor ? part.textColor->color()
                                          : ink,
                         left + pad, width, line);
                // `left` already lies behind the symbol, so only the text, the badge's padding and
                // the spacing are added.
                x = left + width + 2 * pad + kLabelSpacing;
            }
            y = top;
            // Moves on by the measured height and not by what was drawn, which keeps the row in
            // step with heightFor.
            y += blockHeight(block, inner.width());
            continue;
        }
        const CardContent::Part& part = block.parts.first();
        const int indent = textIndent(block);
        if (!part.symbol.isEmpty()) {
            const QColor color = part.symbolColor ? part.symbolColor->color() : ink;
            // Centred on the first line only, so the symbol stays beside the beginning of a text
            // that wraps.
            painter->drawPixmap(QPoint(inner.left(), y + (metrics.height() - small) / 2),
                                symbolPixmap(part.symbol, color, small, ratio));
            InkAreas::note(*painter, QRectF(inner.left(), y + (metrics.height() - small) / 2, small, small),
                           {});
        }
        painter->setPen(ink);
        // Every line starts at the indent. Width and line limit are those blockHeight measured
        // with, so the text ends where the next block expects it.
        y += int(std::lround(drawTextLines(painter, QPointF(inner.left() + indent, y), inner.width() - indent,
                                           part.text, block.font,
                                           block.maxLines > 0 ? block.maxLines : kUnlimited)));
    }
    painter->restore();
}

}  // namespace quillory

#include "moc_RecordCard.cpp"
