#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPolygonF>

class QPainter;

namespace quillory {

// The straight pieces of `polyline` that a dash pattern (lengths in points, on first) leaves
// drawn, the pattern running on across its corners; the whole polyline's pieces without one.
QList<QLineF> dashedPieces(const QPolygonF& polyline, const QList<qreal>& dash);

// Draws `polyline` `width` wide in one opaque colour as square-capped straight pieces. Qt's raster
// engine sends curves, round caps and its own dashes through a general stroker many times slower
// than its line rasterizer; a square cap reaches as far as a round one, so dashes keep their length.
void quickStroke(QPainter& painter, const QPolygonF& polyline, const QColor& color, double width,
                 const QList<qreal>& dash = {});

}  // namespace quillory
