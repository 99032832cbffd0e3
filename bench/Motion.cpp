#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "App/MainWindow.h"
#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "GraphCast.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Cast/RelationshipGraphView.h"
#include "Views/Components/Motion.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/TimelineView.h"

namespace quillory {

// The screens are measured over lists that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setCharacters(ContentViewModel& vm, QList<Character> list) {
        vm.cast().setCharacters(std::move(list));
    }
    static void setRelationships(ContentViewModel& vm, QList<Relationship> list) {
        vm.cast().setRelationships(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

// Every animation frame within one frame of a 60 Hz display: p95 ≤ 16 ms.
constexpr double kFrameBudgetMs = 16;

// Runs the motion `start` begins to its end, one 16 ms step of the window's clock a frame, each frame
// timed up to its painting. The moving frames' p50, p95 and worst go to the counters beside the
// budget; the first frame, which also carries the change itself (a reload, a relayout, the pictures
// taken), is reported on its own as start_ms.
void timeFrames(benchmark::State& state, QWidget* window, const std::function<void()>& start,
                const std::function<bool()>& moving) {
    Motion::setReduced(false);
    Motion::Clock::setManual(true);
    std::vector<double> millis;
    double worstStart = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        start();
        QApplication::processEvents();  // the change and the first frame painted
        worstStart = std::max(worstStart, double(timer.nsecsElapsed()) / 1e6);
        for (int frame = 0; frame < 200 && moving(); ++frame) {
            timer.start();
            Motion::Clock::of(window)->advance(16);
            QApplication::processEvents();  // the frame painted
            millis.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    Motion::Clock::setManual(false);
    if (millis.empty()) {
        state.SkipWithError("nothing moved");
        return;
    }
    std::sort(millis.begin(), millis.end());
    const auto at = [&millis](double p) { return millis[std::size_t(double(millis.size() - 1) * p)]; };
    state.counters["frames"] = double(millis.size());
    state.counters["p50_ms"] = at(0.5);
    state.counters["p95_ms"] = at(0.95);
    state.counters["worst_ms"] = millis.back();
    state.counters["start_ms"] = worstStart;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel(at(0.95) <= kFrameBudgetMs ? "p95 within the 16 ms budget" : "p95 OVER the 16 ms budget");
}

// The graph of 200 characters and 600 relationships at 1280 × 820, each frame of the motion `change`
// begins timed.
void timeGraph(benchmark::State& state,
               const std::function<void(ContentViewModel&, RelationshipGraphView&)>& change) {
    bench::ScratchLibrary lib;
    const bench::GraphCast cast = bench::graphCast();
    ContentViewModelTestAccess::setCharacters(lib.model, cast.characters);
    ContentViewModelTestAccess::setRelationships(lib.model, cast.relationships);
    RelationshipGraphView view(lib.model.cast());
    view.resize(1280, 820);
    view.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    timeFrames(
        state, &view, [&] { change(lib.model, view); },
        [] { return Motion::Clock::runningEverywhere() > 0; });
}

// The relationship graph of 200 characters and 600 relationships, its layout changed between role
// rings and factions: every node moves, every line is drawn again.
void BM_GraphLayoutChange(benchmark::State& state) {
    using Mode = CastArea::RelationshipLayoutMode;
    timeGraph(state, [](ContentViewModel& model, RelationshipGraphView&) {
        model.cast().setRelationshipLayoutMode(
            model.cast().relationshipLayoutMode() == Mode::role ? Mode::group : Mode::role);
    });
}
BENCHMARK(BM_GraphLayoutChange)->Unit(benchmark::kMillisecond)->Iterations(6);

// The same graph zoomed in a step and out again: every node grows or shrinks at each frame.
void BM_GraphZoomStep(benchmark::State& state) {
    bool in = false;
    timeGraph(state, [&in](ContentViewModel&, RelationshipGraphView& view) {
        in = !in;
        if (in)
            view.zoomIn();
        else
            view.zoomOut();
    });
}
BENCHMARK(BM_GraphZoomStep)->Unit(benchmark::kMillisecond)->Iterations(8);

// The AI panel sliding in and out beside a 10,000-word formatted scene in the main window.
void BM_AIPanelSlide(benchmark::State& state) {
    QTemporaryDir folder;
    std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    Log::setSink([](const QString&) {});
    const bench::BuiltBook book = bench::buildLibrary(*library, bench::formattedChapter(1, 10000));
    ContentViewModel vm(*library);
    vm.loadInitialDataNow();
    MainWindow window(vm);
    window.resize(1440, 900);
    window.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    vm.selectScene(*library->fetchScene(book.sceneIds.first().first()));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    window.repaint();
    timeFrames(
        state, &window, [&] { vm.setShowAIPanel(!vm.showAIPanel()); },
        [] { return Motion::Clock::runningEverywhere() > 0; });
}
BENCHMARK(BM_AIPanelSlide)->Unit(benchmark::kMillisecond)->Iterations(6);

// The story timeline of a book of 30 chapters of 8 scenes, turning its pages forward and back.
void BM_TimelinePageTurn(benchmark::State& state) {
    QTemporaryDir folder;
    std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    Log::setSink([](const QString&) {});
    bench::LibraryShape shape;
    shape.chapters = 30;
    shape.scenesPerChapter = 8;
    shape.wordsPerScene = 300;
    bench::buildLibrary(*library, shape);
    ContentViewModel vm(*library);
    vm.loadInitialDataNow();
    TimelineView view(vm.outline());
    view.resize(1280, 820);
    view.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    int turns = 0;
    timeFrames(
        state, &view,
        [&] {
            // Forward three pages, back three.
            if (turns++ / 3 % 2 == 0)
                view.showNextPage();
            else
                view.showPreviousPage();
        },
        [&] { return view.pageTurn()->isPlaying(); });
}
BENCHMARK(BM_TimelinePageTurn)->Unit(benchmark::kMillisecond)->Iterations(6);

// The corkboard of 20 beats of 10 scene cards (200 cards), a beat added at the top and taken away:
// every lane springs to its new place.
void BM_CorkboardSpring(benchmark::State& state) {
    bench::ScratchLibrary lib;
    Manuscript book;
    book.title = QStringLiteral("Book");
    book = lib.manager->saveManuscript(book);
    lib.model.selectManuscript(book);
    for (int b = 0; b < 20; ++b) {
        OutlineItem beat;
        beat.manuscriptId = *book.id;
        beat.title = bench::proseText(b, 4);
        beat.orderIndex = b + 1;
        beat = lib.manager->saveOutlineItem(beat);
        for (int s = 0; s < 10; ++s) {
            OutlineItem scene;
            scene.manuscriptId = *book.id;
            scene.parentId = beat.id;
            scene.title = bench::proseText(b * 10 + s, 5);
            scene.synopsis = bench::proseText(b * 10 + s + 1, 18);
            scene.orderIndex = s;
            lib.manager->saveOutlineItem(scene);
        }
    }
    lib.model.outline().loadOutlineItems();
    OutlineBoardView board(lib.model.outline());
    board.resize(1280, 820);
    board.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    std::optional<OutlineItem> added;
    timeFrames(
        state, &board,
        [&] {
            if (added) {
                lib.manager->deleteOutlineItem(*added->id);
                added.reset();
            } else {
                OutlineItem beat;
                beat.manuscriptId = *book.id;
                beat.title = QStringLiteral("A new beat");
                beat.orderIndex = 0;
                added = lib.manager->saveOutlineItem(beat);
            }
            lib.model.outline().loadOutlineItems();
        },
        [&] { return board.corkboard()->listMotion()->isPlaying(); });
    state.counters["cards"] = 200;
}
BENCHMARK(BM_CorkboardSpring)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
