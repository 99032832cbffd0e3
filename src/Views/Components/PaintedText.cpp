#include "Views/Components/PaintedText.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"

namespace quillory {

namespace {
// The size as drawn: small capitals are wider than the letters QFontMetrics measures, and a letter the
// font lacks comes from a fallback font whose line may be taller (Thai, Devanagari).
QSize naturalSize(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetricsF metrics(font);
    const int height = QFontMetrics(font).height();
    if (!line.isValid()) return {0, height};
    // Only what the fallbacks add: a Latin line keeps the font's own height to the pixel.
    const qreal taller = std::max<qreal>(0, line.ascent() - metrics.ascent()) +
                         std::max<qreal>(0, line.descent() - metrics.descent());
    return {qCeil(line.naturalTextWidth()), height + qCeil(taller - 0.01)};
}

QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
}  // namespace

PaintedText::PaintedText(const QString& text, const QFont& font, ColorOf color, QWidget* parent)
    : QWidget(parent), text_(text), color_(std::move(color)) {
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PaintedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    naturalSize_.reset();
    setAccessibleName(text);
    updateGeometry();
    update();
    showWholeOnHover();
}

void PaintedText::setColor(ColorOf color) {
    color_ = std::move(color);
    update();
}

int PaintedText::naturalWidth() const {
    if (!naturalSize_) naturalSize_ = naturalSize(oneLine(text_), font());
    return naturalSize_->width();
}

int PaintedText::naturalHeight() const {
    if (!naturalSize_) naturalSize_ = naturalSize(oneLine(text_), font());
    return naturalSize_->height();
}

bool PaintedText::isElided() const {
    return naturalWidth() > width();
}

QSize PaintedText::sizeHint() const {
    return {naturalWidth(), naturalHeight()};
}

QSize PaintedText::minimumSizeHint() const {
    return {0, naturalHeight()};
}

void PaintedText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        naturalSize_.reset();
        showWholeOnHover();
    }
    QWidget::changeEvent(event);
}

void PaintedText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    showWholeOnHover();
}

void PaintedText::showWholeOnHover() {
    if (toolTip() != ownToolTip_) return;
    ownToolTip_ = isElided() ? text_ : QString();
    setToolTip(ownToolTip_);
}

void PaintedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_());
    // Untrusted titles are drawn as they are: one line, never markup.
    const QString line = oneLine(text_);
    const QString shown = isElided() ? elidedText(fontMetrics(), line, Qt::ElideRight, width()) : line;
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    InkAreas::noteText(painter, rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace quillory

#include "Views/Components/InkAreas.h"
#include "moc_PaintedText.cpp"
