/*
 * Checks the rules behind the focus chart, the graph's pointer input and the relationship tooltip
 * without a store or a view model. Characters and relationships are built in memory by two small
 * helpers and passed straight to the functions under test, mostly as tables of inputs and expected
 * results. The menu texts and tooltip cards measure fonts or build widgets, so a running
 * QApplication is needed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "Views/Cast/FocusChart.h"
#include "Views/Cast/Graph/GraphInput.h"
#include "Views/Cast/Graph/GraphLayout.h"
#include "Views/Cast/RelationshipTooltip.h"
#include "Views/Style/Theme.h"

using namespace quillory;
using namespace quillory::FocusChart;

namespace {

// The group is the raw text a character carries, possibly several names with commas between them;
// without one the character has no group at all.
Character person(qint64 id, const QString& name, std::optional<QString> group = std::nullopt) {
    Character c;
    c.id = id;
    c.name = name;
    c.group = std::move(group);
    return c;
}

// Type and status are plain stored strings, so a test can also pass words that no enum value
// knows, such as "Nemesis".
Relationship link(qint64 id, qint64 a, qint64 b, const QString& type = QStringLiteral("Friend/Ally"),
                  const QString& status = QStringLiteral("Active")) {
    Relationship r;
    r.id = id;
    r.characterAId = a;
    r.characterBId = b;
    r.relationshipType = type;
    r.status = status;
    return r;
}

// Reduces connections to partner ids in their drawn order, so that one comparison covers both the
// filtering and the sorting. The id is optional in Character and must be set here, as person()
// does.
QList<qint64> partnerIds(const QList<Connection>& connections) {
    QList<qint64> ids;
    for (const Connection& c : connections) ids.append(*c.character.id);
    return ids;
}

}  // namespace

// Seven partners split into rows of 4 and 3, with 100 between columns and 144 between rows.
// Centred on x 400, the upper row starts at 250 and the lower one at 300. Twelve in a narrow view
// need 6 columns, so the canvas becomes 6 × 100 + 80 = 680 wide and 2 × 180 + 200 = 560 high.
TEST(FocusChartLayout, RowsAreCentredAndAtMostTwo) {
    const struct {
        QSizeF available;
        qsizetype count;
        QList<QPointF> expected;  // empty: only the row count is checked
        QSizeF canvas;
    } cases[] = {
        {{1000, 600}, 1, {{500, 270}}, {1000, 600}},
        {{800, 600},
         7,
         {{250, 270}, {350, 270}, {450, 270}, {550, 270}, {300, 414}, {400, 414}, {500, 414}},
         {800, 600}},
        // Narrow: the canvas grows to 100 a column + 80 and 180 a row + 200.
        {{300, 200}, 12, {}, {680, 560}},
    };
    for (const auto& c : cases) {
        const ChartLayout layout = computeLayout(c.available, c.count);
        EXPECT_EQ(layout.canvasSize, c.canvas);
        EXPECT_EQ(layout.focusPos, QPointF(c.canvas.width() / 2, 90));
        ASSERT_EQ(layout.childPositions.size(), c.count);
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(layout.childPositions.value(int(i)), c.expected[i]) << i;
    }
    // Six stand in one row, twelve in two of six.
    for (qsizetype n : {6, 12}) {
        const ChartLayout layout = computeLayout({1000, 600}, n);
        // Distinct heights count the rows.
        QSet<double> rows;
        for (const QPointF& p : layout.childPositions) rows.insert(p.y());
        EXPECT_EQ(rows.size(), n == 6 ? 1 : 2);
    }
    // With nobody to place below it, the focus stands 100 from the top here, not 90.
    EXPECT_EQ(computeLayout({900, 500}, 0).focusPos, QPointF(450, 100));
}

TEST(FocusChartConnections, FilterGroupAndOrder) {
    const QList<Character> people = {person(1, "Focus"), person(2, "bob"), person(3, "Bob"),
                                     person(4, "Ann"),   person(5, "Ann"), person(6, "Cy")};
    QList<Relationship> all = {link(1, 1, 2), link(2, 3, 1),  link(3, 1, 5),
                               link(4, 4, 1), link(5, 1, 99),  // partner gone: neither drawn nor counted
                               link(6, 2, 3)};                 // not the focus's
    // Equal names by id; upper case before lower case.
    EXPECT_EQ(partnerIds(filteredConnections(1, people, all, false)), (QList<qint64>{4, 5, 3, 2}));
    EXPECT_TRUE(filteredConnections(std::nullopt, people, all, false).isEmpty());

    // Five with one partner make one connection, in list order.
    QList<Relationship> five;
    // Odd ids run from 1 to 6 and even ones from 6 to 1, so grouping has to ignore which end the
    // focus is on.
    for (qint64 i = 1; i <= 5; ++i) five.append(link(i, i % 2 ? 1 : 6, i % 2 ? 6 : 1));
    const QList<Connection> one = filteredConnections(1, people, five, false);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one.first().relationships.size(), 5);
    EXPECT_EQ(one.first().relationships.at(1).id, 2);

    // Conflicts: Enemy/Rival of any status, Broken or Estranged of any type; a Complicated friendship goes.
    const QList<Relationship> mixed = {
        link(1, 1, 2, "Enemy/Rival", "Active"), link(2, 1, 3, "Family", "Broken"),
        link(3, 1, 4, "Mentor", "Estranged"), link(4, 1, 6, "Friend/Ally", "Complicated")};
    EXPECT_EQ(partnerIds(filteredConnections(1, people, mixed, true)), (QList<qint64>{4, 3, 2}));

    // A relationship with oneself shows the focus as its own partner.
    EXPECT_EQ(partnerIds(filteredConnections(1, people, {link(1, 1, 1)}, false)), (QList<qint64>{1}));
}

// Only the first name before a comma picks the colour, with blanks around it dropped; a group of
// nothing but blanks and commas looks like no group. The two widths fit 1.5 + 0.35 × intensity:
// 1.85 at 1 and 5.0 at 10.
TEST(FocusChartConnections, FactionColourIsTheGraphsFirstGroupRule) {
    EXPECT_EQ(factionColor(person(1, "A", "Watch, Guild")), Graph::colorFromString("Watch"));
    EXPECT_EQ(factionColor(person(1, "A", " Watch ")), Graph::colorFromString("Watch"));
    EXPECT_EQ(factionColor(person(1, "A")).alphaF(), factionColor(person(2, "B", " , ")).alphaF());
    EXPECT_NEAR(connectorWidth(1), 1.85, 1e-9);
    EXPECT_NEAR(connectorWidth(10), 5.0, 1e-9);
}

TEST(GraphInput, WheelFactorsTurnAwayToZoomIn) {
    const struct {
        double delta;
        std::optional<double> factor;
    } cases[] = {{5, 1.05},  {-10, 0.90},          {30, 1.25},          {-30, 0.8},
                 {50, 1.25}, {0.05, std::nullopt}, {-0.1, std::nullopt}};
    for (const auto& c : cases) {
        const std::optional<double> factor = Graph::wheelZoomFactor(c.delta);
        ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.delta;
        if (factor) {
            EXPECT_NEAR(*factor, *c.factor, 1e-12) << c.delta;
        }
    }
}

// Without a third argument the threshold is 30, and a node at exactly that distance does not
// count. At x 60 with threshold 50, node 2 is 40 away and node 1 is 60 away, so 2 is found.
TEST(GraphInput, NearestNodeIsStrictlyWithinTheThreshold) {
    const Graph::Positions positions = {{1, {0, 0}}, {2, {100, 0}}};
    EXPECT_EQ(Graph::nearestNode(positions, {29.9, 0}), 1);
    EXPECT_EQ(Graph::nearestNode(positions, {30, 0}), std::nullopt);
    EXPECT_EQ(Graph::nearestNode(positions, {60, 0}, 50), 2);
    EXPECT_EQ(Graph::nearestNode(positions, {50, 0}, 60), 1);  // a tie goes to the lower id
}

// Qt menus read a single & as the mark of a shortcut letter, so it has to be doubled to show. A
// line break becomes one blank, \r\n included.
TEST(GraphInput, MenuTextsArePlainOneLineAndElided) {
    const QFont font = QApplication::font();
    EXPECT_EQ(Graph::menuText("Tom & Jerry", font), "Tom && Jerry");
    EXPECT_EQ(Graph::menuText("Line\nbreak\r\nhere", font), "Line break here");
    const QString long_ = Graph::menuText(QString(500, u'W'), font, 200);
    EXPECT_TRUE(long_.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(long_), 200);
}

// An unknown type or status is left empty rather than replaced by a default, and its bars turn
// gray. Intensity 15 lights only 10 bars, the number there is room for. Dividers stand between
// entries, so two entries have one.
TEST(RelationshipTooltipCard, EntriesShowWhatIsKnown) {
    const RelationshipTooltip::Entry seven = RelationshipTooltip::entryOf([] {
        Relationship r = link(1, 1, 2, "Mentor", "Broken");
        r.intensity = 7;
        return r;
    }());
    EXPECT_EQ(seven.type, RelationshipType::mentor);
    EXPECT_EQ(seven.litBars, 7);
    EXPECT_EQ(seven.barColor, color(RelationshipType::mentor));
    EXPECT_EQ(seven.status, RelationshipStatus::broken);

    Relationship odd = link(2, 1, 2, "Nemesis", "Feuding");
    odd.intensity = 15;
    const RelationshipTooltip::Entry unknown = RelationshipTooltip::entryOf(odd);
    EXPECT_FALSE(unknown.type);
    EXPECT_FALSE(unknown.status);
    EXPECT_EQ(unknown.litBars, 10);
    EXPECT_EQ(unknown.barColor, Theme::SystemColors::gray.color());

    RelationshipTooltip one({link(1, 1, 2)});
    RelationshipTooltip two({link(1, 1, 2), link(2, 1, 2, "Enemy/Rival")});
    EXPECT_EQ(one.dividerCount(), 0);
    EXPECT_EQ(two.dividerCount(), 1);
    // A long description must wrap or be cut rather than widen the card past its limit.
    Relationship wordy = link(3, 1, 2);
    wordy.description = QString(400, u'x');
    RelationshipTooltip wide({wordy});
    for (const RelationshipTooltip* card : {&one, &two, &wide}) {
        EXPECT_GE(card->sizeHint().width(), 180);
        EXPECT_LE(card->sizeHint().width(), 260 + 12);  // the card plus its shadow's room
        EXPECT_TRUE(card->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}
