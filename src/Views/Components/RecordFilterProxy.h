#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "Views/Components/RecordText.h"

namespace quillory {

// The search of a record browser over its keyed list model: keeps the rows one of whose searched
// fields holds the search text (`matchesSearch`), in the list's order unless an order is given.
class RecordFilterProxy : public QSortFilterProxyModel {
  public:
    // The texts of the source row that a search looks into.
    using FieldsOf = std::function<QStringList(int sourceRow)>;
    // Whether source row `left` comes before `right`.
    using Before = std::function<bool(int left, int right)>;

    explicit RecordFilterProxy(FieldsOf fieldsOf, QObject* parent = nullptr);
    void setSourceModel(QAbstractItemModel* source) override;

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    // Sorts by `before`, equals in the list's order; without one the list keeps its order.
    void setOrder(Before before);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

  private:
    using Prepared = std::vector<std::shared_ptr<const CanonicalText>>;
    // The searched fields of a source row, prepared once for every keystroke until the list changes.
    const Prepared& prepared(int sourceRow) const;

    FieldsOf fieldsOf_;
    mutable QHash<int, Prepared> prepared_;
    Before before_;
    QString searchText_;
    SearchText search_;
};

}  // namespace quillory
