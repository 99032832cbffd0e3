#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

namespace quillory {

QList<Relationship> DatabaseManager::fetchRelationships() {
    return queue().read([](Database& db) { return fetchAll<Relationship>(db); });
}

Relationship DatabaseManager::saveRelationship(Relationship relationship) {
    relationship.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return insertOrUpdate(db, relationship); });
}

void DatabaseManager::deleteRelationship(qint64 id) {
    queue().write([&](Database& db) { deleteById<Relationship>(db, id); });
}

QList<OutlineItem> DatabaseManager::fetchOutlineItems(qint64 manuscriptId) {
    return queue().read([&](Database& db) {
        return fetchAll<OutlineItem>(
            db, QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"order_index\""), {manuscriptId});
    });
}

OutlineItem DatabaseManager::saveOutlineItem(const OutlineItem& item) {
    return queue().write([&](Database& db) { return saveAndReturn(db, item); });
}

void DatabaseManager::saveOutlineItems(const QList<OutlineItem>& items) {
    queue().write([&](Database& db) {
        for (const OutlineItem& item : items) save(db, item);
    });
}

void DatabaseManager::deleteOutlineItem(qint64 id) {
    queue().write([&](Database& db) { deleteById<OutlineItem>(db, id); });
}

void DatabaseManager::deleteAllOutlineItems(qint64 manuscriptId) {
    queue().write([&](Database& db) {
        db.execute(QStringLiteral("DELETE FROM \"outline_items\" WHERE \"manuscript_id\" = ?"),
                   {manuscriptId});
    });
}

QList<WorldItem> DatabaseManager::getAllWorldItems() {
    try {
        return queue().read([](Database& db) { return fetchAll<WorldItem>(db); });
    } catch (const std::exception& e) {
        // Callers show an empty world bible; the line makes a damaged library visible.
        Log::line(QStringLiteral("❌ Failed to load world items: ") + errorText(e));
        return {};
    }
}

WorldItem DatabaseManager::saveWorldItem(WorldItem item) {
    item.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return saveAndReturn(db, item); });
}

WorldItem DatabaseManager::saveWorldItemText(qint64 id, const QString& definition, const QString& content) {
    return queue().write([&](Database& db) {
        db.execute(
            QStringLiteral(
                R"(UPDATE "world_items" SET "definition" = ?, "content" = ?, "updated_at" = ? WHERE "id" = ?)"),
            {definition, content, FieldCodec<QDateTime>::encode(Timestamp::now()), id});
        if (db.changes() == 0) throw RecordNotFoundError(QStringLiteral("world_items"), id);
        return *fetchOne<WorldItem>(db, id);
    });
}

void DatabaseManager::deleteWorldItem(const WorldItem& item) {
    if (!item.id) return;
    queue().write([&](Database& db) { deleteById<WorldItem>(db, *item.id); });
}

}  // namespace quillory
