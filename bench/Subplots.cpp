#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/SubplotManagerView.h"

using namespace quillory;

namespace {

constexpr int kSubplots = 200;

// A book of 2,000 scenes with 200 subplots; every scene carries two of them by tag, loaded and
// selected as at start-up, with its timeline read.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        bench::LibraryShape shape;
        shape.chapters = 100;
        shape.scenesPerChapter = 20;
        shape.wordsPerScene = 50;
        built = bench::buildLibrary(*manager, shape);
        manager->queue().write([&](Database& db) {
            db.execute(QStringLiteral(R"(UPDATE "scenes" SET "tags" = json_array('Thread ' || ("id" % ?),
                                         ' thread ' || (("id" * 7) % ?) || ' ', 'draft'))"),
                       {qint64(kSubplots), qint64(kSubplots)});
        });
        for (int i = 0; i < kSubplots; ++i) {
            Subplot subplot;
            subplot.manuscriptId = *built.manuscript.id;
            subplot.name = QStringLiteral("Thread %1").arg(i);
            subplot.color = QStringLiteral("#3B82F6");
            manager->saveSubplot(subplot);
        }
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        model->setMiddleSection(ContentViewModel::MiddleSection::subplots);
        model->outline().loadTimeline();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// The balance of 200 subplots counted over 2,000 scenes.
void refreshAnalytics(benchmark::State& state) {
    bench::budget(state, 8);  // half a frame: ≤ 8 ms
    Book book;
    for (auto _ : state) book.model->threads().refreshSubplotAnalytics();
    state.counters["scenes"] = book.model->threads().subplotAnalytics().value(0).sceneCount;
}
BENCHMARK(refreshAnalytics)->Unit(benchmark::kMillisecond);

// One click on another arc position in the detail: stored, the balance rebuilt, the manager repainted.
void arcClick(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Book book;
    book.model->threads().setSelectedSubplot(book.model->threads().subplots().at(kSubplots / 2));
    SubplotManagerView view(book.model->threads());
    bench::showAndPaint(view);
    bool climax = true;
    for (auto _ : state) {
        view.findChild<QPushButton*>(climax ? "climax" : "setup")->click();
        bench::showAndPaint(view);
        climax = !climax;
    }
}
BENCHMARK(arcClick)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
