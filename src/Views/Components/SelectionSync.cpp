/*
 * Carries a choice between a view and two callbacks. A selected row goes out through choose_,
 * while refresh() asks rowOfSelection_ which row should be lit and writes that to the view. The
 * flag applying_ keeps refresh() from answering itself, and pressing_ tells a user's unlighting
 * from one the model caused.
 */
#include "Views/Components/SelectionSync.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTimer>

namespace quillory {

SelectionSync::SelectionSync(QAbstractItemView* view, RowOfSelection rowOfSelection, Choose choose,
                             Clear clear)
    : QObject(view),
      view_(view),
      rowOfSelection_(std::move(rowOfSelection)),
      choose_(std::move(choose)),
      clear_(std::move(clear)) {
    // The model and selection model are connected once, here, so the view must keep the ones it
    // has now.
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SelectionSync::refresh);
    connect(model, &QAbstractItemModel::rowsMoved, this, &SelectionSync::refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &SelectionSync::refresh);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes made by refresh() would otherwise come back as user choices.
        if (applying_) return;
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            choose_(rows.constFirst().row());
            return;
        }
        // Only the writer's own unlighting (Ctrl and a click) is a cleared choice: a row filtered out
        // or removed unlights itself too.
        if (pressing_) clearChoice();
    });
    if (clear_) view->viewport()->installEventFilter(this);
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
        // A row that is both selected and current is left alone; if either is missing, both are
        // set together.
        if (!selection->isSelected(index) || selection->currentIndex() != index)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    applying_ = false;
}

bool SelectionSync::clearChoice() {
    // True means that something was cleared; a list without a way back, or with no row chosen,
    // reports false.
    if (!clear_ || rowOfSelection_() < 0) return false;
    clear_();
    // The callback changes the choice, not the view, so the row is unlit here.
    refresh();
    return true;
}

bool SelectionSync::clearOnEscape(QAbstractItemView* view) {
    // The constructor makes the view the parent, so its sync is found among the view's children.
    for (QObject* child : view->children())
        if (auto* sync = qobject_cast<SelectionSync*>(child)) return sync->clearChoice();
    return false;
}

bool SelectionSync::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    if (!view_->indexAt(mouse->position().toPoint()).isValid()) {
        clearChoice();
        return false;
    }
    // The view handles the press after this filter; the flag lasts until then.
    pressing_ = true;
    // A zero timer fires once control is back in the event loop, after the view has handled the
    // press.
    QTimer::singleShot(0, this, [this] { pressing_ = false; });
    return false;
}

}  // namespace quillory

#include "moc_SelectionSync.cpp"
