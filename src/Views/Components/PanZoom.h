#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

namespace quillory {

// Zoom and pan of a plane shown on an area of `size`: a model point p shows at c + (p − c) × zoom + pan,
// c the area's centre.
struct PanZoom {
    QSizeF size;
    double zoom = 1;
    QPointF pan;
    // The pan a drag of the plane started from.
    QPointF panStart;

    QPointF centre() const { return {size.width() / 2, size.height() / 2}; }
    QPointF viewPoint(QPointF model) const;
    QPointF modelPoint(QPointF view) const;
    // Model to view, for painting.
    QTransform transform() const;

    // Zooms to `target`, clamped to `minZoom`…`maxZoom`, keeping the model point under `anchor` in place;
    // false (and nothing changed) when the clamped zoom is the current one.
    bool zoomAbout(QPointF anchor, double target, double minZoom, double maxZoom);

    // A drag of the plane: the pan follows the translation from where it started.
    void startPan() { panStart = pan; }
    void panTo(QPointF translation) { pan = panStart + translation; }
    void endPan() { panStart = pan; }
};

}  // namespace quillory
