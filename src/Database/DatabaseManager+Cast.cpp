#include "Database/DatabaseManager.h"

namespace quillory {

QList<Character> DatabaseManager::fetchCharacters() {
    return queue().read([](Database& db) { return fetchAll<Character>(db); });
}

Character DatabaseManager::saveCharacter(Character character) {
    character.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return saveAndReturn(db, character); });
}

QList<Location> DatabaseManager::fetchLocations() {
    return queue().read([](Database& db) { return fetchAll<Location>(db); });
}

Location DatabaseManager::saveLocation(Location location) {
    location.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return insertOrUpdate(db, location); });
}

QList<Subplot> DatabaseManager::fetchSubplots(std::optional<qint64> manuscriptId) {
    return queue().read([&](Database& db) {
        if (!manuscriptId) return fetchAll<Subplot>(db);
        return fetchAll<Subplot>(db, QStringLiteral("WHERE \"manuscript_id\" = ?"), {*manuscriptId});
    });
}

Subplot DatabaseManager::saveSubplot(Subplot subplot) {
    subplot.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return insertOrUpdate(db, subplot); });
}

void DatabaseManager::deleteSubplot(qint64 id) {
    queue().write([&](Database& db) { deleteById<Subplot>(db, id); });
}

}  // namespace quillory
