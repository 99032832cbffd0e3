#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The kind of lore; the raw text is also what is shown.
enum class WorldCategory {
    magicSystem,
    history,
    faction,
    religion,
    technology,
    species,
    item,
    culture,
    other
};
QUILLORY_RAW_ENUM(WorldCategory, {WorldCategory::magicSystem, "Magic System"},
                  {WorldCategory::history, "History/Timeline"}, {WorldCategory::faction, "Faction/Group"},
                  {WorldCategory::religion, "Religion/Belief"}, {WorldCategory::technology, "Technology"},
                  {WorldCategory::species, "Species/Race"}, {WorldCategory::item, "Item/Artifact"},
                  {WorldCategory::culture, "Culture/Society"}, {WorldCategory::other, "Other"});

QString icon(WorldCategory category);

// One world-bible entry, shared by every manuscript of the library. An unknown category reads as
// `other` and damaged lists as empty, so entries merged from other libraries always load.
struct WorldItem {
    std::optional<qint64> id;
    QString name;
    WorldCategory category = WorldCategory::other;
    QString definition;  // one line, the card's preview
    QString content;
    QStringList tags;
    QStringList relatedItems;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using W = WorldItem;
        return std::make_tuple(
            column("id", &W::id), column("name", &W::name),
            column("category", &W::category, EnumWithFallback<WorldCategory>{WorldCategory::other}),
            column("definition", &W::definition), column("content", &W::content),
            column("tags", &W::tags, LenientStringList{}),
            column("related_items", &W::relatedItems, LenientStringList{}),
            column("created_at", &W::createdAt), column("updated_at", &W::updatedAt));
    }
    QUILLORY_RECORD(WorldItem, "world_items")
};

}  // namespace quillory
