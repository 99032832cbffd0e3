/*
 * Checks the logic behind the location list and the map without any widgets: filtering and
 * sorting, fitting a picture into a canvas, turning pins into canvas points and back, and the
 * looks and texts that depend on state. Small builders make locations with just the fields a case
 * needs, and tables pair them with expected results. Map positions are fractions of the picture
 * from 0 to 1, so most geometry cases come down to where that range ends and what a missing or NaN
 * value does.
 */
#include <gtest/gtest.h>

#include "Support/QtPrinters.h"
#include "Views/Cast/LocationListing.h"
#include "Views/Cast/MapGeometry.h"

using namespace quillory;
namespace G = quillory::MapGeometry;

namespace {

// The name and id settle sorting ties and the date drives the recent order; the default date keeps
// cases that do not care about it equal.
Location place(qint64 id, const QString& name, std::optional<LocationType> type = std::nullopt,
               const QString& createdAt = QStringLiteral("2024-01-01T00:00:00Z")) {
    Location l;
    l.id = id;
    l.name = name;
    l.locationType = type;
    l.createdAt = QDateTime::fromString(createdAt, Qt::ISODate);
    return l;
}

QStringList names(const QList<Location>& list) {
    QStringList out;
    for (const Location& l : list) out.append(l.name);
    return out;
}

// Every pin gets id 1 and the same name, which is enough where results are counted or read by type
// alone.
Location at(std::optional<double> x, std::optional<double> y, std::optional<LocationType> type = {}) {
    Location l = place(1, QStringLiteral("Pin"), type);
    l.mapX = x;
    l.mapY = y;
    return l;
}

}  // namespace

TEST(LocationListing, FiltersAndSortsByEachOption) {
    Location harbour = place(4, QStringLiteral("harbour"), LocationType::town, "2024-03-01T00:00:00Z");
    harbour.notes = QStringLiteral("Smugglers land at night");
    Location keep = place(2, QStringLiteral("Keep"), LocationType::building, "2024-05-01T00:00:00Z");
    keep.description = QStringLiteral("A **ruined** keep");
    // Ids, names, types and dates are deliberately in different orders, so no option can pass by
    // leaving the list as it is. The two called Bay differ only in id and date, and Keep and Ash
    // Wood share one moment.
    const QList<Location> all{
        harbour,
        keep,
        place(7, QStringLiteral("Ash Wood"), std::nullopt, "2024-05-01T00:00:00Z"),
        place(3, QStringLiteral("Bay"), LocationType::city, "2024-02-01T00:00:00Z"),
        place(1, QStringLiteral("Älvdal"), LocationType::city, "2024-01-01T00:00:00Z"),
        place(5, QStringLiteral("Bay"), LocationType::city, "2024-04-01T00:00:00Z"),
    };
    const struct {
        QString text;
        LocationSortOption option;
        // An empty id list means the names alone settle the case.
        QStringList expected;
        QList<qint64> ids;  // where names repeat
    } cases[] = {
        // City (rank 0) before Town (2) and Building (4); untyped last; names by collation, then id.
        {"",
         LocationSortOption::type,
         {"Älvdal", "Bay", "Bay", "harbour", "Keep", "Ash Wood"},
         {1, 3, 5, 4, 2, 7}},
        {"",
         LocationSortOption::name,
         {"Älvdal", "Ash Wood", "Bay", "Bay", "harbour", "Keep"},
         {1, 7, 3, 5, 4, 2}},
        // Newest first; the same moment by id.
        {"",
         LocationSortOption::recent,
         {"Keep", "Ash Wood", "Bay", "harbour", "Bay", "Älvdal"},
         {2, 7, 5, 4, 3, 1}},
        {"SMUGGLERS", LocationSortOption::type, {"harbour"}, {}},          // notes
        {"ruined", LocationSortOption::type, {"Keep"}, {}},                // description
        {"city", LocationSortOption::name, {"Älvdal", "Bay", "Bay"}, {}},  // the type's name
        {"a", LocationSortOption::name, {"Älvdal", "Ash Wood", "Bay", "Bay", "harbour", "Keep"}, {}},
        {"zz", LocationSortOption::type, {}, {}},
    };
    for (const auto& c : cases) {
        // Matching ignores case and looks beyond the name. The query "a" finds all six, Keep
        // through its description "A **ruined** keep".
        const QList<Location> listed = filterAndSortLocations(all, c.text, c.option);
        EXPECT_EQ(names(listed), c.expected) << c.text.toStdString() << " " << toRaw(c.option).toStdString();
        if (!c.ids.isEmpty()) {
            QList<qint64> ids;
            for (const Location& l : listed) ids.append(*l.id);
            EXPECT_EQ(ids, c.ids) << toRaw(c.option).toStdString();
        }
    }
    // The order never depends on the list's.
    QList<Location> reversed(all.rbegin(), all.rend());
    // Ties are settled by a field of the record and not by its place in the list, so feeding the
    // list backwards gives the same names.
    for (LocationSortOption option : allCases<LocationSortOption>())
        EXPECT_EQ(names(filterAndSortLocations(reversed, {}, option)),
                  names(filterAndSortLocations(all, {}, option)));
}

TEST(MapGeometry, FitsThePictureAndMapsPositionsBothWays) {
    // The smaller of the two ratios sets the scale and the rest is split evenly. 1600 x 900 scales
    // by 0.5 to 800 x 450, leaving (600 - 450) / 2 = 75 above. A smaller picture is enlarged: 400
    // x 300 doubles to fill the canvas.
    const QSizeF canvas(800, 600);
    EXPECT_EQ(G::fittedImageBounds({1600, 900}, canvas), QRectF(0, 75, 800, 450));
    EXPECT_EQ(G::fittedImageBounds({600, 1200}, canvas), QRectF(250, 0, 300, 600));
    EXPECT_EQ(G::fittedImageBounds({400, 300}, canvas), QRectF(0, 0, 800, 600));

    // Zoom 2 about the centre, then a pan of (100, 50).
    const QSizeF picture(400, 300);
    // The middle of the picture sits at the centre (400, 300), which zooming leaves in place; the
    // pan then moves it to (500, 350). normalizedPoint has to undo both to get back to 0.5.
    const QTransform t = G::viewTransform(canvas, 2, {100, 50});
    EXPECT_EQ(t.map(G::pinPosition(at(0.5, 0.5), picture, canvas)), QPointF(500, 350));
    EXPECT_EQ(G::normalizedPoint({500, 350}, picture, canvas, 2, {100, 50}), QPointF(0.5, 0.5));

    // The far edges belong to the picture, but a point just past them gives no position instead of
    // being pulled back in. At a width of 800, 0.08 is a mere 0.0001 of the picture.
    const struct {
        QPointF point;
        std::optional<QPointF> position;
    } cases[] = {
        {{0, 0}, QPointF(0, 0)},     {{800, 600}, QPointF(1, 1)},   {{800.08, 300}, std::nullopt},
        {{-0.1, 300}, std::nullopt}, {{400, 600.06}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(G::normalizedPoint(c.point, picture, canvas, 1, {}), c.position) << c.point.x();
    EXPECT_FALSE(G::normalizedPoint({1, 1}, {}, canvas, 1, {}));  // no picture yet

    // The zoom is held between 0.3 and 5. NaN needs a case of its own, as it compares false with
    // both limits and would slip through a plain clamp; it becomes 1.
    const struct { double in, out; } zooms[] = {{7.2, 5}, {0.1, 0.3}, {1.7, 1.7}, {std::nan(""), 1}};
    for (const auto& z : zooms) EXPECT_EQ(G::clampZoom(z.in), z.out) << z.in;
}

TEST(MapGeometry, OnlyPositionsWithinThePictureArePlaced) {
    // A pin needs both coordinates, each from 0 to 1 with the ends included. Half a pair or a NaN
    // leaves the location unplaced.
    const struct {
        std::optional<double> x, y;
        bool placed;
    } cases[] = {
        {0, 0, true},
        {1, 1, true},
        {0.5, 0.25, true},
        {1.0001, 0.5, false},
        {0.5, -0.01, false},
        {0.5, std::nullopt, false},
        {std::nullopt, 0.5, false},
        {std::nan(""), 0.5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::isPlaced(at(c.x, c.y)), c.placed) << c.x.value_or(-9) << "," << c.y.value_or(-9);
        // Placed and unplaced are exact complements, so a location cannot vanish from both the map
        // and the list waiting to be placed.
        EXPECT_EQ(G::unplacedLocations({at(c.x, c.y)}).size(), c.placed ? 0 : 1);
    }

    // The filter: untyped counts as Other; the legend by rank, untyped adding nothing.
    const QList<Location> pins{at(0.1, 0.1, LocationType::village), at(0.2, 0.2, LocationType::city),
                               at(0.3, 0.3, LocationType::region), at(0.4, 0.4),
                               at(0.5, 0.5, LocationType::city)};
    // The village comes first in the list and city appears twice, yet the legend follows rank and
    // names each type once.
    EXPECT_EQ(G::activeLocationTypes(pins),
              (QList<LocationType>{LocationType::city, LocationType::region, LocationType::village}));
    // The one match is the pin without a type. Below, two cities and one village make three.
    EXPECT_EQ(G::locationsOnMap(pins, {LocationType::other}).size(), 1);
    EXPECT_EQ(G::locationsOnMap(pins, {LocationType::city, LocationType::village}).size(), 3);
    EXPECT_TRUE(G::activeLocationTypes({}).isEmpty());
}

TEST(MapGeometry, DockStaysInsideTheCanvas) {
    EXPECT_EQ(G::dockCenter(3, {1000, 600}), 575);
    // The dock is centred on dockCenter: half of its width of 164 is 82. It starts 66 above the
    // bottom and is 52 high, so 14 remain below it.
    EXPECT_EQ(G::dockRect(3, {1000, 600}), QRectF(575 - 82, 600 - 66, 164, 52));
    // Covers crowded docks and canvases that are very narrow. Both edges must stay on the canvas,
    // and the width must remain positive even at 60.
    const struct {
        int count;
        double width;
    } cases[] = {{3, 1000}, {40, 1000}, {200, 800}, {5, 240}, {1, 120}, {12, 60}};
    for (const auto& c : cases) {
        const QRectF dock = G::dockRect(c.count, {c.width, 500});
        EXPECT_GE(dock.left(), 0) << c.count << " on " << c.width;
        EXPECT_LE(dock.right(), c.width) << c.count << " on " << c.width;
        EXPECT_GT(dock.width(), 0) << c.count << " on " << c.width;
    }
}

TEST(MapGeometry, PinLooksAndControlTexts) {
    // For the scale, dragging beats selection and selection beats hovering. The shadow ignores
    // selection: dragging first, then hovering, so a selected pin that is not hovered keeps the
    // resting shadow.
    const struct {
        bool dragging, selected, hovered;
        double scale;
        G::Shadow shadow;
    } pins[] = {
        {false, false, false, 1.0, {4, 2}}, {false, false, true, 1.12, {5, 3}},
        {false, true, false, 1.25, {4, 2}}, {false, true, true, 1.25, {5, 3}},
        {true, true, false, 1.35, {8, 6}},  {true, false, true, 1.35, {8, 6}},
    };
    for (const auto& p : pins) {
        EXPECT_EQ(G::pinScale(p.dragging, p.selected, p.hovered), p.scale)
            << p.dragging << p.selected << p.hovered;
        EXPECT_EQ(G::pinShadow(p.dragging, p.hovered), p.shadow) << p.dragging << p.hovered;
    }

    const QPainterPath tail = G::mapPinTriangle({0, 0, 10, 7});
    // Closing the path adds a fourth element that repeats the starting point at the tip.
    ASSERT_EQ(tail.elementCount(), 4);
    EXPECT_EQ(QPointF(tail.elementAt(0)), QPointF(5, 7));
    EXPECT_EQ(QPointF(tail.elementAt(1)), QPointF(0, 0));
    EXPECT_EQ(QPointF(tail.elementAt(2)), QPointF(10, 0));
    EXPECT_EQ(QPointF(tail.elementAt(3)), QPointF(5, 7));  // closed

    QSet<LocationType> all;
    for (LocationType type : allCases<LocationType>()) all.insert(type);
    // The plain title needs every type to be in the set. An empty set hides everything, so it
    // counts as filtered too.
    EXPECT_EQ(G::filterTitle(all), "Filter");
    QSet<LocationType> fewer = all;
    fewer.remove(LocationType::town);
    EXPECT_EQ(G::filterTitle(fewer), "Filtered");
    EXPECT_EQ(G::filterTitle({}), "Filtered");

    EXPECT_EQ(G::readyToPlaceText(1), "1 location ready to place");
    EXPECT_EQ(G::readyToPlaceText(2), "2 locations ready to place");
    // With nothing waiting the text is empty, not "0 locations".
    EXPECT_EQ(G::readyToPlaceText(0), "");
}
