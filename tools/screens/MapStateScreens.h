/*
 * Drives two location views through states that a still screen does not reach, and draws them in
 * both appearances. saveMapStates builds a gallery on the app's cast, works its map by clicks,
 * type filters and mouse events, and drops the pin where it was picked up. savePictureImport feeds
 * a location form one real picture and one text file through a replaced picker, then removes both
 * files. Each needs a location in the library, and calls skip() when there is none, which makes
 * finish() return a failing exit code.
 */
#pragma once

// The world map at its edges: the type filter's pop-up, the map filtered to cities, a pin being
// dragged; light and dark.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>

#include "App/QuilloryApp.h"
#include "LocationScreens.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/ImageCarouselView.h"

namespace quillory::screens {

// The steps build on each other: the pop-up is hidden before the filtered map is drawn, and all
// types are shown again before the pin is dragged.
inline void saveMapStates(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    // Only the id is kept, since pinPoint asks for that. If several names match, the last one
    // counts.
    std::optional<qint64> harbour;
    for (const Location& l : vm.cast().locations())
        if (holds(l.name, QStringLiteral("Harbour of Sallow"))) harbour = l.id;
    if (!harbour) return skip(QStringLiteral("locations-map-*"), QStringLiteral("no pinned place"));
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // A new gallery for each look, so no filter or drag from the light pass is left over in
        // the dark one.
        LocationGridView gallery(vm.cast());
        WorldMapView* map = showOnMap(gallery);
        if (!map) return skip(QStringLiteral("locations-map-*") + suffix, QStringLiteral("no map stored"));
        if (auto* filter = map->findChild<QAbstractButton*>(QStringLiteral("filterPins"))) {
            filter->click();
            // Lets the pop-up appear before it is searched for.
            settle();
            // Being found is not enough, as a pop-up may exist while hidden, so visibility is
            // tested too.
            if (QWidget* popover = map->findChild<QWidget*>(QStringLiteral("filterPopover"));
                popover && popover->isVisible()) {
                savePicture(popover, QStringLiteral("locations-map-filter-popover") + suffix);
                popover->hide();
            } else {
                skip(QStringLiteral("locations-map-filter-popover") + suffix,
                     QStringLiteral("no pop-up shown"));
            }
        }
        map->setShownTypes({LocationType::city});
        savePicture(&gallery, QStringLiteral("locations-map-filtered") + suffix);
        const auto types = allCases<LocationType>();
        // Shows every type again, so the harbour's pin is not filtered out whatever its type is.
        map->setShownTypes(QSet<LocationType>(types.begin(), types.end()));
        settle();
        if (const auto at = map->pinPoint(*harbour)) {
            QWidget* canvas = map->canvas();
            // Delivers the event at once instead of queueing it, so the map can be asked about the
            // drag right after the moves. The last argument is the set of buttons held: left
            // during the moves, none at the release.
            const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
                QMouseEvent event(type, point, canvas->mapToGlobal(point), Qt::LeftButton, buttons, {});
                QCoreApplication::sendEvent(canvas, &event);
            };
            send(QEvent::MouseButtonPress, *at, Qt::LeftButton);
            // Two moves, about 36 and then 108 pixels from the press. For a pin at (200, 150) they
            // go to (230, 170) and (290, 210), and the later move returns to (200, 150).
            send(QEvent::MouseMove, *at + QPointF(30, 20), Qt::LeftButton);
            send(QEvent::MouseMove, *at + QPointF(90, 60), Qt::LeftButton);
            if (map->draggingLocation())
                savePicture(&gallery, QStringLiteral("locations-map-dragging-pin") + suffix);
            else
                skip(QStringLiteral("locations-map-dragging-pin") + suffix,
                     QStringLiteral("the pin did not move"));
            // Let go where it was picked up, so the library keeps its place.
            send(QEvent::MouseMove, *at, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, *at, Qt::NoButton);
            settle();
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
}

// A location's form importing a picture (held until drawn) and refusing a file that is no picture.
inline void savePictureImport(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    if (vm.cast().locations().isEmpty())
        return skip(QStringLiteral("location-edit-picture-*"), QStringLiteral("no place"));
    const Location place = vm.cast().locations().constFirst();
    QImage photo(800, 600, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is saved.
    photo.fill(QColor(120, 140, 110));
    const QString picture = QDir::home().filePath(QStringLiteral("quillory-screens-photo.png"));
    photo.save(picture);
    // Named .png although it holds plain text, so the name alone does not give it away and the
    // content has to be what is refused.
    const QString notPicture = QDir::home().filePath(QStringLiteral("quillory-screens-notes.png"));
    {
        // The inner block closes the file, so its text is written out before a form reads it.
        QFile file(notPicture);
        if (file.open(QIODevice::WriteOnly)) file.write("these are notes, not a picture");
    }
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // Both callbacks are empty, so a location the form hands to the first one goes nowhere.
        LocationEditView form(
            place, [](const Location&) {}, [] {});
        form.resize(1000, 900);
        form.show();
        settle();
        auto* carousel = form.findChild<ImageCarouselView*>();
        if (!carousel)
            return skip(QStringLiteral("location-edit-picture-*") + suffix, QStringLiteral("no carousel"));
        // Answers with the path directly, so no one has to choose a file during the run.
        form.setPicturePicker([&](QWidget*) { return picture; });
        Q_EMIT carousel->addRequested();
        // savePicture would run the event loop first and could let the import finish, so the
        // picture is taken at once.
        savePictureNow(&form, QStringLiteral("location-edit-picture-importing") + suffix);
        // Ends when the busy indicator is gone or hidden, or after five seconds. The result is not
        // looked at, so the second import starts either way.
        settleUntil(
            [&] {
                return !form.findChild<QWidget*>(QStringLiteral("busyIndicator")) ||
                       !form.findChild<QWidget*>(QStringLiteral("busyIndicator"))->isVisible();
            },
            5000);
        form.setPicturePicker([&](QWidget*) { return notPicture; });
        Q_EMIT carousel->addRequested();
        // Waits for the error text, since the refusal may arrive only after the request returns.
        settleUntil([&] { return !form.pictureErrorText().isEmpty(); }, 5000);
        savePicture(&form, QStringLiteral("location-edit-picture-refused") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);
    // Removed after the loop because both looks read the same two files.
    QFile::remove(picture);
    QFile::remove(notPicture);
}

}  // namespace quillory::screens
