/*
 * Chooses the icon name for a world category through a fixed switch, with a question mark as the
 * fallback.
 */
#include "Models/WorldItem.h"

namespace quillory {

QString icon(WorldCategory category) {
    switch (category) {
        case WorldCategory::magicSystem:
            return QStringLiteral("sparkles");
        case WorldCategory::history:
            return QStringLiteral("clock.arrow.circlepath");
        case WorldCategory::faction:
            return QStringLiteral("person.3.fill");
        case WorldCategory::religion:
            return QStringLiteral("sun.max.fill");
        case WorldCategory::technology:
            return QStringLiteral("gearshape.2.fill");
        case WorldCategory::species:
            return QStringLiteral("pawprint.fill");
        case WorldCategory::item:
            return QStringLiteral("trophy.fill");
        case WorldCategory::culture:
            return QStringLiteral("building.columns.fill");
        // `other` shares the final return with values outside the enum. Without a default label,
        // compilers that check enum switches can warn about a category that has no case.
        case WorldCategory::other:
            break;
    }
    return QStringLiteral("questionmark.circle");
}

}  // namespace quillory
