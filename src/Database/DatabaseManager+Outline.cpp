#include <QHash>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

namespace quillory {

namespace {

// A card whose parent is not among the book's cards, or whose parents lead round in a loop (a library
// changed outside the program), reads as a top-level card: the loop is opened at its first card in
// board order. Every card then shows once, under a parent that shows.
void openLoopsAndStrays(QList<OutlineItem>& items) {
    QHash<qint64, qsizetype> at;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].id) at.insert(*items[i].id, i);
    for (OutlineItem& item : items)
        if (item.parentId && (!at.contains(*item.parentId) || item.parentId == item.id))
            item.parentId.reset();
    // 0: not yet followed; 1: on the path being followed; 2: reaches a top-level card.
    QList<char> state(items.size(), 0);
    QList<qsizetype> path;
    for (qsizetype start = 0; start < items.size(); ++start) {
        path.clear();
        qsizetype i = start;
        while (state[i] == 0) {
            state[i] = 1;
            path.append(i);
            if (!items[i].parentId) break;
            i = at.value(*items[i].parentId);
        }
        if (state[i] == 1 && items[i].parentId) {
            // Back on this path: the loop runs from i to the path's end.
            qsizetype first = i;
            for (qsizetype k = path.indexOf(i); k < path.size(); ++k) first = std::min(first, path[k]);
            items[first].parentId.reset();
        }
        for (qsizetype k : std::as_const(path)) state[k] = 2;
    }
}

}  // namespace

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
    QList<OutlineItem> items = queue().read([&](Database& db) {
        return fetchAll<OutlineItem>(
            db, QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"order_index\""), {manuscriptId});
    });
    openLoopsAndStrays(items);
    return items;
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
