/*
 * Brings one form after another to the moment where its save fails, and takes the picture in light
 * and dark. The functions follow one pattern: find or make a record, open its form, type into it,
 * trigger the save while a `RefusedWrites` naming the table is alive, take the picture, then close
 * the form. When a record or widget cannot be had, `skip` is called with the picture's name and
 * the reason. `saveRefusedStates` runs them on the same app and window, so what one leaves behind
 * is what the next starts from.
 */
#pragma once

// What the application says where a read-only library refuses a writer's work: a snapshot over the
// window at each window size, a character's and a location's form, a relationship, a faction's edit
// sheet (the sheet every world and science-fiction kind shares), a lore entry's save, a Snowflake
// plan's export and an outline card's edit sheet; light and dark.
#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <functional>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SnowflakePlanner.h"
#include "ViewModels/WorldArea.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Components/MessageBar.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Shell/ChapterEditorView.h"
#include "Views/Snowflake/SnowflakeProjectView.h"
#include "Views/World/FactionDetailView.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"
#include "WriterStates.h"

namespace quillory::screens {

// The window with the sheets raised over it, each centred on the one below as a window-modal sheet
// opens, with a thin shadow for the window system's edge; every part is checked as it is drawn.
inline void saveWithSheets(QWidget& window, const QList<QWidget*>& sheets, const QString& name) {
    // `below` climbs the pile: the first sheet is centred on the window, the next on that sheet. A
    // 600 by 400 sheet over a 1000 by 700 window gets the offset (200, 150), turned into screen
    // coordinates because a sheet is a window of its own.
    QWidget* below = &window;
    for (QWidget* sheet : sheets) {
        sheet->move(below->mapToGlobal(
            QPoint((below->width() - sheet->width()) / 2, (below->height() - sheet->height()) / 2)));
        below = sheet;
    }
    settle();
    InkAreas::setRecording(true);
    // Emptied before each grab, here and in the loop, so that one widget's areas do not mix with
    // the next one's. Each grab must therefore be checked before the next is taken.
    InkAreas::clear();
    // `grab` draws the window and its child widgets but not separate windows, so the sheets are
    // missing here and are painted in below, in list order, the last on top.
    QPixmap shot = window.grab();
    checkFit(&window, name);
    checkContrast(&window, shot, name);
    QPainter painter(&shot);
    for (QWidget* sheet : sheets) {
        InkAreas::clear();
        const QPixmap part = sheet->grab();
        checkFit(sheet, name);
        checkContrast(sheet, part, name);
        const QRect at(window.mapFromGlobal(sheet->pos()), sheet->size());
        painter.setPen(Qt::NoPen);
        // Three see-through rectangles, with spreads 6, 4 and 2, overlap most near the sheet, so
        // the shadow fades outward. The shift of 2 makes it hang lower: a spread of 6 reaches 4
        // above the sheet and 8 below.
        for (int spread = 6; spread > 0; spread -= 2) {
            painter.setBrush(QColor(0, 0, 0, 18));
            painter.drawRect(at.adjusted(-spread, -spread + 2, spread, spread + 2));
        }
        painter.drawPixmap(at.topLeft(), part);
        painter.setPen(sheet->palette().color(QPalette::Mid));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both
        // are cut by 1 to keep the line on the sheet's own edge.
        painter.drawRect(at.adjusted(0, 0, -1, -1));
    }
    painter.end();
    savePixmap(shot, name);
    if (run().afterPicture) run().afterPicture(&window, name);
}

// "Save Snapshot" in the scene's version history, refused: the prompt stays over the history with the
// reason, at each window size.
inline void saveRefusedSnapshot(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const QString name = QStringLiteral("history-snapshot-refused-window");
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    if (!vm.selectedScene() && vm.selectedManuscript()) openFirstScene(vm, *vm.selectedManuscript());
    settle();
    auto* page = window.findChild<ChapterEditorView*>();
    QAction* history = page ? page->findChild<QAction*>(QStringLiteral("historyAction")) : nullptr;
    // The asterisk stands for the appearance and size endings, since a widget missing here costs
    // all of those pictures.
    if (!history || !vm.selectedScene()) return skip(name + u'*', QStringLiteral("no scene in the editor"));
    const QSize before = window.size();
    inLightAndDark(app, [&](const QString& suffix) {
        history->trigger();
        settle();
        VersionHistoryView* sheet = page->versionHistory();
        // A scene with a history, as one a writer has worked on.
        if (sheet && vm.editor().sceneVersions().isEmpty())
            vm.editor().createManualSnapshot(*vm.selectedScene(),
                                             writtenTitle(QStringLiteral("First draft")));
        auto* snapshot =
            sheet ? sheet->findChild<QAbstractButton*>(QStringLiteral("saveSnapshotButton")) : nullptr;
        if (!snapshot) return skip(name + suffix + u'*', QStringLiteral("no version history"));
        snapshot->click();
        settle();
        QWidget* prompt = shownWindow(QStringLiteral("snapshotPrompt"));
        auto* field = prompt ? prompt->findChild<QLineEdit*>(QStringLiteral("snapshotLabelField")) : nullptr;
        auto* store = prompt ? prompt->findChild<QAbstractButton*>(QStringLiteral("saveSnapshot")) : nullptr;
        if (field && store) {
            field->setText(typed(QStringLiteral("Before the harbour scene")));
            {
                // The inner block limits `refused` to the click: it is destroyed before the
                // pictures are taken and the sheets are closed.
                RefusedWrites refused(QStringLiteral("scene_versions"));
                store->click();
            }
            // The refused prompt stays open through the loop, so one click serves every size;
            // `saveWithSheets` centres both sheets anew after each resize.
            for (const QSize& size : windowSizes()) {
                window.resize(size);
                saveWithSheets(window, {sheet, prompt}, name + suffix + sizeSuffix(size));
            }
        } else {
            skip(name + suffix + u'*', QStringLiteral("no snapshot prompt"));
        }
        // The cast gives null for a missing prompt, so this also works after the skip above. The
        // prompt is closed before the history it lies over, and the old window size is set again
        // before the next pass.
        if (auto* dialog = qobject_cast<QDialog*>(prompt)) dialog->reject();
        sheet->reject();
        window.resize(before);
        settle();
    });
}

// A character's or a location's form whose "Save" the library refuses: it stays open with the notes
// typed and the reason.
template <class Dossier>
void saveRefusedForm(QuilloryApp& app, MainWindow& window, ContentViewModel::MiddleSection section,
                     const std::function<void()>& choose, const QString& table, const QString& name) {
    ContentViewModel& vm = app.viewModel();
    window.messageBar().hide();
    vm.setMiddleSection(section);
    choose();
    settle();
    inLightAndDark(app, [&](const QString& suffix) {
        auto* dossier = window.findChild<Dossier*>();
        if (!dossier) return skip(name + suffix, QStringLiteral("no dossier"));
        dossier->edit();
        settle();
        auto* form = dossier->editView();
        // The type of `form` depends on `Dossier`, so the `template` keyword is needed for
        // `findChild<...>` to be read as a template call.
        auto* notes =
            form ? form->template findChild<QPlainTextEdit*>(QStringLiteral("notesField")) : nullptr;
        auto* store = form ? form->template findChild<QAbstractButton*>(QStringLiteral("saveEdit")) : nullptr;
        if (!notes || !store) return skip(name + suffix, QStringLiteral("no form"));
        notes->setPlainText(
            writtenProse(QStringLiteral("Keeps the harbour log in a hand nobody else can read.")));
        {
            RefusedWrites refused(table);
            store->click();
        }
        savePicture(dossier, name + suffix);
        // Leaves the form without saving, so that the next pass can call `edit()` again.
        if (auto* cancel = form->template findChild<QAbstractButton*>(QStringLiteral("cancelEdit")))
            cancel->click();
        settle();
    });
}

// Runs `saveRefusedForm` for the two kinds of dossier. Both a character and a location must exist:
// if either list is empty, neither form is drawn. The selections are read first, since each run
// picks the first record of its list, and they are put back at the end, also when nothing was
// selected.
inline void saveRefusedForms(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    using Section = ContentViewModel::MiddleSection;
    if (vm.cast().characters().isEmpty() || vm.cast().locations().isEmpty())
        return skip(QStringLiteral("*-form-refused-*"), QStringLiteral("no character or location"));
    const std::optional<qint64> characterBefore = vm.cast().selectedCharacterId();
    const std::optional<qint64> locationBefore = vm.cast().selectedLocationId();
    // The table name has to be the one this form saves to, or the refusal would not meet its
    // write. The same holds for the locations below.
    saveRefusedForm<CharacterDossierView>(
        app, window, Section::characters,
        [&] { vm.cast().setSelectedCharacterId(vm.cast().characters().constFirst().id); },
        QStringLiteral("characters"), QStringLiteral("character-form-refused"));
    saveRefusedForm<LocationDossierView>(
        app, window, Section::locations,
        [&] { vm.cast().setSelectedLocationId(vm.cast().locations().constFirst().id); },
        QStringLiteral("locations"), QStringLiteral("location-form-refused"));
    vm.cast().setSelectedCharacterId(characterBefore);
    vm.cast().setSelectedLocationId(locationBefore);
    vm.setMiddleSection(Section::chapters);
    settle();
}

// A relationship's changes and a faction's edit sheet the library refuses: each stays open with the
// typing and the reason.
inline void saveRefusedPanelAndSheet(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    if (vm.cast().relationships().isEmpty()) {
        // No return here: the faction sheet below does not need a relationship.
        skip(QStringLiteral("relationship-panel-refused-*"), QStringLiteral("no relationship"));
    } else {
        inLightAndDark(app, [&](const QString& suffix) {
            // A new panel for each appearance, built from the stored relationship, so the text
            // typed in one pass is not carried into the next.
            RelationshipEditPanel panel(vm.cast(), vm.cast().relationships().constFirst(), std::nullopt);
            panel.resize(540, 760);
            panel.show();
            settle();
            auto* description = panel.findChild<QPlainTextEdit*>(QStringLiteral("description"));
            auto* store = panel.findChild<QAbstractButton*>(QStringLiteral("saveRelationship"));
            if (!description || !store)
                return skip(QStringLiteral("relationship-panel-refused") + suffix, QStringLiteral("no form"));
            description->setPlainText(
                writtenProse(QStringLiteral("Rivals for the harbour master's favour.")));
            {
                RefusedWrites refused(QStringLiteral("relationships"));
                store->click();
            }
            savePicture(&panel, QStringLiteral("relationship-panel-refused") + suffix);
        });
    }

    const QString name = QStringLiteral("sheet-faction-edit-refused");
    // A library without factions gets one, and it is kept. The list is asked again below because
    // making the faction may fail.
    if (vm.world().factions().isEmpty())
        vm.world().createFaction(writtenName(QStringLiteral("The Salt Guild")),
                                 QStringLiteral("Merchant Company"));
    if (vm.world().factions().isEmpty()) return skip(name + u'*', QStringLiteral("no faction"));
    const std::optional<Faction> before = vm.world().selectedFaction();
    vm.setMiddleSection(ContentViewModel::MiddleSection::factions);
    vm.world().setSelectedFaction(vm.world().factions().constFirst());
    settle();
    auto* page = window.findChild<FactionDetailView*>();
    if (!page) return skip(name + u'*', QStringLiteral("no faction page"));
    inLightAndDark(app, [&](const QString& suffix) {
        RecordEditSheet* sheet = page->openEditor();
        settle();
        auto* government = sheet ? sheet->findChild<QLineEdit*>(QStringLiteral("governmentField")) : nullptr;
        auto* store = sheet ? sheet->findChild<QAbstractButton*>(QStringLiteral("saveEdit")) : nullptr;
        if (!government || !store) return skip(name + suffix, QStringLiteral("no edit sheet"));
        government->setText(typed(QStringLiteral("Council of Masters, chosen each spring tide")));
        {
            RefusedWrites refused(QStringLiteral("factions"));
            store->click();
        }
        savePicture(sheet, name + suffix);
        // Deleted at once, so the old sheet and its typing are gone before the next pass calls
        // `openEditor()`.
        delete sheet;
    });
    vm.world().setSelectedFaction(before);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// A lore entry's changes the library refuses: the page stays in edit mode with the typing and the reason.
inline void saveRefusedLoreEntry(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const QString name = QStringLiteral("world-entry-refused");
    if (vm.world().worldItems().isEmpty())
        vm.world().createNewWorldItem(writtenName(QStringLiteral("The Lantern Compact")),
                                      WorldCategory::history);
    vm.setMiddleSection(ContentViewModel::MiddleSection::worldLore);
    settle();
    auto* lore = window.findChild<WorldLoreView*>();
    if (!lore || vm.world().worldItems().isEmpty())
        return skip(name + u'*', QStringLiteral("no world bible"));
    inLightAndDark(app, [&](const QString& suffix) {
        lore->openEntry(vm.world().worldItems().constFirst());
        WorldItemDossierView* page = lore->dossier();
        if (!page) return skip(name + suffix, QStringLiteral("no entry page"));
        page->startEditing();
        page->definitionField()->setText(
            writtenProse(QStringLiteral("The treaty that lit every point on one night.")));
        page->contentField()->setPlainText(writtenProse(QStringLiteral(
            "Signed on the third spring tide after the Long Dark, in the keeper's own hand.")));
        {
            RefusedWrites refused(QStringLiteral("world_items"));
            page->saveChanges();
        }
        savePicture(lore, name + suffix);
        // Editing is cancelled before going back, so the page is out of edit mode when the next
        // pass opens the entry and starts editing again.
        page->cancelEditing();
        if (auto* back = page->findChild<QAbstractButton*>(QStringLiteral("backToWiki"))) back->click();
    });
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// A finished plan's export the library refuses: the result alert says why and that nothing changed.
inline void saveRefusedSnowflakeExport(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const QString name = QStringLiteral("snowflake-export-refused");
    if (vm.snowflakeProjects().isEmpty()) vm.createNewSnowflakeProject();
    if (vm.snowflakeProjects().isEmpty()) return skip(name + u'*', QStringLiteral("no plan"));
    // A copy taken before the step is changed, so `plan.currentStep` still holds the old value
    // when it is written back. A plan at step 3 goes to 10 for the picture and returns to 3.
    const SnowflakeProject plan = vm.snowflakeProjects().constFirst();
    vm.snowflakePlanner().updateProject(*plan.id, [](SnowflakeProject& p) { p.currentStep = 10; });
    vm.setMiddleSection(ContentViewModel::MiddleSection::snowflake);
    vm.setSelectedSnowflakeProjectId(plan.id);
    settle();
    auto* page = window.findChild<SnowflakeProjectView*>();
    auto* export_ = page ? page->findChild<QAbstractButton*>(QStringLiteral("exportToNovel")) : nullptr;
    if (!export_) return skip(name + u'*', QStringLiteral("no plan page"));
    inLightAndDark(app, [&](const QString& suffix) {
        // Here the refusal lasts for the whole pass, since the click is handed over as a function
        // and `saveRaised` decides when to run it.
        RefusedWrites refused(QStringLiteral("manuscripts"));
        saveRaised(name + suffix, QStringLiteral("exportResult"), [&] { export_->click(); });
    });
    vm.snowflakePlanner().updateProject(
        *plan.id, [step = plan.currentStep](SnowflakeProject& p) { p.currentStep = step; });
    vm.setSelectedSnowflakeProjectId(std::nullopt);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// An outline card's edit sheet whose "Save" the library refuses: over the board at each window size,
// the synopsis typed and the reason below it.
inline void saveRefusedOutlineCard(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const QString name = QStringLiteral("sheet-outline-edit-refused");
    if (!vm.selectedManuscript()) return skip(name + u'*', QStringLiteral("no book"));
    // Remembered for the clean-up: an outline made here is cleared whole, the added card with it,
    // while an outline that was there before loses only that card.
    const bool made = vm.outline().topLevelItems().isEmpty();
    if (made) vm.outline().applyStructureTemplate(StructureTemplate::threeAct);
    if (vm.outline().topLevelItems().isEmpty()) return skip(name + u'*', QStringLiteral("no outline"));
    const OutlineItem beat = vm.outline().topLevelItems().constFirst();
    std::optional<OutlineItem> card = vm.outline().addScene(beat);
    if (card) {
        card->title = QStringLiteral("The Keeper's Logbook");
        vm.outline().updateOutlineItem(*card);
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::outline);
    settle();
    auto* board = window.findChild<OutlineBoardView*>();
    const QSize before = window.size();
    if (!board || !card) {
        // Skips without returning, since the card or outline added above still has to be removed
        // below.
        skip(name + u'*', QStringLiteral("no outline board"));
    } else {
        inLightAndDark(app, [&](const QString& suffix) {
            board->openEditor(*card);
            settle();
            EditItemView* sheet = board->editSheet();
            if (!sheet) return skip(name + suffix + u'*', QStringLiteral("no edit sheet"));
            sheet->synopsisField()->setFocus();
            sheet->synopsisField()->setPlainText(writtenProse(
                QStringLiteral("Maren finds the logbook her grandfather hid under the lamp-room floor.")));
            {
                RefusedWrites refused(QStringLiteral("outline_items"));
                // The sheet has to stay open after a refused `accept()`: it is drawn at each
                // window size next and closed only by `reject()`.
                sheet->accept();
            }
            for (const QSize& size : windowSizes()) {
                window.resize(size);
                saveWithSheets(window, {sheet}, name + suffix + sizeSuffix(size));
            }
            sheet->reject();
            settle();
        });
    }
    window.resize(before);
    if (made) {
        vm.outline().clearAllOutlineItems();
    } else if (card) {
        vm.outline().deleteOutlineItem(*card);
    }
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    settle();
}

// None of these calls passes a result to the next, and a skipped state does not stop the ones
// after it, because a `return skip(...)` ends only its own function or pass. Records made for a
// picture, such as a faction or a lore entry, are still in the library for the calls that follow.
inline void saveRefusedStates(QuilloryApp& app, MainWindow& window) {
    saveRefusedSnapshot(app, window);
    saveRefusedForms(app, window);
    saveRefusedPanelAndSheet(app, window);
    saveRefusedLoreEntry(app, window);
    saveRefusedSnowflakeExport(app, window);
    saveRefusedOutlineCard(app, window);
}

}  // namespace quillory::screens
