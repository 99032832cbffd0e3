#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/KeychainStore.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ManuscriptText.h"

using namespace quillory;

namespace {

constexpr int kChapter = 40;

// The 500,000-word book (50 chapters of 20 scenes of 500 words) of formatted scenes, and an AI service
// without a key, so that a draft request fails at once after its context is gathered and its prompt built.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        bench::LibraryShape shape;
        shape.sceneContent = [](int words, int seed) {
            return SceneText::encode(*bench::formattedProse(words, seed));
        };
        built = bench::buildLibrary(*manager, shape);
    }

    // A workspace with the book and its chapter 40 open.
    std::unique_ptr<ContentViewModel> workspace() {
        auto vm = std::make_unique<ContentViewModel>(*manager, &ai);
        vm->setSelectedManuscript(built.manuscript);
        vm->setSelectedChapter(built.chapters.at(kChapter - 1));
        return vm;
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    QTemporaryDir aiFolder;
    AIConfiguration config{std::make_shared<InMemoryKeychainStore>()};
    AICustomizerManager customizer{aiFolder.path()};
    AIService ai{config, customizer};
};

Book& book() {
    static Book b;
    return b;
}

// The text of the 39 chapters before chapter 40 (780 scenes, 390,000 words) with every scene decoded
// (`decode` 1), and the same reads and joins with nothing decoded (`decode` 0): the difference is the
// share of decoding.
void BM_PriorChapters(benchmark::State& state) {
    Book& b = book();
    const qint64 order = b.built.chapters.at(kChapter - 1).chapterOrder;
    const bool decode = state.range(0) != 0;
    const auto text = [decode](const Scene& s) {
        return decode ? ContentViewModel::decodePlainText(s.content) : QString();
    };
    qsizetype size = 0;
    for (auto _ : state)
        size = ManuscriptText::priorChapters(*b.manager, *b.built.manuscript.id, order, text).size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_PriorChapters)
    ->ArgName("decode")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A draft request of chapter 40 up to the moment it is sent: the workspace's gathering, then the
// service's prompt. `repeat` 0: the first request of a workspace; 1: a later one, the scenes unchanged,
// so nothing is decoded again.
//
// These runs allocate and free megabytes; glibc's heap trimming then makes single runs swing several
// times over. For steady numbers run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=2000000000:glibc.malloc.mmap_threshold=2000000000
void BM_DraftRequestOfChapter40(benchmark::State& state) {
    Book& b = book();
    Log::setSink([](const QString&) {});
    std::unique_ptr<ContentViewModel> reused = b.workspace();
    if (state.range(0)) reused->draftChapter({}, {}, {});
    for (auto _ : state) {
        std::unique_ptr<ContentViewModel> fresh;
        if (!state.range(0)) {
            state.PauseTiming();
            fresh = b.workspace();
            state.ResumeTiming();
        }
        QFuture<QString> request = (fresh ? fresh : reused)->draftChapter({}, {}, {});
        benchmark::DoNotOptimize(request);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    Log::setSink({});
}
BENCHMARK(BM_DraftRequestOfChapter40)
    ->ArgName("repeat")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
