#include <benchmark/benchmark.h>

#include <QTextDocument>

#include "BenchSupport.h"
#include "Platform/SceneText.h"

using namespace quillory;

namespace {

// A 10,000-word scene as the editor stores it.
std::unique_ptr<QTextDocument> formattedScene() {
    return bench::formattedProse(10000);
}

const QString& storedScene() {
    static const QString stored = SceneText::encode(*formattedScene());
    return stored;
}

void BM_EncodeScene(benchmark::State& state) {
    bench::budget(state, 3);  // RTF of a 10,000-word scene: ≤ 3 ms
    const auto doc = formattedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::encode(*doc));
}
BENCHMARK(BM_EncodeScene)->Unit(benchmark::kMicrosecond);

void BM_DecodeScene(benchmark::State& state) {
    bench::budget(state, 3);  // RTF of a 10,000-word scene: ≤ 3 ms
    const QString& stored = storedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::toDocument(stored));
    state.counters["stored_chars"] = double(stored.size());
}
BENCHMARK(BM_DecodeScene)->Unit(benchmark::kMicrosecond);

void BM_PlainTextOfScene(benchmark::State& state) {
    bench::budget(state, 3);  // RTF of a 10,000-word scene: ≤ 3 ms
    const QString& stored = storedScene();
    for (auto _ : state) benchmark::DoNotOptimize(SceneText::plainText(stored));
}
BENCHMARK(BM_PlainTextOfScene)->Unit(benchmark::kMicrosecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
