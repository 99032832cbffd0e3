/*
 * Finds a drawing in QPixmapCache or, on a miss, paints it into a transparent pixmap and stores it
 * there.
 */
#include "Views/Components/DrawingCache.h"

#include <QPainter>
#include <QPixmapCache>

namespace quillory {

QPixmap cachedDrawing(const QString& key, QSize size, qreal pixelRatio,
                      const std::function<void(QPainter&)>& draw) {
    const QString full =
        key + QStringLiteral("@%1x%2x%3").arg(size.width()).arg(size.height()).arg(pixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(full, &pixmap)) return pixmap;
    pixmap = QPixmap(size * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    {
        // The painter must end before the pixmap is stored and returned, hence the inner scope.
        QPainter painter(&pixmap);
        draw(painter);
    }
    QPixmapCache::insert(full, pixmap);
    return pixmap;
}

}  // namespace quillory
