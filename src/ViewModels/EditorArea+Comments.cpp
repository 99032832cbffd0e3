/*
 * Holds scene details, chapter notes and comment notes in memory per editor area, and writes these
 * and other scene data through the view model. Kept entries sit in a child object of the area,
 * made on the first keep. They leave it in two ways: a caller takes them back, or the area's
 * pendingSaveFlushRequested signal makes the child write them with the area's own store methods.
 * An entry whose write fails stays for the next signal. The store methods return false on failure,
 * so a caller can tell whether its text reached the database.
 */
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/KeptSceneDetails.h"

namespace quillory {

namespace {

// Goes to both noteFailedRecord and noteStoredRecord, so a failed write of a comment and a later
// successful one are noted under the same name.
constexpr const char* kSceneComment = "scene_comments";

// The kept copies, per editor area (a child of it).
class KeptDetails : public QObject {
  public:
    // The class has no Q_OBJECT macro, so the lookup goes by object name and a static_cast. No
    // other direct child of the area may use this name, or the cast would yield a wrong object.
    static KeptDetails* find(EditorArea& area) {
        return static_cast<KeptDetails*>(area.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    static KeptDetails& of(EditorArea& area) {
        if (KeptDetails* kept = find(area)) return *kept;
        // The constructor passes the area as QObject parent, which owns and deletes the object, so
        // nothing else may delete it.
        return *new KeptDetails(area);
    }

    // Merges field by field: a set field replaces the older value, an unset one leaves it. Keeping
    // title "A", then summary "S", then title "B" leaves one entry with title "B" and summary "S".
    void keep(qint64 sceneId, const SceneDetailsEdit& edit) {
        SceneDetailsEdit& kept = kept_[sceneId];
        const auto over = [](auto& older, const auto& newer) {
            if (newer) older = newer;
        };
        over(kept.title, edit.title);
        over(kept.summary, edit.summary);
        over(kept.purpose, edit.purpose);
        over(kept.conflict, edit.conflict);
        over(kept.notes, edit.notes);
        over(kept.tags, edit.tags);
        over(kept.storyDateLabel, edit.storyDateLabel);
    }
    // Unlike scene details, text and tags are replaced together, so the last call for a chapter
    // wins.
    void keepChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags) {
        chapterNotes_.insert(chapterId, {notes, tags});
    }
    std::optional<QString> takeChapterNotes(qint64 chapterId) {
        if (!chapterNotes_.contains(chapterId)) return std::nullopt;
        return chapterNotes_.take(chapterId).first;
    }
    void keepCommentNote(const KeptSceneDetails::CommentNote& note) {
        // The key is the scene, not the comment: a scene holds one kept note, and a later one
        // replaces it even if it belongs to another comment.
        notes_.insert(note.comment.sceneId, note);
    }
    std::optional<KeptSceneDetails::CommentNote> takeCommentNote(qint64 sceneId) {
        if (!notes_.contains(sceneId)) return std::nullopt;
        return notes_.take(sceneId);
    }
    std::optional<SceneDetailsEdit> take(qint64 sceneId) {
        const auto found = kept_.find(sceneId);
        if (found == kept_.end()) return std::nullopt;
        // Copied before the erase, which invalidates the iterator.
        SceneDetailsEdit taken = *found;
        kept_.erase(found);
        return taken;
    }

  private:
    explicit KeptDetails(EditorArea& area) : QObject(&area), area_(area) {
        // find() depends on this name. Without it, each of() call would create another holder and
        // the take functions would find nothing.
        setObjectName(name());
        // Direct: whoever asks reads the store right after the signal returns.
        connect(
            &area, &EditorArea::pendingSaveFlushRequested, this, [this] { store(); }, Qt::DirectConnection);
    }
    static QString name() { return QStringLiteral("keptSceneDetails"); }

    void store() {
        // keys() returns a separate list, so entries can be removed from the map inside the loop.
        // The same holds for the two loops below.
        for (const qint64 sceneId : kept_.keys())
            if (area_.storeSceneDetails(sceneId, kept_.value(sceneId))) kept_.remove(sceneId);
        for (const qint64 chapterId : chapterNotes_.keys()) {
            const QPair<QString, QStringList> notes = chapterNotes_.value(chapterId);
            if (area_.saveChapterNotes(chapterId, notes.first, notes.second)) chapterNotes_.remove(chapterId);
        }
        for (const qint64 sceneId : notes_.keys()) {
            const KeptSceneDetails::CommentNote note = notes_.value(sceneId);
            if (area_.updateSceneComment(note.comment, note.body)) notes_.remove(sceneId);
        }
    }

    EditorArea& area_;
    QMap<qint64, SceneDetailsEdit> kept_;
    QMap<qint64, QPair<QString, QStringList>> chapterNotes_;
    QMap<qint64, KeptSceneDetails::CommentNote> notes_;
};

}  // namespace

void KeptSceneDetails::keep(EditorArea& area, qint64 sceneId, const SceneDetailsEdit& edit) {
    KeptDetails::of(area).keep(sceneId, edit);
}

std::optional<SceneDetailsEdit> KeptSceneDetails::take(EditorArea& area, qint64 sceneId) {
    // Uses find() rather than of(), so asking for kept edits does not create a holder; with none
    // there, the answer is nullopt.
    KeptDetails* kept = KeptDetails::find(area);
    return kept ? kept->take(sceneId) : std::nullopt;
}

void KeptSceneDetails::keepChapterNotes(EditorArea& area, qint64 chapterId, const QString& notes,
                                        const QStringList& tags) {
    KeptDetails::of(area).keepChapterNotes(chapterId, notes, tags);
}

std::optional<QString> KeptSceneDetails::takeChapterNotes(EditorArea& area, qint64 chapterId) {
    KeptDetails* kept = KeptDetails::find(area);
    return kept ? kept->takeChapterNotes(chapterId) : std::nullopt;
}

void KeptSceneDetails::keepCommentNote(EditorArea& area, const CommentNote& note) {
    KeptDetails::of(area).keepCommentNote(note);
}

std::optional<KeptSceneDetails::CommentNote> KeptSceneDetails::takeCommentNote(EditorArea& area,
                                                                               qint64 sceneId) {
    KeptDetails* kept = KeptDetails::find(area);
    return kept ? kept->takeCommentNote(sceneId) : std::nullopt;
}

void EditorArea::loadSceneComments(qint64 sceneId) {
    QList<SceneComment> comments;
    try {
        comments = viewModel_.db_->fetchSceneComments(sceneId);
    } catch (...) {
        // A failed read shows an empty list instead of passing the exception on to the caller.
        comments.clear();
    }
    setSceneComments(std::move(comments));
}

bool EditorArea::storeSceneComment(const SceneComment& comment, const QString& failurePrefix) {
    try {
        viewModel_.db_->saveSceneComment(comment);
    } catch (...) {
        // A lost note must not look stored; the list keeps showing what is stored.
        viewModel_.recordFailure(failurePrefix);
        viewModel_.noteFailedRecord(kSceneComment, comment.id);
        return false;
    }
    viewModel_.noteStoredRecord(kSceneComment, comment.id);
    // Reloads so that the list shows the stored state. The result speaks for the write only: a
    // failure in this reload still returns true.
    loadSceneComments(comment.sceneId);
    return true;
}

bool EditorArea::addSceneComment(qint64 sceneId, TextRange range, const QString& quoted,
                                 const QString& body) {
    SceneComment comment;
    comment.sceneId = sceneId;
    comment.rangeLocation = range.location;
    comment.rangeLength = range.length;
    comment.quotedText = quoted;
    comment.body = body;
    comment.isResolved = false;
    // One now() call feeds both fields, so a new comment has equal creation and update times.
    comment.createdAt = comment.updatedAt = now();
    return storeSceneComment(comment, QStringLiteral("❌ Failed to add comment: "));
}

// Also called when kept comment notes are flushed; its false result is what keeps the note in the
// map.
bool EditorArea::updateSceneComment(const SceneComment& comment, const QString& body) {
    SceneComment edited = comment;
    edited.body = body;
    return storeSceneComment(edited, QStringLiteral("❌ Failed to update comment: "));
}

bool EditorArea::toggleSceneCommentResolved(const SceneComment& comment) {
    SceneComment toggled = comment;
    // Flips the state in the comment passed in, not the one in the database, so a caller with an
    // outdated copy writes the opposite of that copy.
    toggled.isResolved = !comment.isResolved;
    return storeSceneComment(toggled, QStringLiteral("❌ Failed to update comment: "));
}

bool EditorArea::deleteSceneComment(const SceneComment& comment) {
    // A comment without an id has no row to delete; this returns false and records no failure.
    if (!comment.id) return false;
    try {
        viewModel_.db_->deleteSceneComment(*comment.id);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to delete comment: "));
        return false;
    }
    loadSceneComments(comment.sceneId);
    return true;
}

bool EditorArea::storeSceneDetails(qint64 sceneId, const SceneDetailsEdit& edit) {
    return viewModel_.updateSceneMetadata(sceneId, [&](Scene& s) {
        // Unset fields leave the scene's value alone, while a field set to an empty text clears
        // it.
        if (edit.title) s.title = *edit.title;
        if (edit.summary) s.summary = *edit.summary;
        if (edit.purpose) s.purpose = *edit.purpose;
        if (edit.conflict) s.conflict = *edit.conflict;
        if (edit.notes) s.notes = *edit.notes;
        if (edit.tags) s.tags = *edit.tags;
        if (edit.storyDateLabel) s.storyDateLabel = *edit.storyDateLabel;
    });
}

bool EditorArea::storeSceneStatus(qint64 sceneId, ContentStatus status) {
    return viewModel_.updateSceneMetadata(sceneId, [status](Scene& s) { s.status = status; });
}

// Passing nullopt clears the scene's point-of-view character.
bool EditorArea::storeScenePOV(qint64 sceneId, std::optional<qint64> characterId) {
    return viewModel_.updateSceneMetadata(sceneId,
                                          [characterId](Scene& s) { s.povCharacterId = characterId; });
}

bool EditorArea::saveSceneNotes(qint64 sceneId, const QString& notes, const QStringList& tags,
                                std::optional<qint64> povCharacterId, ContentStatus status) {
    std::optional<Scene> stored;
    try {
        stored = viewModel_.db_->saveSceneNotes(sceneId, notes, tags, povCharacterId, status);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        return false;
    }
    // No scene came back although nothing was thrown: the caller gets false, but no error is set.
    if (!stored) return false;
    viewModel_.post([this, scene = *stored] {
        // Checked inside the posted callback, so it tests the selection at the time that runs. If
        // another scene is selected by then, the saved one does not replace it.
        if (viewModel_.selectedScene_ && viewModel_.selectedScene_->id == scene.id)
            viewModel_.setSelectedScene(scene);
    });
    return true;
}

// Writes the notes given by a caller or by the flush of kept chapter notes, which drops its entry
// only on true. An empty result returns false without noting the record as failed or stored.
bool EditorArea::saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags) {
    std::optional<Chapter> stored;
    try {
        stored = viewModel_.db_->saveChapterNotes(chapterId, notes, tags);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        viewModel_.noteFailedRecord(Chapter::tableName, chapterId);
        return false;
    }
    if (!stored) return false;
    viewModel_.noteStoredRecord(Chapter::tableName, chapterId);
    viewModel_.post([this, chapter = *stored] {
        if (viewModel_.selectedChapter_ && viewModel_.selectedChapter_->id == chapter.id)
            viewModel_.setSelectedChapter(chapter);
    });
    return true;
}

}  // namespace quillory
