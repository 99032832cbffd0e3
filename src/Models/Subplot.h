#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// Where a plot thread stands in its arc.
enum class ArcPosition { setup, development, climax, resolution, complete };
QUILLORY_RAW_ENUM(ArcPosition, {ArcPosition::setup, "Setup"}, {ArcPosition::development, "Development"},
                  {ArcPosition::climax, "Climax"}, {ArcPosition::resolution, "Resolution"},
                  {ArcPosition::complete, "Complete"});

// The fraction of the arc the position stands for (drawn as a progress bar).
double progress(ArcPosition position);

struct Subplot {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString description;
    QString color;  // "#RRGGBB"
    ArcPosition arcPosition = ArcPosition::setup;
    QList<qint64> characterIds;
    qint64 priority = 3;
    std::optional<qint64> targetSceneCount;
    QStringList tags;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    // Damaged lists read as empty and an unknown position as setup, so one bad value never hides
    // the thread.
    static auto columns() {
        using S = Subplot;
        return std::make_tuple(
            column("id", &S::id), column("manuscript_id", &S::manuscriptId), column("name", &S::name),
            column("description", &S::description), column("color", &S::color),
            column("arc_position", &S::arcPosition, EnumWithFallback<ArcPosition>{ArcPosition::setup}),
            column("priority", &S::priority), column("target_scene_count", &S::targetSceneCount),
            column("created_at", &S::createdAt), column("updated_at", &S::updatedAt),
            column("character_ids", &S::characterIds, LenientIdList{}),
            column("tags", &S::tags, LenientStringList{}));
    }
    QUILLORY_RECORD(Subplot, "subplots")
};

}  // namespace quillory
