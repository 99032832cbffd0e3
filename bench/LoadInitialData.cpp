#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;

namespace {

// The 500,000-word book with a cast of 200 and as many places, relationships and world entries.
struct Library {
    Library() : manager(bench::openLibrary(dir.path())) {
        bench::LibraryShape shape;
        shape.castSize = 200;
        bench::buildLibrary(*manager, shape);
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
};

Library& library() {
    static Library instance;
    return instance;
}

// The load after its pause, as the main window's first showing runs it (`reload` 0) and as an
// import runs it again with the book already selected (`reload` 1: its lists are read twice).
void BM_LoadInitialData(benchmark::State& state) {
    bench::budget(state, 100);  // the start-up load: ≤ 100 ms
    DatabaseManager& db = *library().manager;
    Log::setSink([](const QString&) {});
    ContentViewModel reused(db);
    for (auto _ : state) {
        if (state.range(0)) {
            reused.loadInitialDataNow();
        } else {
            ContentViewModel fresh(db);
            fresh.loadInitialDataNow();
            benchmark::DoNotOptimize(fresh.selectedScene());
        }
    }
    Log::setSink({});
    if (!reused.selectedScene() && state.range(0)) state.SkipWithError("nothing selected");
}
BENCHMARK(BM_LoadInitialData)
    ->ArgName("reload")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
