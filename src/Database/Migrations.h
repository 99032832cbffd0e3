#pragma once

#include <cstddef>
#include <span>

#include "Database/DatabaseMigrator.h"

namespace quillory {

// One step of the library schema. Identifiers are opaque and recorded in every library file,
// so they never change once released.
struct LibraryMigration {
    const char* identifier;
    void (*apply)(Database& db);
};

// The library schema's migrations, in registration order.
std::span<const LibraryMigration> libraryMigrations();

// Registers the library schema's migrations, in order.
void registerLibraryMigrations(DatabaseMigrator& migrator);

// Registers only the first `count` of them: the layout an older program version wrote.
void registerLibraryMigrations(DatabaseMigrator& migrator, std::size_t count);

}  // namespace quillory
