#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "Views/Cast/Graph/GraphLayout.h"
#include "Views/Components/PanZoom.h"

namespace quillory::Graph {

// The visible rectangle of the content: the shown nodes with half a footprint around them, and the
// faction outlines with room for their names; none without a shown node.
std::optional<QRectF> contentBounds(const QList<QPointF>& shownNodes, const QList<GroupCluster>& clusters);

// Who asked for a fit: the graph itself (on showing, a new layout, a clipped arrangement) or the writer.
enum class Fit { automatic, asked };

// Zoom and pan of the graph area, with the room its toolbars and legend take and the fit to its content.
struct GraphViewport : PanZoom {
    static constexpr double minZoom = 0.2;
    static constexpr double maxZoom = 4.0;
    // The automatic fit goes no lower, so that the 11-point names stay at 9 px or more; what then
    // overhangs is reached by scrolling, zooming out or the fit the writer asks for, which shows all.
    static constexpr double minFitZoom = 9.0 / 11.0;
    // Room the toolbars take at the top, the legend at the bottom, and the margin at each side.
    static constexpr double chromeInsetTop = 76;
    static constexpr double chromeInsetBottom = 104;
    static constexpr double chromeInsetSide = 24;
    // The room the toolbars take now: more than `chromeInsetTop` while they stand on two rows.
    double topInset = chromeInsetTop;

    // The pinch's last cumulative value (1 between pinches).
    double lastMagnification = 1;

    // The part of the area not under the toolbars and the legend (at least 120 each way).
    QSizeF usable() const;
    // The zoomable content: the area grown to reach `bounds`, plus 120 on every side.
    QSizeF canvasSize(const std::optional<QRectF>& bounds) const;

    // Zoom about the area's centre, clamped; false when nothing changed.
    bool applyZoom(double factor);
    // Zoom keeping the model point under `anchor` in place.
    bool applyZoom(double factor, QPointF anchor);
    // Shows `bounds` (padded 16 each way) centred in the usable part; resets without bounds of area.
    // Only the automatic fit stops at `minFitZoom`.
    void fit(const std::optional<QRectF>& bounds, Fit kind = Fit::automatic);
    // Fits when the bounds overhang the usable part by more than 2; true when it did.
    bool fitIfClipped(const std::optional<QRectF>& bounds);
    void reset();

    // A pinch's cumulative magnification, about the centre.
    void pinch(double cumulative);
    void endPinch() { lastMagnification = 1; }

    // Where a dragged node goes: its start plus the translation in model units.
    QPointF dragged(QPointF start, QPointF translation) const { return start + translation / zoom; }
    // The vertical centre of a line's card: 70 above the line's middle, at least 80 from the top.
    static double tooltipCentreY(double lineMiddleY);
};

}  // namespace quillory::Graph
