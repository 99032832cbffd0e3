#pragma once

#include <QString>
#include <initializer_list>
#include <ostream>

#include "Database/DatabaseManager.h"

namespace quillory::test {

// Writes a row as a damaged or older library might hold it: `base` filled with valid values,
// `changes` replacing or adding columns. Returns the row's id.
inline qint64 insertRawRow(DatabaseManager& db, const char* table, RowValues base,
                           std::initializer_list<ColumnValue> changes = {}) {
    for (const ColumnValue& change : changes) {
        bool replaced = false;
        for (ColumnValue& value : base)
            if (qstrcmp(value.name, change.name) == 0) {
                value.value = change.value;
                replaced = true;
            }
        if (!replaced) base.push_back(change);
    }
    return db.writeTransaction([&](Database& d) {
        Persistence::insertRow(d, table, base);
        return d.lastInsertedRowId();
    });
}

// The first column of the first row as text ("" for NULL), for looking at stored forms.
inline QString storedText(DatabaseManager& db, const QString& sql,
                          const std::vector<SqlValue>& arguments = {}) {
    const SqlValue v = db.queue().read([&](Database& d) { return d.scalar(sql, arguments); });
    if (auto t = std::get_if<QString>(&v)) return *t;
    if (auto i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (auto b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    if (auto r = std::get_if<double>(&v)) return QString::number(*r);
    return QString();
}

inline const QString kStoredTime = QStringLiteral("2024-01-01 00:00:00.000");

// A parent row for subplots and outline items.
inline qint64 addManuscript(DatabaseManager& db, const QString& title) {
    return insertRawRow(db, "manuscripts",
                        {{"title", title},
                         {"description", QString()},
                         {"genre", QString("Fantasy")},
                         {"target_word_count", qint64(80000)},
                         {"structure_template", QString("Three-Act Structure")},
                         {"status", QString("Planning")},
                         {"created_at", kStoredTime},
                         {"updated_at", kStoredTime}});
}

inline qint64 addCharacter(DatabaseManager& db, const QString& name) {
    Character character;
    character.name = name;
    return *db.saveCharacter(character).id;
}

inline qint64 rowCount(DatabaseManager& db, const char* table) {
    return storedText(db, "SELECT COUNT(*) FROM " + Database::quoted(table)).toLongLong();
}

}  // namespace quillory::test

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
