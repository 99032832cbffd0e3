/*
 * Lists, creates, selects, renames, reorders and deletes chapters and scenes, keeping the
 * database, the cached scene lists and the selection in step. Scene edits fetch the stored row,
 * change it, save it and then re-read the chapter's list into scenesByChapter_, from which
 * scenes() answers. Code that looks at scenes() after a write therefore needs refreshScenes() to
 * have run first. Listed scenes can lack their text, so opening one goes through
 * selectListedScene(), which stores pending editor text and fetches the full row. Creating a
 * chapter or scene defers the selection change through post(), while renaming and deleting change
 * it directly.
 */
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

namespace {

// Takes the greatest number in use plus one, not the count plus one, which could collide after a
// gap: orders 1 and 3 give 4, while the count would give 3 again. An empty list gives 1. The
// member pointer lets chapters and scenes share the template.
template <class R, class Order>
qint64 nextNumber(const QList<R>& records, Order order) {
    qint64 greatest = 0;
    for (const R& r : records) greatest = std::max(greatest, r.*order);
    return greatest + 1;
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// The sort is stable, so scenes with equal numbers keep the order in which they were read.
void sortBySceneOrder(QList<Scene>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Scene& a, const Scene& b) { return a.sceneOrder < b.sceneOrder; });
}

// A title is answered by its own store, not by one of the row's other fields.
constexpr const char* kChapterTitle = "chapter title";
constexpr const char* kSceneTitle = "scene title";

}  // namespace

QList<Chapter> ContentViewModel::chapters(const Manuscript& manuscript) {
    if (!manuscript.id) return {};
    QList<Chapter> list;
    try {
        list = db_->fetchChapters(*manuscript.id);
    } catch (...) {
        return {};
    }
    // Callers dereference the id without a check, as refreshAllScenes() does, so rows without one
    // are dropped here.
    list.removeIf([](const Chapter& c) { return !c.id; });
    std::stable_sort(list.begin(), list.end(),
                     [](const Chapter& a, const Chapter& b) { return a.chapterOrder < b.chapterOrder; });
    return list;
}

// Answers from the cache alone. A chapter that has not been read yet looks the same as one without
// scenes: both give an empty list.
QList<Scene> ContentViewModel::scenes(qint64 chapterId) const {
    return scenesByChapter_.value(chapterId);
}

// Re-reads one chapter's scenes into the cache. A failed read leaves an empty list there, not the
// previous one.
void ContentViewModel::refreshScenes(qint64 chapterId) {
    QList<Scene> list;
    try {
        list = db_->fetchChapterSceneListings(chapterId);
    } catch (...) {
        list.clear();
    }
    sortBySceneOrder(list);
    // The map is changed as a copy and handed to the setter whole, so the member is not seen half
    // updated.
    ScenesByChapter cache = scenesByChapter_;
    cache.insert(chapterId, std::move(list));
    setScenesByChapter(std::move(cache));
}

void ContentViewModel::refreshAllScenes(const Manuscript& manuscript) {
    if (!manuscript.id) return;
    QHash<qint64, QList<Scene>> read;
    try {
        // An untitled scene's first words name it only where its chapter is unfolded; unfolding
        // reads the chapter again.
        for (Scene& scene : db_->fetchSceneListings(*manuscript.id, expandedChapterIds_))
            read[scene.chapterId].append(std::move(scene));
    } catch (...) {
        read.clear();
    }
    // One read and one change for the whole book; a chapter without scenes gets its empty list.
    ScenesByChapter cache = scenesByChapter_;
    for (const Chapter& chapter : chapters(manuscript)) {
        // The id has a value because chapters() filters out rows without one. Scenes whose chapter
        // is not in that list are left out, and cached chapters of other manuscripts stay, since
        // the map began as a copy.
        QList<Scene> list = read.take(*chapter.id);
        sortBySceneOrder(list);
        cache.insert(*chapter.id, std::move(list));
    }
    setScenesByChapter(std::move(cache));
}

// Reads the full rows from the database, because the cached listings can lack the text. The result
// is not put in the cache.
QList<Scene> ContentViewModel::scenesWithText(qint64 chapterId) {
    QList<Scene> list;
    try {
        list = db_->fetchScenes(chapterId);
    } catch (...) {
        return {};
    }
    sortBySceneOrder(list);
    return list;
}

bool ContentViewModel::isChapterExpanded(qint64 chapterId) const {
    return expandedChapterIds_.contains(chapterId);
}

void ContentViewModel::toggleChapterExpansion(qint64 chapterId) {
    QSet<qint64> expanded = expandedChapterIds_;
    // remove() returns true when the chapter was unfolded, so this branch folds it. Its cached
    // scenes stay, as folding needs no read.
    if (expanded.remove(chapterId)) {
        setExpandedChapterIds(std::move(expanded));
        return;
    }
    expanded.insert(chapterId);
    setExpandedChapterIds(std::move(expanded));
    // Unfolding reads the chapter again, because the listing made for a folded chapter can lack
    // the first words that name an untitled scene.
    refreshScenes(chapterId);
}

std::optional<Chapter> ContentViewModel::createNewChapter(const Manuscript& manuscript) {
    if (!manuscript.id) {
        Log::line(QStringLiteral("❌ Cannot create chapter: Manuscript has no ID"));
        return std::nullopt;
    }
    QList<Chapter> existing;
    try {
        existing = db_->fetchChapters(*manuscript.id);
    } catch (...) {
    }
    Chapter chapter;
    chapter.manuscriptId = *manuscript.id;
    // The number also goes into the title: with existing orders 1 and 3 the chapter becomes number
    // 4, "New Chapter 4".
    chapter.chapterOrder = nextNumber(existing, &Chapter::chapterOrder);
    chapter.title = QStringLiteral("New Chapter %1").arg(chapter.chapterOrder);
    chapter.createdAt = chapter.updatedAt = now();
    Chapter stored;
    try {
        stored = db_->saveChapter(chapter);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create chapter: "));
        return std::nullopt;
    }
    if (!stored.id) {
        Log::line(QStringLiteral("❌ Failed to create chapter: ID was nil after save"));
        return std::nullopt;
    }
    // Queued before createNewScene() queues its own selection. The lambda holds a copy of the
    // chapter, since it can run after this method has returned.
    post([this, stored] {
        setSelectedChapter(stored);
        setSelectedChapterId(stored.id);
    });
    // A new chapter starts with one scene. The result is not checked: the chapter is already
    // stored and is returned even when its scene could not be created.
    createNewScene(stored);
    post([this] {
        try {
            setManuscripts(db_->fetchManuscripts());
        } catch (...) {
        }
    });
    return stored;
}

std::optional<Scene> ContentViewModel::createNewScene(const Chapter& chapter) {
    if (!chapter.id) {
        Log::line(QStringLiteral("❌ Cannot create scene: Chapter has no ID"));
        return std::nullopt;
    }
    QList<Scene> existing;
    try {
        existing = db_->fetchScenes(*chapter.id);
    } catch (...) {
    }
    Scene scene;
    scene.chapterId = *chapter.id;
    scene.sceneOrder = nextNumber(existing, &Scene::sceneOrder);
    scene.createdAt = scene.updatedAt = now();
    Scene stored;
    try {
        stored = db_->saveScene(scene);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create scene: "));
        return std::nullopt;
    }
    // The expanded set is read inside the lambda, not captured, so folding or unfolding done
    // before it runs is kept. The chapter is unfolded so that the new scene shows in the list.
    post([this, stored, chapter] {
        setSelectedScene(stored);
        setSelectedChapter(chapter);
        setSelectedChapterId(chapter.id);
        QSet<qint64> expanded = expandedChapterIds_;
        expanded.insert(*chapter.id);
        setExpandedChapterIds(std::move(expanded));
        refreshScenes(*chapter.id);
    });
    return stored;
}

// Selects and unfolds the chapter, then makes sure a scene is open: the one already open if it
// belongs here, else the first in order, else a newly created one.
void ContentViewModel::selectChapter(const Chapter& chapter) {
    setSelectedChapter(chapter);
    if (!chapter.id) {
        setSelectedScene(std::nullopt);
        return;
    }
    const qint64 id = *chapter.id;
    setSelectedChapterId(id);
    // Must come before scenes(id) below, which reads the cache and would otherwise return an old
    // or empty list.
    refreshScenes(id);
    QSet<qint64> expanded = expandedChapterIds_;
    expanded.insert(id);
    setExpandedChapterIds(std::move(expanded));
    const QList<Scene> list = scenes(id);
    if (list.isEmpty()) {
        createNewScene(chapter);
        return;
    }
    // Selecting the chapter of the open scene leaves that scene open instead of jumping to the
    // first one.
    if (selectedScene_ && selectedScene_->chapterId == id) return;
    selectListedScene(list.first());
}

// Returns the database's copy of the scene. Without an id, without a row or after a failed read,
// the caller gets its own copy back.
Scene ContentViewModel::storedScene(const Scene& scene) {
    std::optional<Scene> current;
    if (scene.id) {
        try {
            current = db_->fetchScene(*scene.id);
        } catch (...) {
        }
    }
    return current ? *current : scene;
}

void ContentViewModel::selectListedScene(const Scene& listed) {
    if (!listed.id) {
        setSelectedScene(listed);
        return;
    }
    // A listed copy has no text: selecting it would open an empty editor whose next save
    // stores over the scene. Nothing is selected when the row cannot be read. Text waiting to be
    // stored (the open editor's, or typing kept since the library refused it) joins the store first,
    // so the row read is what the editor must show.
    flushPendingEditorSave();
    // Stays empty when the row is missing or the read fails, and the selection is then cleared.
    // Only the failed read reports an error.
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(*listed.id);
    } catch (...) {
        setError(std::current_exception());
    }
    setSelectedScene(std::move(row));
}

void ContentViewModel::selectScene(const Scene& scene) {
    // A list's copy can be older than the stored row; the editor gets what is stored.
    selectListedScene(scene);
    setSelectedChapterId(scene.chapterId);
    // The chapter is fetched only when the scene lies in another one than the selected chapter. If
    // that fetch fails, the chapter selection is cleared.
    if (selectedChapter_ && selectedChapter_->id == scene.chapterId) return;
    std::optional<Chapter> chapter;
    try {
        chapter = db_->fetchChapter(scene.chapterId);
    } catch (...) {
    }
    setSelectedChapter(chapter);
}

// A blank title is refused before anything is read. Other titles are stored as typed, with any
// outer spaces, unlike scene titles, which renameScene() trims.
bool ContentViewModel::renameChapter(const Chapter& chapter, const QString& newTitle) {
    if (isBlank(newTitle)) return false;
    Chapter renamed = chapter;
    renamed.title = newTitle;
    try {
        // Only the title changes: the caller's copy may hold totals older than the stored ones.
        if (chapter.id) {
            const std::optional<Chapter> row = db_->fetchChapter(*chapter.id);
            if (!row) throw DatabaseError::recordNotFound(QStringLiteral("Chapter %1").arg(*chapter.id));
            renamed = *row;
            renamed.title = newTitle;
        }
        const Chapter stored = db_->saveChapter(renamed);
        noteStoredRecord(kChapterTitle, stored.id);
        if (selectedChapter_ && selectedChapter_->id == stored.id) setSelectedChapter(stored);
        return true;
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to rename chapter: "));
        noteFailedRecord(kChapterTitle, chapter.id);
        return false;
    }
}

// Shared path of renameScene() and setSceneStatus(). The change runs inside the try block, so an
// exception thrown by it is reported with the given prefix and nothing is saved.
template <class Change>
bool ContentViewModel::changeStoredScene(const Scene& scene, const QString& failurePrefix, Change&& change) {
    if (!scene.id) return false;
    Scene stored;
    try {
        // The caller's copy can be older than the row (text saves do not reach the lists), so the
        // change is applied to the stored scene.
        std::optional<Scene> row = db_->fetchScene(*scene.id);
        if (!row) throw DatabaseError::recordNotFound(QStringLiteral("Scene %1").arg(*scene.id));
        change(*row);
        stored = db_->saveScene(*row);
    } catch (...) {
        recordFailure(failurePrefix);
        return false;
    }
    // The open scene gets the row as saved, while the list is re-read separately, because
    // selection and cache hold their own copies.
    if (selectedScene_ && selectedScene_->id == stored.id) setSelectedScene(stored);
    refreshScenes(stored.chapterId);
    return true;
}

// The title is trimmed and may end up empty, which leaves the scene untitled.
bool ContentViewModel::renameScene(const Scene& scene, const QString& newTitle) {
    const QString title = newTitle.trimmed();
    const bool stored = changeStoredScene(scene, QStringLiteral("❌ Failed to rename scene: "),
                                          [&](Scene& s) { s.title = title; });
    if (stored)
        noteStoredRecord(kSceneTitle, scene.id);
    else
        noteFailedRecord(kSceneTitle, scene.id);
    return stored;
}

bool ContentViewModel::setSceneStatus(const Scene& scene, ContentStatus status) {
    return changeStoredScene(scene, QStringLiteral("❌ Failed to update scene status: "),
                             [&](Scene& s) { s.status = status; });
}

bool ContentViewModel::deleteScene(const Scene& scene) {
    if (!scene.id) return false;
    const qint64 chapterId = scene.chapterId;
    // Taken before the deletion, because the scene's old position is needed later to choose its
    // neighbour. The count comes from the cache, so a chapter whose scenes were not read is
    // refused as well.
    const QList<Scene> before = scenes(chapterId);
    if (before.size() < 2) {
        Log::line(QStringLiteral("⚠️ Refusing to delete the only scene in chapter %1").arg(chapterId));
        return false;
    }
    try {
        db_->deleteScene(*scene.id);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to delete scene: "));
        return false;
    }
    refreshScenes(chapterId);
    // Needs the refresh above, since it numbers the cached list. With 2 deleted from 1, 2, 3, 4,
    // the orders 1, 3, 4 become 1, 2, 3.
    resequenceScenes(chapterId);
    refreshTotals(chapterId);
    if (selectedScene_ && selectedScene_->id == scene.id) {
        // The scene that moved into the deleted one's place is opened, or the new last one if the
        // last was deleted. Of three scenes, deleting index 0 opens the new index 0; deleting
        // index 2 gives min(2, 1), index 1.
        qsizetype position = 0;
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (before[i].id == scene.id) {
                position = i;
                break;
            }
        }
        const QList<Scene> after = scenes(chapterId);
        if (after.isEmpty())
            setSelectedScene(std::nullopt);
        else
            selectListedScene(after.at(std::min(position, after.size() - 1)));
    }
    return true;
}

// Moves the scenes at the source positions, in their present order, in front of the scene now at
// destination; a destination equal to the count means the end. For A B C D with source {0, 2} and
// destination 3, the moved scenes are A and C, the rest B and D, and the result is B A C D. An
// empty source or a position out of range changes nothing.
bool ContentViewModel::moveScenes(qint64 chapterId, const QSet<qint64>& source, qint64 destination) {
    const QList<Scene> list = scenes(chapterId);
    const qint64 count = list.size();
    if (source.isEmpty() || destination < 0 || destination > count) return false;
    for (const qint64 position : source)
        if (position < 0 || position >= count) return false;

    QList<Scene> moved;
    QList<Scene> reordered;
    qsizetype insertAt = -1;
    for (qint64 i = 0; i < count; ++i) {
        // Turns the destination from a position in the old list into one among the scenes that
        // stay. In the example only B has been kept when index 3 is reached, so the place is 1.
        if (i == destination) insertAt = reordered.size();
        if (source.contains(i))
            moved.append(list[i]);
        else
            reordered.append(list[i]);
    }
    // The loop stops before index count, so a move to the end is still unset here.
    if (insertAt < 0) insertAt = reordered.size();
    for (qsizetype i = 0; i < moved.size(); ++i) reordered.insert(insertAt + i, moved[i]);
    const bool stored = storeSceneOrder(chapterId, reordered);
    // The open scene's number may have changed, so it is selected again from the list that
    // storeSceneOrder() has just re-read.
    if (selectedScene_ && selectedScene_->id) {
        const QList<Scene> now = scenes(chapterId);
        const auto it = std::find_if(now.cbegin(), now.cend(),
                                     [&](const Scene& s) { return s.id == selectedScene_->id; });
        if (it != now.cend()) selectListedScene(*it);
    }
    return stored;
}

void ContentViewModel::resequenceScenes(qint64 chapterId) {
    storeSceneOrder(chapterId, scenes(chapterId));
}

// Numbers the scenes from 1 in the given order. A failure does not stop the loop: the remaining
// scenes are still numbered, and the method returns false at the end.
bool ContentViewModel::storeSceneOrder(qint64 chapterId, const QList<Scene>& ordered) {
    bool stored = true;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const Scene& scene = ordered[i];
        // Scenes that already have the right number are not written again, so moving the last two
        // of ten touches only those rows whose place changed.
        if (scene.sceneOrder == i + 1 || !scene.id) continue;
        try {
            // Renumbering changes the number only; text and fields stay as stored.
            if (std::optional<Scene> row = db_->fetchScene(*scene.id)) {
                row->sceneOrder = i + 1;
                db_->saveScene(*row);
            }
        } catch (...) {
            // No line of its own: the number left behind shows in the re-read list. The bar says
            // what was not done.
            failureLead_ = QStringLiteral("Failed to reorder scenes");
            setError(std::current_exception());
            // Cleared at once, so that the lead does not remain set for a later, unrelated error.
            failureLead_.clear();
            stored = false;
        }
    }
    refreshScenes(chapterId);
    return stored;
}

// Puts a stored scene into the cached list and the selection without reading the database. A
// chapter that is not cached stays uncached, and the map is set only if the list held the scene.
void ContentViewModel::adoptStoredScene(const Scene& stored) {
    const auto entry = scenesByChapter_.constFind(stored.chapterId);
    if (entry != scenesByChapter_.cend()) {
        QList<Scene> list = *entry;
        if (RecordLists::replaceFirst(list, stored)) {
            ScenesByChapter cache = scenesByChapter_;
            cache.insert(stored.chapterId, std::move(list));
            setScenesByChapter(std::move(cache));
        }
    }
    if (selectedScene_ && selectedScene_->id == stored.id) setSelectedScene(stored);
}

void ContentViewModel::supersedeQueuedAdoptions(qint64 sceneId) {
    ++sceneRowEpochs_[sceneId];
    unadoptedSceneTexts_.remove(sceneId);
}

// Queued adoptions are superseded before the read. If the row is missing or cannot be read, list
// and selection stay as they are.
void ContentViewModel::adoptRowNow(qint64 sceneId) {
    supersedeQueuedAdoptions(sceneId);
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
    }
    if (row) adoptStoredScene(*row);
}

// Re-reads the chapter and its manuscript after a change to the scenes, so that the copies held
// here show the stored totals. A failed read leaves them all untouched.
void ContentViewModel::refreshTotals(qint64 chapterId) {
    std::optional<Chapter> chapter;
    std::optional<Manuscript> manuscript;
    try {
        chapter = db_->fetchChapter(chapterId);
        if (chapter) manuscript = db_->fetchManuscript(chapter->manuscriptId);
    } catch (...) {
        return;
    }
    if (chapter && selectedChapter_ && selectedChapter_->id == chapter->id) setSelectedChapter(*chapter);
    if (!manuscript) return;
    // The manuscript is held twice, in the list and as the selection, and both copies are
    // replaced.
    QList<Manuscript> list = manuscripts_;
    if (RecordLists::replaceFirst(list, *manuscript)) setManuscripts(std::move(list));
    if (selectedManuscript_ && selectedManuscript_->id == manuscript->id) setSelectedManuscript(*manuscript);
}

// Apart from the scene's text: storing its facts does not answer a refusal of its text.
constexpr const char* kSceneDetails = "scene details";

bool ContentViewModel::updateSceneMetadata(qint64 sceneId, const std::function<void(Scene&)>& change) {
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
        setError(std::current_exception());
        return false;
    }
    if (!row) return false;
    const qint64 chapterId = row->chapterId;
    change(*row);
    row->updatedAt = now();
    Scene stored;
    try {
        stored = db_->saveScene(*row);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to update scene metadata: "));
        noteFailedRecord(kSceneDetails, sceneId);
        return false;
    }
    noteStoredRecord(kSceneDetails, sceneId);
    if (selectedScene_ && selectedScene_->id == sceneId) setSelectedScene(stored);
    refreshScenes(chapterId);
    return true;
}

}  // namespace quillory
