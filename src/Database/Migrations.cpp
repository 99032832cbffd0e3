#include "Database/Migrations.h"

namespace quillory {

void registerLibraryMigrations(DatabaseMigrator&) {}

}  // namespace quillory
