/*
 * Fills the view model's world with entries, factions and creatures, then draws their views
 * through the save callback the caller passes in. The work runs in three stages, one for each
 * section: switch to the section, create its records, select or open one, then draw the page and
 * the sheets. Views are looked up as children of the window rather than built here, and
 * inBothLooks repeats a drawing step in the two appearances. The stages share the view model and
 * its selection, so order matters: a page is drawn for the record selected last. Nothing here
 * deletes the created records.
 */
#pragma once

// The world bible (grid, an entry's page read and editing, the create sheet), the factions and the
// bestiary: each browser with cards beside a selected record's page (light and dark), the create
// sheets and the edit sheets.
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

#include "App/QuilloryApp.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/World/CreatureDetailView.h"
#include "Views/World/CreatureGridView.h"
#include "Views/World/FactionDetailView.h"
#include "Views/World/FactionGridView.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"
#include "WorldScreens.h"

namespace quillory::screens {

// Calls shoot twice, light first and then dark, with the preference already set. The word it
// passes is meant to end the picture's name, so that "world-entry-" becomes "world-entry-light"
// and "world-entry-dark" and the two never share a name.
inline void inBothLooks(QuilloryApp& app, const std::function<void(const QString& look)>& shoot) {
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        shoot(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }
    // The loop ends in dark, so light is put back for whatever is drawn next.
    app.appearance().setPreference(AppearancePreference::light);
}

// The window must follow this app's view model: the views are reached by setting the section and
// then searching the window for them. A view that is not found leaves out its own pictures, and
// the rest still runs.
inline void saveLoreAndBestiary(QuilloryApp& app, QWidget& window,
                                const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    using Section = ContentViewModel::MiddleSection;

    vm.setMiddleSection(Section::worldLore);
    // The rows cover a long entry with paragraphs, entries without content, markup with an emoji,
    // and a right-to-left name. Their positions matter, because entries are opened further down by
    // index.
    const struct {
        const char* name;
        WorldCategory category;
        const char *definition, *content;
    } entries[] = {
        {"The Lantern Compact", WorldCategory::history,
         "The treaty by which the keepers agreed to light every point on the same night.",
         "Signed on the third spring tide after the Long Dark.\n\nEvery keeper swore to trim the wick at "
         "dusk, to log each ship that passed, and to never leave the lamp untended."},
        {"Salt Guild", WorldCategory::faction, "Owners of every harbour from Brill to the Narrows.", ""},
        {"Glasswork", WorldCategory::technology, "New Technology", ""},
        {"<b>Ash</b> Rite 🔥", WorldCategory::religion, "Markup and emoji stay literal.", "**not bold**"},
        {"أرض الملح", WorldCategory::culture, "A right-to-left name.", ""},
    };
    for (const auto& e : entries) {
        auto created = vm.world().createNewWorldItem(writtenName(QString::fromUtf8(e.name)), e.category);
        // An entry that could not be created is passed over, and its texts with it.
        if (created)
            vm.world().updateWorldItemText(*created, writtenProse(QString::fromUtf8(e.definition)),
                                           writtenProse(QString::fromUtf8(e.content)));
    }
    // The detail column follows the section once the event loop turns.
    QCoreApplication::processEvents();
    if (auto* lore = window.findChild<WorldLoreView*>()) {
        // The whole window is drawn here, while the later pictures of this section take only the
        // lore view or a sheet.
        inBothLooks(app, [&](const QString& look) { save(&window, QStringLiteral("world-lore-") + look); });
        // The text is chosen to match no entry, which brings up the empty result. It is cleared
        // right after the picture, so the filter does not carry over into the next ones.
        lore->searchField()->setText(QStringLiteral("nothing like this"));
        save(lore, QStringLiteral("world-lore-no-match"));
        lore->searchField()->clear();
        QDialog* sheet = lore->openCreateSheet();
        save(sheet, QStringLiteral("sheet-world-entry-new"));
        // The sheet belongs to the caller once opened, so it is deleted here before an entry is
        // opened.
        delete sheet;
        // Opens by position in worldItems(), not by name, so what appears depends on that list's
        // order. value() gives a default-made item instead of failing when the index is past the
        // end.
        lore->openEntry(vm.world().worldItems().value(0));
        if (WorldItemDossierView* page = lore->dossier()) {
            inBothLooks(app, [&](const QString& look) { save(lore, QStringLiteral("world-entry-") + look); });
            // Each look opens the edit again: the keyboard check's Escape in a field closes it, as a
            // writer's does.
            inBothLooks(app, [&](const QString& look) {
                page->startEditing();
                save(lore, QStringLiteral("world-entry-editing-") + look);
            });
            // The dark pass may leave the page in editing, so it is closed before another entry is
            // opened.
            page->cancelEditing();
        }
        // Index 3 is the markup row if worldItems() holds just these rows in the order of the
        // table. Entries already present, or another order, would put a different one here.
        lore->openEntry(vm.world().worldItems().value(3));
        save(lore, QStringLiteral("world-entry-markup"));
    }

    vm.setMiddleSection(Section::factions);
    // The rows differ in what they leave empty: the second has neither description nor government,
    // and the third has a wealth of 0 beside a strength of 12.
    const struct {
        const char *name, *type, *description, *government;
        qint64 military, wealth;
    } factions[] = {
        {"The Salt Guild", "Merchant Company",
         "Owners of every harbour from Brill to the Narrows, and of most of the debts in between.",
         "Council of "
         "Masters",
         4, 9},
        {"Order of the Last Light", "Religious Order", "", "", 6, 3},
        {"Brill Free Company", "Military Force", "Sellswords who keep the causeway.", "", 12, 0},
        {"מסדר האור האחרון", "Religious Order", "A right-to-left name.", "תאוקרטיה", 7, 2},
    };
    for (const auto& f : factions) {
        auto created =
            vm.world().createFaction(writtenName(QString::fromUtf8(f.name)), QString::fromUtf8(f.type));
        // A faction that could not be created is left out, and the loop goes on with the next.
        if (!created) continue;
        created->description = writtenProse(QString::fromUtf8(f.description));
        created->governmentType = QString::fromUtf8(f.government);
        created->militaryStrength = f.military;
        created->wealthLevel = f.wealth;
        // Only this faction gets goals and secrets. It is also the one selected for the light and
        // dark pictures below, so its page has those two texts to show.
        if (holds(created->name, QStringLiteral("The Salt Guild"))) {
            created->goals = writtenProse(QStringLiteral("Own the last free harbour."));
            created->secrets = writtenProse(QStringLiteral("The Guild paid for the wreckers' lights."));
        }
        // The fields above are set on the created record, and this call hands them to the world,
        // so it has to come after the last of them.
        vm.world().updateFaction(*created);
    }
    // Name, type and description each come from unbrokenName, to try the layout with text of that
    // kind. The name is found again below by its length.
    if (auto created = vm.world().createFaction(unbrokenName(QStringLiteral("Saltmarrow")),
                                                unbrokenName(QStringLiteral("Company")))) {
        created->description = unbrokenName(QStringLiteral("Harbourdebts"));
        created->militaryStrength = 10;
        created->wealthLevel = 10;
        vm.world().updateFaction(*created);
    }
    // Selects by a test instead of an index, so the order of the list does not matter. It does not
    // stop at the first match: with two matches the later one stays selected, and with none the
    // earlier selection remains.
    const auto selectFaction = [&vm](const std::function<bool(const Faction&)>& which) {
        for (const Faction& faction : vm.world().factions())
            if (which(faction)) vm.world().setSelectedFaction(faction);
    };
    // Relies on unbrokenName giving exactly 200 UTF-16 units, which is what size() counts. Should
    // that length change, nothing matches and the picture shows whatever was selected before.
    selectFaction([](const Faction& f) { return f.name.size() == 200; });
    // The empty fourth argument stands where the call for The Salt Guild passes the name of its
    // dark picture.
    saveInWindow(app, window, QStringLiteral("faction-page-long-name"), {}, save);
    selectFaction([](const Faction& f) { return f.name.startsWith(QStringLiteral("מסדר")); });
    saveInWindow(app, window, QStringLiteral("faction-page-hebrew"), {}, save);
    selectFaction([](const Faction& f) { return holds(f.name, QStringLiteral("The Salt Guild")); });
    saveInWindow(app, window, QStringLiteral("factions-light"), QStringLiteral("factions-dark"), save);
    if (auto* grid = window.findChild<FactionGridView*>()) {
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-faction-new"));
        delete sheet;
    }
    // No other faction is selected after The Salt Guild, so the editor is opened on the one whose
    // fields were filled most fully.
    if (auto* page = window.findChild<FactionDetailView*>()) {
        inBothLooks(app, [&](const QString& look) {
            // The editor is opened anew for each look, so each picture has a sheet made under the
            // appearance it is drawn in.
            saveEditSheet(page->openEditor(), QStringLiteral("sheet-faction-edit-") + look, save);
        });
    }

    vm.setMiddleSection(Section::creatures);
    // Empty species, descriptions and lists appear beside full ones. The first creature's second
    // weakness is an empty string, which is passed on as it stands, so its list has two items but
    // one text.
    const struct {
        const char *name, *species, *description, *intelligence, *size;
        qint64 threat;
        QStringList abilities, weaknesses;
    } creatures[] = {
        {"Undertow Wyrm",
         "Sea serpent",
         "A grey coil that follows lantern light into the shallows.",
         "Animal",
         "Gargantuan",
         9,
         {"Drags boats under", "Sings at low tide"},
         {"Fresh water", ""}},
        {"Glass Moth", "", "", "Mindless", "Tiny", 1, {}, {}},
        {"Drowned Keeper", "Revenant", "", "Sapient", "Medium", 12, {}, {"Its own name"}},
        {"Harbour Cat", "Cat", "", "Godlike", "Small", 4, {}, {}},
        {"נחש המצולות", "נחש ים", "A right-to-left name.", "Animal", "Huge", 8, {"Coils"}, {}},
    };
    for (const auto& c : creatures) {
        auto created =
            vm.world().createCreature(writtenName(QString::fromUtf8(c.name)), QString::fromUtf8(c.species));
        if (!created) continue;
        created->description = writtenProse(QString::fromUtf8(c.description));
        created->intelligenceLevel = QString::fromUtf8(c.intelligence);
        created->sizeCategory = QString::fromUtf8(c.size);
        created->threatLevel = c.threat;
        created->abilities = c.abilities;
        created->weaknesses = c.weaknesses;
        // Behaviour and diet go to this creature alone, the one selected for the light and dark
        // pictures and for the edit sheet.
        if (holds(created->name, QStringLiteral("Undertow Wyrm"))) {
            created->behavior =
                writtenProse(QStringLiteral("Circles a lit boat three times before it strikes."));
            created->diet = writtenProse(QStringLiteral("Whatever falls overboard."));
        }
        vm.world().updateCreature(*created);
    }
    // Devanagari, Thai and Chinese in the name, the species and the description: each line of the card
    // as tall as the fonts that draw it.
    if (realisticLibrary())
        if (auto created =
                vm.world().createCreature(QStringLiteral("गरुड़ ครุฑ 迦楼罗"), QStringLiteral("पक्षी นก 鸟"))) {
            // Passed as written, without writtenProse, so the mix of scripts reaches the record
            // unchanged. The phrases repeat to give the description more length.
            created->description = QStringLiteral(
                "धन की देवी เทพีแห่งโชคลาภ 财富女神 धन की देवी "
                "เทพีแห่งโชคลาภ 财富女神 धन की देवी เทพีแห่งโชคลาภ");
            created->sizeCategory = QStringLiteral("Medium");
            created->intelligenceLevel = QStringLiteral("Animal");
            created->threatLevel = 9;  // beside the selected one
            vm.world().updateCreature(*created);
        }
    if (auto created = vm.world().createCreature(unbrokenName(QStringLiteral("Gargantuanwyrm")),
                                                 unbrokenName(QStringLiteral("Serpent")))) {
        created->description = unbrokenName(QStringLiteral("Undertow"));
        created->sizeCategory = QStringLiteral("Gargantuan");
        created->intelligenceLevel = QStringLiteral("Sentient");
        created->threatLevel = 10;
        // The ability is unbroken too, so the lists on the page are tried with such a text as well
        // as the name and the description.
        created->abilities = {unbrokenName(QStringLiteral("Drag"))};
        vm.world().updateCreature(*created);
    }
    // Works as selectFaction does: the last match wins, and no match keeps the selection.
    const auto selectCreature = [&vm](const std::function<bool(const Creature&)>& which) {
        for (const Creature& creature : vm.world().creatures())
            if (which(creature)) vm.world().setSelectedCreature(creature);
    };
    // Depends on the same length of 200 as the faction's long name.
    selectCreature([](const Creature& c) { return c.name.size() == 200; });
    saveInWindow(app, window, QStringLiteral("creature-page-long-name"), {}, save);
    selectCreature([](const Creature& c) { return c.name.startsWith(QStringLiteral("נחש")); });
    saveInWindow(app, window, QStringLiteral("creature-page-hebrew"), {}, save);
    selectCreature([](const Creature& c) { return holds(c.name, QStringLiteral("Undertow Wyrm")); });
    saveInWindow(app, window, QStringLiteral("creatures-light"), QStringLiteral("creatures-dark"), save);
    if (auto* grid = window.findChild<CreatureGridView*>()) {
        // Index 1 gives the order by name that the picture is called after. Index 0 is set again
        // afterwards, so that order does not carry over into later pictures.
        grid->sortMenu()->setCurrentIndex(1);
        save(grid, QStringLiteral("creatures-by-name"));
        grid->sortMenu()->setCurrentIndex(0);
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-creature-new"));
        delete sheet;
    }
    if (auto* page = window.findChild<CreatureDetailView*>()) {
        inBothLooks(app, [&](const QString& look) {
            saveEditSheet(page->openEditor(), QStringLiteral("sheet-creature-edit-") + look, save);
        });
    }
    // Both selections are cleared and the section goes back to chapters, so later drawing does not
    // start from a record chosen here.
    vm.world().setSelectedFaction(std::nullopt);
    vm.world().setSelectedCreature(std::nullopt);
    vm.setMiddleSection(Section::chapters);
}

}  // namespace quillory::screens
