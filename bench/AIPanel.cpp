#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/KeychainStore.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/AI/AIPanelView.h"

using namespace quillory;

namespace {

// The 500,000-word book (50 chapters of 20 formatted scenes of 500 words), open in a workspace whose
// AI service has a key that no request will ever use.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        bench::LibraryShape shape;
        shape.sceneContent = [](int words, int seed) {
            return SceneText::encode(*bench::formattedProse(words, seed));
        };
        built = bench::buildLibrary(*manager, shape);
        config.setSelectedProvider(AIConfiguration::AIProvider::openai);
        config.setOpenAIAPIKey(QStringLiteral("sk-bench"));
        config.saveConfiguration();
        vm = std::make_unique<ContentViewModel>(*manager, &ai);
        vm->selectManuscript(built.manuscript);
        vm->selectChapter(built.chapters.at(20));
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    QTemporaryDir aiFolder;
    AIConfiguration config{std::make_shared<InMemoryKeychainStore>()};
    AICustomizerManager customizer{aiFolder.path()};
    AIService ai{config, customizer};
    std::unique_ptr<ContentViewModel> vm;
};

Book& book() {
    static Book b;
    return b;
}

// The chat's context with nothing remembered: every scene read and its RTF decoded.
void BM_ChatContextCold(benchmark::State& state) {
    bench::budget(state, 300);  // the whole book decoded, as an export of it: ≤ 300 ms
    Book& b = book();
    qsizetype size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneTextCache::shared().clear();
        state.ResumeTiming();
        size = b.vm->assistant().chatContext().fullManuscriptText.size();
    }
    state.counters["chars"] = double(size);
}
BENCHMARK(BM_ChatContextCold)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// The same once the plain texts are remembered: the reads and the joining.
void BM_ChatContextWarm(benchmark::State& state) {
    bench::budget(state, 50);  // held texts joined: ≤ 50 ms
    Book& b = book();
    (void)b.vm->assistant().chatContext();
    for (auto _ : state) benchmark::DoNotOptimize(b.vm->assistant().chatContext());
}
BENCHMARK(BM_ChatContextWarm)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A mode switch of the open panel: the old tool goes, the new one is built, laid out and painted.
void BM_PanelModeSwitch(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book& b = book();
    b.vm->setShowAIPanel(true);
    AIPanelView panel(*b.vm);
    panel.resize(380, 820);
    panel.show();
    QApplication::processEvents();
    bool chat = false;
    for (auto _ : state) {
        b.vm->setAiPanelMode(chat ? ContentViewModel::AIPanelMode::chat
                                  : ContentViewModel::AIPanelMode::assistant);
        QApplication::processEvents();  // the panel follows the mode on the next turn
        panel.repaint();
        chat = !chat;
    }
}
BENCHMARK(BM_PanelModeSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
