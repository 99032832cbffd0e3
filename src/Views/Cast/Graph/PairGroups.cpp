/*
 * Turns the flat relationship list into the lines of the graph and tells which line lies under a
 * point. computePairGroups collects the relationships of each pair, and drawnLines places them,
 * asking a GraphVisibility which ones show and how dim their ends are. nearestPairKey,
 * lineTargetAt and drawnRelationships then work on the resulting EdgeLine list alone, so a
 * filtered or unplaced relationship cannot be hit. The lines are copies and do not follow later
 * changes to groups or positions.
 */
#include "Views/Cast/Graph/PairGroups.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace quillory::Graph {

namespace {

constexpr double pairSpacing = 14;
constexpr double hoverDistance = 12;
constexpr double targetRadius = 24;
// The node opacities here are 0.05, 0.1 and 1, so this cuts off each line with a dimmed end. Under
// orphansOnly that is every line, since both ends of a relationship the visibility was built from
// count as related.
constexpr double leastLineOpacity = 0.2;

struct PairTypeKey {
    PairKey pair;
    QString type;
    bool operator==(const PairTypeKey&) const = default;
};
size_t qHash(const PairTypeKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.pair.lo, key.pair.hi, key.type);
}

// Projects p on the line through a and b and clamps to the segment: for p (5, 3), a (0, 0), b (10,
// 0) the factor is 50 / 100 = 0.5, the nearest point (5, 0), the distance 3. With a equal to b the
// division is skipped and a itself is nearest.
double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    QPointF nearest = a;
    if (length2 > 0) nearest = a + std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) * ab;
    const QPointF d = p - nearest;
    return std::hypot(d.x(), d.y());
}

}  // namespace

QList<PairGroup> computePairGroups(const QList<Relationship>& relationships) {
    QList<PairGroup> groups;
    // Holds positions in groups rather than pointers, because append may move the elements.
    QHash<PairKey, qsizetype> index;
    QSet<PairTypeKey> seen;
    for (const Relationship& r : relationships) {
        if (!r.id) continue;
        const PairKey key = PairKey::of(r);
        if (seen.contains({key, r.relationshipType})) continue;
        seen.insert({key, r.relationshipType});
        auto at = index.constFind(key);
        if (at == index.cend()) {
            at = index.insert(key, groups.size());
            groups.append({key, {}});
        }
        groups[*at].relationships.append(r);
    }
    return groups;
}

bool isConflict(const Relationship& r) {
    return r.relationshipType == QLatin1String("Enemy/Rival") || r.status == QLatin1String("Broken") ||
           r.status == QLatin1String("Estranged");
}

// Converting first keeps the fraction: 5 gives 3.5, where whole-number division would drop to 1.5.
// Nothing is clamped.
double lineWidth(qint64 intensity) {
    return double(intensity) / 10.0 * 4.0 + 1.5;
}

QVector<qreal> dashPattern(RelationshipStatus status) {
    if (isDashed(status)) return {8, 5};
    if (isDotted(status)) return {2, 4};
    return {};
}

GraphVisibility::GraphVisibility(const QList<Character>& characters, const QList<Relationship>& relationships,
                                 GraphFilters filters)
    : filters_(std::move(filters)) {
    for (const Relationship& r : relationships) {
        related_.insert(r.characterAId);
        related_.insert(r.characterBId);
    }
    // Reads the member, since the parameter has been moved from. Without a group filter
    // filteredOut_ stays empty and each node is visible.
    if (!filters_.groupFilter) return;
    QSet<qint64> seen;
    for (const Character& c : characters) {
        if (!c.id || seen.contains(*c.id)) continue;  // the first character of an id decides
        seen.insert(*c.id);
        if (c.primaryGroup() != filters_.groupFilter) filteredOut_.insert(*c.id);
    }
}

bool GraphVisibility::isNodeVisible(qint64 id) const {
    return !filteredOut_.contains(id);
}

double GraphVisibility::opacityForNode(qint64 id) const {
    // The group filter is asked first, so an orphan outside the group stays at 0.05.
    if (filteredOut_.contains(id)) return 0.05;
    if (filters_.orphansOnly) return isOrphan(id) ? 1.0 : 0.1;
    return 1.0;
}

bool GraphVisibility::isEdgeVisible(const Relationship& r) const {
    return isNodeVisible(r.characterAId) && isNodeVisible(r.characterBId) &&
           (!filters_.conflictOnly || isConflict(r));
}

// Three lines get -14, 0 and 14, two get -7 and 7, a lone one 0.
double fanOffset(qsizetype index, qsizetype count) {
    return count < 2 ? 0 : pairSpacing * double(index) - pairSpacing / 2 * double(count - 1);
}

std::pair<QPointF, QPointF> offsetSegment(QPointF a, QPointF b, double offset) {
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF normal =
        length > 0 ? QPointF(-(b.y() - a.y()) / length, (b.x() - a.x()) / length) : QPointF();
    return {a + offset * normal, b + offset * normal};
}

Arrow arrowOn(QPointF from, QPointF to) {
    // From (0, 0) to (100, 0) the tip is (65, 0) and the wings lie near (56.3, 5) and (56.3, -5).
    const double theta = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF tip = from + 0.65 * (to - from);
    const auto wing = [&](double angle) { return tip - 10 * QPointF(std::cos(angle), std::sin(angle)); };
    return {tip, wing(theta - M_PI / 6), wing(theta + M_PI / 6)};
}

QList<EdgeLine> drawnLines(const QList<PairGroup>& groups, const Positions& positions,
                           const GraphVisibility& visibility) {
    QList<EdgeLine> lines;
    QList<EdgeLine> pair;
    for (const PairGroup& group : groups) {
        pair.clear();
        for (const Relationship& r : group.relationships) {
            const auto a = positions.constFind(r.characterAId);
            const auto b = positions.constFind(r.characterBId);
            const std::optional<RelationshipType> type = fromRaw<RelationshipType>(r.relationshipType);
            const std::optional<RelationshipStatus> status = fromRaw<RelationshipStatus>(r.status);
            if (a == positions.cend() || b == positions.cend() || !type || !status ||
                !visibility.isEdgeVisible(r))
                continue;
            const double ends = std::min(visibility.opacityForNode(r.characterAId),
                                         visibility.opacityForNode(r.characterBId));
            if (ends < leastLineOpacity) continue;
            EdgeLine line;
            line.relationship = r;
            line.key = group.key;
            line.from = *a;
            line.to = *b;
            line.color = color(*type);
            line.endOpacity = ends;
            line.width = lineWidth(r.intensity);
            line.dash = dashPattern(*status);
            line.arrow = *status == RelationshipStatus::oneSided;
            pair.append(line);
        }
        // Offsets are dealt out after filtering, so the count is that of the drawn lines: if one
        // of three remains, it gets offset 0.
        for (qsizetype i = 0; i < pair.size(); ++i) {
            std::tie(pair[i].from, pair[i].to) =
                offsetSegment(pair[i].from, pair[i].to, fanOffset(i, pair.size()));
            lines.append(pair[i]);
        }
    }
    return lines;
}

std::optional<PairKey> nearestPairKey(const QList<EdgeLine>& lines, QPointF point) {
    // The comparison below is strict: a point exactly 12 away hits nothing, and of equally near
    // lines the earlier stays.
    double best = hoverDistance;
    std::optional<PairKey> found;
    for (const EdgeLine& line : lines) {
        const double d = distanceToSegment(point, line.from, line.to);
        if (d < best) {
            best = d;
            found = line.key;
        }
    }
    return found;
}

// Here the limit of 24 is included and ties go to the later line. The pointer leads into lines, so
// it is valid only while the caller's list lives unchanged.
const EdgeLine* lineTargetAt(const QList<EdgeLine>& lines, QPointF point) {
    const EdgeLine* found = nullptr;
    double best = targetRadius;
    for (const EdgeLine& line : lines) {
        const QPointF d = point - line.middle();
        if (const double distance = std::hypot(d.x(), d.y()); distance <= best) {
            best = distance;
            found = &line;
        }
    }
    return found;
}

QList<Relationship> drawnRelationships(const QList<EdgeLine>& lines, const PairKey& key) {
    QList<Relationship> out;
    for (const EdgeLine& line : lines)
        if (line.key == key) out.append(line.relationship);
    return out;
}

}  // namespace quillory::Graph
