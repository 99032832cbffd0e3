/*
 * Replaces the usual scroll bar painting with a single rounded handle and leaves scrolling,
 * dragging and paging to QScrollBar. install() puts such bars into a scroll area; after that,
 * enter and leave events and colour changes only store state and ask for a repaint, and paintEvent
 * turns that state into the handle's colour.
 */
#include "Views/Components/ThinScrollBar.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QStyleOptionSlider>

#include "Views/Style/Theme.h"

namespace quillory {

ThinScrollBar::ThinScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    // paintEvent covers only the handle. Without the opaque attribute Qt paints what lies behind
    // the bar first, so no stale pixels stay around the handle when it moves.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
}

void ThinScrollBar::install(QAbstractScrollArea* area, Qt::Orientations orientations) {
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const bool wanted = orientations.testFlag(orientation);
        const Qt::ScrollBarPolicy policy = wanted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        if (orientation == Qt::Horizontal) {
            // The area takes ownership of the new bar and deletes the one it had, so connections
            // and pointers to the old bar must be made again after install().
            if (wanted) area->setHorizontalScrollBar(new ThinScrollBar(Qt::Horizontal));
            area->setHorizontalScrollBarPolicy(policy);
        } else {
            if (wanted) area->setVerticalScrollBar(new ThinScrollBar(Qt::Vertical));
            area->setVerticalScrollBarPolicy(policy);
        }
    }
}

void ThinScrollBar::setHandleColor(const Theme::Color& color, double opacity) {
    handleColor_ = color;
    handleOpacity_ = opacity;
    update();
}

QSize ThinScrollBar::sizeHint() const {
    const QSize full = QScrollBar::sizeHint();
    // Only the size across the bar is fixed; the length stays as QScrollBar reckons it.
    return orientation() == Qt::Vertical ? QSize(thickness, full.height()) : QSize(full.width(), thickness);
}

void ThinScrollBar::paintEvent(QPaintEvent*) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // The handle where the style puts it, so dragging and paging hit what is drawn.
    const QRect slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    const int inset = 2;
    // The style decides the handle's place along the bar, and the inset decides its size across: a
    // bar 8 wide gets a handle of 8 - 2 * 2 = 4.
    QRectF handle = orientation() == Qt::Vertical
                        ? QRectF(inset, slider.top(), width() - 2 * inset, slider.height())
                        : QRectF(slider.left(), inset, slider.width(), height() - 2 * inset);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The edge colour stands out from the page in both appearances; a hover deepens it.
    QColor color = handleColor_ ? handleColor_->color(handleOpacity_) : Theme::Colors::edge.color();
    if (handleColor_)
        color.setAlphaF(hovered_ || isSliderDown() ? 0.9 : 0.6);
    else if (hovered_ || isSliderDown())
        color = Theme::Colors::sepia.color();
    painter.setBrush(color);
    // Half the shorter side rounds the ends fully, and still holds when the handle is shorter than
    // it is thick.
    const qreal radius = std::min(handle.width(), handle.height()) / 2;
    painter.drawRoundedRect(handle, radius, radius);
}

void ThinScrollBar::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QScrollBar::enterEvent(event);
}

void ThinScrollBar::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QScrollBar::leaveEvent(event);
}

}  // namespace quillory

#include "moc_ThinScrollBar.cpp"
