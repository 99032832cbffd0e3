#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Scene.h"
#include "Views/Components/KeyedRowsModel.h"

namespace quillory {

// The table of contents of one book: chapters at the top level, each with its cached scenes and an
// "Add Scene" row, then one "Add Chapter" row. A new state is applied row by row (removals, moves,
// inserts, `dataChanged`), never by a reset, so scroll, expansion and an open rename survive every
// autosave. The shown scene titles are worked out when a scene changes, never while painting.
class ChapterTreeModel : public KeyedRowsModel {
    Q_OBJECT

  public:
    enum class Kind { chapter, scene, addScene, addChapter };

    struct SceneRow {
        Scene scene;
        QString title;  // sceneDisplayTitle of `scene`
    };
    struct ChapterRow {
        Chapter chapter;
        QList<SceneRow> scenes;
    };

    explicit ChapterTreeModel(QObject* parent = nullptr);

    // Shows `chapters` (each with an id) and the scenes `scenesOf` gives for each.
    void update(const QList<Chapter>& chapters, const std::function<QList<Scene>(qint64)>& scenesOf);
    // The rows drawn as selected and as expanded.
    void setSelection(std::optional<qint64> chapterId, std::optional<qint64> sceneId);
    void setExpanded(const QSet<qint64>& chapterIds);

    const QList<ChapterRow>& chapters() const { return rows_; }
    Kind kindOf(const QModelIndex& index) const;
    // The chapter of a header, scene or "Add Scene" row.
    const ChapterRow* chapterOf(const QModelIndex& index) const;
    const SceneRow* sceneAt(const QModelIndex& index) const;
    QModelIndex chapterIndex(qint64 chapterId) const;
    QModelIndex sceneIndex(qint64 sceneId) const;
    QModelIndex addChapterIndex() const;

    bool isSelected(const QModelIndex& index) const;
    bool isExpanded(qint64 chapterId) const { return expanded_.contains(chapterId); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    int rowOfChapter(qint64 chapterId) const;
    void chapterChanged(qint64 chapterId);
    void sceneChanged(qint64 sceneId);
    void rowsShifted() override;

    QList<ChapterRow> rows_;
    mutable QHash<qint64, int> rowOfChapter_;
    mutable bool rowsIndexed_ = false;
    std::optional<qint64> selectedChapter_;
    std::optional<qint64> selectedScene_;
    QSet<qint64> expanded_;
};

}  // namespace quillory
