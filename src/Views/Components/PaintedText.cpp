#include "Views/Components/PaintedText.h"

#include <QPainter>

namespace quillory {

PaintedText::PaintedText(const QString& text, const QFont& font, ColorOf color, QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)) {
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PaintedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void PaintedText::setColor(ColorOf color) {
    color_ = std::move(color);
    update();
}

bool PaintedText::isElided() const {
    return fontMetrics().horizontalAdvance(text_) > width();
}

QSize PaintedText::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()};
}

QSize PaintedText::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void PaintedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_());
    // Untrusted titles are drawn as they are: one line, never markup.
    QString line = text_;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(line, Qt::ElideRight, width()));
}

}  // namespace quillory
