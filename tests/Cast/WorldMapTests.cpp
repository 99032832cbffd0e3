/*
 * Drives the world map and the location gallery with synthetic mouse, wheel, pinch and key events,
 * then checks the result in the database, the view model, the widgets and the message bar. The
 * fixture joins a workspace database, a view model, a fake HTTP server and a message bar. A
 * typical test makes a book with a map picture, adds locations, shows the view and waits for the
 * picture to load before it asks for pin positions. Canvas and default picture are both 800 × 600,
 * so at zoom 1 a stored fraction times the canvas size gives the pixel: (0.25, 0.25) is (200,
 * 150).
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "AIService/ProviderReplies.h"
#include "Platform/ImageStore.h"
#include "Support/FakeHttpServer.h"
#include "Support/FitCheck.h"
#include "Support/LongNames.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/AIGenerateSheet.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/MessageBar.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Holds what the tests share. The views are locals of each test, so they are destroyed before the
// view model they were built on.
class WorldMap : public Workspace {
  protected:
    // The body runs once the members exist, so the bar is attached to the view model before a test
    // can cause a failure. The provider and key are set here so that the generation test has a
    // provider to send its request to.
    WorldMap() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-map-0123456789"));
        aiConfig.saveConfiguration();
        bar.reportFailuresOf(model);
    }

    // A stored location the view model lists.
    Location listed(const QString& name, std::optional<double> x = {}, std::optional<double> y = {},
                    std::optional<LocationType> type = {}) {
        Location l;
        l.name = name;
        l.mapX = x;
        l.mapY = y;
        l.locationType = type;
        // The saved copy replaces the local one because it carries the id that tests dereference
        // as `*harbour.id`.
        l = db.saveLocation(l);
        // The row was written straight through the database, so the view model's list is extended
        // by hand. Without this the views would have no pin or card for it.
        QList<Location> all = model.cast().locations();
        all.append(l);
        Internals::setLocations(model, all);
        return l;
    }

    // A selected book whose stored map is `size` (none when empty).
    Manuscript book(const QString& title, QSize size = {800, 600}) {
        const Manuscript m = manuscript(title);
        // Clears a map file that may already lie under this book's id, so that a book asked for
        // without a picture really has none.
        QFile::remove(ImageStore::worldMapPath(*m.id));
        // An argument of `{}` is a default QSize, whose sides are -1, and isEmpty() holds for it.
        // It does not fall back to the 800 × 600 default, which applies when the argument is left
        // out.
        if (!size.isEmpty()) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            // The title names the source file, so books with different titles in one test do not
            // overwrite each other's picture.
            const QString file = picked.filePath(title + QStringLiteral(".png"));
            picture.save(file);
            EXPECT_TRUE(ImageStore::storeWorldMap(*m.id, file).refusal.isEmpty());
        }
        return m;
    }

    // The map alone, 800 × 600 of canvas, its picture loaded.
    std::unique_ptr<WorldMapView> showMap() {
        // The view takes the canvas size the pixel numbers in the tests rest on. A test that opens
        // the side panel has to widen the view again to get the same canvas.
        auto view = std::make_unique<WorldMapView>(model.cast());
        view->resize(800, 600);
        view->show();
        waitFor(*view);
        return view;
    }
    static void waitFor(WorldMapView& view) {
        drainEvents();  // a new book is seen on the next turn
        // Right after a book is selected the view may not be busy yet, and without the turn above
        // this wait could end before loading began. The last drain lets work queued by the
        // finished load run before the caller looks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isBusy(); }, 10000));
        drainEvents();
    }

    // Reads both coordinates from the table itself, not from the view model, so a move that
    // changed only memory does not pass. Reals get three decimals, as in "0.500,0.750", a missing
    // value gives "NULL", and a value of any other storage type gives "?".
    QString position(qint64 id) {
        return db.queue().read([&](Database& d) {
            const auto text = [](const SqlValue& v) {
                if (std::holds_alternative<std::monostate>(v)) return QStringLiteral("NULL");
                if (const auto* real = std::get_if<double>(&v)) return QString::number(*real, 'f', 3);
                return QStringLiteral("?");
            };
            return QString(
                text(d.scalar(QStringLiteral(R"(SELECT "map_x" FROM "locations" WHERE "id" = ?)"), {id})) +
                QStringLiteral(",") +
                text(d.scalar(QStringLiteral(R"(SELECT "map_y" FROM "locations" WHERE "id" = ?)"), {id})));
        });
    }

    // A press, moves in steps, and a release.
    static void drag(QWidget* canvas, QPointF from, QPointF to) {
        // The press and release are rounded to whole pixels while the moves keep their fractions.
        // From (200, 150) to (400, 450) the moves land on (250, 225), (300, 300), (350, 375) and
        // (400, 450), so the last move is already at the drop point.
        QTest::mousePress(canvas, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 4; ++i) {
            const QPointF at = from + (to - from) * i / 4;
            // A move during a drag has no button of its own but reports the left one as held. That
            // held button is what separates it from the moves sent by hover().
            QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             {});
            QCoreApplication::sendEvent(canvas, &move);
        }
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to.toPoint());
        // Work the release has queued runs here, so callers can read the stored position at once.
        drainEvents();
    }
    // No button is held, so this is plain pointer travel. The event is delivered directly and
    // nothing is drained afterwards, so checks that follow at once see what the move handler
    // itself did.
    static void hover(QWidget* canvas, QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(canvas, &move);
    }

    template <class W>
    static W* child(QWidget& parent, const char* name) {
        // Finds a descendant by type and object name together; a widget of another class with the
        // same name does not match. The failure is recorded with EXPECT because gtest's ASSERT
        // cannot be used in a function that returns a value.
        auto* found = parent.findChild<W*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // The declaration order matters. The server must exist before the service, whose endpoints are
    // built from its URL, and the service before the view model, which holds a pointer to it.
    // Destruction runs the other way round, so the view model goes before the service it points
    // to.
    QTemporaryDir picked;
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    // The clock is read through the fixture at each call, so a change a test makes to it later is
    // seen.
    ContentViewModel model{db, &service, [this] { return clock; }};
    MessageBar bar;
};

}  // namespace

TEST_F(WorldMap, DragsStoreOnlyTheMapPosition) {
    const Manuscript m = book(QStringLiteral("Book"));
    Internals::setSelectedManuscript(model, m);
    const Location harbour = listed(QStringLiteral("Harbour"), 0.25, 0.25, LocationType::town);
    const Location keep = listed(QStringLiteral("Keep"));
    auto map = showMap();
    QWidget* canvas = map->canvas();
    ASSERT_TRUE(map->hasMap());
    // 0.25 of 800 and 0.25 of 600. This pins down the mapping the literal pixel positions below
    // depend on.
    ASSERT_EQ(*map->pinPoint(*harbour.id), QPointF(200, 150));

    // A placed pin dropped on the picture: only map_x, map_y change.
    drag(canvas, {200, 150}, map->canvasPoint(0.5, 0.75));
    // The drop point is (400, 450), which is 0.5 of the width and 0.75 of the height.
    EXPECT_EQ(position(*harbour.id), "0.500,0.750");
    EXPECT_EQ(model.cast().locations().first().name, "Harbour");
    EXPECT_EQ(model.cast().locations().first().locationType, LocationType::town);

    // A dock pin dropped off the picture writes nothing; dropped on it, it is placed.
    const QPointF slot = *map->pinPoint(*keep.id);
    map->resetView();
    map->resize(800, 600);
    const auto zoomOut = [&] {
        // Four notches of 120 towards zooming out, with Ctrl held, halve the zoom. The pointer is
        // at the canvas centre, so the picture shrinks evenly around it.
        QWheelEvent wheel({400, 300}, canvas->mapToGlobal(QPointF(400, 300)), {}, {0, -480}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &wheel);
    };
    zoomOut();  // the picture now leaves a margin to drop into
    // The picture now covers x 200 to 600 and y 150 to 450. The point (20, 20) is therefore off
    // it, and `canvasPoint(0.1, 0.2)` is (240, 210). The dock slot taken before the zoom is still
    // used as the start of the drag, so dock pins must not move with the zoom.
    ASSERT_EQ(map->zoom(), 0.5);
    drag(canvas, slot, {20, 20});
    EXPECT_EQ(position(*keep.id), "NULL,NULL");
    drag(canvas, slot, map->canvasPoint(0.1, 0.2));
    EXPECT_EQ(position(*keep.id), "0.100,0.200");

    // A placed pin dropped off the picture goes back to the dock.
    drag(canvas, *map->pinPoint(*harbour.id), {20, 20});
    EXPECT_EQ(position(*harbour.id), "NULL,NULL");
    // Dropping a pin off the picture is an ordinary action, so none of these drags may leave an
    // error behind.
    EXPECT_TRUE(model.error() == nullptr);
}

TEST_F(WorldMap, APinDragNeverPansAndASmallMoveIsAClick) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location harbour = listed(QStringLiteral("Harbour"), 0.5, 0.5);
    auto map = showMap();
    // Counts the clicks that choose a location. The count must be 1 after the small move and stay
    // there through the real drag and the pan.
    QSignalSpy chosen(map.get(), &WorldMapView::locationChosen);

    drag(map->canvas(), {400, 300}, {403, 300});  // under the 4-px threshold
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_EQ(position(*harbour.id), "0.500,0.500");

    // (600, 450) is 0.75 of each side. The pan is checked as well, because a pin drag that also
    // moved the map would put the pin under the pointer for the wrong reason.
    drag(map->canvas(), {400, 300}, {600, 450});
    EXPECT_EQ(map->pan(), QPointF());
    EXPECT_EQ(position(*harbour.id), "0.750,0.750");

    drag(map->canvas(), {100, 500}, {150, 470});  // off every pin: the map pans
    // The pan is the pointer's own travel: 150 - 100 across and 470 - 500 down.
    EXPECT_EQ(map->pan(), QPointF(50, -30));
    EXPECT_EQ(chosen.size(), 1);
}

// Escape during a drag takes it back: the pin stays where it is stored and the release stores nothing;
// a pan springs back to where it started.
TEST_F(WorldMap, EscapeDuringADragTakesItBack) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location harbour = listed(QStringLiteral("Harbour"), 0.25, 0.25);
    auto map = showMap();
    QWidget* canvas = map->canvas();
    // Unlike drag(), this sends a single held move without a release, so Escape can arrive while
    // the button is still down.
    const auto moveHeld = [&](QPointF at) {
        QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &move);
    };
    // The first start is the pin itself and the second is bare map, so the same gesture is tried
    // once as a pin drag and once as a pan.
    for (const QPointF from : {QPointF(200, 150), QPointF(500, 400)}) {
        SCOPED_TRACE(from.x());
        QTest::mousePress(canvas, Qt::LeftButton, {}, from.toPoint());
        moveHeld(from + QPointF(40, 40));
        moveHeld(from + QPointF(120, 80));
        // A location is being dragged in the first round only. In the second the map itself moves,
        // and no location may be reported.
        EXPECT_EQ(map->draggingLocation().has_value(), from == QPointF(200, 150));
        QTest::keyClick(canvas, Qt::Key_Escape);
        EXPECT_FALSE(map->draggingLocation());
        EXPECT_EQ(map->pan(), QPointF());
        // The button comes up 120 px right and 80 px down of the press, far enough that a drag
        // still alive would store a new position.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, (from + QPointF(120, 80)).toPoint());
        drainEvents();
        EXPECT_EQ(position(*harbour.id), "0.250,0.250");
        // This also covers the pan after the release: a map left shifted would move the pin away
        // from (200, 150).
        EXPECT_EQ(*map->pinPoint(*harbour.id), QPointF(200, 150));
    }
}

TEST_F(WorldMap, ClickToPlaceKeepsTheLocationChosen) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    // The name holds markup characters on purpose, so that the list and the hint show whether they
    // treat it as plain text.
    const Location keep = listed(QStringLiteral("<b>Keep</b> & *co*"));
    auto map = showMap();
    QWidget* canvas = map->canvas();

    QTest::mouseClick(child<QPushButton>(*map, "placeMarkers"), Qt::LeftButton);
    ASSERT_TRUE(map->isPlacementMode());
    map->resize(800 + 230, 600);  // the panel takes its width beside the canvas
    drainEvents();
    // The click positions below are divided by this size, so a panel of another width would break
    // them; hence the stop here.
    ASSERT_EQ(canvas->size(), QSize(800, 600));
    auto* list = child<QListView>(*map, "placementList");
    QStringList rows;
    for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
    // The section heading is a row of the list's model like the location itself. The location is
    // therefore at row 1, which is the row clicked next.
    EXPECT_EQ(rows, (QStringList{"NOT ON MAP", "<b>Keep</b> & *co*"}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(1, 0)).center());
    // The selection must hold before the canvas is clicked, as it decides which location the click
    // places.
    ASSERT_EQ(map->selectedForPlacement(), keep.id);
    // The name shows as typed.
    EXPECT_EQ(child<QLabel>(*map, "placementHint")->text(),
              "Click map to place <b>&lt;b&gt;Keep&lt;/b&gt; &amp; *co*</b>");

    // 200 of 800 and 450 of 600 give 0.25 and 0.75.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(200, 450));
    EXPECT_EQ(position(*keep.id), "0.250,0.750");
    // Placing does not use up the choice. The next click moves the same location instead of
    // needing a new pick from the list.
    EXPECT_EQ(map->selectedForPlacement(), keep.id);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(600, 150));  // again: it moves
    EXPECT_EQ(position(*keep.id), "0.750,0.250");
    drainEvents();
    rows.clear();
    for (int r = 0; r < list->model()->rowCount(); ++r) rows << list->model()->index(r, 0).data().toString();
    // The heading has changed and the empty section's heading is gone, so a section without
    // locations takes no row.
    EXPECT_EQ(rows, (QStringList{"ON MAP", "<b>Keep</b> & *co*"}));

    // Leaving placement mode drops the chosen location too, so a later click on the canvas has
    // nothing left to place.
    QTest::mouseClick(child<QPushButton>(*map, "placementDone"), Qt::LeftButton);
    EXPECT_FALSE(map->isPlacementMode());
    EXPECT_FALSE(map->selectedForPlacement());
}

TEST_F(WorldMap, AFailedMoveLeavesThePinWhereStoredAndTellsTheBar) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location harbour = listed(QStringLiteral("Harbour"), 0.25, 0.25);
    auto map = showMap();
    // Writes are refused only after the location is stored and shown, because listed() itself
    // writes to this table.
    refuseWrites("locations");

    drag(map->canvas(), {200, 150}, {600, 450});
    EXPECT_EQ(position(*harbour.id), "0.250,0.250");
    // The pin must return to its stored point, not stay at the drop point, so that the map does
    // not show a position the database lacks.
    EXPECT_EQ(*map->pinPoint(*harbour.id), QPointF(200, 150));
    EXPECT_FALSE(map->draggingLocation());
    // The text reaches the bar through the view model, whose failures the fixture's constructor
    // told the bar to report.
    EXPECT_TRUE(bar.text().contains(QStringLiteral("refused"))) << bar.text().toStdString();
}

TEST_F(WorldMap, OutOfRangePositionsWaitInTheDockUntilPlaced) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    // Both values lie outside 0 to 1. The next location has a valid x but no y, which is not
    // enough for a place on the map either.
    const Location imported = listed(QStringLiteral("Imported"), 1.5, -0.2);
    const Location half = listed(QStringLiteral("Half"), 0.5, std::nullopt);
    auto map = showMap();
    ASSERT_TRUE(map->pinPoint(*imported.id));
    EXPECT_GT(map->pinPoint(*imported.id)->y(), 500);  // in the dock
    EXPECT_GT(map->pinPoint(*half.id)->y(), 500);
    EXPECT_EQ(position(*imported.id), "1.500,-0.200");  // kept until placed

    QTest::mouseClick(child<QPushButton>(*map, "placeMarkers"), Qt::LeftButton);
    auto* list = child<QListView>(*map, "placementList");
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "NOT ON MAP");
    // One heading and two locations. With neither placed there is no second heading.
    EXPECT_EQ(list->model()->rowCount(), 3);
}

TEST_F(WorldMap, ZoomGoesOnFromWhereItStoodAndResets) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    auto map = showMap();
    QWidget* canvas = map->canvas();
    // Sends a two-finger pinch step at the canvas centre. The value is the change relative to the
    // present zoom, not a zoom level.
    const auto pinch = [&](double value) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  {400, 300}, {400, 300}, canvas->mapToGlobal(QPointF(400, 300)), value, {},
                                  0);
        QCoreApplication::sendEvent(canvas, &event);
    };
    pinch(0.5);
    pinch(0.5);
    // Each step multiplies by 1 + 0.5, so two give 1.5 × 1.5 = 2.25. Adding the steps up would
    // give 2.
    EXPECT_DOUBLE_EQ(map->zoom(), 2.25);
    pinch(10);
    // 2.25 × 11 would be 24.75, so the zoom stops at its upper limit of 5.
    EXPECT_EQ(map->zoom(), 5);

    // Ctrl+wheel zooms about the pointer: the picture's point under it stays.
    map->resetView();
    const QPointF at(200, 150);
    QWheelEvent wheel(at, canvas->mapToGlobal(at), {}, {0, 480}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(canvas, &wheel);
    // Four notches double the zoom, the reverse of the -480 that halves it in the drag test.
    EXPECT_EQ(map->zoom(), 2);
    EXPECT_EQ(map->canvasPoint(0.25, 0.25), at);

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
    // Zooming about a point away from the centre has shifted the picture, so Ctrl+0 has both a
    // zoom and a pan to undo.
    EXPECT_EQ(map->zoom(), 1);
    EXPECT_EQ(map->pan(), QPointF());
}

TEST_F(WorldMap, EachBookShowsItsOwnMapAndNoBookCannotTakeOne) {
    const Manuscript first = book(QStringLiteral("First"), {800, 600});
    // The size differs from the first book's, so a picture left over from the other book would
    // show in `mapSize()`.
    const Manuscript second = book(QStringLiteral("Second"), {600, 1200});
    const Manuscript bare = book(QStringLiteral("Bare"), {});
    listed(QStringLiteral("Harbour"));
    auto map = showMap();
    // No book is selected yet. A map is stored for a book, so without one there is nothing to show
    // and both upload buttons stay disabled.
    EXPECT_FALSE(map->hasMap());
    EXPECT_FALSE(child<QPushButton>(*map, "uploadMap")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(*map, "uploadMapImage")->isEnabled());
    EXPECT_TRUE(child<QLabel>(*map, "noManuscriptNote")->isVisible());
    // An unplaced location is counted even though there is neither a book nor a map.
    EXPECT_EQ(child<QLabel>(*map, "readyToPlace")->text(), "1 location ready to place");

    Internals::setSelectedManuscript(model, first);
    waitFor(*map);
    EXPECT_EQ(map->mapSize(), QSize(800, 600));
    EXPECT_EQ(child<QPushButton>(*map, "uploadMap")->text(), "Change Map");
    Internals::setSelectedManuscript(model, second);
    waitFor(*map);
    EXPECT_EQ(map->mapSize(), QSize(600, 1200));
    // Going from a book with a map to one without must drop the old picture. The buttons now work,
    // since a book is there to take a map.
    Internals::setSelectedManuscript(model, bare);
    waitFor(*map);
    EXPECT_FALSE(map->hasMap());
    EXPECT_TRUE(child<QWidget>(*map, "uploadPrompt")->isVisible());
    EXPECT_TRUE(child<QPushButton>(*map, "uploadMapImage")->isEnabled());
}

TEST_F(WorldMap, AChosenMapIsStoredOrRefusedInTheBar) {
    const Manuscript m = book(QStringLiteral("Book"), {});
    Internals::setSelectedManuscript(model, m);
    auto map = showMap();

    // The file has a picture's extension but holds plain text, so a check of the name alone would
    // let it through.
    QFile text(picked.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("words");
    text.close();
    map->chooseMapFile(text.fileName());
    waitFor(*map);
    EXPECT_FALSE(map->hasMap());
    EXPECT_TRUE(bar.text().contains(QStringLiteral("not a picture"))) << bar.text().toStdString();

    QImage picture(QSize(640, 400), QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(picked.filePath(QStringLiteral("map.png")));
    map->chooseMapFile(picked.filePath(QStringLiteral("map.png")));
    waitFor(*map);
    // The new picture has its own size, which shows that it was loaded and not just copied into
    // the store.
    EXPECT_EQ(map->mapSize(), QSize(640, 400));
    EXPECT_TRUE(QFile::exists(ImageStore::worldMapPath(*m.id)));
    // The refusal no longer holds once a good map is stored.
    EXPECT_TRUE(bar.isHidden()) << bar.text().toStdString();
    EXPECT_TRUE(model.error() == nullptr);

    // A failure met after the refusal is still the writer's when a good map follows.
    map->chooseMapFile(text.fileName());
    waitFor(*map);
    // The refusal has to be showing first, so that the failed write below has an older message to
    // take over from.
    ASSERT_FALSE(bar.isHidden());
    const Location harbour = listed(QStringLiteral("Harbour"), 0.25, 0.25);
    // Lets the map take in the new location, because its pin point is dereferenced in the drag
    // below.
    drainEvents();
    refuseWrites("locations");
    drag(map->canvas(), *map->pinPoint(*harbour.id), map->canvasPoint(0.75, 0.75));
    ASSERT_TRUE(bar.text().contains(QStringLiteral("refused"))) << bar.text().toStdString();
    map->chooseMapFile(picked.filePath(QStringLiteral("map.png")));
    waitFor(*map);
    // The good map clears its own earlier refusal, not whatever the bar shows. By now the bar
    // holds the failed write, which a stored map does not settle.
    EXPECT_FALSE(bar.isHidden());
    EXPECT_TRUE(bar.text().contains(QStringLiteral("refused"))) << bar.text().toStdString();
}

// Dropped anywhere, a pin leaves no card behind: the card is the pin's under the pointer, and goes
// when the pointer leaves it.
TEST_F(WorldMap, AfterADropThePinsCardLeavesWithThePointer) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location harbour = listed(QStringLiteral("Harbour"), 0.25, 0.25);
    const Location keep = listed(QStringLiteral("Keep"));
    auto map = showMap();
    QWidget* canvas = map->canvas();
    // The targets are worked out once, before the first drag. That holds because the test neither
    // pans nor zooms, so a fraction keeps its pixel throughout.
    const struct {
        const char* what;
        qint64 id;
        QPointF to;
        const char* stored;
    } drops[] = {
        {"a placed pin moved", *harbour.id, map->canvasPoint(0.75, 0.75), "0.750,0.750"},
        {"a dock pin placed", *keep.id, map->canvasPoint(0.5, 0.25), "0.500,0.250"},
        {"a placed pin moved back onto its card's place", *harbour.id, map->canvasPoint(0.25, 0.25),
         "0.250,0.250"},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        // Asked for anew each round: the third drop begins where the first one left the harbour.
        const QPointF from = *map->pinPoint(d.id);
        hover(canvas, from);
        ASSERT_EQ(map->hoveredLocation(), d.id);
        EXPECT_EQ(map->hoverCardShown(), 1.0);
        drag(canvas, from, d.to);
        EXPECT_EQ(position(d.id), d.stored);

        // (0.1, 0.9) is (80, 540), a spot off every pin, as the next check confirms.
        hover(canvas, map->canvasPoint(0.1, 0.9));
        EXPECT_FALSE(map->hoveredLocation());
        EXPECT_EQ(map->hoverCardShown(), 0.0);
        // The dropped pin brings its card back under the pointer, and takes it away again.
        hover(canvas, *map->pinPoint(d.id));
        EXPECT_EQ(map->hoveredLocation(), d.id);
        EXPECT_EQ(map->hoverCardShown(), 1.0);
        hover(canvas, map->canvasPoint(0.1, 0.9));
        EXPECT_EQ(map->hoverCardShown(), 0.0);
    }
}

// A long name or description on a pin's hover card is cut to the card's lines and shows whole on hover
// of the card.
TEST_F(WorldMap, APinsCardShowsACutNameWholeOnHover) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    for (const QString& name : longNames()) {
        SCOPED_TRACE(name.toStdString());
        Location place = listed(name, 0.5, 0.5);
        place.description = name + u' ' + name + u' ' + name;
        place = db.saveLocation(place);
        // The list is replaced, not extended, so each round shows a single pin at the centre
        // instead of a pile from the earlier rounds.
        Internals::setLocations(model, {place});
        auto map = showMap();
        hover(map->canvas(), *map->pinPoint(*place.id));
        ASSERT_EQ(map->hoverCardShown(), 1.0);
        // The count is taken before the texts are examined and must rise. Otherwise an empty
        // problem list could mean that no cut text was met at all.
        const int elided = paintedTally().elided;
        const QStringList problems = paintedTextProblems(map.get());
        EXPECT_GT(paintedTally().elided, elided);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    }
}

// A pin near the top of the map shows its card over the floating toolbar, and the card stays while the
// pointer moves from the pin onto it, so its cut name can be read whole there, as at the pin itself.
TEST_F(WorldMap, APinsCardNearTheTopLiesOverTheToolbarAndStaysUnderThePointer) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    // On the 800 × 600 canvas the pin stands at (744, 18), close to both the top and the right
    // edge.
    Location place = listed(longNames().at(0) + u' ' + longNames().at(1), 0.93, 0.03);
    place.description = longNames().at(2);
    place = db.saveLocation(place);
    Internals::setLocations(model, {place});
    auto map = showMap();
    QWidget* canvas = map->canvas();
    auto* toolbar = child<QWidget>(*map, "mapToolbar");
    const QPointF pin = *map->pinPoint(*place.id);
    // Taken before the hover, as the picture to compare with: toolbar showing, no card.
    const QImage without = canvas->grab().toImage();
    hover(canvas, pin);
    ASSERT_EQ(map->hoverCardShown(), 1.0);
    const QSizeF size = hoverCardSize(place);
    // The card's centre would lie 55 px above the pin, here at y = -37, so it is pushed back to
    // keep 4 px from the canvas edges. This repeats the card's placement, so a change there has to
    // be made here too.
    QPointF topLeft = pin + QPointF(0, -55) - QPointF(size.width() / 2, size.height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), 4.0, canvas->width() - size.width() - 4));
    topLeft.setY(std::clamp(topLeft.y(), 4.0, canvas->height() - size.height() - 4));
    const QRect card = QRectF(topLeft, size).toRect();
    // The part of the card that lies over the toolbar, with 8 px taken off each side so the card's
    // edges do not count.
    const QRect under = card.adjusted(8, 8, -8, -8) & toolbar->geometry();
    // With no overlap the pixel comparison below would have nothing to compare.
    ASSERT_FALSE(under.isEmpty());
    const QImage with = canvas->grab().toImage();
    int changed = 0;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y);
    // Each differing pixel adds one. Half is enough, because card and toolbar may share some
    // colours, while a card hidden behind the toolbar would change next to nothing.
    EXPECT_GT(changed, under.width() * under.height() / 2) << "the toolbar hides the card";

    const QPoint onCard = card.center();
    // The card's centre is well off the pin, so the hover must now be held by the card itself.
    hover(canvas, onCard);
    EXPECT_EQ(map->hoveredLocation(), place.id);
    EXPECT_EQ(map->hoverCardShown(), 1.0);
    EXPECT_TRUE(paintedTextProblems(map.get()).isEmpty());
    hover(canvas, map->canvasPoint(0.1, 0.9));
    EXPECT_EQ(map->hoverCardShown(), 0.0);
}

// The wheel turned with the pointer resting on a pin moves the map under it: the pin's card leaves with
// the pin, the pin the wheel brings under the pointer takes the hover, and the click that follows opens
// that one.
TEST_F(WorldMap, TheWheelUnderARestingPointerMovesTheHoverWithThePins) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location lower = listed(QStringLiteral("Harbour"), 0.5, 0.6);
    const Location upper = listed(QStringLiteral("Keep"), 0.5, 0.4);
    auto map = showMap();
    QWidget* canvas = map->canvas();
    std::optional<qint64> chosen;
    QObject::connect(map.get(), &WorldMapView::locationChosen, [&](qint64 id) { chosen = id; });
    const QPointF rest = *map->pinPoint(*lower.id);
    hover(canvas, rest);
    ASSERT_EQ(map->hoveredLocation(), lower.id);
    // The pins are 0.2 of 600 apart, which is 120 px.
    const double apart = rest.y() - map->pinPoint(*upper.id)->y();
    // Each notch moves the map 40 px; turned towards the writer, the picture comes down.
    const struct {
        // The first turn moves the map 40 px and leaves bare map under the pointer. The second is
        // 120 / 40 - 1 = 2 notches, which brings the upper pin down the remaining 80 px.
        int notches;
        std::optional<qint64> under;
    } turns[] = {{1, std::nullopt}, {int(std::round(apart / 40)) - 1, upper.id}};
    for (const auto& t : turns) {
        // No Ctrl here, so the wheel moves the map instead of zooming it. The pointer itself gets
        // no move event; the hover has to follow from the wheel alone.
        QWheelEvent wheel(rest, canvas->mapToGlobal(rest), {}, {0, 120 * t.notches}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &wheel);
        drainEvents();
        EXPECT_EQ(map->hoveredLocation(), t.under) << t.notches;
        EXPECT_EQ(map->hoverCardShown(), t.under ? 1.0 : 0.0) << t.notches;
    }
    // Confirms that the upper pin has arrived at the resting point, so the click is a fair test of
    // which pin it opens.
    ASSERT_LT(std::abs(map->pinPoint(*upper.id)->y() - rest.y()), 16);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, rest.toPoint());
    EXPECT_EQ(chosen, upper.id);
}

// The pointer travels from a pin up to its card to read the card's cut texts whole: the card stays on
// every step of the way, at the map's first zoom and zoomed out, where the small pin stands well below
// its card.
TEST_F(WorldMap, APinsCardStaysWhileThePointerTravelsFromThePinOntoIt) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    Location place = listed(longNames().at(0), 0.5, 0.6);
    place.description = longNames().at(2);
    place = db.saveLocation(place);
    Internals::setLocations(model, {place});
    auto map = showMap();
    QWidget* canvas = map->canvas();
    // Zero notches leave the map at its first zoom; minus eight zoom it out.
    for (const int notches : {0, -8}) {
        const QPointF away = map->canvasPoint(0.1, 0.9);
        // The pointer leaves the pin before zooming, so each round starts without a card from the
        // one before.
        hover(canvas, away);
        QWheelEvent wheel(away, canvas->mapToGlobal(away), {}, {0, 120 * notches}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &wheel);
        drainEvents();
        // Read after the wheel, because zooming about a point away from the pin moves the pin.
        const QPointF pin = *map->pinPoint(*place.id);
        hover(canvas, pin);
        ASSERT_EQ(map->hoveredLocation(), place.id);
        // The card's centre lies 55 px above the pin, so the path ends inside the card. It goes
        // one pixel at a time, so that even a narrow gap between pin and card would lose the hover
        // and stop the test.
        for (int up = 1; up <= 55; ++up) {
            hover(canvas, pin - QPointF(0, up));
            ASSERT_EQ(map->hoveredLocation(), place.id)
                << notches << " notches, " << up << " px above the pin";
        }
        EXPECT_EQ(map->hoverCardShown(), 1.0);
    }
}

TEST_F(WorldMap, LegendAndFilterFollowThePinsInView) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    listed(QStringLiteral("Mill"), 0.1, 0.1, LocationType::village);
    listed(QStringLiteral("Capital"), 0.2, 0.2, LocationType::city);
    listed(QStringLiteral("Marches"), 0.3, 0.3, LocationType::region);
    auto map = showMap();
    map->legend()->setExpanded(true);
    // The order differs from the one in which the locations were added, so the legend does not
    // simply follow the list.
    EXPECT_EQ(map->legend()->rows(), (QStringList{"City", "Region", "Village"}));

    auto* filter = child<QPushButton>(*map, "filterPins");
    EXPECT_EQ(filter->text(), "Filter");
    QTest::mouseClick(filter, Qt::LeftButton);
    auto* popover = map->findChild<FilterPopoverView*>();
    ASSERT_TRUE(popover && popover->isVisible());
    QTest::mouseClick(child<QPushButton>(*popover, "noTypes"), Qt::LeftButton);
    EXPECT_EQ(filter->text(), "Filtered");
    // The three pins are still stored. The legend counts what the filter lets through, and so says
    // there are none.
    EXPECT_EQ(map->legend()->rows(), (QStringList{"No pins placed yet."}));
    QTest::mouseClick(child<QPushButton>(*popover, "allTypes"), Qt::LeftButton);
    EXPECT_EQ(filter->text(), "Filter");
}

// A pin of a new type once left the legend sized for no rows: an empty box, its rows 0 px high.
TEST_F(WorldMap, TheLegendTakesTheSizeOfItsRowsWhenANewTypeArrives) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    listed(QStringLiteral("Mill"), 0.1, 0.1, LocationType::village);
    auto map = showMap();
    MapLegendView* legend = map->legend();
    // Compares the legend and its visible parts with the size each asks for. A part squeezed to
    // nothing fails here even though its text is correct.
    const auto everyPartHasItsRoom = [&](const char* state) {
        EXPECT_GE(legend->height(), legend->sizeHint().height()) << state;
        EXPECT_GE(legend->width(), legend->sizeHint().width()) << state;
        for (QWidget* part : legend->findChildren<QWidget*>()) {
            // Hidden parts are left out because a layout gives them no room.
            if (part->isHidden()) continue;
            EXPECT_GE(part->height(), part->sizeHint().height())
                << state << " " << part->metaObject()->className();
            EXPECT_TRUE(legend->rect().contains(part->geometry())) << state;
        }
    };
    // In the first round a region arrives while the legend is collapsed, and it is then opened
    // through its button. In the second a city arrives while it is open.
    for (const bool expanded : {false, true}) {
        legend->setExpanded(expanded);
        drainEvents();
        listed(expanded ? QStringLiteral("Capital") : QStringLiteral("Marches"), expanded ? 0.2 : 0.3, 0.3,
               expanded ? LocationType::city : LocationType::region);
        drainEvents();
        everyPartHasItsRoom(expanded ? "expanded" : "collapsed");
        if (!expanded) {
            auto* open = child<QAbstractButton>(*legend, "expandLegend");
            ASSERT_TRUE(open);
            // The button must be wide enough for its icon and its whole text side by side.
            EXPECT_GE(open->width(),
                      open->fontMetrics().horizontalAdvance(open->text()) + open->iconSize().width());
            QTest::mouseClick(open, Qt::LeftButton);
            drainEvents();
            everyPartHasItsRoom("opened");
            EXPECT_EQ(legend->rows(), (QStringList{"Region", "Village"}));
        }
    }
    EXPECT_EQ(legend->rows(), (QStringList{"City", "Region", "Village"}));
}

TEST_F(WorldMap, GalleryShowsTheGridTheMapOrTheDossier) {
    auto view = std::make_unique<LocationGridView>(model.cast());
    view->resize(1000, 700);
    view->show();
    drainEvents();
    // There are no locations yet, so the gallery starts with the empty state in place of cards.
    EXPECT_TRUE(child<QWidget>(*view, "emptyState")->isVisible());
    QTest::mouseClick(child<QPushButton>(*view, "mapMode"), Qt::LeftButton);
    drainEvents();
    ASSERT_TRUE(view->map() && view->map()->isVisible());
    EXPECT_TRUE(child<QWidget>(*view->map(), "uploadPrompt")->isVisible());
    EXPECT_FALSE(child<QComboBox>(*view, "sortBy")->isVisible());

    // "New Location" in map mode opens its dossier; closing it returns to the map.
    QTest::mouseClick(child<QPushButton>(*view, "newLocation"), Qt::LeftButton);
    drainEvents();
    ASSERT_TRUE(view->dossier() && view->dossier()->isVisible());
    EXPECT_EQ(view->dossier()->location().name, "New Location");
    QTest::mouseClick(child<QPushButton>(*view->dossier(), "closeDossier"), Qt::LeftButton);
    drainEvents();
    // Closing the dossier clears the selection in the view model, not just the page.
    EXPECT_FALSE(model.cast().selectedLocationId());
    EXPECT_TRUE(view->map()->isVisible());

    // The sidebar's entry over a dossier in map mode: the grid, nothing open, the search kept.
    QTest::keyClicks(child<QLineEdit>(*view, "searchText"), QStringLiteral("new"));
    // Opens the dossier again while the gallery is still in map mode, so the reset has both an
    // open page and a mode to undo.
    model.cast().setSelectedLocationId(model.cast().locations().first().id);
    drainEvents();
    // A fresh id makes the token differ from the last one, so the gallery sees a change even if
    // the sidebar's entry is chosen twice in a row.
    model.cast().setLocationsResetToken(QUuid::createUuid());
    drainEvents();
    EXPECT_EQ(view->viewMode(), LocationViewMode::grid);
    EXPECT_FALSE(model.cast().selectedLocationId());
    EXPECT_TRUE(view->grid()->isVisible());
    EXPECT_EQ(view->searchText(), "new");
}

// A place made from the keyboard shows its page with the keyboard on its Edit, not on the button that
// made it, in the grid and on the map alike; Return there opens the form in the name.
TEST_F(WorldMap, ANewLocationTakesTheKeyboardToItsPage) {
    auto view = std::make_unique<LocationGridView>(model.cast());
    view->resize(1000, 700);
    view->show();
    view->activateWindow();
    // Keyboard focus belongs to the active window, so without this wait `focusWidget()` could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    drainEvents();
    qsizetype made = 0;
    for (const char* maker : {"createLocation", "newLocation"}) {
        SCOPED_TRACE(maker);
        auto* make = child<QPushButton>(*view, maker);
        // Focus is put on the button and Space presses it, as a person without a mouse would.
        make->setFocus(Qt::TabFocusReason);
        QTest::keyClick(make, Qt::Key_Space);
        drainEvents();
        ASSERT_TRUE(view->dossier() && view->dossier()->isVisible());
        // One location more each round: 1 after the first button, 2 after the second.
        EXPECT_EQ(model.cast().locations().size(), ++made);
        QWidget* edit = child<QPushButton>(*view->dossier(), "editLocation");
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->dossier()->editView() != nullptr; }, 2000));
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*view->dossier()->editView(), "nameField"));
        // On to the map, which closes the page, for the toolbar's button.
        QTest::mouseClick(child<QPushButton>(*view, "mapMode"), Qt::LeftButton);
        drainEvents();
    }
}

TEST_F(WorldMap, LeavingAnOpenLocationFormStoresItOrSaysWhyNot) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location mill = listed(QStringLiteral("Mill"));
    const Location quay = listed(QStringLiteral("Quay"));
    std::unique_ptr<LocationGridView> view;
    // Builds a new gallery for every case, with Mill's form open in it. It is void, so its ASSERTs
    // can end the lambda, though not the test around it.
    const auto editMill = [&] {
        view = std::make_unique<LocationGridView>(model.cast());
        view->resize(1000, 700);
        view->show();
        model.cast().setSelectedLocationId(mill.id);
        drainEvents();
        ASSERT_TRUE(view->dossier());
        QTest::mouseClick(child<QPushButton>(*view->dossier(), "editLocation"), Qt::LeftButton);
        ASSERT_TRUE(view->dossier()->editView());
    };
    // Reads the row back from the database, so an edit kept only in the view model does not count.
    // If the row were gone, the empty location's blank name would fail the comparison.
    const auto storedMill = [&] {
        for (const Location& l : db.fetchLocations())
            if (l.id == mill.id) return l;
        return Location{};
    };
    const auto name = [&] { return storedMill().name; };
    // Each case leaves the open form in a different way: by changing the view, choosing another
    // record, destroying the gallery or flushing the pending save.
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"World Map", [&] { QTest::mouseClick(child<QPushButton>(*view, "mapMode"), Qt::LeftButton); }},
        {"the sidebar's entry", [&] { model.cast().setLocationsResetToken(QUuid::createUuid()); }},
        {"another location", [&] { model.cast().setSelectedLocationId(quay.id); }},
        {"another section", [&] { view.reset(); }},
        {"quitting", [&] { model.flushPendingEditorSave(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        editMill();
        // The case's own label becomes the name, so a value stored in an earlier round cannot pass
        // for this one.
        child<QLineEdit>(*view->dossier()->editView(), "nameField")->setText(QString::fromUtf8(w.way));
        w.leave();
        drainEvents();
        EXPECT_EQ(name(), QString::fromUtf8(w.way));
    }

    // A form that cannot be stored as it stands leaves the record alone and says why.
    const struct {
        const char* field;
        QString text;
        const char* reason;
    } invalid[] = {{"mapXField", QStringLiteral("2"), "a map coordinate is not between 0 and 1"},
                   {"nameField", QStringLiteral("  "), "the name is empty"}};
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.reason);
        // Clears the error of the round before, so the check below sees one raised by this form.
        Internals::setError(model, {});
        editMill();
        LocationEditView* form = view->dossier()->editView();
        // Ticked so that the coordinates count. In the first case x is 2, outside the allowed 0 to
        // 1.
        child<QCheckBox>(*form, "placeOnMap")->setChecked(true);
        // A valid new name goes in first. In the coordinate case it must not be stored either,
        // which shows that a refused form is not saved in part; in the name case the next line
        // replaces it with spaces.
        child<QLineEdit>(*form, "nameField")->setText(QStringLiteral("Renamed"));
        child<QLineEdit>(*form, c.field)->setText(c.text);
        model.flushPendingEditorSave();
        EXPECT_TRUE(model.error());
        // Destroying the gallery is a second chance for the form to be stored, and the record must
        // outlast that as well.
        view.reset();
        drainEvents();
        // "quitting" is the name the last case of the loop above stored.
        EXPECT_EQ(name(), "quitting");
        EXPECT_EQ(storedMill().mapX, std::nullopt);
        EXPECT_TRUE(bar.text().contains(QStringLiteral("were not stored: %1").arg(QLatin1String(c.reason))))
            << bar.text().toStdString();
    }
}

TEST_F(WorldMap, ASearchWithoutHitsShowsAnEmptyGridAndNoLocationsTheEmptyState) {
    // This location goes straight into the view model with a made-up id. The test looks at the
    // views alone, so no row is needed.
    Location harbour;
    harbour.id = 1;
    harbour.name = QStringLiteral("Harbour");
    auto view = std::make_unique<LocationGridView>(model.cast());
    view->resize(1000, 700);
    view->show();
    // The empty state depends on whether there are locations at all, not on the search: "zzz" over
    // one location shows a grid with 0 cards, and over none shows the empty state.
    const struct {
        QList<Location> locations;
        QString search;
        bool emptyState;
        int cards;
    } cases[] = {
        {{harbour}, QStringLiteral("zzz"), false, 0},
        {{harbour}, QStringLiteral("harb"), false, 1},
        {{}, QStringLiteral("zzz"), true, 0},
        {{}, QString(), true, 0},
        {{harbour}, QString(), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search.toStdString() + " over " + std::to_string(c.locations.size()));
        Internals::setLocations(model, c.locations);
        child<QLineEdit>(*view, "searchText")->setText(c.search);
        drainEvents();
        EXPECT_EQ(child<QWidget>(*view, "emptyState")->isVisible(), c.emptyState);
        EXPECT_EQ(view->grid()->view()->isVisible(), !c.emptyState);
        EXPECT_EQ(view->grid()->view()->model()->rowCount(), c.cards);
    }
}

TEST_F(WorldMap, APinClickOpensTheDossierAndViewOnMapComesBack) {
    Internals::setSelectedManuscript(model, book(QStringLiteral("Book")));
    const Location harbour = listed(QStringLiteral("Harbour"), 0.5, 0.5);
    auto view = std::make_unique<LocationGridView>(model.cast());
    view->resize(1000, 700);
    view->show();
    view->setViewMode(LocationViewMode::map);
    // The map starts loading when its mode is chosen, so the wait comes before the pin point is
    // asked for.
    waitFor(*view->map());
    const QPointF pin = *view->map()->pinPoint(*harbour.id);
    QTest::mouseClick(view->map()->canvas(), Qt::LeftButton, {}, pin.toPoint());
    drainEvents();
    EXPECT_EQ(model.cast().selectedLocationId(), harbour.id);
    ASSERT_TRUE(view->dossier() && view->dossier()->isVisible());

    QTest::mouseClick(child<QPushButton>(*view->dossier(), "viewOnMap"), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(model.cast().selectedLocationId());
    ASSERT_TRUE(view->map()->isVisible());
    // Returning from the dossier marks the pin the writer came from, although the selection itself
    // has been cleared.
    EXPECT_EQ(view->map()->markedPin(), harbour.id);
}

TEST_F(WorldMap, GenerationShowsWorkSelectsTheReplyAndKeepsAFailedPrompt) {
    // The replies are queued before any request is made and are used in this order: the first
    // prompt succeeds and the second meets a server error.
    server.enqueue(
        {200,
         chatCompletionReply(QStringLiteral(
             R"({"name": "Saltmarket", "description": "Boats.", "locationType": "Village", "notes": ""})")),
         {}});
    server.enqueue({500, R"({"error": {"message": "overloaded"}})", {}});
    auto view = std::make_unique<LocationGridView>(model.cast());
    view->resize(1000, 700);
    view->show();
    drainEvents();
    const auto openSheet = [&] {
        QTest::mouseClick(child<QPushButton>(*view, "aiGenerate"), Qt::LeftButton);
        drainEvents();
        // Sheets opened earlier may still be children of the gallery, so the newest one is taken.
        return view->findChildren<AIGenerateSheet*>().last();
    };
    const auto generate = [&](const QString& prompt) {
        AIGenerateSheet* sheet = openSheet();
        auto* field = child<QLineEdit>(*sheet, "aiPrompt");
        // A reopened sheet may still hold a prompt, so the field is emptied before typing.
        field->clear();
        // Spaces alone must not count as a prompt, so the button has to stay disabled.
        QTest::keyClicks(field, QStringLiteral("   "));
        EXPECT_FALSE(child<QPushButton>(*sheet, "generate")->isEnabled());
        field->clear();
        QTest::keyClicks(field, prompt);
        QTest::mouseClick(child<QPushButton>(*sheet, "generate"), Qt::LeftButton);
    };

    generate(QStringLiteral("a floating market"));
    // Checked straight after the click with nothing drained, so the working note must appear as
    // soon as the request is started.
    EXPECT_TRUE(child<QLabel>(*view, "generating")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
    drainEvents();
    EXPECT_FALSE(child<QLabel>(*view, "generating")->isVisible());
    ASSERT_EQ(model.cast().locations().size(), 1);
    // The generated place is selected by itself, and that selection is what brings up its dossier.
    EXPECT_EQ(model.cast().selectedLocationId(), model.cast().locations().first().id);
    EXPECT_TRUE(view->dossier() && view->dossier()->isVisible());
    // Success clears the prompt, whereas the failed one below is kept for another try.
    EXPECT_EQ(view->aiPrompt(), "");

    generate(QStringLiteral("a sunken bell"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->generationsRunning() == 0; }, 10000));
    drainEvents();
    EXPECT_TRUE(model.showingAlert());
    EXPECT_EQ(model.alertTitle(), "AI Generation Failed");
    // The sheet is opened afresh, so the text comes from the gallery and not from a field left on
    // screen.
    EXPECT_EQ(child<QLineEdit>(*openSheet(), "aiPrompt")->text(), "a sunken bell");
}
