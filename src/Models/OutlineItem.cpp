/*
 * Picks the symbol name of a plot-board card; `note` shares the last return with values outside
 * the enum.
 */
#include "Models/OutlineItem.h"

namespace quillory {

QString icon(OutlineItemType type) {
    switch (type) {
        case OutlineItemType::scene:
            return QStringLiteral("film");
        case OutlineItemType::beat:
            return QStringLiteral("bolt.fill");
        case OutlineItemType::note:
            break;
    }
    return QStringLiteral("note.text");
}

}  // namespace quillory
