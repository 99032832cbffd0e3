#include "Views/Components/RecordFilterProxy.h"

#include <algorithm>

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

bool RecordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (search_.isEmpty()) return true;
    const QStringList fields = fieldsOf_(sourceRow);
    return std::any_of(fields.begin(), fields.end(), [this](const QString& f) { return search_.matches(f); });
}

bool RecordFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (before_) return before_(left.row(), right.row());
    return left.row() < right.row();
}

}  // namespace quillory
