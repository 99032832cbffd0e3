#pragma once

#include <optional>

#include "Models/SceneComment.h"
#include "ViewModels/SceneDetailsEdit.h"

namespace quillory {

class EditorArea;

// The inspector's copies of a scene that the library refused, once their inspector has gone or turned
// to another scene: the scene's next inspector opens with them, and every flush request (another scene,
// Ctrl+S, the window's close) stores them.
namespace KeptSceneDetails {

// Newer copies of the same field replace older ones.
void keep(EditorArea& area, qint64 sceneId, const SceneDetailsEdit& edit);
// The scene's kept copies, no longer kept: the caller stores them.
std::optional<SceneDetailsEdit> take(EditorArea& area, qint64 sceneId);
// The notes of a scene's chapter typed beside it, kept the same way (stored with `tags`).
void keepChapterNotes(EditorArea& area, qint64 chapterId, const QString& notes, const QStringList& tags);
std::optional<QString> takeChapterNotes(EditorArea& area, qint64 chapterId);
// A comment's note the library refused, kept with the words typed for it (stored as its new body).
struct CommentNote {
    SceneComment comment;
    QString body;
};
void keepCommentNote(EditorArea& area, const CommentNote& note);
std::optional<CommentNote> takeCommentNote(EditorArea& area, qint64 sceneId);

}  // namespace KeptSceneDetails

}  // namespace quillory
