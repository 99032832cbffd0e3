#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// A stretch of a scene's plain text, in UTF-16 code units (the editor's selection unit).
struct TextRange {
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const TextRange&) const = default;
};

// A note pinned to a stretch of a scene's plain text.
struct SceneComment {
    std::optional<qint64> id;
    qint64 sceneId = 0;
    qint64 rangeLocation = 0;
    qint64 rangeLength = 0;
    QString quotedText;
    QString body;
    bool isResolved = false;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = createdAt;

    TextRange range() const { return {rangeLocation, rangeLength}; }

    // Where the commented stretch is in the current plain text: the stored range when it still
    // holds the quote, else the first occurrence in a window from 500 code units before the old
    // place, else the first occurrence anywhere; absent when the quote is gone. Matching treats
    // canonically equivalent spellings as equal. Ranges read from other libraries may be
    // negative or overflow; such a range never holds the quote, and nothing outside the text is read.
    std::optional<TextRange> resolvedRange(QStringView text) const;

    static auto columns() {
        return std::make_tuple(
            column("id", &SceneComment::id), column("scene_id", &SceneComment::sceneId),
            column("range_location", &SceneComment::rangeLocation),
            column("range_length", &SceneComment::rangeLength),
            column("quoted_text", &SceneComment::quotedText), column("body", &SceneComment::body),
            column("is_resolved", &SceneComment::isResolved), column("created_at", &SceneComment::createdAt),
            column("updated_at", &SceneComment::updatedAt));
    }
    QUILLORY_RECORD(SceneComment, "scene_comments")
};

}  // namespace quillory
