#include "Views/Components/SelectionSync.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace quillory {

SelectionSync::SelectionSync(QAbstractItemView* view, RowOfSelection rowOfSelection, Choose choose)
    : QObject(view), view_(view), rowOfSelection_(std::move(rowOfSelection)), choose_(std::move(choose)) {
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SelectionSync::refresh);
    connect(model, &QAbstractItemModel::rowsMoved, this, &SelectionSync::refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &SelectionSync::refresh);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (applying_) return;
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        if (rows.isEmpty()) return;
        choose_(rows.constFirst().row());
    });
    refresh();
}

void SelectionSync::refresh() {
    applying_ = true;
    QItemSelectionModel* selection = view_->selectionModel();
    const int row = rowOfSelection_();
    if (row < 0) {
        selection->clear();
    } else {
        const QModelIndex index = view_->model()->index(row, 0);
        if (!selection->isSelected(index) || selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    applying_ = false;
}

}  // namespace quillory
