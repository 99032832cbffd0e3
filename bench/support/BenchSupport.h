#pragma once

#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <vector>

namespace benchmark {
class State;
}

class QWidget;

namespace quillory::bench {

// Points HOME and the XDG folders at a throwaway folder and creates the Qt application object.
void initHermeticEnvironment(int& argc, char** argv);
// Destroys the Qt application object made by initHermeticEnvironment.
void endApplication();

// States the benchmark's budget in milliseconds beside its figure (the counter budget_ms); the
// benchmark's own comment says where the budget comes from.
void budget(benchmark::State& state, double milliseconds);

// Reads the application's spelling dictionary (on its worker) and waits for it; false when none.
bool loadSpelling();

// The scripts a writer's text may be in, for the benchmarks of each script's road.
enum class Script { latin, thai, devanagari, chinese };

// Words to build prose from: accented letters, curly quotes and dashes among plain words.
const QStringList& proseWords();
// The same in another script: Thai with its stacked vowels and tone marks, Devanagari with its
// conjuncts and vowel signs, Chinese letters. proseWords() for Latin.
const QStringList& proseWords(Script script);
// What goes between the `word`th word and the next: a space, or in Thai and Chinese (written without
// spaces between words) nothing, a space between phrases of six words.
QString wordSeparator(Script script, int word);
// `count` words of `script` as proseText() makes them.
QString proseText(Script script, int i, int count);
// The `i`th made-up name (two of proseWords()) and a text of `count` of them.
QString proseName(int i);
QString proseText(int i, int count);

// A scene as the editor stores it: paragraphs of 100 words of proseWords() with a change of formatting
// (bold, italic, underline, AI colour) every 12 words; `seed` varies words and formats.
std::unique_ptr<QTextDocument> formattedProse(int words, int seed = 0, Script script = Script::latin);

// Shows the view (1280 × 820) the first time without a window on screen, lets its events run, then
// paints one frame.
void showAndPaint(QWidget& view);

// Shows a card grid at a window's size (1100 × 900) with every batch of its cards laid out.
void showLaidOut(QWidget& view);

// One keystroke into `target` per iteration, a letter and a backspace in turn so that the text keeps
// its size, each timed up to the end of `paint`; the p50 and p95 in milliseconds become counters,
// and the p95 up to the key's layout, before `paint`, becomes laid_out_p95_ms.
void timeKeystrokes(benchmark::State& state, QWidget* target, const std::function<void()>& paint);

// The 95th percentile of the repetitions' times, for ComputeStatistics("p95", …).
double percentile95(const std::vector<double>& values);

}  // namespace quillory::bench

// The main of a benchmark program: the hermetic environment, then the registered benchmarks.
#define QUILLORY_BENCHMARK_MAIN()                               \
    int main(int argc, char** argv) {                           \
        ::quillory::bench::initHermeticEnvironment(argc, argv); \
        ::benchmark::Initialize(&argc, argv);                   \
        ::benchmark::RunSpecifiedBenchmarks();                  \
        ::benchmark::Shutdown();                                \
        ::quillory::bench::endApplication();                    \
        return 0;                                               \
    }
