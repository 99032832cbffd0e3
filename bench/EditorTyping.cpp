#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "Platform/SceneText.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"

using namespace quillory;

namespace {

const QString& storedScene(int seed) {
    static const QString scenes[2] = {SceneText::encode(*bench::formattedProse(10000, 0)),
                                      SceneText::encode(*bench::formattedProse(10000, 1))};
    return scenes[seed];
}

// An editor the size of a laptop window's text area, shown offscreen, bound as its owner binds it,
// with spelling marks when asked.
struct ShownEditor {
    explicit ShownEditor(bool dark, bool spelling = false) {
        if (dark) editor.setForcedTextColor(QColor::fromRgbF(0.925f, 0.875f, 0.785f));
        if (spelling) bench::loadSpelling();
        controller.applySpellCheck(spelling);
        editor.resize(900, 700);
        editor.show();
        QObject::connect(&editor, &RichTextEditor::storedTextEdited, &editor,
                         [this](const QString& text) { editor.setStoredText(text); });
    }
    void paint() { editor.textView()->viewport()->repaint(); }
    RichTextEditor editor{nullptr};
    RichTextController controller{&editor};
};

// Opening a 10,000-word formatted scene: decode, style, show and paint the first screen. Arg 1: with
// spelling marks.
void BM_EditorLoadScene(benchmark::State& state) {
    bench::budget(state, 15);  // a 10,000-word scene opened with spelling marks: ≤ 15 ms
    ShownEditor shown(false, state.range(0) == 1);
    int seed = 0;
    for (auto _ : state) {
        shown.editor.setStoredText(storedScene(seed));
        shown.paint();
        seed = 1 - seed;
    }
}
BENCHMARK(BM_EditorLoadScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke in the middle of the scene: the text change, its encoding, the owner's echo and the
// repaint. Letters and backspaces alternate so that the scene keeps its size. Arg 1: dark (forced ink);
// 2: spelling marks.
void BM_EditorKeystroke(benchmark::State& state) {
    bench::budget(state, 2);  // a keystroke ≤ 2 ms p95 including layout
    ShownEditor shown(state.range(0) == 1, state.range(0) == 2);
    shown.editor.setStoredText(storedScene(0));
    QTextCursor cursor(shown.editor.textView()->document());
    cursor.setPosition(shown.editor.textView()->document()->characterCount() / 2);
    shown.editor.textView()->setTextCursor(cursor);
    shown.editor.textView()->ensureCursorVisible();
    shown.paint();

    int answers = 0;
    QObject::connect(&shown.editor, &RichTextEditor::storedTextEdited, [&answers] { ++answers; });
    bench::timeKeystrokes(state, shown.editor.textView(), [&shown] { shown.paint(); });
    state.counters["answers"] = answers;
}
BENCHMARK(BM_EditorKeystroke)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
