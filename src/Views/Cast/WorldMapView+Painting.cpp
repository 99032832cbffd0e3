/*
 * Paints the canvas from back to front with the hover card over it, and answers tooltip requests
 * for texts that card cuts short. The picture comes first, then placed pins, the dock, the hovered
 * pin, the mark and the dragged pin, an order hitTest follows in reverse when it looks for a pin.
 * hoverCard decides whether a card stands and where, and painting, tooltips and pointer handling
 * all rely on its answer.
 */
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>

#include "Views/Cast/LocationCard.h"
#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/PinPictures.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/Motion.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/Theme.h"

// The picture at the density it is shown, the pins, the dock, the mark and the hover card.
namespace quillory {

namespace G = MapGeometry;

void WorldMapView::paintPicture(QPainter& painter) {
    const QRectF fitted = G::fittedImageBounds(imageSize(), viewSize());
    const QTransform t = transform();
    const QRectF visible = t.inverted().mapRect(QRectF(canvas_->rect())).intersected(fitted);
    if (visible.isEmpty()) return;
    const QRectF target = t.mapRect(visible);
    // Source in the full picture's pixels, then the smallest level that still has the shown density.
    const double toPixels = mapSize().width() / fitted.width();
    const QRectF source((visible.topLeft() - fitted.topLeft()) * toPixels, visible.size() * toPixels);
    const double needed = target.width() * canvas_->devicePixelRatioF();
    // With 4000 source pixels shown 800 wide at a device ratio of 2, 1600 are needed: the first
    // halving still has 2000 and is taken, the next would have 1000 and is not.
    size_t level = 0;
    while (level + 1 < levels_.size() && source.width() / double(1 << (level + 1)) >= needed) ++level;
    // Taken from the level's real width, not a power of two, since halving an odd width rounds.
    const double shrink = double(levels_[level].width()) / mapSize().width();
    const QRectF levelSource(source.topLeft() * shrink, source.size() * shrink);
    // Smoothing is off while a press is held, so the frames of a drag cost less.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !pressed_);
    painter.drawImage(target, levels_[level], levelSource);
}

void WorldMapView::paintCanvas(QPainter& painter) {
    // The canvas is marked WA_OpaquePaintEvent, so Qt clears nothing beforehand and the whole area
    // must be filled here, even without a map.
    painter.fillRect(canvas_->rect(), canvas_->palette().color(QPalette::Window));
    if (!hasMap()) return;
    paintPicture(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform t = transform();
    const QSizeF image = imageSize(), view = viewSize();
    // A pin reaches at most 40 of its units from its point (the dragged size with its shadow and badge).
    const QRectF shown = QRectF(canvas_->rect());
    const auto drawPin = [&](const Location& l, const QPointF& at, double scale, const PinLook& look) {
        if (!shown.intersects(QRectF(at.x() - 40 * scale, at.y() - 40 * scale, 80 * scale, 80 * scale)))
            return;
        // A pin springing between looks is drawn afresh at its pose.
        if (const PinPose* pose = l.id ? pinPoseOf(*l.id) : nullptr) {
            painter.save();
            painter.translate(at);
            painter.scale(scale, scale);
            paintLocationPin(&painter, l, look, pose);
            painter.restore();
            return;
        }
        drawMapPin(painter, l, at, scale, look);
    };
    const auto lookOf = [&](const Location& l) {
        return PinLook{hoveredId_ == l.id, selectedForPlacement_ == l.id, false, placementMode_};
    };
    // Held back until the dock is painted, so that the hovered pin lies over both the dock and its
    // neighbours.
    const Location* hoveredPin = nullptr;
    for (const Location& l : pins_) {
        if (l.id == draggingId_) continue;
        if (l.id == hoveredId_) {
            hoveredPin = &l;
            continue;
        }
        drawPin(l, t.map(G::pinPosition(l, image, view)), view_.zoom, lookOf(l));
    }
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), view);
        painter.setPen(QPen(Theme::Colors::sepia.color(0.3), 1));
        painter.setBrush(Theme::Colors::parchment.color(0.85));
        painter.drawRoundedRect(dock.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.save();
        // Scrolled slots can lie partly outside the dock: the clip cuts them at its rounded edge.
        QPainterPath clip;
        clip.addRoundedRect(dock, 10, 10);
        painter.setClipPath(clip);
        for (int i = 0; i < dock_.size(); ++i) {
            const QPointF slot = dockSlot(i, dock);
            if (dock_[i].id == draggingId_ || slot.x() < dock.left() - 30 || slot.x() > dock.right() + 30)
                continue;
            drawPin(dock_[i], slot, 1, lookOf(dock_[i]));
        }
        painter.restore();
    }
    if (hoveredPin)
        drawPin(*hoveredPin, t.map(G::pinPosition(*hoveredPin, image, view)), view_.zoom,
                lookOf(*hoveredPin));
    // A placed pin whose type is hidden has no point and gets no ring. The radius stays 26 at any
    // zoom; only the lift above the point grows, to 7 at zoom 2.
    if (markedId_)
        if (const auto at = pinPoint(*markedId_)) {
            painter.setPen(QPen(Theme::Colors::gold.color(), 3));
            painter.setBrush(Theme::Colors::gold.color(0.15));
            painter.drawEllipse(*at - QPointF(0, 3.5 * view_.zoom), 26, 26);
        }
    if (draggingId_)
        if (const Location* l = find(*draggingId_))
            drawPin(*l, dragPoint_, 1, PinLook{false, false, true, false});
}

void WorldMapView::paintHoverCardLayer(QPainter& painter) {
    const auto card = hoverCard();
    if (!card) return;
    const Location& l = *card->second;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::min(1.0, cardShown_->value()));
    const qreal ratio = canvas_->devicePixelRatioF();
    const QImage picture =
        PortraitCache::shared().portrait(LocationCard::leadPicture(l), (QSizeF(48, 48) * ratio).toSize());
    paintHoverCard(&painter, card->first.topLeft(), l, picture);
    painter.setOpacity(1);
}

// cardFor_, not hoveredId_, names the pin, so a card can still fade out after the pointer has
// left. The returned pointer leads into the location list and must not be kept past a change to
// it.
std::optional<std::pair<QRectF, const Location*>> WorldMapView::hoverCard() const {
    if (!cardFor_ || draggingId_ || cardShown_->value() <= 0) return std::nullopt;
    const Location* l = find(*cardFor_);
    const auto at = l ? pinPoint(*l->id) : std::nullopt;
    if (!at) return std::nullopt;
    const QSizeF view = viewSize();
    const QSizeF size = hoverCardSize(*l);
    // Centred 55 above the pin's point, then kept 4 inside the view: a card 240 wide over a pin at
    // x 50 would start at -70 and moves to 4. The inner max keeps the upper bound from falling
    // below the lower, as std::clamp requires, when the card outgrows the view.
    QPointF topLeft = *at + QPointF(0, -55) - QPointF(size.width() / 2, size.height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), 4.0, std::max(4.0, view.width() - size.width() - 4)));
    topLeft.setY(std::clamp(topLeft.y(), 4.0, std::max(4.0, view.height() - size.height() - 4)));
    return std::pair{QRectF(topLeft, size), l};
}

bool WorldMapView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != canvas_ || event->type() != QEvent::ToolTip) return QWidget::eventFilter(watched, event);
    auto* help = static_cast<QHelpEvent*>(event);
    const auto card = hoverCard();
    // The card leaves with the pointer leaving its pin: the pin itself tells the card's cut texts whole.
    const bool onPin = card && hoveredId_ && hoveredId_ == card->second->id;
    if (!card || !(onPin || card->first.contains(help->pos()))) return QWidget::eventFilter(watched, event);
    const Location& l = *card->second;
    // The card is painted into a scratch image only to learn which texts are cut; the portrait
    // does not matter for that.
    const QStringList cut = textsCutBy([&] {
        QImage scratch(card->first.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        paintHoverCard(&painter, QPointF(0, 0), l, QImage());
    });
    const QString tip = wholeOnHover(cut, {l.name, l.description});
    if (tip.isEmpty()) return QWidget::eventFilter(watched, event);
    // On the pin, the tip's area also takes in a 24 by 24 square around the pointer, which can lie
    // outside the card.
    const QRect pointer(help->pos() - QPoint(12, 12), QSize(24, 24));
    showWholeTip(help->globalPos(), tip, canvas_, card->first.toRect().united(onPin ? pointer : QRect()));
    return true;
}

}  // namespace quillory
