#include "Models/ImageColumns.h"

#include "Platform/ImageStore.h"

namespace quillory {

SqlValue ImageNameColumn::encode(const std::optional<QString>& image) const {
    return image ? SqlValue(*image) : SqlValue{};
}

std::optional<QString> ImageNameColumn::decode(const Row& row, const char* column) const {
    if (row.isNull(column)) return std::nullopt;
    auto name = ImageStore::safeFileName(row.text(column));
    if (!name) row.readAsDefault(column, QStringLiteral("not a picture's file name"), SqlValue{});
    return name;
}

SqlValue ImageListColumn::encode(const QStringList& images) const {
    return Json::encodeText(Json::fromStrings(images));
}

QStringList ImageListColumn::decode(const Row& row, const char* column) const {
    if (!row.isNull(column)) {
        if (const auto names = Json::parseStrings(row.bytes(column))) {
            QStringList safe;
            for (const QString& name : *names)
                if (ImageStore::safeFileName(name)) safe.append(name);
            return safe;
        }
    }
    // NULL is an older library's form: its lead picture becomes the list, written as one by the next save.
    QStringList images;
    if (const auto image = ImageNameColumn{}.decode(row, "image")) images = {*image};
    if (!row.isNull(column))
        row.readAsDefault(column, QStringLiteral("not a JSON list of texts"), encode(images));
    return images;
}

void writeLeadImage(RowValues& row, const std::optional<QString>& image, const QStringList& images) {
    const std::optional<QString> lead = images.isEmpty() ? image : std::optional<QString>(images.first());
    for (ColumnValue& value : row)
        if (qstrcmp(value.name, "image") == 0) value.value = lead ? SqlValue(*lead) : SqlValue{};
}

}  // namespace quillory
