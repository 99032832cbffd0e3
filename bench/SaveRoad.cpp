#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "SyncCounter.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;

namespace {

int commits = 0;

// A library of `chapters` chapters of 20 formatted scenes of 500 words, one scene grown to 5,000
// formatted words and open in the editor. Built once per size.
struct Library {
    explicit Library(int chapters) : manager((bench::installSyncCounter(), bench::openLibrary(dir.path()))) {
        Log::setSink([](const QString&) {});  // one line per save would drown the report
        bench::LibraryShape shape;
        shape.chapters = chapters;
        shape.sceneContent = [](int words, int seed) {
            return SceneText::encode(*bench::formattedProse(words, seed));
        };
        const bench::BuiltBook book = bench::buildLibrary(*manager, shape);
        Scene target = *manager->fetchScene(book.sceneIds[chapters / 2][10]);
        texts[0] = SceneText::encode(*bench::formattedProse(5000, 7));
        texts[1] = texts[0].left(texts[0].size() - 8) + QStringLiteral("ABCD") + texts[0].right(8);
        target.content = texts[0];
        target = manager->saveScene(target);
        sceneId = *target.id;
        vm = std::make_unique<ContentViewModel>(*manager, nullptr, [this] { return moment; });
        vm->selectManuscript(manager->fetchManuscript(*book.manuscript.id));
        vm->selectChapter(*manager->fetchChapter(target.chapterId));
        vm->selectScene(target);
        manager->queue().read([](Database& db) {
            sqlite3_commit_hook(
                db.sqlite().getHandle(),
                [](void*) {
                    ++commits;
                    return 0;
                },
                nullptr);
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContentViewModel> vm;
    QString texts[2];
    qint64 sceneId = 0;
    int edits = 0;
    QDateTime moment = QDateTime::currentDateTimeUtc();
};

Library& library(int chapters) {
    static std::map<int, std::unique_ptr<Library>> built;
    auto& lib = built[chapters];
    if (!lib) lib = std::make_unique<Library>(chapters);
    return *lib;
}

// One autosave as the editor makes it: the save with its bookkeeping and version rule, then the
// work items it posted (selection, totals, the writing-activity row). `secondsApart` is the pause
// between saves: 0 writes the scene only, 2 adds the activity row, 301 an automatic version and its
// pruning as well (every commit there is).
void BM_SaveSceneContent(benchmark::State& state) {
    bench::budget(state, 3);  // the save road of a 5,000-word scene: ≤ 3 ms plus the commits' disk syncs
    Library& lib = library(int(state.range(1)));
    const qint64 step = state.range(2);
    bench::setSynchronous(*lib.manager, state.range(0) != 0);
    const int before = commits;
    const long syncsBefore = bench::syncCount();
    int saves = 0;
    for (auto _ : state) {
        lib.moment = lib.moment.addSecs(step);
        lib.vm->saveSceneContent(lib.sceneId, lib.texts[++lib.edits % 2]);
        QCoreApplication::processEvents();
        ++saves;
    }
    state.counters["commitsPerSave"] = double(commits - before) / saves;
    state.counters["syncsPerSave"] = double(bench::syncCount() - syncsBefore) / saves;
    bench::setSynchronous(*lib.manager, true);
}
BENCHMARK(BM_SaveSceneContent)
    ->ArgNames({"sync", "chapters", "secondsApart"})
    ->Args({1, 50, 0})
    ->Args({1, 50, 301})
    ->Args({0, 50, 0})
    ->Args({0, 50, 2})
    ->Args({0, 50, 301})
    ->Args({0, 5, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", bench::percentile95)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
