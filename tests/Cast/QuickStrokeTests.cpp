/*
 * Checks dashedPieces, which cuts a polyline into the straight lines to draw, against pieces
 * worked out by hand; the place in the dash pattern carries over from one segment to the next.
 */
#include <gtest/gtest.h>

#include "Views/Components/QuickStroke.h"

using namespace quillory;

// With dash 8 and gap 5 the bent line is 17 long: the first dash spends 5 before the corner and 3
// after it, the gap runs from y 3 to 8, and the next dash is cut at y 12, where the line ends.
TEST(QuickStroke, DashesRunOnAcrossCornersAndSolidLinesKeepTheirPieces) {
    const struct {
        const char* what;
        QPolygonF polyline;
        QList<qreal> dash;
        QList<QLineF> pieces;
    } cases[] = {
        {"solid, a repeated point skipped",
         QPolygonF{{0, 0}, {10, 0}, {10, 0}, {10, 5}},
         {},
         {QLineF(0, 0, 10, 0), QLineF(10, 0, 10, 5)}},
        {"dashes along a line, the last one cut at its end",
         QPolygonF{{0, 0}, {30, 0}},
         {8, 5},
         {QLineF(0, 0, 8, 0), QLineF(13, 0, 21, 0), QLineF(26, 0, 30, 0)}},
        {"a dash across a corner, then the gap goes on",
         QPolygonF{{0, 0}, {5, 0}, {5, 12}},
         {8, 5},
         {QLineF(0, 0, 5, 0), QLineF(5, 0, 5, 3), QLineF(5, 8, 5, 12)}},
        {"a pattern of no length draws solid", QPolygonF{{0, 0}, {4, 0}}, {0, 0}, {QLineF(0, 0, 4, 0)}},
        {"one point draws nothing", QPolygonF{{1, 1}}, {2, 4}, {}},
    };
    for (const auto& c : cases) {
        const QList<QLineF> pieces = dashedPieces(c.polyline, c.dash);
        // A wrong count ends the test here, since the loop below indexes both lists.
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.what;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_NEAR(pieces[i].x1(), c.pieces[i].x1(), 1e-9) << c.what << " " << i;
            EXPECT_NEAR(pieces[i].y1(), c.pieces[i].y1(), 1e-9) << c.what << " " << i;
            EXPECT_NEAR(pieces[i].x2(), c.pieces[i].x2(), 1e-9) << c.what << " " << i;
            EXPECT_NEAR(pieces[i].y2(), c.pieces[i].y2(), 1e-9) << c.what << " " << i;
        }
    }
}
