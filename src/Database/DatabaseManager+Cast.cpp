#include "Database/DatabaseManager.h"

namespace quillory {

namespace {

// A type or role this build does not know (a later build's or another program's) reads as none and
// its form shows the default entry. That entry stored over it leaves the stored text as it is: the
// record goes back to none, which the update leaves as stored.
template <class E>
void keepUnknownText(Database& db, const char* table, const char* column, std::optional<qint64> id,
                     std::optional<E>& value, E shownAs) {
    if (!id || value != shownAs) return;
    const SqlValue stored = db.scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"id\" = ?")
            .arg(Database::quoted(QString::fromLatin1(column)), Database::quoted(QString::fromLatin1(table))),
        {*id});
    const auto* text = std::get_if<QString>(&stored);
    if (!text || fromRaw<E>(*text)) return;
    value.reset();
    db.defaulted().note(table, *id, column, SqlValue{});
}

}  // namespace

QList<Character> DatabaseManager::fetchCharacters() {
    return queue().read([](Database& db) { return fetchAll<Character>(db); });
}

Character DatabaseManager::saveCharacter(Character character) {
    character.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) {
        keepUnknownText(db, "characters", "character_role", character.id, character.characterRole,
                        CharacterRole::supportingCharacter);
        return saveAndReturn(db, character);
    });
}

QList<Location> DatabaseManager::fetchLocations() {
    return queue().read([](Database& db) { return fetchAll<Location>(db); });
}

Location DatabaseManager::saveLocation(Location location) {
    location.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) {
        keepUnknownText(db, "locations", "location_type", location.id, location.locationType,
                        LocationType::other);
        return insertOrUpdate(db, location);
    });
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
