/*
 * Fills the workspace's world with sample magic systems, then deities, and hands widgets of the
 * running window to the caller's save callback at chosen moments. Data goes in through the view
 * model: a record is created, completed, written back and then selected, and the pictures are
 * taken from views looked up by type in the window. Order matters throughout: the empty browsers
 * come before the first record of their kind, and the record selected last is the one in place
 * when its edit sheet opens. Appearance, window size, section and selection are shared by all
 * steps, so the helpers put back the window size and leave the appearance light for the step that
 * follows.
 */
#pragma once

// The magic-system and deity screens: each browser empty, then with cards and one selected beside its
// page (light and dark), the create sheet and the edit sheet.
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

#include "App/QuilloryApp.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/Components/RecordSheets.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/World/DeityDetailView.h"
#include "Views/World/DeityGridView.h"
#include "Views/World/MagicSystemDetailView.h"
#include "Views/World/MagicSystemGridView.h"

namespace quillory::screens {

// A name of 200 letters without a space: the page must wrap or elide it, never widen for it.
inline QString unbrokenName(const QString& stem) {
    // Whole copies of the stem are added until there are at least 200 characters, then the surplus
    // is cut. "Lanternbinding" has 14 letters, so 15 copies make 210 and the last 10 go; "Tides"
    // fits exactly with 40 copies. The stem must not be empty, or the loop would never end.
    QString name;
    while (name.size() < 200) name += stem;
    // The exact length matters beyond layout: the selections further down find these records by a
    // name size of 200.
    return name.left(200);
}

// The window with the selection as it stands: light at each window size, dark at 1280 × 820 unless
// `dark` is empty.
inline void saveInWindow(QuilloryApp& app, QWidget& window, const QString& light, const QString& dark,
                         const std::function<void(QWidget*, const QString&)>& save) {
    // The light pictures use whatever appearance is current, so the caller must already be in
    // light.
    const QSize before = window.size();
    for (const QSize& size : windowSizes()) {
        window.resize(size);
        save(&window, light + sizeSuffix(size));
    }
    // The size goes back before the dark picture, which is therefore taken at the size the window
    // came in with, not at the last one of the loop.
    window.resize(before);
    if (dark.isEmpty()) return;
    app.appearance().setPreference(AppearancePreference::dark);
    save(&window, dark);
    // Light is set outright rather than restored from an earlier value; later light pictures count
    // on it.
    app.appearance().setPreference(AppearancePreference::light);
}

// The edit sheet as it opens, then scrolled to its list of entries.
inline void saveEditSheet(RecordEditSheet* sheet, const QString& name,
                          const std::function<void(QWidget*, const QString&)>& save) {
    // Takes over the sheet: it is deleted at the end, so the caller must pass a live one and not
    // touch it afterwards. A sheet without a scroll area gives only this first picture.
    save(sheet, name);
    if (auto* scroll = sheet->findChild<QScrollArea*>()) {
        // Scrolled down to the list as the wheel does; the name field at the top no longer holds the
        // keyboard, which would be typing out of view.
        if (QWidget* field = sheet->focusWidget(); field && scroll->isAncestorOf(field)) field->clearFocus();
        // The maximum is read at this moment, so the sheet needs its final layout by now; the
        // first save comes before it.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        save(sheet, name + QStringLiteral("-list"));
    }
    delete sheet;
}

// `save(widget, name)` writes one picture.
inline void saveWorldBuilding(QuilloryApp& app, QWidget& window,
                              const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    // Without a selected manuscript nothing is created, drawn or changed.
    if (!vm.selectedManuscript()) return;
    using Section = ContentViewModel::MiddleSection;
    // Looked up at each call, so no pointer to the view is held across a section change.
    const auto middle = [&window] { return window.findChild<MiddleBrowserView*>(); };

    vm.setMiddleSection(Section::magicSystems);
    // Must come before the records below are created. If the workspace already holds magic systems
    // the picture is left out, but the samples are still added.
    if (vm.world().magicSystems().isEmpty()) save(middle(), QStringLiteral("magic-systems-empty"));
    // The rows differ in what they leave out as well as in script: Tide Speech has no rules, Salt
    // Wards neither description nor cost. The texts are UTF-8 bytes and are decoded with fromUtf8
    // where they are used.
    const struct {
        const char *name, *source, *description, *cost;
        QStringList rules;
    } systems[] = {
        {"Lantern Binding",
         "Learned",
         "Light caught in glass can be bound to a keeper's will and sent out across the water to hold the "
         "dark at "
         "bay for one night, no longer.",
         "A year of the keeper's sight for every storm held back",
         {"Only glass blown on the point holds the light", "The binding breaks at dawn",
          "A keeper cannot bind light for themselves"}},
        {"Tide Speech",
         "Innate",
         "The drowned speak through the undertow to those born on a spring tide.",
         "Nightmares",
         {}},
        {"Salt Wards", "Other", "", "", {"Unbroken lines only"}},
        {"<b>Ash</b> Hex 🔥", "Blood", "Markup and emoji stay literal.", "", {}},
        {"سحر الرمال", "Elemental", "A right-to-left name.", "", {}},
        {"קשירת הפנס של שומרי המגדלור",
         "Learned",
         "A right-to-left name: the binding as the keepers of the southern point tell it.",
         "A night's sleep",
         {"The lamp must already be lit", "No binding outlasts the tide"}},
    };
    for (const auto& s : systems) {
        // Creation takes only the name and the description; the remaining fields are set on the
        // result and reach the world through updateMagicSystem. A row whose creation yields
        // nothing is skipped.
        auto created = vm.world().createMagicSystem(writtenName(QString::fromUtf8(s.name)),
                                                    writtenProse(QString::fromUtf8(s.description)));
        if (!created) continue;
        created->source = QString::fromUtf8(s.source);
        created->cost = QString::fromUtf8(s.cost);
        created->rules = s.rules;
        // Only this record gets the longer texts, because it is the one shown in both appearances
        // and opened in the edit sheet. The name went through writtenName, so it is tested with
        // holds instead of being compared with the literal.
        if (holds(created->name, QStringLiteral("Lantern Binding"))) {
            created->limitations = writtenProse(QStringLiteral("Nothing bound survives a new moon."));
            created->visualEffects =
                writtenProse(QStringLiteral("A low amber hum; the glass frosts from the inside."));
            created->culturalPerception =
                writtenProse(QStringLiteral("Keepers are thanked in daylight and avoided after dark."));
        }
        vm.world().updateMagicSystem(*created);
    }
    if (auto created = vm.world().createMagicSystem(
            unbrokenName(QStringLiteral("Lanternbinding")),
            writtenProse(QStringLiteral(
                "A name of one unbroken word, as a writer pasting from a list might leave it.")))) {
        created->cost = QStringLiteral("None written down yet");
        created->rules = {QStringLiteral("One rule, so the list shows")};
        vm.world().updateMagicSystem(*created);
    }
    // There is no early exit: if several records match, each is selected in turn and the last one
    // stays.
    const auto selectSystem = [&vm](const std::function<bool(const MagicSystem&)>& which) {
        for (const MagicSystem& system : vm.world().magicSystems())
            if (which(system)) vm.world().setSelectedMagicSystem(system);
    };
    selectSystem([](const MagicSystem& m) { return m.name.size() == 200; });
    // The empty dark name limits this to the light pictures, one for each window size.
    saveInWindow(app, window, QStringLiteral("magic-system-page-long-name"), {}, save);
    selectSystem([](const MagicSystem& m) { return m.name.startsWith(QStringLiteral("קשירת")); });
    saveInWindow(app, window, QStringLiteral("magic-system-page-hebrew"), {}, save);
    selectSystem([](const MagicSystem& m) { return holds(m.name, QStringLiteral("Lantern Binding")); });
    // Comes after the two special names so that Lantern Binding is still selected when the edit
    // sheet is opened.
    saveInWindow(app, window, QStringLiteral("magic-systems-light"), QStringLiteral("magic-systems-dark"),
                 save);
    if (auto* grid = window.findChild<MagicSystemGridView*>()) {
        grid->browser()->searchField()->setText(QStringLiteral("nothing like this"));
        save(middle(), QStringLiteral("magic-systems-no-match"));
        // The filter is cleared before the create sheet opens, so the list is whole again for what
        // follows.
        grid->browser()->searchField()->clear();
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-magic-system-new"));
        delete sheet;
    }
    if (auto* page = window.findChild<MagicSystemDetailView*>()) {
        // The appearance is set before the editor opens, and each pass opens its own sheet since
        // saveEditSheet deletes the one it gets.
        for (bool dark : {false, true}) {
            app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
            saveEditSheet(page->openEditor(),
                          dark ? QStringLiteral("sheet-magic-system-edit-dark")
                               : QStringLiteral("sheet-magic-system-edit-light"),
                          save);
        }
        // The last pass leaves dark set, and the deity pictures below expect light.
        app.appearance().setPreference(AppearancePreference::light);
    }

    vm.setMiddleSection(Section::deities);
    if (vm.world().deities().isEmpty()) save(middle(), QStringLiteral("deities-empty"));
    // Veyra lists "Three knots" twice on purpose of the data: a repeated symbol reaches the page.
    // Old Marrow has no description or symbols, and Sallow lacks a title and a domain too.
    const struct {
        const char *name, *title, *domain, *alignment, *description;
        QStringList symbols;
    } deities[] = {
        {"Veyra",
         "Lady of the Last Light",
         "Lighthouses, Vigils",
         "Lawful Good",
         "She keeps a lamp at the edge of the world and trims its wick with her own hair.",
         {"A lamp with a cracked chimney", "Three knots", "Three knots"}},
        {"Old Marrow", "The Undertow", "Drowning, Debts", "Neutral Evil", "", {}},
        {"Sallow", "", "", "Neutral", "", {}},
        {"אלת המגדלור",
         "גבירת האור האחרון",
         "Lighthouses",
         "Lawful Good",
         "A right-to-left name and title.",
         {"A lamp"}},
    };
    for (const auto& d : deities) {
        auto created = vm.world().createDeity(writtenName(QString::fromUtf8(d.name)),
                                              writtenTitle(QString::fromUtf8(d.title)));
        if (!created) continue;
        created->domain = QString::fromUtf8(d.domain);
        created->alignment = QString::fromUtf8(d.alignment);
        created->description = writtenProse(QString::fromUtf8(d.description));
        created->symbols = d.symbols;
        if (holds(created->name, QStringLiteral("Veyra"))) {
            created->appearance = writtenProse(
                QStringLiteral("A tall woman in a salt-stiff coat; her eyes are two lit windows."));
            created->powers =
                writtenProse(QStringLiteral("Calms a storm for one night; shows the drowned the way home."));
            created->myths =
                writtenProse(QStringLiteral("She was the first keeper, and she never came down."));
        }
        vm.world().updateDeity(*created);
    }
    // Several scripts within one name, title and domain. No selection below matches this record,
    // so its own page is not pictured here.
    if (realisticLibrary())
        if (auto created = vm.world().createDeity(QStringLiteral("लक्ष्मी พระลักษมี 吉祥天"),
                                                  QStringLiteral("धन की देवी เทพีแห่งโชคลาภ 财富女神"))) {
            created->domain = QStringLiteral("समृद्धि ความมั่งคั่ง 财富");
            created->alignment = QStringLiteral("Neutral Good");
            vm.world().updateDeity(*created);
        }
    // Name, title, domain and the single symbol are each 200 characters without a space, so every
    // one of these places has to cope with the length.
    if (auto created = vm.world().createDeity(unbrokenName(QStringLiteral("Undertowmother")),
                                              unbrokenName(QStringLiteral("Keeperofthedrowned")))) {
        created->domain = unbrokenName(QStringLiteral("Tides"));
        created->alignment = QStringLiteral("Chaotic Neutral");
        created->symbols = {unbrokenName(QStringLiteral("Knot"))};
        vm.world().updateDeity(*created);
    }
    const auto selectDeity = [&vm](const std::function<bool(const Deity&)>& which) {
        for (const Deity& deity : vm.world().deities())
            if (which(deity)) vm.world().setSelectedDeity(deity);
    };
    selectDeity([](const Deity& d) { return d.name.size() == 200; });
    saveInWindow(app, window, QStringLiteral("deity-page-long-name"), {}, save);
    selectDeity([](const Deity& d) { return d.name.startsWith(QStringLiteral("אלת")); });
    saveInWindow(app, window, QStringLiteral("deity-page-hebrew"), {}, save);
    selectDeity([](const Deity& d) { return holds(d.name, QStringLiteral("Veyra")); });
    // Veyra comes last for the same reason as Lantern Binding, and the call ends in light, which
    // the two sheets below are drawn in.
    saveInWindow(app, window, QStringLiteral("deities-light"), QStringLiteral("deities-dark"), save);
    if (auto* grid = window.findChild<DeityGridView*>()) {
        RecordCreateSheet* sheet = grid->openCreateSheet();
        save(sheet, QStringLiteral("sheet-deity-new"));
        delete sheet;
    }
    if (auto* page = window.findChild<DeityDetailView*>()) {
        saveEditSheet(page->openEditor(), QStringLiteral("sheet-deity-edit"), save);
    }
    // Selections are cleared and the section goes to chapters whatever it was on entry. The sample
    // records stay in the workspace.
    vm.world().setSelectedMagicSystem(std::nullopt);
    vm.world().setSelectedDeity(std::nullopt);
    vm.setMiddleSection(Section::chapters);
}

}  // namespace quillory::screens
