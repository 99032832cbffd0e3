/*
 * Maps each kind of place to a symbol name and a display rank. Neither switch has a default label;
 * `other` breaks out and shares the final return with a value outside the enum. A new case without
 * a label of its own would therefore quietly take the generic pin and the last rank.
 */
#include "Models/Location.h"

namespace quillory {

QString icon(LocationType type) {
    switch (type) {
        case LocationType::city:
            return QStringLiteral("building.2.fill");
        case LocationType::town:
            return QStringLiteral("building.fill");
        case LocationType::village:
            return QStringLiteral("house.fill");
        case LocationType::landmark:
            return QStringLiteral("mappin.circle.fill");
        case LocationType::building:
            return QStringLiteral("archivebox.fill");
        case LocationType::region:
            return QStringLiteral("map.fill");
        case LocationType::wilderness:
            return QStringLiteral("leaf.fill");
        case LocationType::other:
            break;
    }
    return QStringLiteral("location.fill");
}

// Region ranks 1, right after city, though it is declared sixth.
int sortOrder(LocationType type) {
    switch (type) {
        case LocationType::city:
            return 0;
        case LocationType::region:
            return 1;
        case LocationType::town:
            return 2;
        case LocationType::landmark:
            return 3;
        case LocationType::building:
            return 4;
        case LocationType::village:
            return 5;
        case LocationType::wilderness:
            return 6;
        case LocationType::other:
            break;
    }
    return 7;
}

}  // namespace quillory
