#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QVector>
#include <optional>

#include "Models/Character.h"
#include "Models/Relationship.h"
#include "Views/Cast/Graph/GraphLayout.h"

namespace quillory::Graph {

// An unordered pair of characters.
struct PairKey {
    qint64 lo = 0;
    qint64 hi = 0;
    static PairKey of(const Relationship& r) {
        return {std::min(r.characterAId, r.characterBId), std::max(r.characterAId, r.characterBId)};
    }
    bool operator==(const PairKey&) const = default;
};
inline size_t qHash(const PairKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.lo, key.hi);
}

// The relationships of one pair, in list order.
struct PairGroup {
    PairKey key;
    QList<Relationship> relationships;
};

// Saved relationships grouped by pair, in the order each pair first appears; of several with one type
// text between the same two characters (either direction) only the first stays.
QList<PairGroup> computePairGroups(const QList<Relationship>& relationships);

// Enemy/Rival, or Broken or Estranged, judged by the stored texts.
bool isConflict(const Relationship& relationship);

// Line width of an intensity: intensity / 10 × 4 + 1.5.
double lineWidth(qint64 intensity);
// The dash pattern of a status in points (empty: solid).
QVector<qreal> dashPattern(RelationshipStatus status);

// The graph's four display filters.
struct GraphFilters {
    std::optional<QString> groupFilter;
    bool orphansOnly = false;
    bool conflictOnly = false;
};

// Which characters and relationships show, and how opaque, for one state of the workspace.
class GraphVisibility {
  public:
    GraphVisibility(const QList<Character>& characters, const QList<Relationship>& relationships,
                    GraphFilters filters);

    bool isOrphan(qint64 id) const { return !related_.contains(id); }
    // Hidden only by the group filter; a character missing from the list passes.
    bool isNodeVisible(qint64 id) const;
    double opacityForNode(qint64 id) const;
    // Both ends shown and, under conflicts only, this relationship itself a conflict.
    bool isEdgeVisible(const Relationship& relationship) const;

  private:
    GraphFilters filters_;
    QSet<qint64> related_;
    QSet<qint64> filteredOut_;
};

// One relationship line as drawn, in the model plane.
struct EdgeLine {
    Relationship relationship;
    PairKey key;
    QPointF from;
    QPointF to;
    QColor color;
    // The dimmer end's opacity; the line shows at 0.6 of it unless its pair is hovered.
    double endOpacity = 1;
    double width = 1.5;
    QVector<qreal> dash;
    bool arrow = false;
    QPointF middle() const { return (from + to) / 2; }
};

// Offset of the i-th of n parallel lines of one pair: 14 apart, centred on the pair's line.
double fanOffset(qsizetype index, qsizetype count);
// The segment from A to B moved by `offset` along its own left normal ((0, 0) when A = B).
std::pair<QPointF, QPointF> offsetSegment(QPointF a, QPointF b, double offset);
// The arrowhead of a one-sided line: the tip 0.65 of the way, two wings of 10 at ±30°.
struct Arrow {
    QPointF tip;
    QPointF wingA;
    QPointF wingB;
};
Arrow arrowOn(QPointF from, QPointF to);

// Every line that is drawn: both ends placed and shown, a known type and status, the relationship
// passing the filters on its own, and ends at least 0.2 opaque. The lines of one pair fan out.
QList<EdgeLine> drawnLines(const QList<PairGroup>& groups, const Positions& positions,
                           const GraphVisibility& visibility);

// The pair of the drawn line nearest `point` when closer than 12 model units.
std::optional<PairKey> nearestPairKey(const QList<EdgeLine>& lines, QPointF point);
// The drawn line whose middle is within the 48-unit click target at `point`.
const EdgeLine* lineTargetAt(const QList<EdgeLine>& lines, QPointF point);

// The relationships of a pair that are drawn, in group order.
QList<Relationship> drawnRelationships(const QList<EdgeLine>& lines, const PairKey& key);

}  // namespace quillory::Graph
