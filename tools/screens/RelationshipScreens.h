/*
 * Tops up the cast, then builds each relationship view directly on the app's shared cast data,
 * outside the main window, and hands it to `save`. Data and pictures are interleaved: the panels
 * and the graph draw the relationships already there, and only afterwards are more added for the
 * focus chart. The characters and relationships created here stay in the library. The appearance
 * ends light and the conflict filter ends off, whatever they were before.
 */
#pragma once

// The relationship editing pictures: the panel's two forms, the graph's node and edge menus, the
// tooltip card over a hovered line, the focus chart with seven partners and its empty state.
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "Models/Timestamp.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/RelationshipEditPanel.h"
#include "Views/Cast/RelationshipGraphView.h"

#include <QThread>
#include <functional>

namespace quillory::screens {

// `save(widget, name)` writes one picture; `settle()` lets the event loop run.
inline void saveRelationshipEditing(QuilloryApp& app,
                                    const std::function<void(QWidget*, const QString&)>& save,
                                    const std::function<void()>& settle) {
    ContentViewModel& vm = app.viewModel();
    const QStringList extra = {QStringLiteral("Ilse Marrow"),     QStringLiteral("Captain Rook"),
                               QStringLiteral("Odd Jens"),        QStringLiteral("Widow Carrow"),
                               QStringLiteral("Pell & Daughter"), QStringLiteral("Sister Agathe")};
    // The cast is counted again for each name, so the additions stop at nine: with four characters
    // already there, five names are used and the sixth is passed over.
    for (const QString& name : extra)
        if (vm.cast().characters().size() < 9) {
            vm.cast().createNewCharacter(writtenName(name),
                                         writtenProse(QStringLiteral("A face on the quay.")));
            // Each a millisecond after the one before: "Recently Added" lists them in one order.
            const QDateTime made = Timestamp::now();
            while (Timestamp::now() <= made) QThread::yieldCurrentThread();
        }
    const QList<Character> people = vm.cast().characters();
    // One focus character and seven partners make eight. A smaller cast, or one with no
    // relationship to edit and hover over, ends here, before the appearance has been touched.
    if (people.size() < 8 || vm.cast().relationships().isEmpty()) return;

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        app.appearance().setPreference(scheme == ColorScheme::light ? AppearancePreference::light
                                                                    : AppearancePreference::dark);
        const QString suffix =
            scheme == ColorScheme::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        RelationshipEditPanel add(vm.cast(), std::nullopt, people.first().id);
        add.resize(540, 720);
        add.show();
        save(&add, QStringLiteral("relationship-panel-add") + suffix);
        // A copy is edited: the long description reaches this panel only, and the stored
        // relationship keeps its own.
        Relationship edited = vm.cast().relationships().first();
        edited.description = writtenProse(
            QStringLiteral("Sworn enemies since the wreck of the Calloway; neither will say why."));
        RelationshipEditPanel edit(vm.cast(), edited, std::nullopt);
        edit.resize(540, 760);
        edit.show();
        save(&edit, QStringLiteral("relationship-panel-edit") + suffix);
    }
    app.appearance().setPreference(AppearancePreference::light);

    RelationshipGraphView graph(vm.cast());
    graph.resize(1100, 760);
    graph.show();
    // The graph gets its show and resize events here, before node positions are read from it.
    settle();
    const Relationship first = vm.cast().relationships().first();
    const QPointF a = *graph.nodeViewPoint(first.characterAId);
    const QPointF b = *graph.nodeViewPoint(first.characterBId);
    // The hover and the edge menu share this point, so both address the same line. Nodes at (200,
    // 100) and (600, 300) give (400, 200).
    const QPointF middle = (a + b) / 2;
    // A move made by hand, with no button held, so that it reads as a hover and not a drag. It
    // carries the same point twice, in canvas and in screen coordinates.
    QMouseEvent move(QEvent::MouseMove, middle, graph.canvas()->mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // `sendEvent` returns only after the canvas has handled the move, so the picture can follow at
    // once.
    QCoreApplication::sendEvent(graph.canvas(), &move);
    save(&graph, QStringLiteral("graph-tooltip"));
    for (auto [name, at] : {std::pair{QStringLiteral("graph-node-menu"), a},
                            std::pair{QStringLiteral("graph-edge-menu"), middle}}) {
        // The menu is owned here and deleted at the end of each pass. Where no menu is made for
        // the point, that picture is left out.
        std::unique_ptr<QMenu> menu(graph.makeContextMenu(at));
        if (!menu) continue;
        // `popup` returns at once; `exec` would wait for a choice and the picture would never be
        // taken.
        menu->popup(QPoint(0, 0));
        save(menu.get(), name);
        menu->hide();
    }

    // Seven partners for the first character.
    const Character focus = people.first();
    const RelationshipType types[] = {RelationshipType::friend_, RelationshipType::mentor,
                                      RelationshipType::professional, RelationshipType::romantic,
                                      RelationshipType::acquaintance};
    const RelationshipStatus statuses[] = {RelationshipStatus::active, RelationshipStatus::complicated,
                                           RelationshipStatus::broken};
    int made = 0;
    // Index 0 is the focus character itself. `made` counts partners, including those already
    // related, so it also drives the variety: at 5 it picks the first type again, the third status
    // and the value 8.
    for (qsizetype i = 1; i < people.size() && made < 7; ++i) {
        bool related = false;
        // Either character may be stored as A, so the pair is looked for both ways round. A pair
        // already related gets no second relationship.
        for (const Relationship& r : vm.cast().relationships())
            related = related || (r.characterAId == *focus.id && r.characterBId == *people[i].id) ||
                      (r.characterBId == *focus.id && r.characterAId == *people[i].id);
        if (!related)
            vm.cast().createRelationship(*focus.id, *people[i].id, types[made % 5], statuses[made % 3],
                                         QString(), 3 + made);
        ++made;
    }
    CharacterFocusView chart(vm.cast(), focus, [] {});
    chart.resize(1100, 760);
    chart.show();
    save(&chart, QStringLiteral("focus-chart"));
    app.appearance().setPreference(AppearancePreference::dark);
    // The same open chart is drawn again after the change, unlike the panels above, which are
    // built anew for each appearance.
    save(&chart, QStringLiteral("focus-chart-dark"));
    app.appearance().setPreference(AppearancePreference::light);

    CharacterFocusView lonely(vm.cast(), people.last(), [] {});
    // The filter belongs to the shared cast data, not to this chart, so it is switched off again
    // after the picture; left on, it would carry over to later views. With nine characters the
    // loop above stops at index 7 and gives the last one nothing new, but with eight it does.
    vm.cast().setRelationshipShowConflictOnly(true);
    lonely.resize(900, 600);
    lonely.show();
    save(&lonely, QStringLiteral("focus-chart-empty"));
    vm.cast().setRelationshipShowConflictOnly(false);
}

}  // namespace quillory::screens
