#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextCursor>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"

namespace quillory {

// Only the view model's operations set the baseline; the measurement swaps it directly.
struct ContentViewModelTestAccess {
    static void setRewriteBaseline(ContentViewModel& vm, std::optional<SceneVersion> baseline) {
        vm.editor().setRewriteBaseline(std::move(baseline));
    }
};

}  // namespace quillory

using namespace quillory;
using Access = ContentViewModelTestAccess;

namespace {

// A 10,000-word formatted scene being rewritten, its editor showing the status bar and the frozen
// original beside the new draft, in a laptop-sized window.
struct RewrittenScene {
    RewrittenScene() : library(bench::openLibrary(folder.path())) {
        Log::setSink([](const QString&) {});
        bench::buildLibrary(*library, bench::formattedChapter(1, 10000));
        viewModel = std::make_unique<ContentViewModel>(*library);
        viewModel->loadInitialDataNow();
        viewModel->editor().beginRewrite(*viewModel->selectedScene());
        editor = new SceneEditorView(viewModel->editor(), *viewModel->selectedScene());
        window.setCentralWidget(editor);
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
        baseline = *viewModel->editor().rewriteBaseline();
    }

    QTemporaryDir folder;
    std::unique_ptr<DatabaseManager> library;
    std::unique_ptr<ContentViewModel> viewModel;
    QMainWindow window;
    SceneEditorView* editor;
    SceneVersion baseline;
};

// One keystroke in the middle of the new draft: the text change, its encoding, the word count and
// the bar's comparison with the original, and the repaint of the whole editor. Letters and
// backspaces alternate so that the draft keeps its size; the autosave waits.
void BM_RewriteKeystroke(benchmark::State& state) {
    // Measured with the whole editor repainted, the original's pane beside the draft's: a keystroke in
    // a 10,000-word scene including repaint, ≤ 8 ms. The key up to its layout (laid_out_p95_ms) holds
    // the keystroke's ≤ 2 ms p95 including layout.
    bench::budget(state, 8);
    RewrittenScene shown;
    HoverableTextView* text = shown.editor->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.setPosition(text->document()->characterCount() / 2);
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
    shown.editor->repaint();
    bench::timeKeystrokes(state, text, [&shown] { shown.editor->repaint(); });
}
BENCHMARK(BM_RewriteKeystroke)->Unit(benchmark::kMillisecond);

// The rewrite layout coming into an open editor: the original decoded and set in its pane, the bar
// built, and the editor painted.
void BM_OpenRewriteLayout(benchmark::State& state) {
    bench::budget(state, 30);  // as opening a scene: ≤ 30 ms
    RewrittenScene shown;
    for (auto _ : state) {
        state.PauseTiming();
        Access::setRewriteBaseline(*shown.viewModel, std::nullopt);
        QApplication::processEvents();
        state.ResumeTiming();
        Access::setRewriteBaseline(*shown.viewModel, shown.baseline);
        QApplication::processEvents();
        shown.editor->repaint();
    }
}
BENCHMARK(BM_OpenRewriteLayout)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
