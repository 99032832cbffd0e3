#pragma once

#include <QAbstractListModel>

#include "Views/Cast/GalleryRows.h"

namespace quillory {

// The gallery's rows for the card grid: kind (header or card), key, and the title or name to show.
class GalleryRowModel : public QAbstractListModel {
    Q_OBJECT
  public:
    static constexpr int cardKind = 1;

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<GalleryRow> rows);
    const QList<GalleryRow>& rows() const { return rows_; }
    // The character of a card row; null for headers and invalid indexes.
    const Character* characterAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QList<GalleryRow> rows_;
};

}  // namespace quillory
