#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTimeZone>

#include "BenchSupport.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "Services/ExportService.h"

using namespace quillory;

namespace {

constexpr int kChapters = 50;
constexpr int kScenesPerChapter = 20;
constexpr int kParagraphsPerScene = 5;
constexpr int kWordsPerParagraph = 100;  // 500,000 words in all

// A scene as the editor stores it: paragraphs of prose with a bold or italic phrase every 20 words
// and an AI-coloured run in each paragraph.
QString storedScene(int seed) {
    const QStringList& words = bench::proseWords();
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Georgia")});
    body.setFontPointSize(14);
    QTextCharFormat formats[4] = {body, body, body, body};
    formats[1].setFontWeight(QFont::Bold);
    formats[2].setFontItalic(true);
    formats[3].setForeground(QColor::fromRgbF(0.2f, 0.5f, 0.85f));
    int word = seed;
    for (int p = 0; p < kParagraphsPerScene; ++p) {
        if (p > 0) cursor.insertBlock();
        for (int run = 0; run < kWordsPerParagraph; run += 10) {
            QString text;
            for (int i = run; i < run + 10; ++i, ++word) {
                text += words[word % words.size()];
                if (i + 1 < kWordsPerParagraph) text += u' ';
            }
            cursor.insertText(text, formats[(run / 10) % 2 == 0 ? 0 : 1 + (run / 20) % 3]);
        }
    }
    return SceneText::encode(doc);
}

const ExportDocument& book() {
    static const ExportDocument document = [] {
        ExportDocument d;
        d.manuscript.title = QStringLiteral("The Long Book");
        d.manuscript.genre = QStringLiteral("Fantasy");
        d.manuscript.currentWordCount =
            kChapters * kScenesPerChapter * kParagraphsPerScene * kWordsPerParagraph;
        d.authorName = QStringLiteral("A. Writer");
        for (int c = 0; c < kChapters; ++c) {
            ExportChapter chapter;
            chapter.chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            for (int s = 0; s < kScenesPerChapter; ++s) {
                Scene scene;
                // As gathered from the library: an id, the moment of the last save and the word count.
                scene.id = c * kScenesPerChapter + s + 1;
                scene.updatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + *scene.id, Qt::UTC);
                scene.wordCount = kParagraphsPerScene * kWordsPerParagraph;
                scene.content = storedScene(c * kScenesPerChapter + s);
                chapter.scenes.append(scene);
            }
            d.chapters.append(chapter);
        }
        return d;
    }();
    return document;
}

// Markdown reads the scenes' plain texts held since an earlier export, search or AI request (the first
// run of the loop decodes them); `cold` measures that first run.
void exportBook(benchmark::State& state, ExportFormat format, bool cold = false) {
    const ExportDocument& document = book();
    qint64 size = 0;
    if (cold) SceneTextCache::shared().clear();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            SceneTextCache::shared().clear();
            state.ResumeTiming();
        }
        const QByteArray bytes = ExportService::shared().exportAs(document, format);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(size);
}

void BM_ExportMarkdown(benchmark::State& state) {
    // Markdown of 500,000 words from held texts, as the first export after the warm-up: ≤ 10 ms
    bench::budget(state, 10);
    exportBook(state, ExportFormat::markdown);
}
void BM_ExportMarkdownFirst(benchmark::State& state) {
    // Nothing held, as before the start's background warm-up (after it, the first export is
    // BM_ExportMarkdown's, ≤ 10 ms): as a find across the book, ≤ 50 ms.
    bench::budget(state, 50);
    exportBook(state, ExportFormat::markdown, true);
}
void BM_ExportDocx(benchmark::State& state) {
    bench::budget(state, 1000);  // DOCX of 500,000 words: ≤ 1 s
    exportBook(state, ExportFormat::docx);
}
void BM_ExportPdf(benchmark::State& state) {
    bench::budget(state, 8000);  // PDF of 500,000 words: ≤ 8 s
    exportBook(state, ExportFormat::pdf);
}

BENCHMARK(BM_ExportMarkdown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportMarkdownFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDocx)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ExportPdf)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    bench::initHermeticEnvironment(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
