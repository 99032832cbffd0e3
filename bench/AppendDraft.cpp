#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;

namespace {

// A book of 5 chapters of 20 formatted scenes, one of them 10,000 formatted words and open in the
// editor, and a plain draft of 2,000 words.
struct Library {
    Library() : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        bench::LibraryShape shape;
        shape.chapters = 5;
        shape.sceneContent = [](int words, int seed) {
            return SceneText::encode(*bench::formattedProse(words, seed));
        };
        const bench::BuiltBook book = bench::buildLibrary(*manager, shape);
        Scene target = *manager->fetchScene(book.sceneIds[2][10]);
        original = SceneText::encode(*bench::formattedProse(10000, 3));
        target.content = original;
        target = manager->saveScene(target);
        sceneId = *target.id;
        draft = bench::prose(2000, 11);
        vm = std::make_unique<ContentViewModel>(*manager);
        vm->selectManuscript(manager->fetchManuscript(*book.manuscript.id));
        vm->selectChapter(*manager->fetchChapter(target.chapterId));
        vm->selectScene(target);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    std::unique_ptr<ContentViewModel> vm;
    QString original;
    QString draft;
    qint64 sceneId = 0;
};

// One append as a drafted chapter, a script or an idea makes it: the stored text read and decoded,
// the draft added in the last character's format, the document encoded and saved with its
// bookkeeping, and the work the save posted. The scene is put back to its 10,000 words between runs.
void BM_AppendDraftToFormattedScene(benchmark::State& state) {
    bench::budget(state, 30);  // as opening a scene: ≤ 30 ms
    static Library lib;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene = *lib.manager->fetchScene(lib.sceneId);
        scene.content = lib.original;
        lib.manager->saveScene(scene);
        state.ResumeTiming();
        if (!lib.vm->assistant().appendTextToScene(lib.sceneId, lib.draft))
            state.SkipWithError("the append was refused");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_AppendDraftToFormattedScene)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(100)
    ->ComputeStatistics("p95", bench::percentile95)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
