#include "Views/Cast/GalleryRowModel.h"

#include "Views/Components/CardGrid.h"

namespace quillory {

void GalleryRowModel::setRows(QList<GalleryRow> rows) {
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

const Character* GalleryRowModel::characterAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= rows_.size()) return nullptr;
    const GalleryRow& row = rows_.at(index.row());
    return row.kind == GalleryRow::Kind::card ? &row.character : nullptr;
}

int GalleryRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant GalleryRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const GalleryRow& row = rows_.at(index.row());
    const bool header = row.kind == GalleryRow::Kind::header;
    switch (role) {
        case CardGrid::KindRole:
            return header ? CardGrid::headerKind : cardKind;
        case CardGrid::KeyRole:
            return row.key();
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return header ? row.title : row.character.name;
        case Qt::AccessibleDescriptionRole:
            return header ? QString() : row.character.description;
        default:
            return {};
    }
}

Qt::ItemFlags GalleryRowModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return rows_.at(index.row()).kind == GalleryRow::Kind::header ? Qt::ItemIsEnabled
                                                                  : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace quillory
