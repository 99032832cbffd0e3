#include "Database/DatabaseManager.h"

namespace quillory {

QList<DatabaseManager::SceneStamp> DatabaseManager::fetchSceneStamps(qint64 chapterId) {
    return queue().read([&](Database& db) {
        return Persistence::fetchRows<SceneStamp>(
            db,
            QStringLiteral(
                R"(SELECT "id", "updated_at" FROM "scenes" WHERE "chapter_id" = ? ORDER BY "scene_order")"),
            {chapterId});
    });
}

QList<DatabaseManager::SceneHeading> DatabaseManager::fetchSceneHeadings(qint64 manuscriptId) {
    // Served by the covering index of ensureSupportingIndexes: the scenes' long texts are not read.
    return queue().read([&](Database& db) {
        return Persistence::fetchRows<SceneHeading>(
            db,
            QStringLiteral(R"(SELECT "id", "chapter_id", "title", "scene_order", "word_count", "updated_at" )"
                           R"(FROM "scenes" WHERE "chapter_id" IN )"
                           R"((SELECT "id" FROM "chapters" WHERE "manuscript_id" = ?) )"
                           R"(ORDER BY "chapter_id", "scene_order", "id")"),
            {manuscriptId});
    });
}

std::optional<DatabaseManager::StoredSceneText> DatabaseManager::fetchSceneText(qint64 sceneId) {
    const QList<StoredSceneText> rows = queue().read([&](Database& db) {
        return Persistence::fetchRows<StoredSceneText>(
            db,
            QStringLiteral(R"(SELECT "content", "word_count", "updated_at" FROM "scenes" WHERE "id" = ?)"),
            {sceneId});
    });
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

}  // namespace quillory
