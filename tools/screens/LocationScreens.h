/*
 * Builds location galleries over the live view model and passes each state to a caller-supplied
 * function that writes the picture. saveLocationGallery depends on its order: the empty states
 * come first, then six places and a painted map are stored, and then grid, map and placement mode
 * are drawn once per colour scheme. The places and the map stay in the library afterwards, so a
 * second run on the same library would not draw the empty grid. Map pictures wait until the map
 * view is no longer busy.
 */
#pragma once

// The location gallery: empty, with cards, and the world map without a picture (the upload prompt),
// with pins and the dock, in placement mode with the panel and a hover card; light and dark.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <functional>

#include "App/QuilloryApp.h"
#include "Platform/ImageStore.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/PortraitCache.h"

namespace quillory::screens {

// A painted world map: sea, two coasts, a river.
inline QString paintedWorldMap() {
    // A new QImage has undefined pixels; the gradient fills the whole rectangle, so none of them
    // reach the picture.
    QImage image(1800, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sea(0, 0, 1800, 1200);
    sea.setColorAt(0, QColor(92, 132, 160));
    sea.setColorAt(1, QColor(60, 96, 128));
    painter.fillRect(image.rect(), sea);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 100, 70), 6));
    painter.setBrush(QColor(198, 184, 140));
    // The first coast spans x 90 to 1210 and y 170 to 1030. Read as fractions of 1800 by 1200, the
    // position 0.30, 0.42 used below falls at 540, 504, on this land.
    painter.drawEllipse(QPoint(650, 600), 560, 430);
    painter.setBrush(QColor(170, 160, 112));
    painter.drawEllipse(QPoint(1450, 420), 300, 260);
    painter.setPen(QPen(QColor(80, 120, 150), 10));
    painter.drawLine(QPoint(420, 300), QPoint(760, 900));
    // Painting ends before the save, so the painter no longer holds the image when it is written
    // out.
    painter.end();
    const QString file = QDir::home().filePath(QStringLiteral("quillory-screens-world-map.png"));
    image.save(file);
    return file;
}

// Runs the event loop in slices of up to 20 ms until the map stops being busy, and gives up after
// 20 seconds. It does not report which of the two happened, so a caller that needs the picture has
// to ask hasMap() as well.
inline void waitForMap(WorldMapView& map) {
    QElapsedTimer timer;
    timer.start();
    while (map.isBusy() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The gallery shown at 1100 × 760 on its world map, once the map is read; null without a stored map.
inline WorldMapView* showOnMap(LocationGridView& gallery) {
    gallery.resize(1100, 760);
    gallery.show();
    gallery.setViewMode(LocationViewMode::map);
    WorldMapView* map = gallery.map();
    waitForMap(*map);
    settle();
    return map->hasMap() ? map : nullptr;
}

// `save(widget, name)` writes one picture; call it while the library has no locations yet.
inline void saveLocationGallery(QuilloryApp& app, const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    vm.cast().setSelectedLocationId(std::nullopt);
    {
        // The block destroys this gallery before any place is created, so it does not live through
        // the changes below.
        LocationGridView empty(vm.cast());
        empty.resize(1100, 760);
        empty.show();
        // Only the card picture depends on the library being empty; the upload prompt is saved
        // either way.
        if (vm.cast().locations().isEmpty()) save(&empty, QStringLiteral("locations-empty"));
        empty.setViewMode(LocationViewMode::map);
        waitForMap(*empty.map());
        save(&empty, QStringLiteral("locations-map-prompt"));
    }

    // An empty x and y means the place is not on the map yet. The last two entries have none,
    // which leaves the cove free to be chosen in placement mode. Millbrook has no description, and
    // the cove's name carries markup that must appear literally.
    const struct {
        const char* name;
        LocationType type;
        const char* description;
        std::optional<double> x, y;
    } places[] = {
        {"Harbour of Sallow", LocationType::city, "Grey stone quays where the river meets the sea.", 0.30,
         0.42},
        {"The Bell Tower", LocationType::landmark, "Rings at every tide; the keeper never sleeps.", 0.36,
         0.58},
        {"Millbrook", LocationType::village, "", 0.22, 0.62},
        {"The Marches", LocationType::region, "Contested land between the two crowns, thick with old forts.",
         0.80, 0.34},
        {"Ashwood", LocationType::wilderness, "Burnt forest, slowly coming back.", std::nullopt,
         std::nullopt},
        {"<b>Smugglers'</b> Cove", LocationType::other, "Names with *markup* show as typed.", std::nullopt,
         std::nullopt},
    };
    for (const auto& p : places) {
        // Creation takes only a name and a description, so type and position are set on the
        // returned record and stored with a second call.
        std::optional<Location> l = vm.cast().createNewLocation(
            writtenName(QString::fromUtf8(p.name)), writtenProse(QString::fromUtf8(p.description)));
        if (!l) continue;
        l->locationType = p.type;
        l->mapX = p.x;
        l->mapY = p.y;
        vm.cast().updateLocation(*l);
    }
    vm.cast().setSelectedLocationId(std::nullopt);
    // The map is stored under the manuscript's id, so a selected, already stored manuscript is
    // needed. The painted file is only a carrier: it is deleted right after storeWorldMap returns.
    if (vm.selectedManuscript() && vm.selectedManuscript()->id) {
        const QString file = paintedWorldMap();
        ImageStore::storeWorldMap(*vm.selectedManuscript()->id, file);
        QFile::remove(file);
    }

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        // The scheme is set before the gallery is built, so its widgets start out in the right
        // colours.
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        LocationGridView gallery(vm.cast());
        gallery.resize(1100, 760);
        gallery.show();
        // The grabbed picture is thrown away. Drawing once lets the cards ask for their portraits,
        // and the wait then lets those loads finish before the real picture.
        gallery.grab();
        PortraitCache::shared().waitForIdle();
        save(&gallery, QStringLiteral("locations-grid-") + suffix);

        gallery.setViewMode(LocationViewMode::map);
        WorldMapView* map = gallery.map();
        waitForMap(*map);
        map->legend()->setExpanded(true);
        save(&gallery, QStringLiteral("locations-map-") + suffix);

        map->setPlacementMode(true);
        for (const Location& l : vm.cast().locations())
            if (holds(l.name, QStringLiteral("<b>Smugglers'</b> Cove"))) map->selectForPlacement(*l.id);
        for (const Location& l : vm.cast().locations())
            if (holds(l.name, QStringLiteral("Harbour of Sallow")))
                if (const auto at = map->pinPoint(*l.id)) {
                    // A move event without buttons, sent straight to the canvas, stands in for a
                    // real cursor over the pin. The point is in canvas coordinates, hence the
                    // mapping to global ones. A place without a pin point gets no event.
                    QMouseEvent move(QEvent::MouseMove, *at, map->canvas()->mapToGlobal(*at), Qt::NoButton,
                                     Qt::NoButton, {});
                    QCoreApplication::sendEvent(map->canvas(), &move);
                }
        save(&gallery, QStringLiteral("locations-map-placing-") + suffix);
    }
    // Later screens start from light, whatever preference was set before this function ran.
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace quillory::screens
