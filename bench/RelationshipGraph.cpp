#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "GraphCast.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterNodeView.h"
#include "Views/Cast/RelationshipGraphView.h"

namespace quillory {

// The graph is measured over lists that no library needs to hold.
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

// 200 characters in every role and six factions, 600 relationships of every type and status.
struct Cast {
    Cast() : manager(DatabaseManager::openAt(dir.path())), model(*manager) {
        const bench::GraphCast cast = bench::graphCast();
        ContentViewModelTestAccess::setCharacters(model, cast.characters);
        ContentViewModelTestAccess::setRelationships(model, cast.relationships);
        view = std::make_unique<RelationshipGraphView>(model.cast());
        view->resize(1280, 820);
        view->show();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        frame = QImage(view->canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint() {
        QPainter painter(&frame);
        view->paintGraph(painter);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view->canvas(), &event);
    }

    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    ContentViewModel model;
    std::unique_ptr<RelationshipGraphView> view;
    QImage frame;
};

// The automatic layout of the whole cast (saved positions forgotten) and one full frame (1280 × 820).
void layoutAndPaint(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Cast cast;
    for (auto _ : state) {
        cast.view->resetLayout();
        cast.paint();
    }
    state.counters["lines"] = double(cast.view->lines().size());
}
BENCHMARK(layoutAndPaint)->Unit(benchmark::kMillisecond);

// The same, the first time these characters are drawn at all.
void layoutAndFirstPaint(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Cast cast;
    for (auto _ : state) {
        CharacterNodeView::forgetPictures();
        cast.view->resetLayout();
        cast.paint();
    }
}
BENCHMARK(layoutAndFirstPaint)->Unit(benchmark::kMillisecond);

// One frame of a background drag: the pan moves by 6 points and the graph is painted again.
void panFrame(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Cast cast;
    cast.view->fitToView();
    const QPointF start(30, 400);  // left of the content: background
    cast.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        cast.mouse(QEvent::MouseMove, start + QPointF(10 + (step++ % 40) * 6, 0), Qt::LeftButton);
        cast.paint();
    }
    cast.mouse(QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(panFrame)->Unit(benchmark::kMillisecond);

// One pointer move over the graph: the hovered node and line found (painting not included).
void hover(benchmark::State& state) {
    bench::budget(state, 1);  // a pointer move: ≤ 1 ms
    Cast cast;
    int step = 0;
    for (auto _ : state) {
        const int i = step++ % 400;
        cast.mouse(QEvent::MouseMove, QPointF(100 + (i % 20) * 50, 100 + (i / 20) * 30), Qt::NoButton);
    }
}
BENCHMARK(hover)->Unit(benchmark::kMicrosecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
