/*
 * Times the merge of a large source library into an empty one. The source is written once,
 * straight through SQL and as files in a temporary folder, then closed, and the merge reads it by
 * database path and image folder. Each pass gets a target library of its own, opened and removed
 * while the clock is stopped, so the measured time covers the merge alone. The scene count
 * returned by the merge is compared with the number written.
 */
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/ImportService.h"

using namespace quillory;

namespace {

// These sizes multiply to 1,000 scenes and 500,000 words. The check after the import follows them,
// but the target word count in the manuscript's SQL is a literal and has to be changed by hand.
constexpr int chapterCount = 20;
constexpr int scenesPerChapter = 50;
constexpr int wordsPerScene = 500;

QString sceneText(int scene) {
    QStringList words;
    words.reserve(wordsPerScene);
    // Each scene starts seven words further along a cycle of 997: scene 0 runs from word0 to
    // word499, scene 1 from word7 to word506. No word repeats within a scene, as 500 is below 997,
    // but scene 997 has the text of scene 0 again.
    for (int w = 0; w < wordsPerScene; ++w) words.append(QStringLiteral("word%1").arg((scene * 7 + w) % 997));
    return words.join(u' ');
}

// 1,000 scenes of 500 words (500,000 words), with a cast, places, world entries, outline and
// images around them.
void fillLibrary(DatabaseManager& library, const QString& imagesFolder) {
    const QString stamp = QStringLiteral("2024-03-05 10:00:00.000");
    library.queue().write([&](Database& db) {
        for (int i = 0; i < 100; ++i)
            db.execute(QStringLiteral(R"(INSERT INTO "characters" ("name", "description", "notes", "traits",
                "images", "created_at", "updated_at") VALUES (?, 'A person', '', '["brave"]', '[]', ?, ?))"),
                       {QStringLiteral("Character %1").arg(i), stamp, stamp});
        for (int i = 0; i < 50; ++i) {
            db.execute(
                QStringLiteral(R"(INSERT INTO "locations" ("name", "description", "notes", "created_at",
                "updated_at") VALUES (?, 'A place', '', ?, ?))"),
                {QStringLiteral("Location %1").arg(i), stamp, stamp});
            db.execute(
                QStringLiteral(R"(INSERT INTO "world_items" ("name", "category", "definition", "content",
                "created_at", "updated_at") VALUES (?, 'Lore', '', 'Told by the old.', ?, ?))"),
                {QStringLiteral("Entry %1").arg(i), stamp, stamp});
        }
        // The relationships form a ring: i = 0 links 1 to 2, and i = 99 links 100 back to 1. This
        // counts on the characters above having ids 1 to 100, so the library must be empty at the
        // start.
        for (int i = 0; i < 100; ++i)
            db.execute(QStringLiteral(R"(INSERT INTO "relationships" ("character_a_id", "character_b_id",
                "relationship_type", "description", "status", "created_at", "updated_at")
                VALUES (?, ?, 'Friend', '', 'Active', ?, ?))"),
                       {qint64(i + 1), qint64((i + 1) % 100 + 1), stamp, stamp});
        db.execute(QStringLiteral(R"(INSERT INTO "manuscripts" ("title", "description", "genre",
            "target_word_count", "structure_template", "status", "created_at", "updated_at")
            VALUES ('Long Book', '', 'Fantasy', 500000, 'three_act', 'planning', ?, ?))"),
                   {stamp, stamp});
        const qint64 manuscript = db.lastInsertedRowId();
        int scene = 0;
        for (int c = 0; c < chapterCount; ++c) {
            db.execute(QStringLiteral(R"(INSERT INTO "chapters" ("manuscript_id", "title", "summary",
                "chapter_order", "word_count", "status", "created_at", "updated_at")
                VALUES (?, ?, '', ?, ?, 'draft', ?, ?))"),
                       {manuscript, QStringLiteral("Chapter %1").arg(c), qint64(c),
                        qint64(scenesPerChapter * wordsPerScene), stamp, stamp});
            // Read before the outline item is inserted, since that insert changes the last row id
            // and the scenes below need the chapter's.
            const qint64 chapter = db.lastInsertedRowId();
            db.execute(QStringLiteral(R"(INSERT INTO "outline_items" ("manuscript_id", "title", "synopsis",
                "type", "tension", "order_index", "linked_chapter_id") VALUES (?, ?, '', 'chapter', 'medium', ?, ?))"),
                       {manuscript, QStringLiteral("Beat %1").arg(c), qint64(c), chapter});
            // The scene number runs on across chapters while the order restarts: chapter 1 opens
            // with scene 50 at order 0.
            for (int s = 0; s < scenesPerChapter; ++s, ++scene)
                db.execute(
                    QStringLiteral(R"(INSERT INTO "scenes" ("chapter_id", "title", "content", "summary",
                    "purpose", "conflict", "pov_character_id", "scene_order", "word_count", "status", "beats",
                    "created_at", "updated_at") VALUES (?, ?, ?, '', '', '', ?, ?, ?, 'draft', '[]', ?, ?))"),
                    {chapter, QStringLiteral("Scene %1").arg(scene), sceneText(scene),
                     qint64(scene % 100 + 1), qint64(s), qint64(wordsPerScene), stamp, stamp});
        }
    });
    QDir().mkpath(imagesFolder);
    for (int i = 0; i < 20; ++i) {
        QFile image(QDir(imagesFolder).filePath(QStringLiteral("image-%1.jpg").arg(i)));
        // Filler bytes, a different value for each file, not picture data; no row written above
        // names these files.
        if (image.open(QIODevice::WriteOnly)) image.write(QByteArray(50 * 1024, char(i)));
    }
}

// Importing a 500,000-word library into a new library, images included.
void BM_ImportLibrary(benchmark::State& state) {
    bench::budget(state, 2000);  // import of the 500,000-word library: ≤ 2 s
    Log::setSink([](const QString&) {});
    QTemporaryDir sourceFolder;
    const QString images = QDir(sourceFolder.path()).filePath(QStringLiteral("Images"));
    // The manager is a temporary, destroyed at the end of this statement, so the source is closed
    // before the first merge opens it by path.
    fillLibrary(*DatabaseManager::openAt(sourceFolder.path()), images);
    const QString database = QDir(sourceFolder.path()).filePath(QStringLiteral("quillory.db"));

    for (auto _ : state) {
        state.PauseTiming();
        auto targetFolder = std::make_unique<QTemporaryDir>();
        auto target = DatabaseManager::openAt(targetFolder->path());
        state.ResumeTiming();

        const ImportService::Summary summary = ImportService::merge(*target, database, images);
        benchmark::DoNotOptimize(summary.scenes);

        state.PauseTiming();
        if (summary.scenes != chapterCount * scenesPerChapter)
            state.SkipWithError("not every scene was imported");
        // The library is closed before its folder is deleted, as some platforms refuse to remove
        // open files.
        target.reset();
        targetFolder.reset();
        state.ResumeTiming();
    }
    Log::setSink({});
}
// A fixed count keeps the benchmark library from calling the function again with growing counts,
// which would refill the source each time.
BENCHMARK(BM_ImportLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
