#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "Models/OutlineItem.h"
#include "Views/Components/KeyedRowsModel.h"

class QLabel;
class QTreeView;

namespace quillory {

class EditItemView;
class OutlineArea;
class TensionGraph;

// The beats with their cards under them, rows kept by card id (so two beats with one orderIndex are
// two rows, and a beat keeps its expansion however the list changes). Only beats are dragged; a
// drop asks for the move and leaves the rows to the next update.
class OutlineTreeModel : public KeyedRowsModel {
    Q_OBJECT

  public:
    struct Beat {
        OutlineItem item;
        QList<OutlineItem> cards;
    };

    explicit OutlineTreeModel(QObject* parent = nullptr);

    void update(const QList<OutlineItem>& beats, const std::function<QList<OutlineItem>(qint64)>& cardsOf);
    const QList<Beat>& beats() const { return beats_; }
    // The card of a row.
    const OutlineItem* item(const QModelIndex& index) const;
    QModelIndex indexOf(qint64 id) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  Q_SIGNALS:
    // Beats at the `from` positions dropped before the beat at `to`.
    void moveRequested(const QSet<qint64>& from, qint64 to);

  private:
    QList<Beat> beats_;
};

// One row: the tension dot, the type's symbol, the title and "Linked to chapter".
class OutlineRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The middle column's outline: a tension strip over the beats, each beat folding its cards.
class OutlineListView : public QWidget {
    Q_OBJECT

  public:
    explicit OutlineListView(OutlineArea& viewModel, QWidget* parent = nullptr);

    QTreeView* tree() const { return tree_; }
    OutlineTreeModel* model() const { return model_; }
    QLabel* header() const { return header_; }
    TensionGraph* tensionStrip() const { return strip_; }
    QWidget* emptyState() const { return empty_; }
    // Deletes the card of the row, unless it is a beat with cards under it.
    void deleteRow(const QModelIndex& index);
    static bool canDelete(const OutlineTreeModel& model, const QModelIndex& index);
    // The editor of the row's beat or card, as the board opens it; none while one is open.
    EditItemView* openEditor(const QModelIndex& index);
    EditItemView* editor() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void showMenu(const QPoint& at);

    OutlineArea& viewModel_;
    OutlineTreeModel* model_;
    QWidget* stripBox_;
    TensionGraph* strip_;
    QWidget* empty_;
    QWidget* list_;
    QLabel* header_;
    QTreeView* tree_;
    QPointer<EditItemView> editor_;
};

}  // namespace quillory
