/*
 * Paints a ring gauge: a track circle, an arc over it for the shown ratio, and a centred text with
 * an optional tick under it. The setters store their values and lead to a repaint, and paintEvent
 * reads all of that state afresh, calling the colour functions each time. The ratio is kept twice,
 * as the goal and as the eased value that is actually drawn.
 */
#include "Views/Components/ProgressRing.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "Views/Components/InkAreas.h"
#include "Views/Style/Theme.h"

namespace quillory {

ProgressRing::ProgressRing(int diameter, int lineWidth, QWidget* parent)
    : QWidget(parent),
      diameter_(diameter),
      lineWidth_(lineWidth),
      shown_(this, 0.0, [this](const double&) { update(); }) {
    setFixedSize(diameter, diameter);
}

void ProgressRing::setProgress(double ratio) {
    // A ratio outside the range is held to its nearer end, so 1.3 fills the ring. The goal changes
    // at once, while the drawn value may still be on its way to it.
    progress_ = std::clamp(ratio, 0.0, 1.0);
    if (easeSeconds_ > 0)
        shown_.animateTo(progress_, Motion::easeInOut(easeSeconds_));
    else
        shown_.set(progress_);
}

void ProgressRing::setColors(ColorOf track, ColorOf arc) {
    track_ = std::move(track);
    arc_ = std::move(arc);
    update();
}

void ProgressRing::setCenterText(const QString& text, const QFont& font) {
    text_ = text;
    font_ = font;
    update();
}

void ProgressRing::setCheckmark(bool shown, QColor color) {
    checkmark_ = shown;
    checkColor_ = color;
    update();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = lineWidth_ / 2.0;
    // A stroke lies half on each side of its path, so the circle is pulled in by half the line
    // width to stay inside the widget: by 4 on each side for a width of 8.
    const QRectF circle = QRectF(rect()).adjusted(half, half, -half, -half);
    if (track_) {
        painter.setPen(QPen(track_(), lineWidth_));
        painter.drawEllipse(circle);
    }
    const QColor arc = arcColor();
    const double shown = shown_.value();
    // At zero no arc is drawn, since a round cap could still leave a dot at the top. A ratio of
    // 0.25 spans -1440 sixteenths, a quarter turn clockwise.
    if (shown > 0 && arc.isValid()) {
        QPen pen(arc, lineWidth_);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock, in sixteenths of a degree.
        painter.drawArc(circle, 90 * 16, -int(shown * 360 * 16));
    }
    if (text_.isEmpty() && !checkmark_) return;
    const QFontMetricsF metrics(font_);
    const double checkHeight = checkmark_ ? 10 : 0;
    const double spacing = checkmark_ ? 2 : 0;
    const double total = metrics.height() + spacing + checkHeight;
    // Text and tick are centred as one block: in a ring 60 high, a font 16 high with the tick
    // makes 16 + 2 + 10 = 28, so the block starts at 16.
    const double top = (height() - total) / 2;
    painter.setFont(font_);
    // The figure keeps the arc's hue where it reads on the page.
    painter.setPen(Theme::readableOn(arc, palette().color(QPalette::Window), Theme::kBodyTextContrast + 0.4));
    painter.drawText(QRectF(0, top, width(), metrics.height()), Qt::AlignCenter, text_);
    InkAreas::noteText(painter, QRectF(0, top, width(), metrics.height()), Qt::AlignCenter, text_);
    if (checkmark_) {
        const double y = top + metrics.height() + spacing;
        const double x = width() / 2.0 - 5;
        QPainterPath tick;
        tick.moveTo(x + 1, y + 5);
        tick.lineTo(x + 4, y + 8);
        tick.lineTo(x + 9, y + 2);
        QPen pen(checkColor_, 2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(tick);
    }
}

}  // namespace quillory

#include "moc_ProgressRing.cpp"
