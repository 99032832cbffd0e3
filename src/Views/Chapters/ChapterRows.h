#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "Models/ContentStatus.h"

namespace quillory {

class ChapterTreeModel;

// The colour of a scene's status dot.
QColor indicatorColor(ContentStatus status);

// A chapter's header: chevron, title, then "+" while hovered (else the scene count from two scenes
// on), then the word count.
class ChapterHeaderRow : public QStyledItemDelegate {
    Q_OBJECT

  public:
    static constexpr int height = 26;

    explicit ChapterHeaderRow(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    static QRect chevronRect(const QRect& row);
    // The "+" shown while hovered, just before the word count.
    static QRect addSceneRect(const QRect& row, qint64 wordCount);
    static QRect titleRect(const QRect& row);
    // What shows before the word count: "" (the "+" button while hovered, or nothing), else the count.
    static QString countText(qsizetype sceneCount, bool hovered);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// A scene of an expanded chapter: status dot, shown title (struck through when cut), word count.
class SceneRowView : public QStyledItemDelegate {
    Q_OBJECT

  public:
    static constexpr int height = 24;
    static constexpr int indent = 18;

    explicit SceneRowView(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    static QRect dotRect(const QRect& row);
    static QRect titleRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// The list's one delegate: hands each row to its kind's painter and owns the rename field (Return asks
// to commit, Escape to cancel; losing focus keeps the field open).
class ChapterListDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit ChapterListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The field keeps what is typed: an autosave that changes the row must not replace it.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

  Q_SIGNALS:
    void commitRequested();
    void cancelRequested();

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    const ChapterTreeModel* model(const QModelIndex& index) const;
    void paintAddRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    ChapterHeaderRow* header_;
    SceneRowView* scene_;
};

}  // namespace quillory
