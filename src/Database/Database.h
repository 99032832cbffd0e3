#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

#include "Models/RecordCoding.h"
#include "Platform/QuilloryError.h"

struct sqlite3;

namespace quillory {

// An SQLite failure (constraint, I/O, syntax) with SQLite's own message.
class SQLiteError : public QuilloryError {
  public:
    SQLiteError(const QString& message, int code, int extendedCode)
        : QuilloryError(message), code_(code), extendedCode_(extendedCode) {}
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }

  private:
    int code_;
    int extendedCode_;
};

// The open connection handed to read and write closures.
class Database {
  public:
    explicit Database(const QString& path);

    SQLite::Database& sqlite() { return db_; }

    // With arguments, or through executeKept, the statement stays prepared for the next run of the same
    // text; without arguments, `sql` may hold several statements.
    void execute(const QString& sql, const std::vector<SqlValue>& arguments = {});
    void executeKept(const QString& sql);
    std::unique_ptr<SQLite::Statement> prepare(const QString& sql,
                                               const std::vector<SqlValue>& arguments = {});
    // First column of the first row, or NULL (monostate) when there is no row.
    SqlValue scalar(const QString& sql, const std::vector<SqlValue>& arguments = {});
    qint64 lastInsertedRowId() const;
    int changes() const;

    // What the rows read through this connection held that read as their fields' defaults.
    DefaultedColumns& defaulted() { return defaulted_; }

    // Column names of a table as its schema declares them (cached until invalidated).
    const QStringList& columnsOf(const QString& table);
    bool tableExists(const QString& table);
    // A table's single-column references that a deletion sets to NULL, as "column\x1Ftable\x1Fkey"
    // (cached until invalidated).
    const QStringList& setNullReferencesOf(const QString& table);
    void invalidateSchemaCache() {
        columnCache_.clear();
        referenceCache_.clear();
        kept_.clear();
    }

    static void bind(SQLite::Statement& statement, const std::vector<SqlValue>& arguments);

    // Test processes skip fsync (their libraries are throwaway); never used by the application.
    static void setDurableWritesForTesting(bool durable);
    static QString quoted(const QString& identifier);

    // Pages a checkpoint copies into the database file, where SQLite's automatic one would stall
    // whichever commit crossed its mark: below `bound` the log waits for the owner's idle checkpoint.
    int walPages() const { return walPages_; }
    bool checkpoint();
    static void setWalBoundForTesting(int pages);

  private:
    static int noteWalPages(void* self, sqlite3* handle, const char* schema, int pages);
    SQLite::Statement& kept(const QString& sql);

    SQLite::Database db_;
    QHash<QString, QStringList> columnCache_;
    QHash<QString, QStringList> referenceCache_;
    // Finalized before the connection closes (declared after it).
    QHash<QString, std::shared_ptr<SQLite::Statement>> kept_;
    int walPages_ = 0;
    DefaultedColumns defaulted_;
};

// Turns SQLiteCpp's exceptions into SQLiteError so callers see one error family.
[[noreturn]] void rethrowSQLite(const std::exception& e);

template <class F>
auto translatingSQLiteErrors(F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const QuilloryError&) {
        throw;
    } catch (const SQLite::Exception& e) {
        rethrowSQLite(e);
    }
}

}  // namespace quillory
