#include "Views/Components/RecordFilterProxy.h"

#include <algorithm>

#include "Platform/CanonicalText.h"

namespace quillory {

RecordFilterProxy::RecordFilterProxy(FieldsOf fieldsOf, QObject* parent)
    : QSortFilterProxyModel(parent), fieldsOf_(std::move(fieldsOf)) {
    setDynamicSortFilter(true);
}

void RecordFilterProxy::setSearchText(const QString& text) {
    if (text == searchText_) return;
    searchText_ = text;
    search_ = SearchText(text);
    invalidateRowsFilter();
}

void RecordFilterProxy::setOrder(Before before) {
    before_ = std::move(before);
    sort(before_ ? 0 : -1);
    invalidate();
}

void RecordFilterProxy::setSourceModel(QAbstractItemModel* source) {
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    prepared_.clear();
    // Rows move and change: what was prepared for a row number is dropped before the proxy maps it.
    const auto forget = [this] { prepared_.clear(); };
    for (auto signal :
         {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(source, signal, this, forget);
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    connect(source, &QAbstractItemModel::dataChanged, this, forget);
    QSortFilterProxyModel::setSourceModel(source);
}

const RecordFilterProxy::Prepared& RecordFilterProxy::prepared(int sourceRow) const {
    auto found = prepared_.find(sourceRow);
    if (found == prepared_.end()) {
        Prepared fields;
        for (const QString& field : fieldsOf_(sourceRow)) fields.push_back(SearchText::prepare(field));
        found = prepared_.insert(sourceRow, std::move(fields));
    }
    return *found;
}

bool RecordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (search_.isEmpty()) return true;
    const Prepared& fields = prepared(sourceRow);
    return std::any_of(fields.begin(), fields.end(), [this](const auto& f) { return search_.matches(*f); });
}

bool RecordFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int l = left.row(), r = right.row();
    // The proxy sorts the rows in the order it shows them: equals would keep the previous order's
    // arrangement. They keep the list's order instead, and a new row comes last among them.
    if (before_) {
        if (before_(l, r)) return true;
        if (before_(r, l)) return false;
    }
    return l < r;
}

}  // namespace quillory
