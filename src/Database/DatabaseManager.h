#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "Database/DatabaseMigrator.h"
#include "Database/DatabaseQueue.h"
#include "Database/Persistence.h"
#include "Models/Character.h"
#include "Models/Creature.h"
#include "Models/Deity.h"
#include "Models/Faction.h"
#include "Models/Foreshadowing.h"
#include "Models/Location.h"
#include "Models/MagicSystem.h"
#include "Models/OutlineItem.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Planet.h"
#include "Models/Relationship.h"
#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"
#include "Models/Starship.h"
#include "Models/Subplot.h"
#include "Models/Technology.h"
#include "Models/WorldItem.h"
#include "Platform/QuilloryError.h"

namespace quillory {

// The manager's own error: `recordNotFound("Scene 7")` reads "Scene 7 could not be found.".
class DatabaseError : public QuilloryError {
  public:
    static DatabaseError recordNotFound(const QString& what) { return DatabaseError(what); }
    const QString& subject() const { return subject_; }

  private:
    explicit DatabaseError(const QString& what)
        : QuilloryError(what + QStringLiteral(" could not be found.")), subject_(what) {}
    QString subject_;
};

// Owns the library database: opens and migrates it, and performs every fetch, save and delete.
// Each operation is one read closure or one write transaction on the queue.
class DatabaseManager {
  public:
    // Opens the library in the user's data folder on first use; a failure ends the process with
    // "Failed to initialize database: …".
    static DatabaseManager& shared();

    // Opens (creating and migrating) the library in `folder`; throws on failure. The shared
    // instance uses it; tests and benchmarks open private libraries through it.
    static std::unique_ptr<DatabaseManager> openAt(const QString& folder);
    static std::unique_ptr<DatabaseManager> openAt(const QString& folder, const DatabaseMigrator& migrator);

    static DatabaseMigrator migrator();

    QString applicationSupportDirectory() const;
    const QString& databasePath() const { return dbPath_; }
    DatabaseQueue& queue() { return *dbQueue_; }

    template <class F>
    auto writeTransaction(F&& fn) {
        return dbQueue_->write(std::forward<F>(fn));
    }

    // Plain characters of a stored scene text ("RTF_BASE64:" payloads decoded); never fails.
    static QString plainText(const QString& stored);

    // --- Manuscripts, chapters and scenes ---

    // --- Writing sessions ---

    // --- Comments, versions and rewrites ---

    // --- Characters, locations and subplots ---
    // Every save stamps `updatedAt` with now. A character whose row has gone is inserted again
    // under its id; a location or subplot whose row has gone fails with RecordNotFoundError.

    QList<Character> fetchCharacters();
    Character saveCharacter(Character character);
    QList<Location> fetchLocations();
    Location saveLocation(Location location);
    // All manuscripts' subplots when `manuscriptId` is absent.
    QList<Subplot> fetchSubplots(std::optional<qint64> manuscriptId);
    Subplot saveSubplot(Subplot subplot);
    void deleteSubplot(qint64 id);

    // --- Relationships, outline and world bible ---
    // Relationships and world entries belong to the whole library, outline items to a manuscript.

    QList<Relationship> fetchRelationships();
    // Stamps `updatedAt`; a relationship whose row has gone fails with RecordNotFoundError.
    Relationship saveRelationship(Relationship relationship);
    void deleteRelationship(qint64 id);
    // The manuscript's items of every type and level, by `orderIndex`.
    QList<OutlineItem> fetchOutlineItems(qint64 manuscriptId);
    OutlineItem saveOutlineItem(const OutlineItem& item);
    // Leaves the item's children in place.
    void deleteOutlineItem(qint64 id);
    void deleteAllOutlineItems(qint64 manuscriptId);
    // Never throws: a failed read is logged and gives an empty list.
    QList<WorldItem> getAllWorldItems();
    // Stamps `updatedAt`; an item whose row has gone is inserted again under its id.
    WorldItem saveWorldItem(WorldItem item);
    // By the record's id; a record without one deletes nothing.
    void deleteWorldItem(const WorldItem& item);

    // --- Planning and world-building ---
    // Every save here stamps `updatedAt` except the science-fiction ones, which write the record
    // as given.
    QList<SnowflakeProject> fetchSnowflakeProjects();
    SnowflakeProject saveSnowflakeProject(SnowflakeProject project);
    QList<SnowflakeCharacter> fetchSnowflakeCharacters(qint64 projectId);
    SnowflakeCharacter saveSnowflakeCharacter(SnowflakeCharacter character);
    void deleteSnowflakeCharacter(qint64 id);
    QList<SnowflakeScene> fetchSnowflakeScenes(qint64 projectId);
    SnowflakeScene saveSnowflakeScene(SnowflakeScene scene);
    void deleteSnowflakeScene(qint64 id);

    QList<MagicSystem> fetchMagicSystems(qint64 manuscriptId);
    MagicSystem saveMagicSystem(MagicSystem system);
    void deleteMagicSystem(qint64 id);
    QList<Deity> fetchDeities(qint64 manuscriptId);
    Deity saveDeity(Deity deity);
    void deleteDeity(qint64 id);
    QList<Faction> fetchFactions(qint64 manuscriptId);
    Faction saveFaction(Faction faction);
    void deleteFaction(qint64 id);
    // Most threatening first, then by name.
    QList<Creature> fetchCreatures(qint64 manuscriptId);
    Creature saveCreature(Creature creature);
    void deleteCreature(qint64 id);

    QList<Technology> fetchTechnologies(qint64 manuscriptId);
    Technology saveTechnology(const Technology& technology);
    void deleteTechnology(qint64 id);
    QList<Starship> fetchStarships(qint64 manuscriptId);
    Starship saveStarship(const Starship& starship);
    void deleteStarship(qint64 id);
    QList<Planet> fetchPlanets(qint64 manuscriptId);
    Planet savePlanet(const Planet& planet);
    void deletePlanet(qint64 id);

    // Newest first.
    QList<Foreshadowing> fetchForeshadowing(qint64 manuscriptId);
    Foreshadowing saveForeshadowing(Foreshadowing hint);
    void deleteForeshadowing(qint64 id);
    // Planted hints without a payoff scene.
    QList<Foreshadowing> getUnpaidForeshadowing(qint64 manuscriptId);
    // Oldest first.
    QList<POVKnowledgeEntry> fetchPOVKnowledgeEntries(qint64 manuscriptId);
    POVKnowledgeEntry savePOVKnowledgeEntry(POVKnowledgeEntry entry);
    void deletePOVKnowledgeEntry(qint64 id);

  private:
    DatabaseManager(const QString& folder, const DatabaseMigrator& migrator);

    std::unique_ptr<DatabaseQueue> dbQueue_;
    QString dbPath_;
};

}  // namespace quillory
