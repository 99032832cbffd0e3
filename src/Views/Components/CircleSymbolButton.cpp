#include "Views/Components/CircleSymbolButton.h"

#include <QPainter>

#include "Views/Components/Icons.h"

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
    return offset.x() * offset.x() + offset.y() * offset.y() <= diameter_ * diameter_ / 4.0;
}

void CircleSymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        QColor::fromRgbF(0, 0, 0, float(isDown() ? std::min(1.0, discOpacity_ + 0.2) : discOpacity_)));
    painter.drawEllipse(QRectF(rect()));
    QRect square(0, 0, symbolSize_, symbolSize_);
    square.moveCenter(rect().center());
    Icons::tinted(symbol_, Qt::white).paint(&painter, square);
}

}  // namespace quillory
