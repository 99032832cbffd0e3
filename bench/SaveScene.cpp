#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Models/WordCount.h"

using namespace quillory;

namespace {

// A 500,000-word library: one manuscript, 50 chapters of 20 scenes of 500 words, one of them
// grown to 5,000 words, optionally with automatic versions of every scene. Built once per variant.
// `parentIndexes` adds indexes the schema lacks, to show what they would change.
struct Library {
    Library(bool parentIndexes, int versionsPerScene) : manager(bench::openLibrary(dir.path())) {
        bench::LibraryShape shape;
        shape.versionsPerScene = versionsPerScene;
        const bench::BuiltBook book = bench::buildLibrary(*manager, shape);
        if (parentIndexes) {
            manager->writeTransaction([](Database& db) {
                db.execute(R"(CREATE INDEX "bench_scenes_chapter" ON "scenes"("chapter_id"))");
                db.execute(R"(CREATE INDEX "bench_chapters_manuscript" ON "chapters"("manuscript_id"))");
                db.execute(
                    R"(CREATE INDEX "bench_versions_scene" ON "scene_versions"("scene_id", "created_at"))");
            });
        }
        target = *manager->fetchScene(book.sceneIds[25][10]);
        target.content = bench::prose(5000, 3);
        target = manager->saveScene(target);
    }

    // Alternates between two texts so that every save really changes the row.
    Scene nextEdit() {
        Scene s = target;
        s.content = (++edits % 2) ? target.content + QStringLiteral(" more") : target.content;
        return s;
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    Scene target;
    int edits = 0;
};

Library& library(bool parentIndexes) {
    static Library plain(false, 0);
    if (!parentIndexes) return plain;
    static Library indexed(true, 0);
    return indexed;
}

// Ten automatic versions of every scene: 10,000 versions.
Library& libraryWithVersions(bool parentIndexes) {
    static Library plain(false, 10);
    if (!parentIndexes) return plain;
    static Library indexed(true, 10);
    return indexed;
}

// The whole save as the editor calls it: count, write, roll up, commit with the disk sync.
void BM_SaveScene(benchmark::State& state) {
    bench::budget(state, 3);  // ≤ 3 ms plus the commit's disk sync
    Library& lib = library(state.range(1) != 0);
    bench::setSynchronous(*lib.manager, state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(lib.manager->saveScene(lib.nextEdit()));
    bench::setSynchronous(*lib.manager, true);
}
BENCHMARK(BM_SaveScene)
    ->ArgNames({"sync", "parentIndexes"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The same save timed up to the COMMIT: it joins an enclosing transaction committed untimed.
void BM_SaveSceneBeforeCommit(benchmark::State& state) {
    bench::budget(state, 3);  // the save road's ≤ 3 ms
    Library& lib = library(state.range(0) != 0);
    for (auto _ : state) {
        double seconds = 0;
        lib.manager->writeTransaction([&](Database&) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(lib.manager->saveScene(lib.nextEdit()));
            seconds = double(timer.nsecsElapsed()) / 1e9;
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_SaveSceneBeforeCommit)
    ->ArgName("parentIndexes")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The automatic-version step that follows each editor save: latest version, a new automatic
// version, pruning to 50. Each call is its own transaction, as the editor makes them.
void BM_AutomaticVersionStep(benchmark::State& state) {
    bench::budget(state, 3);  // part of the save road's ≤ 3 ms
    Library& lib = libraryWithVersions(state.range(0) != 0);
    DatabaseManager& db = *lib.manager;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db.fetchLatestSceneVersion(*lib.target.id));
        SceneVersion version;
        version.sceneId = *lib.target.id;
        version.content = lib.nextEdit().content;
        version.wordCount = 5000;
        db.saveSceneVersion(version);
        db.pruneOldAutoSaves(*lib.target.id, 50);
    }
}
BENCHMARK(BM_AutomaticVersionStep)
    ->ArgName("parentIndexes")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// The part on the calling thread before the transaction.
void BM_WordCountOf5000Words(benchmark::State& state) {
    bench::budget(state, 1);  // part of the save road: ≤ 1 ms
    const QString text = bench::prose(5000, 3);
    for (auto _ : state) benchmark::DoNotOptimize(wordCount(DatabaseManager::plainText(text)));
}
BENCHMARK(BM_WordCountOf5000Words)->Unit(benchmark::kMicrosecond);

void printQueryPlans() {
    Library& lib = library(false);
    lib.manager->queue().read([](Database& db) {
        for (
            const char* sql :
            {R"(EXPLAIN QUERY PLAN SELECT COALESCE(SUM("word_count"), 0) FROM "scenes" WHERE "chapter_id" = 1)",
             R"(EXPLAIN QUERY PLAN SELECT COALESCE(SUM("word_count"), 0) FROM "chapters" WHERE "manuscript_id" = 1)",
             R"(EXPLAIN QUERY PLAN SELECT * FROM "scene_versions" WHERE "scene_id" = 1 ORDER BY "created_at" DESC LIMIT 1)"}) {
            auto statement = db.prepare(QString::fromLatin1(sql));
            while (statement->executeStep())
                std::fprintf(stderr, "plan: %s\n", statement->getColumn(3).getText());
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    bench::initHermeticEnvironment(argc, argv);
    benchmark::Initialize(&argc, argv);
    printQueryPlans();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
