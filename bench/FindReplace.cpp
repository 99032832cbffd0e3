#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <map>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/FindReplaceEngine.h"
#include "ViewModels/SceneTextWarmUp.h"
#include "ViewModels/SceneTexts.h"

using namespace quillory;

namespace {

// The 500,000-word book (50 chapters of 20 scenes of 500 words) of formatted scenes, each ending in the
// name "Mirelle": a term with one hit in every scene; three scenes also name "Thessaly".
struct Book {
    explicit Book(bench::Script script = bench::Script::latin) : manager(bench::openLibrary(dir.path())) {
        bench::LibraryShape shape;
        shape.sceneContent = [script](int words, int seed) {
            const auto doc = bench::formattedProse(words, seed, script);
            QTextCursor end(doc.get());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral(" Mirelle"));
            if (seed == 10 || seed == 500 || seed == 990) end.insertText(QStringLiteral(" Thessaly"));
            return SceneText::encode(*doc);
        };
        manuscriptId = *bench::buildLibrary(*manager, shape).manuscript.id;
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    qint64 manuscriptId = 0;
};

Book& book() {
    static Book b;
    return b;
}

// The same book written in Thai or Devanagari, made on first use.
Book& book(bench::Script script) {
    if (script == bench::Script::latin) return book();
    static std::map<bench::Script, std::unique_ptr<Book>> books;
    auto& made = books[script];
    if (!made) made = std::make_unique<Book>(script);
    return *made;
}

QList<SearchMatch> search(Book& b, const TextMatcher& matcher) {
    return FindReplace::searchManuscript(*b.manager, b.manuscriptId, matcher);
}

// `cold`: the first search after start, every scene read and decoded; otherwise the texts are held
// from the searches before. The counter is what the held texts and indexes take.
void find(benchmark::State& state, const QString& term, bool cold = false, Book& b = book(),
          std::size_t firstArg = 0) {
    // The arguments from `firstArg` on: case sensitive, whole word.
    const TextMatcher matcher(term, state.range(firstArg) != 0, state.range(firstArg + 1) != 0);
    qsizetype hits = 0;
    if (!cold) search(b, matcher);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            SceneTextCache::shared().clear();
            state.ResumeTiming();
        }
        hits = search(b, matcher).size();
    }
    state.counters["hits"] = double(hits);
    state.counters["cacheMB"] = double(SceneTextCache::shared().bytes()) / (1024 * 1024);
}

// The whole search as the sheet runs it: the scene list, the held texts, match, build the hits.
void BM_FindCommonWord(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms
    find(state, QStringLiteral("the"));
}
BENCHMARK(BM_FindCommonWord)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A common word across the book written in Thai (script 0) or Devanagari (1): letters with their marks,
// and in Thai words parted by the dictionary alone. "ที่" and "के" are the scripts' "the" or "of".
void BM_FindCommonWordInScript(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms, as in a Latin book
    const bool thai = state.range(0) == 0;
    Book& b = book(thai ? bench::Script::thai : bench::Script::devanagari);
    find(state, thai ? QStringLiteral("ที่") : QStringLiteral("के"), false, b, 1);
}
BENCHMARK(BM_FindCommonWordInScript)
    ->ArgNames({"devanagari", "caseSensitive", "wholeWord"})
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A name met once a scene: the same reading and matching with few hits to build.
void BM_FindName(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms
    find(state, QStringLiteral("Mirelle"));
}
BENCHMARK(BM_FindName)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A rare name: three hits in the book.
void BM_FindRareName(benchmark::State& state) {
    bench::budget(state, 5);  // a rare word once the texts are held: ≤ 5 ms
    find(state, QStringLiteral("Thessaly"));
}
BENCHMARK(BM_FindRareName)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Found as searches were made before the held texts: every scene fetched with all its columns, its
// stored text hashed to find its plain text, its comparison key built anew. Term 0 the rare name,
// 1 the common word.
void BM_FindReadingEveryScene(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms
    Book& b = book();
    const TextMatcher matcher(state.range(0) ? QStringLiteral("the") : QStringLiteral("Thessaly"), false,
                              false);
    qsizetype hits = 0;
    for (auto _ : state) {
        QList<SearchMatch> found;
        FindReplace::forEachSceneInReadingOrder(*b.manager, b.manuscriptId,
                                                [&](const Chapter& c, const Scene& s) {
                                                    found.append(FindReplace::sceneMatches(c, s, matcher));
                                                });
        hits = found.size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FindReadingEveryScene)
    ->ArgName("commonWord")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The rare name searched first thing after the start's background warm-up (which ran untimed).
void BM_FindRareNameAfterWarmUp(benchmark::State& state) {
    bench::budget(state, 5);  // a rare word 5 s after start, the warm-up done: ≤ 5 ms
    Book& b = book();
    const TextMatcher matcher(QStringLiteral("Thessaly"), false, false);
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        state.PauseTiming();
        SceneTextCache::shared().clear();
        SceneTextWarmUp::warmBook(*b.manager, b.manuscriptId, never);
        state.ResumeTiming();
        benchmark::DoNotOptimize(search(b, matcher).size());
    }
    state.counters["cacheMB"] = double(SceneTextCache::shared().bytes()) / (1024 * 1024);
}
BENCHMARK(BM_FindRareNameAfterWarmUp)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FindNameFirstSearch(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms
    find(state, QStringLiteral("Thessaly"), true);
}
BENCHMARK(BM_FindNameFirstSearch)
    ->ArgNames({"caseSensitive", "wholeWord"})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Where the search's time goes: the fetches alone, then with the plain text of every scene.
void BM_FetchBook(benchmark::State& state) {
    bench::budget(state, 50);  // part of a find: ≤ 50 ms
    Book& b = book();
    const bool decode = state.range(0) != 0;
    for (auto _ : state)
        FindReplace::forEachSceneInReadingOrder(*b.manager, b.manuscriptId,
                                                [&](const Chapter&, const Scene& s) {
                                                    if (decode)
                                                        benchmark::DoNotOptimize(decodePlainText(s.content));
                                                });
}
BENCHMARK(BM_FetchBook)->ArgName("plainText")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The matcher alone over the book's plain texts.
void BM_MatchPlainTexts(benchmark::State& state) {
    bench::budget(state, 50);  // part of a find: ≤ 50 ms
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

// Replace-all of 1,000 hits (the name once in every scene) as the sheet runs it, swapping the name back
// and forth so that every run changes every scene: each changed scene goes through the full save with
// its bookkeeping, then the work items the saves posted run.
void BM_ReplaceAllThousandHits(benchmark::State& state) {
    bench::budget(state, 3000);  // 1,000 saves, each ≤ 3 ms
    Book& b = book();
    bench::setSynchronous(*b.manager, state.range(0) != 0);
    ContentViewModel vm(*b.manager);
    vm.selectManuscript(b.manager->fetchManuscript(b.manuscriptId));
    QString names[2] = {QStringLiteral("Mirelle"), QStringLiteral("Josette")};
    qint64 replaced = 0;
    for (auto _ : state) {
        replaced = vm.editor().replaceAllInManuscript(names[0], names[1], true, true);
        QCoreApplication::processEvents();
        std::swap(names[0], names[1]);
    }
    state.counters["replaced"] = double(replaced);
    bench::setSynchronous(*b.manager, true);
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

QUILLORY_BENCHMARK_MAIN()
