#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/FindReplaceEngine.h"
#include "ViewModels/SceneTexts.h"

namespace quillory {

QList<SearchMatch> ContentViewModel::searchManuscript(const QString& term, bool caseSensitive,
                                                      bool wholeWord) {
    if (term.isEmpty() || !selectedManuscript_ || !selectedManuscript_->id) return {};
    return FindReplace::searchManuscript(*db_, *selectedManuscript_->id,
                                         TextMatcher(term, caseSensitive, wholeWord));
}

qint64 ContentViewModel::replaceAllInManuscript(const QString& find, const QString& replace,
                                                bool caseSensitive, bool wholeWord) {
    if (find.isEmpty() || !selectedManuscript_ || !selectedManuscript_->id) return 0;
    // Text typed but not yet stored would otherwise be missed now and overwrite the replacement later.
    flushPendingEditorSave();
    const TextMatcher matcher(find, caseSensitive, wholeWord);
    // One transaction for the whole book: one disk sync, and a failure anywhere leaves every scene as
    // it was rather than half the book replaced.
    const WritingClock clock = writingClock();
    std::vector<SceneSaveStep> steps;
    qint64 total = 0;
    try {
        db_->writeTransaction([&](Database&) {
            FindReplace::forEachSceneInReadingOrder(
                *db_, *selectedManuscript_->id, [&](const Chapter&, const Scene& scene) {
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
                    db_->saveSceneVersion(before);
                    std::optional<SceneSaveStep> step = storeSceneContentStep(*scene.id, result.newContent);
                    if (!step) return;
                    steps.push_back(std::move(*step));
                    total += result.count;
                });
        });
    } catch (...) {
        rollBackWritingClock(clock);
        recordFailure(QStringLiteral("❌ Failed to save scene: "));
        return 0;
    }
    bool openSceneChanged = false;
    for (const SceneSaveStep& step : steps) {
        settleSceneSave(step);
        if (selectedScene_ && selectedScene_->id == step.stored.id) openSceneChanged = true;
    }
    // The editor holds its own copy of the open scene's text and reloads from the selection when the
    // token moves, so the selection takes the stored row first.
    if (openSceneChanged) {
        adoptRowNow(*selectedScene_->id);
        setSceneContentReloadToken(QUuid::createUuid());
        loadVersionHistory(*selectedScene_->id);
    }
    return total;
}

void ContentViewModel::navigateToMatch(const SearchMatch& match) {
    setMiddleSection(MiddleSection::chapters);
    try {
        if (const auto chapter = db_->fetchChapter(match.chapterId)) {
            setSelectedChapter(*chapter);
            setSelectedChapterId(chapter->id);
        }
    } catch (...) {
    }
    refreshScenes(match.chapterId);
    QSet<qint64> expanded = expandedChapterIds_;
    expanded.insert(match.chapterId);
    setExpandedChapterIds(std::move(expanded));
    try {
        if (const auto scene = db_->fetchScene(match.sceneId)) setSelectedScene(*scene);
    } catch (...) {
    }
    const qsizetype size = selectedScene_ ? decodePlainText(selectedScene_->content).size() : 0;
    setPendingHighlightRange(FindReplace::clamped(match.plainTextRange, size));
}

void ContentViewModel::flushPendingEditorSave() {
    Q_EMIT pendingSaveFlushRequested();
}

}  // namespace quillory
