/*
 * Holds one scene as plain values and lists how its fields pair with the columns of the "scenes"
 * table. The defaults describe a new draft with no id, at revision 1. Optional fields keep "not
 * set" apart from zero or empty text, and the rewrite state is worked out from one of them instead
 * of being stored separately.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/ContentStatus.h"
#include "Models/RecordCoding.h"

namespace quillory {

// A scene of a chapter. `content` is plain text or "RTF_BASE64:" + Base64 RTF, stored as given;
// `wordCount` is set by DatabaseManager::saveScene from that content.
struct Scene {
    std::optional<qint64> id;
    qint64 chapterId = 0;
    QString title;
    QString content;
    QString summary;
    QString purpose;
    QString conflict;
    std::optional<qint64> povCharacterId;
    qint64 sceneOrder = 0;
    qint64 wordCount = 0;
    ContentStatus status = ContentStatus::draft;
    QStringList beats;
    std::optional<QString> storyDateLabel;
    std::optional<qint64> storySortKey;
    QString notes;
    QStringList tags;
    qint64 revisionNumber = 1;
    std::optional<qint64> rewriteBaselineVersionId;
    QDateTime createdAt = Timestamp::now();
    // Copies createdAt, which works because members are initialised in declaration order; keep
    // this line below createdAt. A new scene thus starts with two identical times, and a later
    // change to createdAt does not carry over.
    QDateTime updatedAt = createdAt;

    // Setting or clearing the baseline id is what starts or ends the rewrite state, so there is no
    // second flag to keep in step.
    bool isRewriting() const { return rewriteBaselineVersionId.has_value(); }

    static auto columns() {
        // A field left out of this list has no column pairing, so a new member needs an entry here
        // as well.
        return std::make_tuple(
            column("id", &Scene::id), column("chapter_id", &Scene::chapterId), column("title", &Scene::title),
            column("content", &Scene::content), column("summary", &Scene::summary),
            column("purpose", &Scene::purpose), column("conflict", &Scene::conflict),
            column("pov_character_id", &Scene::povCharacterId), column("scene_order", &Scene::sceneOrder),
            column("word_count", &Scene::wordCount), column("status", &Scene::status),
            column("beats", &Scene::beats), column("story_date_label", &Scene::storyDateLabel),
            column("story_sort_key", &Scene::storySortKey), column("notes", &Scene::notes),
            column("tags", &Scene::tags), column("revision_number", &Scene::revisionNumber),
            column("rewrite_baseline_version_id", &Scene::rewriteBaselineVersionId),
            column("created_at", &Scene::createdAt), column("updated_at", &Scene::updatedAt));
    }
    QUILLORY_RECORD(Scene, "scenes")
};

}  // namespace quillory
