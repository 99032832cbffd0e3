/*
 * Reads scenes in narrow slices, so that lists and scene selection can be built without loading
 * every scene's text. Headings come from SQL as SceneHeading rows, listed() widens them into Scene
 * values, and addUntitledTexts() then fills in the content of blank-titled scenes in chosen
 * chapters. These steps share one read closure and must run in that order, since the texts are
 * matched by id to scenes already in the list. The full text of a single scene is fetched
 * separately by its id.
 */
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

namespace {

// Ends in a space because callers append their WHERE clause directly. A column added here that
// idx_scenes_listing lacks would send SQLite back to the table rows.
const QString kHeadingColumns = QStringLiteral(
    R"(SELECT "id", "chapter_id", "title", "scene_order", "word_count", "status", "updated_at" )"
    R"(FROM "scenes" )");

// Served by the covering index of ensureSupportingIndexes: the scenes' long texts are not read.
QList<DatabaseManager::SceneHeading> headingsOfBook(Database& db, qint64 manuscriptId) {
    // Chapters come out by id, not by chapter_order; the scene id settles equal scene_order
    // values, so the order is repeatable.
    return Persistence::fetchRows<DatabaseManager::SceneHeading>(
        db,
        kHeadingColumns + QStringLiteral(R"(WHERE "chapter_id" IN )"
                                         R"((SELECT "id" FROM "chapters" WHERE "manuscript_id" = ?) )"
                                         R"(ORDER BY "chapter_id", "scene_order", "id")"),
        {manuscriptId});
}

QList<Scene> listed(const QList<DatabaseManager::SceneHeading>& headings) {
    QList<Scene> out;
    out.reserve(headings.size());
    for (const DatabaseManager::SceneHeading& heading : headings) {
        Scene& scene = out.emplace_back();
        scene.id = heading.id;
        scene.chapterId = heading.chapterId;
        scene.title = heading.title;
        scene.sceneOrder = heading.sceneOrder;
        scene.wordCount = heading.wordCount;
        scene.status = heading.status;
        scene.updatedAt = heading.updatedAt;
    }
    return out;
}

struct UntitledText {
    qint64 id = 0;
    QString content;
    static auto columns() {
        return std::make_tuple(column("id", &UntitledText::id), column("content", &UntitledText::content));
    }
    static UntitledText fromRow(const Row& row) { return decodeRow<UntitledText>(row); }
};

// Puts the text of the chapters' untitled scenes into their listings; only those rows are read whole.
void addUntitledTexts(Database& db, const QSet<qint64>& chapterIds, QList<Scene>& listings) {
    if (chapterIds.isEmpty()) return;
    QHash<qint64, Scene*> byId;
    // The pointers lead into the list's own elements, so listings must not grow or shrink while
    // byId is in use.
    for (Scene& scene : listings) byId.insert(scene.id.value_or(0), &scene);
    for (const qint64 chapterId : chapterIds) {
        // A title made only of spaces, tabs or line breaks counts as untitled; a NULL title does
        // not match, because trim(NULL) = '' is not true in SQL.
        const QList<UntitledText> texts = Persistence::fetchRows<UntitledText>(
            db,
            QStringLiteral(R"(SELECT "id", "content" FROM "scenes" )"
                           R"(WHERE "chapter_id" = ? AND trim("title", char(32, 9, 10, 13)) = '')"),
            {chapterId});
        // A chapter of another manuscript has no scenes in byId, so value() returns null and its
        // texts are dropped.
        for (const UntitledText& text : texts)
            if (Scene* scene = byId.value(text.id)) scene->content = text.content;
    }
}

}  // namespace

QList<DatabaseManager::SceneHeading> DatabaseManager::fetchSceneHeadings(qint64 manuscriptId) {
    return queue().read([&](Database& db) { return headingsOfBook(db, manuscriptId); });
}

QList<Scene> DatabaseManager::fetchSceneListings(qint64 manuscriptId, const QSet<qint64>& withText) {
    return queue().read([&](Database& db) {
        QList<Scene> out = listed(headingsOfBook(db, manuscriptId));
        addUntitledTexts(db, withText, out);
        return out;
    });
}

QList<Scene> DatabaseManager::fetchChapterSceneListings(qint64 chapterId) {
    return queue().read([&](Database& db) {
        QList<Scene> out = listed(Persistence::fetchRows<DatabaseManager::SceneHeading>(
            db, kHeadingColumns + QStringLiteral(R"(WHERE "chapter_id" = ? ORDER BY "scene_order", "id")"),
            {chapterId}));
        addUntitledTexts(db, {chapterId}, out);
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
    // Keeps an unknown id apart from a scene whose stored text is empty.
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

}  // namespace quillory
