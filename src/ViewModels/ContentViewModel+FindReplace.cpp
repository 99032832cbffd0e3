#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/FindReplaceEngine.h"

namespace quillory {

QList<SearchMatch> ContentViewModel::searchManuscript(const QString& term, bool caseSensitive,
                                                      bool wholeWord) {
    QList<SearchMatch> hits;
    if (term.isEmpty() || !selectedManuscript_ || !selectedManuscript_->id) return hits;
    const TextMatcher matcher(term, caseSensitive, wholeWord);
    FindReplace::forEachSceneInReadingOrder(
        *db_, *selectedManuscript_->id, [&](const Chapter& chapter, const Scene& scene) {
            hits.append(FindReplace::sceneMatches(chapter, scene, matcher));
        });
    return hits;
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
    QSet<qint64> expanded = expandedChapterIds_;
    expanded.insert(match.chapterId);
    setExpandedChapterIds(std::move(expanded));
    try {
        if (const auto scene = db_->fetchScene(match.sceneId)) setSelectedScene(*scene);
    } catch (...) {
    }
    const qsizetype size = selectedScene_ ? SceneText::plainText(selectedScene_->content).size() : 0;
    setPendingHighlightRange(FindReplace::clamped(match.plainTextRange, size));
}

void ContentViewModel::flushPendingEditorSave() {
    Q_EMIT pendingSaveFlushRequested();
}

}  // namespace quillory
