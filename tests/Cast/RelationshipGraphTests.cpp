/*
 * Drives the relationship graph the way a user would, with sent mouse, wheel and key events, then
 * checks the geometry, hover state, panels and painted pixels that result. Characters and
 * relationships go into the shared view model vm first, and a view built on it picks up later
 * changes once drainEvents has run. Node places come back through nodeViewPoint in canvas
 * coordinates, so the tests aim at nodes and lines without fixed positions. Dragged places live in
 * process-wide settings under a key made of book id and layout mode, which the fixture clears
 * before each test. One test stands outside the fixture and compares two ways of painting a single
 * node.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

#include "App/MainWindow.h"
#include "Platform/UserDefaults.h"
#include "Support/FitCheck.h"
#include "Support/LongNames.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/Graph/NodePositionStore.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Cast/RelationshipTooltip.h"
#include "Views/Components/Decor.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;
using Mode = CastArea::RelationshipLayoutMode;

namespace {

// Holds the book, the makers of test data and the input helpers that the tests share. The view
// model comes from the base class, so views made in one test show the same cast.
class RelationshipGraph : public Workspace {
  protected:
    // Selects book 5 without saving it, which makes nodePositions_5_role the key in use at the
    // start. The keys are removed here rather than at the end, so a test that stops halfway can't
    // disturb the next.
    RelationshipGraph() {
        Manuscript m;
        m.id = 5;
        m.title = QStringLiteral("Book");
        Internals::setSelectedManuscript(vm, m);
        // Dragged positions are kept in the process's settings; each test starts from none.
        for (const char* key : {"nodePositions_5_role", "nodePositions_5_group", "nodePositions_6_role"})
            UserDefaults::standard().remove(QString::fromLatin1(key));
    }

    // Everyone is a protagonist unless the test changes it, so the cast differs only by id, name
    // and group. Id 2 gives "Person 2", a text the menu test relies on.
    static Character person(qint64 id, std::optional<QString> group = std::nullopt) {
        Character c;
        c.id = id;
        c.name = QStringLiteral("Person %1").arg(id);
        c.characterRole = CharacterRole::protagonist;
        c.group = std::move(group);
        return c;
    }
    // The two ends may be given in either order of meaning, but the tests put the smaller id first
    // to match the PairKey they expect. The status is set to active for every link.
    static Relationship link(qint64 id, qint64 a, qint64 b, const char* type = "Friend/Ally") {
        Relationship r;
        r.id = id;
        r.characterAId = a;
        r.characterBId = b;
        r.relationshipType = QString::fromUtf8(type);
        r.status = QStringLiteral("Active");
        return r;
    }
    // Replaces the whole cast instead of adding to it: ids run from 1 to count, and 0 leaves no
    // one.
    void cast(int count) {
        QList<Character> people;
        for (int i = 1; i <= count; ++i) people.append(person(i));
        Internals::setCharacters(vm, people);
    }

    // The caller owns the view, and letting the pointer go destroys it. Events are drained before
    // returning because the tests read node places and zoom straight away, and these depend on the
    // shown size.
    std::unique_ptr<RelationshipGraphView> show() {
        auto view = std::make_unique<RelationshipGraphView>(vm.cast());
        view->resize(1000, 700);
        view->show();
        drainEvents();
        return view;
    }

    // Looks a widget up by object name and type. A miss is recorded with the name and gives null;
    // the callers use the result at once, so the name has to exist.
    template <class W>
    static W* child(QWidget& parent, const char* name) {
        auto* found = parent.findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static QString readout(RelationshipGraphView& view) {
        return child<QPushButton>(view, "zoomReadout")->text();
    }
    // Searches for the base button class, so one helper serves push buttons and tool buttons
    // alike.
    static void click(RelationshipGraphView& view, const char* name) {
        QTest::mouseClick(child<QAbstractButton>(view, name), Qt::LeftButton);
        drainEvents();
    }
    // Ctrl is held for every key sent through here; plain keys are sent by the tests themselves.
    // The window must be active before the canvas can take the keyboard. A failed wait leaves only
    // this helper, not the test calling it.
    static void key(RelationshipGraphView& view, Qt::Key key) {
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 2000));
        view.canvas()->setFocus();
        QTest::keyClick(view.canvas(), key, Qt::ControlModifier);
        drainEvents();
    }
    // The event is delivered before this returns, so a test can look at a half-finished drag
    // without draining events. The buttons argument says what is held afterwards: left for a press
    // or a drag, nothing for a release or a plain hover.
    static void mouse(RelationshipGraphView& view, QEvent::Type type, QPointF at,
                      Qt::MouseButtons buttons = Qt::NoButton) {
        // Qt reports no single button for a move, only the held ones, so the button that changed
        // is given just for press and release.
        QMouseEvent event(type, at, view.canvas()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.canvas(), &event);
    }
    // The distance is in canvas pixels, not graph units. It is covered in four equal moves, so
    // {100, 0} passes 25, 50, 75 and 100, and the release lands where the last move did. Starting
    // on a node drags it; starting on empty ground moves the plane.
    static void dragBy(RelationshipGraphView& view, QPointF from, QPointF by) {
        mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(view, QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, from + by);
        drainEvents();
    }
    // No move lies between press and release, which is what sets a click apart from a drag.
    static void clickAt(RelationshipGraphView& view, QPointF at) {
        mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(view, QEvent::MouseButtonRelease, at);
        drainEvents();
    }
    // Hidden panels are passed over, since a closed one may still be a child of the view. Null
    // means that no panel is open.
    static RelationshipEditPanel* openPanel(RelationshipGraphView& view) {
        for (auto* panel : view.findChildren<RelationshipEditPanel*>())
            if (panel->isVisible()) return panel;
        return nullptr;
    }
    // Both nodes must be on the graph, as their places are read without a check. The result
    // follows the current pan and zoom, so it has to be asked for again after either changes.
    static QPointF middleOf(RelationshipGraphView& view, qint64 a, qint64 b) {
        return (*view.nodeViewPoint(a) + *view.nodeViewPoint(b)) / 2;
    }
};

}  // namespace

TEST_F(RelationshipGraph, EmptyLibraryShowsTheEmptyStateAndNineLegendEntries) {
    auto view = show();
    EXPECT_TRUE(child<QWidget>(*view, "graphEmptyState")->isVisible());
    EXPECT_FALSE(child<QPushButton>(*view, "addRelationship")->isEnabled());
    EXPECT_EQ(
        child<QWidget>(*view, "graphLegend")->findChildren<QWidget*>(QStringLiteral("legendEntry")).size(),
        9);
    EXPECT_TRUE(child<QWidget>(*view, "graphLegend")->isVisible());

    // One character is enough to end the empty state but not to make a pair, so adding a
    // relationship stays disabled until the second arrives.
    cast(1);
    drainEvents();
    EXPECT_FALSE(child<QWidget>(*view, "graphEmptyState")->isVisible());
    EXPECT_FALSE(child<QPushButton>(*view, "addRelationship")->isEnabled());
    cast(2);
    drainEvents();
    EXPECT_TRUE(child<QPushButton>(*view, "addRelationship")->isEnabled());
    EXPECT_EQ(view->nodePositions().size(), 2);

    click(*view, "addRelationship");
    RelationshipEditPanel* panel = openPanel(*view);
    ASSERT_TRUE(panel);
    // No existing relationship means the panel was opened to make a new one.
    EXPECT_FALSE(panel->existing());
    panel->reject();
}

TEST_F(RelationshipGraph, ZoomControlsReadTruncatedPercentAndStopAtTheLimits) {
    cast(2);
    auto view = show();
    // The shown view is fitted, so its zoom depends on the nodes. Clicking the readout brings it
    // to 100% and gives the steps a known start.
    click(*view, "zoomReadout");
    EXPECT_EQ(readout(*view), "100%");
    click(*view, "zoomIn");
    EXPECT_EQ(readout(*view), "125%");
    click(*view, "zoomReadout");
    // A step out divides by the same 1.25 that a step in multiplies by: 1 / 1.25 = 0.8.
    click(*view, "zoomOut");
    EXPECT_EQ(readout(*view), "80%");
    click(*view, "zoomReadout");
    // Three steps give 1.25 × 1.25 × 1.25 = 1.953, read as 195%.
    for (int i = 0; i < 3; ++i) key(*view, Qt::Key_Equal);
    EXPECT_EQ(readout(*view), "195%");

    // Eleven steps down from 1.953 already pass 0.2, so the twelfth is pressed at the limit.
    for (int i = 0; i < 12; ++i) key(*view, Qt::Key_Minus);
    EXPECT_EQ(readout(*view), "20%");
    EXPECT_FALSE(child<QAbstractButton>(*view, "zoomOut")->isEnabled());
    // A step at the limit must leave the pan alone too; otherwise repeated presses would make the
    // graph drift with no change in zoom.
    const QPointF pan = view->viewport().pan;
    key(*view, Qt::Key_Minus);
    EXPECT_EQ(view->viewport().zoom, 0.2);
    EXPECT_EQ(view->viewport().pan, pan);

    // From 0.2 the upper limit of 4 is reached within 14 steps, since 0.2 × 1.25^14 is about 4.5.
    // The rest check that it holds.
    for (int i = 0; i < 20; ++i) key(*view, Qt::Key_Plus);
    EXPECT_EQ(view->viewport().zoom, 4.0);
    EXPECT_FALSE(child<QAbstractButton>(*view, "zoomIn")->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(*view, "zoomIn")->toolTip().contains("Ctrl++"));

    // Ctrl+0 resets the viewport and moves no node; Ctrl+9 fits again.
    const Graph::Positions before = view->nodePositions();
    key(*view, Qt::Key_0);
    EXPECT_EQ(view->viewport().zoom, 1.0);
    EXPECT_EQ(view->viewport().pan, QPointF());
    EXPECT_EQ(view->nodePositions(), before);
    key(*view, Qt::Key_9);
    EXPECT_NE(view->viewport().zoom, 1.0);
}

TEST_F(RelationshipGraph, DraggedPositionsStayPerBookAndModeUntilReset) {
    cast(3);
    // Neighbouring keys are filled first, one for the other mode and one for another book, to show
    // that dragging and resetting in book 5's role layout touch neither.
    UserDefaults::standard().set(QStringLiteral("nodePositions_5_group"),
                                 QByteArray(R"({"1": {"x": 1, "y": 2}})"));
    UserDefaults::standard().set(QStringLiteral("nodePositions_6_role"),
                                 QByteArray(R"({"1": {"x": 3, "y": 4}})"));
    // This view lives only for the one expression. Nothing has been dragged yet, so it gives the
    // automatic place that the reset must bring back.
    const QPointF automatic = [&] { return show()->nodePositions().value(1); }();
    QPointF dragged;
    {
        // The inner scope destroys the view after the drag, so the next one can know the dragged
        // place only from the settings.
        auto view = show();
        const double zoom = view->viewport().zoom;
        dragBy(*view, *view->nodeViewPoint(1), {100, 0});
        dragged = view->nodePositions().value(1);
        // The mouse travels in canvas pixels while places are kept in graph units: at zoom 2, a
        // drag of 100 moves the node by 50.
        EXPECT_NEAR(dragged.x() - automatic.x(), 100 / zoom, 1e-6);
        EXPECT_TRUE(UserDefaults::standard().contains(QStringLiteral("nodePositions_5_role")));
    }
    EXPECT_EQ(Graph::NodePositionStore::load(QStringLiteral("nodePositions_5_group")),
              (Graph::Positions{{1, {1, 2}}}));
    EXPECT_EQ(Graph::NodePositionStore::load(QStringLiteral("nodePositions_6_role")),
              (Graph::Positions{{1, {3, 4}}}));

    auto view = show();
    // Compared exactly, so writing a place to the settings and reading it back must lose nothing.
    EXPECT_EQ(view->nodePositions().value(1), dragged);
    click(*view, "resetLayout");
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("nodePositions_5_role")));
    EXPECT_EQ(view->nodePositions().value(1), automatic);
    EXPECT_EQ(view->viewport().zoom, 1.0);
    EXPECT_TRUE(UserDefaults::standard().contains(QStringLiteral("nodePositions_5_group")));
}

TEST_F(RelationshipGraph, LayoutPickerAndResetKeepTheFactionLayout) {
    // Two share a group and one stands alone, which makes two clusters out of three characters.
    Internals::setCharacters(vm, {person(1, QStringLiteral("Watch")), person(2, QStringLiteral("Watch")),
                                  person(3, QStringLiteral("Guild"))});
    auto view = show();
    EXPECT_FALSE(view->ringRadii().isEmpty());
    click(*view, "groupLayout");
    EXPECT_EQ(vm.cast().relationshipLayoutMode(), Mode::group);
    EXPECT_EQ(view->groupClusters().size(), 2);
    EXPECT_TRUE(view->ringRadii().isEmpty());
    // Taken before the drag, as the places that a reset must return to while staying in this mode.
    const Graph::Positions factions = view->nodePositions();

    dragBy(*view, *view->nodeViewPoint(3), {60, 60});
    click(*view, "resetLayout");
    EXPECT_EQ(view->nodePositions(), factions);
    EXPECT_EQ(view->groupClusters().size(), 2);

    // The mode is changed in the model this time, not by a click, so the picker has to follow it.
    // Segment 0 stands for the role layout.
    vm.cast().setRelationshipLayoutMode(Mode::role);
    drainEvents();
    auto* picker = child<Decor::SegmentedControl>(*view, "layoutPicker");
    EXPECT_EQ(picker->current(), 0);
    EXPECT_TRUE(view->groupClusters().isEmpty());
}

TEST_F(RelationshipGraph, NodeClickFocusesAndClearingReturnsFitted) {
    cast(2);
    auto view = show();
    dragBy(*view, *view->nodeViewPoint(2), {40, 0});
    const QPointF kept = view->nodePositions().value(2);
    // Moves the zoom off its fitted value, so the check at the end can't pass merely because
    // nothing changed.
    click(*view, "zoomIn");
    clickAt(*view, *view->nodeViewPoint(1));
    auto* focus = view->findChild<CharacterFocusView*>();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->isVisible());
    EXPECT_FALSE(view->canvas()->isVisible());

    click(*view, "clearFocus");
    drainEvents();
    EXPECT_TRUE(view->canvas()->isVisible());
    EXPECT_EQ(view->nodePositions().value(2), kept);
    // Fitting a copy to the same nodes keeps its zoom only if the view was fitted already. The
    // bounds come from the current places, the dragged node included.
    Graph::GraphViewport fitted = view->viewport();
    fitted.fit(Graph::contentBounds(view->nodePositions().values(), {}));
    EXPECT_DOUBLE_EQ(view->viewport().zoom, fitted.zoom);
}

// A name its node cuts to two lines shows whole on hover, in the graph and in a character's chart, for
// the focused character and for each partner, though the nodes lie over each other; each is cut to its
// node's column, not to the room a ring or the canvas leaves beside it.
TEST_F(RelationshipGraph, ANameCutShortUnderItsNodeShowsWholeOnHover) {
    const QStringList names = longNames();
    QList<Character> people;
    QList<Relationship> links;
    // The first character is tied to every other one, so focusing on it brings all the names into
    // its chart. Ids start at 1 while the list starts at 0.
    for (int i = 0; i < names.size(); ++i) {
        Character c = person(i + 1);
        c.name = names.at(i);
        people.append(c);
        if (i > 0) links.append(link(i, 1, i + 1));
    }
    Internals::setCharacters(vm, people);
    Internals::setRelationships(vm, links);
    const auto unshown = [](QWidget* root) { return paintedTextProblems(root); };
    auto view = show();
    // Two nodes on one spot: each name under the pointer shows.
    dragBy(*view, *view->nodeViewPoint(3), *view->nodeViewPoint(2) - *view->nodeViewPoint(3));
    // The tally keeps running across paintings, so only its growth counts. It must grow by at
    // least one for each name: an empty list of problems would prove nothing if no name had been
    // cut.
    int elided = paintedTally().elided;
    const QStringList graphed = unshown(view.get());
    EXPECT_GE(paintedTally().elided, elided + names.size());
    EXPECT_TRUE(graphed.isEmpty()) << graphed.join(u'\n').toStdString();

    clickAt(*view, *view->nodeViewPoint(1));
    auto* focus = view->findChild<CharacterFocusView*>();
    ASSERT_TRUE(focus && focus->isVisible());
    elided = paintedTally().elided;
    const QStringList charted = unshown(focus);
    EXPECT_GE(paintedTally().elided, elided + names.size());
    EXPECT_TRUE(charted.isEmpty()) << charted.join(u'\n').toStdString();
}

// A line passing under a node is hidden under its name as under its avatar: no stroke through a word.
TEST_F(RelationshipGraph, ALineUnderANodeStopsAtItsName) {
    cast(2);
    Internals::setRelationships(vm, {link(1, 1, 2, "Enemy/Rival")});
    auto view = show();
    // The second node straight below the first: their line runs down through the first one's name.
    dragBy(*view, *view->nodeViewPoint(1), QPointF(500, 120) - *view->nodeViewPoint(1));
    dragBy(*view, *view->nodeViewPoint(2), QPointF(500, 520) - *view->nodeViewPoint(2));
    ASSERT_EQ(view->lines().size(), 1);
    // Painted into an image on white, so the pixels depend only on the graph's own drawing.
    QImage frame(view->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    view->paintGraph(painter);
    painter.end();

    const QPointF top = *view->nodeViewPoint(1);
    const double zoom = view->viewport().zoom;
    // The name starts below half the avatar plus the gap. Both are in graph units and need the
    // zoom to become pixels.
    const double nameTop =
        top.y() + (CharacterNodeView::avatarSize / 2.0 + CharacterNodeView::nameSpacing) * zoom;
    int reddened = 0, lineShown = 0;
    // Nine columns around the node's centre, wide enough to meet the line even if rounding shifts
    // it a little.
    for (int x = int(top.x()) - 4; x <= int(top.x()) + 4; ++x) {
        for (int y = int(nameTop) + 1; y < int(nameTop + 12 * zoom); ++y) {
            const QColor c = frame.pixelColor(x, y);
            // Red counts where it exceeds the stronger of green and blue by more than 40. White,
            // grey and black score 0, so the text itself isn't taken for the line.
            reddened += c.red() - std::max(c.green(), c.blue()) > 40;
        }
        // Below the name the line shows.
        const QColor below = frame.pixelColor(x, int(nameTop + 70 * zoom));
        lineShown += below.red() - std::max(below.green(), below.blue()) > 40;
    }
    // Shows that the line does run through these columns; without it, finding no red in the name
    // could just mean looking in the wrong place.
    EXPECT_GT(lineShown, 0);
    EXPECT_EQ(reddened, 0);
}

TEST_F(RelationshipGraph, OnlyDrawnLinesAnswerHoverAndClicks) {
    cast(3);
    // Two links join the same pair and one joins another, so there are three lines but only two
    // pairs to hover.
    Internals::setRelationships(vm,
                                {link(1, 1, 2, "Friend/Ally"), link(2, 1, 2, "Enemy/Rival"), link(3, 2, 3)});
    auto view = show();
    EXPECT_EQ(view->lines().size(), 3);

    // Hovering the pair's middle shows its card above the line, never above 80 from the top.
    const QPointF middle = middleOf(*view, 1, 2);
    mouse(*view, QEvent::MouseMove, middle);
    drainEvents();
    ASSERT_EQ(view->hoveredPair(), (Graph::PairKey{1, 2}));
    auto* tooltip = view->findChild<RelationshipTooltip*>();
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(tooltip->relationships().size(), 2);
    // The card's centre sits 70 above the line's middle but no higher than 80: a middle at 350
    // gives 280, one at 100 gives 80. The tolerance allows for whole-pixel geometry.
    EXPECT_NEAR(QRectF(tooltip->geometry()).center().y(), std::max(middle.y() - 70, 80.0), 1.5);

    // Conflicts only: the friendship goes, the rivalry stays, whatever the order.
    vm.cast().setRelationshipShowConflictOnly(true);
    drainEvents();
    // The pointer hasn't moved since the hover, so the open card must drop the hidden friendship
    // by itself.
    ASSERT_EQ(view->lines().size(), 1);
    EXPECT_EQ(view->lines().first().relationship.id, 2);
    ASSERT_TRUE(view->findChild<RelationshipTooltip*>());
    EXPECT_EQ(view->findChild<RelationshipTooltip*>()->relationships().size(), 1);
    vm.cast().setRelationshipShowConflictOnly(false);
    drainEvents();

    // A click at a drawn line's middle opens it; empty canvas opens nothing.
    clickAt(*view, middleOf(*view, 2, 3));
    RelationshipEditPanel* panel = openPanel(*view);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->existing()->id, 3);
    panel->reject();
    drainEvents();
    clickAt(*view, {30, 400});
    EXPECT_FALSE(openPanel(*view));

    // Orphans only draws no line, so nothing there hovers or opens.
    vm.cast().setRelationshipShowOrphansOnly(true);
    drainEvents();
    EXPECT_TRUE(view->lines().isEmpty());
    // Hover ends as soon as the line goes, without waiting for a mouse move.
    EXPECT_FALSE(view->hoveredPair());
    EXPECT_FALSE(view->findChild<RelationshipTooltip*>());
    mouse(*view, QEvent::MouseMove, middleOf(*view, 2, 3));
    clickAt(*view, middleOf(*view, 2, 3));
    EXPECT_FALSE(view->hoveredPair());
    EXPECT_FALSE(openPanel(*view));
}

// The wheel turned with the pointer resting on a pair's line moves the graph under it: the pair's card
// leaves with its line, and comes back when the wheel brings the line back under the pointer.
TEST_F(RelationshipGraph, TheWheelUnderARestingPointerTakesThePairsCardWithItsLine) {
    cast(2);
    Internals::setRelationships(vm, {link(1, 1, 2)});
    auto view = show();
    const QPointF middle = middleOf(*view, 1, 2);
    mouse(*view, QEvent::MouseMove, middle);
    drainEvents();
    ASSERT_EQ(view->hoveredPair(), (Graph::PairKey{1, 2}));
    // The unit vector at right angles to the line. Scrolling along the line could leave the
    // pointer still on it, while 120 pixels across takes the line well clear.
    const QLineF across =
        QLineF(*view->nodeViewPoint(1), *view->nodeViewPoint(2)).normalVector().unitVector();
    const QPoint away = (QPointF(across.dx(), across.dy()) * 120).toPoint();
    // The second turn undoes the first, so the line returns to where the pointer rests.
    for (const auto& [by, onLine] : {std::pair{away, false}, std::pair{-away, true}}) {
        // The distance goes in as a pixel delta with an empty angle delta, so it can be compared
        // directly with canvas pixels. No mouse move is sent: the wheel alone has to update the
        // hover.
        QWheelEvent wheel(middle, view->canvas()->mapToGlobal(middle), by, {}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->canvas(), &wheel);
        drainEvents();
        EXPECT_EQ(view->hoveredPair().has_value(), onLine);
        auto* card = view->findChild<RelationshipTooltip*>();
        EXPECT_EQ(card && card->isVisible(), onLine);
    }
}

TEST_F(RelationshipGraph, ABackgroundDragMovesAPictureThatMatchesAFreshDrawing) {
    cast(6);
    Internals::setRelationships(vm, {link(1, 1, 2), link(2, 2, 3, "Enemy/Rival"), link(3, 4, 5)});
    auto view = show();
    // Painting is part of what is tested, not just a way to look: the picture used while panning
    // is in place once a frame is painted during the drag.
    const auto frame = [&] {
        QImage image(view->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        view->paintGraph(painter);
        return image;
    };
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };

    const QPointF start(30, 400);
    mouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(*view, QEvent::MouseMove, start + QPointF(40, 10), Qt::LeftButton);
    // The result is dropped; this frame is painted so that the next move can shift its picture.
    frame();
    ASSERT_TRUE(view->isPanningFromPicture());
    mouse(*view, QEvent::MouseMove, start + QPointF(90, 30), Qt::LeftButton);
    const QImage moved = frame();
    mouse(*view, QEvent::MouseButtonRelease, start + QPointF(90, 30));
    EXPECT_FALSE(view->isPanningFromPicture());
    const QImage fresh = frame();
    // Fewer than one pixel in a thousand may differ between the shifted picture and a full drawing
    // at the same pan, which on 1000 by 700 would be under 700.
    EXPECT_LT(differing(moved, fresh), moved.width() * moved.height() / 1000);

    // A change while dragging is drawn, not the picture made before it.
    mouse(*view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(*view, QEvent::MouseMove, start + QPointF(40, 0), Qt::LeftButton);
    const QImage before = frame();
    Internals::setRelationships(vm, {link(1, 1, 2)});
    drainEvents();
    // The pointer goes to the same spot as before, so the pan is equal in both frames and the
    // difference comes from the two removed links.
    mouse(*view, QEvent::MouseMove, start + QPointF(40, 0), Qt::LeftButton);
    EXPECT_GT(differing(before, frame()), 100);
    mouse(*view, QEvent::MouseButtonRelease, start + QPointF(40, 0));
}

TEST(CharacterNode, AKeptPictureLooksLikeTheNodeDrawnDirectly) {
    Character c;
    c.id = 1;
    c.characterRole = CharacterRole::antagonist;
    const struct {
        double scale;
        bool hovered;
        const char* name;
    } cases[] = {
        {1, false, "Ann"},
        {1, true, "Bartholomew Fitzwilliam-Hargreaves the Younger"},
        {2.5, false, "Bartholomew Fitzwilliam-Hargreaves the Younger"},
        {0.35, true, "Zoë"},
        // Two lines in a script drawn taller than the Latin font: the second is kept whole.
        {1, false, "ไพศาล ใจดี มาลี ศรีสุข"},
        {1, true, "Ann 王小明和李华王小明"},
    };
    for (const auto& k : cases) {
        c.name = QString::fromUtf8(k.name);
        // Paints the node on white under the given scale, either directly or by way of a kept
        // picture. Both use the same offset and can be compared pixel by pixel.
        const auto draw = [&](bool keep) {
            QImage image(600, 500, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(37, 21);
            painter.scale(k.scale, k.scale);
            CharacterNodeView::paint(painter, {100, 80}, c, k.hovered, std::nullopt, PortraitCache::shared(),
                                     keep);
            return image;
        };
        const QImage direct = draw(false);
        // The first call with keeping on has to make the picture, so its result is ignored and the
        // next call is the one compared.
        draw(true);
        const QImage kept = draw(true);  // from the picture
        int differing = 0, inked = 0, lowestDirect = 0, lowestKept = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb a = direct.pixel(x, y), b = kept.pixel(x, y);
                inked += a != qRgb(255, 255, 255);
                // Rows are visited from top to bottom, so the last row assigned is the lowest one
                // with ink.
                if (a != qRgb(255, 255, 255)) lowestDirect = y;
                if (b != qRgb(255, 255, 255)) lowestKept = y;
                // A pixel differs when its most changed channel is off by more than 60, which lets
                // soft edges shift slightly: 200 against 150 passes, 200 against 130 counts.
                differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))}) > 60;
            }
        // There must be enough ink for the next limit to mean something: 2000 inked pixels allow
        // fewer than 100 to differ.
        EXPECT_GT(inked, 200) << k.name;
        // Up to half a pixel of snapping shows only on edges, most at a small scale.
        EXPECT_LT(differing, inked / 20) << k.name << " at " << k.scale;
        // Nothing of the name's last line is left out of the picture.
        EXPECT_NEAR(lowestKept, lowestDirect, 1) << k.name << " at " << k.scale;
    }
}

TEST_F(RelationshipGraph, EscapeDuringADragPutsTheNodeOrThePlaneBackAndEndsIt) {
    cast(3);
    auto view = show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    const auto escape = [&] {
        QTest::keyClick(view->canvas(), Qt::Key_Escape);
        drainEvents();
    };
    const Graph::Positions placed = view->nodePositions();

    // A node dragged, then Escape with the button still down: the node goes back, the rest of the
    // drag moves nothing and the release stores nothing.
    const QPointF node = *view->nodeViewPoint(1);
    mouse(*view, QEvent::MouseButtonPress, node, Qt::LeftButton);
    mouse(*view, QEvent::MouseMove, node + QPointF(80, 40), Qt::LeftButton);
    // Checked before any events are drained, since the node follows the pointer within the move
    // itself. This also proves there is something for Escape to undo.
    ASSERT_NE(view->nodePositions().value(1), placed.value(1));
    // The press must have given the canvas the keyboard, as a real Escape goes to the widget that
    // has focus.
    ASSERT_TRUE(view->canvas()->hasFocus());
    escape();
    EXPECT_EQ(view->nodePositions(), placed);
    // The button is still held here, so the moves look like a drag going on; Escape has to have
    // ended it for good.
    mouse(*view, QEvent::MouseMove, node + QPointF(120, 60), Qt::LeftButton);
    mouse(*view, QEvent::MouseButtonRelease, node + QPointF(120, 60));
    drainEvents();
    EXPECT_EQ(view->nodePositions(), placed);
    // The fixture removed this key, so finding it would mean that the cancelled drag was saved.
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("nodePositions_5_role")));

    // The plane dragged, then Escape: the view is back where it was.
    const QPointF pan = view->viewport().pan;
    const QPointF ground(30, 400);
    mouse(*view, QEvent::MouseButtonPress, ground, Qt::LeftButton);
    mouse(*view, QEvent::MouseMove, ground + QPointF(90, 30), Qt::LeftButton);
    ASSERT_NE(view->viewport().pan, pan);
    escape();
    EXPECT_EQ(view->viewport().pan, pan);
    EXPECT_FALSE(view->isPanningFromPicture());
    mouse(*view, QEvent::MouseMove, ground + QPointF(150, 60), Qt::LeftButton);
    mouse(*view, QEvent::MouseButtonRelease, ground + QPointF(150, 60));
    drainEvents();
    EXPECT_EQ(view->viewport().pan, pan);
    EXPECT_EQ(view->nodePositions(), placed);
}

// Whether most points of a circle a little outside the node's own ring, 3 wide at the graph's zoom, take
// the gold of the current ring.
static bool ringedNode(RelationshipGraphView& view, qint64 id) {
    const QColor ring = Theme::Colors::glyph(Theme::Colors::gold).color();
    // Grabbing paints the canvas as it is now, focus ring included. Node places are then used
    // directly as pixel positions in the picture.
    const QImage picture = view.canvas()->grab().toImage();
    const QPointF at = *view.nodeViewPoint(id);
    // The node's part grows with the zoom while the last 3 pixels don't. For an avatar 40 across
    // at zoom 2 the radius would be (20 + 1.5) × 2 + 3 = 46.
    const double r = (CharacterNodeView::avatarSize / 2.0 + 1.5) * view.viewport().zoom + 3;
    int gold = 0;
    for (int a = 0; a < 360; a += 10) {
        const QPointF p = at + QPointF(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180)) * r;
        const QColor c = picture.pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
        // Close enough to gold when the three channel differences add up to less than 60, which
        // allows for smoothed edges.
        gold += std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                    std::abs(c.blue() - ring.blue()) <
                60;
    }
    // The circle has 36 points, one every 10 degrees, and at least 28 must be gold. A line or a
    // neighbouring node may cover a few.
    return gold > 27;
}

// From the keyboard the graph is a board: its current node is ringed while it holds the keyboard, the
// arrows move it to the nearest node their way, Return focuses its character as a click does, the menu
// key opens its menu and Escape hands the keyboard on. An empty graph opens nothing.
TEST_F(RelationshipGraph, TheKeyboardMovesAndOpensARingedCurrentNode) {
    cast(3);
    // Fixed places make the arrow moves predictable: 1 on the left, 2 level with it on the right,
    // and 3 straight above 2. They must be stored before the view is made.
    Graph::NodePositionStore::save(QStringLiteral("nodePositions_5_role"),
                                   {{1, {300, 350}}, {2, {650, 350}}, {3, {650, 120}}});
    auto view = show();
    // What the keyboard goes on to.
    (new QPushButton(QStringLiteral("Next"), view.get()))->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    QWidget* canvas = view->canvas();
    // The canvas must start without focus, so that the missing ring and then its arrival can both
    // be seen.
    canvas->clearFocus();
    const auto ringed = [&](qint64 id) { return ringedNode(*view, id); };
    EXPECT_FALSE(ringed(1));
    canvas->setFocus(Qt::TabFocusReason);
    drainEvents();
    EXPECT_EQ(view->currentNode(), 1);
    EXPECT_TRUE(ringed(1));

    const auto press = [&](Qt::Key key) {
        QTest::keyClick(canvas, key);
        drainEvents();
    };
    struct Step {
        Qt::Key key;
        qint64 current;
    };
    // Nothing lies below 1, so Down stays. Right goes to 2, which is nearer than 3; Up goes to 3;
    // Right finds nothing further; Left returns to 1 and Right ends on 2. A key with no node its
    // way keeps the current one.
    for (const Step& step : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_Up, 3},
                             Step{Qt::Key_Right, 3}, Step{Qt::Key_Left, 1}, Step{Qt::Key_Right, 2}}) {
        press(step.key);
        EXPECT_EQ(view->currentNode(), step.current) << QKeySequence(step.key).toString().toStdString();
    }
    EXPECT_TRUE(ringed(2));
    EXPECT_FALSE(ringed(1));

    // A menu opened by key carries no useful pointer position, so the node has to come from the
    // keyboard's current one, here 2.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), canvas->mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(canvas, &menuKey);
    drainEvents();
    auto* menu = view->findChild<QMenu*>(QStringLiteral("graphNodeMenu"));
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_EQ(menu->actions().value(0)->text(), QStringLiteral("Focus on Person 2"));
    menu->close();
    drainEvents();

    canvas->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    auto* focus = view->findChild<CharacterFocusView*>();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->focusCharacterId(), 2);
    EXPECT_FALSE(canvas->isVisible());
    click(*view, "clearFocus");

    // The current node is still 2 after the focus view is left, so the ring checked below is the
    // one that Escape must take away.
    canvas->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Escape);
    EXPECT_FALSE(canvas->hasFocus());
    EXPECT_FALSE(ringed(2));

    // The same view model is emptied and a second view opened on it, where each key meets a graph
    // with no node to move to or open.
    cast(0);
    auto empty = show();
    empty->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(empty.get(), 2000));
    empty->canvas()->setFocus(Qt::TabFocusReason);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(empty->canvas(), key);
    drainEvents();
    EXPECT_FALSE(empty->currentNode());
    EXPECT_FALSE(empty->findChild<CharacterFocusView*>());
    EXPECT_FALSE(openPanel(*empty));
}

// A lone character is fitted large: the current ring still stands apart from the node's own ring.
TEST_F(RelationshipGraph, TheCurrentRingStandsApartFromAZoomedNode) {
    cast(1);
    auto view = show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    // The case depends on a large zoom: at a small one, the fixed gap between the rings would be
    // hard to get wrong.
    ASSERT_GT(view->viewport().zoom, 2.0);
    view->canvas()->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_EQ(view->currentNode(), 1);
    EXPECT_TRUE(ringedNode(*view, 1));
}

// The pair's card leaves when a node's menu covers the graph, stays away through the edit sheet opened
// from it and after it closes, until the pointer moves over the graph again.
TEST_F(RelationshipGraph, ThePairsCardLeavesWhenAMenuOrSheetTakesOver) {
    // Here the data goes through the database and a full window, unlike the other tests, so ids
    // are the ones given on saving and the book is chosen by the window.
    db.saveManuscript(manuscript(QStringLiteral("Book")));
    QList<qint64> ids;
    for (const char* name : {"Ada", "Bram"}) {
        Character c;
        c.name = QString::fromUtf8(name);
        ids.append(*db.saveCharacter(c).id);
    }
    Relationship r = link(0, ids[0], ids[1]);
    // The helper always sets an id; clearing it has the relationship saved as a new one.
    r.id.reset();
    db.saveRelationship(r);
    MainWindow window(vm);
    window.resize(1280, 820);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.selectedManuscript().has_value(); }, 5000));
    drainEvents();
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("navRelationships")), Qt::LeftButton);
    drainEvents();
    auto* view = window.findChild<RelationshipGraphView*>();
    ASSERT_TRUE(view);
    // The page opens before its characters need be placed, so the test waits for a node to have a
    // position before reading any.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->nodeViewPoint(ids[1]).has_value(); }, 2000));
    // The tooltip is looked up each time, because hiding it and removing it both count as gone.
    const auto card = [&] {
        auto* tooltip = view->findChild<RelationshipTooltip*>();
        return tooltip && tooltip->isVisible();
    };
    const QPointF middle = middleOf(*view, ids[0], ids[1]);
    mouse(*view, QEvent::MouseMove, middle);
    drainEvents();
    ASSERT_TRUE(card());

    // A right click on a node: its menu, then "Edit" of the pair's relationship from it.
    const QPoint node = view->nodeViewPoint(ids[1])->toPoint();
    QContextMenuEvent right(QContextMenuEvent::Mouse, node, view->canvas()->mapToGlobal(node));
    QCoreApplication::sendEvent(view->canvas(), &right);
    drainEvents();
    auto* menu = view->findChild<QMenu*>(QStringLiteral("graphNodeMenu"));
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_FALSE(card()) << "under the menu";
    QAction* edit = nullptr;
    // The menu belongs to Bram's node, so an enabled entry naming Ada is the one for their
    // relationship.
    for (QAction* action : menu->actions())
        if (action->isEnabled() && action->text().contains(QStringLiteral("Ada"))) edit = action;
    ASSERT_TRUE(edit);
    // Chosen with Return instead of the mouse, so no pointer movement can bring the card back
    // before the checks.
    menu->setActiveAction(edit);
    QTest::keyClick(menu, Qt::Key_Return);
    drainEvents();
    RelationshipEditPanel* panel = openPanel(*view);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(card()) << "under the sheet";
    panel->reject();
    drainEvents();
    EXPECT_FALSE(card()) << "after the sheet";
    // One pixel keeps the pointer on the line while still being a real move, which is what lets
    // the card return.
    mouse(*view, QEvent::MouseMove, middle + QPointF(1, 0));
    drainEvents();
    EXPECT_TRUE(card()) << "the pointer back over the pair";
}

// A pair's card stays whole inside the graph wherever the pair's line lies: at each edge the card is
// moved in, never cut by the edge.
TEST_F(RelationshipGraph, APairsCardNearAnEdgeStaysWithinTheGraph) {
    cast(2);
    // Three links on one pair make a taller card, which is harder to keep inside the edges.
    Internals::setRelationships(vm, {link(1, 1, 2), link(2, 1, 2, "Enemy/Rival"), link(3, 1, 2, "Mentor")});
    auto view = show();
    QWidget* canvas = view->canvas();
    const QRect area = canvas->rect();
    const struct {
        const char* edge;
        QPointF to;
    } edges[] = {{"left", {6, 350}},
                 {"right", {area.width() - 6.0, 350}},
                 {"top", {500, 6}},
                 {"bottom", {500, area.height() - 6.0}}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.edge);
        // Dragging empty ground moves the whole plane, so the pair's middle lands on the target.
        // The pan carries over from edge to edge, and the distance is therefore measured afresh
        // each time.
        dragBy(*view, {40, 40}, e.to - middleOf(*view, 1, 2));
        const QPointF middle = middleOf(*view, 1, 2);
        // Confirms that the middle really reached the edge; a card in open space would fit without
        // being moved in.
        ASSERT_LT(QLineF(middle, e.to).length(), 2.0);
        mouse(*view, QEvent::MouseMove, middle);
        drainEvents();
        ASSERT_EQ(view->hoveredPair(), (Graph::PairKey{1, 2}));
        auto* card = view->findChild<RelationshipTooltip*>();
        ASSERT_TRUE(card && card->isVisible());
        EXPECT_TRUE(area.contains(card->geometry())) << card->geometry().x() << "," << card->geometry().y();
        // Takes the pointer off the pair, so each edge starts with a new hover.
        mouse(*view, QEvent::MouseMove, {40, 40});
        drainEvents();
    }
}
