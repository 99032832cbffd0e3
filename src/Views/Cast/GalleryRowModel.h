#pragma once

#include "ViewModels/RecordListModel.h"
#include "Views/Cast/GalleryRows.h"

namespace quillory {

// The gallery's rows for the card grid: kind (header or card), key, and the title or name to show.
class GalleryRowModel : public RecordListModel<GalleryRow, QString> {
  public:
    static constexpr int cardKind = 1;

    explicit GalleryRowModel(QObject* parent = nullptr);

    void setRows(QList<GalleryRow> rows) { setRecords(std::move(rows)); }
    const QList<GalleryRow>& rows() const { return records(); }
    // The character of a card row; null for headers and invalid indexes.
    const Character* characterAt(const QModelIndex& index) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

}  // namespace quillory
