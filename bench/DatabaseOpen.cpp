#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchLibrary.h"

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

using namespace quillory;

// Opening and migrating a brand-new library.
static void BM_OpenAndMigrateNewLibrary(benchmark::State& state) {
    bench::budget(state, 100);  // as the start-up load: ≤ 100 ms
    Log::setSink([](const QString&) {});
    for (auto _ : state) {
        QTemporaryDir dir;
        auto manager = DatabaseManager::openAt(dir.path());
        benchmark::DoNotOptimize(manager.get());
    }
    Log::setSink({});
}
BENCHMARK(BM_OpenAndMigrateNewLibrary)->Unit(benchmark::kMillisecond);

// The start-up integrity check (PRAGMA quick_check, off the GUI thread) of the 500,000-word library
// with a cast of 200 and three automatic versions of every scene.
static void BM_IntegrityCheck(benchmark::State& state) {
    bench::budget(state, 1000);  // off the GUI thread: ≤ 1 s
    QTemporaryDir dir;
    const auto library = bench::openLibrary(dir.path());
    bench::LibraryShape shape;
    shape.castSize = 200;
    shape.versionsPerScene = 3;
    bench::buildLibrary(*library, shape);
    for (auto _ : state) {
        const std::optional<QString> problem = library->integrityProblem();
        if (problem) state.SkipWithError(problem->toStdString().c_str());
    }
    state.counters["MB"] = double(QFileInfo(library->databasePath()).size()) / 1e6;
}
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);

QUILLORY_BENCHMARK_MAIN()
