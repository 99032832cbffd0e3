#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Database/Database.h"
#include "Platform/QuilloryError.h"

namespace quillory {

// The persistence layer's not-found error: an update matched no row.
class RecordNotFoundError : public QuilloryError {
  public:
    RecordNotFoundError(const QString& table, qint64 id)
        : QuilloryError(QStringLiteral("Key not found in table %1: [id:%2]").arg(table).arg(id)) {}
};

// Record persistence over the column tables of Models/. Table and column names are always
// double-quoted; every value is bound.
namespace Persistence {

void insertRow(Database& db, const char* table, const RowValues& values);
// Updates the columns that exist in the table, except id; returns whether a row changed.
bool updateRow(Database& db, const char* table, qint64 id, RowValues values);
void deleteRow(Database& db, const char* table, qint64 id);

// Logs a row that could not be read at all and is left out of its list.
void noteLeftOut(const Row& row, const DecodingError& why);

// The rows `sql` selects as records; a row that cannot be read is left out (and logged), never the
// rows beside it.
template <class R>
QList<R> fetchRows(Database& db, const QString& sql, const std::vector<SqlValue>& arguments = {}) {
    auto statement = db.prepare(sql, arguments);
    const ColumnIndex index(*statement);
    QList<R> out;
    while (translatingSQLiteErrors([&] { return statement->executeStep(); })) {
        const Row row(*statement, index, tableOf<R>(), &db.defaulted());
        try {
            out.append(R::fromRow(row));
        } catch (const DecodingError& e) {
            noteLeftOut(row, e);
        }
    }
    return out;
}

}  // namespace Persistence

// Insert the record as it is (id NULL while absent); returns the id the row got.
template <class R>
qint64 insert(Database& db, const R& record) {
    Persistence::insertRow(db, R::tableName, record.toRow());
    return db.lastInsertedRowId();
}

// Update the row with the record's id; a missing row is RecordNotFoundError.
template <class R>
void update(Database& db, const R& record) {
    if (!record.id || !Persistence::updateRow(db, R::tableName, *record.id, record.toRow()))
        throw RecordNotFoundError(QString::fromLatin1(R::tableName), record.id.value_or(0));
}

// Update when the id's row exists, else insert (under the given id when there is one).
template <class R>
qint64 save(Database& db, const R& record) {
    if (record.id && Persistence::updateRow(db, R::tableName, *record.id, record.toRow())) return *record.id;
    return insert(db, record);
}

// Pattern "insert or update": returns the record carrying its id.
template <class R>
R insertOrUpdate(Database& db, R record) {
    if (!record.id) {
        record.id = insert(db, record);
    } else {
        update(db, record);
    }
    return record;
}

// Pattern "save and return".
template <class R>
R saveAndReturn(Database& db, R record) {
    record.id = save(db, record);
    return record;
}

template <class R>
void deleteById(Database& db, qint64 id) {
    Persistence::deleteRow(db, R::tableName, id);
}

// SELECT * FROM "table" followed by `tail` (WHERE / ORDER BY with ? placeholders).
template <class R>
QList<R> fetchAll(Database& db, const QString& tail = QString(),
                  const std::vector<SqlValue>& arguments = {}) {
    QString sql = QStringLiteral("SELECT * FROM ") + Database::quoted(QString::fromLatin1(R::tableName));
    if (!tail.isEmpty()) sql += u' ' + tail;
    return Persistence::fetchRows<R>(db, sql, arguments);
}

template <class R>
std::optional<R> fetchOne(Database& db, qint64 id) {
    auto rows = fetchAll<R>(db, QStringLiteral("WHERE \"id\" = ?"), {id});
    if (rows.isEmpty()) return std::nullopt;
    return rows.first();
}

}  // namespace quillory
