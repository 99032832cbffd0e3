/*
 * Adds up writing activity per day and manuscript, and reads it back for today or for a span of
 * days. An absent manuscript id selects the rows stored without a manuscript, not the rows of all
 * manuscripts. The range query compares dates as stored, so it relies on day strings that sort in
 * calendar order.
 */
#include <limits>

#include "Database/DatabaseManager.h"

namespace quillory {

namespace {

// `IS ?` matches NULL for an absent manuscript and equality otherwise, and still uses the
// (date, manuscript_id) index.
const QString kDayAndManuscript = QStringLiteral(R"(WHERE "date" = ? AND "manuscript_id" IS ?)");

SqlValue manuscriptArgument(std::optional<qint64> manuscriptId) {
    return FieldCodec<std::optional<qint64>>::encode(manuscriptId);
}

// Totals read from another library may sit near the limits; they stop there instead of wrapping.
qint64 addSaturating(qint64 a, qint64 b) {
    qint64 sum = 0;
    // Overflow needs two operands of the same sign, so the sign of b tells which limit was passed:
    // the maximum plus 5 stays at the maximum, the minimum plus -1 at the minimum.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

}  // namespace

WritingSession DatabaseManager::addWritingActivity(std::optional<qint64> manuscriptId, const QString& date,
                                                   qint64 wordsWritten, qint64 wordsRevised,
                                                   qint64 durationSeconds) {
    // Lookup and store share one write transaction, so no other write on the queue can slip
    // between them and have its amounts overwritten.
    return queue().write([&](Database& db) {
        const QList<WritingSession> found = fetchAll<WritingSession>(
            db, kDayAndManuscript + QStringLiteral(" LIMIT 1"), {date, manuscriptArgument(manuscriptId)});
        WritingSession session;
        if (found.isEmpty()) {
            session.date = date;
            session.manuscriptId = manuscriptId;
        } else {
            session = found.first();
        }
        session.wordsWritten = addSaturating(session.wordsWritten, wordsWritten);
        session.wordsRevised = addSaturating(session.wordsRevised, wordsRevised);
        session.durationSeconds = addSaturating(session.durationSeconds, durationSeconds);
        session.updatedAt = Timestamp::now();
        return insertOrUpdate(db, session);
    });
}

std::optional<WritingSession> DatabaseManager::fetchTodaySession(std::optional<qint64> manuscriptId) {
    // Taken before queue(), which may wait for the library to open, so the day is that of the
    // call.
    const QString today = WritingSession::todayString();
    return queue().read([&](Database& db) -> std::optional<WritingSession> {
        const QList<WritingSession> found = fetchAll<WritingSession>(
            db, kDayAndManuscript + QStringLiteral(" LIMIT 1"), {today, manuscriptArgument(manuscriptId)});
        if (found.isEmpty()) return std::nullopt;
        return found.first();
    });
}

QList<WritingSession> DatabaseManager::fetchWritingSessions(std::optional<qint64> manuscriptId, qint64 days) {
    const QDateTime now = QDateTime::currentDateTime();
    qint64 offset = 0;
    QDateTime cutOffMoment;
    // Today counts as one of the days: 7 gives an offset of -6, 1 gives 0, and 0 gives 1, which
    // starts at tomorrow. If the subtraction overflows, cutOffMoment stays invalid and, like an
    // invalid addDays result, is replaced by now.
    if (!__builtin_sub_overflow(qint64(1), days, &offset)) cutOffMoment = now.addDays(offset);
    if (!cutOffMoment.isValid()) cutOffMoment = now;
    const QString cutOff = WritingSession::dayString(cutOffMoment);
    return queue().read([&](Database& db) {
        return fetchAll<WritingSession>(
            db, QStringLiteral(R"(WHERE "date" >= ? AND "manuscript_id" IS ? ORDER BY "date" DESC)"),
            {cutOff, manuscriptArgument(manuscriptId)});
    });
}

}  // namespace quillory
