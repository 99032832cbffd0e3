#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "Database/DatabaseMigrator.h"
#include "Database/DatabaseQueue.h"
#include "Database/Persistence.h"
#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Creature.h"
#include "Models/Deity.h"
#include "Models/Faction.h"
#include "Models/Foreshadowing.h"
#include "Models/Location.h"
#include "Models/MagicSystem.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Planet.h"
#include "Models/Relationship.h"
#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Models/SceneVersion.h"
#include "Models/SceneWithChapter.h"
#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"
#include "Models/Starship.h"
#include "Models/Subplot.h"
#include "Models/Technology.h"
#include "Models/WorldItem.h"
#include "Models/WritingSession.h"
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
    // The same library, its opening started on a worker and perhaps still under way: the start builds
    // its window meanwhile. Every operation waits for the opening; finishOpening() then reports a
    // failure as shared() does.
    static DatabaseManager& sharedOpening();
    // Waits for an opening under way; one that failed ends the process as shared() does. Call on the
    // GUI thread: the report may show a dialog.
    void finishOpening();

    // Opens (creating and migrating) the library in `folder`; throws on failure. The shared
    // instance uses it; tests and benchmarks open private libraries through it.
    static std::unique_ptr<DatabaseManager> openAt(const QString& folder);
    static std::unique_ptr<DatabaseManager> openAt(const QString& folder, const DatabaseMigrator& migrator);

    static DatabaseMigrator migrator();

    QString applicationSupportDirectory() const;
    const QString& databasePath() const { return dbPath_; }
    // The library file a manager on `folder` opens.
    static QString databasePathIn(const QString& folder);
    DatabaseQueue& queue() {
        if (opening_) waitForOpening();
        return *dbQueue_;
    }

    template <class F>
    auto writeTransaction(F&& fn) {
        return queue().write(std::forward<F>(fn));
    }

    // Why changes cannot be saved to the library (the file or its folder cannot be written, or
    // the connection is read-only), or nullopt when they can.
    std::optional<QString> writeProblem();
    // The first problem PRAGMA quick_check finds, or nullopt when the library is sound. Reads every
    // page: call it off the GUI thread. Changes nothing.
    std::optional<QString> integrityProblem();

    // Plain characters of a stored scene text ("RTF_BASE64:" payloads decoded); never fails.
    static QString plainText(const QString& stored);

    // --- Manuscripts, chapters and scenes ---
    // Word totals are stored: a chapter's is the sum of its scenes', a manuscript's the sum of its
    // chapters'. saveScene and deleteScene keep the affected ones right; updateWordCounts all.

    using SceneWithChapter = quillory::SceneWithChapter;

    // No order requested: the database's.
    QList<Manuscript> fetchManuscripts();
    std::optional<Manuscript> fetchManuscript(qint64 id);
    // Stamps updatedAt; update, else insert. The word total is stored as given.
    Manuscript saveManuscript(const Manuscript& manuscript);
    void deleteManuscript(qint64 id);

    QList<Chapter> fetchChapters(qint64 manuscriptId);
    std::optional<Chapter> fetchChapter(qint64 id);
    // Stamps updatedAt; inserts without id, else updates (a missing row is RecordNotFoundError).
    Chapter saveChapter(const Chapter& chapter);
    std::optional<Chapter> saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags);

    QList<Scene> fetchScenes(qint64 chapterId);
    std::optional<Scene> fetchScene(qint64 id);
    // Counts the words of the content, stores the scene (insert without id, else update) and
    // re-sums its chapter and manuscript, stamping both; a chapter the scene left is re-summed too.
    Scene saveScene(const Scene& scene);
    std::optional<Scene> saveSceneNotes(qint64 sceneId, const QString& notes, const QStringList& tags,
                                        std::optional<qint64> povCharacterId, ContentStatus status);
    // Leaves updated_at alone; an unknown id changes nothing.
    void updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                              std::optional<qint64> sortKey);
    // Re-sums the scene's chapter and manuscript without stamping them.
    void deleteScene(qint64 id);
    enum class SceneContent { included, omitted };
    // Scenes of the manuscript, chapter by chapter (chapter_order), each chapter's by scene_order.
    // With the text omitted, `content` is empty unless the title is blank (the display title then
    // comes from the text): such a copy must never be saved.
    QList<SceneWithChapter> fetchAllScenesWithChapters(qint64 manuscriptId,
                                                       SceneContent text = SceneContent::included);
    // Re-sums every chapter and manuscript; no updated_at changes.
    void updateWordCounts();

    // --- Writing sessions ---
    // One row per day key and manuscript; an absent manuscript means rows whose manuscript_id is NULL.

    // Adds the amounts (unclamped) to the day's row, creating it when there is none.
    WritingSession addWritingActivity(std::optional<qint64> manuscriptId, const QString& date,
                                      qint64 wordsWritten, qint64 wordsRevised, qint64 durationSeconds);
    std::optional<WritingSession> fetchTodaySession(std::optional<qint64> manuscriptId);
    // Rows dated from the day `days - 1` days before today on (later days included), newest first.
    QList<WritingSession> fetchWritingSessions(std::optional<qint64> manuscriptId, qint64 days);

    // --- Comments, versions and rewrites ---

    // Ordered by range_location.
    QList<SceneComment> fetchSceneComments(qint64 sceneId);
    // Stamps updatedAt; update, else insert (under its id when it has one).
    SceneComment saveSceneComment(const SceneComment& comment);
    void deleteSceneComment(qint64 id);

    // Newest first, automatic and manual alike.
    QList<SceneVersion> fetchSceneVersions(qint64 sceneId);
    std::optional<SceneVersion> fetchLatestSceneVersion(qint64 sceneId);
    std::optional<SceneVersion> fetchSceneVersion(qint64 id);
    // Always inserts; returns the version with its new id.
    SceneVersion saveSceneVersion(const SceneVersion& version);
    // Keeps the scene's `keepCount` newest automatic versions (a negative count keeps none) and
    // deletes the rest, all or nothing; manual snapshots are neither counted nor deleted.
    void pruneOldAutoSaves(qint64 sceneId, qint64 keepCount);

    struct RewriteStart {
        Scene scene;
        SceneVersion baseline;
    };
    // The rewrite bookkeeping works on the stored scene; an unknown scene is
    // DatabaseError::recordNotFound("Scene <id>") and writes nothing. Word totals are not re-summed.
    // Freezes the text as "Draft N — original" and raises the revision to N + 1.
    RewriteStart beginRewrite(qint64 sceneId);
    // Stores the text as "Draft M — rewrite" and clears the rewrite mark.
    Scene finishRewrite(qint64 sceneId);
    // Restores the baseline's text (keeping a changed rewrite as "Draft M — abandoned"), lowers the
    // revision to M - 1 (at least 1) and clears the mark.
    Scene abandonRewrite(qint64 sceneId);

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
    // Stores every item in one transaction: all of them or none.
    void saveOutlineItems(const QList<OutlineItem>& items);
    // Leaves the item's children in place.
    void deleteOutlineItem(qint64 id);
    void deleteAllOutlineItems(qint64 manuscriptId);
    // Never throws: a failed read is logged and gives an empty list.
    QList<WorldItem> getAllWorldItems();
    // Stamps `updatedAt`; an item whose row has gone is inserted again under its id.
    WorldItem saveWorldItem(WorldItem item);
    // Writes the two texts and `updatedAt` only, so a category or tags this build cannot read stay as
    // stored; returns the stored entry. A row that has gone is RecordNotFoundError.
    WorldItem saveWorldItemText(qint64 id, const QString& definition, const QString& content);
    // By the record's id; a record without one deletes nothing.
    void deleteWorldItem(const WorldItem& item);

    // --- Planning and world-building ---
    // Every save here stamps `updatedAt` except the science-fiction ones, which write the record
    // as given.
    QList<SnowflakeProject> fetchSnowflakeProjects();
    std::optional<SnowflakeProject> fetchSnowflakeProject(qint64 id);
    std::optional<SnowflakeCharacter> fetchSnowflakeCharacter(qint64 id);
    std::optional<SnowflakeScene> fetchSnowflakeScene(qint64 id);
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

    // --- Workspace selection ---
    // Picking the newest scene of a chapter without reading the chapter's text.

    struct SceneStamp {
        qint64 id = 0;
        QDateTime updatedAt;
        static auto columns() {
            return std::make_tuple(column("id", &SceneStamp::id),
                                   column("updated_at", &SceneStamp::updatedAt));
        }
        static SceneStamp fromRow(const Row& row) { return decodeRow<SceneStamp>(row); }
    };
    // The chapter's scenes by scene_order, as fetchScenes returns them, with id and updatedAt only.
    QList<SceneStamp> fetchSceneStamps(qint64 chapterId);

    // What a search lists of a scene, read from an index without the scene's text.
    struct SceneHeading {
        qint64 id = 0;
        qint64 chapterId = 0;
        QString title;
        qint64 sceneOrder = 0;
        qint64 wordCount = 0;
        ContentStatus status = ContentStatus::draft;
        QDateTime updatedAt;
        static auto columns() {
            return std::make_tuple(
                column("id", &SceneHeading::id), column("chapter_id", &SceneHeading::chapterId),
                column("title", &SceneHeading::title), column("scene_order", &SceneHeading::sceneOrder),
                column("word_count", &SceneHeading::wordCount), column("status", &SceneHeading::status),
                column("updated_at", &SceneHeading::updatedAt));
        }
        static SceneHeading fromRow(const Row& row) { return decodeRow<SceneHeading>(row); }
    };
    // The scenes of the manuscript's chapters, each chapter's by scene_order as fetchScenes returns them.
    QList<SceneHeading> fetchSceneHeadings(qint64 manuscriptId);
    // The scenes as the chapter list shows them, each chapter's by scene_order, read from an index:
    // id, chapter, title, order, word count, status and updatedAt; every other field at its default.
    // `content` holds the text only of untitled scenes in `withText` chapters, whose display title
    // is made from it. Such a copy must never be saved or opened.
    QList<Scene> fetchSceneListings(qint64 manuscriptId, const QSet<qint64>& withText);
    QList<Scene> fetchChapterSceneListings(qint64 chapterId);
    // A scene's stored text with what identifies that version of it; nothing for an unknown id.
    struct StoredSceneText {
        QString content;
        qint64 wordCount = 0;
        QDateTime updatedAt;
        static auto columns() {
            return std::make_tuple(column("content", &StoredSceneText::content),
                                   column("word_count", &StoredSceneText::wordCount),
                                   column("updated_at", &StoredSceneText::updatedAt));
        }
        static StoredSceneText fromRow(const Row& row) { return decodeRow<StoredSceneText>(row); }
    };
    std::optional<StoredSceneText> fetchSceneText(qint64 sceneId);

  private:
    struct Opening;
    DatabaseManager(const QString& folder, const DatabaseMigrator& migrator);
    explicit DatabaseManager(const QString& folder);
    // What opening does after the path is known: may take a while, and throws on failure.
    void open(const DatabaseMigrator& migrator);
    // Throws what the opening threw.
    void waitForOpening();
    void ensureSupportingIndexes();

    std::unique_ptr<DatabaseQueue> dbQueue_;
    QString dbPath_;
    // Set before anyone else sees the manager, never changed: an opening on a worker.
    std::shared_ptr<Opening> opening_;
};

}  // namespace quillory
