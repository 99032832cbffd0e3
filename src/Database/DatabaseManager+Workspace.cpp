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

namespace {

struct SceneListing {
    qint64 id = 0;
    qint64 chapterId = 0;
    QString title;
    qint64 sceneOrder = 0;
    qint64 wordCount = 0;
    ContentStatus status = ContentStatus::draft;
    QDateTime updatedAt;
    static auto columns() {
        return std::make_tuple(
            column("id", &SceneListing::id), column("chapter_id", &SceneListing::chapterId),
            column("title", &SceneListing::title), column("scene_order", &SceneListing::sceneOrder),
            column("word_count", &SceneListing::wordCount), column("status", &SceneListing::status),
            column("updated_at", &SceneListing::updatedAt));
    }
    static SceneListing fromRow(const Row& row) { return decodeRow<SceneListing>(row); }
    Scene scene() const {
        Scene s;
        s.id = id;
        s.chapterId = chapterId;
        s.title = title;
        s.sceneOrder = sceneOrder;
        s.wordCount = wordCount;
        s.status = status;
        s.updatedAt = updatedAt;
        return s;
    }
};

struct UntitledText {
    qint64 id = 0;
    QString content;
    static auto columns() {
        return std::make_tuple(column("id", &UntitledText::id), column("content", &UntitledText::content));
    }
    static UntitledText fromRow(const Row& row) { return decodeRow<UntitledText>(row); }
};

const QString kListingColumns = QStringLiteral(
    R"(SELECT "id", "chapter_id", "title", "scene_order", "word_count", "status", "updated_at" )"
    R"(FROM "scenes" )");

// Puts the text of the chapter's untitled scenes into their listings; only those rows are read whole.
void addUntitledTexts(Database& db, qint64 chapterId, QList<Scene>& listings) {
    const QList<UntitledText> texts = Persistence::fetchRows<UntitledText>(
        db,
        QStringLiteral(R"(SELECT "id", "content" FROM "scenes" )"
                       R"(WHERE "chapter_id" = ? AND trim("title", char(32, 9, 10, 13)) = '')"),
        {chapterId});
    for (const UntitledText& text : texts)
        for (Scene& scene : listings)
            if (scene.id == text.id) scene.content = text.content;
}

}  // namespace

QList<Scene> DatabaseManager::fetchSceneListings(qint64 manuscriptId, const QSet<qint64>& withText) {
    // Served by the covering index of ensureSupportingIndexes: the scenes' long texts are not read.
    return queue().read([&](Database& db) {
        const QList<SceneListing> rows = Persistence::fetchRows<SceneListing>(
            db,
            kListingColumns + QStringLiteral(R"(WHERE "chapter_id" IN )"
                                             R"((SELECT "id" FROM "chapters" WHERE "manuscript_id" = ?) )"
                                             R"(ORDER BY "chapter_id", "scene_order", "id")"),
            {manuscriptId});
        QList<Scene> out;
        out.reserve(rows.size());
        for (const SceneListing& row : rows) out.append(row.scene());
        for (qint64 chapterId : withText) addUntitledTexts(db, chapterId, out);
        return out;
    });
}

QList<Scene> DatabaseManager::fetchChapterSceneListings(qint64 chapterId) {
    return queue().read([&](Database& db) {
        const QList<SceneListing> rows = Persistence::fetchRows<SceneListing>(
            db, kListingColumns + QStringLiteral(R"(WHERE "chapter_id" = ? ORDER BY "scene_order", "id")"),
            {chapterId});
        QList<Scene> out;
        out.reserve(rows.size());
        for (const SceneListing& row : rows) out.append(row.scene());
        addUntitledTexts(db, chapterId, out);
        return out;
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
