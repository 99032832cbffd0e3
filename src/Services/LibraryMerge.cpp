/*
 * Copies the rows of an attached second library into the main one, giving them new ids or reusing
 * rows of the same name, and rewrites the references between them. mergeTables walks the table
 * list in order and runs one TableMerge per entry, which plans the shared columns, reads the whole
 * source table, inserts its rows and then repairs references within the table. Old-to-new id maps
 * and the sets of old ids left out pass from table to table through one Maps object. The source
 * must already be attached under the sourceSchema alias, and the caller supplies the transaction
 * that undoes a merge which throws halfway.
 */
#include "Services/LibraryMerge.h"

#include <sqlite3.h>
#include <QHash>
#include <QSet>
#include <QUtf8StringView>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Database/Database.h"
#include "Database/DatabaseManager.h"
#include "Models/AICharacterTraits.h"
#include "Models/Json.h"

namespace quillory::LibraryMerge {

namespace {

using IdMap = QHash<qint64, qint64>;
using IdSet = QSet<qint64>;
using ColumnMaps = std::vector<std::pair<QString, QString>>;  // column → map name

// How one table is carried over. Every map named in `scalars` or `jsonArrays` is produced by an
// earlier table.
struct TableSpec {
    // Used for both schemas: rows are read from the table of this name in the source and written
    // to the one in main.
    QString name = {};
    ColumnMaps scalars = {};     // integer references, rewritten while inserting
    ColumnMaps jsonArrays = {};  // JSON lists of ids; ids the map lacks are dropped
    QString producesMap = {};    // empty: the table's ids are not referred to
    QString dedupeOn = {};       // text column; an existing row with the same value is reused
    // References into the table itself: left to the column's default on insert and rewritten
    // once the whole table is in, so a row may name one that comes after it.
    ColumnMaps selfRefs = {};
    // The same deferral for JSON lists of ids, which go through remapJsonArray instead of
    // remapScalar.
    ColumnMaps selfRefArrays = {};
    QStringList clears = {};  // inserted as NULL
    // A column the current schema declares UNIQUE: a row whose rewritten value is taken already
    // is left out rather than failing the whole import.
    QString keepExistingOn = {};
};

// Order matters: a map has to be produced before another table names it. Scenes need the maps of
// chapters and characters, and chapters need that of manuscripts. A table placed too early would
// find no map, and its references would keep the other library's ids, which may name unrelated
// rows here.
const std::vector<TableSpec>& tableSpecs() {
    static const std::vector<TableSpec> specs = {
        {.name = "characters", .producesMap = "character", .dedupeOn = "name"},
        {.name = "locations", .producesMap = "location", .dedupeOn = "name"},
        // Nothing refers to world entries by id (related entries name them by text).
        {.name = "world_items", .dedupeOn = "name"},
        {.name = "relationships",
         .scalars = {{"character_a_id", "character"}, {"character_b_id", "character"}}},
        {.name = "ai_character_traits",
         .scalars = {{"character_id", "character"}},
         .keepExistingOn = "character_id"},
        {.name = "manuscripts", .producesMap = "manuscript"},
        {.name = "chapters", .scalars = {{"manuscript_id", "manuscript"}}, .producesMap = "chapter"},
        {.name = "scenes",
         .scalars = {{"chapter_id", "chapter"}, {"pov_character_id", "character"}},
         .producesMap = "scene",
         // Imported scenes start un-rewritten.
         .clears = {"rewrite_baseline_version_id"}},
        {.name = "scene_versions", .scalars = {{"scene_id", "scene"}}},
        {.name = "scene_comments", .scalars = {{"scene_id", "scene"}}},
        {.name = "outline_items",
         .scalars = {{"manuscript_id", "manuscript"},
                     {"linked_chapter_id", "chapter"},
                     {"pov_character_id", "character"}},
         .producesMap = "outline",
         .selfRefs = {{"parent_id", "outline"}}},
        {.name = "subplots",
         .scalars = {{"manuscript_id", "manuscript"}},
         .jsonArrays = {{"character_ids", "character"}}},
        {.name = "foreshadowing",
         .scalars = {{"manuscript_id", "manuscript"},
                     {"setup_scene_id", "scene"},
                     {"payoff_scene_id", "scene"}}},
        {.name = "pov_knowledge_entries",
         .scalars = {{"manuscript_id", "manuscript"}, {"scene_id", "scene"}},
         .jsonArrays = {{"known_by_character_ids", "character"}, {"unknown_to_character_ids", "character"}}},
        {.name = "writing_sessions", .scalars = {{"manuscript_id", "manuscript"}}},
        {.name = "magic_systems", .scalars = {{"manuscript_id", "manuscript"}}, .producesMap = "magicSystem"},
        {.name = "magic_abilities",
         .scalars = {{"magic_system_id", "magicSystem"}},
         .jsonArrays = {{"character_ids", "character"}}},
        {.name = "deities", .scalars = {{"manuscript_id", "manuscript"}}},
        {.name = "factions",
         .scalars = {{"manuscript_id", "manuscript"}},
         .jsonArrays = {{"leader_ids", "character"}, {"territory_ids", "location"}}},
        {.name = "creatures",
         .scalars = {{"manuscript_id", "manuscript"}},
         .jsonArrays = {{"habitat_ids", "location"}}},
        {.name = "technologies",
         .scalars = {{"manuscript_id", "manuscript"}},
         .producesMap = "technology",
         .selfRefArrays = {{"related_tech_ids", "technology"}}},
        {.name = "starships",
         .scalars = {{"manuscript_id", "manuscript"}},
         .jsonArrays = {{"crew_member_ids", "character"}}},
        {.name = "planets", .scalars = {{"manuscript_id", "manuscript"}}},
        {.name = "snowflake_projects", .producesMap = "snowflake"},
        // A Snowflake scene's point of view is a Snowflake character, never a story character.
        {.name = "snowflake_characters",
         .scalars = {{"project_id", "snowflake"}},
         .producesMap = "snowflakeCharacter"},
        {.name = "snowflake_scenes",
         .scalars = {{"project_id", "snowflake"}, {"pov_character_id", "snowflakeCharacter"}}},
    };
    return specs;
}

// Reads a stored row as the application will: throws when the record cannot be decoded.
using RowCheck = void (*)(const Row&);

// The decoded record is thrown away, since the only result of interest is whether fromRow throws.
// The template gives the record types one common signature, so they fit in a table of function
// pointers.
template <class R>
void decodes(const Row& row) {
    (void)R::fromRow(row);
}

// Returns null for a table without an entry; insertRows then prepares no read-back and keeps the
// rows of that table unchecked.
RowCheck rowCheckFor(const QString& table) {
    static const QHash<QString, RowCheck> checks = {
        {QStringLiteral("characters"), &decodes<Character>},
        {QStringLiteral("locations"), &decodes<Location>},
        {QStringLiteral("world_items"), &decodes<WorldItem>},
        {QStringLiteral("relationships"), &decodes<Relationship>},
        {QStringLiteral("ai_character_traits"), &decodes<AICharacterTraits>},
        {QStringLiteral("manuscripts"), &decodes<Manuscript>},
        {QStringLiteral("chapters"), &decodes<Chapter>},
        {QStringLiteral("scenes"), &decodes<Scene>},
        {QStringLiteral("scene_versions"), &decodes<SceneVersion>},
        {QStringLiteral("scene_comments"), &decodes<SceneComment>},
        {QStringLiteral("outline_items"), &decodes<OutlineItem>},
        {QStringLiteral("subplots"), &decodes<Subplot>},
        {QStringLiteral("foreshadowing"), &decodes<Foreshadowing>},
        {QStringLiteral("pov_knowledge_entries"), &decodes<POVKnowledgeEntry>},
        {QStringLiteral("writing_sessions"), &decodes<WritingSession>},
        {QStringLiteral("magic_systems"), &decodes<MagicSystem>},
        {QStringLiteral("deities"), &decodes<Deity>},
        {QStringLiteral("factions"), &decodes<Faction>},
        {QStringLiteral("creatures"), &decodes<Creature>},
        {QStringLiteral("technologies"), &decodes<Technology>},
        {QStringLiteral("starships"), &decodes<Starship>},
        {QStringLiteral("planets"), &decodes<Planet>},
        {QStringLiteral("snowflake_projects"), &decodes<SnowflakeProject>},
        {QStringLiteral("snowflake_characters"), &decodes<SnowflakeCharacter>},
        {QStringLiteral("snowflake_scenes"), &decodes<SnowflakeScene>},
    };
    return checks.value(table, nullptr);
}

// One stored value, copied out of the source so the whole table can be read before writing.
struct Cell {
    // A SQLite storage class code that tells which of the fields below holds the value; the others
    // keep their defaults.
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    std::string bytes;  // text (UTF-8) or blob

    static Cell null() { return {}; }
    static Cell ofInteger(qint64 v) { return {SQLITE_INTEGER, v, 0, {}}; }
    static Cell ofText(std::string t) { return {SQLITE_TEXT, 0, 0, std::move(t)}; }
};

// The text and blob pointers SQLite hands out are valid only until the statement moves on, so the
// bytes are copied here. The explicit length keeps any zero bytes inside the value.
Cell readCell(const SQLite::Statement& statement, int index) {
    const SQLite::Column c = statement.getColumn(index);
    switch (c.getType()) {
        case SQLITE_INTEGER:
            return Cell::ofInteger(c.getInt64());
        case SQLITE_FLOAT:
            return {SQLITE_FLOAT, 0, c.getDouble(), {}};
        case SQLITE_TEXT: {
            // The text is fetched before its length: getText may convert the value to UTF-8, and
            // getBytes then counts the converted bytes.
            const char* text = c.getText();
            return Cell::ofText(std::string(text, std::size_t(c.getBytes())));
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(c.getBlob());
            return {SQLITE_BLOB, 0, 0, std::string(blob, std::size_t(c.getBytes()))};
        }
        default:
            return Cell::null();
    }
}

// The cell must outlive the statement's next step.
void bindCell(SQLite::Statement& statement, int index, const Cell& cell) {
    switch (cell.type) {
        case SQLITE_INTEGER:
            statement.bind(index, static_cast<int64_t>(cell.integer));
            break;
        case SQLITE_FLOAT:
            statement.bind(index, cell.real);
            break;
        case SQLITE_TEXT:
            // Bound by pointer, without a copy. The `values` of insertRows and the `value` of
            // fixSelfReferences therefore stay unchanged until exec() has returned.
            statement.bindNoCopy(index, cell.bytes);
            break;
        case SQLITE_BLOB:
            statement.bindNoCopy(index, cell.bytes.data(), int(cell.bytes.size()));
            break;
        default:
            statement.bind(index);
    }
}

// Accepts a whole number stored as a float: 7.0 gives 7, while 7.5 and the text "7" give nothing.
// The limit stays just under 2^63, so the cast cannot overflow; infinity fails it, and NaN already
// fails the comparison with its floor.
std::optional<qint64> asInteger(const Cell& cell) {
    if (cell.type == SQLITE_INTEGER) return cell.integer;
    if (cell.type == SQLITE_FLOAT && cell.real == std::floor(cell.real) && std::fabs(cell.real) < 9.2e18)
        return qint64(cell.real);
    return std::nullopt;
}

// The lookup key for finding an existing row by name. The integer 12 becomes "12", and a float is
// written with 17 significant digits, enough to tell any two doubles apart. NULL gives no key.
std::optional<std::string> asText(const Cell& cell) {
    switch (cell.type) {
        case SQLITE_INTEGER:
            return std::to_string(cell.integer);
        case SQLITE_FLOAT:
            return QByteArray::number(cell.real, 'g', 17).toStdString();
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            return cell.bytes;
        default:
            return std::nullopt;
    }
}

// An id reference through `map`: NULL when the map lacks it; anything that is not an id, or a
// reference whose map does not exist (its table was skipped), is kept as it is.
Cell remapScalar(const Cell& cell, const IdMap* map) {
    const std::optional<qint64> old = asInteger(cell);
    // A missing map and a missing id differ: without a map nothing is known about the target table
    // and the value stays, while a map that lacks the id shows that the row was not carried over.
    if (!old || !map) return cell;
    const auto it = map->find(*old);
    // With a map of 5 to 42, a reference to 5 becomes 42 and one to 6 becomes NULL.
    return it == map->end() ? Cell::null() : Cell::ofInteger(*it);
}

// A stored JSON list of ids through `map`, dropping ids the map lacks. Anything that is not such
// a list is kept as it is; a blob comes back as text.
Cell remapJsonArray(const Cell& cell, const IdMap* map) {
    if (!map || (cell.type != SQLITE_TEXT && cell.type != SQLITE_BLOB)) return cell;
    // The result is written back as text, so a blob that is not valid UTF-8 is passed through
    // untouched instead of being parsed.
    if (cell.type == SQLITE_BLOB && !QUtf8StringView(cell.bytes).isValidUtf8()) return cell;
    const auto ids = Json::parseIds(QByteArray::fromStdString(cell.bytes));
    if (!ids) return cell;
    // Order and repeats are kept: with 3 mapped to 11 and 4 to 12, the list [3, 9, 4] becomes [11,
    // 12]. If no id is left, the result is still a text cell and not NULL.
    QList<qint64> mapped;
    for (qint64 id : *ids) {
        const auto it = map->find(id);
        if (it != map->end()) mapped.append(*it);
    }
    return Cell::ofText(Json::encode(Json::fromIds(mapped)).toStdString());
}

// Schema and table are quoted separately, so the dot between them remains a separator and a dot
// inside a name does not.
QString qualified(const QString& schema, const QString& table) {
    return Database::quoted(schema) + u'.' + Database::quoted(table);
}

// Looks in the schema's own sqlite_master, so a table of the same name in the other attached
// library does not count. Views do not count either.
bool tableExists(Database& db, const QString& schema, const QString& table) {
    try {
        return !std::holds_alternative<std::monostate>(
            db.scalar(u"SELECT 1 FROM " + Database::quoted(schema) +
                          u".sqlite_master WHERE type = 'table' AND name = ? LIMIT 1",
                      {table}));
    } catch (const std::exception&) {
        // A schema that cannot be read counts as one without the table, so run() lists the table
        // as skipped and the merge goes on.
        return false;
    }
}

// Column names in the table's order; with `notNull`, only those declared NOT NULL.
QStringList columns(Database& db, const QString& schema, const QString& table, bool notNull = false) {
    QStringList names;
    try {
        auto statement = db.prepare(u"PRAGMA " + Database::quoted(schema) + u".table_info(" +
                                    Database::quoted(table) + u")");
        // In a table_info row, column 1 is the name and column 3 the NOT NULL flag.
        while (statement->executeStep()) {
            const SQLite::Column name = statement->getColumn(1);
            if (notNull && statement->getColumn(3).getInt() == 0) continue;
            if (!name.isNull()) names.append(QString::fromUtf8(name.getText()));
        }
    } catch (const std::exception&) {
        // Names collected before the failure are dropped too. An empty list for either library
        // leaves planColumns with no shared column, so the table is skipped whole and not merged
        // with some columns silently absent.
        return {};
    }
    return names;
}

// Maps a table to the summary field it raises, through pointers to members. Tables without an
// entry are merged without being counted, and matched characters are counted in insertRows
// instead.
void countRow(const QString& table, ImportSummary& summary) {
    static const QHash<QString, int ImportSummary::*> counters = {
        {QStringLiteral("manuscripts"), &ImportSummary::manuscripts},
        {QStringLiteral("chapters"), &ImportSummary::chapters},
        {QStringLiteral("scenes"), &ImportSummary::scenes},
        {QStringLiteral("characters"), &ImportSummary::charactersAdded},
        {QStringLiteral("locations"), &ImportSummary::locations},
        {QStringLiteral("relationships"), &ImportSummary::relationships},
        {QStringLiteral("world_items"), &ImportSummary::worldItems},
    };
    if (const auto it = counters.find(table); it != counters.end()) ++(summary.*(*it));
}

// Returns null when the column is not listed, which is how planColumns tests membership. The
// pointer leads into the spec itself, so it stays valid as long as the spec does.
const QString* mapNameFor(const ColumnMaps& maps, const QString& column) {
    for (const auto& [c, map] : maps)
        if (c == column) return &map;
    return nullptr;
}

// The identifier maps of the tables merged so far, and per map the old ids of rows left out
// because they could not be read.
struct Maps {
    // Both are keyed by the name in producesMap, such as "character", and not by the table name.
    // An entry appears once its table has been inserted; a skipped table has none.
    QHash<QString, IdMap> ids;
    QHash<QString, IdSet> leftOut;
};

// Merges a single table. The plan, the row copies and the id map collect in the members without
// being cleared, so an object is good for one run().
class TableMerge {
  public:
    TableMerge(Database& db, const TableSpec& spec, Maps& maps, ImportSummary& summary)
        : db_(db), spec_(spec), maps_(maps), summary_(summary) {}

    void run() {
        // The checks run from left to right, so the columns are planned only when both libraries
        // have the table. A table is also skipped when the two versions share no column besides
        // the id.
        if (!tableExists(db_, sourceSchema, spec_.name) ||
            !tableExists(db_, QStringLiteral("main"), spec_.name) || !planColumns()) {
            summary_.skipped.append(spec_.name);
            return;
        }
        // The source is read to its end and the statement closed before the first row is written.
        readRows();
        insertRows();
        // Published only now because inserting into these hashes can move their values, and the
        // map and leftOut pointers held by inserted_ lead into them. Those pointers are finished
        // with after insertRows; fixSelfReferences uses the table's own map_.
        if (!spec_.producesMap.isEmpty()) {
            maps_.ids.insert(spec_.producesMap, map_);
            maps_.leftOut.insert(spec_.producesMap, leftOut_);
        }
        fixSelfReferences();
    }

  private:
    enum class Action { pass, scalar, jsonArray, clear };
    struct Column {
        QString name;
        Action action = Action::pass;
        // Null when the referred table produced no map; the old value is then kept as it stands.
        const IdMap* map = nullptr;
        const IdSet* leftOut = nullptr;  // old ids of the referred table's unreadable rows
        bool required = false;           // NOT NULL in the current schema
    };
    struct SelfReference {
        QString name;
        bool isArray = false;
    };

    // Splits the columns both libraries have into those inserted and those fixed afterwards.
    bool planColumns() {
        const QStringList target = columns(db_, QStringLiteral("main"), spec_.name);
        const QStringList required = columns(db_, QStringLiteral("main"), spec_.name, true);
        const QStringList source = columns(db_, sourceSchema, spec_.name);
        hasSourceId_ = source.contains(QStringLiteral("id"));
        // Set by self-referencing columns too, so a table sharing nothing but those is still
        // merged, with inserted_ left empty.
        bool any = false;
        for (const QString& name : source) {
            // The old id is left out so that SQLite assigns a new one that cannot collide with a
            // row already here. Columns this schema does not have are dropped, and columns the
            // source lacks take their default.
            if (name == QStringLiteral("id") || !target.contains(name)) continue;
            any = true;
            if (mapNameFor(spec_.selfRefs, name) || mapNameFor(spec_.selfRefArrays, name)) {
                selfRefs_.push_back({name, mapNameFor(spec_.selfRefArrays, name) != nullptr});
                continue;
            }
            Column column{name};
            column.required = required.contains(name);
            if (const QString* map = mapNameFor(spec_.scalars, name)) {
                column.action = Action::scalar;
                column.map = storedMap(*map);
                const auto leftOut = maps_.leftOut.constFind(*map);
                if (leftOut != maps_.leftOut.constEnd()) column.leftOut = &*leftOut;
            } else if (const QString* map = mapNameFor(spec_.jsonArrays, name)) {
                column.action = Action::jsonArray;
                column.map = storedMap(*map);
            } else if (spec_.clears.contains(name)) {
                column.action = Action::clear;
            }
            // Taken before push_back, so the size is the index this column is about to get. If the
            // source lacks the column the index stays -1, and insertRows does without the lookup.
            if (name == spec_.dedupeOn) dedupeColumn_ = int(inserted_.size());
            if (name == spec_.keepExistingOn) keepExistingColumn_ = int(inserted_.size());
            inserted_.push_back(column);
        }
        return any;
    }

    const IdMap* storedMap(const QString& name) const {
        const auto it = maps_.ids.constFind(name);
        return it == maps_.ids.constEnd() ? nullptr : &*it;
    }

    // Row layout: id, the inserted columns, then the self-referencing ones.
    void readRows() {
        // A source table without an id column still yields a cell in position 0, holding NULL. The
        // later positions stay the same, and such rows simply enter no id in the map.
        QStringList selected{hasSourceId_ ? QStringLiteral("\"id\"") : QStringLiteral("NULL")};
        for (const Column& c : inserted_) selected.append(Database::quoted(c.name));
        for (const SelfReference& s : selfRefs_) selected.append(Database::quoted(s.name));
        auto statement =
            db_.prepare(u"SELECT " + selected.join(u", ") + u" FROM " + qualified(sourceSchema, spec_.name));
        const int width = int(selected.size());
        while (statement->executeStep()) {
            std::vector<Cell> row;
            row.reserve(std::size_t(width));
            for (int i = 0; i < width; ++i) row.push_back(readCell(*statement, i));
            rows_.push_back(std::move(row));
        }
    }

    // Takes the rows one at a time: reuse a row of the same name, else rewrite the references,
    // drop the row if a required one is gone or its unique value is taken, insert it and read it
    // back. The old id enters map_ only for a row that was matched or has passed all of this.
    void insertRows() {
        const QString table = qualified(QStringLiteral("main"), spec_.name);
        QStringList names, marks;
        for (const Column& c : inserted_) {
            names.append(Database::quoted(c.name));
            marks.append(QStringLiteral("?"));
        }
        // An INSERT with an empty column list is not valid SQL, so a table with nothing but self
        // references to carry over gets rows made of defaults.
        auto insert =
            db_.prepare(inserted_.empty() ? QString(u"INSERT INTO " + table + u" DEFAULT VALUES")
                                          : QString(u"INSERT INTO " + table + u" (" + names.join(u", ") +
                                                    u") VALUES (" + marks.join(u", ") + u")"));
        std::unique_ptr<SQLite::Statement> findDuplicate, findExisting;
        if (dedupeColumn_ >= 0)
            findDuplicate = db_.prepare(u"SELECT id FROM " + table + u" WHERE " +
                                        Database::quoted(spec_.dedupeOn) + u" = ? LIMIT 1");
        if (keepExistingColumn_ >= 0)
            findExisting = db_.prepare(u"SELECT 1 FROM " + table + u" WHERE " +
                                       Database::quoted(spec_.keepExistingOn) + u" = ? LIMIT 1");

        // Each inserted row is read back as the application will read it; one that cannot be is
        // taken out again, so that one damaged row cannot hide a whole list of the library.
        const RowCheck check = rowCheckFor(spec_.name);
        std::unique_ptr<SQLite::Statement> readBack, remove;
        std::optional<ColumnIndex> readBackColumns;
        if (check) {
            readBack = db_.prepare(u"SELECT * FROM " + table + u" WHERE id = ?");
            readBackColumns.emplace(*readBack);
            remove = db_.prepare(u"DELETE FROM " + table + u" WHERE id = ?");
        }

        std::vector<Cell> values(inserted_.size());
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            const std::vector<Cell>& row = rows_[r];
            const std::optional<qint64> oldId = asInteger(row[0]);

            if (findDuplicate) {
                // The search covers main as it stands now, including rows this merge has just
                // added. If source characters 3 and 8 share a name new to this library, 3 is
                // inserted as, say, 21, and 8 is then mapped to 21 and counted as matched. The row
                // found keeps its own values.
                if (const std::optional<qint64> existing = lookUpDuplicate(*findDuplicate, row)) {
                    if (oldId) map_.insert(*oldId, *existing);
                    if (spec_.name == QStringLiteral("characters")) ++summary_.charactersMatched;
                    continue;
                }
            }
            bool orphaned = false;  // a required reference names a row left out
            for (std::size_t i = 0; i < inserted_.size(); ++i) {
                values[i] = valueFor(inserted_[i], row[i + 1]);
                // Separates a reference to a row left out earlier from other ids. If character 5
                // was unreadable, a row naming it in a nullable column stays with NULL there,
                // while a row naming it in a NOT NULL column is left out as well.
                if (refersToLeftOut(inserted_[i], row[i + 1])) {
                    if (inserted_[i].required) orphaned = true;
                    values[i] = Cell::null();
                }
            }
            if (orphaned) {
                // Recording the id passes the omission on: a chapter dropped with its manuscript
                // is in turn known as left out when the scenes are merged.
                leaveOut(oldId);
                continue;
            }
            // Compares the rewritten value, since that is what would be stored. When a matched
            // character already has traits here, the imported traits are passed over, without
            // being counted in skippedRows.
            if (findExisting && isTaken(*findExisting, values[std::size_t(keepExistingColumn_)])) continue;

            // A statement that has been stepped must be reset before it accepts new bindings.
            insert->reset();
            insert->clearBindings();
            for (std::size_t i = 0; i < values.size(); ++i) bindCell(*insert, int(i) + 1, values[i]);
            insert->exec();
            // Read directly after the insert, before another insert on this connection could
            // change it.
            const qint64 newId = db_.lastInsertedRowId();
            // The check comes before the id is recorded, so no reference can be rewritten to a row
            // that is removed again.
            if (check && !readsBack(*readBack, *readBackColumns, check, newId)) {
                remove->reset();
                remove->bind(1, static_cast<int64_t>(newId));
                remove->exec();
                leaveOut(oldId);
                continue;
            }
            if (oldId) map_.insert(*oldId, newId);
            insertedRows_.emplace_back(r, newId);
            countRow(spec_.name, summary_);
        }
    }

    // Concerns single references only. In a JSON list an unreadable row's id is dropped by
    // remapJsonArray, and the row holding the list stays.
    static bool refersToLeftOut(const Column& column, const Cell& old) {
        if (column.action != Action::scalar || !column.leftOut) return false;
        const std::optional<qint64> id = asInteger(old);
        return id && column.leftOut->contains(*id);
    }

    // A row without a usable id is still counted, but nothing can refer to it, so there is no id
    // to remember.
    void leaveOut(std::optional<qint64> oldId) {
        if (oldId) leftOut_.insert(*oldId);
        ++summary_.skippedRows[spec_.name];
    }

    // Tells two kinds of failure apart: an error from SQLite is passed on and ends the merge,
    // while any other exception means the record cannot be decoded and the row should go. The
    // SQLite handler comes first because its exception also derives from std::exception.
    static bool readsBack(SQLite::Statement& read, const ColumnIndex& columns, RowCheck check, qint64 id) {
        read.reset();
        read.bind(1, static_cast<int64_t>(id));
        bool readable = read.executeStep();
        try {
            if (readable) check(Row(read, columns));
        } catch (const SQLite::Exception&) {
            read.reset();
            throw;
        } catch (const std::exception&) {
            readable = false;
        }
        read.reset();  // no statement stays open on the row about to be removed
        return readable;
    }

    // Works on the raw source row, where cell 0 is the id, hence the shift by one. A row whose
    // name is NULL matches nothing and is inserted as new.
    std::optional<qint64> lookUpDuplicate(SQLite::Statement& find, const std::vector<Cell>& row) const {
        const std::optional<std::string> key = asText(row[std::size_t(dedupeColumn_) + 1]);
        if (!key) return std::nullopt;
        find.reset();
        find.bindNoCopy(1, *key);
        if (!find.executeStep()) return std::nullopt;
        return find.getColumn(0).getInt64();
    }

    static bool isTaken(SQLite::Statement& find, const Cell& value) {
        // UNIQUE in SQLite allows any number of NULLs, so a NULL cannot be taken.
        if (value.type == SQLITE_NULL) return false;
        find.reset();
        bindCell(find, 1, value);
        return find.executeStep();
    }

    static Cell valueFor(const Column& column, const Cell& old) {
        switch (column.action) {
            case Action::scalar:
                return remapScalar(old, column.map);
            case Action::jsonArray:
                return remapJsonArray(old, column.map);
            case Action::clear:
                return Cell::null();
            case Action::pass:
                break;
        }
        return old;
    }

    // Runs once map_ covers the whole table. If outline item 4 has parent 9 and they became 31 and
    // 36, row 31 now gets parent 36, even though 36 did not exist when 31 was inserted.
    void fixSelfReferences() {
        for (std::size_t s = 0; s < selfRefs_.size(); ++s) {
            const SelfReference& ref = selfRefs_[s];
            auto update = db_.prepare(u"UPDATE " + qualified(QStringLiteral("main"), spec_.name) + u" SET " +
                                      Database::quoted(ref.name) + u" = ? WHERE id = ?");
            // Follows the layout set by readRows: with 6 inserted columns, the second self
            // reference (s = 1) sits at 1 + 6 + 1 = 8.
            const std::size_t position = 1 + inserted_.size() + s;
            for (const auto& [r, newId] : insertedRows_) {
                const Cell& old = rows_[r][position];
                if (old.type == SQLITE_NULL) continue;
                const Cell value = ref.isArray ? remapJsonArray(old, &map_) : remapScalar(old, &map_);
                // The parent was not carried over, so the column keeps the default it got on
                // insert.
                if (value.type == SQLITE_NULL) continue;
                update->reset();
                update->clearBindings();
                bindCell(*update, 1, value);
                update->bind(2, static_cast<int64_t>(newId));
                update->exec();
            }
        }
    }

    Database& db_;
    const TableSpec& spec_;
    Maps& maps_;
    ImportSummary& summary_;

    bool hasSourceId_ = false;
    std::vector<Column> inserted_;
    std::vector<SelfReference> selfRefs_;
    int dedupeColumn_ = -1;
    int keepExistingColumn_ = -1;
    // Not changed after readRows, because insertedRows_ refers to these rows by index.
    std::vector<std::vector<Cell>> rows_;
    std::vector<std::pair<std::size_t, qint64>> insertedRows_;  // source row, new id
    // Old id to the id in main, for inserted and matched rows alike.
    IdMap map_;
    IdSet leftOut_;
};

}  // namespace

// The maps live for a single call, so old ids of one library cannot mix with those of another.
// Each TableMerge is a temporary whose row copies are freed before the next table is read; only
// the id maps grow over the merge.
void mergeTables(Database& db, ImportSummary& summary) {
    Maps maps;
    for (const TableSpec& spec : tableSpecs()) TableMerge(db, spec, maps, summary).run();
}

}  // namespace quillory::LibraryMerge
