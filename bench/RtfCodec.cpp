#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "BenchSupport.h"
#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"

using namespace quillory;

namespace {

// A 10,000-word scene as the editor stores it: prose paragraphs of 100 words with accented words,
// curly quotes and dashes, and a change of formatting (bold, italic, underline, AI colour) every 12 words.
std::unique_ptr<QTextDocument> formattedScene() {
    const QStringList& words = bench::proseWords();
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    QTextBlockFormat prose;
    prose.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    prose.setTextIndent(24);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Georgia")});
    body.setFontPointSize(14);
    QTextCharFormat formats[5] = {body, body, body, body, body};
    formats[1].setFontWeight(QFont::Bold);
    formats[2].setFontItalic(true);
    formats[3].setUnderlineStyle(QTextCharFormat::SingleUnderline);
    formats[4].setForeground(TextAttributes::aiHighlightColor());
    int word = 0;
    for (int paragraph = 0; paragraph < 100; ++paragraph) {
        if (paragraph == 0)
            cursor.setBlockFormat(prose);
        else
            cursor.insertBlock(prose);
        for (int run = 0; run < 100; run += 12) {
            QString text;
            for (int i = run; i < std::min(run + 12, 100); ++i, ++word) {
                text += words[word % words.size()];
                if (i < 99) text += u' ';
            }
            cursor.insertText(text, formats[(word / 12) % 5]);
        }
    }
    return doc;
}

const QString& storedScene() {
    static const QString stored = SceneText::encode(*formattedScene());
    return stored;
}

void BM_EncodeScene(benchmark::State& state) {
    const auto doc = formattedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::encode(*doc));
}
BENCHMARK(BM_EncodeScene)->Unit(benchmark::kMicrosecond);

void BM_DecodeScene(benchmark::State& state) {
    const QString& stored = storedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::toDocument(stored));
    state.counters["stored_chars"] = double(stored.size());
}
BENCHMARK(BM_DecodeScene)->Unit(benchmark::kMicrosecond);

void BM_PlainTextOfScene(benchmark::State& state) {
    const QString& stored = storedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::plainText(stored));
}
BENCHMARK(BM_PlainTextOfScene)->Unit(benchmark::kMicrosecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
