/*
 * Presents gallery rows to the card grid: rowData() answers the grid's roles and Qt's text roles,
 * while each row's key() serves as its identity in the list model. Headers speak through their
 * title and cards through their character, so each reader checks the kind first.
 */
#include "Views/Cast/GalleryRowModel.h"

#include "Views/Components/CardGrid.h"

namespace quillory {

namespace {

QVariant rowData(const GalleryRow& row, int role) {
    const bool header = row.kind == GalleryRow::Kind::header;
    switch (role) {
        case CardGrid::KindRole:
            return header ? CardGrid::headerKind : GalleryRowModel::cardKind;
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

}  // namespace

GalleryRowModel::GalleryRowModel(QObject* parent)
    : RecordListModel(
          rowData, [](const GalleryRow& row) { return std::optional<QString>(row.key()); }, parent) {}

// The pointer leads into the row held by the model, so don't keep it across a setRows() call.
const Character* GalleryRowModel::characterAt(const QModelIndex& index) const {
    const GalleryRow* row = recordAt(index);
    return row && row->kind == GalleryRow::Kind::card ? &row->character : nullptr;
}

Qt::ItemFlags GalleryRowModel::flags(const QModelIndex& index) const {
    const GalleryRow* row = recordAt(index);
    if (!row) return Qt::NoItemFlags;
    // Headers stay enabled but cannot be selected, so a selection lands on cards alone.
    return row->kind == GalleryRow::Kind::header ? Qt::ItemIsEnabled
                                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace quillory
