/*
 * Keeps scene comments and scene versions, and carries a scene through a rewrite. A rewrite begins
 * by storing the current text as a manual version whose id the scene holds as its baseline; it
 * ends by keeping the new text or by going back to the baseline, and both ways clear that id. Each
 * step reads and writes inside one write closure, working from the stored scene rather than from a
 * caller's copy.
 */
#include <limits>

#include "Database/DatabaseManager.h"

namespace quillory {

namespace {

// Newest first; of versions stamped in one millisecond, the one stored last.
const QString kVersionsOfScene =
    QStringLiteral(R"(WHERE "scene_id" = ? ORDER BY "created_at" DESC, "id" DESC)");

// A missing scene throws here, before the rewrite steps have written anything.
Scene storedScene(Database& db, qint64 sceneId) {
    if (auto scene = fetchOne<Scene>(db, sceneId)) return *scene;
    throw DatabaseError::recordNotFound(QStringLiteral("Scene ") + QString::number(sceneId));
}

// Stores a manual snapshot of the scene's current text labelled "Draft <revision> — <ending>".
SceneVersion storeDraft(Database& db, const Scene& scene, const char16_t* ending) {
    SceneVersion version;
    version.sceneId = *scene.id;
    version.content = scene.content;
    version.wordCount = scene.wordCount;
    // Revision 2 with the ending "rewrite" gives "Draft 2 — rewrite".
    version.label = QStringLiteral("Draft ") + QString::number(scene.revisionNumber) +
                    QStringLiteral(" \u2014 ") + QString::fromUtf16(ending);
    // pruneOldAutoSaves passes over manual versions, so it cannot delete a baseline that a scene
    // still refers to.
    version.isManualSnapshot = true;
    version.revisionNumber = scene.revisionNumber;
    version.id = insert(db, version);
    return version;
}

}  // namespace

QList<SceneComment> DatabaseManager::fetchSceneComments(qint64 sceneId) {
    return queue().read([&](Database& db) {
        return fetchAll<SceneComment>(db, QStringLiteral(R"(WHERE "scene_id" = ? ORDER BY "range_location")"),
                                      {sceneId});
    });
}

SceneComment DatabaseManager::saveSceneComment(const SceneComment& comment) {
    return queue().write([&](Database& db) {
        SceneComment copy = comment;
        copy.updatedAt = Timestamp::now();
        return saveAndReturn(db, copy);
    });
}

void DatabaseManager::deleteSceneComment(qint64 id) {
    queue().write([&](Database& db) { deleteById<SceneComment>(db, id); });
}

QList<SceneVersion> DatabaseManager::fetchSceneVersions(qint64 sceneId) {
    return queue().read(
        [&](Database& db) { return fetchAll<SceneVersion>(db, kVersionsOfScene, {sceneId}); });
}

std::optional<SceneVersion> DatabaseManager::fetchLatestSceneVersion(qint64 sceneId) {
    return queue().read([&](Database& db) -> std::optional<SceneVersion> {
        // Shares its filter and order with fetchSceneVersions, so this is the first entry of that
        // list.
        const auto rows =
            fetchAll<SceneVersion>(db, kVersionsOfScene + QStringLiteral(" LIMIT 1"), {sceneId});
        if (rows.isEmpty()) return std::nullopt;
        return rows.first();
    });
}

std::optional<SceneVersion> DatabaseManager::fetchSceneVersion(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<SceneVersion>(db, id); });
}

SceneVersion DatabaseManager::saveSceneVersion(const SceneVersion& version) {
    return queue().write([&](Database& db) {
        SceneVersion copy = version;
        copy.id = insert(db, copy);
        return copy;
    });
}

void DatabaseManager::pruneOldAutoSaves(qint64 sceneId, qint64 keepCount) {
    // Only ids are read: the surplus is found by the same filter and order, without the texts.
    queue().write([&](Database& db) {
        // In SQLite LIMIT -1 means no limit, so the subquery yields everything after the newest
        // `keepCount` automatic versions: with 5 stored and 3 to keep, the 2 oldest go. Zero or a
        // negative count deletes all the scene's automatic versions.
        db.execute(
            QStringLiteral(
                R"(DELETE FROM "scene_versions" WHERE "id" IN (SELECT "id" FROM "scene_versions" )"
                R"(WHERE "scene_id" = ? AND "is_manual_snapshot" = 0 ORDER BY "created_at" DESC, "id" DESC )"
                R"(LIMIT -1 OFFSET ?))"),
            {sceneId, std::max<qint64>(keepCount, 0)});
    });
}

DatabaseManager::RewriteStart DatabaseManager::beginRewrite(qint64 sceneId) {
    return queue().write([&](Database& db) {
        Scene scene = storedScene(db, sceneId);
        // Stored before the revision rises, so the label carries the old number: a scene at
        // revision 1 leaves "Draft 1 — original" and goes on as revision 2.
        const SceneVersion baseline = storeDraft(db, scene, u"original");
        // At the largest value the number stays put, because a signed overflow is undefined.
        if (scene.revisionNumber < std::numeric_limits<qint64>::max()) ++scene.revisionNumber;
        scene.rewriteBaselineVersionId = baseline.id;
        scene.updatedAt = Timestamp::now();
        update(db, scene);
        return RewriteStart{scene, baseline};
    });
}

Scene DatabaseManager::finishRewrite(qint64 sceneId) {
    return queue().write([&](Database& db) {
        Scene scene = storedScene(db, sceneId);
        storeDraft(db, scene, u"rewrite");
        scene.rewriteBaselineVersionId.reset();
        scene.updatedAt = Timestamp::now();
        update(db, scene);
        return scene;
    });
}

Scene DatabaseManager::abandonRewrite(qint64 sceneId) {
    return queue().write([&](Database& db) {
        Scene scene = storedScene(db, sceneId);
        // Without a baseline id, or when that version no longer exists, only the link is cleared;
        // text, revision and stamp stay.
        const std::optional<SceneVersion> baseline =
            scene.rewriteBaselineVersionId ? fetchOne<SceneVersion>(db, *scene.rewriteBaselineVersionId)
                                           : std::nullopt;
        scene.rewriteBaselineVersionId.reset();
        if (baseline) {
            // Must come before the lines below, which overwrite the text and lower the revision
            // that the label names.
            if (!textEquals(scene.content, baseline->content)) storeDraft(db, scene, u"abandoned");
            scene.content = baseline->content;
            scene.wordCount = baseline->wordCount;
            // Takes back the step made by beginRewrite, 2 to 1, and never goes below 1.
            scene.revisionNumber = scene.revisionNumber > 1 ? scene.revisionNumber - 1 : 1;
            scene.updatedAt = Timestamp::now();
        }
        update(db, scene);
        return scene;
    });
}

}  // namespace quillory
