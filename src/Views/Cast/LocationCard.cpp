/*
 * Paints a location as a gallery card and supplies the role values of its row. For an index, paint
 * fetches the Location from the row model and hands it to paintCard, which fills the picture area
 * first, then the text block, and draws outline and focus ring last. infoHeight sums the same gaps
 * and line heights that paintCard uses, so a change to one has to be made in the other as well.
 */
#include "Views/Cast/LocationCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kPadding = 12;
constexpr int kSpacing = 7;

QFont nameFont() {
    QFont f(Fonts::serifFamily());
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}

QVariant rowData(const Location& l, int role) {
    switch (role) {
        case CardGrid::KindRole:
            return LocationRowModel::cardKind;
        case CardGrid::KeyRole:
            // The explicit QString matters where + yields a string-builder expression, which
            // QVariant cannot hold as text. Id 12 gives "location:12", a location without an id
            // "location:-1".
            return QString(QStringLiteral("location:") + QString::number(l.id.value_or(-1)));
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return l.name;
        case Qt::AccessibleDescriptionRole:
            return l.description;
        default:
            return {};
    }
}

// Small text loses some of its ink to smoothing as drawn: colours reach their floor with this to spare.
constexpr double kDrawnMargin = 1.25;

// `color` where it reads on `ground` as drawn (text or, with `symbol`, a glyph), else its nearest
// readable shade there.
QColor readableAsDrawn(const QColor& color, const QColor& ground, bool symbol = false) {
    // Contrast needs opaque colours, so the ground is flattened on the card's parchment first and
    // the colour then on that ground.
    const QColor opaqueGround = paintedOver(ground, Theme::Colors::parchment.color());
    return Theme::readableOn(paintedOver(color, opaqueGround), opaqueGround,
                             (symbol ? Theme::kGlyphContrast : Theme::kBodyTextContrast) * kDrawnMargin);
}

// A capsule of `symbol` and `text` at `topLeft`.
void drawBadge(QPainter* painter, const QPointF& topLeft, const QString& symbol, const QString& text,
               const QColor& color, qreal maxWidth) {
    const QFont font = Theme::Typography::microLabel();
    const QFontMetricsF metrics(font);
    // The 6 is repeated in infoHeight and where paintCard moves past the badge; the three have to
    // agree.
    const qreal height = metrics.height() + 6;
    // 16 is the padding of both sides, 14 the symbol with its gap: of a width of 200 the text gets
    // 170. Below 30 the room is held at 0 instead of turning negative.
    const QString shown = elidedText(metrics, text, Qt::ElideRight, std::max<qreal>(0, maxWidth - 16 - 14));
    const QRectF box(topLeft, QSizeF(8 + 10 + 4 + metrics.horizontalAdvance(shown) + 8, height));
    QColor fill = color;
    fill.setAlphaF(0.15f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, height / 2, height / 2);
    // Judged against the faint fill as it looks on parchment, not against the full colour.
    const QColor ink = readableAsDrawn(Theme::Colors::text(color).color(), fill);
    drawSymbol(painter, QRectF(box.left() + 8, box.top(), 10, height), symbol, ink, 10);
    painter->setFont(font);
    painter->setPen(ink);
    QRectF inked;
    painter->drawText(box.adjusted(8 + 14, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      shown, &inked);
    InkAreas::note(*painter, inked, shown);
}

}  // namespace

void drawSymbol(QPainter* painter, const QRectF& box, const QString& symbol, const QColor& color, int size) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Whatever the lambda paints from has to be among the arguments, or a pixmap made for
    // something else could be reused. The colour enters the key with its alpha, so two opacities
    // of one colour are kept apart.
    const QPixmap pixmap = cachedDrawing(
        QStringLiteral("symbol|%1|%2").arg(symbol, color.name(QColor::HexArgb)), QSize(size, size), ratio,
        [&](QPainter& p) { Icons::tinted(symbol, color).paint(&p, QRect(0, 0, size, size)); });
    // Centred: a box 10 wide and 20 high at (0, 0) puts a symbol of 10 at (0, 5).
    const QRectF target(box.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
    painter->drawPixmap(target.topLeft(), pixmap);
    InkAreas::note(*painter, target, {});
}

LocationRowModel::LocationRowModel(QObject* parent) : RecordListModel(rowData, defaultKey(), parent) {}

int LocationCard::infoHeight() {
    const QFontMetricsF name(nameFont());
    const QFontMetricsF micro(Theme::Typography::microLabel());
    const QFontMetricsF caption(Theme::Typography::caption());
    // In order: padding, two name lines, badge, two description lines and the map row, with a gap
    // before each part after the name. With heights of 20 for the name, 13 for the micro label and
    // 16 for a caption line this makes 149.
    const qreal needed = 2 * kPadding + 2 * name.height() + kSpacing + micro.height() + 6 + kSpacing +
                         2 * caption.lineSpacing() + kSpacing + micro.height();
    return std::max(130, int(std::ceil(needed)));
}

// Both references are kept, so the row model and the picture cache have to outlive the delegate.
LocationCard::LocationCard(const LocationRowModel& rows, PortraitCache& pictures, QObject* parent)
    : QAbstractItemDelegate(parent), rows_(rows), pictures_(pictures) {}

// The row plays no part: cards are equally high whatever they hold.
QSize LocationCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), cardHeight()};
}

QString LocationCard::leadPicture(const Location& location) {
    if (!location.images.isEmpty()) return location.images.first();
    return location.image.value_or(QString());
}

bool LocationCard::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (const Location* location = rows_.locationAt(index);
        location &&
        showCutTextsOnHover(event, view, option, index, *this, {location->name, location->description}))
        return true;
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

void LocationCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const Location* location = rows_.locationAt(index);
    if (!location) return;
    // The outline changes at once: any part of the grid's ease counts as hovered.
    paintCard(painter, option.rect, *location, CardGrid::hoverAmount(option, index) > 0,
              option.state & QStyle::State_HasFocus);
}

void LocationCard::paintCard(QPainter* painter, const QRect& rect, const Location& location, bool hovered,
                             bool focused) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    // The rounded clip trims what follows at the corners and lasts until the restore ahead of the
    // outline.
    painter->setClipPath(shape);
    painter->fillRect(card, Theme::Colors::parchment.color());

    // Picture, or the gradient with the type's symbol.
    const QRectF top(card.left(), card.top(), card.width(), imageHeight);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Asked for in device pixels: an area of 300 by 180 at ratio 2 requests 600 by 360.
    const QImage picture = pictures_.portrait(leadPicture(location), (top.size() * ratio).toSize());
    QLinearGradient diagonal(top.topLeft(), top.bottomRight());
    diagonal.setColorAt(0, Theme::Colors::sepia.color(0.8));
    diagonal.setColorAt(1, Theme::Colors::gold.color(0.7));
    // Painted even under a picture, so one with transparent parts shows the gradient there.
    painter->fillRect(top, diagonal);
    if (!picture.isNull()) {
        // Scaled to cover: a picture of 400 by 300 becomes 300 by 225 in an area of 300 by 180,
        // and the clip takes 22.5 off top and bottom.
        const QSizeF shown = QSizeF(picture.size()).scaled(top.size(), Qt::KeepAspectRatioByExpanding);
        painter->save();
        painter->setClipRect(top, Qt::IntersectClip);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(top.center() - QPointF(shown.width() / 2, shown.height() / 2), shown),
                           picture);
        painter->restore();
    } else {
        // Ink or paper, whichever reads on the middle of the gradient.
        const QColor from = paintedOver(Theme::Colors::sepia.color(0.8), Theme::Colors::parchment.color());
        // Both ends are translucent, so they are flattened on parchment before being averaged.
        const QColor to = paintedOver(Theme::Colors::gold.color(0.7), Theme::Colors::parchment.color());
        const QColor middle =
            QColor::fromRgbF((from.redF() + to.redF()) / 2, (from.greenF() + to.greenF()) / 2,
                             (from.blueF() + to.blueF()) / 2);
        drawSymbol(painter, top,
                   location.locationType ? icon(*location.locationType) : QStringLiteral("map.fill"),
                   Theme::Colors::textOn(middle), 48);
    }

    // Name, type badge, description; "On Map" at the foot.
    const QRectF info = QRectF(card.left(), top.bottom(), card.width(), infoHeight())
                            .adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // From here on nothing can be painted on the picture area, so this clip has to come after it.
    painter->setClipRect(info, Qt::IntersectClip);
    qreal y = info.top();
    painter->setPen(Theme::Colors::ink.color());
    y += drawTextLines(painter, {info.left(), y}, info.width(), location.name, nameFont(), 2);
    if (location.locationType) {
        y += kSpacing;
        drawBadge(painter, {info.left(), y}, icon(*location.locationType), toRaw(*location.locationType),
                  Theme::Colors::forLocationType(*location.locationType).color(), info.width());
        y += QFontMetricsF(Theme::Typography::microLabel()).height() + 6;
    }
    const qreal badgeHeight = QFontMetricsF(Theme::Typography::microLabel()).height();
    // Presence is tested, not value, so a coordinate of 0 still counts.
    const bool onMap = location.mapX && location.mapY;
    if (!location.description.isEmpty()) {
        y += kSpacing;
        painter->setPen(readableAsDrawn(Theme::Colors::sepia.color(0.8), Theme::Colors::parchment.color()));
        // The map row's space is kept back first. With 50 left, a badge height of 13 and a line
        // spacing of 16, 50 - 20 = 30 leaves one line; without the row there would be two.
        const qreal room = info.bottom() - y - (onMap ? badgeHeight + kSpacing : 0);
        const int lines = std::min(2, int(room / QFontMetricsF(Theme::Typography::caption()).lineSpacing()));
        if (lines > 0)
            drawTextLines(painter, {info.left(), y}, info.width(), location.description,
                          Theme::Typography::caption(), lines);
    }
    if (onMap) {
        // Anchored to the bottom of the block rather than to y, so it keeps its place under a
        // short description.
        const QRectF row(info.left(), info.bottom() - badgeHeight, info.width(), badgeHeight);
        drawSymbol(painter, QRectF(row.left(), row.top(), 10, badgeHeight),
                   QStringLiteral("mappin.circle.fill"),
                   readableAsDrawn(Theme::Colors::gold.color(), Theme::Colors::parchment.color(), true), 10);
        painter->setFont(Theme::Typography::microLabel());
        painter->setPen(readableAsDrawn(Theme::Colors::sepia.color(0.7), Theme::Colors::parchment.color()));
        QRectF inked;
        painter->drawText(row.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("On Map"), &inked);
        InkAreas::note(*painter, inked, QStringLiteral("On Map"));
    }
    painter->restore();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor outline = hovered ? Theme::Colors::gold.color(0.5) : Theme::Colors::sepia.color(0.15);
    painter->setPen(QPen(outline, 1));
    painter->setBrush(Qt::NoBrush);
    // Moved in by half the pen's width, so the outline of 1 lies wholly inside the card.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter->restore();
    // The card the keyboard is on, ringed as in every grid.
    if (focused) Decor::paintCurrentRing(painter, card, cornerRadius);
}

}  // namespace quillory

#include "moc_LocationCard.cpp"
