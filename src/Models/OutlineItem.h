#pragma once

#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The kind of plot-board card.
enum class OutlineItemType { scene, beat, note };
QUILLORY_RAW_ENUM(OutlineItemType, {OutlineItemType::scene, "Scene"}, {OutlineItemType::beat, "Beat"},
                  {OutlineItemType::note, "Note"});

// Symbol name shown on cards, lanes, timeline rows and forms.
QString icon(OutlineItemType type);

enum class TensionLevel { low, medium, high, extreme };
QUILLORY_RAW_ENUM(TensionLevel, {TensionLevel::low, "Low"}, {TensionLevel::medium, "Medium"},
                  {TensionLevel::high, "High"}, {TensionLevel::extreme, "Extreme"});

// One card of a manuscript's plot board. Top-level cards are lanes; a card with `parentId` is
// listed under that card.
struct OutlineItem {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString title;
    QString synopsis;
    OutlineItemType type = OutlineItemType::scene;
    TensionLevel tension = TensionLevel::medium;
    qint64 orderIndex = 0;  // among siblings, ascending
    std::optional<qint64> linkedChapterId;
    std::optional<qint64> povCharacterId;
    std::optional<qint64> parentId;

    static auto columns() {
        using O = OutlineItem;
        return std::make_tuple(
            column("id", &O::id), column("manuscript_id", &O::manuscriptId), column("title", &O::title),
            column("synopsis", &O::synopsis), column("type", &O::type), column("tension", &O::tension),
            column("order_index", &O::orderIndex), column("linked_chapter_id", &O::linkedChapterId),
            column("pov_character_id", &O::povCharacterId), column("parent_id", &O::parentId));
    }
    QUILLORY_RECORD(OutlineItem, "outline_items")
};

}  // namespace quillory
