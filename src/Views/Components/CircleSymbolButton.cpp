/*
 * Paints a fixed-size round button, a white symbol centred on a black translucent disc, and takes
 * clicks inside that disc only. The symbol's name selects the drawing and is also the accessible
 * name; the diameter sets both the widget's size and the circle used for hits.
 */
#include "Views/Components/CircleSymbolButton.h"

#include <QPainter>

#include "Views/Components/InkAreas.h"
#include "Views/Style/Icons.h"

namespace quillory {

CircleSymbolButton::CircleSymbolButton(const QString& symbol, int diameter, int symbolSize,
                                       double discOpacity, QWidget* parent)
    : QAbstractButton(parent),
      symbol_(symbol),
      diameter_(diameter),
      symbolSize_(symbolSize),
      discOpacity_(discOpacity) {
    setFixedSize(diameter, diameter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(symbol);
}

bool CircleSymbolButton::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    // Squares are compared, so no root is needed: at diameter 40 the limit is 400, and the corner
    // (0, 0), 20 off both ways, gives 800 and misses.
    return offset.x() * offset.x() + offset.y() * offset.y() <= diameter_ * diameter_ / 4.0;
}

void CircleSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Pressed, the disc darkens by 0.2, capped because a colour component above 1 is out of range:
    // 0.9 becomes 1.
    painter.setBrush(
        QColor::fromRgbF(0, 0, 0, float(isDown() ? std::min(1.0, discOpacity_ + 0.2) : discOpacity_)));
    painter.drawEllipse(QRectF(rect()));
    QRect square(0, 0, symbolSize_, symbolSize_);
    square.moveCenter(rect().center());
    if (symbol_ == QLatin1String("xmark")) {
        // The icon theme's close mark sits in a disc of its own: a bare cross reads better here.
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // The inset keeps the pen's round caps, which reach 1 pixel past the line ends, inside the
        // square.
        const QRectF cross = QRectF(square).adjusted(2, 2, -2, -2);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        InkAreas::note(painter, square, {});
        return;
    }
    Icons::tinted(symbol_, Qt::white).paint(&painter, square);
    InkAreas::note(painter, square, {});
}

}  // namespace quillory

#include "moc_CircleSymbolButton.cpp"
