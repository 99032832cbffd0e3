#pragma once

// The subplot tracker: three subplots (one quiet for six scenes, one complete, one with characters)
// in the overview, a detail, the edit sheet and the sidebar list, light and dark.
#include <functional>

#include <QPushButton>

#include "App/QuilloryApp.h"
#include "Database/Database.h"
#include "Database/DatabaseManager.h"
#include "Models/Timestamp.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/SubplotEditSheet.h"
#include "Views/Plot/SubplotManagerView.h"
#include "Views/Shell/MiddleBrowserView.h"

namespace quillory::screens {

inline void saveSubplots(QuilloryApp& app, QWidget& window,
                         const std::function<void(QWidget*, const QString&)>& save) {
    ContentViewModel& vm = app.viewModel();
    DatabaseManager& db = DatabaseManager::shared();
    vm.outline().loadTimeline();
    if (vm.outline().timelineItems().isEmpty() || !vm.selectedManuscript()) return;
    // Saved within a millisecond or two, these scenes would tie on their stamps and the book would open
    // another in each run: once all are saved, each save is stamped a millisecond after the one before.
    QList<qint64> saved;
    const auto store = [&](const Scene& scene) {
        const qint64 id = *db.saveScene(scene).id;
        saved.removeAll(id);
        saved.append(id);
    };
    // Enough scenes for a subplot to be quiet for six of them.
    const Chapter last = vm.outline().timelineItems().constLast().chapter;
    for (qsizetype n = vm.outline().timelineItems().size(); n < 10; ++n) {
        Scene scene;
        scene.chapterId = *last.id;
        scene.sceneOrder = 100 + n;
        scene.title = writtenTitle(QStringLiteral("Night watch %1").arg(n + 1));
        scene.content =
            QStringLiteral("The lamp burned low while the keeper wrote in the log.").repeated(int(n % 4 + 1));
        store(scene);
    }
    vm.outline().loadTimeline();
    const QList<OutlineArea::TimelineItem> items = vm.outline().timelineItems();
    // Tags the scene at `position` with `name`, as the scene inspector would.
    const auto tag = [&](qsizetype position, const QString& name) {
        std::optional<Scene> scene = db.fetchScene(*items.at(position).scene.id);
        if (!scene) return;
        scene->tags.append(name);
        store(*scene);
    };
    const QString ledger = writtenName(QStringLiteral("The Missing Ledger"));
    // The subplot the edit sheet opens: in the realistic library, named in Thai.
    const QString romanceName =
        realisticLibrary() ? thaiSubplotName() : writtenName(QStringLiteral("Mara and Tomas"));
    const QString debts = writtenName(QStringLiteral("Old Debts"));
    tag(items.size() - 7, ledger);
    tag(0, ledger.toLower());
    for (qsizetype i = 1; i < items.size(); i += 2) tag(i, romanceName);
    tag(2, debts);
    tag(items.size() - 1, debts);
    const QDateTime stamped = Timestamp::now().addMSecs(-saved.size());
    db.queue().write([&](Database& d) {
        for (qsizetype k = 0; k < saved.size(); ++k)
            d.execute(QStringLiteral(R"(UPDATE "scenes" SET "updated_at" = ? WHERE "id" = ?)"),
                      {Timestamp::format(stamped.addMSecs(k)), saved.at(k)});
    });

    QList<qint64> cast;
    for (const Character& character : vm.cast().characters().mid(0, 3))
        if (character.id) cast.append(*character.id);
    vm.threads().createSubplot(
        ledger,
        writtenProse(QStringLiteral("Who tore the pages out of the harbour master's ledger, and why the town "
                                    "keeps pretending it never happened.")),
        QStringLiteral("#D97706"));
    vm.threads().createSubplot(debts, QString(), QStringLiteral("#7C3AED"));
    Subplot complete = vm.threads().subplots().constLast();
    complete.arcPosition = ArcPosition::complete;
    vm.threads().updateSubplot(complete);
    vm.threads().createSubplot(
        romanceName, writtenProse(QStringLiteral("A slow-burning romance across the lighthouse years.")),
        QStringLiteral("#DB2777"), cast);
    Subplot romance = vm.threads().subplots().constLast();
    romance.arcPosition = ArcPosition::climax;
    vm.threads().updateSubplot(romance);

    vm.setMiddleSection(ContentViewModel::MiddleSection::subplots);
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString look = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        vm.threads().setSelectedSubplot(std::nullopt);
        save(&window, QStringLiteral("subplots-overview") + look);
        // The keyboard on the header's gold button, as Tab leaves it.
        if (auto* create = window.findChild<QPushButton*>(QStringLiteral("newSubplot"))) {
            create->setFocus(Qt::TabFocusReason);
            save(&window, QStringLiteral("subplots-overview-keyboard") + look);
            create->clearFocus();
        }
        if (auto* middle = window.findChild<MiddleBrowserView*>())
            save(middle, QStringLiteral("subplots-sidebar") + look);
        vm.threads().setSelectedSubplot(vm.threads().subplots().constFirst());
        save(&window, QStringLiteral("subplots-detail-quiet") + look);
        vm.threads().setSelectedSubplot(vm.threads().subplots().constLast());
        save(&window, QStringLiteral("subplots-detail-characters") + look);
        // The smallest window: the name wraps beside "Edit".
        const QSize size = window.size();
        window.resize(1000, 700);
        vm.threads().setSelectedSubplot(vm.threads().subplots().constFirst());
        save(&window, QStringLiteral("subplots-detail-quiet-1000x700") + look);
        vm.threads().setSelectedSubplot(vm.threads().subplots().constLast());
        save(&window, QStringLiteral("subplots-detail-characters-1000x700") + look);
        window.resize(size);
        if (auto* manager = window.findChild<SubplotManagerView*>()) {
            SubplotEditSheet edit(vm.threads(), vm.threads().subplots().constLast(), manager);
            edit.show();
            save(&edit, QStringLiteral("sheet-subplot-edit") + look);
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    if (auto* manager = window.findChild<SubplotManagerView*>()) {
        SubplotEditSheet create(vm.threads(), std::nullopt, manager);
        create.show();
        save(&create, QStringLiteral("sheet-subplot-new"));
    }

    // Stored colours that read as nothing on a page: black, white, either page itself, no colour.
    QList<Subplot> odd;
    for (const char* stored : {"#000000", "#FFFFFF", "#F7F3ED", "#1C1A17", "sea green"})
        if (auto made = vm.threads().createSubplot(
                writtenName(QStringLiteral("Stored as ") + QString::fromLatin1(stored)), QString(),
                QString::fromLatin1(stored)))
            odd.append(*made);
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString look = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        vm.threads().setSelectedSubplot(std::nullopt);
        save(&window, QStringLiteral("subplots-stored-colours") + look);
        if (!odd.isEmpty()) {
            vm.threads().setSelectedSubplot(odd.constFirst());
            save(&window, QStringLiteral("subplots-stored-black") + look);
        }
    }
    app.appearance().setPreference(AppearancePreference::light);
    vm.threads().setSelectedSubplot(std::nullopt);
    for (const Subplot& each : std::as_const(odd)) vm.threads().deleteSubplot(each);
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

}  // namespace quillory::screens
