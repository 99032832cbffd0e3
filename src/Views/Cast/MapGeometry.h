#pragma once

#include <QHashFunctions>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QTransform>
#include <optional>

#include "Models/Location.h"

namespace quillory {
inline size_t qHash(LocationType type, size_t seed = 0) noexcept {
    return ::qHash(int(type), seed);
}
}  // namespace quillory

namespace quillory::MapGeometry {

inline constexpr double minZoom = 0.3;
inline constexpr double maxZoom = 5.0;

// Where the aspect-fitted picture lies on a canvas of `viewSize`, unzoomed and unpanned.
QRectF fittedImageBounds(const QSizeF& imageSize, const QSizeF& viewSize);
// A placed location's point on the unzoomed canvas; (0, 0) when it has no position.
QPointF pinPosition(const Location& location, const QSizeF& imageSize, const QSizeF& viewSize);
// The canvas's one transform: `zoom` about the canvas centre, then `pan`.
QTransform viewTransform(const QSizeF& viewSize, double zoom, const QPointF& pan);
// A canvas point back to a map position; none outside the picture (both edges count as inside).
std::optional<QPointF> normalizedPoint(const QPointF& point, const QSizeF& imageSize, const QSizeF& viewSize,
                                       double zoom, const QPointF& pan);
double clampZoom(double zoom);

// A position the map can show: both fractions present and within 0…1. Anything else (a half position,
// an imported value out of range) waits in the dock, its stored values kept until it is placed.
bool isPlaced(const Location& location);
// The pins drawn: placed locations whose type (untyped counts as Other) is in `shownTypes`.
QList<Location> locationsOnMap(const QList<Location>& locations, const QSet<LocationType>& shownTypes);
QList<Location> unplacedLocations(const QList<Location>& locations);
// The legend: the distinct types of `pins` by display rank; untyped pins add nothing.
QList<LocationType> activeLocationTypes(const QList<Location>& pins);

// The horizontal centre of a dock of `totalCount` pins on a canvas `viewSize` wide, as first laid out.
double dockCenter(int totalCount, const QSizeF& viewSize);
// The dock's frame: its natural width (capped so it scrolls), centred at `dockCenter` but always
// inside the canvas, 52 high with its centre 40 above the bottom.
QRectF dockRect(int totalCount, const QSizeF& viewSize);
inline constexpr double dockPinSpacing = 44;  // a 30-wide pin and the 14 between pins
inline constexpr double dockPadding = 16;

// Pins: 30 × 37, the head a 30-wide circle over a 10 × 7 tail.
inline constexpr QSizeF pinSize{30, 37};
double pinScale(bool dragging, bool selected, bool hovered);
struct Shadow {
    double radius;
    double y;
    bool operator==(const Shadow&) const = default;
};
Shadow pinShadow(bool dragging, bool hovered);
// A triangle pointing down: its base the top edge of `rect`, its apex the bottom centre.
QPainterPath mapPinTriangle(const QRectF& rect);

// The filter button's title: "Filter" while every type is shown, else "Filtered".
QString filterTitle(const QSet<LocationType>& shownTypes);
// "1 location ready to place", "2 locations ready to place"; empty for none.
QString readyToPlaceText(int count);

}  // namespace quillory::MapGeometry
