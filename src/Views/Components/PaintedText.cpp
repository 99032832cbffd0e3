#include "Views/Components/PaintedText.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"

namespace quillory {

namespace {
// The width as drawn: small capitals are wider than the letters QFontMetrics measures.
int naturalWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? qCeil(line.naturalTextWidth()) : 0;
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
    naturalWidth_.reset();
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
    if (!naturalWidth_) naturalWidth_ = quillory::naturalWidth(oneLine(text_), font());
    return *naturalWidth_;
}

bool PaintedText::isElided() const {
    return naturalWidth() > width();
}

QSize PaintedText::sizeHint() const {
    return {naturalWidth(), fontMetrics().height()};
}

QSize PaintedText::minimumSizeHint() const {
    return {0, fontMetrics().height()};
}

void PaintedText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        naturalWidth_.reset();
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
