#pragma once

#include <QFrame>
#include <QImage>
#include <QList>
#include <QSet>

#include "Models/Location.h"
#include "Views/Cast/MapGeometry.h"

class QCheckBox;
class QLabel;
class QPainter;
class QToolButton;
class QVBoxLayout;

namespace quillory {

// What a pin shows of the map's state.
struct PinLook {
    bool hovered = false;
    bool selected = false;
    bool dragging = false;
    bool placementMode = false;
};

// A pin's scale and shadow: what springs between its looks.
struct PinPose {
    double scale = 1;
    MapGeometry::Shadow shadow{4, 2};
    bool operator==(const PinPose&) const = default;
};
// The pose of `look` at rest.
PinPose poseOf(const PinLook& look);
inline PinPose mix(const PinPose& a, const PinPose& b, double t) {
    const auto between = [t](double from, double to) { return from + (to - from) * t; };
    return {between(a.scale, b.scale),
            {between(a.shadow.radius, b.shadow.radius), between(a.shadow.y, b.shadow.y)}};
}

// A location's pin colour and symbol; untyped pins are sepia with a plain pin.
QColor pinColor(const Location& location);
QString pinSymbol(const Location& location);

// A type's symbol as drawn on the type's 15 % tint over `ground`: its glyph colour, moved until it
// reads there with some to spare for smoothing.
QColor glyphOnTint(const QColor& color, const QColor& ground);

// Draws a 30 × 37 pin centred at the origin of the painter (scaled by the look's pin scale, or by
// `pose` while it springs between looks), with the remove badge while hovered in placement mode.
void paintLocationPin(QPainter* painter, const Location& location, const PinLook& look,
                      const PinPose* pose = nullptr);
// The remove badge's centre relative to the pin's centre, before the pin scale.
inline constexpr QPointF removeBadgeOffset{15 - 7 + 6, -18.5 + 7 - 6};
inline constexpr double removeBadgeRadius = 7;

// The hover card of a location: size, then drawn with its top-left at `topLeft`. `picture` is its lead
// picture, or null for the type tile.
QSizeF hoverCardSize(const Location& location);
void paintHoverCard(QPainter* painter, const QPointF& topLeft, const Location& location,
                    const QImage& picture);

// The legend of the types in view, collapsed to one button or expanded to one row per type.
class MapLegendView : public QFrame {
    Q_OBJECT
  public:
    explicit MapLegendView(QWidget* parent = nullptr);
    void setActiveTypes(const QList<LocationType>& types);
    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    // The type names listed, in order ("No pins placed yet." when none).
    QStringList rows() const;

  Q_SIGNALS:
    void expandedChanged(bool expanded);
    // Its rows changed size (shown, restyled): the map sizes the legend again.
    void sizeHintChanged();

  protected:
    bool event(QEvent* event) override;

  private:
    void rebuild();
    void showRows();

    QList<LocationType> types_;
    bool expanded_ = false;
    QVBoxLayout* column_;
};

// The pop-up that chooses which types' pins are drawn.
class FilterPopoverView : public QFrame {
    Q_OBJECT
  public:
    explicit FilterPopoverView(QWidget* parent = nullptr);
    void setSelectedFilters(const QSet<LocationType>& types);
    QSet<LocationType> selectedFilters() const;

  Q_SIGNALS:
    void selectedFiltersChanged(const QSet<LocationType>& types);
    void closed();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    QList<QCheckBox*> boxes_;
};

}  // namespace quillory
