/*
 * Paints a picture taken from the shared cache, or the fallback while the cache has none. Painting
 * is also what asks for the decode: the first paint gets a null image, and the cache's ready
 * signal later brings a repaint that finds it. Setters only store a value and schedule a repaint.
 */
#include "Views/Components/PictureView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Views/Components/PortraitCache.h"
#include "Views/Style/Theme.h"

namespace quillory {

PictureView::PictureView(const QString& name, Scaling scaling, int radius, QWidget* parent)
    : QWidget(parent), name_(name), scaling_(scaling), radius_(radius) {
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, this, [this](const QString& ready) {
        // The signal carries the name alone, so a decode of this name at another size repaints
        // this view too.
        if (ready == name_) update();
    });
}

void PictureView::setName(const QString& name) {
    if (name == name_) return;
    name_ = name;
    update();
}

void PictureView::setFallback(Fallback fallback) {
    fallback_ = std::move(fallback);
    update();
}

void PictureView::setRing(double strength) {
    if (strength == ring_) return;
    ring_ = strength;
    update();
}

void PictureView::setOpacity(double opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    update();
}

bool PictureView::isMissing() const {
    return !name_.isEmpty() && PortraitCache::shared().isMissing(name_, size() * devicePixelRatioF());
}

QImage PictureView::picture() const {
    // In device pixels, as in isMissing, so both ask about the same cache entry: a 100 × 80 view
    // at ratio 2 asks for 200 × 160.
    const QSize device = size() * devicePixelRatioF();
    return PortraitCache::shared().portrait(name_, device);
}

bool PictureView::hasPicture() const {
    return !picture().isNull();
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(opacity_);
    if (radius_ > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.setClipPath(clip);
    }
    const QImage image = picture();
    if (image.isNull()) {
        if (fallback_) fallback_(painter, rect());
    } else {
        // A 200 × 100 image in a 100 × 100 view: fill keeps 200 × 100 and starts at x = −50,
        // cutting both sides; fit gives 100 × 50 starting at y = 25.
        const QSizeF shown = image.size().toSizeF().scaled(
            QSizeF(size()), scaling_ == Scaling::fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        painter.drawImage(target, image);
    }
    if (ring_ > 0) {
        // The pen is 3 wide and centred on its path, so an inset of 1.5 keeps the whole stroke
        // inside the view.
        painter.setPen(QPen(Theme::Colors::gold.color(ring_), 3));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), radius_, radius_);
    }
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    // A release dragged off the view is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && hasPicture())
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace quillory

#include "moc_PictureView.cpp"
