#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The writing activity of one local calendar day for one manuscript (or for none). Sessions are
// keyed by `id` and compared by nobody, so the record has no equality.
struct WritingSession {
    std::optional<qint64> id;
    QString date;
    std::optional<qint64> manuscriptId;
    qint64 wordsWritten = 0;
    qint64 wordsRevised = 0;
    qint64 durationSeconds = 0;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = createdAt;

    // The day key "yyyy-MM-dd" of the local calendar day (the time zone in force at the call),
    // Gregorian with ASCII digits whatever the locale. Every day key of the program comes from here.
    static QString dayString(const QDateTime& moment);
    static QString todayString() { return dayString(QDateTime::currentDateTime()); }

    bool isActive() const { return wordsWritten > 0 || wordsRevised > 0 || durationSeconds > 0; }

    static auto columns() {
        return std::make_tuple(column("id", &WritingSession::id), column("date", &WritingSession::date),
                               column("manuscript_id", &WritingSession::manuscriptId),
                               column("words_written", &WritingSession::wordsWritten),
                               column("words_revised", &WritingSession::wordsRevised),
                               column("duration_seconds", &WritingSession::durationSeconds),
                               column("created_at", &WritingSession::createdAt),
                               column("updated_at", &WritingSession::updatedAt));
    }
    static constexpr const char* tableName = "writing_sessions";
    RowValues toRow() const { return encodeRow(*this); }
    static WritingSession fromRow(const Row& row) { return decodeRow<WritingSession>(row); }
};

}  // namespace quillory
