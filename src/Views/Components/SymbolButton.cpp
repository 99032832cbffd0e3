/*
 * Paints a tool button by hand: setSymbol() and the hover events only change state and request a
 * repaint, and paintEvent() reads that state along with the button's own pressed, checked and
 * enabled flags.
 */
#include "Views/Components/SymbolButton.h"

#include <QPainter>
#include <QPainterPath>

#include "Views/Components/InkAreas.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {
constexpr int kPadding = 3;
}

SymbolButton::SymbolButton(const QString& symbol, int size, Theme::Color color, QWidget* parent)
    : QToolButton(parent), symbol_(symbol), size_(size), color_(color) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    // Tab can give this button the keyboard but a click doesn't, so clicking it leaves the focus
    // where it was.
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SymbolButton::setSymbol(const QString& symbol) {
    if (symbol == symbol_) return;
    symbol_ = symbol;
    update();
}

// Padding goes on both sides: a symbol of size 16 asks for 22 by 22.
QSize SymbolButton::sizeHint() const {
    return {size_ + 2 * kPadding, size_ + 2 * kPadding};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (hovered_ || isDown() || isChecked()) {
        QPainterPath shape;
        shape.addRoundedRect(frame, 4, 4);
        painter.fillPath(shape, Theme::Colors::sepia.color(isDown() ? 0.2 : 0.1));
    }
    const QRect square((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    // Set after the background is filled, so disabling fades only the symbol.
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    Icons::tinted(symbol_, color_.color()).paint(&painter, square);
    InkAreas::note(painter, square, QString());
}

void SymbolButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QToolButton::enterEvent(event);
}

void SymbolButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QToolButton::leaveEvent(event);
}

}  // namespace quillory

#include "moc_SymbolButton.cpp"
