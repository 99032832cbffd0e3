#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextCursor>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "ViewModels/FindReplaceEngine.h"

using namespace quillory;

namespace {

// The 500,000-word book (50 chapters of 20 scenes of 500 words) of formatted scenes, each ending in the
// name "Mirelle": a term with one hit in every scene.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        bench::LibraryShape shape;
        shape.sceneContent = [](int words, int seed) {
            const auto doc = bench::formattedProse(words, seed);
            QTextCursor end(doc.get());
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral(" Mirelle"));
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
                if (decode) benchmark::DoNotOptimize(ContentViewModel::decodePlainText(s.content));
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

// Replace-all of 1,000 hits (the name once in every scene) as the sheet runs it, swapping the name back
// and forth so that every run changes every scene: each changed scene goes through the full save with
// its bookkeeping, then the work items the saves posted run.
void BM_ReplaceAllThousandHits(benchmark::State& state) {
    Book& b = book();
    bench::setSynchronous(*b.manager, state.range(0) != 0);
    ContentViewModel vm(*b.manager);
    vm.setSelectedManuscript(b.manager->fetchManuscript(b.manuscriptId));
    QString names[2] = {QStringLiteral("Mirelle"), QStringLiteral("Josette")};
    qint64 replaced = 0;
    for (auto _ : state) {
        replaced = vm.replaceAllInManuscript(names[0], names[1], true, true);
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
