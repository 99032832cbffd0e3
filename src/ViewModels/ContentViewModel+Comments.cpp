#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

void ContentViewModel::loadSceneComments(qint64 sceneId) {
    QList<SceneComment> comments;
    try {
        comments = db_->fetchSceneComments(sceneId);
    } catch (...) {
        comments.clear();
    }
    setSceneComments(std::move(comments));
}

void ContentViewModel::storeSceneComment(const SceneComment& comment, const QString& failurePrefix) {
    try {
        db_->saveSceneComment(comment);
    } catch (...) {
        // A lost note must not look stored; the list keeps showing what is stored.
        recordFailure(failurePrefix);
        return;
    }
    loadSceneComments(comment.sceneId);
}

void ContentViewModel::addSceneComment(qint64 sceneId, TextRange range, const QString& quoted,
                                       const QString& body) {
    SceneComment comment;
    comment.sceneId = sceneId;
    comment.rangeLocation = range.location;
    comment.rangeLength = range.length;
    comment.quotedText = quoted;
    comment.body = body;
    comment.isResolved = false;
    comment.createdAt = comment.updatedAt = now();
    storeSceneComment(comment, QStringLiteral("❌ Failed to add comment: "));
}

void ContentViewModel::updateSceneComment(const SceneComment& comment, const QString& body) {
    SceneComment edited = comment;
    edited.body = body;
    storeSceneComment(edited, QStringLiteral("❌ Failed to update comment: "));
}

void ContentViewModel::toggleSceneCommentResolved(const SceneComment& comment) {
    SceneComment toggled = comment;
    toggled.isResolved = !comment.isResolved;
    storeSceneComment(toggled, QStringLiteral("❌ Failed to update comment: "));
}

void ContentViewModel::deleteSceneComment(const SceneComment& comment) {
    if (!comment.id) return;
    try {
        db_->deleteSceneComment(*comment.id);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to delete comment: "));
        return;
    }
    loadSceneComments(comment.sceneId);
}

void ContentViewModel::updateSceneMetadata(qint64 sceneId, const std::function<void(Scene&)>& change) {
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
        return;
    }
    if (!row) return;
    const qint64 chapterId = row->chapterId;
    change(*row);
    row->updatedAt = now();
    Scene stored;
    try {
        stored = db_->saveScene(*row);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to update scene metadata: "));
        return;
    }
    if (selectedScene_ && selectedScene_->id == sceneId) setSelectedScene(stored);
    refreshScenes(chapterId);
}

void ContentViewModel::saveSceneNotes(qint64 sceneId, const QString& notes, const QStringList& tags,
                                      std::optional<qint64> povCharacterId, ContentStatus status) {
    std::optional<Scene> stored;
    try {
        stored = db_->saveSceneNotes(sceneId, notes, tags, povCharacterId, status);
    } catch (...) {
        return;
    }
    if (!stored) return;
    post([this, scene = *stored] {
        if (selectedScene_ && selectedScene_->id == scene.id) setSelectedScene(scene);
    });
}

void ContentViewModel::saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags) {
    std::optional<Chapter> stored;
    try {
        stored = db_->saveChapterNotes(chapterId, notes, tags);
    } catch (...) {
        return;
    }
    if (!stored) return;
    post([this, chapter = *stored] {
        if (selectedChapter_ && selectedChapter_->id == chapter.id) setSelectedChapter(chapter);
    });
}

}  // namespace quillory
