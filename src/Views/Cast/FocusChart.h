#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <optional>

#include "Models/Character.h"
#include "Models/Relationship.h"

// The arithmetic of the one-character chart and the faction colour both relationship screens share.
namespace quillory::FocusChart {

// One partner of the focused character and the relationships between them, in list order.
struct Connection {
    Character character;
    QList<Relationship> relationships;
};

// The partners of `focusId` (conflicts only when asked), by name in code-point order of the NFC text,
// equal names by id. Relationships whose partner is not in `characters` are left out.
QList<Connection> filteredConnections(std::optional<qint64> focusId, const QList<Character>& characters,
                                      const QList<Relationship>& relationships, bool conflictOnly);

struct ChartLayout {
    QPointF focusPos;
    // Keyed by the connection's index.
    QHash<int, QPointF> childPositions;
    QSizeF canvasSize;
};

// The focus at the top centre, the partners in one row (up to six) or two rows, each row centred.
ChartLayout computeLayout(QSizeF available, qsizetype count);

// Connector width of an intensity: intensity / 10 × 3.5 + 1.5.
double connectorWidth(qint64 intensity);

// The node colour while faction colours are on: the primary group's colour, gray at 30 % without one.
// The graph and the chart use this one rule.
QColor factionColor(const Character& character);

}  // namespace quillory::FocusChart
