#include "Views/Components/PanZoomCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>

namespace quillory {

PanZoomCanvas::PanZoomCanvas(Owner& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PanZoomCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    owner_.paintCanvas(painter);
}

void PanZoomCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    owner_.canvasPressed(event->position());
}

void PanZoomCanvas::mouseMoveEvent(QMouseEvent* event) {
    owner_.canvasMoved(event->position(), event->buttons());
}

void PanZoomCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) owner_.canvasReleased(event->position());
}

void PanZoomCanvas::leaveEvent(QEvent*) {
    owner_.canvasLeft();
}

void PanZoomCanvas::wheelEvent(QWheelEvent* event) {
    owner_.canvasWheel(event);
}

void PanZoomCanvas::resizeEvent(QResizeEvent*) {
    owner_.canvasResized();
}

void PanZoomCanvas::showEvent(QShowEvent*) {
    owner_.canvasShown();
}

void PanZoomCanvas::contextMenuEvent(QContextMenuEvent* event) {
    if (!owner_.canvasContextMenu(event)) QWidget::contextMenuEvent(event);
}

void PanZoomCanvas::keyPressEvent(QKeyEvent* event) {
    if (!owner_.canvasKey(event)) QWidget::keyPressEvent(event);
}

bool PanZoomCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture &&
        owner_.canvasGesture(static_cast<QNativeGestureEvent*>(event)))
        return true;
    return QWidget::event(event);
}

}  // namespace quillory
