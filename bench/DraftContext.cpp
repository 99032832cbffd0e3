#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/KeychainStore.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/AIArea.h"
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
        vm->selectManuscript(built.manuscript);
        vm->selectChapter(built.chapters.at(kChapter - 1));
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

// The stored texts of the 780 scenes of the 39 chapters before chapter 40 (390,000 words).
const QStringList& earlierScenes() {
    static const QStringList texts = [] {
        Book& b = book();
        QStringList list;
        for (int c = 0; c < kChapter - 1; ++c)
            for (const qint64 id : b.built.sceneIds.at(c)) list.append(b.manager->fetchScene(id)->content);
        return list;
    }();
    return texts;
}

// What decoding costs when nothing is remembered: every earlier scene's RTF read anew.
void BM_DecodeEarlierScenes(benchmark::State& state) {
    bench::budget(state, 300);  // the book decoded, as its export: ≤ 300 ms
    const QStringList& texts = earlierScenes();
    for (auto _ : state)
        for (const QString& stored : texts) benchmark::DoNotOptimize(SceneText::plainText(stored));
}
BENCHMARK(BM_DecodeEarlierScenes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The drafting context of chapter 40 as the workspace gathers it: the reads, and each scene's plain
// text, decoded once per stored text and remembered (so from the second run on, read back).
void BM_PriorChapters(benchmark::State& state) {
    bench::budget(state, 50);  // held texts gathered: ≤ 50 ms
    Book& b = book();
    const qint64 order = b.built.chapters.at(kChapter - 1).chapterOrder;
    qsizetype size = 0;
    for (auto _ : state)
        size = ManuscriptText::priorChapters(*b.manager, *b.built.manuscript.id, order).size();
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_PriorChapters)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A draft request of chapter 40 up to the moment it is sent: the gathering above, then the service's
// prompt (the first 1,000,000 characters of the context).
//
// These runs allocate and free megabytes; glibc's heap trimming then makes single runs swing several
// times over. For steady numbers run with
// GLIBC_TUNABLES=glibc.malloc.trim_threshold=2000000000:glibc.malloc.mmap_threshold=2000000000
void BM_DraftRequestOfChapter40(benchmark::State& state) {
    bench::budget(state, 100);  // before a request leaves: ≤ 100 ms
    Book& b = book();
    Log::setSink([](const QString&) {});
    const std::unique_ptr<ContentViewModel> vm = b.workspace();
    for (auto _ : state) benchmark::DoNotOptimize(vm->assistant().draftChapter({}, {}, {}));
    Log::setSink({});
}
BENCHMARK(BM_DraftRequestOfChapter40)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
