/*
 * Draws a card that lists relationships one under another, each with a strength meter and, where
 * known, its type, status and description. The constructor turns each relationship into an Entry
 * once and sizes the widget from sizeHint(); paintEvent() then walks the entries from top to
 * bottom. The two keep separate sums of the same heights and gaps, so a change of spacing in one
 * has to be made in the other or the last entry no longer fits the card.
 */
#include "Views/Cast/RelationshipTooltip.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int shadow = 6;  // room around the card for its shadow
constexpr int inset = 10;  // between the card's edge and its content
constexpr int minWidth = 180;
constexpr int maxWidth = 260;
constexpr int rowHeight = 16;
constexpr int barWidth = 4;
constexpr int barHeight = 8;
constexpr int barGap = 2;
// Ten bars and the nine gaps between them: 40 + 18 = 58.
constexpr int meterWidth = 10 * barWidth + 9 * barGap;

QFont typeFont() {
    return Theme::systemFont(12, QFont::DemiBold);
}
QFont descriptionFont() {
    return Theme::systemFont(10);
}

// The line's height in the fonts that draw it: Devanagari or Thai stands taller than the Latin font's
// line, and a line clipped to that would lose the tops and feet of its letters.
int descriptionHeight(const QString& description) {
    // Line breaks become spaces here as they do in paintEvent(), so the height is measured on the
    // text that is drawn. It is rounded up so that no fraction of a pixel is cut off.
    QString line = description;
    line.replace(u'\n', u' ');
    return int(std::ceil(oneLineHeight(line, descriptionFont())));
}

}  // namespace

// Mouse events pass through to what lies below, so the card can't take the pointer from it. The
// translucent background lets the margin around the card show what is behind the shadow.
RelationshipTooltip::RelationshipTooltip(QList<Relationship> relationships, QWidget* parent)
    : QWidget(parent), relationships_(std::move(relationships)) {
    setObjectName(QStringLiteral("relationshipTooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    // Reads the member, as the parameter has been moved from. The entries have to be complete
    // before resize(), because sizeHint() adds up their heights.
    for (const Relationship& r : relationships_) entries_.append(entryOf(r));
    resize(sizeHint());
}

// A type or status that fromRaw() doesn't know stays empty: the entry then has no symbol for it,
// and an unknown type gives gray bars. The intensity is clamped while still 64 bits wide, so a
// huge value can't wrap in the cast: 14 lights 10 bars and -3 lights none.
RelationshipTooltip::Entry RelationshipTooltip::entryOf(const Relationship& relationship) {
    Entry entry;
    entry.type = fromRaw<RelationshipType>(relationship.relationshipType);
    entry.status = fromRaw<RelationshipStatus>(relationship.status);
    entry.litBars = int(std::clamp<qint64>(relationship.intensity, 0, 10));
    entry.barColor = entry.type ? color(*entry.type) : Theme::SystemColors::gray.color();
    entry.description = relationship.description;
    return entry;
}

// Three entries have two dividers; an empty list would give -1 and is held at 0.
int RelationshipTooltip::dividerCount() const {
    // None after the last entry, whatever its id.
    return std::max(0, int(entries_.size()) - 1);
}

int RelationshipTooltip::entryHeight(const Entry& entry) const {
    return rowHeight + (entry.description.isEmpty() ? 0 : 2 + descriptionHeight(entry.description));
}

// The widest entry sets the width, held between 180 and 260, with the shadow's 6 added on each
// side. An entry with a type needs 20 + 58 + 32 + 17 plus its name: a name 70 wide gives 197, so
// the widget is 209 wide. A description 400 wide is capped at 260 and gets elided when painted.
QSize RelationshipTooltip::sizeHint() const {
    int width = minWidth;
    int height = 2 * inset;
    const QFontMetrics type(typeFont());
    const QFontMetrics description(descriptionFont());
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        int row = 2 * inset + meterWidth + 16 + 16;
        if (e.type) row += 11 + 6 + type.horizontalAdvance(toRaw(*e.type));
        width = std::max({width, row, 2 * inset + description.horizontalAdvance(e.description)});
        // The 13 is the 6 above a divider plus the 7 from it to the next entry, as paintEvent()
        // steps them.
        height += entryHeight(e) + (i > 0 ? 13 : 0);
    }
    return {std::min(width, maxWidth) + 2 * shadow, height + 2 * shadow};
}

void RelationshipTooltip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadow, shadow, -shadow, -shadow);
    // A soft shadow, then the translucent card.
    for (int i = shadow; i > 0; i -= 2) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 14));
        // Drawn for i = 6, 4 and 2. The largest reaches the widget's edge, and the layers overlap,
        // so the shadow is darkest beside the card. The radius grows with the offset to keep the
        // corners concentric.
        painter.drawRoundedRect(card.adjusted(-i, -i, i, i), 10 + i, 10 + i);
    }
    painter.setBrush(withOpacity(palette().color(QPalette::Window), 0.94));
    painter.setPen(QPen(Theme::SystemColors::gray.color(0.25), 0.5));
    painter.drawRoundedRect(card, 10, 10);

    const double left = card.left() + inset;
    const double right = card.right() - inset;
    double top = card.top() + inset;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (i > 0) {
            top += 6;
            painter.setPen(QPen(Theme::SystemColors::gray.color(0.35), 1));
            // The half pixel centres the 1-wide pen on a pixel row, which keeps the line from
            // being smeared over two.
            painter.drawLine(QPointF(left, top + 0.5), QPointF(right, top + 0.5));
            top += 7;
        }
        const double middle = top + rowHeight / 2.0;
        if (e.type) {
            const QColor tint = color(*e.type);
            Icons::tinted(icon(*e.type), Theme::Colors::glyph(tint).color())
                .paint(&painter, QRect(int(left), int(middle - 5.5), 11, 11));
            InkAreas::note(painter, QRectF(int(left), int(middle - 5.5), 11, 11), {});
            painter.setPen(Theme::Colors::text(tint).color());
            painter.setFont(typeFont());
            // The 17 is the 11-wide symbol and a gap of 6; the 22 is the status column of 16 and a
            // gap of 6 before the meter. On the widest card 240 - 17 - 58 - 22 leaves 143 for the
            // name, and the elision uses the same width.
            const QRectF typeArea(left + 17, top, right - left - 17 - meterWidth - 22, rowHeight);
            const QString typeText = elidedText(QFontMetrics(typeFont()), toRaw(*e.type), Qt::ElideRight,
                                                int(right - left - 17 - meterWidth - 22));
            painter.drawText(typeArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, typeText);
            InkAreas::noteText(painter, typeArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                               typeText);
        }
        // Without a status the meter moves right by 16 and ends flush with the content's edge.
        const double statusWidth = e.status ? 16 : 0;
        double x = right - statusWidth - meterWidth;
        painter.setPen(Qt::NoPen);
        for (int bar = 1; bar <= 10; ++bar, x += barWidth + barGap) {
            // Bars count from 1, so `litBars` 3 lights the first three and 0 lights none.
            painter.setBrush(bar <= e.litBars ? e.barColor : Theme::SystemColors::gray.color(0.2));
            painter.drawRoundedRect(QRectF(x, middle - barHeight / 2.0, barWidth, barHeight), 1, 1);
        }
        if (e.status)
            Icons::tinted(icon(*e.status), Theme::Colors::glyph(color(*e.status)).color())
                .paint(&painter, QRect(int(right - 10), int(middle - 5), 10, 10));
        if (e.status) InkAreas::note(painter, QRectF(int(right - 10), int(middle - 5), 10, 10), {});
        top += rowHeight;
        if (!e.description.isEmpty()) {
            top += 2;
            const QFontMetrics metrics(descriptionFont());
            QString line = e.description;
            line.replace(u'\n', u' ');
            painter.setPen(Theme::SystemColors::secondary.color());
            painter.setFont(descriptionFont());
            const QRectF lineArea(left, top, right - left, descriptionHeight(e.description));
            line = elidedText(metrics, line, Qt::ElideRight, int(right - left));
            painter.drawText(lineArea, Qt::AlignLeft | Qt::TextSingleLine, line);
            InkAreas::noteText(painter, lineArea, Qt::AlignLeft | Qt::TextSingleLine, line);
            // Moves on by the same height that entryHeight() counted for this line.
            top += lineArea.height();
        }
    }
}

}  // namespace quillory

#include "moc_RelationshipTooltip.cpp"
