/*
 * Turns a book's chapters and scenes into a two-level Qt item model that is changed in place.
 * update builds the wanted rows, and applyRows brings the shown ones in line, first the chapters,
 * then the scenes inside a chapter. An index holds no pointer: its internal id is 0 at the top
 * level and the owning chapter's id one level down, so parent, chapterOf and sceneAt find the
 * chapter through the lookup in rowOfChapter. Selection and expansion are kept beside the rows as
 * ids; changing them moves no row and only announces the rows concerned.
 */
#include "Views/Chapters/ChapterTreeModel.h"

#include "ViewModels/SceneTexts.h"

namespace quillory {

namespace {

// Top-level rows carry 0; a chapter's child rows carry the chapter's id.
constexpr quintptr topLevel = 0;

// The scene's content is left out on purpose of drawing: an edit that keeps titles, status and
// word count equal needs no repaint.
bool sameLook(const ChapterTreeModel::SceneRow& a, const ChapterTreeModel::SceneRow& b) {
    return a.title == b.title && a.scene.title == b.scene.title && a.scene.status == b.scene.status &&
           a.scene.wordCount == b.scene.wordCount;
}

}  // namespace

ChapterTreeModel::ChapterTreeModel(QObject* parent) : KeyedRowsModel(parent) {}

// Only drops the flag. The next rowOfChapter call rebuilds the lookup, so several shifts with no
// lookup between them cost one rebuild.
void ChapterTreeModel::rowsShifted() {
    rowsIndexed_ = false;
}

void ChapterTreeModel::update(const QList<Chapter>& chapters,
                              const std::function<QList<Scene>(qint64)>& scenesOf) {
    // Points into rows_, which holds good because the new state is built apart in `next` and rows_
    // stays as it is until applyRows.
    QHash<qint64, const SceneRow*> shownScenes;
    for (const ChapterRow& c : rows_)
        for (const SceneRow& s : c.scenes) shownScenes.insert(*s.scene.id, &s);

    QList<ChapterRow> next;
    next.reserve(chapters.size());
    // One set serves both kinds: chapters go in by id, scenes by negated id, so chapter 5 (5) and
    // scene 5 (-5) don't clash. A repeated id is skipped, and a scene listed under two chapters
    // stays with the first.
    QSet<qint64> seen;
    for (const Chapter& chapter : chapters) {
        if (!chapter.id || seen.contains(*chapter.id)) continue;
        seen.insert(*chapter.id);
        ChapterRow row{chapter, {}};
        for (const Scene& scene : scenesOf(*chapter.id)) {
            if (!scene.id || seen.contains(-*scene.id)) continue;
            seen.insert(-*scene.id);
            SceneRow sceneRow{scene, {}};
            // An untitled scene is named by its first words: decode its text only when it changed.
            const SceneRow* shown = shownScenes.value(*scene.id);
            // A scene with a title never has its content compared. With a blank title, both title
            // and content must be unchanged for the shown words to be kept.
            if (shown && shown->scene.title == scene.title &&
                (!scene.title.trimmed().isEmpty() || shown->scene.content == scene.content))
                sceneRow.title = shown->title;
            else
                sceneRow.title = sceneDisplayTitle(scene);
            row.scenes.append(std::move(sceneRow));
        }
        next.append(std::move(row));
    }

    // Both keys read the id unchecked: rows without one were left out above.
    const auto chapterKey = [](const ChapterRow& r) { return *r.chapter.id; };
    const auto sceneKey = [](const SceneRow& r) { return *r.scene.id; };
    applyRows(QModelIndex(), rows_, next, chapterKey, [&](int row, ChapterRow& shown, ChapterRow& wanted) {
        if (!(shown.chapter == wanted.chapter)) {
            shown.chapter = wanted.chapter;
            const QModelIndex at = index(row, 0);
            Q_EMIT dataChanged(at, at);
        }
        // Scenes are matched even when the chapter compares equal, as they can change without it.
        // index reads the chapter's id from rows_ at this row.
        const QModelIndex parent = index(row, 0);
        applyRows(parent, shown.scenes, wanted.scenes, sceneKey, [&](int child, SceneRow& s, SceneRow& w) {
            // Compared before the move takes w's contents. The row is replaced even when it looks
            // the same, so sceneAt gives the current content.
            const bool changed = !sameLook(s, w);
            s = std::move(w);
            if (changed) {
                const QModelIndex at = index(child, 0, parent);
                Q_EMIT dataChanged(at, at);
            }
        });
    });
}

// The new ids are stored before any signal, so a view that asks isSelected in answer gets the new
// state. Going from chapter 3 to 5 announces both rows, one to lose the mark and one to gain it.
void ChapterTreeModel::setSelection(std::optional<qint64> chapterId, std::optional<qint64> sceneId) {
    const std::optional<qint64> oldChapter = selectedChapter_;
    const std::optional<qint64> oldScene = selectedScene_;
    selectedChapter_ = chapterId;
    selectedScene_ = sceneId;
    if (oldChapter != chapterId) {
        if (oldChapter) chapterChanged(*oldChapter);
        if (chapterId) chapterChanged(*chapterId);
    }
    if (oldScene != sceneId) {
        if (oldScene) sceneChanged(*oldScene);
        if (sceneId) sceneChanged(*sceneId);
    }
}

// Announces only the difference: from {1, 2} to {2, 3}, chapters 1 and 3 are announced and 2 is
// left alone.
void ChapterTreeModel::setExpanded(const QSet<qint64>& chapterIds) {
    const QSet<qint64> old = std::exchange(expanded_, chapterIds);
    for (qint64 id : old)
        if (!expanded_.contains(id)) chapterChanged(id);
    for (qint64 id : expanded_)
        if (!old.contains(id)) chapterChanged(id);
}

// An id whose chapter has left the list gives an invalid index and is passed over.
void ChapterTreeModel::chapterChanged(qint64 chapterId) {
    const QModelIndex at = chapterIndex(chapterId);
    if (at.isValid()) Q_EMIT dataChanged(at, at);
}

void ChapterTreeModel::sceneChanged(qint64 sceneId) {
    const QModelIndex at = sceneIndex(sceneId);
    if (at.isValid()) Q_EMIT dataChanged(at, at);
}

int ChapterTreeModel::rowOfChapter(qint64 chapterId) const {
    if (!rowsIndexed_) {
        // Without the clear, ids of removed chapters would still map to a row.
        rowOfChapter_.clear();
        for (int i = 0; i < rows_.size(); ++i) rowOfChapter_.insert(*rows_.at(i).chapter.id, i);
        rowsIndexed_ = true;
    }
    return rowOfChapter_.value(chapterId, -1);
}

// The add rows are recognised by lying one past the real data: with three chapters, rows 0 to 2
// are chapters and row 3 is "Add Chapter". An invalid index (row -1, id 0) reads as a chapter, so
// callers must check validity themselves.
ChapterTreeModel::Kind ChapterTreeModel::kindOf(const QModelIndex& index) const {
    if (index.internalId() == topLevel) return index.row() < rows_.size() ? Kind::chapter : Kind::addChapter;
    const ChapterRow* chapter = chapterOf(index);
    return chapter && index.row() < chapter->scenes.size() ? Kind::scene : Kind::addScene;
}

// Null for the "Add Chapter" row and for a chapter that is gone. The pointer leads into rows_, so
// don't keep it across an update.
const ChapterTreeModel::ChapterRow* ChapterTreeModel::chapterOf(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const int row = index.internalId() == topLevel ? index.row() : rowOfChapter(qint64(index.internalId()));
    return row >= 0 && row < rows_.size() ? &rows_.at(row) : nullptr;
}

const ChapterTreeModel::SceneRow* ChapterTreeModel::sceneAt(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == topLevel) return nullptr;
    const ChapterRow* chapter = chapterOf(index);
    return chapter && index.row() < chapter->scenes.size() ? &chapter->scenes.at(index.row()) : nullptr;
}

QModelIndex ChapterTreeModel::chapterIndex(qint64 chapterId) const {
    const int row = rowOfChapter(chapterId);
    return row < 0 ? QModelIndex() : createIndex(row, 0, topLevel);
}

QModelIndex ChapterTreeModel::sceneIndex(qint64 sceneId) const {
    for (const ChapterRow& chapter : rows_)
        for (int i = 0; i < chapter.scenes.size(); ++i)
            if (chapter.scenes.at(i).scene.id == sceneId)
                return createIndex(i, 0, quintptr(*chapter.chapter.id));
    return {};
}

QModelIndex ChapterTreeModel::addChapterIndex() const {
    return createIndex(int(rows_.size()), 0, topLevel);
}

bool ChapterTreeModel::isSelected(const QModelIndex& index) const {
    switch (kindOf(index)) {
        case Kind::chapter:
            return selectedChapter_ && chapterOf(index)->chapter.id == selectedChapter_;
        case Kind::scene:
            return selectedScene_ && sceneAt(index)->scene.id == selectedScene_;
        default:
            return false;
    }
}

QModelIndex ChapterTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || row >= rowCount(parent)) return {};
    if (!parent.isValid()) return createIndex(row, 0, topLevel);
    // rowCount is 0 for scenes and add rows, so a parent that gets this far is a chapter and its
    // row lies within rows_. The id must not be 0, which marks the top level.
    return createIndex(row, 0, quintptr(*rows_.at(parent.row()).chapter.id));
}

// Looked up by id, so a scene's parent is still right after its chapter has moved to another row.
QModelIndex ChapterTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == topLevel) return {};
    return chapterIndex(qint64(child.internalId()));
}

// The extra row is the add row: an empty book still has one row, and so does a chapter without
// scenes.
int ChapterTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(rows_.size()) + 1;
    if (parent.internalId() != topLevel || parent.row() >= rows_.size()) return 0;
    return int(rows_.at(parent.row()).scenes.size()) + 1;
}

int ChapterTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ChapterTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
    switch (kindOf(index)) {
        case Kind::chapter:
            return chapterOf(index)->chapter.title;
        case Kind::scene:
            return sceneAt(index)->title;
        case Kind::addScene:
            return QStringLiteral("Add Scene");
        case Kind::addChapter:
            return QStringLiteral("Add Chapter");
    }
    return {};
}

Qt::ItemFlags ChapterTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    switch (kindOf(index)) {
        case Kind::chapter:
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        case Kind::scene:
            return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                   Qt::ItemNeverHasChildren;
        // The add rows can be clicked but not selected, renamed or dragged.
        default:
            return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }
}

}  // namespace quillory

#include "moc_ChapterTreeModel.cpp"
