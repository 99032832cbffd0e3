/*
 * Builds library databases at a chosen migration level, fills them with rows and reads them back
 * as plain text for comparison. The migrator returned here is only filled, so a test still has to
 * run it on a database before inserting. The add helpers funnel into insertRow and return the new
 * row id, which the next one takes as its parent: manuscript, then chapter, then scene. Reading
 * goes the other way through rowsOf and count, which run whatever SQL they are given.
 */
#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "Database/DatabaseManager.h"
#include "Database/Migrations.h"
#include "Support/TestSupport.h"

namespace quillory::test {

// The library migrations up to and including `lastIdentifier`: the layout an older version wrote.
inline DatabaseMigrator migratorThrough(const QString& lastIdentifier) {
    // The count goes up before the comparison, so the named migration is included: a match on the
    // second entry stops at 2. An identifier that matches nothing runs the loop to its end and
    // registers the whole list.
    std::size_t count = 0;
    for (const LibraryMigration& m : libraryMigrations()) {
        ++count;
        if (lastIdentifier == QLatin1String(m.identifier)) break;
    }
    DatabaseMigrator migrator;
    registerLibraryMigrations(migrator, count);
    return migrator;
}

// The "✅ Migrated: " lines among the captured ones.
inline QStringList migratedLines(const LogCapture& log) {
    QStringList out;
    for (const QString& l : log.lines)
        if (l.startsWith(QStringLiteral("✅ Migrated: "))) out.append(l);
    return out;
}

// Every cell of a statement's rows as text ("NULL" for NULL), cells joined by '|'.
inline QStringList rowsOf(Database& db, const QString& sql, const std::vector<SqlValue>& arguments = {}) {
    QStringList rows;
    auto statement = db.prepare(sql, arguments);
    while (statement->executeStep()) {
        QStringList cells;
        for (int i = 0; i < statement->getColumnCount(); ++i) {
            const SQLite::Column c = statement->getColumn(i);
            // NULL is tested first because getText() gives an empty string for it, which would
            // look like stored empty text. A row of 1, NULL and '' becomes "1|NULL|".
            cells.append(c.isNull() ? QStringLiteral("NULL") : QString::fromUtf8(c.getText()));
        }
        rows.append(cells.join(u'|'));
    }
    return rows;
}

inline qint64 count(Database& db, const QString& sql) {
    // The statement must yield an integer, since std::get throws std::bad_variant_access when the
    // value holds another type.
    return std::get<qint64>(db.scalar(sql));
}

// Inserts one row by plain SQL; timestamp columns the table has are filled in when not given.
using Values = std::vector<std::pair<QString, SqlValue>>;
// The values come in by copy because the missing timestamps are appended to them.
inline qint64 insertRow(Database& db, const QString& table, Values values) {
    // Must come before columnsOf(), so that a table changed by a migration since the last lookup
    // is not judged by its earlier columns.
    db.invalidateSchemaCache();
    for (const QString& stamp : {QStringLiteral("created_at"), QStringLiteral("updated_at")}) {
        const bool given =
            std::any_of(values.begin(), values.end(), [&](auto& v) { return v.first == stamp; });
        // The fixed time keeps rows identical from run to run. A table without the column is left
        // alone, as naming it would make the INSERT fail.
        if (!given && db.columnsOf(table).contains(stamp))
            values.emplace_back(stamp, QStringLiteral("2024-03-05 10:00:00.000"));
    }
    // Names, marks and arguments grow in the same loop, so the nth "?" binds the value of the nth
    // column. A title plus both stamps gives three names and "?, ?, ?".
    QStringList names, marks;
    std::vector<SqlValue> arguments;
    for (auto& [name, value] : values) {
        names.append(Database::quoted(name));
        marks.append(QStringLiteral("?"));
        arguments.push_back(value);
    }
    // Table and column names cannot be bound as parameters, so they are quoted into the text while
    // the values stay bound.
    db.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Database::quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        arguments);
    return db.lastInsertedRowId();
}

// The story core's rows with only their required columns.
inline qint64 addManuscript(Database& db) {
    return insertRow(db, QStringLiteral("manuscripts"),
                     {{QStringLiteral("title"), QStringLiteral("Book")},
                      {QStringLiteral("description"), QString()},
                      {QStringLiteral("genre"), QString()},
                      {QStringLiteral("target_word_count"), qint64(0)},
                      {QStringLiteral("structure_template"), QString()},
                      {QStringLiteral("status"), QString()}});
}

inline qint64 addChapter(Database& db, qint64 manuscript) {
    return insertRow(db, QStringLiteral("chapters"),
                     {{QStringLiteral("manuscript_id"), manuscript},
                      {QStringLiteral("title"), QStringLiteral("One")},
                      {QStringLiteral("summary"), QString()},
                      {QStringLiteral("chapter_order"), qint64(0)},
                      {QStringLiteral("status"), QString()}});
}

inline qint64 addScene(Database& db, qint64 chapter, SqlValue povCharacter = {}) {
    return insertRow(db, QStringLiteral("scenes"),
                     {{QStringLiteral("chapter_id"), chapter},
                      {QStringLiteral("title"), QStringLiteral("Scene")},
                      {QStringLiteral("content"), QString()},
                      {QStringLiteral("summary"), QString()},
                      {QStringLiteral("purpose"), QString()},
                      {QStringLiteral("conflict"), QString()},
                      {QStringLiteral("pov_character_id"), povCharacter},
                      {QStringLiteral("scene_order"), qint64(0)},
                      {QStringLiteral("status"), QString()}});
}

inline qint64 addCharacter(Database& db, SqlValue image = {}) {
    return insertRow(db, QStringLiteral("characters"),
                     {{QStringLiteral("name"), QStringLiteral("Ann")},
                      {QStringLiteral("description"), QString()},
                      {QStringLiteral("notes"), QString()},
                      {QStringLiteral("image"), image}});
}

}  // namespace quillory::test
