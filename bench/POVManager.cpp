#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Plot/SceneOrderView.h"

using namespace quillory;

namespace {

// A book of the given shape told by five viewpoints in turn (every seventh scene has none), loaded
// and selected as at start-up.
struct Book {
    explicit Book(const bench::LibraryShape& shape) : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        bench::LibraryShape told = shape;
        told.castSize = 5;
        built = bench::buildLibrary(*manager, told);
        const QList<Character> cast = manager->fetchCharacters();
        manager->queue().write([&](Database& db) {
            for (qsizetype i = 0; i < cast.size(); ++i)
                db.execute(QStringLiteral(R"(UPDATE "scenes" SET "pov_character_id" = ? WHERE "id" % 5 = ?)"),
                           {*cast.at(i).id, qint64(i)});
            db.execute(QStringLiteral(R"(UPDATE "scenes" SET "pov_character_id" = NULL WHERE "id" % 7 = 0)"));
        });
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        model->setMiddleSection(ContentViewModel::MiddleSection::povManager);
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// Opening the manager on the 500,000-word book: the load, the statistics, the screen-time tab painted.
void openManager(benchmark::State& state) {
    Book book({});
    for (auto _ : state) {
        POVManagerView view(*book.model);
        bench::showAndPaint(view);
    }
}
BENCHMARK(openManager)->Unit(benchmark::kMillisecond);

bench::LibraryShape twoThousandScenes() {
    bench::LibraryShape shape;
    shape.chapters = 100;
    shape.scenesPerChapter = 20;
    shape.wordsPerScene = 50;
    return shape;
}

// The scene-order tab of a 2,000-scene book, loaded: rows, runs and advice derived, first page painted.
void openSceneOrder(benchmark::State& state) {
    Book book(twoThousandScenes());
    book.model->loadTimeline();
    book.model->refreshPOVStats();
    for (auto _ : state) {
        SceneOrderView view(*book.model);
        bench::showAndPaint(view);
    }
}
BENCHMARK(openSceneOrder)->Unit(benchmark::kMillisecond);

// One page of that list scrolled and painted (back to the top at the end).
void scrollSceneOrder(benchmark::State& state) {
    Book book(twoThousandScenes());
    book.model->loadTimeline();
    book.model->refreshPOVStats();
    SceneOrderView view(*book.model);
    bench::showAndPaint(view);
    QScrollBar* bar = view.findChild<QListView*>(QStringLiteral("sceneOrderList"))->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        bench::showAndPaint(view);
    }
}
BENCHMARK(scrollSceneOrder)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
