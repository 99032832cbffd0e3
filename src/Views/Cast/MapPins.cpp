/*
 * Paints the map's pins and hover cards and supplies its legend and filter popover. The paint
 * functions keep no state: they work from a location, a look and the painter passed in, and share
 * pinColor() and pinSymbol() so that pin and card agree. The legend rebuilds its rows whenever its
 * types, its expansion or the appearance changes, and signals when its size may differ. The
 * popover holds one box per location type and reports the whole chosen set; its setter stays
 * silent, so code that sets it must announce the change itself.
 */
#include "Views/Cast/MapPins.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Views/Cast/LocationCard.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

// An untyped location gets sepia here and a plain pin symbol below, so both functions accept a
// location without a type.
QColor pinColor(const Location& location) {
    return location.locationType ? Theme::Colors::forLocationType(*location.locationType).color()
                                 : Theme::Colors::sepia.color();
}

QString pinSymbol(const Location& location) {
    return location.locationType ? icon(*location.locationType) : QStringLiteral("mappin.fill");
}

// The 15% tint is first flattened over the ground it lies on, because contrast can only be judged
// between the colours really seen. The result aims at 1.25 times the glyph contrast, which leaves
// a margin above the limit.
QColor glyphOnTint(const QColor& color, const QColor& ground) {
    QColor tint = color;
    tint.setAlphaF(0.15f);
    return Theme::readableOn(Theme::Colors::glyph(color).color(), paintedOver(tint, ground),
                             Theme::kGlyphContrast * 1.25);
}

// The resting pose for a look. Selection changes the scale but not the shadow.
PinPose poseOf(const PinLook& look) {
    return {MapGeometry::pinScale(look.dragging, look.selected, look.hovered),
            MapGeometry::pinShadow(look.dragging, look.hovered)};
}

// Draws around the painter's origin, so the caller has to move the painter to the pin's centre
// first. Without a pose the one from poseOf() applies; a given pose replaces its scale and shadow,
// while look still decides on the badge.
void paintLocationPin(QPainter* painter, const Location& location, const PinLook& look, const PinPose* pose) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const PinPose now = pose ? *pose : poseOf(look);
    painter->scale(now.scale, now.scale);
    const MapGeometry::Shadow shadow = now.shadow;
    const QColor color = pinColor(location);
    // Head and tail together span -18.5 to 18.5, the 37 of pinSize, with the origin halfway. The
    // tail's tip is therefore 18.5 below the origin, times the scale.
    const QRectF head(-15, -18.5, 30, 30);
    const QRectF tail(-5, head.bottom(), 10, 7);

    // A soft shadow from a few widening discs.
    painter->setPen(Qt::NoPen);
    // Each disc is fainter than the whole shadow, and their overlap is darkest under the head. For
    // a radius of 4 they grow the head by 2, 1.33 and 0.67.
    for (int i = 3; i >= 1; --i) {
        const double grow = shadow.radius * i / 6;
        painter->setBrush(QColor(0, 0, 0, int(255 * 0.35 / 3)));
        painter->drawEllipse(head.translated(0, shadow.y).adjusted(-grow, -grow, grow, grow));
    }
    painter->setBrush(QColor(0, 0, 0, int(255 * 0.15)));
    painter->drawPath(MapGeometry::mapPinTriangle(tail.translated(0, shadow.y * 0.5)));
    painter->setBrush(color);
    painter->drawEllipse(head);
    painter->drawPath(MapGeometry::mapPinTriangle(tail));
    painter->setPen(QPen(QColor(255, 255, 255, int(255 * 0.85)), 2));
    painter->setBrush(Qt::NoBrush);
    // Inset by half the pen's width of 2, so the white ring ends at the head's edge instead of
    // spilling over it.
    painter->drawEllipse(head.adjusted(1, 1, -1, -1));
    // White where it reads on the type's colour, else ink or paper.
    const QColor white(Qt::white);
    drawSymbol(painter, head, pinSymbol(location),
               Theme::contrastRatio(white, color) >= Theme::kGlyphContrast * 1.25
                   ? white
                   : Theme::Colors::textOn(color),
               12);

    // Still inside the scaled painter, so the badge grows with the pin, and painted last so that
    // it lies over the head.
    if (look.placementMode && look.hovered) {
        const QRectF badge(removeBadgeOffset - QPointF(removeBadgeRadius, removeBadgeRadius),
                           QSizeF(2 * removeBadgeRadius, 2 * removeBadgeRadius));
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::SystemColors::red.color());
        painter->drawEllipse(badge);
        painter->setPen(QPen(Qt::white, 1.5));
        const QRectF cross = badge.adjusted(4.5, 4.5, -4.5, -4.5);
        painter->drawLine(cross.topLeft(), cross.bottomRight());
        painter->drawLine(cross.topRight(), cross.bottomLeft());
    }
    painter->restore();
}

namespace {

constexpr double kCardWidth = 280;
constexpr double kCardPadding = 12;
constexpr double kTile = 48;

QFont cardNameFont() {
    return Theme::systemFont(13, QFont::Bold);
}

}  // namespace

// Has to use the same widths, fonts and gaps as paintHoverCard(), which takes its frame from here;
// a change to one alone would let text leave the card. The height never falls below the tile plus
// padding, 48 + 24 = 72.
QSizeF hoverCardSize(const Location& location) {
    // 280 - 24 - 48 - 10 = 198, so the description's limit of 180 is what decides its line breaks.
    const double textWidth = kCardWidth - 2 * kCardPadding - kTile - 10;
    const QFont caption = Theme::Typography::caption();
    // An empty description still takes one line, for the placeholder text; a longer one counts two
    // lines at most.
    const int lines =
        location.description.isEmpty()
            ? 1
            : std::max(1, textLineCount(location.description, caption, std::min(180.0, textWidth), 2));
    const double text =
        oneLineHeight(location.name, cardNameFont()) + 3 + lines * QFontMetricsF(caption).lineSpacing();
    return {kCardWidth, std::max(kTile, text) + 2 * kCardPadding};
}

// Paints from back to front: shadow, face, tile, then text. The tile shows the picture if there is
// one, else the type's symbol on a light tint.
void paintHoverCard(QPainter* painter, const QPointF& topLeft, const Location& location,
                    const QImage& picture) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card(topLeft, hoverCardSize(location));
    // Card shadow, then the paper face and its outline.
    painter->setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        const double grow = 8.0 * i / 6;
        painter->setBrush(Theme::Colors::ink.color(0.12 / 3));
        painter->drawRoundedRect(card.translated(0, 3).adjusted(-grow, -grow, grow, grow), 10 + grow,
                                 10 + grow);
    }
    painter->setBrush(Theme::Colors::paper.color());
    painter->setPen(QPen(Theme::Colors::sepia.color(0.25), 1));
    // Moved in by half a unit so that the outline, 1 wide, lies within the card's frame.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const QColor color = pinColor(location);
    const QRectF tile(card.left() + kCardPadding, card.center().y() - kTile / 2, kTile, kTile);
    if (!picture.isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(tile, 6, 6);
        // A nested save keeps the rounded clip to the picture alone; without the restore below,
        // the tile's border and the text would be clipped as well.
        painter->save();
        painter->setClipPath(clip);
        // Fills the square tile and cuts the overhang instead of distorting the picture: one of 96
        // × 48 keeps that size and loses 24 on each side.
        const QSizeF shown = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(QRectF(tile.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                           picture);
        painter->restore();
        painter->setPen(QPen(Theme::Colors::sepia.color(0.15), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(tile, 6, 6);
    } else {
        QColor fill = color;
        fill.setAlphaF(0.12f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(tile, 6, 6);
        drawSymbol(painter, tile, pinSymbol(location), glyphOnTint(color, Theme::Colors::paper.color()), 16);
    }

    // Name and type badge on one line, then the description.
    const double left = tile.right() + 10;
    // Gives the text column its 198 units, from 70 to 268 measured from the card's left edge.
    const double right = card.right() - kCardPadding;
    double y = card.top() + kCardPadding;
    const QFont nameFont = cardNameFont();
    const QFontMetricsF nameMetrics(nameFont);
    QString badge;
    QFont badgeFont = Theme::systemFont(8, QFont::Bold);
    double badgeWidth = 0;
    if (location.locationType) {
        badge = toRaw(*location.locationType).toUpper();
        badgeWidth = QFontMetricsF(badgeFont).horizontalAdvance(badge) + 10;
    }
    // The badge has first claim on the line and the name is shortened to what remains. The lower
    // limit of 0 covers a badge wider than the column.
    const QString name =
        elidedText(nameMetrics, location.name, Qt::ElideRight, std::max(0.0, right - left - badgeWidth - 6));
    painter->setFont(nameFont);
    painter->setPen(Theme::Colors::ink.color());
    QRectF inked;
    // As tall as the fonts the name is drawn in: a fallback's lower strokes are not clipped.
    const double nameHeight = oneLineHeight(location.name, nameFont);
    painter->drawText(QRectF(left, y, right - left, nameHeight), Qt::AlignLeft | Qt::TextSingleLine,
                      name.simplified(), &inked);
    // Notes the rectangle drawText() reported for the same string it drew. The string is
    // simplified in each use, so the measured width that places the badge belongs to the text on
    // screen.
    InkAreas::note(*painter, inked, name.simplified());
    if (!badge.isEmpty()) {
        const double bx = left + nameMetrics.horizontalAdvance(name.simplified()) + 6;
        // Centres the badge on the name's line; its box is the badge font's height plus 3.
        const QRectF box(bx, y + (nameHeight - QFontMetricsF(badgeFont).height() - 3) / 2, badgeWidth,
                         QFontMetricsF(badgeFont).height() + 3);
        QColor fill = color;
        fill.setAlphaF(0.12f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter->setFont(badgeFont);
        // The contrast is checked against the flattened tint, not the bare type colour, and to the
        // stricter body-text limit because the letters are small.
        painter->setPen(Theme::readableOn(Theme::Colors::text(color).color(),
                                          paintedOver(fill, Theme::Colors::paper.color()),
                                          Theme::kBodyTextContrast * 1.25));
        painter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, badge, &inked);
        InkAreas::note(*painter, inked, badge);
    }
    y += nameHeight + 3;
    const QFont caption = Theme::Typography::caption();
    if (location.description.isEmpty()) {
        QFont italic = caption;
        italic.setItalic(true);
        painter->setFont(italic);
        painter->setPen(Theme::Colors::inkDust.color());
        painter->drawText(QRectF(left, y, right - left, QFontMetricsF(italic).height()), Qt::AlignLeft,
                          QStringLiteral("No description provided."), &inked);
        InkAreas::note(*painter, inked, QStringLiteral("No description provided."));
    } else {
        // The same 180 limit and two lines as in hoverCardSize(), so the text breaks as it was
        // measured. The font is passed along instead of being set on the painter.
        painter->setPen(Theme::Colors::sepia.color(0.85));
        drawTextLines(painter, {left, y}, std::min(180.0, right - left), location.description, caption, 2);
    }
    painter->restore();
}

// Style sheet colours are fixed text and the icons are tinted when made, so a change of appearance
// has to write the sheet again and rebuild the rows.
MapLegendView::MapLegendView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("mapLegend"));
    setAccessibleName(QStringLiteral("Legend"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(6);
    // The map sizes the legend itself, so that it can spring open and closed through smaller sizes.
    column_->setSizeConstraint(QLayout::SetNoConstraint);
    onAppearanceChange(this, [this] {
        setStyleSheet(
            QStringLiteral("#mapLegend { background: %1; border: 1px solid %2; border-radius: 10px; }")
                .arg(Theme::Colors::parchment.color(0.92).name(QColor::HexArgb),
                     Theme::Colors::sepia.color(0.2).name(QColor::HexArgb)));
        rebuild();
    });
}

// Order counts in this comparison. An unchanged list returns early, which spares the buttons and
// rows from being replaced while in use.
void MapLegendView::setActiveTypes(const QList<LocationType>& types) {
    if (types == types_) return;
    types_ = types;
    rebuild();
}

// The signal follows the rebuild, so a receiver that reads the legend's size gets the new one. An
// unchanged state emits nothing.
void MapLegendView::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    rebuild();
    Q_EMIT expandedChanged(expanded);
}

// Gives the texts of the expanded legend whether or not it is open, including the line shown when
// there are no types.
QStringList MapLegendView::rows() const {
    if (types_.isEmpty()) return {QStringLiteral("No pins placed yet.")};
    QStringList out;
    for (LocationType type : types_) out.append(toRaw(type));
    return out;
}

void MapLegendView::rebuild() {
    // The old rows go later (a button may be mid-click), but out of sight now.
    const auto clear = [](QLayout* layout, const auto& self) -> void {
        // takeAt() hands over the item, which must be deleted here. Widgets need their own
        // deletion because a layout item does not own them, and nested rows are emptied before
        // their layout goes. The lambda receives itself as an argument so that it can recurse.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            if (QLayout* inner = item->layout()) self(inner, self);
            delete item;
        }
    };
    clear(column_, clear);
    // An empty text marks the collapse button: it shows the icon alone, so its purpose is given in
    // the accessible name.
    const auto button = [this](const QString& symbol, const QString& text, const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setIcon(Icons::tinted(symbol, Theme::Colors::sepia.color()));
        b->setIconSize(QSize(11, 11));
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        b->setText(text);
        b->setAccessibleName(text.isEmpty() ? QStringLiteral("Collapse legend")
                                            : QStringLiteral("Expand legend"));
        b->setFont(Theme::systemFont(11, QFont::DemiBold));
        tintText(b, Theme::Colors::sepia);
        return b;
    };
    if (!expanded_) {
        auto* expand = button(QStringLiteral("list.bullet.indent"), QStringLiteral("Legend"), "expandLegend");
        connect(expand, &QToolButton::clicked, this, [this] { setExpanded(true); });
        column_->addWidget(expand);
        // Lifts the fixed width of 150 that an earlier expanded state may have left; otherwise the
        // lone button would sit in a panel of that width.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        showRows();
        return;
    }
    setFixedWidth(150);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 2);
    header->addWidget(tintedLabel(QStringLiteral("Legend"), Theme::Typography::cardSectionHeader(),
                                  Theme::Colors::ink, this));
    header->addStretch();
    auto* collapse = button(QStringLiteral("chevron.down"), {}, "collapseLegend");
    connect(collapse, &QToolButton::clicked, this, [this] { setExpanded(false); });
    header->addWidget(collapse);
    column_->addLayout(header);
    if (types_.isEmpty()) {
        QLabel* none = tintedLabel(QStringLiteral("No pins placed yet."), Theme::Typography::caption(),
                                   Theme::Colors::text(Theme::Colors::inkDust), this);
        QFont italic = none->font();
        italic.setItalic(true);
        none->setFont(italic);
        column_->addWidget(none);
    }
    for (LocationType type : types_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* dot = new QLabel(this);
        const QColor color = Theme::Colors::forLocationType(type).color();
        // Sized in device pixels and then told the ratio, so that painting stays in logical units:
        // at a ratio of 2 the pixmap has 36 × 36 pixels and is still drawn as 18 × 18.
        QPixmap pixmap(QSize(18, 18) * devicePixelRatioF());
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        pixmap.fill(Qt::transparent);
        {
            // The painter lives in its own block because it has to finish before the pixmap is
            // handed to the label.
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            QColor fill = color;
            fill.setAlphaF(0.15f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawEllipse(QRectF(0, 0, 18, 18));
            // The ground passed on is the legend's parchment, unlike the paper under a hover
            // card's tile, so the glyph's contrast fits this panel.
            drawSymbol(&p, QRectF(0, 0, 18, 18), icon(type),
                       glyphOnTint(color, Theme::Colors::parchment.color()), 8);
        }
        dot->setPixmap(pixmap);
        row->addWidget(dot);
        row->addWidget(tintedLabel(toRaw(type), Theme::Typography::caption(), Theme::Colors::sepia, this), 1);
        column_->addLayout(row);
    }
    showRows();
}

// The base class handles the request first, so that a receiver of the signal reads a size hint
// that is already up to date.
bool MapLegendView::event(QEvent* event) {
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::LayoutRequest) Q_EMIT sizeHintChanged();
    return handled;
}

void MapLegendView::showRows() {
    // Rows added to a shown legend would appear only on the next turn, after the map has sized the
    // legend for none of them: shown now, they count in the size the map reads at once.
    const auto show = [](QLayout* layout, const auto& self) -> void {
        // Goes into nested layouts too, because the header and the type rows are layouts inside
        // the column and their widgets are not direct items of it.
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* w = layout->itemAt(i)->widget()) w->show();
            if (QLayout* inner = layout->itemAt(i)->layout()) self(inner, self);
        }
    };
    show(column_, show);
    // Applies the pending layout before adjustSize() reads the size hint.
    column_->activate();
    adjustSize();
}

// As a Qt popup it closes by itself on a click outside, which ends in hideEvent() below.
FilterPopoverView::FilterPopoverView(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("filterPopover"));
    setAccessibleName(QStringLiteral("Filter Pins"));
    setFixedWidth(170);
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 4);
    header->addWidget(tintedLabel(QStringLiteral("Filter Pins"), Theme::systemFont(11, QFont::Bold),
                                  Theme::Colors::ink, this));
    header->addStretch();
    const auto link = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(Theme::systemFont(10));
        tintText(b, Theme::Colors::text(Theme::SystemColors::accent));
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 2px; }"));
        return b;
    };
    auto* all = link(QStringLiteral("All"), "allTypes");
    auto* none = link(QStringLiteral("None"), "noTypes");
    header->addWidget(all);
    header->addWidget(tintedLabel(QStringLiteral("|"), Theme::systemFont(10), Theme::Colors::ink, this));
    header->addWidget(none);
    column->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    // Boxes are added in allCases() order, and the setter and getter below pair box and type by
    // index alone. An extra or skipped box would shift each later type.
    for (LocationType type : allCases<LocationType>()) {
        auto* box = new QCheckBox(toRaw(type), this);
        box->setObjectName(QStringLiteral("filter") + toRaw(type));
        box->setFont(Theme::systemFont(11));
        box->setIcon(
            Icons::tinted(icon(type), Theme::Colors::glyph(Theme::Colors::forLocationType(type)).color()));
        box->setIconSize(QSize(12, 12));
        // Checked before the signal is connected, so building the popover reports no changes.
        box->setChecked(true);
        // Sends the full set rather than the one type that changed, so a receiver can replace its
        // set without tracking single boxes.
        connect(box, &QCheckBox::toggled, this, [this] { Q_EMIT selectedFiltersChanged(selectedFilters()); });
        boxes_.append(box);
        column->addWidget(box);
    }
    connect(all, &QPushButton::clicked, this, [this] {
        QSet<LocationType> every;
        for (LocationType type : allCases<LocationType>()) every.insert(type);
        // The setter is silent, so the click reports one change with the full set instead of one
        // for each box that flips.
        setSelectedFilters(every);
        Q_EMIT selectedFiltersChanged(every);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        setSelectedFilters({});
        Q_EMIT selectedFiltersChanged({});
    });
}

// Brings the boxes in line with a set held elsewhere. It emits nothing, so a receiver of
// selectedFiltersChanged can call it without starting a loop.
void FilterPopoverView::setSelectedFilters(const QSet<LocationType>& types) {
    const QList<LocationType> cases = allCases<LocationType>();
    for (int i = 0; i < boxes_.size(); ++i) {
        // Blocks one box for one pass of the loop; the blocker's destructor restores its signals.
        const QSignalBlocker quiet(boxes_[i]);
        boxes_[i]->setChecked(types.contains(cases[i]));
    }
}

// Reads the boxes themselves, so no second copy of the set can drift from what is shown. With no
// box checked the set is empty, for which locationsOnMap() yields no pins.
QSet<LocationType> FilterPopoverView::selectedFilters() const {
    QSet<LocationType> out;
    const QList<LocationType> cases = allCases<LocationType>();
    for (int i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked()) out.insert(cases[i]);
    return out;
}

// Covers each way of hiding, by code or by a click outside, so the owner needs only this one
// signal to learn that the popover has gone.
void FilterPopoverView::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

}  // namespace quillory

#include "moc_MapPins.cpp"
