/*
 * Draws four marks from fractions of a square's side, so their proportions hold at different
 * sizes. The shape is filled in the caller's colour; the triangle and the two circles carry a
 * white sign, the bolt none. POVMarkView is a thin widget over paintPOVMark, which can also be
 * called directly with a painter and a box.
 */
#include "Views/Plot/POVMarks.h"

#include <QPainter>
#include <QPainterPath>

namespace quillory {

void paintPOVMark(QPainter& painter, const QRectF& box, POVMark mark, const QColor& color) {
    const qreal side = std::min(box.width(), box.height());
    // The largest centred square: a box 20 wide and 12 high at the origin gives a side of 12
    // starting at (4, 0).
    const QRectF r(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // The caller may go on drawing with the same painter, so its pen, brush and hints are put back
    // at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QColor sign(Qt::white);
    switch (mark) {
        case POVMark::warningTriangle: {
            QPainterPath triangle;
            triangle.moveTo(r.center().x(), r.top() + side * 0.06);
            triangle.lineTo(r.right() - side * 0.02, r.bottom() - side * 0.08);
            triangle.lineTo(r.left() + side * 0.02, r.bottom() - side * 0.08);
            triangle.closeSubpath();
            painter.drawPath(triangle);
            painter.setPen(QPen(sign, side * 0.12, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(r.center().x(), r.top() + side * 0.36),
                             QPointF(r.center().x(), r.top() + side * 0.62));
            // A point drawn with a round cap is a dot as wide as the pen, 0.12 of the side, which
            // completes the exclamation mark.
            painter.drawPoint(QPointF(r.center().x(), r.top() + side * 0.77));
            break;
        }
        case POVMark::alertCircle:
            painter.drawEllipse(r);
            painter.setPen(QPen(sign, side * 0.12, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(r.center().x(), r.top() + side * 0.25),
                             QPointF(r.center().x(), r.top() + side * 0.56));
            painter.drawPoint(QPointF(r.center().x(), r.top() + side * 0.74));
            break;
        case POVMark::checkCircle: {
            painter.drawEllipse(r);
            painter.setPen(QPen(sign, side * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // Without this, drawPath would also fill the area between the tick's open ends.
            painter.setBrush(Qt::NoBrush);
            QPainterPath check;
            check.moveTo(r.left() + side * 0.28, r.top() + side * 0.52);
            check.lineTo(r.left() + side * 0.44, r.top() + side * 0.68);
            check.lineTo(r.left() + side * 0.72, r.top() + side * 0.34);
            painter.drawPath(check);
            break;
        }
        case POVMark::bolt: {
            QPainterPath bolt;
            // Runs from the top tip down the left edge to the bottom tip and back up the right;
            // the steps at 0.58 and 0.4 make the zigzag.
            bolt.moveTo(r.left() + side * 0.58, r.top());
            bolt.lineTo(r.left() + side * 0.18, r.top() + side * 0.58);
            bolt.lineTo(r.left() + side * 0.46, r.top() + side * 0.58);
            bolt.lineTo(r.left() + side * 0.38, r.bottom());
            bolt.lineTo(r.left() + side * 0.82, r.top() + side * 0.4);
            bolt.lineTo(r.left() + side * 0.54, r.top() + side * 0.4);
            bolt.closeSubpath();
            painter.drawPath(bolt);
            break;
        }
    }
    painter.restore();
}

POVMarkView::POVMarkView(POVMark mark, Theme::Color color, int size, QWidget* parent)
    : QWidget(parent), mark_(mark), color_(color) {
    setFixedSize(size, size);
}

void POVMarkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPOVMark(painter, rect(), mark_, color_.color());
}

}  // namespace quillory

#include "moc_POVMarks.cpp"
