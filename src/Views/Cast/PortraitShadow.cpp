#include "Views/Cast/PortraitShadow.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Views/Components/RoundedOutline.h"

namespace quillory {

namespace {

// One pass of a running-sum box blur along rows (`step` 1) or columns (`step` the row length).
void boxBlur(std::vector<float>& values, int lines, int length, int lineStep, int step, int radius) {
    std::vector<float> line(static_cast<size_t>(length));
    const float width = float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        const size_t start = size_t(l) * size_t(lineStep);
        for (int i = 0; i < length; ++i) line[size_t(i)] = values[start + size_t(i) * size_t(step)];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[size_t(i)] : 0;
        for (int i = 0; i < length; ++i) {
            values[start + size_t(i) * size_t(step)] = sum / width;
            const int enter = i + radius + 1, leave = i - radius;
            if (enter < length) sum += line[size_t(enter)];
            if (leave >= 0) sum -= line[size_t(leave)];
        }
    }
}

// The shadow of a rounded box of `size`: the shape blurred as a Gaussian of half the radius (three
// box passes), in `color`; the box's top left lies at (`margin`, `margin`) of the image.
QImage blurredShadow(QSize size, qreal cornerRadius, qreal radius, const QColor& color, int margin) {
    const int width = size.width() + 2 * margin, height = size.height() + 2 * margin;
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(margin, margin), QSizeF(size)), cornerRadius, cornerRadius);
        painter.fillPath(shape, Qt::black);
    }
    std::vector<float> values(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) values[size_t(y) * size_t(width) + size_t(x)] = row[x] / 255.f;
    }
    // Three box passes of these widths come close to a Gaussian of sigma radius / 2.
    const double sigma = radius / 2;
    const int box = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(values, height, width, width, 1, box);
        boxBlur(values, width, height, 1, width, box);
    }
    QImage shadow(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QColor at = color;
            at.setAlphaF(color.alphaF() *
                         std::clamp(values[size_t(y) * size_t(width) + size_t(x)], 0.f, 1.f));
            row[x] = qPremultiply(at.rgba());
        }
    }
    return shadow;
}

class SoftShadow : public QObject {
  public:
    SoftShadow(QWidget* box, QWidget* canvas, const ShadowLook& look)
        : QObject(box), box_(box), canvas_(canvas), look_(look) {
        canvas->installEventFilter(this);
        box->installEventFilter(this);
    }
    ~SoftShadow() override {
        if (canvas_) canvas_->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == canvas_ && event->type() == QEvent::Paint && box_->isVisible()) paint();
        // The shadow reaches past the box: the canvas repaints it where the box goes.
        if (watched == box_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && canvas_)
            canvas_->update();
        return false;
    }

  private:
    int margin() const { return int(std::ceil(look_.radius * 1.5)) + 1; }

    // Where the shadow's image lies on the canvas, made anew for the box's size and the appearance.
    QPointF placeImage() {
        const QColor color = look_.color.color(look_.opacity);
        if (image_.isNull() || size_ != box_->size() || color_ != color) {
            size_ = box_->size();
            color_ = color;
            image_ = blurredShadow(size_, look_.cornerRadius, look_.radius, color, margin());
        }
        return QPointF(box_->mapTo(canvas_, QPoint(0, 0))) + look_.offset - QPointF(margin(), margin());
    }

    void paint() {
        QPainter painter(canvas_);
        painter.drawImage(placeImage(), image_);
        // An outline rounding the box's content paints its corners in the page's colour: the shadow
        // goes over that too, or the corners would cut it square.
        // (The outline has no meta-object of its own: findChildren would hand out every widget.)
        for (QWidget* child : box_->findChildren<QWidget*>())
            if (auto* outline = dynamic_cast<RoundedOutline*>(child))
                outline->setBehindCorners([shadow = QPointer(this), outline](QPainter& corners) {
                    if (!shadow || !shadow->canvas_) return;
                    const QPointF at =
                        shadow->placeImage() - QPointF(outline->mapTo(shadow->canvas_, QPoint(0, 0)));
                    corners.drawImage(at, shadow->image_);
                });
    }

    QWidget* box_;
    QPointer<QWidget> canvas_;
    ShadowLook look_;
    QSize size_;
    QColor color_;
    QImage image_;
};

}  // namespace

void castSoftShadow(QWidget* box, QWidget* canvas, const ShadowLook& look) {
    new SoftShadow(box, canvas, look);
}

}  // namespace quillory
