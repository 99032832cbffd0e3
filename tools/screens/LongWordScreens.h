/*
 * Runs one cycle over many kinds of record: store, select, draw, undo. saveRecords holds that
 * cycle as a template, and its callers pass lambdas that create, select and remove one kind;
 * saveLore and saveCast write the cycle out because they draw both cards and an opened record. The
 * passes share the live window, the selected manuscript and the middle section, so they must run
 * one after another, and a pass that has drawn its pictures puts the section back on chapters.
 * Where there is nothing to draw, skip is called with the picture's name and a reason.
 */
#pragma once

// Names and titles no line can hold at a space: a 20-letter word, a 40-letter word and a web address,
// on every screen that shows a name or title whole, at the three window sizes. Each screen shows one
// record carrying all three, beside records carrying one each where the screen lists them. What a
// screen adds it removes again; renamed characters and locations get their names back.
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "Pictures.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ThreadsArea.h"
#include "ViewModels/WorldArea.h"
#include "Views/Plot/ForeshadowingEditSheet.h"
#include "Views/Plot/ForeshadowingManagerView.h"
#include "Views/World/WorldLoreView.h"
#include "WriterStates.h"

namespace quillory::screens {

namespace longwords {

inline QString twenty() {
    return QStringLiteral("Counterrevolutionary");
}
// Six words run together without a space or hyphen, so a line narrower than this has to break
// inside it.
inline QString forty() {
    return QStringLiteral("Harbourmasterslanternkeepersguildarchive");
}
// Unlike the two words, this has slashes, dots and a question mark where a layout may break, yet
// its longest part is still an unbroken run of 38 letters.
inline QString address() {
    return QStringLiteral(
        "https://archive.example.org/records/thelanternkeeperscompactofthesaltcoast?page=12");
}
// The three in one name.
inline QString allThree() {
    // The two joining spaces are the only ordinary break points; each part can still be wider than
    // its line.
    return twenty() + u' ' + forty() + u' ' + address();
}
// The names the other records of a list carry.
inline QStringList eachAlone() {
    // Callers put allThree() in front of this list, which gives four names with the combined one
    // at index 0.
    return {twenty(), forty(), address()};
}
inline QString prose() {
    // The placeholders follow argument order, not reading length: %1 is the 40-letter word, %2 the
    // 20-letter one and %3 the address. Passing all three to one arg call replaces them in a
    // single pass.
    return QStringLiteral("Copied from %1 by the %2 scribe; see %3 for the rest.")
        .arg(forty(), twenty(), address());
}

using Section = ContentViewModel::MiddleSection;

// Makes the records (the first carries all three, the others one each), selects the first in
// `section`, draws the window at each size and hands the first to `more`, then removes them.
template <class R>
void saveRecords(QuilloryApp& app, QWidget& window, Section section, const QString& name,
                 const std::function<std::optional<R>(const QString&)>& create,
                 const std::function<void(const std::optional<R>&)>& select,
                 const std::function<void(const R&)>& remove,
                 const std::function<void(const R&)>& more = {}) {
    ContentViewModel& vm = app.viewModel();
    // The section is switched before anything is created, so the window already shows this kind
    // when its records arrive.
    vm.setMiddleSection(section);
    QList<R> made;
    // A create that returns nothing is passed over. The first element therefore carries all three
    // names as long as the first create succeeded.
    for (const QString& each : QStringList{allThree()} + eachAlone())
        if (std::optional<R> record = create(each)) made.append(*record);
    if (made.isEmpty()) return skip(QStringLiteral("long-words-") + name, QStringLiteral("nothing stored"));
    select(made.constFirst());
    settle();
    saveAtWindowSizes(&window, QStringLiteral("long-words-") + name);
    // The extra step runs while all the made records still exist and the first is still selected.
    // It may resize the window, but has to put the size back itself.
    if (more) more(made.constFirst());
    // The selection is cleared before the records go, so the detail is not left on a record that
    // is being deleted.
    select(std::nullopt);
    // as_const keeps the loop from detaching the list, which would copy it for nothing.
    for (const R& record : std::as_const(made)) remove(record);
    vm.setMiddleSection(Section::chapters);
    settle();
}

inline void saveWorldRecords(QuilloryApp& app, QWidget& window) {
    WorldArea& world = app.viewModel().world();
    saveRecords<MagicSystem>(
        app, window, Section::magicSystems, QStringLiteral("magic-system"),
        [&](const QString& name) {
            // The create call takes just the name and one text. The remaining fields are filled on
            // the returned record and stored by the update, whose result replaces it, so
            // saveRecords selects and later deletes the updated version.
            auto made = world.createMagicSystem(name, prose());
            if (made) {
                made->cost = address();
                made->rules = {forty()};
                made = world.updateMagicSystem(*made);
            }
            return made;
        },
        [&](const std::optional<MagicSystem>& r) { world.setSelectedMagicSystem(r); },
        [&](const MagicSystem& r) { world.deleteMagicSystem(r); });
    saveRecords<Deity>(
        app, window, Section::deities, QStringLiteral("deity"),
        [&](const QString& name) {
            auto made = world.createDeity(name, forty());
            if (made) {
                // The long texts are spread over different kinds of field: a plain one, a list
                // with a single entry, and the description, where they sit among ordinary words.
                made->domain = twenty();
                made->symbols = {address()};
                made->description = prose();
                made = world.updateDeity(*made);
            }
            return made;
        },
        [&](const std::optional<Deity>& r) { world.setSelectedDeity(r); },
        [&](const Deity& r) { world.deleteDeity(r); });
    saveRecords<Faction>(
        app, window, Section::factions, QStringLiteral("faction"),
        [&](const QString& name) {
            auto made = world.createFaction(name, twenty());
            if (made) {
                made->description = prose();
                // This field gets the 40-letter word because the 20-letter one already went in
                // through the create call.
                made->governmentType = forty();
                made = world.updateFaction(*made);
            }
            return made;
        },
        [&](const std::optional<Faction>& r) { world.setSelectedFaction(r); },
        [&](const Faction& r) { world.deleteFaction(r); });
    saveRecords<Creature>(
        app, window, Section::creatures, QStringLiteral("creature"),
        [&](const QString& name) {
            auto made = world.createCreature(name, forty());
            if (made) {
                made->description = prose();
                // A list of one entry, so the address has to fit as a single item.
                made->abilities = {address()};
                made = world.updateCreature(*made);
            }
            return made;
        },
        [&](const std::optional<Creature>& r) { world.setSelectedCreature(r); },
        [&](const Creature& r) { world.deleteCreature(r); });
}

// The science-fiction kinds are not deleted by the application; the library is told directly and the
// book read again.
inline void saveSciFiRecords(QuilloryApp& app, QWidget& window) {
    ContentViewModel& vm = app.viewModel();
    WorldArea& world = vm.world();
    DatabaseManager& db = DatabaseManager::shared();
    // Selecting the manuscript that is already selected makes the view model load it again. This
    // is needed after each direct write to the database, which the view model does not take part
    // in.
    const auto reread = [&vm] { vm.selectManuscript(vm.selectedManuscript()); };
    saveRecords<Technology>(
        app, window, Section::technologies, QStringLiteral("technology"),
        [&](const QString& name) {
            // The record returned by create is filled in and saved through the database, keeping
            // the id it was given. saveRecords selects only after the last create, so no reread
            // falls between the selection and the pictures.
            auto made = world.createTechnology(name, forty());
            if (made) {
                made->description = prose();
                made->inventor = address();
                db.saveTechnology(*made);
                reread();
            }
            return made;
        },
        [&](const std::optional<Technology>& r) { world.setSelectedTechnology(r); },
        [&](const Technology& r) {
            // Deletion goes by id, so the record must have been stored; those in the list come
            // from a successful create. Rereading after each one takes it out of the view model
            // too.
            db.deleteTechnology(*r.id);
            reread();
        });
    saveRecords<Starship>(
        app, window, Section::starships, QStringLiteral("starship"),
        [&](const QString& name) {
            auto made = world.createStarship(name, twenty(), forty());
            if (made) {
                made->currentLocation = address();
                // The 40-letter word is used twice on this record, once as a create argument and
                // once as the only armament entry.
                made->armament = {forty()};
                db.saveStarship(*made);
                reread();
            }
            return made;
        },
        [&](const std::optional<Starship>& r) { world.setSelectedStarship(r); },
        [&](const Starship& r) {
            db.deleteStarship(*r.id);
            reread();
        });
    saveRecords<Planet>(
        app, window, Section::planets, QStringLiteral("planet"),
        [&](const QString& name) {
            // The second argument stays an ordinary short word; the name and the argument after it
            // carry the long text.
            auto made = world.createPlanet(name, QStringLiteral("Ocean"), forty());
            if (made) {
                made->dominantSpecies = twenty();
                made->resources = {address()};
                db.savePlanet(*made);
                reread();
            }
            return made;
        },
        [&](const std::optional<Planet>& r) { world.setSelectedPlanet(r); },
        [&](const Planet& r) {
            db.deletePlanet(*r.id);
            reread();
        });
}

// The world bible's cards, then the entry carrying all three opened in place of them.
inline void saveLore(QuilloryApp& app, QWidget& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(Section::worldLore);
    QList<WorldItem> made;
    // Each entry is made in two steps, first name and category, then its texts. The list keeps the
    // record returned by the second step, so the entry opened below already has the address and
    // the prose.
    for (const QString& name : QStringList{allThree()} + eachAlone())
        if (auto item = vm.world().createNewWorldItem(name, WorldCategory::history))
            if (auto stored = vm.world().updateWorldItemText(*item, address(), prose())) made.append(*stored);
    // Pending events run before the search, because a view that is only put in place through the
    // event loop could not be found yet.
    QCoreApplication::processEvents();
    auto* lore = window.findChild<WorldLoreView*>();
    // The deletion below lies outside both branches, so entries already made are removed even when
    // the view was not found.
    if (!lore || made.isEmpty()) {
        skip(QStringLiteral("long-words-lore-*"), QStringLiteral("no world bible shown"));
    } else {
        // The cards have to be drawn first, since openEntry replaces them with the entry.
        saveAtWindowSizes(&window, QStringLiteral("long-words-lore-cards"));
        lore->openEntry(made.constFirst());
        saveAtWindowSizes(&window, QStringLiteral("long-words-lore-entry"));
    }
    for (const WorldItem& item : std::as_const(made)) vm.world().deleteWorldItem(item);
    vm.setMiddleSection(Section::chapters);
    settle();
}

inline void saveThreads(QuilloryApp& app, QWidget& window) {
    ContentViewModel& vm = app.viewModel();
    ThreadsArea& threads = vm.threads();
    // The timeline is loaded before its items are read; the hint further down takes its two scenes
    // from them.
    vm.outline().loadTimeline();
    const QList<OutlineArea::TimelineItem> items = vm.outline().timelineItems();
    // This check also covers the code below, which takes the first and last item and dereferences
    // the manuscript's id without asking again. It returns before any character is renamed, so
    // there is nothing to undo.
    if (items.isEmpty() || !vm.selectedManuscript() || !vm.selectedManuscript()->id)
        return skip(QStringLiteral("long-words-subplot, long-words-hint"), QStringLiteral("no scenes"));
    // The subplot's characters carry long names too; they get theirs back afterwards.
    const QList<Character> involved = vm.cast().characters().mid(0, 2);
    QList<qint64> cast;
    // Each rename is made on a copy, so `involved` keeps the old records for the way back. The
    // first character gets all three names and the second the 20-letter word; with a single
    // character only the first case occurs, and with none the subplot has an empty cast.
    for (qsizetype i = 0; i < involved.size(); ++i) {
        Character renamed = involved.at(i);
        renamed.name = i == 0 ? allThree() : twenty();
        vm.cast().updateCharacter(renamed);
        if (renamed.id) cast.append(*renamed.id);
    }
    saveRecords<Subplot>(
        app, window, Section::subplots, QStringLiteral("subplot"),
        [&](const QString& name) {
            return threads.createSubplot(name, prose(), QStringLiteral("#2563EB"), cast);
        },
        [&](const std::optional<Subplot>& r) { threads.setSelectedSubplot(r); },
        [&](const Subplot& r) { threads.deleteSubplot(r); },
        [&](const Subplot&) {
            // The characters' chips, at the foot of the detail at the smallest window.
            auto* pane = window.findChild<QScrollArea*>(QStringLiteral("subplotRightPane"));
            if (!pane) return skip(QStringLiteral("long-words-subplot-chips"), QStringLiteral("no detail"));
            const QSize before = window.size();
            // The first entry of windowSizes() is taken to be the smallest, so this picture
            // depends on the order of that list.
            window.resize(windowSizes().constFirst());
            settle();
            // The scroll range depends on the new height. Reading the maximum before the resize
            // has settled could stop the pane short of its foot.
            QScrollBar* bar = pane->verticalScrollBar();
            bar->setValue(bar->maximum());
            // The suffix comes from the size the window really has, not from the one that was
            // asked for.
            savePicture(&window, QStringLiteral("long-words-subplot-chips") + sizeSuffix(window.size()));
            window.resize(before);
            settle();
        });
    // By now saveRecords has deleted the subplot, and its pictures no longer need the long names.
    // Writing the untouched copies back restores them before the hint is drawn.
    for (const Character& character : involved) vm.cast().updateCharacter(character);
    saveRecords<Foreshadowing>(
        app, window, Section::foreshadowing, QStringLiteral("hint"),
        [&](const QString& text) {
            // A hint has no name, so its text takes the long words. It is built by hand, and the
            // record returned by saveForeshadowing is the one that is selected and later deleted.
            Foreshadowing hint;
            hint.manuscriptId = *vm.selectedManuscript()->id;
            hint.hintText = text;
            hint.category = QStringLiteral("Chekhov's Gun");
            // Setup and payoff are the first and last timeline scenes. With three scenes these are
            // the first and third; with just one, both point to the same scene.
            hint.setupSceneId = *items.constFirst().scene.id;
            hint.payoffSceneId = *items.constLast().scene.id;
            hint.status = ForeshadowingStatus::paidOff;
            hint.notes = prose();
            return threads.saveForeshadowing(hint);
        },
        [&](const std::optional<Foreshadowing>& r) { threads.selectForeshadowing(r); },
        [&](const Foreshadowing& r) { threads.deleteForeshadowing(r); },
        [&](const Foreshadowing& r) {
            auto* manager = window.findChild<ForeshadowingManagerView*>();
            if (!manager)
                return skip(QStringLiteral("long-words-sheet-hint-payoff"), QStringLiteral("no manager"));
            // The sheet lives on the stack although it has a parent. It is destroyed when the
            // lambda ends, before the manager, and takes itself off the manager's children, so it
            // is not deleted twice.
            ForeshadowingPayoffSheet payoff(threads, r, manager);
            payoff.show();
            savePicture(&payoff, QStringLiteral("long-words-sheet-hint-payoff"));
        });
}

// The first characters and locations renamed (the first with all three): each gallery, then the
// first one's dossier opened from it; the names go back afterwards.
inline void saveCast(QuilloryApp& app, QWidget& window) {
    ContentViewModel& vm = app.viewModel();
    CastArea& cast = vm.cast();
    const QStringList names = QStringList{allThree()} + eachAlone();
    // mid() returns at most four records and fewer if the library has fewer, so the index into
    // `names` in the loops below stays in range.
    const QList<Character> characters = cast.characters().mid(0, names.size());
    const QList<Location> locations = cast.locations().mid(0, names.size());
    // Both kinds are required, so a book with characters but no locations skips both sets. Nothing
    // has been changed at this point.
    if (characters.isEmpty() || locations.isEmpty())
        return skip(QStringLiteral("long-words-character, long-words-location"),
                    QStringLiteral("no characters or locations"));
    // The selections are remembered here because the pictures below clear and replace them.
    const std::optional<qint64> characterBefore = cast.selectedCharacterId();
    const std::optional<qint64> locationBefore = cast.selectedLocationId();
    // Names are dealt out by position: index 0 gets all three, 1 the 20-letter word, 2 the
    // 40-letter word and 3 the address. With two characters only the first two are used. Each one
    // also gets the address as its occupation.
    for (qsizetype i = 0; i < characters.size(); ++i) {
        Character renamed = characters.at(i);
        renamed.name = names.at(i);
        renamed.occupation = address();
        cast.updateCharacter(renamed);
    }
    for (qsizetype i = 0; i < locations.size(); ++i) {
        Location renamed = locations.at(i);
        renamed.name = names.at(i);
        cast.updateLocation(renamed);
    }
    vm.setMiddleSection(Section::characters);
    // With nothing selected the section shows its cards; setting an id further down opens that
    // record instead.
    cast.setSelectedCharacterId(std::nullopt);
    settle();
    saveAtWindowSizes(&window, QStringLiteral("long-words-character-cards"));
    // This list still holds the old names, but only the id is used, so the renamed character is
    // the one that opens.
    cast.setSelectedCharacterId(characters.constFirst().id);
    settle();
    saveAtWindowSizes(&window, QStringLiteral("long-words-character"));
    vm.setMiddleSection(Section::locations);
    cast.setSelectedLocationId(std::nullopt);
    settle();
    saveAtWindowSizes(&window, QStringLiteral("long-words-location-cards"));
    cast.setSelectedLocationId(locations.constFirst().id);
    settle();
    saveAtWindowSizes(&window, QStringLiteral("long-words-location"));
    // The whole earlier records are written back, which restores the occupation along with the
    // name.
    for (const Character& character : characters) cast.updateCharacter(character);
    for (const Location& location : locations) cast.updateLocation(location);
    // The old selections return after the records, so they point to entries that have their own
    // names again.
    cast.setSelectedCharacterId(characterBefore);
    cast.setSelectedLocationId(locationBefore);
    vm.setMiddleSection(Section::chapters);
    settle();
}

}  // namespace longwords

inline void saveLongWords(QuilloryApp& app, QWidget& window) {
    chooseBook(app, QStringLiteral("The Lantern Keeper"));
    // The passes all work on the selected book, and saveSciFiRecords selects it again after its
    // writes, so one check here keeps them from starting without one.
    if (!app.viewModel().selectedManuscript())
        return skip(QStringLiteral("long-words-*"), QStringLiteral("no book selected"));
    longwords::saveThreads(app, window);
    longwords::saveLore(app, window);
    longwords::saveWorldRecords(app, window);
    longwords::saveSciFiRecords(app, window);
    longwords::saveCast(app, window);
}

}  // namespace quillory::screens
