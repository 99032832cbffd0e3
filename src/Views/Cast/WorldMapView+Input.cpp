#include <QKeyEvent>
#include <QLineF>
#include <QNativeGestureEvent>
#include <QScopeGuard>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Views/Cast/MapGeometry.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/Motion.h"

// What is under the pointer, and the presses, drags, wheel turns, pinches and keys on the canvas.
namespace quillory {

namespace G = MapGeometry;

namespace {

constexpr double kDragThreshold = 4;

}  // namespace

QPointF WorldMapView::dockSlot(int index, const QRectF& dock) const {
    return {dock.left() + G::dockPadding + G::pinSize.width() / 2 + index * G::dockPinSpacing - dockScroll_,
            dock.center().y()};
}

std::optional<QPointF> WorldMapView::pinPoint(qint64 locationId) const {
    if (!hasMap()) return std::nullopt;
    for (const Location& l : pins_)
        if (l.id == locationId) return transform().map(G::pinPosition(l, imageSize(), viewSize()));
    const QRectF dock = G::dockRect(int(dock_.size()), viewSize());
    for (int i = 0; i < dock_.size(); ++i)
        if (dock_[i].id == locationId) return dockSlot(i, dock);
    return std::nullopt;
}

std::optional<WorldMapView::Hit> WorldMapView::hitTest(const QPointF& point) const {
    if (!hasMap()) return std::nullopt;
    const QTransform t = transform();
    const QSizeF image = imageSize(), view = viewSize();
    const auto onPin = [&](const Location& l, const QPointF& at, double scale) -> std::optional<Hit> {
        if (placementMode_ && hoveredId_ == l.id) {
            const QPointF badge = at + removeBadgeOffset * scale;
            if (QLineF(point, badge).length() <= (removeBadgeRadius + 1) * scale)
                return Hit{*l.id, true, true};
        }
        const QRectF body(at - QPointF(15, 18.5) * scale, G::pinSize * scale);
        if (body.contains(point)) return Hit{*l.id, true, false};
        return std::nullopt;
    };
    const auto placedHit = [&](const Location& l) {
        const double scale =
            view_.zoom * G::pinScale(false, selectedForPlacement_ == l.id, hoveredId_ == l.id);
        return onPin(l, t.map(G::pinPosition(l, image, view)), scale);
    };
    // Top first: the hovered pin, then the dock, then the others, last drawn first.
    if (hoveredId_ && hoveredId_ != draggingId_)
        for (const Location& l : pins_)
            if (l.id == hoveredId_)
                if (auto hit = placedHit(l)) return hit;
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), view);
        if (dock.contains(point)) {
            for (int i = 0; i < dock_.size(); ++i) {
                const QPointF slot = dockSlot(i, dock);
                if (dock_[i].id && QRectF(slot - QPointF(15, 18.5), G::pinSize).contains(point))
                    return Hit{*dock_[i].id, false, false};
            }
            return std::nullopt;
        }
    }
    for (auto it = pins_.crbegin(); it != pins_.crend(); ++it)
        if (it->id && it->id != draggingId_)
            if (auto hit = placedHit(*it)) return Hit{hit->id, true, hit->remove};
    return std::nullopt;
}

double WorldMapView::hoverCardShown() const {
    return cardShown_->value();
}

void WorldMapView::setHovered(std::optional<qint64> id) {
    if (id == hoveredId_) return;
    hoveredId_ = id;
    // A card for another pin comes in afresh; leaving a pin fades its card out where it stands.
    if (id && id != cardFor_) cardShown_->set(0.0);
    if (id) cardFor_ = id;
    cardShown_->animateTo(id ? 1.0 : 0.0, Motion::easeInOut(0.15));
    followPinLooks();
    updateCursor();
    canvas_->update();
}

void WorldMapView::updateCursor() {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (draggingId_)
        shape = Qt::ClosedHandCursor;
    else if (hoveredId_)
        shape = Qt::OpenHandCursor;
    else if (placementMode_ && selectedForPlacement_)
        shape = Qt::CrossCursor;
    canvas_->setCursor(shape);
}

void WorldMapView::canvasPressed(QPointF point) {
    pressed_ = true;
    pressPoint_ = point;
    resetMotion_->stop();
    view_.startPan();
    pressHit_ = hitTest(point);
    panning_ = false;
}

void WorldMapView::canvasMoved(QPointF point, Qt::MouseButtons buttons) {
    if (!pressed_ || !(buttons & Qt::LeftButton)) {
        const auto hit = hitTest(point);
        // The card stays while the pointer is on it, or on its way there from the pin: its cut texts
        // show whole on hover there.
        if (!hit && keepsCard(point)) return;
        setHovered(hit ? std::optional<qint64>(hit->id) : std::nullopt);
        return;
    }
    if (!draggingId_ && !panning_) {
        if ((point - pressPoint_).manhattanLength() < kDragThreshold) return;
        // A pin under the press moves the pin; anywhere else the map pans.
        if (pressHit_ && !pressHit_->remove) {
            draggingId_ = pressHit_->id;
            dragPlaced_ = pressHit_->placed;
        } else if (hasMap()) {
            panning_ = true;
        }
    }
    if (draggingId_) {
        dragPoint_ = point;
        followPinLooks();
        updateCursor();
    } else if (panning_) {
        view_.panTo(point - pressPoint_);
    }
    canvas_->update();
}

void WorldMapView::canvasReleased(QPointF point) {
    if (!pressed_) return;
    pressed_ = false;
    if (draggingId_) {
        const qint64 id = *draggingId_;
        draggingId_.reset();
        if (const Location* l = find(id)) {
            const auto position = G::normalizedPoint(point, imageSize(), viewSize(), view_.zoom, view_.pan);
            if (position) {
                store(*l, position);
            } else if (dragPlaced_) {
                // Dropped off the picture: the pin goes back to the dock.
                if (selectedForPlacement_ == id) selectedForPlacement_.reset();
                store(*l, std::nullopt);
            }
        }
        // The card of the pin under the pointer now, or none: a card left standing would stay until
        // another pin is hovered.
        const auto hit = hitTest(point);
        setHovered(hit ? std::optional<qint64>(hit->id) : std::nullopt);
        refreshControls();
        return;
    }
    if (panning_) {
        panning_ = false;
        return;
    }
    if (pressHit_) {
        const Hit hit = *pressHit_;
        if (hit.remove) {
            if (const Location* l = find(hit.id)) {
                if (selectedForPlacement_ == hit.id) selectedForPlacement_.reset();
                store(*l, std::nullopt);
            }
            refreshControls();
        } else if (hit.placed) {
            if (placementMode_)
                selectForPlacement(hit.id);
            else
                Q_EMIT locationChosen(hit.id);
        }
        return;
    }
    // A click on the picture places the location chosen for placement; it stays chosen.
    if (!placementMode_ || !selectedForPlacement_ || !hasMap()) return;
    if (!dock_.isEmpty() && G::dockRect(int(dock_.size()), viewSize()).contains(point)) return;
    const auto position = G::normalizedPoint(point, imageSize(), viewSize(), view_.zoom, view_.pan);
    if (!position) return;
    if (const Location* l = find(*selectedForPlacement_)) store(*l, position);
}

void WorldMapView::canvasLeft() {
    if (!pressed_) setHovered(std::nullopt);
}

bool WorldMapView::keepsCard(const QPointF& point) const {
    const auto card = hoverCard();
    if (!hoveredId_ || !card || card->second->id != hoveredId_) return false;
    if (card->first.contains(point)) return true;
    // The pin stands below its card, the farther the smaller it is drawn: the strip between them.
    const auto pin = pinPoint(*hoveredId_);
    if (!pin || pin->y() <= card->first.bottom()) return false;
    const double half = G::pinSize.width() / 2 * view_.zoom * G::pinScale(false, false, true);
    return QRectF(QPointF(pin->x() - half, card->first.bottom()), QPointF(pin->x() + half, pin->y()))
        .contains(point);
}

void WorldMapView::hoverUnderPointer(const QPointF& point) {
    if (pressed_) return;
    const auto hit = hitTest(point);
    setHovered(hit ? std::optional<qint64>(hit->id) : std::nullopt);
}

void WorldMapView::canvasWheel(QWheelEvent* event) {
    const QPointF point = event->position();
    // The pins move under the resting pointer: the hover is what lies under it once they have.
    const auto followPointer = qScopeGuard([this, point] { hoverUnderPointer(point); });
    const QPoint angle = event->angleDelta(), pixels = event->pixelDelta();
    if (!hasMap()) return;
    if (event->modifiers() & Qt::ControlModifier) {
        zoomAbout(point, view_.zoom * std::pow(2.0, angle.y() / 480.0));
        return;
    }
    const QPointF step = !pixels.isNull() ? QPointF(pixels) : QPointF(angle) / 3.0;
    if (!dock_.isEmpty()) {
        const QRectF dock = G::dockRect(int(dock_.size()), viewSize());
        if (dock.contains(point)) {
            const double content = dock_.size() * G::dockPinSpacing + 2 * G::dockPadding - G::dockPinSpacing +
                                   G::pinSize.width();
            const double room = std::max(0.0, content - dock.width());
            dockScroll_ = std::clamp(
                dockScroll_ - (std::abs(step.x()) > std::abs(step.y()) ? step.x() : step.y()), 0.0, room);
            canvas_->update();
            return;
        }
    }
    resetMotion_->stop();
    view_.pan += step;
    canvas_->update();
}

void WorldMapView::zoomAbout(const QPointF& point, double zoom) {
    // The hand takes over from where the picture is shown.
    resetMotion_->stop();
    view_.size = viewSize();
    // The picture's point under the pointer stays under it.
    view_.zoomAbout(point, G::clampZoom(zoom), G::minZoom, G::maxZoom);
    canvas_->update();
}

bool WorldMapView::canvasKey(QKeyEvent* event) {
    const QPointF centre = panZoom().centre();
    if (event->key() == Qt::Key_Escape && pressed_) {
        // Escape takes the gesture back: the pin shows where it is stored, the map where it stood,
        // and the release that follows does nothing.
        pressed_ = false;
        draggingId_.reset();
        if (panning_) view_.panTo({});
        panning_ = false;
        followPinLooks();
        updateCursor();
        canvas_->update();
    } else if (event->key() == Qt::Key_0 && event->modifiers() == Qt::ControlModifier)
        resetView();
    else if (event->matches(QKeySequence::ZoomIn))
        zoomAbout(centre, view_.zoom * 1.25);
    else if (event->matches(QKeySequence::ZoomOut))
        zoomAbout(centre, view_.zoom / 1.25);
    else
        return false;
    return true;
}

bool WorldMapView::canvasGesture(QNativeGestureEvent* gesture) {
    if (gesture->gestureType() != Qt::ZoomNativeGesture) return false;
    // Each pinch step multiplies the zoom in force: a new pinch goes on from where the last stopped.
    zoomAbout(gesture->position(), view_.zoom * (1 + gesture->value()));
    return true;
}

}  // namespace quillory
