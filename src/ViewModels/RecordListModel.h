/*
 * Holds a copy of a record list and brings it to each new list in small steps that views can
 * follow. setRecords() first drops the rows whose keys are gone, then walks the new list from the
 * front, inserting, moving or updating until row i matches entry i. Both steps rely on one unique
 * key per record, which is checked before anything changes. Keys and role data come from the
 * functions given at construction.
 */
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <concepts>
#include <functional>
#include <optional>

namespace quillory {

// A list model over one of the view model's published lists. A new list is compared with the shown one by
// key and applied as row removals, moves, inserts and `dataChanged`, never a reset, so a list keeps its
// scroll, hover, selection and an open rename through every autosave. Lists with a missing or repeated key
// reset.
template <class R, class Key = qint64>
class RecordListModel : public QAbstractListModel {
  public:
    using KeyOf = std::function<std::optional<Key>(const R&)>;
    using DataOf = std::function<QVariant(const R&, int role)>;

    explicit RecordListModel(DataOf dataOf, KeyOf keyOf = defaultKey(), QObject* parent = nullptr)
        : QAbstractListModel(parent), dataOf_(std::move(dataOf)), keyOf_(std::move(keyOf)) {}

    // A record type whose id does not convert to an optional key gets an empty function, and every
    // setRecords() then resets.
    static KeyOf defaultKey() {
        if constexpr (requires(const R& r) { std::optional<Key>(r.id); })
            return [](const R& r) { return std::optional<Key>(r.id); };
        else
            return {};
    }

    const QList<R>& records() const { return rows_; }
    // The pointer goes into rows_, so use it before the next setRecords().
    const R* recordAt(int row) const { return row >= 0 && row < rows_.size() ? &rows_.at(row) : nullptr; }
    const R* recordAt(const QModelIndex& index) const {
        return index.isValid() && !index.parent().isValid() ? recordAt(index.row()) : nullptr;
    }
    int rowOf(const Key& key) const {
        for (int i = 0; i < rows_.size(); ++i)
            if (keyOf_(rows_.at(i)) == key) return i;
        return -1;
    }

    void setRecords(QList<R> next) {
        if (!uniquelyKeyed(next) || !uniquelyKeyed(rows_)) {
            beginResetModel();
            rows_ = std::move(next);
            endResetModel();
            return;
        }
        // With A B C D shown and D A X C coming, B is removed here; below, D moves to row 0 and X
        // is inserted at row 2.
        removeMissing(next);
        QSet<Key> shown;
        shown.reserve(rows_.size());
        for (const R& r : rows_) shown.insert(*keyOf_(r));
        for (int i = 0; i < next.size(); ++i) {
            const Key key = *keyOf_(next.at(i));
            if (!shown.contains(key)) {
                // One insertion for each run of new rows.
                int end = i + 1;
                while (end < next.size() && !shown.contains(*keyOf_(next.at(end)))) ++end;
                beginInsertRows({}, i, end - 1);
                // Blank rows make room and are filled before endInsertRows(), after which views
                // may read them.
                rows_.insert(i, end - i, R());
                for (int k = i; k < end; ++k) rows_[k] = next.at(k);
                endInsertRows();
                i = end - 1;
                continue;
            }
            if (*keyOf_(rows_.at(i)) != key) {
                // Rows before i are settled and keys are unique, so the key must lie further down
                // and the search needs no bound.
                int from = i + 1;
                while (*keyOf_(rows_.at(from)) != key) ++from;
                beginMoveRows({}, from, from, {}, i);
                rows_.move(from, i);
                endMoveRows();
            }
            if (!same(rows_.at(i), next.at(i))) {
                rows_[i] = next.at(i);
                Q_EMIT dataChanged(index(i), index(i));
            }
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const R* record = recordAt(index);
        return record ? dataOf_(*record, role) : QVariant();
    }

  private:
    // Records without an equality operator count as different, so every kept row is announced as
    // changed.
    static bool same(const R& a, const R& b) {
        if constexpr (std::equality_comparable<R>)
            return a == b;
        else
            return false;
    }

    bool uniquelyKeyed(const QList<R>& list) const {
        if (!keyOf_) return false;
        QSet<Key> seen;
        seen.reserve(list.size());
        for (const R& r : list) {
            auto key = keyOf_(r);
            if (!key || seen.contains(*key)) return false;
            seen.insert(*key);
        }
        return true;
    }

    // Goes from the end, so a removal does not shift the rows still to be checked. With A B C D
    // shown and A D coming, C starts a run that reaches back to B, and rows 1 to 2 go in one
    // removal.
    void removeMissing(const QList<R>& next) {
        QSet<Key> kept;
        kept.reserve(next.size());
        for (const R& r : next) kept.insert(*keyOf_(r));
        for (int last = int(rows_.size()) - 1; last >= 0; --last) {
            if (kept.contains(*keyOf_(rows_.at(last)))) continue;
            int first = last;
            while (first > 0 && !kept.contains(*keyOf_(rows_.at(first - 1)))) --first;
            beginRemoveRows({}, first, last);
            rows_.remove(first, last - first + 1);
            endRemoveRows();
            last = first;
        }
    }

    DataOf dataOf_;
    KeyOf keyOf_;
    QList<R> rows_;
};

}  // namespace quillory
