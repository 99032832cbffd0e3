/*
 * Forwards paint and input events to an owner through one pointer, while the owner keeps a pointer
 * back. Whichever of the two is destroyed first clears the other's pointer, so every handler
 * checks owner_ before using it. Key, context menu and gesture events fall back to QWidget when
 * the owner declines them.
 */
#include "Views/Components/PanZoomCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quillory {

PanZoomCanvas::Owner::~Owner() {
    // Null when the canvas went first: its destructor cleared it.
    if (canvas_) canvas_->owner_ = nullptr;
}

PanZoomCanvas::PanZoomCanvas(Owner& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {
    owner.canvas_ = this;
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

PanZoomCanvas::~PanZoomCanvas() {
    if (owner_) owner_->canvas_ = nullptr;
}

void PanZoomCanvas::paintEvent(QPaintEvent*) {
    if (!owner_) return;
    QPainter painter(this);
    owner_->paintCanvas(painter);
}

void PanZoomCanvas::mousePressEvent(QMouseEvent* event) {
    if (!owner_ || event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    owner_->canvasPressed(event->position());
}

void PanZoomCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (owner_) owner_->canvasMoved(event->position(), event->buttons());
}

void PanZoomCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_ && event->button() == Qt::LeftButton) owner_->canvasReleased(event->position());
}

void PanZoomCanvas::leaveEvent(QEvent*) {
    if (owner_) owner_->canvasLeft();
}

void PanZoomCanvas::wheelEvent(QWheelEvent* event) {
    if (owner_) owner_->canvasWheel(event);
}

void PanZoomCanvas::resizeEvent(QResizeEvent*) {
    if (owner_) owner_->canvasResized();
}

void PanZoomCanvas::showEvent(QShowEvent*) {
    if (owner_) owner_->canvasShown();
}

void PanZoomCanvas::contextMenuEvent(QContextMenuEvent* event) {
    if (!owner_ || !owner_->canvasContextMenu(event)) QWidget::contextMenuEvent(event);
}

void PanZoomCanvas::keyPressEvent(QKeyEvent* event) {
    if (!owner_ || !owner_->canvasKey(event)) QWidget::keyPressEvent(event);
}

bool PanZoomCanvas::event(QEvent* event) {
    // QWidget has no separate handler for native gestures, so they are picked out here; returning
    // true ends their delivery.
    if (event->type() == QEvent::NativeGesture && owner_ &&
        owner_->canvasGesture(static_cast<QNativeGestureEvent*>(event)))
        return true;
    return QWidget::event(event);
}

}  // namespace quillory
