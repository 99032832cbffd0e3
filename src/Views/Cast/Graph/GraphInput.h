#pragma once

#include <QPointF>
#include <QString>
#include <optional>

#include "Views/Cast/Graph/GraphLayout.h"

class QFont;
class QWheelEvent;

// How the graph reads the wheel and the right button.
namespace quillory::Graph {

// The zoom factor of a wheel turn d (pixels, positive away from the user): clamp(1 + 0.01·d, 0.8, 1.25);
// none for |d| ≤ 0.1.
std::optional<double> wheelZoomFactor(double delta);
// The turn of a wheel event: its vertical pixel delta, else 10 a notch (120 eighths of a degree).
double wheelDelta(const QWheelEvent& event);

// The id of the position strictly nearer `point` than `threshold` (model units), the nearest first.
std::optional<qint64> nearestNode(const Positions& positions, QPointF point, double threshold = 30);

// A name as a menu shows it: one line, cut at `width` pixels of `font`, its "&" shown as written.
QString menuText(const QString& text, const QFont& font, int width = 320);

}  // namespace quillory::Graph
