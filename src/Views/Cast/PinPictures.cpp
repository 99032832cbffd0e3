#include "Views/Cast/PinPictures.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "Models/Location.h"
#include "Views/Cast/MapPins.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// A resting pin and its shadow around the pin's point, before the zoom.
constexpr QRectF kReach(-20, -22, 40, 46);
// Positions within a pixel, finer than the raster engine's own steps: a copy lands where drawing would.
constexpr int kSteps = 4096;

// Each shadow disc of a pin covers more rows than Qt's raster engine fills on the painting thread, so
// each is handed to its thread pool and waited for; hundreds of pins a frame cost far more in hand-overs
// than in pixels. A kept picture is one plain copy.
QCache<QString, QImage>& pinPictures() {
    static QCache<QString, QImage> cache(32 * 1024 * 1024);
    return cache;
}

}  // namespace

void drawMapPin(QPainter& painter, const Location& location, const QPointF& at, double scale,
                const PinLook& look) {
    const auto drawn = [&] {
        painter.save();
        painter.translate(at);
        painter.scale(scale, scale);
        paintLocationPin(&painter, location, look);
        painter.restore();
    };
    const PinLook resting{false, false, false, look.placementMode};
    const QTransform& transform = painter.transform();
    // A check reading the painted symbols needs them painted on the widget, not copied.
    if (look.hovered != resting.hovered || look.selected != resting.selected ||
        look.dragging != resting.dragging || InkAreas::recording() ||
        transform.type() > QTransform::TxTranslate || !(scale > 0))
        return drawn();

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF device = transform.map(at) * ratio;
    const double wholeX = std::floor(device.x()), wholeY = std::floor(device.y());
    const int stepX = int(std::lround((device.x() - wholeX) * kSteps));
    const int stepY = int(std::lround((device.y() - wholeY) * kSteps));
    const double size = scale * ratio;
    const int left = int(std::floor(kReach.left() * size)), top = int(std::floor(kReach.top() * size));
    const int right = int(std::ceil(kReach.right() * size)) + 1;
    const int bottom = int(std::ceil(kReach.bottom() * size)) + 1;

    const QString key = QString::number(pinColor(location).rgba(), 16) + u'\x1f' + pinSymbol(location) +
                        u'\x1f' + QString::number(scale, 'g', 17) + u'\x1f' +
                        QString::number(ratio, 'g', 17) + u'\x1f' + QString::number(stepX) + u'\x1f' +
                        QString::number(stepY) + u'\x1f' + QString::number(int(painter.renderHints())) +
                        u'\x1f' + QString::number(int(Theme::currentScheme()));
    QImage* picture = pinPictures().object(key);
    if (!picture) {
        auto* made = new QImage(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        QPainter drawing(made);
        drawing.setRenderHints(painter.renderHints());
        drawing.translate(QPointF(double(stepX) / kSteps - left, double(stepY) / kSteps - top) / ratio);
        drawing.scale(scale, scale);
        paintLocationPin(&drawing, location, look);
        drawing.end();
        if (!pinPictures().insert(key, made, made->sizeInBytes())) return drawn();
        picture = pinPictures().object(key);
    }
    painter.save();
    painter.setTransform(QTransform());
    painter.drawImage(QPointF(wholeX + left, wholeY + top) / ratio, *picture);
    painter.restore();
}

}  // namespace quillory
