/*
 * Alters a library's layout so that one migration must fail, then checks what opening the library
 * leaves behind. Each parameterised case builds a file with prepareFile, reopens it with the full
 * set of migrations, expects an SQLiteError and then compares the recorded identifiers with those
 * that precede the failing migration. A death test drives the same failure through the shared
 * instance, where the process exits instead of throwing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "Platform/AppPaths.h"
#include "Schema/SchemaTestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A library file changed outside the program, so that one migration fails on it.
struct FailureCase {
    const char* name;
    const char* appliedBefore;  // the layout the file had, empty for a file with no migrations
    const char* outsideChange;
    const char* failing;  // the migration that fails
    const char* error;
    const char* columnRolledBack;  // table.column the failing migration had added before it failed
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

const FailureCase failureCases[] = {
    {"TableOfAPlainCreateExists", "", R"(CREATE TABLE "technologies" ("id" INTEGER PRIMARY KEY))",
     "v19_technology", R"(table "technologies" already exists)", nullptr},
    {"UnconditionalColumnExists", "v10_world_items",
     R"(ALTER TABLE "scenes" ADD COLUMN "story_sort_key" INTEGER)", "v10_scene_story_date",
     "duplicate column name: story_sort_key", "scenes.story_date_label"},
    {"BackfillLosesItsConflictTarget", "v25_scene_comments", R"(DROP INDEX "writing_sessions_date_ms")",
     "v26_session_revision_tracking",
     "ON CONFLICT clause does not match any PRIMARY KEY or UNIQUE constraint",
     "writing_sessions.words_revised"},
};

void prepareFile(const QString& folder, const FailureCase& c) {
    // Only the first character is tested, so appliedBefore has to be an empty string, not null,
    // when no migration is wanted.
    DatabaseMigrator migrator = *c.appliedBefore ? migratorThrough(c.appliedBefore) : DatabaseMigrator();
    DatabaseManager::openAt(folder, migrator)->writeTransaction([&](Database& db) {
        db.execute(c.outsideChange);
    });
}

QStringList identifiersBefore(const QString& failing) {
    const QStringList all = DatabaseManager::migrator().identifiers();
    // For a name that is not registered, indexOf gives -1 and mid then returns the whole list, so
    // a misspelt case fails the comparison.
    return all.mid(0, all.indexOf(failing));
}

class FailingMigration : public testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(FailingMigration, RollsBackAndStopsTheLaterOnes) {
    const FailureCase& c = GetParam();
    QTemporaryDir dir;
    prepareFile(dir.path(), c);
    LogCapture log;
    try {
        DatabaseManager::openAt(dir.path());
        // FAIL returns from the test body, so the file is inspected only after the expected
        // exception.
        FAIL() << "opening succeeded";
    } catch (const SQLiteError& e) {
        EXPECT_TRUE(e.message().contains(c.error)) << e.what();
    }
    EXPECT_FALSE(log.contains(QStringLiteral("✅ Migrated: ") + c.failing));
    EXPECT_FALSE(log.contains("✅ Database initialized"));

    // Reads through a plain queue, because openAt would try the failing migration again and throw.
    DatabaseQueue queue(dir.path() + "/quillory.db");
    queue.read([&](Database& db) {
        // The migrations before it stay applied, including those of this run; none after it ran.
        EXPECT_EQ(DatabaseMigrator::appliedIdentifiers(db), identifiersBefore(c.failing));
        if (c.columnRolledBack) {
            // "scenes.story_date_label" splits into table and column; the column's absence shows
            // that the failed migration was undone as a whole.
            const QStringList parts = QString(c.columnRolledBack).split(u'.');
            EXPECT_FALSE(db.columnsOf(parts[0]).contains(parts[1]));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Migrations, FailingMigration, testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MigrationsDeathTest, StartUpStopsWithTheError) {
    prepareFile(AppPaths::libraryFolder(), failureCases[0]);
    // The call runs in a child process, so its exit does not end the test run.
    EXPECT_EXIT(DatabaseManager::shared(), testing::ExitedWithCode(1),
                R"(Failed to initialize database: table "technologies" already exists)");
}
