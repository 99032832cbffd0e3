/*
 * Keeps the graph's zoom and pan in step with its content and with the room its toolbars and
 * legend leave. contentBounds measures what is shown, and the viewport's methods take that
 * rectangle to size the canvas, fit it or check whether it is cut off. The methods that set the
 * pan also set panStart, so the two agree afterwards.
 */
#include "Views/Cast/Graph/GraphViewport.h"

#include <algorithm>

namespace quillory::Graph {

std::optional<QRectF> contentBounds(const QList<QPointF>& shownNodes, const QList<GroupCluster>& clusters) {
    if (shownNodes.isEmpty()) return std::nullopt;
    double minX = shownNodes.first().x(), maxX = minX, minY = shownNodes.first().y(), maxY = minY;
    for (const QPointF& p : shownNodes) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Added before the clusters are looked at, because their radii already include a margin.
    const double half = nodeFootprint / 2;
    minX -= half;
    maxX += half;
    minY -= half;
    maxY += half;
    for (const GroupCluster& cluster : clusters) {
        minX = std::min(minX, cluster.center.x() - cluster.radius);
        maxX = std::max(maxX, cluster.center.x() + cluster.radius);
        maxY = std::max(maxY, cluster.center.y() + cluster.radius);
        // The 26 above an outline is room for its name.
        minY = std::min(minY, cluster.center.y() - cluster.radius - 26);
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

QSizeF GraphViewport::usable() const {
    return {std::max(size.width() - 2 * chromeInsetSide, 120.0),
            std::max(size.height() - topInset - chromeInsetBottom, 120.0)};
}

QSizeF GraphViewport::canvasSize(const std::optional<QRectF>& bounds) const {
    if (size.width() <= 0 || size.height() <= 0) return size;
    const QPointF c = centre();
    // Grows equally on both sides of the centre, by the farther reach. With the centre at x 500
    // and bounds from 100 to 1200, the half width is 700 and the canvas 1640 wide.
    double halfWidth = c.x(), halfHeight = c.y();
    if (bounds) {
        halfWidth = std::max({halfWidth, c.x() - bounds->left(), bounds->right() - c.x()});
        halfHeight = std::max({halfHeight, c.y() - bounds->top(), bounds->bottom() - c.y()});
    }
    return {2 * (halfWidth + 120), 2 * (halfHeight + 120)};
}

bool GraphViewport::applyZoom(double factor) {
    const double z = std::clamp(zoom * factor, minZoom, maxZoom);
    // Compared after clamping, so pushing on at a limit reports no change.
    if (z == zoom) return false;
    zoom = z;
    return true;
}

bool GraphViewport::applyZoom(double factor, QPointF anchor) {
    if (!zoomAbout(anchor, zoom * factor, minZoom, maxZoom)) return false;
    panStart = pan;
    return true;
}

void GraphViewport::fit(const std::optional<QRectF>& bounds, Fit kind) {
    if (size.width() <= 0 || size.height() <= 0 || !bounds || bounds->width() <= 0 || bounds->height() <= 0) {
        reset();
        return;
    }
    const QSizeF u = usable();
    const double padded = 32;
    // The tighter direction decides. A 1000 × 700 area with one toolbar row leaves 952 × 520;
    // bounds of 1268 × 488 ask for 0.73 across and 1 down, so an asked fit takes 0.73 and an
    // automatic one stops at 9/11.
    zoom =
        std::clamp(std::min(u.height() / (bounds->height() + padded), u.width() / (bounds->width() + padded)),
                   kind == Fit::automatic ? minFitZoom : minZoom, maxZoom);
    const QPointF target(u.width() / 2 + chromeInsetSide, u.height() / 2 + topInset);
    // Solved for the pan that brings the bounds' centre to `target`; it uses the new zoom, so that
    // must be set first.
    pan = target - (centre() + zoom * (bounds->center() - centre()));
    panStart = pan;
}

bool GraphViewport::fitIfClipped(const std::optional<QRectF>& bounds) {
    if (size.width() <= 0 || size.height() <= 0 || !bounds) return false;
    const QPointF tl = viewPoint(bounds->topLeft());
    const QPointF br = viewPoint(bounds->bottomRight());
    if (tl.x() < chromeInsetSide - 2 || tl.y() < topInset - 2 ||
        br.x() > size.width() - chromeInsetSide + 2 || br.y() > size.height() - chromeInsetBottom + 2) {
        // An automatic fit, which may stop at its lowest zoom with parts still overhanging; true
        // means that it fitted, not that everything shows.
        fit(bounds);
        return true;
    }
    return false;
}

void GraphViewport::reset() {
    zoom = 1;
    pan = panStart = QPointF();
}

void GraphViewport::pinch(double cumulative) {
    // Turns the running total into this step's share: totals of 1.2 and then 1.5 give a step of
    // 1.25. endPinch must run between pinches, or the next one would start from the old total.
    const double factor = cumulative / lastMagnification;
    lastMagnification = cumulative;
    applyZoom(factor);
}

double GraphViewport::tooltipCentreY(double lineMiddleY) {
    return std::max(lineMiddleY - 70, 80.0);
}

}  // namespace quillory::Graph
