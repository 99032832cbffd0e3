#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "Database/DatabaseQueue.h"
#include "Platform/QuilloryError.h"

namespace quillory {

// A library whose applied migrations include one this version does not know: a newer version
// wrote it, and this one must not write to it.
class NewerLibraryError : public QuilloryError {
  public:
    explicit NewerLibraryError(const QString& identifier)
        : QuilloryError(QStringLiteral("The library was written by a newer version of Quillory (its "
                                       "migration \"%1\" is unknown to this version). Update Quillory "
                                       "to open it; the library has not been changed.")
                            .arg(identifier)) {}
};

// Named migrations applied once each, in registration order. Applied identifiers are recorded
// in "grdb_migrations" (the table name libraries written on the original platform use).
class DatabaseMigrator {
  public:
    using Migration = std::function<void(Database&)>;

    static constexpr const char* migrationsTable = "grdb_migrations";

    void registerMigration(const QString& identifier, Migration migration);
    QStringList identifiers() const;

    // Each pending migration runs in its own transaction with foreign keys suspended and
    // checked before commit. The first failure rolls back and stops; its error propagates.
    void migrate(DatabaseQueue& queue) const;

    // Applied identifiers in the order they were applied; empty when the table is missing.
    static QStringList appliedIdentifiers(Database& db);
    // Throws NewerLibraryError when `applied` holds an identifier this migrator does not register.
    void refuseUnknown(const QStringList& applied) const;

  private:
    struct Entry {
        QString identifier;
        Migration migration;
    };
    std::vector<Entry> migrations_;
};

}  // namespace quillory
