/*
 * Hides a target's square corners from a sibling laid over it. The event filter copies the
 * target's geometry on resize, move and show, and painting derives the corner shapes from that
 * geometry.
 */
#include "Views/Components/RoundedOutline.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace quillory {

RoundedOutline::RoundedOutline(QWidget* target, double radius, Theme::Color outside, double lineOpacity)
    : QWidget(target->parentWidget()),
      target_(target),
      radius_(radius),
      outside_(outside),
      lineOpacity_(lineOpacity) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    target->installEventFilter(this);
    setGeometry(target->geometry());
}

bool RoundedOutline::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)) {
        setGeometry(target_->geometry());
        // Siblings stack in order, so the outline has to be back on top to cover the corners.
        raise();
    }
    return false;
}

void RoundedOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath inside;
    inside.addRoundedRect(QRectF(rect()), radius_, radius_);
    const QPainterPath corners = outside.subtracted(inside);
    painter.fillPath(corners, outside_.color());
    if (behindCorners_) {
        painter.save();
        // The clip must end before the outline below, which would otherwise be drawn in the
        // corners alone.
        painter.setClipPath(corners);
        behindCorners_(painter);
        painter.restore();
    }
    painter.setPen(QPen(Theme::Colors::sepia.color(lineOpacity_), 1));
    // Half a pixel in, the 1-wide line stays whole: at width 100 it runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

}  // namespace quillory
