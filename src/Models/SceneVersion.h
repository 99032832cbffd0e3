#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// A copy of a scene's stored content at one moment: automatic (isManualSnapshot false, the only
// kind pruning removes) or a manual snapshot (named snapshots, restore copies, rewrite drafts).
struct SceneVersion {
    std::optional<qint64> id;
    qint64 sceneId = 0;
    QString content;
    qint64 wordCount = 0;
    std::optional<QString> label;
    bool isManualSnapshot = false;
    qint64 revisionNumber = 0;
    QDateTime createdAt = Timestamp::now();

    // "Just now", "N minute(s) ago", "N hour(s) ago", then the local date and time.
    QString relativeTimeString(const QDateTime& now = Timestamp::now()) const;

    static auto columns() {
        return std::make_tuple(column("id", &SceneVersion::id), column("scene_id", &SceneVersion::sceneId),
                               column("content", &SceneVersion::content),
                               column("word_count", &SceneVersion::wordCount),
                               column("label", &SceneVersion::label),
                               column("is_manual_snapshot", &SceneVersion::isManualSnapshot),
                               column("revision_number", &SceneVersion::revisionNumber),
                               column("created_at", &SceneVersion::createdAt));
    }
    QUILLORY_RECORD(SceneVersion, "scene_versions")
};

}  // namespace quillory
