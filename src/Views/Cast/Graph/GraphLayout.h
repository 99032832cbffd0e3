#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "Models/Character.h"

namespace quillory::Graph {

// Distance between neighbouring slots on a ring and between neighbouring rings.
inline constexpr double nodeFootprint = 127.68;
// Margin of a faction outline beyond its outermost ring; the radius of a one-member faction.
inline constexpr double clusterMargin = 76.608;
inline constexpr double clusterGap = 63.84;
// Saved coordinates at or beyond this size are not trusted.
inline constexpr double coordinateBound = 20000;
inline const QString unaffiliated = QStringLiteral("Unaffiliated");

using Positions = QHash<qint64, QPointF>;

// One faction cluster of the faction layout.
struct GroupCluster {
    QString name;
    QPointF center;
    double radius = 0;
    // Invalid for "Unaffiliated", which is drawn in the theme's gray.
    QColor color;
};

struct RoleLayout {
    Positions positions;
    QList<double> radii;
};

struct ClusterLayout {
    Positions positions;
    QList<GroupCluster> clusters;
};

// The deterministic colour of a text: every code point counts (a line break pair as one 10), so
// names in any script get their own colour and ASCII names keep theirs.
QColor colorFromString(const QString& text);

// The plane the layouts use: `size`, or 1000 × 700 while it has no area.
QSizeF planeFor(QSizeF size);

// Concentric rings by narrative role, innermost the protagonists and antagonists.
RoleLayout concentricLayout(const QList<Character>& characters, QSizeF plane);
// Faction clusters on a circle, the largest first and "Unaffiliated" last.
ClusterLayout groupClusterLayout(const QList<Character>& characters, QSizeF plane);
// Places `members` on rings around `center` from `startRadius` outwards; returns the last ring's radius.
double layoutRing(const QList<Character>& members, QPointF center, double startRadius, double footprint,
                  Positions& into);

// Each character with an id at its saved position when that is finite and within bounds, else at its
// automatic one; saved entries of other ids are dropped.
Positions mergeSaved(const QList<Character>& characters, const Positions& automatic, const Positions& saved);

}  // namespace quillory::Graph
