#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "ViewModels/FindReplaceEngine.h"

using namespace quillory;

namespace {

constexpr int kChapters = 50, kScenesPerChapter = 20, kWordsPerScene = 500;

// A 500-word formatted scene: prose with curly quotes, accents and dashes in paragraphs of 100 words,
// a change of format (bold, italic, underline, AI colour) every 12 words, and the name "Mirelle" once.
QString formattedScene(int seed) {
    static const QStringList words = {
        QStringLiteral("the"),       QStringLiteral("café"),    QStringLiteral("“quiet”"),
        QStringLiteral("lantern"),   QStringLiteral("—"),       QStringLiteral("naïve"),
        QStringLiteral("river’s"),   QStringLiteral("edge"),    QStringLiteral("whisper"),
        QStringLiteral("of"),        QStringLiteral("morning"), QStringLiteral("Élodie"),
        QStringLiteral("and"),       QStringLiteral("stone"),   QStringLiteral("walls"),
        QStringLiteral("remembered")};
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat body;
    body.setFontFamilies({QStringLiteral("Georgia")});
    body.setFontPointSize(14);
    QTextCharFormat formats[5] = {body, body, body, body, body};
    formats[1].setFontWeight(QFont::Bold);
    formats[2].setFontItalic(true);
    formats[3].setUnderlineStyle(QTextCharFormat::SingleUnderline);
    formats[4].setForeground(TextAttributes::aiHighlightColor());
    int word = 0;
    for (int paragraph = 0; paragraph < kWordsPerScene / 100; ++paragraph) {
        if (paragraph > 0) cursor.insertBlock();
        for (int run = 0; run < 100; run += 12) {
            QString text;
            for (int i = run; i < std::min(run + 12, 100); ++i, ++word) {
                text += word == kWordsPerScene / 2 ? QStringLiteral("Mirelle")
                                                   : words[(word * 7 + seed) % words.size()];
                if (i < 99) text += u' ';
            }
            cursor.insertText(text, formats[(word / 12 + seed) % 5]);
        }
    }
    return SceneText::encode(doc);
}

// The 500,000-word book, built once in one transaction.
struct Book {
    Book() {
        Log::setSink([](const QString&) {});
        manager = DatabaseManager::openAt(dir.path());
        Log::setSink({});
        manager->writeTransaction([&](Database& db) {
            Manuscript m;
            m.title = QStringLiteral("Benchmark");
            manuscriptId = insert(db, m);
            for (int c = 0; c < kChapters; ++c) {
                Chapter chapter;
                chapter.manuscriptId = manuscriptId;
                chapter.chapterOrder = c;
                chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
                const qint64 chapterId = insert(db, chapter);
                for (int s = 0; s < kScenesPerChapter; ++s) {
                    Scene scene;
                    scene.chapterId = chapterId;
                    scene.sceneOrder = s;
                    scene.title = QStringLiteral("Scene %1").arg(s + 1);
                    scene.content = formattedScene(c * kScenesPerChapter + s);
                    scene.wordCount = kWordsPerScene;
                    insert(db, scene);
                }
            }
        });
        manager->updateWordCounts();
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    qint64 manuscriptId = 0;
};

Book& book() {
    static Book b;
    return b;
}

void setSynchronous(DatabaseManager& db, bool on) {
    db.queue().withoutTransaction([&](Database& d) {
        d.execute(on ? QStringLiteral("PRAGMA synchronous = FULL")
                     : QStringLiteral("PRAGMA synchronous = OFF"));
    });
}

QList<SearchMatch> search(Book& b, const TextMatcher& matcher) {
    QList<SearchMatch> hits;
    FindReplace::forEachSceneInReadingOrder(
        *b.manager, b.manuscriptId,
        [&](const Chapter& c, const Scene& s) { hits.append(FindReplace::sceneMatches(c, s, matcher)); });
    return hits;
}

void find(benchmark::State& state, const QString& term) {
    Book& b = book();
    const TextMatcher matcher(term, state.range(0) != 0, state.range(1) != 0);
    qsizetype hits = 0;
    for (auto _ : state) hits = search(b, matcher).size();
    state.counters["hits"] = double(hits);
}

// The whole search as the sheet runs it: fetch every chapter and scene, decode, match, build the hits.
void BM_FindCommonWord(benchmark::State& state) {
    find(state, QStringLiteral("the"));
}
BENCHMARK(BM_FindCommonWord)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A name met once a scene: the same reading and matching with few hits to build.
void BM_FindName(benchmark::State& state) {
    find(state, QStringLiteral("Mirelle"));
}
BENCHMARK(BM_FindName)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Where the search's time goes: the fetches alone, then with the plain text of every scene.
void BM_FetchBook(benchmark::State& state) {
    Book& b = book();
    const bool decode = state.range(0) != 0;
    for (auto _ : state)
        FindReplace::forEachSceneInReadingOrder(
            *b.manager, b.manuscriptId, [&](const Chapter&, const Scene& s) {
                if (decode) benchmark::DoNotOptimize(SceneText::plainText(s.content));
            });
}
BENCHMARK(BM_FetchBook)->ArgName("plainText")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The matcher alone over the book's plain texts.
void BM_MatchPlainTexts(benchmark::State& state) {
    Book& b = book();
    QStringList texts;
    FindReplace::forEachSceneInReadingOrder(*b.manager, b.manuscriptId, [&](const Chapter&, const Scene& s) {
        texts += SceneText::plainText(s.content);
    });
    const TextMatcher matcher(QStringLiteral("the"), false, false);
    for (auto _ : state)
        for (const QString& t : texts) benchmark::DoNotOptimize(matcher.ranges(t));
}
BENCHMARK(BM_MatchPlainTexts)->Unit(benchmark::kMillisecond);

// Replace-all of 1,000 hits (the name once in every scene), swapping the name back and forth so that every
// run changes every scene; each changed scene is its own save, as replace-all stores them.
void BM_ReplaceAllThousandHits(benchmark::State& state) {
    Book& b = book();
    setSynchronous(*b.manager, state.range(0) != 0);
    QString names[2] = {QStringLiteral("Mirelle"), QStringLiteral("Josette")};
    qint64 replaced = 0;
    for (auto _ : state) {
        const TextMatcher matcher(names[0], true, true);
        replaced = 0;
        FindReplace::forEachSceneInReadingOrder(
            *b.manager, b.manuscriptId, [&](const Chapter&, const Scene& s) {
                const auto result = FindReplace::replaceInSceneContent(s.content, matcher, names[1]);
                if (result.count == 0) return;
                Scene changed = s;
                changed.content = result.newContent;
                b.manager->saveScene(changed);
                replaced += result.count;
            });
        std::swap(names[0], names[1]);
    }
    state.counters["replaced"] = double(replaced);
    setSynchronous(*b.manager, true);
}
BENCHMARK(BM_ReplaceAllThousandHits)
    ->ArgName("sync")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    bench::initHermeticEnvironment(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
