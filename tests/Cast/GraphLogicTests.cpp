/*
 * Checks the geometry of the character graph without a widget: the viewport's zoom and pan, the
 * two automatic layouts, saved node positions, and the lines between nodes. Small builders make
 * characters, relationships and a viewport, and each test feeds them to the real functions and
 * compares the results with worked numbers. Line tests go through one helper that runs the
 * pipeline in order: relationships are grouped by pair, visibility is judged, then lines are
 * placed. The tests share no mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"
#include "Views/Cast/Graph/GraphLayout.h"
#include "Views/Cast/Graph/GraphViewport.h"
#include "Views/Cast/Graph/NodePositionStore.h"
#include "Views/Cast/Graph/PairGroups.h"

using namespace quillory;
using namespace quillory::Graph;

namespace {

// Absolute tolerance for expected values written with about three decimals; places that need more
// state their own, such as 1e-9 for a zoom.
constexpr double eps = 1e-3;

// Evaluates its argument once and checks both axes even when the first fails, so a failure shows
// the whole offset. The do/while makes it a single statement, and the name p_ keeps clear of a
// variable p in the caller.
#define EXPECT_POINT(actual, ex, ey)               \
    do {                                           \
        const QPointF p_ = (actual);               \
        EXPECT_NEAR(p_.x(), (ex), eps) << #actual; \
        EXPECT_NEAR(p_.y(), (ey), eps) << #actual; \
    } while (0)

// Without a group the character lands in the "Unaffiliated" cluster and is hidden by a group
// filter. The id is always set here; tests that need an unsaved character reset it afterwards.
Character person(qint64 id, std::optional<CharacterRole> role = std::nullopt,
                 std::optional<QString> group = std::nullopt) {
    Character c;
    c.id = id;
    c.name = QStringLiteral("C%1").arg(id);
    c.characterRole = role;
    c.group = std::move(group);
    return c;
}

// The default type and status are texts that draw a line. That matters because an unknown text
// draws nothing, so a test that changes one of them changes only that condition.
Relationship link(qint64 id, qint64 a, qint64 b, const char* type = "Friend/Ally",
                  const char* status = "Active", qint64 intensity = 5) {
    Relationship r;
    r.id = id;
    r.characterAId = a;
    r.characterBId = b;
    r.relationshipType = QString::fromUtf8(type);
    r.status = QString::fromUtf8(status);
    r.intensity = intensity;
    return r;
}

double length(QPointF p) {
    return std::hypot(p.x(), p.y());
}

// The default view has its middle at (500, 350), the point from which most expected positions
// below are counted. Zoom starts at 1 and pan at zero.
GraphViewport area(double w = 1000, double h = 700) {
    GraphViewport v;
    v.size = QSizeF(w, h);
    return v;
}

// Takes relationships through grouping, visibility and placement in one call. The result is what
// would be drawn, so a hidden or strongly dimmed pair is simply absent from it.
QList<EdgeLine> linesOf(const QList<Relationship>& relationships, const Positions& positions,
                        GraphFilters filters = {}, QList<Character> characters = {}) {
    // Fills in one character for each placed node when the caller gives none. These have no group,
    // so a test of the group filter must pass its own characters.
    if (characters.isEmpty())
        for (qint64 id : positions.keys()) characters.append(person(id));
    return drawnLines(computePairGroups(relationships), positions,
                      GraphVisibility(characters, relationships, std::move(filters)));
}

}  // namespace

TEST(GraphViewport, GeometryFitAndCanvas) {
    // The insets take 48 off the width and 180 off the height. In the next case that would leave
    // 52 by -30, so both sides are raised to the floor of 120, which keeps a fit from dividing
    // into a zero or negative size.
    EXPECT_EQ(area().usable(), QSizeF(952, 520));
    EXPECT_EQ(area(100, 150).usable(), QSizeF(120, 120));

    GraphViewport v = area();
    // A single node in the middle does not enlarge the canvas, which stays at the view size plus
    // 240 each way: 1000 + 240 and 700 + 240.
    const std::optional<QRectF> one = contentBounds({QPointF(500, 350)}, {});
    EXPECT_EQ(v.canvasSize(one), QSizeF(1240, 940));
    v.fit(one);
    // The height is the tighter side here. The content's 127.68 plus a margin of 32 gives 159.68,
    // which has to go into the usable 520.
    EXPECT_NEAR(v.zoom, 520 / 159.68, 1e-9);
    EXPECT_NEAR(v.zoom, 3.2565, 1e-4);
    EXPECT_POINT(v.pan, 0, -14);
    // Zoom works about the middle of the view, so a node there moves by the pan alone: 350 - 14 =
    // 336. The top and bottom insets differ, which puts the middle of the free part above that of
    // the view.
    EXPECT_POINT(v.viewPoint({500, 350}), 500, 336);
    EXPECT_EQ(v.panStart, v.pan);

    // The canvas grows evenly about the view's middle. The right edge is 1200 + 63.84 = 1263.84,
    // which is 763.84 from 500; doubled, plus 240, that is 1767.68. The height still fits, so it
    // stays 940.
    const std::optional<QRectF> wide = contentBounds({QPointF(300, 350), QPointF(1200, 350)}, {});
    EXPECT_NEAR(area().canvasSize(wide).width(), 1767.68, eps);
    EXPECT_NEAR(area().canvasSize(wide).height(), 940, eps);

    // No shown node: the clusters alone give no bounds, and a fit resets.
    EXPECT_FALSE(contentBounds({}, {GroupCluster{QStringLiteral("A"), {0, 0}, 50, {}}}));
    v.fit(std::nullopt);
    EXPECT_EQ(v.zoom, 1);
    EXPECT_EQ(v.pan, QPointF());
}

// Nine characters around a faction ring fitted at 48 % drew their names at about 5 px.
TEST(GraphViewport, TheFitKeepsNamesReadableAndCentresWhatOverhangs) {
    // The first two would need a zoom below one half and stop at the floor, one wide and one tall.
    // The third stays above it: 520 / (560 + 32) is about 0.878, with the height deciding over 952
    // / 1032.
    const struct {
        QRectF bounds;
        double zoom;
    } cases[] = {
        {QRectF(0, 0, 2000, 1100), GraphViewport::minFitZoom},
        {QRectF(-500, 100, 900, 1500), GraphViewport::minFitZoom},
        {QRectF(100, 100, 1000, 560), 520.0 / 592},
    };
    for (const auto& c : cases) {
        GraphViewport v = area();
        v.fit(c.bounds);
        EXPECT_NEAR(v.zoom, c.zoom, 1e-9) << c.bounds.width();
        // Takes 11 as the unzoomed text size and asks for at least 9 after zooming, so lowering
        // minFitZoom under 9 / 11 fails here.
        EXPECT_GE(11 * v.zoom, 9 - 1e-9);
        const QSizeF u = v.usable();
        // Content too large for the floor overhangs evenly on both sides, because its centre is
        // still put at the centre of the free part.
        EXPECT_POINT(v.viewPoint(c.bounds.center()), u.width() / 2 + GraphViewport::chromeInsetSide,
                     u.height() / 2 + GraphViewport::chromeInsetTop);
    }
}

// Ctrl+9 on nine characters in factions left nodes under the toolbars and the legend: the floor that
// keeps names readable is for the graph's own fits only.
TEST(GraphViewport, TheAskedFitShowsEveryNodeTheAutomaticOneKeepsNamesReadable) {
    // The remainder by 4 spreads the nine over four factions: three members in one and two in each
    // of the others.
    QList<Character> nine;
    for (qint64 id = 1; id <= 9; ++id)
        nine.append(person(id, CharacterRole::supportingCharacter, QStringLiteral("Faction %1").arg(id % 4)));
    const struct {
        QSizeF area;
        double topInset;
    } cases[] = {
        {{400, 630}, GraphViewport::chromeInsetTop},
        {{400, 630}, GraphViewport::chromeInsetTop + 54},  // the toolbars on two rows
        {{680, 750}, GraphViewport::chromeInsetTop},
        {{1300, 1010}, GraphViewport::chromeInsetTop},
    };
    for (const auto& c : cases) {
        GraphViewport v = area(c.area.width(), c.area.height());
        // Must be set before the fit, which reads it. The layout does not depend on it, as the
        // plane comes from the size alone.
        v.topInset = c.topInset;
        const ClusterLayout layout = groupClusterLayout(nine, planeFor(v.size));
        const std::optional<QRectF> bounds = contentBounds(layout.positions.values(), layout.clusters);
        ASSERT_TRUE(bounds);

        v.fit(bounds, Fit::asked);
        // The part of the view that no toolbar or legend covers. It uses the case's own top inset,
        // so the two-row case has 54 less height to fit into.
        const QRectF free(QPointF(GraphViewport::chromeInsetSide, c.topInset),
                          QPointF(v.size.width() - GraphViewport::chromeInsetSide,
                                  v.size.height() - GraphViewport::chromeInsetBottom));
        const QRectF shown(v.viewPoint(bounds->topLeft()), v.viewPoint(bounds->bottomRight()));
        EXPECT_TRUE(free.adjusted(-eps, -eps, eps, eps).contains(shown))
            << c.area.width() << " " << c.topInset;
        EXPECT_GE(v.zoom, GraphViewport::minZoom);

        GraphViewport automatic = area(c.area.width(), c.area.height());
        automatic.topInset = c.topInset;
        automatic.fit(bounds);
        // Ties the two fits together: they agree whenever the asked zoom is already at or above
        // the floor, and otherwise the automatic one stops at the floor.
        EXPECT_DOUBLE_EQ(automatic.zoom, std::max(v.zoom, GraphViewport::minFitZoom)) << c.area.width();
        // Both centre the content in the free part.
        EXPECT_POINT(automatic.viewPoint(bounds->center()), free.center().x(), free.center().y());
    }
}

TEST(GraphViewport, ZoomIsClampedAndAnchored) {
    GraphViewport v = area();
    // The anchor must stay under the pointer. At zoom 2, x = 750 would move to 500 + 250 * 2 =
    // 1000, so the pan has to be -250 to bring it back.
    EXPECT_TRUE(v.applyZoom(2, {750, 350}));
    EXPECT_EQ(v.zoom, 2);
    EXPECT_POINT(v.pan, -250, 0);
    EXPECT_POINT(v.panStart, -250, 0);
    EXPECT_POINT(v.viewPoint({750, 350}), 750, 350);

    // The product is clamped to 0.2 and 4: 3.5 * 1.25 = 4.375 becomes 4, and 0.25 * 0.5 = 0.125
    // becomes 0.2. The rows starting at a limit check that pushing further changes nothing.
    const struct {
        double from, factor, to;
    } table[] = {{3.5, 1.25, 4.0}, {4.0, 1.25, 4.0}, {0.25, 0.5, 0.2}, {0.2, 0.8, 0.2}, {1, 1.25, 1.25}};
    for (const auto& row : table) {
        GraphViewport z = area();
        z.zoom = row.from;
        z.pan = QPointF(7, 9);
        z.applyZoom(row.factor, {100, 100});
        EXPECT_DOUBLE_EQ(z.zoom, row.to) << row.from << " x " << row.factor;
        if (row.from == row.to) {
            EXPECT_EQ(z.pan, QPointF(7, 9)) << "an unchanged zoom leaves the pan";
        }
    }
}

TEST(GraphViewport, DragsPinchesOverhangAndTooltip) {
    GraphViewport v = area();
    v.zoom = 2;
    // Dragging moves the content by the view distance divided by the zoom: 10 + 100 / 2 = 60 here,
    // and 10 + 100 / 0.5 = 210 below.
    EXPECT_POINT(v.dragged({10, 10}, {100, 0}), 60, 10);
    v.zoom = 0.5;
    EXPECT_POINT(v.dragged({10, 10}, {100, 0}), 210, 10);

    GraphViewport p = area();
    // Each value is the scale since the pinch began, not since the last event. The result is
    // therefore 1.2; multiplying the three would give 1.8.
    for (double cumulative : {1.0, 1.5, 1.2}) p.pinch(cumulative);
    EXPECT_NEAR(p.zoom, 1.2, 1e-12);
    p.endPinch();
    p.pinch(1.5);  // the next pinch starts again from 1
    EXPECT_NEAR(p.zoom, 1.8, 1e-12);

    // The content's left edge 2 beyond the usable part stays; 3 beyond fits.
    GraphViewport clipped = area();
    EXPECT_FALSE(clipped.fitIfClipped(QRectF(22, 200, 500, 300)));
    EXPECT_EQ(clipped.zoom, 1);
    EXPECT_TRUE(clipped.fitIfClipped(QRectF(21, 200, 500, 300)));
    EXPECT_NE(clipped.zoom, 1);

    // The distance is not a fixed offset: 20 above for 100, but 70 above for 400.
    EXPECT_EQ(GraphViewport::tooltipCentreY(100), 80);
    EXPECT_EQ(GraphViewport::tooltipCentreY(400), 330);
}

TEST(GraphLayout, RoleRings) {
    QList<Character> cast;
    // Seven is one more than the first ring holds, so the seventh opens a second ring at twice the
    // radius. The next role then starts on a ring of its own, at three times 127.68, rather than
    // filling the free places.
    for (qint64 i = 1; i <= 7; ++i) cast.append(person(i, CharacterRole::protagonist));
    for (qint64 i = 8; i <= 10; ++i) cast.append(person(i, CharacterRole::mainCharacter));
    const RoleLayout layout = concentricLayout(cast, {1000, 700});
    // Stops the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(layout.radii.size(), 3);
    EXPECT_NEAR(layout.radii[0], 127.68, eps);
    EXPECT_NEAR(layout.radii[1], 255.36, eps);
    EXPECT_NEAR(layout.radii[2], 383.04, eps);
    EXPECT_POINT(layout.positions[1], 500, 222.32);
    EXPECT_POINT(layout.positions[7], 500, 94.64);
    for (qint64 i = 8; i <= 10; ++i)
        EXPECT_NEAR(length(layout.positions[i] - QPointF(500, 350)), 383.04, eps);

    const RoleLayout single = concentricLayout({person(4)}, {1000, 700});
    EXPECT_EQ(single.radii, QList<double>{127.68});
    EXPECT_POINT(single.positions[4], 500, 222.32);

    // Positions are keyed by id, so a character without one cannot be placed and is skipped.
    Character unsaved = person(0);
    unsaved.id.reset();
    EXPECT_EQ(concentricLayout({unsaved, person(2)}, {1000, 700}).positions.size(), 1);
}

TEST(GraphLayout, FactionClusters) {
    // The second character names two groups and counts only for the first, "Watch". That makes it
    // the larger cluster, so it comes first and goes on top. The distance from the middle is the
    // largest radius plus 31.92: 204.288 + 31.92 = 236.208.
    const ClusterLayout two = groupClusterLayout(
        {person(1, {}, QStringLiteral("Watch")), person(2, {}, QStringLiteral("Watch, Guild")),
         person(3, {}, QStringLiteral("Guild"))},
        {1000, 700});
    ASSERT_EQ(two.clusters.size(), 2);
    EXPECT_EQ(two.clusters[0].name, "Watch");
    EXPECT_POINT(two.clusters[0].center, 500, 350 - 236.208);
    EXPECT_NEAR(two.clusters[0].radius, 204.288, eps);
    EXPECT_POINT(two.positions[2], 500, 350 - 236.208 - 127.68);
    EXPECT_POINT(two.clusters[1].center, 500, 350 + 236.208);
    EXPECT_NEAR(two.clusters[1].radius, 76.608, eps);
    EXPECT_EQ(two.clusters[0].color, colorFromString(QStringLiteral("Watch")));

    const ClusterLayout three =
        groupClusterLayout({person(1, {}, QStringLiteral("a")), person(2, {}, QStringLiteral("b")),
                            person(3, {}, QStringLiteral("c"))},
                           {1000, 700});
    // With three clusters the distance is divided by sin(60°) so that neighbours keep apart:
    // (76.608 + 31.92) / 0.8660 = 125.317. For two clusters the divisor is 1.
    EXPECT_NEAR(length(three.clusters[1].center - QPointF(500, 350)), 125.317, eps);

    QList<Character> crowd;
    for (qint64 i = 1; i <= 30; ++i) crowd.append(person(i, {}, QStringLiteral("Host")));
    const ClusterLayout big = groupClusterLayout(crowd, {1000, 700});
    EXPECT_NEAR(big.clusters[0].radius, 510.72, eps);
    int inner = 0, outer = 0;
    // Counts the 29 others by distance from the centre. At 306.432 the circumference has room for
    // 15 steps of 127.68, and the remaining 14 go one step further out.
    for (qint64 i = 2; i <= 30; ++i) {
        const double r = length(big.positions[i] - big.clusters[0].center);
        inner += std::abs(r - 306.432) < eps;
        outer += std::abs(r - 434.112) < eps;
    }
    EXPECT_EQ(inner, 15);
    EXPECT_EQ(outer, 14);

    // Equal sizes by name; "Unaffiliated" last although largest; empty or separator-only groups join it.
    const ClusterLayout order =
        groupClusterLayout({person(1, {}, QStringLiteral("beta")), person(2, {}, QStringLiteral("Alpha")),
                            person(3), person(4, {}, QStringLiteral(" ; / ")), person(5, {}, QString())},
                           {1000, 700});
    QStringList names;
    for (const GroupCluster& c : order.clusters) names.append(c.name);
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "Unaffiliated"}));
    EXPECT_FALSE(order.clusters.last().color.isValid());  // the theme's gray
}

TEST(GraphLayout, ColourOfAText) {
    // The expected value agrees with a hash that multiplies by 31 per character: (97 * 31 + 98) *
    // 31 + 99 = 96354, or 0x017862, whose bytes are 1, 120 and 98.
    EXPECT_EQ(colorFromString(QStringLiteral("abc")), QColor(1, 120, 98));
    EXPECT_EQ(colorFromString(QString()), QColor(0, 0, 0));
    EXPECT_EQ(colorFromString(QStringLiteral("a\r\nb")), colorFromString(QStringLiteral("a\nb")));
    const QColor guard = colorFromString(QStringLiteral("Стража"));
    EXPECT_NE(guard, QColor(0, 0, 0));
    EXPECT_EQ(guard, colorFromString(QStringLiteral("Стража")));
    EXPECT_NE(guard, colorFromString(QStringLiteral("Сторож")));
}

TEST(GraphLayout, SavedPositionsMergeWhenSound) {
    const QList<Character> cast = {person(1), person(2), person(3)};
    const Positions automatic = {{1, {1, 1}}, {2, {2, 2}}, {3, {3, 3}}};
    // One saved entry for each outcome: 25000 is too far out, -50 and 19999 are accepted, 9 is not
    // in the cast, and infinity is not finite. A rejected entry falls back to the automatic
    // position as a whole, not per coordinate.
    const Positions saved = {{1, {25000, 10}}, {2, {-50, 19999}}, {9, {5, 5}}, {3, {qInf(), 0}}};
    const Positions merged = mergeSaved(cast, automatic, saved);
    EXPECT_EQ(merged, (Positions{{1, {1, 1}}, {2, {-50, 19999}}, {3, {3, 3}}}));
}

TEST(NodePositions, KeyAndLenientReading) {
    using Mode = CastArea::RelationshipLayoutMode;
    EXPECT_EQ(NodePositionStore::key(7, Mode::group), "nodePositions_7_group");
    EXPECT_EQ(NodePositionStore::key(std::nullopt, Mode::role), "nodePositions_0_role");

    // Numbers with many digits and a tiny negative one, so writing with the usual six significant
    // digits would fail.
    const Positions exact = {{3, {0.1 + 0.2, -1e-9}}, {12, {123.456789012345, 654.321}}};
    EXPECT_EQ(NodePositionStore::decode(NodePositionStore::encode(exact)), exact);

    // Two kinds of bad input differ. A key that is no 64-bit integer, or a point lacking a
    // coordinate, loses only that entry; a value of the wrong type, such as "2" in quotes,
    // discards everything, including the sound entry beside it.
    const struct {
        const char* json;
        Positions expected;
    } table[] = {
        {R"({"+12": {"x": 1, "y": 2}, "abc": {"x": 3, "y": 4}, "-4": {"x": 5, "y": 6}})",
         {{12, {1, 2}}, {-4, {5, 6}}}},
        {R"({"5": {"x": 1}, "6": {"x": 1, "y": 2}})", {{6, {1, 2}}}},
        {R"({"5": {"x": 1, "y": "2"}, "6": {"x": 1, "y": 2}})", {}},
        {R"({"5": [1, 2]})", {}},
        {R"([1, 2])", {}},
        {"not json", {}},
        {R"({"1.5": {"x": 1, "y": 2}, "99999999999999999999": {"x": 1, "y": 2}})", {}},
    };
    for (const auto& row : table) EXPECT_EQ(NodePositionStore::decode(row.json), row.expected) << row.json;
}

TEST(GraphLines, PairsFanOutAndWidths) {
    // One type stored both ways keeps the first only.
    const QList<PairGroup> groups = computePairGroups(
        {link(1, 3, 7, "Family"), link(2, 7, 3, "Family"), link(3, 7, 3, "Mentor"), link(4, 1, 2)});
    ASSERT_EQ(groups.size(), 2);
    // The key has the smaller id first whichever way a relationship is stored. This group precedes
    // that of 1 and 2, so groups are not sorted by key.
    EXPECT_EQ(groups[0].key, (PairKey{3, 7}));
    ASSERT_EQ(groups[0].relationships.size(), 2);
    EXPECT_EQ(groups[0].relationships[1].id, 3);
    Relationship unsaved = link(0, 1, 2);
    unsaved.id.reset();
    EXPECT_TRUE(computePairGroups({unsaved}).isEmpty());

    const Positions at = {{3, {0, 0}}, {7, {100, 0}}};
    const QList<EdgeLine> opposite = linesOf({link(1, 3, 7, "Family"), link(2, 7, 3, "Mentor")}, at);
    ASSERT_EQ(opposite.size(), 2);
    EXPECT_POINT(opposite[0].from, 0, -7);
    EXPECT_POINT(opposite[1].to, 0, -7);  // 7 → 3 ends at 3, on the same offset line
    // Two lines lie 7 to either side of the centre line, 14 apart; with three, the middle one has
    // no offset.
    const QList<EdgeLine> same = linesOf({link(1, 3, 7, "Family"), link(2, 3, 7, "Mentor")}, at);
    EXPECT_NEAR(same[1].from.y() - same[0].from.y(), 14, eps);
    const QList<EdgeLine> three =
        linesOf({link(1, 3, 7, "Family"), link(2, 3, 7, "Mentor"), link(3, 3, 7, "Other")}, at);
    EXPECT_POINT(three[1].from, 0, 0);

    // The width is 1.5 + 0.4 * intensity, so intensity 0 still gives a visible line.
    for (const auto& [intensity, width] :
         std::initializer_list<std::pair<int, double>>{{1, 1.9}, {5, 3.5}, {10, 5.5}, {0, 1.5}})
        EXPECT_NEAR(lineWidth(intensity), width, 1e-12) << intensity;
    EXPECT_EQ(dashPattern(RelationshipStatus::estranged), (QVector<qreal>{8, 5}));
    EXPECT_EQ(dashPattern(RelationshipStatus::complicated), (QVector<qreal>{2, 4}));
    EXPECT_TRUE(dashPattern(RelationshipStatus::oneSided).isEmpty());

    // The tip sits at 65 % of the way. The wings are 10 long at 30° to the line: 65 - 10 *
    // cos(30°) = 56.3397, and 10 * sin(30°) = 5 to each side.
    const Arrow arrow = arrowOn({0, 0}, {100, 0});
    EXPECT_POINT(arrow.tip, 65, 0);
    EXPECT_POINT(arrow.wingA, 56.3397, 5);
    EXPECT_POINT(arrow.wingB, 56.3397, -5);

    // Unknown type or status texts draw nothing.
    EXPECT_TRUE(linesOf({link(1, 3, 7, "Rival"), link(2, 3, 7, "Family", "Gone")}, at).isEmpty());
}

TEST(GraphLines, FiltersJudgeEachRelationshipAndOnlyDrawnLinesAnswer) {
    const Positions at = {{1, {0, 0}}, {2, {100, 0}}, {3, {0, 100}}};
    // Both storage orders must give the same result, so the filter cannot judge a pair by its
    // first relationship. Offsets are worked out after filtering, or the remaining line would sit
    // 7 off centre.
    for (const auto& order :
         {QList<Relationship>{link(1, 1, 2, "Friend/Ally"), link(2, 1, 2, "Enemy/Rival")},
          QList<Relationship>{link(2, 1, 2, "Enemy/Rival"), link(1, 1, 2, "Friend/Ally")}}) {
        const QList<EdgeLine> lines = linesOf(order, at, {std::nullopt, false, true});
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].relationship.relationshipType, "Enemy/Rival");
        EXPECT_POINT(lines[0].from, 0, 0);  // alone, it runs through the centres
    }
    // Either the status or the type is enough to make a conflict; a complicated friendship is not
    // one.
    EXPECT_TRUE(isConflict(link(1, 1, 2, "Romantic", "Estranged")));
    EXPECT_TRUE(isConflict(link(1, 1, 2, "Enemy/Rival", "Active")));
    EXPECT_FALSE(isConflict(link(1, 1, 2, "Friend/Ally", "Complicated")));

    // Orphans only: every related character is dimmed below the line threshold, so nothing answers.
    const QList<Relationship> one = {link(1, 1, 2)};
    const QList<EdgeLine> orphans = linesOf(one, at, {std::nullopt, true, false});
    EXPECT_TRUE(orphans.isEmpty());
    EXPECT_FALSE(nearestPairKey(orphans, {50, 0}));
    EXPECT_FALSE(lineTargetAt(orphans, {50, 0}));
    const GraphVisibility dim({person(1), person(2), person(3)}, one, {std::nullopt, true, false});
    EXPECT_EQ(dim.opacityForNode(1), 0.1);
    EXPECT_EQ(dim.opacityForNode(3), 1.0);

    // Hover band: strictly closer than 12; a point beyond an end measures to that end.
    const QList<EdgeLine> drawn = linesOf(one, at);
    EXPECT_FALSE(nearestPairKey(drawn, {50, 12}));
    EXPECT_EQ(nearestPairKey(drawn, {50, 11.9}), (PairKey{1, 2}));
    // The point is only 5 from the line's extension, but hypot(11, 5) is about 12.08 from its end,
    // just outside the band.
    EXPECT_FALSE(nearestPairKey(drawn, {111, 5}));
    // A line's target covers a different area from the hover band: it answers 23 away from the
    // middle, yet not at (10, 0), which is on the line itself.
    EXPECT_EQ(lineTargetAt(drawn, {50, 23})->relationship.id, 1);
    EXPECT_FALSE(lineTargetAt(drawn, {10, 0}));

    // Group filter: other groups and no group hide with their lines; an unknown id passes.
    const QList<Character> cast = {person(1, {}, QStringLiteral("Watch")),
                                   person(2, {}, QStringLiteral("Guild")), person(3)};
    const GraphVisibility watch(cast, {}, {QStringLiteral("Watch"), false, false});
    EXPECT_TRUE(watch.isNodeVisible(1));
    EXPECT_FALSE(watch.isNodeVisible(2));
    EXPECT_FALSE(watch.isNodeVisible(3));
    EXPECT_TRUE(watch.isNodeVisible(42));
    // A node outside the chosen group is fainter than the 0.1 of a node dimmed by the orphans
    // filter.
    EXPECT_EQ(watch.opacityForNode(2), 0.05);
    EXPECT_TRUE(linesOf({link(1, 1, 2)}, at, {QStringLiteral("Watch"), false, false}, cast).isEmpty());
}
