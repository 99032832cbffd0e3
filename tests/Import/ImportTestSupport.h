/*
 * Builds and reads back the small libraries that the import tests merge. A row starts as a brace
 * list of column names and values, which add completes from the record type's own defaults and the
 * table's column list before it inserts the row. Tables come back as lines of text through dump
 * and query, so a whole library can be compared before and after an import. The rest reads and
 * writes plain files and prints import results when an expectation fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "Database/DatabaseManager.h"
#include "Models/AICharacterTraits.h"
#include "Schema/SchemaTestSupport.h"
#include "Services/ImportService.h"
#include "Support/QtPrinters.h"

namespace quillory::test {

// A column value written the short way: "text", 7, or nullptr.
struct Field {
    // The constructors are implicit so that brace lists such as {{"title", "Atlas"}} convert by
    // themselves. The int overload is needed for a literal 0, which would otherwise be ambiguous
    // between a number and a null pointer.
    Field(const char* text) : value(QString::fromUtf8(text)) {}
    Field(const QString& text) : value(text) {}
    Field(int number) : value(qint64(number)) {}
    Field(qint64 number) : value(number) {}
    // The value stays default-constructed, which stands for SQL NULL. It still counts as given in
    // add, so no default replaces it.
    Field(std::nullptr_t) {}
    SqlValue value;
};
using Fields = std::vector<std::pair<QString, Field>>;

// The columns of a new record of the table as the application writes them (none for a table
// without a record type).
inline RowValues recordDefaults(const QString& table) {
    // The table maps names to functions, not to finished rows, so a record is built only for the
    // table asked for.
    static const QHash<QString, RowValues (*)()> rows = {
        {"characters", [] { return Character{}.toRow(); }},
        {"locations", [] { return Location{}.toRow(); }},
        {"world_items", [] { return WorldItem{}.toRow(); }},
        {"relationships", [] { return Relationship{}.toRow(); }},
        {"ai_character_traits", [] { return AICharacterTraits{}.toRow(); }},
        {"manuscripts", [] { return Manuscript{}.toRow(); }},
        {"chapters", [] { return Chapter{}.toRow(); }},
        {"scenes", [] { return Scene{}.toRow(); }},
        {"scene_versions", [] { return SceneVersion{}.toRow(); }},
        {"scene_comments", [] { return SceneComment{}.toRow(); }},
        {"outline_items", [] { return OutlineItem{}.toRow(); }},
        {"subplots", [] { return Subplot{}.toRow(); }},
        {"foreshadowing", [] { return Foreshadowing{}.toRow(); }},
        {"pov_knowledge_entries", [] { return POVKnowledgeEntry{}.toRow(); }},
        {"writing_sessions", [] { return WritingSession{}.toRow(); }},
        {"magic_systems", [] { return MagicSystem{}.toRow(); }},
        {"deities", [] { return Deity{}.toRow(); }},
        {"factions", [] { return Faction{}.toRow(); }},
        {"creatures", [] { return Creature{}.toRow(); }},
        {"technologies", [] { return Technology{}.toRow(); }},
        {"starships", [] { return Starship{}.toRow(); }},
        {"planets", [] { return Planet{}.toRow(); }},
        {"snowflake_projects", [] { return SnowflakeProject{}.toRow(); }},
        {"snowflake_characters", [] { return SnowflakeCharacter{}.toRow(); }},
        {"snowflake_scenes", [] { return SnowflakeScene{}.toRow(); }},
    };
    const auto make = rows.value(table);
    // An unknown table yields a null function pointer, which must not be called.
    return make ? make() : RowValues{};
}

// Inserts a row. Columns that `fields` leaves out get what a new record of the table holds (so the
// application can read the row), else, when required without a default, "" or 0.
inline qint64 add(Database& db, const QString& table, const Fields& fields = {}) {
    // Given fields go in first, so the loop below can tell which columns are already settled.
    Values values;
    for (const auto& [name, field] : fields) values.emplace_back(name, field.value);
    const RowValues defaults = recordDefaults(table);
    auto info = db.prepare(u"PRAGMA table_info(" + Database::quoted(table) + u")");
    while (info->executeStep()) {
        const QString name = QString::fromUtf8(info->getColumn(1).getText());
        const bool required = info->getColumn(3).getInt() == 1 && info->getColumn(4).isNull();
        const bool given =
            std::any_of(values.begin(), values.end(), [&](auto& v) { return v.first == name; });
        // These three columns are not filled in here, but a caller can still set them: a given
        // created_at is already in the values.
        if (given || name == u"id" || name == u"created_at" || name == u"updated_at") continue;
        const auto fallback = std::find_if(defaults.begin(), defaults.end(), [&](const ColumnValue& c) {
            return name == QLatin1String(c.name);
        });
        const bool integer = QString::fromUtf8(info->getColumn(2).getText()) == u"INTEGER";
        // A NULL default counts as no default, so a required column falls through to 0 or ""
        // instead of breaking its NOT NULL rule.
        if (fallback != defaults.end() && !std::holds_alternative<std::monostate>(fallback->value))
            values.emplace_back(name, fallback->value);
        else if (required)
            values.emplace_back(name, integer ? SqlValue(qint64(0)) : SqlValue(QString()));
    }
    info.reset();
    return insertRow(db, table, std::move(values));
}

inline qint64 addNamed(Database& db, const QString& table, const char* name) {
    return add(db, table, {{"name", name}});
}

// Every row of every table, to compare a library before and after.
inline QStringList dump(DatabaseManager& library) {
    return library.queue().read([](Database& db) {
        QStringList out;
        // Sorting by name, and by rowid below, makes two dumps of equal libraries equal line by
        // line. SQLite's own tables, such as its autoincrement counters, are left out.
        for (const QString& table :
             rowsOf(db,
                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                    "ORDER BY name")) {
            // The heading makes an empty table show up too and ties the rows after it to their
            // table.
            out.append(u"# " + table);
            out += rowsOf(db, u"SELECT * FROM " + Database::quoted(table) + u" ORDER BY rowid");
        }
        return out;
    });
}

// Rows of a query on the library, cells joined by '|'.
inline QStringList query(DatabaseManager& library, const QString& sql) {
    return library.queue().read([&](Database& db) { return rowsOf(db, sql); });
}

// Tests compare this with just "main" to show that an import left no other database attached.
inline QStringList attachedSchemas(DatabaseManager& library) {
    return query(library, "SELECT name FROM pragma_database_list ORDER BY seq");
}

// Creates missing parent folders and replaces existing contents. A failed ASSERT leaves only this
// helper, so the calling test carries on.
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads the same as an empty one, so a test for absence has to check
// for the file itself.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace quillory::test

namespace quillory {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// holds ImportService.
inline void PrintTo(const ImportService::Summary& s, std::ostream* os) {
    *os << "{manuscripts " << s.manuscripts << ", chapters " << s.chapters << ", scenes " << s.scenes
        << ", charactersAdded " << s.charactersAdded << ", charactersMatched " << s.charactersMatched
        << ", locations " << s.locations << ", relationships " << s.relationships << ", worldItems "
        << s.worldItems << ", images " << s.images << ", skipped [" << s.skipped.join(", ").toStdString()
        << "], skippedRows {";
    // QMap iterates in key order, so the same summary prints the same way each time.
    for (auto it = s.skippedRows.begin(); it != s.skippedRows.end(); ++it)
        *os << it.key().toStdString() << ": " << *it << " ";
    *os << "}, imagesSkipped " << s.imagesSkipped << ", imageFailure \"" << s.imageFailure.toStdString()
        << "\"}";
}

inline void PrintTo(const ImportService::Preview& p, std::ostream* os) {
    *os << "{titles [" << p.manuscriptTitles.join(", ").toStdString() << "], characters " << p.characters
        << ", locations " << p.locations << ", scenes " << p.scenes << ", words " << p.words << ", images "
        << p.images << ", schemaVersion " << p.schemaVersion.toStdString() << ", isNewerSchema "
        << p.isNewerSchema << "}";
}

}  // namespace quillory
