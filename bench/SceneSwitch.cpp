#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/EditorView.h"

using namespace quillory;

namespace {

// Selecting the other of two 10,000-word formatted scenes in the chapter page: the old editor stores
// its text and goes, the new one is built, loads the scene and is painted.
void BM_SelectAnotherScene(benchmark::State& state) {
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    bench::LibraryShape shape;
    shape.chapters = 1;
    shape.scenesPerChapter = 2;
    shape.wordsPerScene = 10000;
    shape.sceneContent = [](int words, int seed) {
        return SceneText::encode(*bench::formattedProse(words, seed % 2));
    };
    const bench::BuiltBook book = bench::buildLibrary(*library, shape);
    ContentViewModel viewModel(*library);
    viewModel.loadInitialDataNow();
    QList<Scene> scenes;
    for (qint64 id : book.sceneIds.first()) scenes.append(*library->fetchScene(id));

    QMainWindow window;
    auto* detail = new EditorView(viewModel);
    window.setCentralWidget(detail);
    window.resize(1000, 760);
    window.show();
    QApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        viewModel.selectScene(scenes[next]);
        QApplication::processEvents();  // the page follows the selection on the next turn
        detail->repaint();
        next = 1 - next;
    }
}
BENCHMARK(BM_SelectAnotherScene)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
