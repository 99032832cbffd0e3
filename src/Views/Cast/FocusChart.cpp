/*
 * Works out whom the one-character chart shows, where each node goes and how its links and
 * factions look. filteredConnections() groups the relationships by partner and sorts the partners;
 * the length of its result is the count computeLayout() expects, and positions are keyed by index
 * in that same order. The functions keep no state, so equal input gives equal output.
 */
#include "Views/Cast/FocusChart.h"

#include <algorithm>
#include <cmath>

#include "Views/Cast/Graph/GraphLayout.h"
#include "Views/Cast/Graph/PairGroups.h"
#include "Views/Style/Theme.h"

namespace quillory::FocusChart {

QList<Connection> filteredConnections(std::optional<qint64> focusId, const QList<Character>& characters,
                                      const QList<Relationship>& relationships, bool conflictOnly) {
    if (!focusId) return {};
    // Holds each partner once, in order of first appearance, because a QHash iterates in no fixed
    // order.
    QList<qint64> order;
    QHash<qint64, QList<Relationship>> byPartner;
    for (const Relationship& r : relationships) {
        if (r.characterAId != *focusId && r.characterBId != *focusId) continue;
        if (conflictOnly && !Graph::isConflict(r)) continue;
        const qint64 partner = r.characterAId == *focusId ? r.characterBId : r.characterAId;
        // Has to precede the next line, where operator[] creates the partner's entry.
        if (!byPartner.contains(partner)) order.append(partner);
        byPartner[partner].append(r);
    }
    QList<Connection> connections;
    for (qint64 partner : order) {
        const auto found = std::find_if(characters.cbegin(), characters.cend(),
                                        [partner](const Character& c) { return c.id == partner; });
        if (found != characters.cend()) connections.append({*found, byPartner.value(partner)});
    }
    // Compares whole code points, as UTF-16 units would order some names differently: U+1F600
    // begins with the unit D83D and would land before U+FF21.
    const auto key = [](const Connection& c) {
        return std::make_pair(c.character.name.normalized(QString::NormalizationForm_C).toUcs4(),
                              c.character.id.value_or(0));
    };
    std::stable_sort(connections.begin(), connections.end(),
                     [&](const Connection& a, const Connection& b) { return key(a) < key(b); });
    return connections;
}

ChartLayout computeLayout(QSizeF available, qsizetype count) {
    const double w = available.width();
    const double h = available.height();
    // Returns before the divisions below, which would otherwise divide by zero columns.
    if (count <= 0) return {{w / 2, 100}, {}, available};
    // Rounds up, so an odd count puts the extra partner in the first row: 6 gives one row of 6, 7
    // gives rows of 4 and 3, 9 gives 5 and 4.
    const qsizetype columns = count <= 6 ? count : (count + 1) / 2;
    const qsizetype rows = (count + columns - 1) / columns;
    // The canvas grows beyond the available space when the nodes need it: 7 partners take at least
    // 480 by 560.
    const double width = std::max(w, 100.0 * double(columns) + 80);
    const double height = std::max(h, 180.0 * double(rows) + 200);
    ChartLayout layout{{width / 2, 90}, {}, {width, height}};
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype row = i / columns;
        const qsizetype column = i % columns;
        // The last row may be shorter and is centred by its own length. With 7 partners on a
        // canvas 480 wide, the first row sits at x 90, 190, 290 and 390 with y 270, the second at
        // 140, 240 and 340 with y 414.
        const qsizetype inRow = std::min(count - row * columns, columns);
        layout.childPositions.insert(
            int(i),
            {100.0 * double(column) + (width - 100.0 * double(inRow)) / 2 + 50, 144.0 * double(row) + 270});
    }
    return layout;
}

double connectorWidth(qint64 intensity) {
    // The cast comes before the division, which would otherwise drop the fraction: 5 gives 3.25, 0
    // gives 1.5 and 10 gives 5.
    return double(intensity) / 10 * 3.5 + 1.5;
}

QColor factionColor(const Character& character) {
    const std::optional<QString> group = character.primaryGroup();
    return group ? Graph::colorFromString(*group) : Theme::SystemColors::gray.color(0.3);
}

}  // namespace quillory::FocusChart
