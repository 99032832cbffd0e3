/*
 * Does the arithmetic for the world map without holding state: picture fitting, pin positions,
 * zoom limits, the dock's frame and the choice of pins. Map positions are stored as fractions of
 * the picture; pinPosition() turns them into canvas points and normalizedPoint() reverses that
 * through zoom and pan. Both start from fittedImageBounds(), so a change there moves drawn pins
 * and dropped ones together.
 */
#include "Views/Cast/MapGeometry.h"

#include <algorithm>
#include <cmath>

#include "Views/Components/PanZoom.h"

namespace quillory::MapGeometry {

QRectF fittedImageBounds(const QSizeF& imageSize, const QSizeF& viewSize) {
    if (imageSize.isEmpty() || viewSize.isEmpty()) return {};
    const double aspect = imageSize.width() / imageSize.height();
    const double vw = viewSize.width(), vh = viewSize.height();
    // A canvas narrower than the picture's shape limits the width. A 200 × 100 picture on a 100 ×
    // 100 canvas has aspect 2 against 1, so h is 50 and the result is (0, 25, 100, 50).
    if (vw / vh < aspect) {
        const double h = vw / aspect;
        return {0, (vh - h) * 0.5, vw, h};
    }
    const double w = vh * aspect;
    return {(vw - w) * 0.5, 0, w, vh};
}

QPointF pinPosition(const Location& location, const QSizeF& imageSize, const QSizeF& viewSize) {
    if (!location.mapX || !location.mapY) return {};
    const QRectF fitted = fittedImageBounds(imageSize, viewSize);
    return {fitted.x() + *location.mapX * fitted.width(), fitted.y() + *location.mapY * fitted.height()};
}

QTransform viewTransform(const QSizeF& viewSize, double zoom, const QPointF& pan) {
    return PanZoom{viewSize, zoom, pan, {}}.transform();
}

std::optional<QPointF> normalizedPoint(const QPointF& point, const QSizeF& imageSize, const QSizeF& viewSize,
                                       double zoom, const QPointF& pan) {
    const QRectF fitted = fittedImageBounds(imageSize, viewSize);
    // Rules out a division by a zero width or height and a zoom that cannot be undone.
    if (fitted.isEmpty() || zoom <= 0) return std::nullopt;
    const QPointF unzoomed = PanZoom{viewSize, zoom, pan, {}}.modelPoint(point);
    // With that same picture, zoom 1 and no pan, the point (50, 25) gives (0.5, 0) and counts as
    // inside; (50, 10) gives ny = -0.3 and is refused.
    const double nx = (unzoomed.x() - fitted.x()) / fitted.width();
    const double ny = (unzoomed.y() - fitted.y()) / fitted.height();
    if (!std::isfinite(nx) || !std::isfinite(ny)) return std::nullopt;
    if (nx < 0 || nx > 1 || ny < 0 || ny > 1) return std::nullopt;
    return QPointF(nx, ny);
}

double clampZoom(double zoom) {
    // std::clamp would let NaN through, so non-finite values fall back to the unzoomed scale.
    if (!std::isfinite(zoom)) return 1.0;
    return std::clamp(zoom, minZoom, maxZoom);
}

bool isPlaced(const Location& location) {
    const auto within = [](const std::optional<double>& v) { return v && *v >= 0 && *v <= 1; };
    return within(location.mapX) && within(location.mapY);
}

QList<Location> locationsOnMap(const QList<Location>& locations, const QSet<LocationType>& shownTypes) {
    QList<Location> out;
    for (const Location& l : locations)
        if (isPlaced(l) && shownTypes.contains(l.locationType.value_or(LocationType::other))) out.append(l);
    return out;
}

QList<Location> unplacedLocations(const QList<Location>& locations) {
    QList<Location> out;
    for (const Location& l : locations)
        if (!isPlaced(l)) out.append(l);
    return out;
}

QList<LocationType> activeLocationTypes(const QList<Location>& pins) {
    QList<LocationType> types;
    for (const Location& l : pins)
        if (l.locationType && !types.contains(*l.locationType)) types.append(*l.locationType);
    std::stable_sort(types.begin(), types.end(),
                     [](LocationType a, LocationType b) { return sortOrder(a) < sortOrder(b); });
    return types;
}

double dockCenter(int totalCount, const QSizeF& viewSize) {
    const double w = viewSize.width();
    // Four pins on a width of 1000: (1000 - 200) / 2 + 100 + 75 = 575.
    return (w - std::min(totalCount * 50.0, w - 250)) * 0.5 + 100 + (totalCount - 1) * 25.0;
}

QRectF dockRect(int totalCount, const QSizeF& viewSize) {
    const double w = viewSize.width();
    constexpr double margin = 8;
    const double natural = totalCount * dockPinSpacing + 2 * dockPadding;
    // Beside the legend while there is room; on a narrow canvas the whole width less a margin.
    const double room = w - 250 >= dockPinSpacing + 2 * dockPadding ? w - 250 : w - 2 * margin;
    // Four pins on a width of 1000 need 4 * 44 + 32 = 208 of the 750 available and centre at 575,
    // so the dock runs from 471 to 679. At a width of 200 the room is 184, and lo and hi both
    // become 100.
    const double width = std::max(0.0, std::min(natural, room));
    const double lo = width / 2 + margin, hi = w - width / 2 - margin;
    // std::clamp requires lo <= hi; a canvas under 16 wide breaks that, and the middle is used.
    const double centre = lo <= hi ? std::clamp(dockCenter(totalCount, viewSize), lo, hi) : w / 2;
    return {centre - width / 2, viewSize.height() - 40 - 26, width, 52};
}

double pinScale(bool dragging, bool selected, bool hovered) {
    // The first state that applies wins; the factors never multiply.
    return dragging ? 1.35 : selected ? 1.25 : hovered ? 1.12 : 1.0;
}

Shadow pinShadow(bool dragging, bool hovered) {
    return dragging ? Shadow{8, 6} : hovered ? Shadow{5, 3} : Shadow{4, 2};
}

QPainterPath mapPinTriangle(const QRectF& rect) {
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.bottom());
    path.lineTo(rect.left(), rect.top());
    path.lineTo(rect.right(), rect.top());
    path.closeSubpath();
    return path;
}

QString filterTitle(const QSet<LocationType>& shownTypes) {
    // One missing type is enough, so an empty set counts as filtered too.
    for (LocationType type : allCases<LocationType>())
        if (!shownTypes.contains(type)) return QStringLiteral("Filtered");
    return QStringLiteral("Filter");
}

QString readyToPlaceText(int count) {
    if (count <= 0) return {};
    return QStringLiteral("%1 location%2 ready to place").arg(count).arg(count == 1 ? "" : "s");
}

}  // namespace quillory::MapGeometry
