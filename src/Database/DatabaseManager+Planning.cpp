/*
 * Reads, saves and deletes the planning records: snowflake projects with their characters and
 * scenes, world-building entries, foreshadowing and point-of-view knowledge. Each method hands a
 * single closure to the queue and does its database work there. Snowflake characters and scenes
 * are listed by project, the other records by manuscript, and the projects themselves without a
 * filter. Saves give back the record that results from storing, which is the one a caller should
 * go on with.
 */
#include "Database/DatabaseManager.h"

namespace quillory {

namespace {

// Ends after the filter so that a caller can append its own ORDER BY, as fetchSnowflakeScenes
// does.
const QString ofProject = QStringLiteral("WHERE \"project_id\" = ?");
// Entries with equal names come in no fixed order, as nothing further breaks the tie.
const QString ofManuscriptByName = QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"name\"");

// Every save here except the science-fiction ones marks the record as changed now.
template <class R>
R stamped(R record) {
    // Only updatedAt is set; createdAt, by which some lists here are ordered, stays as the caller
    // gave it.
    record.updatedAt = Timestamp::now();
    return record;
}

}  // namespace

// Snowflake planner

QList<SnowflakeProject> DatabaseManager::fetchSnowflakeProjects() {
    return queue().read([](Database& db) { return fetchAll<SnowflakeProject>(db); });
}

std::optional<SnowflakeProject> DatabaseManager::fetchSnowflakeProject(qint64 id) {
    // Absent when no project has this id, so callers must check before using the result.
    return queue().read([&](Database& db) { return fetchOne<SnowflakeProject>(db, id); });
}

std::optional<SnowflakeCharacter> DatabaseManager::fetchSnowflakeCharacter(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<SnowflakeCharacter>(db, id); });
}

std::optional<SnowflakeScene> DatabaseManager::fetchSnowflakeScene(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<SnowflakeScene>(db, id); });
}

SnowflakeProject DatabaseManager::saveSnowflakeProject(SnowflakeProject project) {
    // The stamp is taken when the closure runs, not when the save is asked for. The closure moves
    // the parameter out, so it must run only once: a second run would find a moved-from record.
    // The same holds for the other saves that call stamped.
    return queue().write([&](Database& db) { return insertOrUpdate(db, stamped(std::move(project))); });
}

QList<SnowflakeCharacter> DatabaseManager::fetchSnowflakeCharacters(qint64 projectId) {
    // The filter is used as it stands, so the characters come in no promised order; a caller that
    // needs one has to sort them.
    return queue().read(
        [&](Database& db) { return fetchAll<SnowflakeCharacter>(db, ofProject, {projectId}); });
}

SnowflakeCharacter DatabaseManager::saveSnowflakeCharacter(SnowflakeCharacter character) {
    return queue().write([&](Database& db) { return insertOrUpdate(db, stamped(std::move(character))); });
}

void DatabaseManager::deleteSnowflakeCharacter(qint64 id) {
    queue().write([&](Database& db) { deleteById<SnowflakeCharacter>(db, id); });
}

QList<SnowflakeScene> DatabaseManager::fetchSnowflakeScenes(qint64 projectId) {
    return queue().read([&](Database& db) {
        // The appended text needs its leading space, since the filter ends right at its
        // placeholder. Scenes sharing an order_index come in no fixed order.
        return fetchAll<SnowflakeScene>(db, ofProject + QStringLiteral(" ORDER BY \"order_index\""),
                                        {projectId});
    });
}

SnowflakeScene DatabaseManager::saveSnowflakeScene(SnowflakeScene scene) {
    return queue().write([&](Database& db) { return insertOrUpdate(db, stamped(std::move(scene))); });
}

void DatabaseManager::deleteSnowflakeScene(qint64 id) {
    queue().write([&](Database& db) { deleteById<SnowflakeScene>(db, id); });
}

// Fantasy world-building

QList<MagicSystem> DatabaseManager::fetchMagicSystems(qint64 manuscriptId) {
    // The single placeholder in the shared filter takes the manuscript's id; the lists of deities,
    // factions, technologies, starships and planets are read the same way.
    return queue().read(
        [&](Database& db) { return fetchAll<MagicSystem>(db, ofManuscriptByName, {manuscriptId}); });
}

MagicSystem DatabaseManager::saveMagicSystem(MagicSystem system) {
    return queue().write([&](Database& db) { return saveAndReturn(db, stamped(std::move(system))); });
}

void DatabaseManager::deleteMagicSystem(qint64 id) {
    queue().write([&](Database& db) { deleteById<MagicSystem>(db, id); });
}

QList<Deity> DatabaseManager::fetchDeities(qint64 manuscriptId) {
    return queue().read(
        [&](Database& db) { return fetchAll<Deity>(db, ofManuscriptByName, {manuscriptId}); });
}

Deity DatabaseManager::saveDeity(Deity deity) {
    return queue().write([&](Database& db) { return saveAndReturn(db, stamped(std::move(deity))); });
}

void DatabaseManager::deleteDeity(qint64 id) {
    queue().write([&](Database& db) { deleteById<Deity>(db, id); });
}

QList<Faction> DatabaseManager::fetchFactions(qint64 manuscriptId) {
    return queue().read(
        [&](Database& db) { return fetchAll<Faction>(db, ofManuscriptByName, {manuscriptId}); });
}

Faction DatabaseManager::saveFaction(Faction faction) {
    return queue().write([&](Database& db) { return saveAndReturn(db, stamped(std::move(faction))); });
}

void DatabaseManager::deleteFaction(qint64 id) {
    queue().write([&](Database& db) { deleteById<Faction>(db, id); });
}

QList<Creature> DatabaseManager::fetchCreatures(qint64 manuscriptId) {
    // The shared filter is not used because threat_level decides first, highest value on top, and
    // the name only settles ties: of two creatures with the same level, "Basilisk" comes before
    // "Wyrm".
    return queue().read([&](Database& db) {
        return fetchAll<Creature>(
            db, QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"threat_level\" DESC, \"name\""),
            {manuscriptId});
    });
}

Creature DatabaseManager::saveCreature(Creature creature) {
    return queue().write([&](Database& db) { return saveAndReturn(db, stamped(std::move(creature))); });
}

void DatabaseManager::deleteCreature(qint64 id) {
    queue().write([&](Database& db) { deleteById<Creature>(db, id); });
}

// Science-fiction world-building

QList<Technology> DatabaseManager::fetchTechnologies(qint64 manuscriptId) {
    return queue().read(
        [&](Database& db) { return fetchAll<Technology>(db, ofManuscriptByName, {manuscriptId}); });
}

Technology DatabaseManager::saveTechnology(const Technology& technology) {
    // The record is stored as the caller passed it, so it can be taken by const reference, with no
    // copy to change or move from. Starships and planets are saved alike.
    return queue().write([&](Database& db) { return saveAndReturn(db, technology); });
}

void DatabaseManager::deleteTechnology(qint64 id) {
    queue().write([&](Database& db) { deleteById<Technology>(db, id); });
}

QList<Starship> DatabaseManager::fetchStarships(qint64 manuscriptId) {
    return queue().read(
        [&](Database& db) { return fetchAll<Starship>(db, ofManuscriptByName, {manuscriptId}); });
}

Starship DatabaseManager::saveStarship(const Starship& starship) {
    return queue().write([&](Database& db) { return saveAndReturn(db, starship); });
}

void DatabaseManager::deleteStarship(qint64 id) {
    queue().write([&](Database& db) { deleteById<Starship>(db, id); });
}

QList<Planet> DatabaseManager::fetchPlanets(qint64 manuscriptId) {
    return queue().read(
        [&](Database& db) { return fetchAll<Planet>(db, ofManuscriptByName, {manuscriptId}); });
}

Planet DatabaseManager::savePlanet(const Planet& planet) {
    return queue().write([&](Database& db) { return saveAndReturn(db, planet); });
}

void DatabaseManager::deletePlanet(qint64 id) {
    queue().write([&](Database& db) { deleteById<Planet>(db, id); });
}

// Foreshadowing and point-of-view knowledge

QList<Foreshadowing> DatabaseManager::fetchForeshadowing(qint64 manuscriptId) {
    return queue().read([&](Database& db) {
        return fetchAll<Foreshadowing>(
            // Of hints stamped in one millisecond, the one stored last comes first.
            db, QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"created_at\" DESC, \"id\" DESC"),
            {manuscriptId});
    });
}

Foreshadowing DatabaseManager::saveForeshadowing(Foreshadowing hint) {
    // Saving a hint again does not move it in fetchForeshadowing, as long as the caller keeps its
    // createdAt, because that list goes by creation and not by last change.
    return queue().write([&](Database& db) { return saveAndReturn(db, stamped(std::move(hint))); });
}

void DatabaseManager::deleteForeshadowing(qint64 id) {
    queue().write([&](Database& db) { deleteById<Foreshadowing>(db, id); });
}

QList<Foreshadowing> DatabaseManager::getUnpaidForeshadowing(qint64 manuscriptId) {
    return queue().read([&](Database& db) {
        // Both conditions must hold: a planted hint that already names a payoff scene is left out,
        // and so is a hint with any other status, even without a scene. The test has to be IS
        // NULL, as a comparison with = NULL is never true in SQL. No order is given, unlike in
        // fetchForeshadowing.
        return fetchAll<Foreshadowing>(
            db,
            QStringLiteral("WHERE \"manuscript_id\" = ? AND \"status\" = ? AND \"payoff_scene_id\" IS NULL"),
            {manuscriptId, toRaw(ForeshadowingStatus::planted)});
    });
}

QList<POVKnowledgeEntry> DatabaseManager::fetchPOVKnowledgeEntries(qint64 manuscriptId) {
    return queue().read([&](Database& db) {
        // Oldest first, the reverse of fetchForeshadowing. The id settles equal stamps, so entries
        // 8 and 9 created in the same millisecond come as 8, 9.
        return fetchAll<POVKnowledgeEntry>(
            db, QStringLiteral("WHERE \"manuscript_id\" = ? ORDER BY \"created_at\", \"id\""),
            {manuscriptId});
    });
}

POVKnowledgeEntry DatabaseManager::savePOVKnowledgeEntry(POVKnowledgeEntry entry) {
    // The new stamp does not affect the entry's place in the list, which depends on createdAt and
    // the id.
    return queue().write([&](Database& db) { return insertOrUpdate(db, stamped(std::move(entry))); });
}

void DatabaseManager::deletePOVKnowledgeEntry(qint64 id) {
    queue().write([&](Database& db) { deleteById<POVKnowledgeEntry>(db, id); });
}

}  // namespace quillory
