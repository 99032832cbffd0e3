#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/TimelineView.h"

using namespace quillory;

namespace {

// The 500,000-word book (50 chapters of 20 scenes), loaded and selected as at start-up.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        built = bench::buildLibrary(*manager);
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        model->setMiddleSection(ContentViewModel::MiddleSection::timeline);
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// Opening the section: the load, the columns derived, the first page built and painted.
void openTimeline(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book book;
    for (auto _ : state) {
        TimelineView view(book.model->outline());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openTimeline)->Unit(benchmark::kMillisecond);

// A story date saved from a card: the write, the reload and the repaint.
void saveStoryDate(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Book book;
    TimelineView view(book.model->outline());
    bench::showAndPaint(view);
    const qint64 sceneId = book.built.sceneIds.at(1).at(3);
    int i = 0;
    for (auto _ : state) {
        ++i;
        book.model->outline().updateSceneStoryDate(sceneId, QStringLiteral("Day %1").arg(i), i % 50);
        bench::showAndPaint(view);
    }
}
BENCHMARK(saveStoryDate)->Unit(benchmark::kMillisecond);

// Turning a page (forward, then back at the end) and painting it.
void turnPage(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Book book;
    TimelineView view(book.model->outline());
    bench::showAndPaint(view);
    for (auto _ : state) {
        if (view.pageStart() + 5 < 50)
            view.showNextPage();
        else
            view.setTimelineMode(view.timelineMode());
        bench::showAndPaint(view);
    }
}
BENCHMARK(turnPage)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
