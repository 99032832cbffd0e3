#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QSet>

namespace quillory {

// An item model whose rows are records kept by key: a new list is applied row by row (removals,
// moves, inserts), never by a reset, so a view keeps its scroll, expansion and current row.
class KeyedRowsModel : public QAbstractItemModel {
  public:
    using QAbstractItemModel::QAbstractItemModel;

  protected:
    // Turns `rows` into `next` under `parent`, keyed by `key`; `keep(row, shown, wanted)` updates a
    // kept row (and announces its change). `next` is left in an unspecified state.
    template <class Row, class Key, class Keep>
    void applyRows(const QModelIndex& parent, QList<Row>& rows, QList<Row>& next, Key key, Keep keep);
    // Rows under some parent were removed, inserted or moved.
    virtual void rowsShifted() {}
};

template <class Row, class Key, class Keep>
void KeyedRowsModel::applyRows(const QModelIndex& parent, QList<Row>& rows, QList<Row>& next, Key key,
                               Keep keep) {
    QSet<qint64> kept;
    kept.reserve(next.size());
    for (const Row& r : next) kept.insert(key(r));
    for (int last = int(rows.size()) - 1; last >= 0; --last) {
        if (kept.contains(key(rows.at(last)))) continue;
        int first = last;
        while (first > 0 && !kept.contains(key(rows.at(first - 1)))) --first;
        beginRemoveRows(parent, first, last);
        rows.remove(first, last - first + 1);
        rowsShifted();
        endRemoveRows();
        last = first;
    }
    QSet<qint64> shown;
    shown.reserve(rows.size());
    for (const Row& r : rows) shown.insert(key(r));
    for (int i = 0; i < next.size(); ++i) {
        const qint64 k = key(next.at(i));
        if (!shown.contains(k)) {
            int end = i + 1;
            while (end < next.size() && !shown.contains(key(next.at(end)))) ++end;
            beginInsertRows(parent, i, end - 1);
            for (int n = i; n < end; ++n) rows.insert(n, std::move(next[n]));
            rowsShifted();
            endInsertRows();
            i = end - 1;
            continue;
        }
        if (key(rows.at(i)) != k) {
            int from = i + 1;
            while (key(rows.at(from)) != k) ++from;
            beginMoveRows(parent, from, from, parent, i);
            rows.move(from, i);
            rowsShifted();
            endMoveRows();
        }
        keep(i, rows[i], next[i]);
    }
}

}  // namespace quillory
