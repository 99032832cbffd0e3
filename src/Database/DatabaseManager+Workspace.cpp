#include "Database/DatabaseManager.h"

namespace quillory {

QList<DatabaseManager::SceneStamp> DatabaseManager::fetchSceneStamps(qint64 chapterId) {
    return dbQueue_->read([&](Database& db) {
        return Persistence::fetchRows<SceneStamp>(
            db,
            QStringLiteral(
                R"(SELECT "id", "updated_at" FROM "scenes" WHERE "chapter_id" = ? ORDER BY "scene_order")"),
            {chapterId});
    });
}

}  // namespace quillory
