/*
 * Checks that animated changes in the relationship graph, the world map and the image carousel
 * take the expected time on the expected curve, and finish in the state an instant change gives. A
 * shared fixture supplies a book with a stored map and six characters, plus helpers that send
 * pointer and wheel events and paint the graph. Curve checks are tables of rows passed to
 * checkMotion. The other checks keep a MotionDriver alive and step time by hand in milliseconds,
 * comparing positions or whole pictures. Reference pictures are taken before that driver exists,
 * so they show the state without animation.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "Platform/ImageStore.h"
#include "Platform/UserDefaults.h"
#include "Support/MotionDriver.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;
using Mode = CastArea::RelationshipLayoutMode;

namespace {

class CastMotion : public Workspace {
  protected:
    // Node positions saved under the book's id are removed for both layouts first, so places kept
    // from an earlier run can't stand in for the computed ones. The map file is written to the
    // temporary folder and then handed to ImageStore; an empty refusal means it was accepted.
    CastMotion() {
        book = manuscript(QStringLiteral("Book"));
        for (const QString& mode : {QStringLiteral("role"), QStringLiteral("group")})
            UserDefaults::standard().remove(QStringLiteral("nodePositions_%1_%2").arg(*book.id).arg(mode));
        // A stored map for the book.
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString file = folder.filePath(QStringLiteral("map.png"));
        picture.save(file);
        EXPECT_TRUE(ImageStore::storeWorldMap(*book.id, file).refusal.isEmpty());
        Internals::setSelectedManuscript(vm, book);
        QList<Character> people;
        // Role and group split the same six people differently: role sets person 1 against the
        // other five, while group puts 1, 3 and 5 in Crown and 2, 4 and 6 in Guild. Switching the
        // layout mode therefore has nodes to move.
        for (int i = 1; i <= 6; ++i) {
            Character c;
            c.id = i;
            c.name = QStringLiteral("Person %1").arg(i);
            c.characterRole = i == 1 ? CharacterRole::protagonist : CharacterRole::antagonist;
            c.group = i % 2 ? QStringLiteral("Crown") : QStringLiteral("Guild");
            people.append(c);
        }
        Internals::setCharacters(vm, people);
    }
    // The stored map is outside the temporary folder's care, so it is removed by hand. The body
    // runs before the members are destroyed, which keeps book.id readable here.
    ~CastMotion() override { QFile::remove(ImageStore::worldMapPath(*book.id)); }

    // The name is the button's objectName and has to match a button somewhere below the view, as
    // findChild gives null otherwise.
    static void click(QWidget& view, const char* name) {
        QTest::mouseClick(view.findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // The pointer resting at `at` on the graph's canvas, no button down.
    static void pointAt(RelationshipGraphView& graph, QPointF at) {
        // Events go to the canvas, not the graph around it, so the point is in canvas coordinates.
        // sendEvent delivers before it returns, which lets the event live on the stack.
        QWidget* canvas = graph.canvas();
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
    }
    // The graph of `ties` at 1000 × 700, shown and settled.
    std::unique_ptr<RelationshipGraphView> shownGraph(const QList<Relationship>& ties) {
        // The ties are set before the view is built, so its first layout and paint already have
        // them. The view comes back by pointer because a QWidget can be neither copied nor moved.
        Internals::setRelationships(vm, ties);
        auto graph = std::make_unique<RelationshipGraphView>(vm.cast());
        graph->resize(1000, 700);
        graph->show();
        drainEvents();
        return graph;
    }
    // The graph as it paints at this moment, its canvas's size.
    static QImage painted(RelationshipGraphView& graph) {
        QImage image(graph.canvas()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        graph.paintGraph(painter);
        return image;
    }
    // Turns the wheel four notches back with Control held, since Qt counts 120 units a notch and 4
    // × -120 is -480. From the full view this brings the zoom to 0.5, as the first test asserts.
    static void zoomMapOut(WorldMapView& map) {
        QWidget* canvas = map.canvas();
        QWheelEvent wheel({400, 300}, canvas->mapToGlobal(QPointF(400, 300)), {}, {0, -480}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &wheel);
    }

    QTemporaryDir folder;
    Manuscript book;
};

TEST_F(CastMotion, GraphAndMapMoveOverTheirTimeAndLandWhereTheyWouldJump) {
    RelationshipGraphView graph(vm.cast());
    graph.resize(1000, 700);
    graph.show();
    drainEvents();
    // Every person must have a place before the rows start: value(2) would quietly give a point at
    // the origin for a missing node, and the readings would then never change.
    ASSERT_EQ(graph.nodePositions().size(), 6);
    const auto nodeX = [&] { return graph.nodePositions().value(2).x(); };
    const auto nodeY = [&] { return graph.nodePositions().value(2).y(); };
    const auto zoom = [&] { return graph.viewport().zoom; };

    Location harbour;
    harbour.name = QStringLiteral("Harbour");
    harbour.mapX = 0.5;
    harbour.mapY = 0.5;
    harbour = db.saveLocation(harbour);
    Internals::setLocations(vm, {harbour});
    WorldMapView map(vm.cast());
    map.resize(800, 600);
    map.show();
    drainEvents();
    // The picture is loaded while events run, so the test waits up to ten seconds for it. Zooming
    // or asking for a pin's point needs the map in place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map.isBusy() && map.hasMap(); }, 10000));
    zoomMapOut(map);
    ASSERT_EQ(map.zoom(), 0.5);

    const qint64 pin = *harbour.id;
    const auto pointAtMap = [&](QPointF at) {
        QWidget* canvas = map.canvas();
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
    };
    const auto pinScale = [&] { return map.pinScaleShown(pin); };
    const auto mouseOnMap = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                                Qt::MouseButtons held) {
        QWidget* canvas = map.canvas();
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
    };
    // Four pixels above the pin's point, measured once at zoom 0.5 and used by the drag row. The
    // hover row asks for the point anew each time.
    const QPointF pinAt = *map.pinPoint(pin) - QPointF(0, 4);
    const auto onGraph = [&]() -> QWidget* { return &graph; };
    const auto onMap = [&]() -> QWidget* { return &map; };
    // In each row the first function after the view makes the named change, the next brings back
    // the state it starts from, and the last reads the value that moves. Fit, for example, is
    // paired with resetViewport, and reset to 100 % with fitToView, so the zoom has somewhere to
    // go.
    const MotionRow rows[] = {
        {"graph: nodes move to the faction layout (x)", Motion::easeInOut(0.35), onGraph,
         [&] { vm.cast().setRelationshipLayoutMode(Mode::group); },
         [&] { vm.cast().setRelationshipLayoutMode(Mode::role); }, nodeX},
        {"graph: nodes move back to the role rings (y)", Motion::easeInOut(0.35), onGraph,
         [&] { vm.cast().setRelationshipLayoutMode(Mode::role); },
         [&] { vm.cast().setRelationshipLayoutMode(Mode::group); }, nodeY},
        {"graph: zoom in eases out", Motion::easeOut(0.15), onGraph, [&] { graph.zoomIn(); },
         [&] { graph.fitToView(); }, zoom},
        {"graph: reset to 100 %", Motion::easeInOut(0.2), onGraph, [&] { click(graph, "zoomReadout"); },
         [&] { graph.fitToView(); }, zoom},
        {"graph: fit", Motion::easeInOut(0.25), onGraph, [&] { click(graph, "fitToView"); },
         [&] { graph.resetViewport(); }, zoom},
        {"map: reset springs back to the whole picture", Motion::spring(0.3, 0.825), onMap,
         [&] { click(map, "resetView"); }, [&] { zoomMapOut(map); }, [&] { return map.zoom(); }},
        {"map: a pin springs into its hovered look", Motion::spring(0.15, 0.825), onMap,
         [&] { pointAtMap(*map.pinPoint(pin) - QPointF(0, 4)); },
         [&] {
             // A corner well away from the pin, which ends the hover.
             pointAtMap({3, 3});
         },
         pinScale, std::nullopt, std::nullopt, 0, true},
        {"map: a pin chosen for placement springs to its selected look", Motion::spring(0.2, 0.825), onMap,
         [&] { map.selectForPlacement(pin); }, [&] { map.setPlacementMode(false); }, pinScale, std::nullopt,
         std::nullopt, 0, true},
        {"map: a dragged pin springs to its lifted look", Motion::spring(0.2, 0.825), onMap,
         [&] {
             // A press followed by a 30 pixel move with the button still held makes the drag. A
             // move event names no button of its own; the held one is passed separately.
             mouseOnMap(QEvent::MouseButtonPress, pinAt, Qt::LeftButton, Qt::LeftButton);
             mouseOnMap(QEvent::MouseMove, pinAt + QPointF(30, 0), Qt::NoButton, Qt::LeftButton);
         },
         [&] {
             // Let go where the press was, then take the pointer off the pin. Hovered, selected
             // and lifted looks are all read through pinScale, so a hover left behind would mix
             // into the reading.
             mouseOnMap(QEvent::MouseButtonRelease, pinAt, Qt::LeftButton, Qt::NoButton);
             pointAtMap({3, 3});
         },
         pinScale},
        {"graph: a node springs into its hovered look",
         Motion::spring(0.2, 0.825),
         onGraph,
         [&] { pointAt(graph, *graph.nodeViewPoint(2)); },
         [&] {
             // The bottom left corner of the canvas, clear of node 2.
             pointAt(graph, {3, graph.canvas()->height() - 3.0});
         },
         [&] { return graph.nodeHover(2); },
         {},
         {},
         0,
         true},
    };
    for (const MotionRow& row : rows) checkMotion(row);
}

TEST_F(CastMotion, ATappedThumbnailEasesToTheChoiceAndAStepShowsItAtOnce) {
    // Starts on the first of three pictures, so a tap on cell 1 raises that one and takes the ring
    // from cell 0. The two rows read one side of the change each.
    ImageCarouselView carousel({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, 0,
                               false);
    carousel.resize(400, 300);
    carousel.show();
    drainEvents();
    const QList<PictureView*> cells = carousel.thumbnails();
    ASSERT_EQ(cells.size(), 3);
    const auto tap = [&](int i) { QTest::mouseClick(cells[i], Qt::LeftButton, {}, QPoint(20, 20)); };
    const MotionRow rows[] = {
        {"carousel: the tapped thumbnail comes up",
         Motion::easeInOut(0.15),
         [&]() -> QWidget* { return &carousel; },
         [&] { tap(1); },
         [&] { tap(0); },
         [&] { return cells[1]->opacity(); },
         {},
         {},
         0,
         true},
        {"carousel: the ring goes from the one left", Motion::easeInOut(0.15),
         [&]() -> QWidget* { return &carousel; }, [&] { tap(1); }, [&] { tap(0); },
         [&] { return cells[0]->ring(); }},
    };
    for (const MotionRow& row : rows) checkMotion(row);

    // No time is advanced after the step, so the full choice and ring can only come from a value
    // written at once. The selected index is asked for rather than assumed, because the rows above
    // have moved it.
    MotionDriver motion;
    carousel.advanceSelection(1);  // the chevron's step is written without an ease
    EXPECT_EQ(carousel.choiceShown(carousel.selection()), 1);
    EXPECT_EQ(cells[carousel.selection()]->ring(), 1);
    for (int i = 0; i < 3; ++i) {
        if (i != carousel.selection()) {
            EXPECT_EQ(cells[i]->opacity(), 0.65);
        }
    }
}

TEST_F(CastMotion, ASecondLayoutChangeMidwayTurnsTheNodesWhereTheyStand) {
    // Held by pointer so the view can be destroyed partway through a change at the end.
    auto graph = std::make_unique<RelationshipGraphView>(vm.cast());
    graph->resize(1000, 700);
    graph->show();
    drainEvents();
    const Graph::Positions rings = graph->nodePositions();
    MotionDriver motion;
    vm.cast().setRelationshipLayoutMode(Mode::group);
    drainEvents();
    // Half of the 0.35 s layout change. The positions must differ from the rings here, or the
    // later comparisons would prove nothing.
    MotionDriver::advance(graph.get(), 175);
    const Graph::Positions midway = graph->nodePositions();
    EXPECT_NE(midway, rings);
    vm.cast().setRelationshipLayoutMode(Mode::role);  // the second click
    drainEvents();
    EXPECT_EQ(graph->nodePositions(), midway);  // no jump
    // A full 350 ms, because the turn back runs for its own whole duration from where the nodes
    // stood.
    MotionDriver::advance(graph.get(), 350);
    EXPECT_EQ(graph->nodePositions(), rings);  // not stuck between the two
    // The window closed in the middle of a change leaves nothing running.
    vm.cast().setRelationshipLayoutMode(Mode::group);
    drainEvents();
    MotionDriver::advance(graph.get(), 100);
    // With 100 of 350 ms gone a clock must still be running; otherwise the zero after the view is
    // destroyed would say nothing about cleanup.
    ASSERT_GT(Motion::Clock::runningEverywhere(), 0);
    graph.reset();
    EXPECT_EQ(Motion::Clock::runningEverywhere(), 0);
}

TEST_F(CastMotion, ALayoutChangeEndsDrawnAsIfItHadJumped) {
    QList<Relationship> ties;
    // A chain 1–2, 2–3 up to 5–6 with intensities 2 to 10, alternating types and one broken tie,
    // so the compared pictures hold lines of several looks.
    for (qint64 i = 1; i <= 5; ++i) {
        Relationship r;
        r.id = i;
        r.characterAId = i;
        r.characterBId = i + 1;
        r.relationshipType = i % 2 ? QStringLiteral("Friend/Ally") : QStringLiteral("Enemy/Rival");
        r.status = i == 3 ? QStringLiteral("Broken") : QStringLiteral("Active");
        r.intensity = i * 2;
        ties.append(r);
    }
    auto shown = shownGraph(ties);
    RelationshipGraphView& graph = *shown;
    const auto picture = [&] { return painted(graph); };
    // The reference is painted with the group layout reached before the driver exists. Going back
    // to role gives the animated run the same start.
    vm.cast().setRelationshipLayoutMode(Mode::group);
    drainEvents();
    const QImage jumped = picture();
    vm.cast().setRelationshipLayoutMode(Mode::role);
    drainEvents();

    MotionDriver motion;
    vm.cast().setRelationshipLayoutMode(Mode::group);
    drainEvents();
    MotionDriver::advance(&graph, 100);
    ASSERT_TRUE(graph.isMoving());
    EXPECT_NE(picture(), jumped);
    // Far beyond the 350 ms the change takes, so the picture is taken at rest.
    MotionDriver::advance(&graph, 2000);
    EXPECT_FALSE(graph.isMoving());
    EXPECT_EQ(picture(), jumped);
}

// The frames of a zoom step draw the lines from pictures; the one it settles on is the graph drawn at
// rest, to the pixel, dashed and dotted lines of every width among them.
TEST_F(CastMotion, AZoomStepEndsDrawnAsIfItHadJumped) {
    const QStringList statuses = {QStringLiteral("Active"), QStringLiteral("Broken"),
                                  QStringLiteral("Estranged"), QStringLiteral("Complicated"),
                                  QStringLiteral("One-Sided")};
    QList<Relationship> ties;
    // The ends are two apart in a ring of six, so no one is tied to themselves: i = 5 joins 5 and
    // 1, i = 6 joins 6 and 2. Intensity runs through 0 to 10, with 0 at i = 11, and each status
    // comes up three times.
    for (qint64 i = 1; i <= 15; ++i) {
        Relationship r;
        r.id = i;
        r.characterAId = (i - 1) % 6 + 1;
        r.characterBId = (i + 1) % 6 + 1;
        r.relationshipType = i % 2 ? QStringLiteral("Friend/Ally") : QStringLiteral("Enemy/Rival");
        r.status = statuses[i % statuses.size()];
        r.intensity = i % 11;
        ties.append(r);
    }
    auto shown = shownGraph(ties);
    RelationshipGraphView& graph = *shown;
    const auto picture = [&] { return painted(graph); };
    graph.zoomIn();
    const QImage jumped = picture();
    // Returns to the starting zoom, so the animated step covers the same distance as the
    // reference.
    graph.zoomOut();

    MotionDriver motion;
    graph.zoomIn();
    ASSERT_TRUE(graph.isMoving());
    // Steps of 16 ms pass the 0.15 s ease after ten frames; the limit of 30 makes a motion that
    // never ends fail instead of hang. Each frame is painted and dropped, so the last picture
    // comes from a view that has drawn its way through the step.
    for (int frame = 0; frame < 30 && graph.isMoving(); ++frame) {
        MotionDriver::advance(&graph, 16);
        picture();
    }
    EXPECT_FALSE(graph.isMoving());
    EXPECT_EQ(picture(), jumped);
}

}  // namespace
