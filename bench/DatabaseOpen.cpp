#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"

using namespace quillory;

// Opening and migrating a brand-new library.
static void BM_OpenAndMigrateNewLibrary(benchmark::State& state) {
    Log::setSink([](const QString&) {});
    for (auto _ : state) {
        QTemporaryDir dir;
        auto manager = DatabaseManager::openAt(dir.path());
        benchmark::DoNotOptimize(manager.get());
    }
    Log::setSink({});
}
BENCHMARK(BM_OpenAndMigrateNewLibrary)->Unit(benchmark::kMillisecond);

QUILLORY_BENCHMARK_MAIN()
