#include "Database/Database.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

#include "Platform/SceneTextCache.h"

namespace quillory {

namespace {
std::atomic<bool> durableWrites{true};
// About 16 MB of log: a book's worth of saves between idle pauses stays well below it.
std::atomic<int> walBound{4000};
// Kept statements beyond this are dropped together; the save road uses about a dozen.
constexpr qsizetype kKeptLimit = 96;

// Leaves a kept statement ready for its next run, also when the run threw.
struct Rewind {
    SQLite::Statement& statement;
    ~Rewind() {
        statement.tryReset();
        try {
            statement.clearBindings();
        } catch (const SQLite::Exception&) {
        }
    }
};

// Whatever writes a scene's row (a save, a replace, a restore, an import's merge), the text decoded
// from it before is dropped: the moment of a save and its word count can both repeat.
void forgetWrittenScene(void*, int, const char*, const char* table, sqlite3_int64 rowId) {
    if (std::strcmp(table, "scenes") == 0) SceneTextCache::shared().forgetScene(rowId);
}
}  // namespace

void Database::setDurableWritesForTesting(bool durable) {
    durableWrites = durable;
}

void Database::setWalBoundForTesting(int pages) {
    walBound = pages;
}

Database::Database(const QString& path)
    : db_(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX) {
    db_.exec("PRAGMA foreign_keys = ON");
    // A commit appends to the write-ahead log and syncs it once, rather than syncing the rollback journal
    // and the database file several times; FULL keeps every commit durable. A library another process
    // holds open stays in its own mode (the switch needs the file to itself).
    try {
        db_.exec("PRAGMA journal_mode = WAL");
    } catch (const SQLite::Exception&) {
    }
    db_.exec(durableWrites ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF");
    // A book's pages stay in memory once read (SQLite's default keeps 2 MB): the timeline's dates lie
    // past each scene's text, so reading them walks every page of the book.
    db_.exec("PRAGMA cache_size = -65536");
    sqlite3_update_hook(db_.getHandle(), &forgetWrittenScene, nullptr);
    // Replaces SQLite's automatic checkpoint, which ran inside whichever save crossed its mark.
    sqlite3_wal_hook(db_.getHandle(), &Database::noteWalPages, this);
}

int Database::noteWalPages(void* self, sqlite3*, const char*, int pages) {
    auto* database = static_cast<Database*>(self);
    database->walPages_ = pages;
    // The bound keeps the log from growing without end when the owner never idles.
    if (pages >= walBound) database->checkpoint();
    return SQLITE_OK;
}

bool Database::checkpoint() {
    int logged = 0;
    int copied = 0;
    const int rc =
        sqlite3_wal_checkpoint_v2(db_.getHandle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // A reader still on older pages leaves them for the next checkpoint.
    if (rc == SQLITE_OK && copied >= logged) walPages_ = 0;
    return rc == SQLITE_OK;
}

SQLite::Statement& Database::kept(const QString& sql) {
    auto it = kept_.find(sql);
    if (it != kept_.end()) return **it;
    if (kept_.size() >= kKeptLimit) kept_.clear();
    return **kept_.insert(sql, std::make_shared<SQLite::Statement>(db_, sql.toStdString()));
}

void Database::executeKept(const QString& sql) {
    translatingSQLiteErrors([&] {
        SQLite::Statement& statement = kept(sql);
        Rewind rewind{statement};
        statement.exec();
    });
}

void Database::bind(SQLite::Statement& statement, const std::vector<SqlValue>& arguments) {
    int index = 1;
    for (const SqlValue& v : arguments) {
        if (std::holds_alternative<std::monostate>(v)) {
            statement.bind(index);
        } else if (auto i = std::get_if<qint64>(&v)) {
            statement.bind(index, static_cast<int64_t>(*i));
        } else if (auto d = std::get_if<double>(&v)) {
            statement.bind(index, *d);
        } else if (auto t = std::get_if<QString>(&v)) {
            // An empty text stays an empty text, never NULL.
            statement.bind(index, t->toStdString());
        } else if (auto b = std::get_if<QByteArray>(&v)) {
            static const char empty = 0;
            statement.bind(index, b->isEmpty() ? static_cast<const void*>(&empty) : b->constData(),
                           int(b->size()));
        }
        ++index;
    }
}

QString Database::quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

void Database::execute(const QString& sql, const std::vector<SqlValue>& arguments) {
    translatingSQLiteErrors([&] {
        if (arguments.empty()) {
            db_.exec(sql.toStdString());
            return;
        }
        SQLite::Statement& statement = kept(sql);
        Rewind rewind{statement};
        bind(statement, arguments);
        statement.exec();
    });
}

std::unique_ptr<SQLite::Statement> Database::prepare(const QString& sql,
                                                     const std::vector<SqlValue>& arguments) {
    return translatingSQLiteErrors([&] {
        auto statement = std::make_unique<SQLite::Statement>(db_, sql.toStdString());
        bind(*statement, arguments);
        return statement;
    });
}

SqlValue Database::scalar(const QString& sql, const std::vector<SqlValue>& arguments) {
    return translatingSQLiteErrors([&]() -> SqlValue {
        SQLite::Statement& statement = kept(sql);
        Rewind rewind{statement};
        bind(statement, arguments);
        if (!statement.executeStep()) return {};
        const SQLite::Column c = statement.getColumn(0);
        switch (c.getType()) {
            case SQLITE_INTEGER:
                return qint64(c.getInt64());
            case SQLITE_FLOAT:
                return c.getDouble();
            case SQLITE_TEXT:
                return QString::fromUtf8(c.getText(), c.getBytes());
            case SQLITE_BLOB:
                return QByteArray(static_cast<const char*>(c.getBlob()), c.getBytes());
            default:
                return {};
        }
    });
}

qint64 Database::lastInsertedRowId() const {
    return db_.getLastInsertRowid();
}

int Database::changes() const {
    return sqlite3_changes(db_.getHandle());
}

const QStringList& Database::columnsOf(const QString& table) {
    auto it = columnCache_.find(table);
    if (it != columnCache_.end()) return *it;
    QStringList columns;
    translatingSQLiteErrors([&] {
        SQLite::Statement statement(db_, QString(u"PRAGMA table_info(" + quoted(table) + u")").toStdString());
        while (statement.executeStep()) columns.append(QString::fromUtf8(statement.getColumn(1).getText()));
    });
    return *columnCache_.insert(table, columns);
}

const QStringList& Database::setNullReferencesOf(const QString& table) {
    auto it = referenceCache_.find(table);
    if (it != referenceCache_.end()) return *it;
    const SqlValue references = scalar(
        QStringLiteral(
            R"(SELECT group_concat("from" || char(31) || "table" || char(31) || coalesce("to", 'rowid'), )"
            R"(char(30)) FROM pragma_foreign_key_list(?1) WHERE upper("on_delete") = 'SET NULL' AND "id" )"
            R"(NOT IN (SELECT "id" FROM pragma_foreign_key_list(?1) WHERE "seq" > 0))"),
        {table});
    const auto* list = std::get_if<QString>(&references);
    return *referenceCache_.insert(table, list ? list->split(QChar(30)) : QStringList());
}

bool Database::tableExists(const QString& table) {
    const SqlValue v =
        scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    return !std::holds_alternative<std::monostate>(v);
}

void rethrowSQLite(const std::exception& e) {
    if (auto s = dynamic_cast<const SQLite::Exception*>(&e))
        throw SQLiteError(QString::fromUtf8(s->what()), s->getErrorCode(), s->getExtendedErrorCode());
    throw SQLiteError(QString::fromUtf8(e.what()), SQLITE_ERROR, SQLITE_ERROR);
}

}  // namespace quillory
