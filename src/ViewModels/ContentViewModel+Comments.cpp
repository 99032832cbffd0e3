/*
 * Loads and edits the comments of a scene, and stores details and notes of scenes and chapters.
 * Comment changes write to the database and then reload the scene's comments, so the list shows
 * stored data and not the caller's copy. Scene details, status and point of view pass a small
 * change function to updateSceneMetadata(), which applies it to the stored row. Notes are saved by
 * database calls of their own, and the matching selection is updated later through post(). The
 * storing methods return false when nothing was stored.
 */
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

// Replaces the whole comment list, whichever scene it belonged to before. A failed read shows no
// comments instead of those of another scene.
void ContentViewModel::loadSceneComments(qint64 sceneId) {
    QList<SceneComment> comments;
    try {
        comments = db_->fetchSceneComments(sceneId);
    } catch (...) {
        comments.clear();
    }
    setSceneComments(std::move(comments));
}

bool ContentViewModel::storeSceneComment(const SceneComment& comment, const QString& failurePrefix) {
    try {
        db_->saveSceneComment(comment);
    } catch (...) {
        // A lost note must not look stored; the list keeps showing what is stored.
        recordFailure(failurePrefix);
        return false;
    }
    // Reloading also picks up what the database assigned on saving, such as the id that
    // deleteSceneComment() needs.
    loadSceneComments(comment.sceneId);
    return true;
}

bool ContentViewModel::addSceneComment(qint64 sceneId, TextRange range, const QString& quoted,
                                       const QString& body) {
    SceneComment comment;
    comment.sceneId = sceneId;
    // The range and the quoted text are stored together as given; nothing here checks one against
    // the other.
    comment.rangeLocation = range.location;
    comment.rangeLength = range.length;
    comment.quotedText = quoted;
    comment.body = body;
    comment.isResolved = false;
    comment.createdAt = comment.updatedAt = now();
    return storeSceneComment(comment, QStringLiteral("❌ Failed to add comment: "));
}

// Works on a copy, so the caller's comment keeps its old body if saving fails.
bool ContentViewModel::updateSceneComment(const SceneComment& comment, const QString& body) {
    SceneComment edited = comment;
    edited.body = body;
    return storeSceneComment(edited, QStringLiteral("❌ Failed to update comment: "));
}

bool ContentViewModel::toggleSceneCommentResolved(const SceneComment& comment) {
    SceneComment toggled = comment;
    toggled.isResolved = !comment.isResolved;
    return storeSceneComment(toggled, QStringLiteral("❌ Failed to update comment: "));
}

bool ContentViewModel::deleteSceneComment(const SceneComment& comment) {
    // A comment without an id was never stored, so there is nothing to delete.
    if (!comment.id) return false;
    try {
        db_->deleteSceneComment(*comment.id);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to delete comment: "));
        return false;
    }
    loadSceneComments(comment.sceneId);
    return true;
}

bool ContentViewModel::updateSceneMetadata(qint64 sceneId, const std::function<void(Scene&)>& change) {
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
        setError(std::current_exception());
        return false;
    }
    // A missing row returns false without reporting an error, while a failed read or save reports
    // one.
    if (!row) return false;
    const qint64 chapterId = row->chapterId;
    change(*row);
    // Set after the change function has run, so the time of this edit wins over whatever the
    // function put there.
    row->updatedAt = now();
    Scene stored;
    try {
        stored = db_->saveScene(*row);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to update scene metadata: "));
        return false;
    }
    if (selectedScene_ && selectedScene_->id == sceneId) setSelectedScene(stored);
    refreshScenes(chapterId);
    return true;
}

// Writes only the fields that are set in the edit. An unset field keeps its stored value, while
// one set to an empty text clears it: an edit holding just an empty summary empties the summary
// and leaves title and tags alone.
bool ContentViewModel::storeSceneDetails(qint64 sceneId, const SceneDetailsEdit& edit) {
    return updateSceneMetadata(sceneId, [&](Scene& s) {
        if (edit.title) s.title = *edit.title;
        if (edit.summary) s.summary = *edit.summary;
        if (edit.purpose) s.purpose = *edit.purpose;
        if (edit.conflict) s.conflict = *edit.conflict;
        if (edit.notes) s.notes = *edit.notes;
        if (edit.tags) s.tags = *edit.tags;
        if (edit.storyDateLabel) s.storyDateLabel = *edit.storyDateLabel;
    });
}

bool ContentViewModel::storeSceneStatus(qint64 sceneId, ContentStatus status) {
    return updateSceneMetadata(sceneId, [status](Scene& s) { s.status = status; });
}

// Passing no character clears the point of view.
bool ContentViewModel::storeScenePOV(qint64 sceneId, std::optional<qint64> characterId) {
    return updateSceneMetadata(sceneId, [characterId](Scene& s) { s.povCharacterId = characterId; });
}

bool ContentViewModel::saveSceneNotes(qint64 sceneId, const QString& notes, const QStringList& tags,
                                      std::optional<qint64> povCharacterId, ContentStatus status) {
    std::optional<Scene> stored;
    try {
        stored = db_->saveSceneNotes(sceneId, notes, tags, povCharacterId, status);
    } catch (...) {
        setError(std::current_exception());
        return false;
    }
    if (!stored) return false;
    // The selection is compared when the lambda runs, not now, so a scene opened in the meantime
    // is not replaced. The stored scene is captured by value because the local is gone by then.
    post([this, scene = *stored] {
        if (selectedScene_ && selectedScene_->id == scene.id) setSelectedScene(scene);
    });
    return true;
}

bool ContentViewModel::saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags) {
    std::optional<Chapter> stored;
    try {
        stored = db_->saveChapterNotes(chapterId, notes, tags);
    } catch (...) {
        setError(std::current_exception());
        return false;
    }
    if (!stored) return false;
    // As with scene notes, the chapter is replaced only if it is still the selected one when this
    // runs.
    post([this, chapter = *stored] {
        if (selectedChapter_ && selectedChapter_->id == chapter.id) setSelectedChapter(chapter);
    });
    return true;
}

}  // namespace quillory
