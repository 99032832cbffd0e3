/*
 * Translates raw input into the graph's terms: a wheel event into a turn and that turn into a zoom
 * factor, a point into a node's id, a name into menu text. The functions keep no state.
 */
#include "Views/Cast/Graph/GraphInput.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Views/Components/ActionText.h"
#include "Views/Components/ElidedText.h"

namespace quillory::Graph {

std::optional<double> wheelZoomFactor(double delta) {
    if (std::abs(delta) <= 0.1) return std::nullopt;
    // A notch gives a turn of 10 and so a factor of 1.1; the limits are reached at turns of 25 and
    // -20.
    return std::clamp(1 + 0.01 * delta, 0.8, 1.25);
}

double wheelDelta(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull()) return event.pixelDelta().y();
    return event.angleDelta().y() / 120.0 * 10;
}

std::optional<qint64> nearestNode(const Positions& positions, QPointF point, double threshold) {
    double best = threshold;
    std::optional<qint64> found;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        const double d = std::hypot(it->x() - point.x(), it->y() - point.y());
        // Equal distances go to the lower id, so the answer never depends on the hash's order.
        if (d < best || (found && d == best && it.key() < *found)) {
            best = d;
            found = it.key();
        }
    }
    return found;
}

QString menuText(const QString& text, const QFont& font, int width) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\t\\x{2028}\\x{2029}]+"));
    QString line = text;
    line.replace(breaks, QStringLiteral(" "));
    // Cut before the ampersands are treated, so the width is measured on the text as it will be
    // seen.
    line = elidedText(QFontMetrics(font), line, Qt::ElideRight, width);
    return actionText(line);
}

}  // namespace quillory::Graph
