#pragma once

// The cast in the main window: a character's and a location's dossier opened from their galleries, a
// character focused in the relationships section, each at the three window sizes, light and dark;
// the same with a 200-letter name and a right-to-left one; the map legend after a pin of a new type,
// folded and open.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <algorithm>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "LocationScreens.h"
#include "Pictures.h"
#include "Platform/ImageStore.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/MapPins.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/MessageBar.h"
#include "WriterStates.h"

namespace quillory::screens {

// One word of 200 letters, and a Hebrew name: neither may push a control out of reach.
inline QString longestName() {
    return QStringLiteral("Wolfeschlegelsteinhausenbergerdorffvoralternwarengewissenhaftschaferswessen")
        .repeated(3)
        .left(200);
}
inline QString rightToLeftName() {
    return QStringLiteral("נועה בת־הרוח מבית המגדלור");
}

// Clicks the node of `id`, else of the character with the most relationships shown well inside the
// graph: its focus chart replaces the graph. The focused character's id, none when no chart opened.
inline std::optional<qint64> focusNode(RelationshipGraphView& graph, ContentViewModel& vm,
                                       std::optional<qint64> id = {}) {
    QWidget* canvas = graph.canvas();
    const auto ties = [&](qint64 who) {
        return std::count_if(
            vm.cast().relationships().cbegin(), vm.cast().relationships().cend(),
            [who](const Relationship& r) { return r.characterAId == who || r.characterBId == who; });
    };
    std::optional<QPointF> best;
    std::optional<qint64> bestId;
    qsizetype bestTies = -1;
    for (const Character& c : vm.cast().characters()) {
        if (!c.id || (id && c.id != id)) continue;
        const std::optional<QPointF> at = graph.nodeViewPoint(*c.id);
        if (!at || !QRectF(canvas->rect()).adjusted(30, 130, -30, -120).contains(*at)) continue;
        if (ties(*c.id) > bestTies) {
            best = at;
            bestId = c.id;
            bestTies = ties(*c.id);
        }
    }
    if (!best) return std::nullopt;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, *best, canvas->mapToGlobal(*best), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(canvas, &event);
    }
    settle(120);
    return graph.findChild<CharacterFocusView*>() ? bestId : std::nullopt;
}

inline void leaveFocus(RelationshipGraphView& graph) {
    if (auto* clear = graph.findChild<QAbstractButton*>(QStringLiteral("clearFocus"))) clear->click();
    settle(120);
}

inline void saveCastInWindow(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    using Section = ContentViewModel::MiddleSection;
    if (vm.cast().characters().isEmpty() || vm.cast().locations().isEmpty())
        return skip(QStringLiteral("cast-window-*"), QStringLiteral("no characters or locations"));
    // The character with the most to show, and the first location.
    Character character = vm.cast().characters().constFirst();
    for (const Character& c : vm.cast().characters())
        if (c.traits.size() + c.description.size() / 40 >
            character.traits.size() + character.description.size() / 40)
            character = c;
    const Location place = vm.cast().locations().constFirst();
    const std::optional<qint64> characterBefore = vm.cast().selectedCharacterId();
    const std::optional<qint64> locationBefore = vm.cast().selectedLocationId();

    const auto eachScheme = [&](const std::function<void(const QString&)>& draw) {
        inLightAndDark(app, draw);
    };
    // A failure an earlier picture left in the bar is not part of these states.
    window.messageBar().hide();
    const QSize small = windowSizes().constFirst();
    const QSize before = window.size();

    // Dossiers opened from the galleries.
    vm.setMiddleSection(Section::characters);
    vm.cast().setSelectedCharacterId(character.id);
    settle();
    eachScheme([&](const QString& suffix) {
        saveAtWindowSizes(&window, QStringLiteral("characters-dossier-window") + suffix);
    });
    vm.setMiddleSection(Section::locations);
    vm.cast().setSelectedLocationId(place.id);
    settle();
    eachScheme([&](const QString& suffix) {
        saveAtWindowSizes(&window, QStringLiteral("locations-dossier-window") + suffix);
    });

    // The locations on the book's world map, its toolbar over it; each fresh window shows the map too.
    vm.cast().setSelectedLocationId(std::nullopt);
    if (vm.selectedManuscript() && vm.selectedManuscript()->id &&
        ImageStore::readWorldMap(*vm.selectedManuscript()->id).isNull()) {
        const QString file = paintedWorldMap();
        ImageStore::storeWorldMap(*vm.selectedManuscript()->id, file);
        QFile::remove(file);
    }
    settle();
    const auto onMap = [](QWidget& in) {
        auto* gallery = in.findChild<LocationGridView*>();
        if (!gallery) return false;
        gallery->setViewMode(LocationViewMode::map);
        waitForMap(*gallery->map());
        settle();
        return gallery->map()->hasMap();
    };
    if (onMap(window)) {
        run().arrangeFresh = [&onMap](QWidget& fresh) { onMap(fresh); };
        eachScheme([&](const QString& suffix) {
            saveAtWindowSizes(&window, QStringLiteral("locations-map-window") + suffix);
        });
        run().arrangeFresh = nullptr;
    } else {
        skip(QStringLiteral("locations-map-window-*"), QStringLiteral("no world map stored"));
    }
    if (auto* gallery = window.findChild<LocationGridView*>()) gallery->setViewMode(LocationViewMode::grid);
    vm.cast().setSelectedLocationId(place.id);
    settle();

    // A character focused in the relationships section.
    vm.setMiddleSection(Section::relationships);
    settle(150);
    auto* graph = window.findChild<RelationshipGraphView*>();
    const std::optional<qint64> focused = graph ? focusNode(*graph, vm) : std::nullopt;
    if (focused) {
        run().arrangeFresh = [&vm, id = *focused](QWidget& fresh) {
            if (auto* freshGraph = fresh.findChild<RelationshipGraphView*>()) focusNode(*freshGraph, vm, id);
        };
        eachScheme([&](const QString& suffix) {
            saveAtWindowSizes(&window, QStringLiteral("relationships-focus-window") + suffix);
        });
        run().arrangeFresh = nullptr;
        leaveFocus(*graph);
    } else {
        skip(QStringLiteral("relationships-focus-window-*"), QStringLiteral("no node to click"));
    }
    const std::optional<Character> partnered =
        focused ? std::optional(*std::find_if(vm.cast().characters().cbegin(), vm.cast().characters().cend(),
                                              [&](const Character& c) { return c.id == focused; }))
                : std::nullopt;

    // Names that cannot wrap at a space, and one written right to left, at the smallest window.
    window.resize(small);
    settle();
    const struct {
        const char* name;
        QString text;
    } names[] = {{"long-name", longestName()}, {"rtl-name", rightToLeftName()}};
    for (const auto& n : names) {
        for (std::optional<Character> renamed : {std::optional(character), partnered}) {
            if (!renamed) continue;
            renamed->name = n.text;
            vm.cast().updateCharacter(*renamed);
        }
        Location moved = place;
        moved.name = n.text;
        vm.cast().updateLocation(moved);
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(n.name) + sizeSuffix(small);
        vm.setMiddleSection(Section::characters);
        vm.cast().setSelectedCharacterId(character.id);
        settle();
        savePicture(&window, QStringLiteral("characters-dossier-window") + suffix);
        vm.setMiddleSection(Section::locations);
        vm.cast().setSelectedLocationId(place.id);
        settle();
        savePicture(&window, QStringLiteral("locations-dossier-window") + suffix);
        if (!focused) continue;
        vm.setMiddleSection(Section::relationships);
        settle(150);
        graph = window.findChild<RelationshipGraphView*>();
        if (graph && focusNode(*graph, vm, focused)) {
            savePicture(&window, QStringLiteral("relationships-focus-window") + suffix);
            leaveFocus(*graph);
        } else {
            skip(QStringLiteral("relationships-focus-window") + suffix, QStringLiteral("no node to click"));
        }
    }
    if (partnered) vm.cast().updateCharacter(*partnered);
    vm.cast().updateCharacter(character);
    vm.cast().updateLocation(place);
    vm.cast().setSelectedCharacterId(characterBefore);
    vm.cast().setSelectedLocationId(locationBefore);
    vm.setMiddleSection(Section::chapters);
    window.resize(before);
    settle();
}

// A pin of a type the map had none of: the folded legend, then opened by its button.
inline void saveLegendAfterNewType(QuilloryApp& app) {
    ContentViewModel& vm = app.viewModel();
    if (vm.cast().locations().isEmpty())
        return skip(QStringLiteral("locations-map-legend-new-type-*"), QStringLiteral("no place"));
    QSet<LocationType> placed;
    for (const Location& l : vm.cast().locations())
        if (l.mapX && l.mapY && l.locationType) placed.insert(*l.locationType);
    std::optional<LocationType> fresh;
    for (LocationType type : allCases<LocationType>())
        if (!placed.contains(type) && !fresh) fresh = type;
    if (!fresh)
        return skip(QStringLiteral("locations-map-legend-new-type-*"), QStringLiteral("every type placed"));
    // An unplaced place if there is one, so no pin moves away.
    Location stored = vm.cast().locations().constLast();
    for (const Location& l : vm.cast().locations())
        if (!l.mapX || !l.mapY) stored = l;
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        LocationGridView gallery(vm.cast());
        WorldMapView* map = showOnMap(gallery);
        if (!map)
            return skip(QStringLiteral("locations-map-legend-new-type") + suffix,
                        QStringLiteral("no map stored"));
        map->legend()->setExpanded(false);
        settle();
        Location pinned = stored;
        pinned.locationType = fresh;
        pinned.mapX = 0.62;
        pinned.mapY = 0.55;
        vm.cast().updateLocation(pinned);
        settle();
        savePicture(&gallery, QStringLiteral("locations-map-legend-new-type-collapsed") + suffix);
        if (auto* open = map->legend()->findChild<QAbstractButton*>(QStringLiteral("expandLegend"))) {
            open->click();
            settle(300);
            savePicture(&gallery, QStringLiteral("locations-map-legend-new-type-expanded") + suffix);
        } else {
            skip(QStringLiteral("locations-map-legend-new-type-expanded") + suffix,
                 QStringLiteral("no button"));
        }
        map->legend()->setExpanded(false);
        vm.cast().updateLocation(stored);
        settle();
    }
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace quillory::screens
