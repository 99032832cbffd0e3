/*
 * Maps between model and view by scaling about the area's centre and then adding the pan.
 */
#include "Views/Components/PanZoom.h"

#include <algorithm>

namespace quillory {

QPointF PanZoom::viewPoint(QPointF model) const {
    const QPointF c = centre();
    return c + (model - c) * zoom + pan;
}

QPointF PanZoom::modelPoint(QPointF view) const {
    const QPointF c = centre();
    return c + (view - pan - c) / zoom;
}

QTransform PanZoom::transform() const {
    const QPointF c = centre();
    QTransform t;
    t.translate(c.x() + pan.x(), c.y() + pan.y());
    t.scale(zoom, zoom);
    t.translate(-c.x(), -c.y());
    return t;
}

bool PanZoom::zoomAbout(QPointF anchor, double target, double minZoom, double maxZoom) {
    const double z = std::clamp(target, minZoom, maxZoom);
    if (z == zoom) return false;
    // Taken before zoom and pan change, since modelPoint reads both.
    const QPointF m = modelPoint(anchor);
    zoom = z;
    // With centre 100, pan 0, anchor 150 and zoom going 1 to 2, m is 150 and the pan becomes 150 −
    // (100 + 2 × 50) = −50.
    pan = anchor - (centre() + z * (m - centre()));
    return true;
}

}  // namespace quillory
