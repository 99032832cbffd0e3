/*
 * Computes where the graph's nodes stand, from the characters and the plane's size alone, so equal
 * input gives equal places. One layout puts narrative roles on rings around the plane's centre;
 * the other gathers each primary group into a cluster and sets the clusters on a circle. Both work
 * out radii before placing anything, and write positions by character id. mergeSaved then lays
 * stored positions over either result. A character without an id gets no position, though it still
 * takes up its slot.
 */
#include "Views/Cast/Graph/GraphLayout.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace quillory::Graph {

namespace {

constexpr double twoPi = 2 * M_PI;

// The whole slots of one footprint that fit on the circumference, but no fewer than `least`. At a
// radius of one footprint that is 6, from 2π cut down.
int ringCapacity(double radius, double footprint, int least) {
    return std::max(least, int(radius * twoPi / footprint));
}

int tierOf(const Character& c) {
    // Characters without a role share the outermost tier with the background ones.
    if (!c.characterRole) return 4;
    switch (*c.characterRole) {
        case CharacterRole::protagonist:
        case CharacterRole::antagonist:
            return 0;
        case CharacterRole::mainCharacter:
            return 1;
        case CharacterRole::supportingCharacter:
            return 2;
        case CharacterRole::minorCharacter:
            return 3;
        case CharacterRole::background:
            return 4;
    }
    return 4;
}

int roleRank(const Character& c) {
    return c.characterRole ? sortOrder(*c.characterRole) : 99;
}

}  // namespace

// A base-31 hash whose lowest three bytes become red, green and blue; overflow wraps harmlessly in
// the unsigned type. "AB" gives 65 · 31 + 66 = 2081, which is (0, 8, 33). Any change to the
// arithmetic recolours every existing name.
QColor colorFromString(const QString& text) {
    quint64 h = 0;
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        quint64 v = codes[i];
        if (v == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') {
            v = 10;
            ++i;
        }
        h = h * 31 + v;
    }
    return QColor(int((h >> 16) & 255), int((h >> 8) & 255), int(h & 255));
}

QSizeF planeFor(QSizeF size) {
    return size.width() > 0 && size.height() > 0 ? size : QSizeF(1000, 700);
}

// Works in two passes: the tiers are first cut into rings by how many nodes each ring can hold,
// then each ring gets its radius and its nodes. Empty tiers take no ring, so the innermost ring is
// always occupied.
RoleLayout concentricLayout(const QList<Character>& characters, QSizeF plane) {
    RoleLayout out;
    if (characters.isEmpty()) return out;
    QList<Character> tiers[5];
    for (const Character& c : characters) tiers[tierOf(c)].append(c);

    // 14 % of the shorter side, but at least a footprint: a 1000 × 700 plane gives 98 and so uses
    // 127.68.
    const double base = std::max(0.14 * std::min(plane.width(), plane.height()), nodeFootprint);
    QList<QList<Character>> rings;
    for (const QList<Character>& tier : tiers) {
        if (tier.isEmpty()) continue;
        // Starts a footprint beyond the rings made so far. `r` stays fixed while this tier's own
        // overflow rings are counted by `j`: ten protagonists at radius 127.68 fill a ring of 6,
        // and the other 4 go to the next, which could hold 12.
        const double r = base + double(rings.size()) * nodeFootprint;
        qsizetype next = 0;
        for (int j = 0; next < tier.size(); ++j) {
            const int capacity = ringCapacity(r + j * nodeFootprint, nodeFootprint, 3);
            rings.append(tier.mid(next, capacity));
            next += capacity;
        }
    }
    const QPointF centre(plane.width() / 2, plane.height() / 2);
    for (qsizetype i = 0; i < rings.size(); ++i) {
        const qsizetype n = rings[i].size();
        // The radius at which n nodes have a footprint of arc each; 12 nodes need about 243.8.
        const double spread = n >= 2 ? double(n) * nodeFootprint / twoPi : 0;
        const double radius =
            i == 0 ? std::max(base, spread) : std::max(out.radii.last() + nodeFootprint, spread);
        out.radii.append(radius);
        for (qsizetype m = 0; m < n; ++m) {
            const Character& c = rings[i][m];
            if (!c.id) continue;
            double theta = -M_PI / 2;
            // Angles start at the top, since y grows downwards. Every second ring is turned by
            // half a slot, so its nodes don't line up with those of the ring inside it; with 4
            // nodes that is 45°.
            if (n > 1) theta += twoPi * double(m) / double(n) + (i % 2 ? M_PI / double(n) : 0);
            out.positions.insert(*c.id, centre + radius * QPointF(std::cos(theta), std::sin(theta)));
        }
    }
    return out;
}

// Fills each ring to capacity before opening the next, and spreads a partly filled last ring
// evenly. Eight members from radius 127.68 put 6 on the first ring and 2 on the second, at its
// right and left. Without members it returns `startRadius`.
double layoutRing(const QList<Character>& members, QPointF center, double startRadius, double footprint,
                  Positions& into) {
    double radius = startRadius;
    qsizetype next = 0;
    for (int i = 0; next < members.size(); ++i) {
        radius = startRadius + i * footprint;
        const qsizetype n = std::min<qsizetype>(ringCapacity(radius, footprint, 1), members.size() - next);
        for (qsizetype m = 0; m < n; ++m) {
            const Character& c = members[next + m];
            if (!c.id) continue;
            double theta = -M_PI / 2 + (n > 1 ? twoPi * double(m) / double(n) : 0);
            if (i % 2) theta += M_PI / double(n);
            into.insert(*c.id, center + radius * QPointF(std::cos(theta), std::sin(theta)));
        }
        next += n;
    }
    return radius;
}

// Sizes every cluster first, because the circle they stand on depends on the largest, and only
// then places the members.
ClusterLayout groupClusterLayout(const QList<Character>& characters, QSizeF plane) {
    ClusterLayout out;
    if (characters.isEmpty()) return out;
    QMap<QString, QList<Character>> named;
    QList<Character> loose;
    for (const Character& c : characters) {
        if (const std::optional<QString> group = c.primaryGroup())
            named[*group].append(c);
        else
            loose.append(c);
    }
    struct Cluster {
        QString name;
        QList<Character> members;
        double start = 0;
        double outer = clusterMargin;
    };
    QList<Cluster> clusters;
    for (auto it = named.cbegin(); it != named.cend(); ++it) clusters.append({it.key(), it.value()});
    // QMap orders names by code point; a stable sort by size keeps that order among equals.
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.members.size() > b.members.size(); });
    // Appended after the sort, so it stays last whatever its size; the colour choice below relies
    // on that place.
    if (!loose.isEmpty()) clusters.append({unaffiliated, loose});

    double largest = 0;
    for (Cluster& cluster : clusters) {
        // The member that comes first here stands at the cluster's centre, the others on rings
        // around it.
        std::stable_sort(cluster.members.begin(), cluster.members.end(),
                         [](const Character& a, const Character& b) { return roleRank(a) < roleRank(b); });
        const qsizetype n = cluster.members.size();
        if (n >= 2) {
            // Sized for the n - 1 members around the centre, within limits. With 21 members the 20
            // outer ones would need 406, so 306.432 is used: 15 fit there, 5 go to a ring at
            // 434.112, and the outline's radius becomes 510.72.
            cluster.start = std::clamp(double(n - 1) * nodeFootprint / twoPi, nodeFootprint, 306.432);
            double radius = cluster.start;
            // Counts the rings just as layoutRing will fill them, without placing anything. The
            // two must stay in step, or the outline would not match its nodes.
            for (qsizetype placed = ringCapacity(radius, nodeFootprint, 1); placed < n - 1;
                 placed += ringCapacity(radius, nodeFootprint, 1))
                radius += nodeFootprint;
            cluster.outer = radius + clusterMargin;
        }
        largest = std::max(largest, cluster.outer);
    }

    const qsizetype g = clusters.size();
    const double spacing = 2 * largest + clusterGap;
    // Neighbouring centres are a chord of `spacing` apart, which keeps a gap between even the two
    // largest outlines. Two one-member clusters have a spacing of 217.056 and so a ring of
    // 108.528.
    const double ring = g >= 2 ? spacing / (2 * std::sin(M_PI / double(g))) : 0;
    const QPointF centre(plane.width() / 2, plane.height() / 2);
    for (qsizetype i = 0; i < g; ++i) {
        const Cluster& cluster = clusters[i];
        const double alpha = -M_PI / 2 + twoPi * double(i) / double(g);
        const QPointF at = g == 1 ? centre : centre + ring * QPointF(std::cos(alpha), std::sin(alpha));
        if (const Character& first = cluster.members.first(); first.id) out.positions.insert(*first.id, at);
        if (cluster.members.size() >= 2)
            layoutRing(cluster.members.mid(1), at, cluster.start, nodeFootprint, out.positions);
        // Told by place, not by name, so a real group called "Unaffiliated" still gets a colour.
        const bool isLoose = i == g - 1 && !loose.isEmpty();
        out.clusters.append(
            {cluster.name, at, cluster.outer, isLoose ? QColor() : colorFromString(cluster.name)});
    }
    return out;
}

Positions mergeSaved(const QList<Character>& characters, const Positions& automatic, const Positions& saved) {
    Positions out;
    for (const Character& c : characters) {
        if (!c.id) continue;
        const auto found = saved.constFind(*c.id);
        // Unusable saved values fall through to the automatic position, one node at a time; a
        // coordinate of exactly 20000 already does.
        if (found != saved.cend() && std::isfinite(found->x()) && std::isfinite(found->y()) &&
            std::abs(found->x()) < coordinateBound && std::abs(found->y()) < coordinateBound)
            out.insert(*c.id, *found);
        else if (const auto automaticAt = automatic.constFind(*c.id); automaticAt != automatic.cend())
            out.insert(*c.id, *automaticAt);
    }
    return out;
}

}  // namespace quillory::Graph
