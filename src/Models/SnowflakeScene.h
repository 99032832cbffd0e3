/*
 * Holds one row of a plan's scene list as plain values and pairs its fields with the columns of
 * "snowflake_scenes". The row points to its plan by projectId and may also point to a character
 * sheet.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One row of a Snowflake plan's scene list; `povCharacterId` names a SnowflakeCharacter.
struct SnowflakeScene {
    std::optional<qint64> id;
    qint64 projectId = 0;
    // Starts at 1, unlike Scene::sceneOrder, which starts at 0. Each new row gets the same
    // default, so whoever adds rows has to number them.
    qint64 orderIndex = 1;
    // Empty means that no character is chosen, which an id of 0 would not say clearly.
    std::optional<qint64> povCharacterId;
    QString whatHappens;
    qint64 estimatedPages = 3;
    QString multiParagraphDescription;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using S = SnowflakeScene;
        return std::make_tuple(
            column("id", &S::id), column("project_id", &S::projectId), column("order_index", &S::orderIndex),
            column("pov_character_id", &S::povCharacterId), column("what_happens", &S::whatHappens),
            column("estimated_pages", &S::estimatedPages),
            column("multi_paragraph_description", &S::multiParagraphDescription),
            column("created_at", &S::createdAt), column("updated_at", &S::updatedAt));
    }
    QUILLORY_RECORD(SnowflakeScene, "snowflake_scenes")
};

}  // namespace quillory
