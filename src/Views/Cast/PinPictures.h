#pragma once

#include <QPointF>

class QPainter;

namespace quillory {

struct Location;
struct PinLook;

// Draws `location`'s pin at `at` (painter coordinates) scaled by `scale`, as paintLocationPin draws it.
// A pin at rest is copied from a kept picture made for its colour, symbol, size and place within the
// device pixel; a pin that is hovered, selected or dragged is drawn afresh.
void drawMapPin(QPainter& painter, const Location& location, const QPointF& at, double scale,
                const PinLook& look);

}  // namespace quillory
