#pragma once

#include <QAbstractItemDelegate>
#include <QList>
#include <QString>
#include <optional>

#include "Models/Location.h"
#include "ViewModels/RecordListModel.h"

namespace quillory {

// One row of the map's placement panel: a group header or a location.
struct PlacementRow {
    bool header = false;
    QString title;
    Location location;
    bool placed = false;
    QString key() const {
        return header ? QStringLiteral("h:") + title
                      : QStringLiteral("l:") + QString::number(location.id.value_or(-1));
    }
    bool operator==(const PlacementRow&) const = default;
};

// The locations not on the map under one header, then those on it under another; an empty group has no
// header.
QList<PlacementRow> placementRows(const QList<Location>& locations);

// The panel's rows; the headers cannot be selected.
class PlacementRowModel : public RecordListModel<PlacementRow, QString> {
  public:
    explicit PlacementRowModel(QObject* parent);
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// Paints the panel's headers and rows; the selected row is the one chosen for placement.
class PlacementRowDelegate : public QAbstractItemDelegate {
  public:
    PlacementRowDelegate(const PlacementRowModel& rows, const std::optional<qint64>& selected,
                         QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A name cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    const PlacementRowModel& rows_;
    const std::optional<qint64>& selected_;
};

}  // namespace quillory
