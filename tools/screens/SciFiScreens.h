/*
 * Writes technologies, starships and planets straight to the database for the selected manuscript,
 * then selects that manuscript again so that the view model takes them up. After that each kind
 * goes through the same steps in the main window: the section, two chosen records' pages, the
 * section again with the first record selected, then the sheets. The later steps rely on the
 * selection left by `savePages`. The templates hold what the three kinds share and take the view
 * class, the record type and the selecting method as arguments. At the end the selections are
 * cleared, but the records stay in the library.
 */
#pragma once

// The technology, starship and planet screens: each browser empty, then with cards (light and dark),
// a record's page in place of the grid (light and dark), the create sheet and the "Edit" sheet.
#include <QDialog>
#include <functional>

#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordSheets.h"
#include "Views/SciFi/PlanetGridView.h"
#include "Views/SciFi/StarshipGridView.h"
#include "Views/SciFi/TechnologyGridView.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "WorldScreens.h"

namespace quillory::screens {

namespace scifi {

// The window light at each window size and dark at 1280 × 820; then the browser alone, wide enough
// for two columns of cards, in both looks.
template <class View>
void saveSection(QuilloryApp& app, QWidget& window, const QString& name,
                 const std::function<void(QWidget*, const QString&)>& save) {
    saveInWindow(app, window, name + QStringLiteral("-light"), name + QStringLiteral("-dark"), save);
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString look = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // This grid stands on the same `WorldArea` as the one in the window, so both share records
        // and selection: what is selected for the window is selected here too.
        View wide(app.viewModel().world());
        wide.resize(900, 640);
        wide.show();
        save(&wide, name + QStringLiteral("-wide") + look);
    }
    // The loop ends in dark, and the steps that follow set no appearance of their own before they
    // draw.
    app.appearance().setPreference(AppearancePreference::light);
}

// Opens the sheets from the grid inside the window, so that kind's section has to be on show;
// without such a grid nothing is drawn. Run it after `savePages`, which leaves a record selected:
// the "Edit" sheet is reached through the grid's page.
template <class View>
void saveSheets(QWidget& window, const QString& kind,
                const std::function<void(QWidget*, const QString&)>& save) {
    if (auto* grid = window.findChild<View*>()) {
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-") + kind + QStringLiteral("-new"));
        // The sheet is deleted here, before the next one opens, so the two are never up together.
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

// The page of the record with the 200-letter name, then of the one with a Hebrew name, at each window
// size; the first record stays selected.
template <class R>
void savePages(QuilloryApp& app, QWidget& window, const QString& kind, const QList<R>& records,
               void (WorldArea::*select)(std::optional<R>),
               const std::function<void(QWidget*, const QString&)>& save) {
    WorldArea& world = app.viewModel().world();
    // A copy, because `records` may refer to the world's own list, and selecting a record could
    // change that list while it is being walked.
    const QList<R> all = records;
    // The method to call comes in as a member pointer, so one loop serves all three kinds. It does
    // not stop at a match: of several matching records the last stays selected, and with none the
    // earlier selection stays and is what gets drawn.
    const auto selectWhere = [&](const std::function<bool(const R&)>& which) {
        for (const R& record : all)
            if (which(record)) (world.*select)(record);
    };
    // `size()` counts UTF-16 units, not visible characters: an emoji such as 💊 counts as two. The
    // name has to measure exactly 200 to be found.
    selectWhere([](const R& r) { return r.name.size() == 200; });
    saveInWindow(app, window, kind + QStringLiteral("-page-long-name"), {}, save);
    // Only the first unit of the name decides: one that begins with מ matches, one that begins
    // with م is Arabic script and does not. `front()` needs a name that is not empty, so each
    // record must have one.
    selectWhere([](const R& r) { return r.name.front().script() == QChar::Script_Hebrew; });
    saveInWindow(app, window, kind + QStringLiteral("-page-hebrew"), {}, save);
    (world.*select)(all.value(0));
}

}  // namespace scifi

// `save(widget, name)` writes one picture.
inline void saveSciFi(QuilloryApp& app, QWidget& window,
                      const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    // Every record below carries the manuscript's id, so without a stored manuscript there is
    // nothing to attach them to and no picture is made.
    if (!vm.selectedManuscript() || !vm.selectedManuscript()->id) return;
    const qint64 book = *vm.selectedManuscript()->id;
    DatabaseManager& db = DatabaseManager::shared();
    using Section = ContentViewModel::MiddleSection;
    const auto middle = [&window] { return window.findChild<MiddleBrowserView*>(); };

    vm.setMiddleSection(Section::technologies);
    // This has to come before the records are written, and it is drawn only if the library held no
    // technologies to begin with.
    if (vm.world().technologies().isEmpty()) save(middle(), QStringLiteral("technologies-empty"));
    // The strings are matched to the fields by position, so a value in the wrong place would still
    // compile. The rows differ in what they leave out: "Fold Drive" fills everything, "Quiet Net"
    // has only a name and a level. Others bring markup, an emoji, Arabic and Hebrew, and the
    // levels reach from -1 to 12.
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
        {"מנוע הקיפול", "Transportation", "A right-to-left name.", "Rare", "", "", 8},
    };
    for (const auto& t : technologies) {
        Technology record;
        record.manuscriptId = book;
        // The table holds UTF-8 bytes, hence `fromUtf8`. Only the name and the description pass
        // through the `written` helpers; the other texts are stored as they stand.
        record.name = writtenName(QString::fromUtf8(t.name));
        record.category = QString::fromUtf8(t.category);
        record.description = writtenProse(QString::fromUtf8(t.description));
        record.availability = QString::fromUtf8(t.availability);
        record.scientificPrinciple = QString::fromUtf8(t.principle);
        record.inventor = QString::fromUtf8(t.inventor);
        record.techLevel = t.level;
        db.saveTechnology(record);
    }
    {
        // A record apart from the table, with name, category and description all built by
        // `unbrokenName`, beside a short availability and a plain level.
        Technology record;
        record.manuscriptId = book;
        record.name = unbrokenName(QStringLiteral("Folddrive"));
        record.category = unbrokenName(QStringLiteral("Propulsion"));
        record.availability = QStringLiteral("Prototype");
        record.description = unbrokenName(QStringLiteral("Crease"));
        record.techLevel = 10;
        db.saveTechnology(record);
    }

    // Here too the order of the fields is the order of the values. "Kestrel" fills every field and
    // names one weapon twice, so the list is drawn with a duplicate. "Albatross" has no crew and
    // no text beyond its name, and "Wren" has a negative crew.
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
        {"הבז הנודד", "IDF-7", "Corvette", "0.5c", "Haifa Orbital", "", 40, true, {"Rail guns"}},
    };
    for (const auto& s : starships) {
        Starship record;
        record.manuscriptId = book;
        record.name = writtenName(QString::fromUtf8(s.name));
        record.designation = QString::fromUtf8(s.designation);
        record.shipClass = QString::fromUtf8(s.shipClass);
        record.maxSpeed = QString::fromUtf8(s.speed);
        record.currentLocation = QString::fromUtf8(s.location);
        record.affiliation = QString::fromUtf8(s.affiliation);
        record.crewCapacity = s.crew;
        record.ftlCapable = s.ftl;
        record.armament = s.armament;
        // The name has been through `writtenName`, so it is searched for the word and not compared
        // as a whole. The other ships of the table keep an empty description.
        if (holds(record.name, QStringLiteral("Kestrel")))
            record.description =
                writtenProse(QStringLiteral("A long-range picket with more engine than hull."));
        db.saveStarship(record);
    }
    // Added to a realistic library only: Latin, Devanagari, Thai and Chinese within one name, and
    // digits of several scripts in the designation. The texts are stored as they are, without the
    // `written` helpers.
    if (realisticLibrary()) {
        Starship record;
        record.manuscriptId = book;
        record.name = QStringLiteral("Aakash पुष्पक विमान เรือหงส์ 长征号");
        record.designation = QStringLiteral("भारत-१ TH-๑๐๑ 中国-三");
        record.shipClass = QStringLiteral("Scout");
        db.saveStarship(record);
    }
    {
        // Several fields of one ship are built by `unbrokenName`, down to the single entry of the
        // armament list, together with a crew of seven digits.
        Starship record;
        record.manuscriptId = book;
        record.name = unbrokenName(QStringLiteral("Kestrel"));
        record.designation = unbrokenName(QStringLiteral("NCC"));
        record.shipClass = unbrokenName(QStringLiteral("Frigate"));
        record.maxSpeed = QStringLiteral("0.8c");
        record.currentLocation = unbrokenName(QStringLiteral("Outerrim"));
        record.crewCapacity = 9000000;
        record.ftlCapable = true;
        record.armament = {unbrokenName(QStringLiteral("Raillance"))};
        db.saveStarship(record);
    }

    // The population needs 64 bits: Tessaly's 7900000000 is past 2147483647, the largest signed
    // 32-bit value. The rows also cover zero gravity with zero population ("Cinder"), a fraction
    // below one ("Rime") and numbers of four, six, seven and ten digits.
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
        {"תסלי", "כפלר", "Ocean", "Oxygen-rich", "4 to 31 °C", "בני אדם", 1.1, 120000, {"אצות"}},
    };
    for (const auto& p : planets) {
        Planet record;
        record.manuscriptId = book;
        record.name = writtenName(QString::fromUtf8(p.name));
        record.systemName = QString::fromUtf8(p.system);
        record.planetType = QString::fromUtf8(p.type);
        record.atmosphere = QString::fromUtf8(p.atmosphere);
        record.temperatureRange = QString::fromUtf8(p.temperature);
        record.dominantSpecies = QString::fromUtf8(p.species);
        record.gravity = p.gravity;
        record.population = p.population;
        record.resources = p.resources;
        // Of the table's planets only this one gets a description, a notable location and a form
        // of government, so its page has more to show than the others.
        if (holds(record.name, QStringLiteral("Tessaly"))) {
            record.description =
                writtenProse(QStringLiteral("A world of one ocean and a thousand floating towns."));
            record.notableLocations = {writtenName(QStringLiteral("The Drowned Spire"))};
            record.governmentType = QStringLiteral("Maritime council");
        }
        db.savePlanet(record);
    }
    // The planet counterpart of the mixed-script starship, again for a realistic library only and
    // stored unchanged.
    if (realisticLibrary()) {
        Planet record;
        record.manuscriptId = book;
        record.name = QStringLiteral("Aarde मंगल ดาวอังคาร 火星");
        record.systemName = QStringLiteral("สุริยะ सूर्य 太阳系");
        record.planetType = QStringLiteral("Terrestrial");
        record.gravity = 1;
        db.savePlanet(record);
    }
    {
        // Name, system, atmosphere, species and the one resource are built by `unbrokenName`, next
        // to the ten-digit population.
        Planet record;
        record.manuscriptId = book;
        record.name = unbrokenName(QStringLiteral("Tessaly"));
        record.systemName = unbrokenName(QStringLiteral("Kepler"));
        record.planetType = QStringLiteral("Ocean");
        record.atmosphere = unbrokenName(QStringLiteral("Oxygen"));
        record.gravity = 1.1;
        record.population = 7900000000;
        record.dominantSpecies = unbrokenName(QStringLiteral("Humans"));
        record.resources = {unbrokenName(QStringLiteral("Kelpfuel"))};
        db.savePlanet(record);
    }
    // The records went to the database past the view model. Selecting the same manuscript again
    // comes before the first read of the lists, which would otherwise still lack them.
    vm.selectManuscript(vm.selectedManuscript());

    // The same view is drawn twice under two names: now as the section stands, and again after
    // `savePages` has left the first technology selected, which gives the page pictures.
    scifi::saveSection<TechnologyGridView>(app, window, QStringLiteral("technologies"), save);
    scifi::savePages<Technology>(app, window, QStringLiteral("technology"), vm.world().technologies(),
                                 &WorldArea::setSelectedTechnology, save);
    scifi::saveSection<TechnologyGridView>(app, window, QStringLiteral("technology-page"), save);
    // The only one of the three calls that also draws the "Edit" sheet, which `saveSheets` ties to
    // the word "technology".
    scifi::saveSheets<TechnologyGridView>(window, QStringLiteral("technology"), save);

    // The technology stays selected meanwhile: `WorldArea` has a separate selecting method for
    // each kind, and all three are cleared together at the end.
    vm.setMiddleSection(Section::starships);
    scifi::saveSection<StarshipGridView>(app, window, QStringLiteral("starships"), save);
    scifi::savePages<Starship>(app, window, QStringLiteral("starship"), vm.world().starships(),
                               &WorldArea::setSelectedStarship, save);
    // From here on the first starship is selected, so this draws its page where the call before
    // `savePages` drew the section without that step.
    scifi::saveSection<StarshipGridView>(app, window, QStringLiteral("starship-page"), save);
    scifi::saveSheets<StarshipGridView>(window, QStringLiteral("starship"), save);

    // The section changes before its grid is looked for or drawn, in the same order as for the two
    // kinds before.
    vm.setMiddleSection(Section::planets);
    scifi::saveSection<PlanetGridView>(app, window, QStringLiteral("planets"), save);
    scifi::savePages<Planet>(app, window, QStringLiteral("planet"), vm.world().planets(),
                             &WorldArea::setSelectedPlanet, save);
    scifi::saveSection<PlanetGridView>(app, window, QStringLiteral("planet-page"), save);
    scifi::saveSheets<PlanetGridView>(window, QStringLiteral("planet"), save);

    // Without this, a later visit to one of these sections would start on the selected record's
    // page and not on the grid. The middle section goes to chapters, whichever one was open
    // before.
    vm.world().setSelectedTechnology(std::nullopt);
    vm.world().setSelectedStarship(std::nullopt);
    vm.world().setSelectedPlanet(std::nullopt);
    vm.setMiddleSection(Section::chapters);
}

}  // namespace quillory::screens
