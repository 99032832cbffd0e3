#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextCursor>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"

using namespace quillory;

namespace {

// A 10,000-word formatted scene open in focus mode, in a laptop-sized window.
struct FocusedScene {
    FocusedScene() : library(bench::openLibrary(folder.path())) {
        Log::setSink([](const QString&) {});
        bench::buildLibrary(*library, bench::formattedChapter(1, 10000));
        viewModel = std::make_unique<ContentViewModel>(*library);
        viewModel->loadInitialDataNow();
        viewModel->setIsFocusMode(true);
        focus = new FocusModeView(viewModel->editor(), 1280);
        window.setCentralWidget(focus);
        window.resize(1280, 800);
        window.show();
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    std::unique_ptr<DatabaseManager> library;
    std::unique_ptr<ContentViewModel> viewModel;
    QMainWindow window;
    FocusModeView* focus;
};

// One keystroke in the middle of the scene: the text change, its encoding, the word count of the
// bottom bar and the repaint. Letters and backspaces alternate so that the scene keeps its size; the
// autosave waits, as it does while the writer types.
void BM_FocusKeystroke(benchmark::State& state) {
    bench::budget(state, 2);  // a keystroke ≤ 2 ms p95 including layout
    FocusedScene shown;
    HoverableTextView* text = shown.focus->editor()->textView();
    QTextCursor cursor(text->document());
    cursor.setPosition(text->document()->characterCount() / 2);
    text->setTextCursor(cursor);
    text->ensureCursorVisible();
    text->viewport()->repaint();

    bench::timeKeystrokes(state, text, [&shown] { shown.focus->repaint(); });
    state.counters["words"] = double(shown.focus->wordCount());
}
BENCHMARK(BM_FocusKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
