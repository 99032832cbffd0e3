#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The picture columns shared by characters and locations: `image` (the single picture, the only
// one of older libraries) and `images` (the ordered list). Names that are not bare file names
// read as no picture.
struct ImageNameColumn {
    SqlValue encode(const std::optional<QString>& image) const;
    std::optional<QString> decode(const Row& row, const char* column) const;
};

// A JSON list of names; NULL or damaged text falls back to the row's `image`.
struct ImageListColumn {
    SqlValue encode(const QStringList& images) const;
    QStringList decode(const Row& row, const char* column) const;
};

// Writes the `image` column as the first of `images` when there is one.
void writeLeadImage(RowValues& row, const std::optional<QString>& image, const QStringList& images);

}  // namespace quillory
