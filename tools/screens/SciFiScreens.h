#pragma once

// The technology, starship and planet screens: each browser empty, then with cards (light and dark),
// a record's page in place of the grid (light and dark), the create sheet and the "Edit" sheet.
#include <QDialog>
#include <functional>

#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordSheets.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
#include "Views/Shell/MiddleBrowserView.h"

namespace quillory::screens {

namespace scifi {

template <class View>
void saveSection(QuilloryApp& app, QWidget& window, const QString& name,
                 const std::function<void(QWidget*, const QString&)>& save) {
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString look = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        save(&window, name + look);
        // The browser alone, wide enough for two columns of cards.
        View wide(app.viewModel().world());
        wide.resize(900, 640);
        wide.show();
        save(&wide, name + QStringLiteral("-wide") + look);
    }
    app.appearance().setPreference(AppearancePreference::light);
}

template <class View>
void saveSheets(QWidget& window, const QString& kind,
                const std::function<void(QWidget*, const QString&)>& save) {
    if (auto* grid = window.findChild<View*>()) {
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-") + kind + QStringLiteral("-new"));
        delete sheet;
        // The three kinds share one placeholder "Edit" sheet: drawn once, for technologies.
        if (auto* page = qobject_cast<SciFiDetailView*>(grid->page());
            page && kind == QStringLiteral("technology")) {
            QDialog* edit = page->openEditor();
            save(edit, QStringLiteral("sheet-") + kind + QStringLiteral("-edit"));
            delete edit;
        }
    }
}

}  // namespace scifi

// `save(widget, name)` writes one picture.
inline void saveSciFi(QuilloryApp& app, QWidget& window,
                      const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    if (!vm.selectedManuscript() || !vm.selectedManuscript()->id) return;
    const qint64 book = *vm.selectedManuscript()->id;
    DatabaseManager& db = DatabaseManager::shared();
    using Section = ContentViewModel::MiddleSection;
    const auto middle = [&window] { return window.findChild<MiddleBrowserView*>(); };

    vm.setMiddleSection(Section::technologies);
    if (vm.world().technologies().isEmpty()) save(middle(), QStringLiteral("technologies-empty"));
    const struct {
        const char *name, *category, *description, *availability, *principle, *inventor;
        qint64 level;
    } technologies[] = {
        {"Fold Drive", "Transportation",
         "Folds the space ahead of a ship into the space behind it, one light-hour at a time, and lets it "
         "fall "
         "through the crease.",
         "Military only", "Local curvature inversion", "Dr. Ilse Moravec", 9},
        {"Rail Lance", "Weapons", "A magnetic spear the size of a corridor.", "Common", "", "", 6},
        {"Quiet Net", "", "", "", "", "", 12},
        {"<i>Medgel</i> 💊", "Medical", "Markup and emoji stay literal.", "Rare", "", "", -1},
        {"مرسل الصدى", "Communication", "A right-to-left name.", "Common", "", "", 4},
    };
    for (const auto& t : technologies) {
        Technology record;
        record.manuscriptId = book;
        record.name = QString::fromUtf8(t.name);
        record.category = QString::fromUtf8(t.category);
        record.description = QString::fromUtf8(t.description);
        record.availability = QString::fromUtf8(t.availability);
        record.scientificPrinciple = QString::fromUtf8(t.principle);
        record.inventor = QString::fromUtf8(t.inventor);
        record.techLevel = t.level;
        db.saveTechnology(record);
    }

    const struct {
        const char *name, *designation, *shipClass, *speed, *location, *affiliation;
        qint64 crew;
        bool ftl;
        QStringList armament;
    } starships[] = {
        {"Kestrel",
         "NCC-1701",
         "Frigate",
         "0.8c",
         "Outer Rim picket line, sector nine, beyond the last beacon",
         "Free Compact",
         120,
         true,
         {"Twin rail lances", "Point-defence lasers", "Point-defence lasers"}},
        {"Albatross", "", "", "", "", "", 0, true, {}},
        {"Brisk", "BR-4", "Transport", "Warp 3", "Dock 9", "", 6, false, {}},
        {"<b>Wren</b> 🚀", "", "Scout", "", "", "", -5, false, {}},
    };
    for (const auto& s : starships) {
        Starship record;
        record.manuscriptId = book;
        record.name = QString::fromUtf8(s.name);
        record.designation = QString::fromUtf8(s.designation);
        record.shipClass = QString::fromUtf8(s.shipClass);
        record.maxSpeed = QString::fromUtf8(s.speed);
        record.currentLocation = QString::fromUtf8(s.location);
        record.affiliation = QString::fromUtf8(s.affiliation);
        record.crewCapacity = s.crew;
        record.ftlCapable = s.ftl;
        record.armament = s.armament;
        if (record.name == QStringLiteral("Kestrel"))
            record.description = QStringLiteral("A long-range picket with more engine than hull.");
        db.saveStarship(record);
    }

    const struct {
        const char *name, *system, *type, *atmosphere, *temperature, *species;
        double gravity;
        qint64 population;
        QStringList resources;
    } planets[] = {
        {"Tessaly",
         "Kepler-22",
         "Ocean",
         "Oxygen-rich",
         "4 to 31 °C",
         "Humans",
         1.1,
         7900000000,
         {"Kelp fuel", "Deep-water salt"}},
        {"Rime", "Kepler-22", "Ice", "Thin nitrogen", "-180 to -90 °C", "", 0.38, 1500, {}},
        {"Auric", "Tau Ceti", "Gas Giant", "Unbreathable", "", "", 2.6, 0, {}},
        {"Cinder", "", "Volcanic", "", "", "", 0, 0, {}},
        {"Haven Station", "Sol", "Artificial", "Breathable", "", "", 1, 1234567, {}},
    };
    for (const auto& p : planets) {
        Planet record;
        record.manuscriptId = book;
        record.name = QString::fromUtf8(p.name);
        record.systemName = QString::fromUtf8(p.system);
        record.planetType = QString::fromUtf8(p.type);
        record.atmosphere = QString::fromUtf8(p.atmosphere);
        record.temperatureRange = QString::fromUtf8(p.temperature);
        record.dominantSpecies = QString::fromUtf8(p.species);
        record.gravity = p.gravity;
        record.population = p.population;
        record.resources = p.resources;
        if (record.name == QStringLiteral("Tessaly")) {
            record.description = QStringLiteral("A world of one ocean and a thousand floating towns.");
            record.notableLocations = {QStringLiteral("The Drowned Spire")};
            record.governmentType = QStringLiteral("Maritime council");
        }
        db.savePlanet(record);
    }
    vm.selectManuscript(vm.selectedManuscript());

    scifi::saveSection<TechnologyGridView>(app, window, QStringLiteral("technologies"), save);
    vm.world().setSelectedTechnology(vm.world().technologies().value(0));
    scifi::saveSection<TechnologyGridView>(app, window, QStringLiteral("technology-page"), save);
    scifi::saveSheets<TechnologyGridView>(window, QStringLiteral("technology"), save);

    vm.setMiddleSection(Section::starships);
    scifi::saveSection<StarshipGridView>(app, window, QStringLiteral("starships"), save);
    vm.world().setSelectedStarship(vm.world().starships().value(0));
    scifi::saveSection<StarshipGridView>(app, window, QStringLiteral("starship-page"), save);
    scifi::saveSheets<StarshipGridView>(window, QStringLiteral("starship"), save);

    vm.setMiddleSection(Section::planets);
    scifi::saveSection<PlanetGridView>(app, window, QStringLiteral("planets"), save);
    vm.world().setSelectedPlanet(vm.world().planets().value(0));
    scifi::saveSection<PlanetGridView>(app, window, QStringLiteral("planet-page"), save);
    scifi::saveSheets<PlanetGridView>(window, QStringLiteral("planet"), save);

    vm.world().setSelectedTechnology(std::nullopt);
    vm.world().setSelectedStarship(std::nullopt);
    vm.world().setSelectedPlanet(std::nullopt);
    vm.setMiddleSection(Section::chapters);
}

}  // namespace quillory::screens
