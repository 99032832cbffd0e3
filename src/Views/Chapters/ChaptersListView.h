#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Manuscript.h"
#include "Models/Scene.h"

class QLineEdit;
class QMenu;

namespace quillory {

class ContentViewModel;
class ChapterTreeModel;
class ChapterListDelegate;

// The tree of the chapter list: clicks by zone of a row, scene drags within one chapter.
class ChaptersTree : public QTreeView {
    Q_OBJECT

  public:
    // The drag's payload: the chapter and the scene's position in it.
    static inline const QString sceneMimeType = QStringLiteral("application/x-quillory-scene");

    explicit ChaptersTree(QWidget* parent = nullptr);
    ChapterTreeModel* chapterModel() const;
    // Where a dragged scene of `chapterId` would go if dropped at `pos`: a position in the chapter's
    // list before moving, or nothing outside the chapter's own rows.
    std::optional<int> dropPosition(qint64 chapterId, const QPoint& pos) const;
    // Where a chapter header shows its "+" while hovered.
    QRect addSceneRect(const QModelIndex& header) const;

  Q_SIGNALS:
    void chevronClicked(const QModelIndex& index);
    void addSceneClicked(const QModelIndex& index);
    void rowClicked(const QModelIndex& index);
    void rowDoubleClicked(const QModelIndex& index);
    // F2 on the current row.
    void renameRequested(const QModelIndex& index);
    // Return on a scene's row: the writer goes on to write in it.
    void sceneEntered(const QModelIndex& index);
    void sceneDropped(qint64 chapterId, int from, int to);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The chapter and position a drag carries.
    static std::optional<std::pair<qint64, int>> dragged(const QMimeData* data);
    // The y of the line drawn where the dragged scene would land.
    int indicatorY(qint64 chapterId, int position) const;

    void dragScene(const QModelIndex& index);

    QPersistentModelIndex pressed_;
    QPoint pressedAt_;
    std::optional<int> indicator_;
};

// The book's table of contents in the middle column: chapters with their scenes, where chapters and
// scenes are added, renamed, given a status, deleted and reordered. Expansion and selection are the
// view model's; the list keeps only which row is being renamed.
class ChaptersListView : public QWidget {
    Q_OBJECT

  public:
    struct RenameTarget {
        enum class Kind { chapter, scene } kind;
        qint64 id;
        bool operator==(const RenameTarget&) const = default;
    };

    ChaptersListView(ContentViewModel& viewModel, Manuscript manuscript, QWidget* parent = nullptr);

    // The selected book again (every save re-assigns it); another book re-reads its scenes.
    void setManuscript(const Manuscript& manuscript);
    const Manuscript& manuscript() const { return manuscript_; }

    ChaptersTree* tree() const { return tree_; }
    ChapterTreeModel* model() const { return model_; }

    // Renaming: one row at a time; starting another discards the first, Return stores, Escape cancels.
    void startRename(const QModelIndex& index);
    void commitRename();
    void cancelRename();
    const std::optional<RenameTarget>& renaming() const { return renaming_; }
    QLineEdit* renameField() const;

    // The row's context menu (the caller owns it); null for the add rows.
    QMenu* contextMenu(const QModelIndex& index);

    // Asks before deleting a scene with words; replaceable so tests can answer.
    using Confirm = std::function<bool(const QString& question, const QString& detail)>;
    void setDeleteQuestion(Confirm ask) { askDelete_ = std::move(ask); }

  private:
    void refresh();
    void syncExpansion();
    void activate(const QModelIndex& index);
    void addScene(const QModelIndex& index);
    void deleteScene(const Scene& scene);
    std::optional<Chapter> chapterAt(const QModelIndex& index) const;
    std::optional<Scene> sceneAt(const QModelIndex& index) const;

    ContentViewModel& viewModel_;
    Manuscript manuscript_;
    ChaptersTree* tree_;
    ChapterTreeModel* model_;
    ChapterListDelegate* delegate_;
    std::optional<RenameTarget> renaming_;
    QPersistentModelIndex renamingIndex_;
    Confirm askDelete_;
};

}  // namespace quillory
