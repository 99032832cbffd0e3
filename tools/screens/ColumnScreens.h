#pragma once

// Every tool in the narrowest column the window gives it: the window at its 1000 × 700 minimum with the
// AI panel open, and the scene inspector open where the scene editor shows. Each section's page, the
// plot board's two faces, the rewrite workspace and the AI panel's analysis, with a 60-letter word in
// every card and names mixing directions. The switched-appearance comparison has drawn these pages at
// the wider sizes already and is left out here.
#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>
#include <utility>

#include "App/MainWindow.h"
#include "App/QuilloryApp.h"
#include "FakeAI.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "Support/ContentViewModelTestAccess.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/OutlineArea.h"
#include "Views/AI/AIAnalysisView.h"
#include "Views/AI/AIPanelView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Shell/EditorView.h"

namespace quillory::screens {

namespace columns {

// A word no line of a card can hold: 60 letters.
inline QString sixtyLetterWord() {
    return QStringLiteral("Leuchtturmwärterinnenhafenmeistersgroßmutterlaternenglasputz");
}

// A name that runs left to right, then right to left.
inline QString mixedName() {
    return QStringLiteral("Maren Holt بنت يوسف الحداد");
}

inline QSize narrowest() {
    return {1000, 700};
}

}  // namespace columns

// The board of the science-fiction book (whose outline the board's pictures own) with the three-act
// beats, scenes whose titles differ only at their ends, one with the 60-letter word and a point of view
// named in two directions: corkboard and timeline.
inline void saveBoardInColumn(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const std::optional<Manuscript> before = vm.selectedManuscript();
    for (const Manuscript& book : vm.manuscripts())
        if (holds(book.title, QStringLiteral("Starfall Drift"))) vm.selectManuscript(book);
    vm.outline().clearAllOutlineItems();
    // The first of the cast tells a scene, under a name in two directions for a while.
    const std::optional<Character> narrator =
        vm.cast().characters().isEmpty() ? std::nullopt : std::optional(vm.cast().characters().constFirst());
    if (narrator) {
        Character renamed = *narrator;
        renamed.name = columns::mixedName();
        vm.cast().updateCharacter(renamed);
    }
    const auto restore = qScopeGuard([&] {
        vm.outline().clearAllOutlineItems();
        if (narrator) vm.cast().updateCharacter(*narrator);
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
        if (before) vm.openManuscript(*before);
        settle();
    });
    vm.outline().applyStructureTemplate(StructureTemplate::threeAct);
    const QList<OutlineItem> beats = vm.outline().topLevelItems();
    if (beats.isEmpty()) return skip(QStringLiteral("column-board-*"), QStringLiteral("no beats"));
    const QStringList titles = {
        QStringLiteral("Card 06 — the keeper finds the second logbook under the lamp-room floor"),
        QStringLiteral("Card 06 — the keeper finds the second logbook and burns it"),
        QStringLiteral("The ") + columns::sixtyLetterWord() + QStringLiteral(" affair"),
    };
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (std::optional<OutlineItem> scene = vm.outline().addScene(beats.first())) {
            scene->title = titles[i];
            scene->synopsis =
                writtenProse(QStringLiteral("Maren reads it by the lamp and says nothing to "
                                            "Tobiah about what the last page holds."));
            if (i == 0 && narrator) scene->povCharacterId = narrator->id;
            vm.outline().updateOutlineItem(*scene);
        }
    vm.setMiddleSection(ContentViewModel::MiddleSection::outline);
    settle();
    auto* board = window.findChild<OutlineBoardView*>();
    if (!board) return skip(QStringLiteral("column-board-*"), QStringLiteral("no board"));
    board->setViewMode(OutlineViewMode::corkboard);
    savePicture(&window, QStringLiteral("column-board-corkboard") + sizeSuffix(window.size()));
    board->setViewMode(OutlineViewMode::timeline);
    savePicture(&window, QStringLiteral("column-board-timeline") + sizeSuffix(window.size()));
    board->setViewMode(OutlineViewMode::corkboard);
}

// The rewrite workspace of the open scene beside the inspector and the panel: a draft that gained a
// 60-letter word and a line in two directions.
inline void saveRewriteInColumn(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    vm.setShowSceneInspector(true);
    const auto restore = qScopeGuard([&] {
        if (vm.selectedScene() && vm.selectedScene()->isRewriting())
            vm.editor().abandonRewrite(*vm.selectedScene());
        vm.setShowSceneInspector(false);
        settle();
    });
    settle();
    auto* editor = window.findChild<SceneEditorView*>();
    if (!editor || !vm.selectedScene())
        return skip(QStringLiteral("column-rewrite"), QStringLiteral("no scene open"));
    editor->findChild<QAction*>(QStringLiteral("rewriteAction"))->trigger();
    settle();
    HoverableTextView* text = editor->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    text->insertPlainText(QStringLiteral(" The ") + columns::sixtyLetterWord() +
                          QStringLiteral(" hung by the door. ") + columns::mixedName() +
                          QStringLiteral(" counted the boats twice."));
    editor->flushSave();
    settle();
    savePicture(&window, QStringLiteral("column-rewrite") + sizeSuffix(window.size()));
}

// The continuity check's cards and the critique in the panel beside the inspector: a 60-letter word in
// every text of a card, a severity longer than a line, and a quote in two directions.
inline void saveAnalysisInColumn() {
    const QString word = columns::sixtyLetterWord();
    FakeAI ai({QStringLiteral("## Pacing\n\nThe ") + word +
               QStringLiteral(" scene lingers before anything is at stake; ") + columns::mixedName() +
               QStringLiteral(" should arrive a page sooner.")});
    ContentViewModel& vm = *ai.vm;
    MainWindow window(vm);
    window.resize(columns::narrowest());
    window.show();
    settle();
    vm.setShowAIPanel(true);
    vm.setShowSceneInspector(true);
    vm.setAiPanelMode(ContentViewModel::AIPanelMode::analysis);
    settle(50);
    test::Internals::setContinuityIssues(
        vm, {{QStringLiteral("the ") + word + QStringLiteral(" on the sill"),
              QStringLiteral("The ") + word + QStringLiteral(" is in the lamp room in the location notes."),
              QStringLiteral("High")},
             {columns::mixedName() + QStringLiteral(" laughed"),
              QStringLiteral("She is described as never laughing."),
              QStringLiteral("Medium, though it depends on how the next chapter resolves the quarrel")},
             {QStringLiteral("Tobiah laughed"), QStringLiteral("He is described as never laughing."), word}});
    settle(50);
    savePicture(&window, QStringLiteral("column-analysis") + sizeSuffix(window.size()));
    auto* analysis = window.findChild<AIAnalysisView*>();
    if (auto* tab = window.findChild<QPushButton*>(QStringLiteral("critiqueTab"))) tab->click();
    if (auto* critique = window.findChild<QPushButton*>(QStringLiteral("generateCritique"));
        critique && analysis && critique->isEnabled()) {
        critique->click();
        waitUntil([&] { return !analysis->isAnalyzing(); });
        settle(50);
        savePicture(&window, QStringLiteral("column-critique") + sizeSuffix(window.size()));
    } else {
        skip(QStringLiteral("column-critique"), QStringLiteral("no scene to critique"));
    }
    test::Internals::setContinuityIssues(vm, {});
}

inline void saveToolsInColumns(QuilloryApp& app, MainWindow& window) {
    ContentViewModel& vm = app.viewModel();
    const auto switched = std::exchange(run().afterPicture, {});
    const QSize size = window.size();
    const auto restore = qScopeGuard([&] {
        run().afterPicture = switched;
        vm.setShowAIPanel(false);
        vm.setMiddleSection(ContentViewModel::MiddleSection::chapters);
        window.resize(size);
        settle();
    });
    window.resize(columns::narrowest());
    vm.setShowAIPanel(true);
    settle();
    // The chapters section with the panel and the inspector is the window-size pictures', the board
    // is drawn full below; a section without a page or with a placeholder shows no tool.
    using Kind = EditorView::PageKind;
    const QList<Kind> placeholders = {Kind::nothing,
                                      Kind::outline,
                                      Kind::chapters,
                                      Kind::magicSystemPlaceholder,
                                      Kind::deityPlaceholder,
                                      Kind::factionPlaceholder,
                                      Kind::creaturePlaceholder};
    for (ContentViewModel::MiddleSection section : allCases<ContentViewModel::MiddleSection>()) {
        vm.setMiddleSection(section);
        if (placeholders.contains(EditorView::pageKind(vm))) continue;
        window.grab();
        PortraitCache::shared().waitForIdle();
        savePicture(&window, QStringLiteral("column-") + toRaw(section) + sizeSuffix(window.size()));
    }
    saveBoardInColumn(app, window);
    saveRewriteInColumn(app, window);
    saveAnalysisInColumn();
}

}  // namespace quillory::screens
