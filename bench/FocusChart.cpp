#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterFocusView.h"

namespace quillory {

// The chart is measured over lists that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setCharacters(ContentViewModel& vm, QList<Character> list) {
        vm.setCharacters(std::move(list));
    }
    static void setRelationships(ContentViewModel& vm, QList<Relationship> list) {
        vm.setRelationships(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

// One character with 60 partners, one to three relationships each, of every type and status; the
// whole chart (1000 × 2 rows of 30) painted in one frame.
void paintSixtyPartners(benchmark::State& state) {
    QTemporaryDir dir;
    const std::unique_ptr<DatabaseManager> manager = DatabaseManager::openAt(dir.path());
    ContentViewModel model(*manager);
    const QStringList& words = bench::proseWords();
    const auto roles = allCases<CharacterRole>();
    const auto types = allCases<RelationshipType>();
    const auto statuses = allCases<RelationshipStatus>();
    QList<Character> characters;
    for (int i = 0; i <= 60; ++i) {
        Character c;
        c.id = i + 1;
        c.name = words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size());
        c.characterRole = roles.at(i % roles.size());
        c.group = QStringLiteral("Faction %1").arg(i % 6);
        characters.append(c);
    }
    QList<Relationship> relationships;
    qint64 id = 0;
    for (int i = 1; i <= 60; ++i)
        for (int k = 0; k <= i % 3; ++k) {
            Relationship r;
            r.id = ++id;
            r.characterAId = k % 2 ? i + 1 : 1;
            r.characterBId = k % 2 ? 1 : i + 1;
            r.relationshipType = toRaw(types.at((i + k) % types.size()));
            r.status = toRaw(statuses.at((i + k) % statuses.size()));
            r.intensity = (i + k) % 11;
            relationships.append(r);
        }
    ContentViewModelTestAccess::setCharacters(model, characters);
    ContentViewModelTestAccess::setRelationships(model, relationships);
    model.setRelationshipShowGroups(true);
    CharacterFocusView view(model, characters.first(), [] {});
    view.resize(1280, 820);
    view.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QImage frame(view.chart()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        view.paintChart(painter);
    }
    state.counters["partners"] = double(view.connections().size());
}
BENCHMARK(paintSixtyPartners)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
