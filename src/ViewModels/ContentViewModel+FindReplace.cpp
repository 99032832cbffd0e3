#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/FindReplaceEngine.h"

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
    qint64 total = 0;
    bool openSceneChanged = false;
    FindReplace::forEachSceneInReadingOrder(
        *db_, *selectedManuscript_->id, [&](const Chapter&, const Scene& scene) {
            const FindReplace::SceneReplacement result =
                FindReplace::replaceInSceneContent(scene.content, matcher, replace);
            if (result.count == 0) return;
            if (!saveSceneContent(*scene.id, result.newContent)) return;
            total += result.count;
            if (selectedScene_ && selectedScene_->id == scene.id) {
                Scene open = *selectedScene_;
                open.content = result.newContent;
                setSelectedScene(std::move(open));
                openSceneChanged = true;
            }
        });
    // The editor holds its own copy of the open scene's text; this tells it to read the new one.
    if (openSceneChanged) setSceneContentReloadToken(QUuid::createUuid());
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
