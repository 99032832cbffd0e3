/*
 * Draws a three-quarter arc whose start angle a timer advances. Showing and hiding the widget
 * start and stop the timer, and each tick only changes the angle and asks for a repaint.
 */
#include "Views/Components/BusyIndicator.h"

#include <QPainter>

#include "Views/Components/Motion.h"

namespace quillory {

BusyIndicator::BusyIndicator(int size, QWidget* parent) : QWidget(parent), size_(size) {
    setObjectName(QStringLiteral("busyIndicator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("In progress"));
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // 30 degrees every 40 ms makes a full turn in 12 ticks, about half a second; the modulo
        // keeps the angle in 0 to 359.
        angle_ = (angle_ + 30) % 360;
        update();
    });
}

void BusyIndicator::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize BusyIndicator::sizeHint() const {
    return {size_, size_};
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A size of 14 gives a pen 2 wide; below 10.5 the minimum of 1.5 takes over.
    const qreal pen = qMax(1.5, size_ / 7.0);
    QPen arc(color_.isValid() ? color_ : palette().color(foregroundRole()), pen, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    const QRectF square(QPointF((width() - size_) / 2.0, (height() - size_) / 2.0), QSizeF(size_, size_));
    // drawArc counts in sixteenths of a degree, counter-clockwise, so the negated angle turns the
    // arc clockwise. The inset keeps the stroke and its round caps inside the square.
    painter.drawArc(square.adjusted(pen, pen, -pen, -pen), -angle_ * 16, 270 * 16);
}

// Turns only while shown, so a hidden indicator costs nothing.
void BusyIndicator::showEvent(QShowEvent*) {
    // While motion is held the timer stays off and the arc is drawn standing still.
    if (!Motion::held()) timer_.start();
}

void BusyIndicator::hideEvent(QHideEvent*) {
    timer_.stop();
}

}  // namespace quillory

#include "moc_BusyIndicator.cpp"
