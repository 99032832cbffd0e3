#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace quillory {

// A drawing of `size` (device-independent) kept under `key` in the application's pixmap cache and
// made by `draw` when missing. For decoration that many widgets paint alike: rounded, translucent
// and shadowed shapes cost the raster engine far more than copying their pixels. The key must name
// everything the drawing depends on but its size and pixel ratio.
QPixmap cachedDrawing(const QString& key, QSize size, qreal pixelRatio,
                      const std::function<void(QPainter&)>& draw);

}  // namespace quillory
