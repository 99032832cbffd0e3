/*
 * Changes the selected scene so that the history has a difference to show, then adds a chapter so
 * that the search has more to find, drawing each view in both appearances. The order matters: the
 * snapshot must be taken before the new text is saved, and the added chapter must exist before the
 * search runs. The search is driven through the sheet's own fields and timer. The changed text,
 * the snapshot and the new chapter stay in the library.
 */
#pragma once

// The version history with a version selected and the find-and-replace sheet with hits in two
// chapters, light and dark.
#include <QLineEdit>
#include <QListView>
#include <QTreeView>
#include <functional>

#include "App/QuilloryApp.h"
#include "RealisticLibrary.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Revisions/VersionHistoryView.h"

namespace quillory::screens {

inline void saveRevisions(QuilloryApp& app, QWidget& window,
                          const std::function<void(QWidget*, const QString&)>& save,
                          const std::function<void()>& settle) {
    ContentViewModel& vm = app.viewModel();
    if (!vm.selectedScene() || !vm.selectedScene()->id) return;
    // A copy of the scene as it was before the change; the snapshot and the edited text both start
    // from it.
    const Scene scene = *vm.selectedScene();
    // A labelled snapshot, then the text changed after it, so the diff has lines on both sides.
    vm.editor().createManualSnapshot(scene, writtenTitle(QStringLiteral("Before the harbour rewrite")));
    QString changed = decodePlainText(scene.content);
    const qsizetype firstBreak = changed.indexOf(u'\n');
    // The sentence joins the end of the first paragraph: "Fog.\nRain." gets it right after "Fog.",
    // before the break. A text without a break gets it at its very end.
    changed.insert(firstBreak < 0 ? changed.size() : firstBreak,
                   QStringLiteral(" The gulls had gone quiet before anyone noticed."));
    changed += QStringLiteral("\nA last line, added after the snapshot.");
    vm.saveSceneContent(*scene.id, changed);
    settle();
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        // The selected scene is read again because `scene` still holds the old text.
        VersionHistoryView history(vm, *vm.selectedScene(), &window);
        history.resize(900, 600);
        history.show();
        settle();
        save(&history, dark ? QStringLiteral("history-empty-selection-dark")
                            : QStringLiteral("history-empty-selection-light"));
        auto* list = history.findChild<QListView*>(QStringLiteral("versionList"));
        // The row number is used for the model and for `sceneVersions()` alike, so the two must
        // keep the same order. The loop does not stop at a match: of several versions with this
        // label the last one stays selected. A version without a label counts as an empty one.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (holds(vm.editor().sceneVersions().value(row).label.value_or(QString()),
                      QStringLiteral("Before the harbour rewrite")))
                list->setCurrentIndex(list->model()->index(row, 0));
        }
        save(&history, dark ? QStringLiteral("history-dark") : QStringLiteral("history-light"));
    }
    // Hits in a second chapter too.
    if (vm.selectedManuscript()) {
        // Each step runs only if the one before gave a result; if either fails, the sheet is still
        // drawn with the hits there are.
        if (const auto chapter = vm.createNewChapter(*vm.selectedManuscript())) {
            if (const auto added = vm.createNewScene(*chapter)) {
                vm.saveSceneContent(
                    *added->id, QStringLiteral("By morning the tide had turned, and the keeper counted the "
                                               "boats twice before he believed the harbour was empty."));
            }
        }
        settle();
    }
    for (bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        ManuscriptSearchView search(vm, &window);
        search.show();
        settle();
        search.findChild<QLineEdit*>(QStringLiteral("findField"))->setText(QStringLiteral("the"));
        search.findChild<QLineEdit*>(QStringLiteral("replaceField"))->setText(QStringLiteral("that"));
        // With no interval the search runs on the next turn of the event loop, inside `settle()`,
        // so the hits are there before the picture.
        search.searchTimer().setInterval(0);
        search.searchTimer().start();
        settle();
        save(&search, dark ? QStringLiteral("search-hits-dark") : QStringLiteral("search-hits-light"));
        auto* tree = search.findChild<QTreeView*>(QStringLiteral("searchResults"));
        // Scrolled on to where the second chapter's hits begin.
        if (tree->model()->rowCount() > 1)
            tree->scrollTo(tree->model()->index(1, 0), QAbstractItemView::PositionAtTop);
        save(&search, dark ? QStringLiteral("search-second-chapter-dark")
                           : QStringLiteral("search-second-chapter-light"));
    }
    app.appearance().setPreference(AppearancePreference::light);
}

}  // namespace quillory::screens
