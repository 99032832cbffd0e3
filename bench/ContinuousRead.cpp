#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Editor/ContinuousReadView.h"

using namespace quillory;

namespace {

// The reading sheet opened on the 500,000-word book and switched to "Whole Manuscript": the scene
// refresh, the sections, the word count and the text's first paint.
void BM_ReadWholeManuscript(benchmark::State& state) {
    bench::budget(state, 300);  // the whole book laid out, as its export: ≤ 300 ms
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    Log::setSink([](const QString&) {});
    bench::buildLibrary(*library);
    ContentViewModel viewModel(*library);
    viewModel.loadInitialDataNow();
    for (auto _ : state) {
        ContinuousReadView sheet(viewModel.editor());
        sheet.resize(900, 700);
        sheet.show();
        QApplication::processEvents();
        sheet.setScope(ContinuousReadView::Scope::manuscript);
        QApplication::processEvents();
        sheet.repaint();
        benchmark::DoNotOptimize(sheet.shownSections().size());
    }
}
BENCHMARK(BM_ReadWholeManuscript)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
