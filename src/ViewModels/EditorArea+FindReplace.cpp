#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/FindReplaceEngine.h"
#include "ViewModels/SceneEditSession.h"
#include "ViewModels/SceneTexts.h"

namespace quillory {

QList<SearchMatch> EditorArea::searchManuscript(const QString& term, bool caseSensitive, bool wholeWord) {
    if (term.isEmpty() || !viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) return {};
    // What the writer sees is what is found: typing the library has not taken yet counts.
    return FindReplace::searchManuscript(*viewModel_.db_, *viewModel_.selectedManuscript_->id,
                                         TextMatcher(term, caseSensitive, wholeWord),
                                         SceneEditSession::unsavedTexts(viewModel_));
}

qint64 EditorArea::replaceAllInManuscript(const QString& find, const QString& replace, bool caseSensitive,
                                          bool wholeWord) {
    if (find.isEmpty() || !viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) return 0;
    // Text typed but not yet stored would otherwise be missed now and overwrite the replacement later.
    viewModel_.flushPendingEditorSave();
    const TextMatcher matcher(find, caseSensitive, wholeWord);
    // One transaction for the whole book: one disk sync, and a failure anywhere leaves every scene as
    // it was rather than half the book replaced.
    const ContentViewModel::WritingClock clock = viewModel_.writingClock();
    std::vector<ContentViewModel::SceneSaveStep> steps;
    qint64 total = 0;
    try {
        viewModel_.db_->writeTransaction([&](Database&) {
            FindReplace::forEachSceneInReadingOrder(
                *viewModel_.db_, *viewModel_.selectedManuscript_->id,
                [&](const Chapter&, const Scene& scene) {
                    const FindReplace::SceneReplacement result =
                        FindReplace::replaceInSceneContent(scene.content, matcher, replace);
                    if (result.count == 0) return;
                    // What was overwritten stays in the history; the automatic version keeps the new text.
                    SceneVersion before;
                    before.sceneId = *scene.id;
                    before.content = scene.content;
                    before.wordCount = scene.wordCount;
                    before.label = QStringLiteral("Before Replace All");
                    before.isManualSnapshot = true;
                    before.revisionNumber = 0;
                    before.createdAt = now();
                    viewModel_.db_->saveSceneVersion(before);
                    std::optional<ContentViewModel::SceneSaveStep> step =
                        viewModel_.storeSceneContentStep(*scene.id, result.newContent);
                    if (!step) return;
                    steps.push_back(std::move(*step));
                    total += result.count;
                });
        });
    } catch (...) {
        viewModel_.rollBackWritingClock(clock);
        viewModel_.recordFailure(QStringLiteral("❌ Failed to save scene: "));
        return 0;
    }
    bool openSceneChanged = false;
    for (const ContentViewModel::SceneSaveStep& step : steps) {
        viewModel_.settleSceneSave(step);
        if (viewModel_.selectedScene_ && viewModel_.selectedScene_->id == step.stored.id)
            openSceneChanged = true;
    }
    // The editor holds its own copy of the open scene's text and reloads from the selection when the
    // token moves, so the selection takes the stored row first.
    if (openSceneChanged) {
        viewModel_.adoptRowNow(*viewModel_.selectedScene_->id);
        viewModel_.setSceneContentReloadToken(QUuid::createUuid());
        loadVersionHistory(*viewModel_.selectedScene_->id);
    }
    return total;
}

void EditorArea::navigateToMatch(const SearchMatch& match) {
    // Typing waiting to be stored (the open editor's, or kept for the hit's scene) is stored first, so
    // the row read below is what the hit's editor must show.
    viewModel_.flushPendingEditorSave();
    viewModel_.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    try {
        if (const auto chapter = viewModel_.db_->fetchChapter(match.chapterId)) {
            viewModel_.setSelectedChapter(*chapter);
            viewModel_.setSelectedChapterId(chapter->id);
        }
    } catch (...) {
    }
    viewModel_.refreshScenes(match.chapterId);
    QSet<qint64> expanded = viewModel_.expandedChapterIds_;
    expanded.insert(match.chapterId);
    viewModel_.setExpandedChapterIds(std::move(expanded));
    try {
        if (const auto scene = viewModel_.db_->fetchScene(match.sceneId)) viewModel_.setSelectedScene(*scene);
    } catch (...) {
    }
    const qsizetype size =
        viewModel_.selectedScene_ ? decodePlainText(viewModel_.selectedScene_->content).size() : 0;
    setPendingHighlightRange(FindReplace::clamped(match.plainTextRange, size));
}

}  // namespace quillory
