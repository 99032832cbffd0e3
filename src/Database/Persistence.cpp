#include "Database/Persistence.h"

#include <cstring>

#include "Platform/Log.h"

namespace quillory::Persistence {

namespace {

// A reference to a record that is gone (a library changed outside the program) is stored as that
// record's deletion would have left it, so the rest of the row can still be stored. Only the
// single-column references that a deletion sets to NULL are followed.
void clearDanglingReferences(Database& db, const char* table, RowValues& values) {
    // Only a scene's references are shown to the writer as "none" when their record is gone (its point
    // of view reads "No POV"); any other row naming a missing record is still refused.
    if (std::strcmp(table, "scenes") != 0) return;
    for (const QString& reference : db.setNullReferencesOf(QString::fromLatin1(table))) {
        const QStringList parts = reference.split(QChar(31));
        if (parts.size() != 3) continue;
        for (ColumnValue& v : values) {
            if (parts[0] != QLatin1String(v.name) || std::holds_alternative<std::monostate>(v.value))
                continue;
            const SqlValue found = db.scalar(QStringLiteral("SELECT 1 FROM ") + Database::quoted(parts[1]) +
                                                 QStringLiteral(" WHERE ") + Database::quoted(parts[2]) +
                                                 QStringLiteral(" = ? LIMIT 1"),
                                             {v.value});
            if (std::holds_alternative<std::monostate>(found)) v.value = SqlValue{};
        }
    }
}

}  // namespace

void insertRow(Database& db, const char* table, const RowValues& row) {
    RowValues values = row;
    clearDanglingReferences(db, table, values);
    QString columns;
    QString placeholders;
    std::vector<SqlValue> arguments;
    arguments.reserve(values.size());
    for (const ColumnValue& v : values) {
        if (!columns.isEmpty()) {
            columns += u',';
            placeholders += u',';
        }
        columns += Database::quoted(QString::fromLatin1(v.name));
        placeholders += u'?';
        arguments.push_back(v.value);
    }
    db.execute(QStringLiteral("INSERT INTO ") + Database::quoted(QString::fromLatin1(table)) + u" (" +
                   columns + u") VALUES (" + placeholders + u')',
               arguments);
}

void noteLeftOut(const Row& row, const DecodingError& why) {
    Log::line(QStringLiteral("⚠️ Left out %1: %2").arg(row.name(), why.message()));
}

bool updateRow(Database& db, const char* table, qint64 id, RowValues values) {
    const QString tableName = QString::fromLatin1(table);
    const QStringList& existing = db.columnsOf(tableName);
    db.defaulted().keepStored(table, id, values);
    clearDanglingReferences(db, table, values);
    QString assignments;
    std::vector<SqlValue> arguments;
    arguments.reserve(values.size() + 1);
    for (const ColumnValue& v : values) {
        const QString name = QString::fromLatin1(v.name);
        if (name == u"id" || !existing.contains(name)) continue;
        if (!assignments.isEmpty()) assignments += u',';
        assignments += Database::quoted(name) + u"=?";
        arguments.push_back(v.value);
    }
    arguments.push_back(id);
    if (assignments.isEmpty()) {
        // Nothing to write; still report whether the row exists.
        const SqlValue found = db.scalar(QStringLiteral("SELECT 1 FROM ") + Database::quoted(tableName) +
                                             QStringLiteral(" WHERE \"id\" = ?"),
                                         {id});
        return !std::holds_alternative<std::monostate>(found);
    }
    db.execute(QStringLiteral("UPDATE ") + Database::quoted(tableName) + u" SET " + assignments +
                   QStringLiteral(" WHERE \"id\" = ?"),
               arguments);
    return db.changes() > 0;
}

void deleteRow(Database& db, const char* table, qint64 id) {
    db.defaulted().forget(table, id);
    db.execute(QStringLiteral("DELETE FROM ") + Database::quoted(QString::fromLatin1(table)) +
                   QStringLiteral(" WHERE \"id\" = ?"),
               {id});
}

}  // namespace quillory::Persistence
