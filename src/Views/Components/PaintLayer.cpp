/*
 * Hands each paint event to the stored function with a painter on this widget, and keeps the
 * widget out of mouse and focus handling.
 */
#include "Views/Components/PaintLayer.h"

#include <QPainter>

namespace quillory {

PaintLayer::PaintLayer(std::function<void(QPainter&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PaintLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_(painter);
}

}  // namespace quillory
