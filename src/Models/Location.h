#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/ImageColumns.h"
#include "Models/RecordCoding.h"

namespace quillory {

// The kind of place; the raw text is also what is shown.
enum class LocationType { city, town, village, landmark, building, region, wilderness, other };
QUILLORY_RAW_ENUM(LocationType, {LocationType::city, "City"}, {LocationType::town, "Town"},
                  {LocationType::village, "Village"}, {LocationType::landmark, "Landmark"},
                  {LocationType::building, "Building"}, {LocationType::region, "Region"},
                  {LocationType::wilderness, "Wilderness"}, {LocationType::other, "Other"});

// Symbol name of the type on cards, map pins, legend and forms.
QString icon(LocationType type);
// Display rank, lower first; not the declaration order.
int sortOrder(LocationType type);

struct Location {
    std::optional<qint64> id;
    QString name;
    QString description;  // Markdown source
    std::optional<QString> image;
    QStringList images;
    QString notes;
    std::optional<LocationType> locationType;
    // Pin on the world-map picture as fractions from its top-left corner; a pin needs both.
    std::optional<double> mapX;
    std::optional<double> mapY;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using L = Location;
        return std::make_tuple(column("id", &L::id), column("name", &L::name),
                               column("description", &L::description),
                               column("image", &L::image, ImageNameColumn{}),
                               column("images", &L::images, ImageListColumn{}), column("notes", &L::notes),
                               column("location_type", &L::locationType, OptionalEnumLenient<LocationType>{}),
                               column("map_x", &L::mapX), column("map_y", &L::mapY),
                               column("created_at", &L::createdAt), column("updated_at", &L::updatedAt));
    }

    static constexpr const char* tableName = "locations";
    RowValues toRow() const {
        RowValues row = encodeRow(*this);
        writeLeadImage(row, image, images);
        return row;
    }
    static Location fromRow(const Row& row) { return decodeRow<Location>(row); }
    bool operator==(const Location& other) const { return recordEquals(*this, other); }
};

}  // namespace quillory
