/*
 * Carries one row of the chapters table as plain values, with defaults that make a usable blank
 * chapter. The column list pairs database names with members for the row coding shared by all
 * records.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/ContentStatus.h"
#include "Models/RecordCoding.h"

namespace quillory {

// A chapter of a manuscript. `wordCount` is the sum of its scenes' counts, kept by DatabaseManager.
struct Chapter {
    // Empty until the chapter is stored; save() and insertOrUpdate() take an empty id as the sign
    // to insert.
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString title;
    QString summary;
    qint64 chapterOrder = 0;
    qint64 wordCount = 0;
    std::optional<qint64> targetWordCount;
    ContentStatus status = ContentStatus::draft;
    QString notes;
    QStringList tags;
    QDateTime createdAt = Timestamp::now();
    // Copies the stamp above, so createdAt must stay declared first; a second now() could differ.
    QDateTime updatedAt = createdAt;

    static auto columns() {
        return std::make_tuple(
            column("id", &Chapter::id), column("manuscript_id", &Chapter::manuscriptId),
            column("title", &Chapter::title), column("summary", &Chapter::summary),
            column("chapter_order", &Chapter::chapterOrder), column("word_count", &Chapter::wordCount),
            column("target_word_count", &Chapter::targetWordCount), column("status", &Chapter::status),
            column("notes", &Chapter::notes), column("tags", &Chapter::tags),
            column("created_at", &Chapter::createdAt), column("updated_at", &Chapter::updatedAt));
    }
    QUILLORY_RECORD(Chapter, "chapters")
};

}  // namespace quillory
