#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/SceneText.h"
#include "ViewModels/CastArea.h"
#include "Views/Editor/CharacterNameLinks.h"
#include "Views/Editor/CharacterNames.h"
#include "Views/Editor/RichTextEditor.h"

using namespace quillory;

namespace {

constexpr int kWords = 10000;
constexpr int kCast = 200;

QString capitalised(const QString& word) {
    return word.left(1).toUpper() + word.mid(1);
}

// 200 characters: half with one name, half with a first and a last name.
QList<Character> cast() {
    const QStringList& words = bench::proseWords();
    QList<Character> characters;
    for (int i = 0; i < kCast; ++i) {
        Character c;
        c.id = i + 1;
        c.name = capitalised(words.at(i % words.size())) + QString::number(i);
        if (i % 2) c.name += u' ' + capitalised(words.at((i * 7 + 3) % words.size()));
        characters.append(c);
    }
    return characters;
}

// 10,000 words of prose in paragraphs of 100, a character's name every 20 words.
QString sceneText(const QList<Character>& characters) {
    const QStringList& words = bench::proseWords();
    QString text;
    for (int i = 0; i < kWords; ++i) {
        if (i > 0) text += i % 100 ? u' ' : u'\n';
        text += i % 20 == 10 ? characters.at((i / 20) % characters.size()).name
                             : words.at((i * 31 + 7) % words.size());
    }
    return text;
}

// The scan of one pass as typing makes them: the cast's expression (compiled once) run over the text.
void BM_NamePassScan(benchmark::State& state) {
    bench::budget(state, 2);  // runs after typing: within a keystroke's ≤ 2 ms
    const QList<Character> characters = cast();
    const QString text = sceneText(characters);
    qsizetype marks = 0;
    for (auto _ : state) marks = findCharacterNames(text, characters).size();
    state.counters["marks"] = double(marks);
}
BENCHMARK(BM_NamePassScan)->Unit(benchmark::kMillisecond);

// The first pass after a name changed: the expression compiled again, then run.
void BM_NamePassAfterRename(benchmark::State& state) {
    bench::budget(state, 8);  // once per rename: ≤ 8 ms
    QList<Character> characters = cast();
    const QString text = sceneText(characters);
    const QString name = characters.first().name;
    bool renamed = false;
    for (auto _ : state) {
        renamed = !renamed;
        characters.first().name = renamed ? name + u'x' : name;
        benchmark::DoNotOptimize(findCharacterNames(text, characters));
    }
}
BENCHMARK(BM_NamePassAfterRename)->Unit(benchmark::kMillisecond);

// A whole pass in a shown editor: the scan and the marks put on the text.
void BM_NamePassInEditor(benchmark::State& state) {
    bench::budget(state, 8);  // half a frame: ≤ 8 ms
    bench::ScratchLibrary library;
    for (const Character& c : cast()) library.model.cast().createNewCharacter(c.name, QString());
    RichTextEditor editor(&library.model.editor());
    editor.resize(900, 700);
    editor.show();
    editor.setStoredText(sceneText(library.model.cast().characters()));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    editor.nameLinks().runPass();  // compiles this cast's expression
    for (auto _ : state) editor.nameLinks().runPass();
    state.counters["marks"] = double(editor.nameLinks().marks().size());
}
BENCHMARK(BM_NamePassInEditor)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
