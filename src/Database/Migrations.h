#pragma once

#include "Database/DatabaseMigrator.h"

namespace quillory {

// Registers the library schema's migrations, in order.
void registerLibraryMigrations(DatabaseMigrator& migrator);

}  // namespace quillory
