#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterFocusView.h"
#include "Views/Cast/CharacterNodeView.h"

using namespace quillory;

namespace {

// One character with 60 partners, one to three relationships each, of every type and status; the
// whole chart (1000 × 2 rows of 30) painted in one frame.
void paintSixtyPartners(benchmark::State& state) {
    bench::budget(state, 50);  // a chart painted, as 200 cards: ≤ 50 ms
    QTemporaryDir dir;
    const std::unique_ptr<DatabaseManager> manager = DatabaseManager::openAt(dir.path());
    ContentViewModel model(*manager);
    const QStringList& words = bench::proseWords();
    const auto roles = allCases<CharacterRole>();
    const auto types = allCases<RelationshipType>();
    const auto statuses = allCases<RelationshipStatus>();
    // Stored as the writer would make them.
    QList<qint64> ids;
    for (int i = 0; i <= 60; ++i) {
        Character c = *model.cast().createNewCharacter(
            words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size()), QString());
        c.characterRole = roles.at(i % roles.size());
        c.group = QStringLiteral("Faction %1").arg(i % 6);
        ids.append(*model.cast().updateCharacter(c)->id);
    }
    for (int i = 1; i <= 60; ++i)
        for (int k = 0; k <= i % 3; ++k)
            model.cast().createRelationship(k % 2 ? ids[i] : ids[0], k % 2 ? ids[0] : ids[i],
                                            types.at((i + k) % types.size()),
                                            statuses.at((i + k) % statuses.size()), QString(), (i + k) % 11);
    model.cast().setRelationshipShowGroups(true);
    CharacterFocusView view(model.cast(), model.cast().characters().first(), [] {});
    view.resize(1280, 820);
    view.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QImage frame(view.chart()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // As when a character is focused for the first time: no node drawn before.
        CharacterNodeView::forgetPictures();
        QPainter painter(&frame);
        view.paintChart(painter);
    }
    state.counters["partners"] = double(view.connections().size());
}
BENCHMARK(paintSixtyPartners)->Unit(benchmark::kMillisecond);

// The same chart repainted as the window shows it again or scrolls: the kept picture copied.
void repaintSixtyPartners(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    QTemporaryDir dir;
    const std::unique_ptr<DatabaseManager> manager = DatabaseManager::openAt(dir.path());
    ContentViewModel model(*manager);
    QList<qint64> ids;
    for (int i = 0; i <= 60; ++i)
        ids.append(*model.cast().createNewCharacter(QStringLiteral("Character %1").arg(i), QString())->id);
    for (int i = 1; i <= 60; ++i)
        model.cast().createRelationship(ids[0], ids[i], RelationshipType::friend_, RelationshipStatus::active,
                                        QString(), 5);
    CharacterFocusView view(model.cast(), model.cast().characters().first(), [] {});
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(1280, 820);
    view.show();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    for (auto _ : state) view.chart()->repaint();
}
BENCHMARK(repaintSixtyPartners)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
