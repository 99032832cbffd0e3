#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Shell/ChapterEditorView.h"
#include "Views/Shell/EditorView.h"

using namespace quillory;

namespace {

// Two 10,000-word formatted scenes in one chapter, the detail column shown in a window.
struct TwoScenes {
    TwoScenes() : library(bench::openLibrary(folder.path())) {
        Log::setSink([](const QString&) {});  // one line per save would drown the report
        const bench::BuiltBook book = bench::buildLibrary(*library, bench::formattedChapter(2, 10000));
        bench::loadSpelling();  // on by default; read once per run, before any switch is timed
        viewModel = std::make_unique<ContentViewModel>(*library);
        viewModel->loadInitialDataNow();
        for (qint64 id : book.sceneIds.first()) scenes.append(*library->fetchScene(id));
        detail = new EditorView(*viewModel);
        window.setCentralWidget(detail);
        window.resize(1000, 760);
        window.show();
        QApplication::processEvents();
    }
    // The other scene selected: the old editor stores its text and goes, the new one is built, loads
    // the scene and is painted.
    void switchScene() {
        viewModel->selectScene(scenes[next]);
        QApplication::processEvents();  // the page follows the selection on the next turn
        detail->repaint();
        next = 1 - next;
    }

    QTemporaryDir folder;
    std::unique_ptr<DatabaseManager> library;
    std::unique_ptr<ContentViewModel> viewModel;
    QList<Scene> scenes;
    QMainWindow window;
    EditorView* detail;
    int next = 0;
};

void BM_SelectAnotherScene(benchmark::State& state) {
    bench::budget(state, 30);  // switching scenes: ≤ 30 ms
    TwoScenes two;
    for (auto _ : state) two.switchScene();
}
BENCHMARK(BM_SelectAnotherScene)->Unit(benchmark::kMillisecond);

// The same with a word typed in the open scene just before: the switch stores it first (commits
// without disk syncs, so the figure is the program's own work).
void BM_SelectAnotherSceneAfterTyping(benchmark::State& state) {
    bench::budget(state, 30);  // switching scenes: ≤ 30 ms
    TwoScenes two;
    bench::setSynchronous(*two.library, false);
    for (auto _ : state) {
        state.PauseTiming();
        SceneEditorView* editor = two.detail->chapterEditorView()->sceneEditor();
        editor->editor()->textView()->insertPlainText(QStringLiteral("word "));
        state.ResumeTiming();
        two.switchScene();
    }
}
BENCHMARK(BM_SelectAnotherSceneAfterTyping)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
