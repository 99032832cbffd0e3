#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/Corkboard.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/OutlineListView.h"
#include "Views/Plot/TensionGraph.h"

using namespace quillory;

namespace {

// A book whose board holds 40 beats of 4 scene cards each (200 cards); in another script, every title
// and synopsis is written in it.
struct Outline {
    explicit Outline(bench::Script script = bench::Script::latin)
        : manager(DatabaseManager::openAt(dir.path())), model(*manager) {
        Manuscript book;
        book.title = QStringLiteral("Bench");
        book = manager->saveManuscript(book);
        model.selectManuscript(book);
        const bool latin = script == bench::Script::latin;
        const QStringList& words = bench::proseWords(script);
        const auto title = [&](int i, const QString& latinKind) {
            return latin ? words.at(i % words.size()) + latinKind : bench::proseText(script, i, 2);
        };
        const auto synopsis = [&](int i, int count) {
            return latin ? words.mid(i, count).join(u' ') : bench::proseText(script, i, count);
        };
        for (int b = 0; b < 40; ++b) {
            OutlineItem beat;
            beat.manuscriptId = *book.id;
            beat.title = title(b, QStringLiteral(" beat"));
            beat.synopsis = synopsis(b, 20);
            beat.orderIndex = b;
            beat.type = OutlineItemType::beat;
            beat = manager->saveOutlineItem(beat);
            for (int s = 0; s < 4; ++s) {
                OutlineItem scene;
                scene.manuscriptId = *book.id;
                scene.title = title(b * 4 + s, QStringLiteral(" scene"));
                scene.synopsis = synopsis(b + s, 30);
                scene.orderIndex = s;
                scene.parentId = beat.id;
                scene.tension = TensionLevel(s);
                manager->saveOutlineItem(scene);
            }
        }
        model.outline().loadOutlineItems();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    ContentViewModel model;
};

void click(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void render(QWidget& widget) {
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&frame);
}

// The board shown at 1200 × 900.
void show(OutlineBoardView& board) {
    board.resize(1200, 900);
    board.show();
}

// The board of 200 cards built, laid out and painted.
void build200CardBoard(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms
    Outline outline;
    for (auto _ : state) {
        OutlineBoardView board(outline.model.outline());
        show(board);
        render(board);
    }
}
BENCHMARK(build200CardBoard)->Unit(benchmark::kMillisecond);

// The same board with its cards named and told in Thai: taller lines, marks above and below.
void build200CardBoardInThai(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms, as in Latin
    Outline outline(bench::Script::thai);
    for (auto _ : state) {
        OutlineBoardView board(outline.model.outline());
        show(board);
        render(board);
    }
}
BENCHMARK(build200CardBoardInThai)->Unit(benchmark::kMillisecond);

// A click that selects a scene card, and the frame after it.
void selectionClick(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Outline outline;
    OutlineBoardView board(outline.model.outline());
    show(board);
    QCoreApplication::processEvents();
    BoardCard* card = board.corkboard()->lanes().first()->sceneCards().first();
    for (auto _ : state) {
        click(card);
        render(board);
    }
}
BENCHMARK(selectionClick)->Unit(benchmark::kMillisecond);

// "Add Scene" on a beat: stored, reloaded, the lane updated and the board painted. The card is
// deleted again outside the timing.
void addCard(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Outline outline;
    OutlineBoardView board(outline.model.outline());
    show(board);
    QCoreApplication::processEvents();
    const OutlineItem beat = outline.model.outline().topLevelItems().at(20);
    for (auto _ : state) {
        const auto added = outline.model.outline().addScene(beat);
        QCoreApplication::processEvents();
        render(board);
        state.PauseTiming();
        if (added) outline.model.outline().deleteOutlineItem(*added);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(addCard)->Unit(benchmark::kMillisecond);

// The timeline face of 200 cards built, laid out and painted.
void build200CardTimeline(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms
    Outline outline;
    for (auto _ : state) {
        OutlineBoardView board(outline.model.outline());
        board.setViewMode(OutlineViewMode::timeline);
        show(board);
        render(board);
    }
}
BENCHMARK(build200CardTimeline)->Unit(benchmark::kMillisecond);

// The timeline face of the Thai board.
void build200CardTimelineInThai(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms, as in Latin
    Outline outline(bench::Script::thai);
    for (auto _ : state) {
        OutlineBoardView board(outline.model.outline());
        board.setViewMode(OutlineViewMode::timeline);
        show(board);
        render(board);
    }
}
BENCHMARK(build200CardTimelineInThai)->Unit(benchmark::kMillisecond);

// The outline list following one added card: the card is stored and removed outside the timing.
void outlineListAfterAddedCard(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Outline outline;
    OutlineListView list(outline.model.outline());
    list.resize(320, 900);
    list.show();
    QCoreApplication::processEvents();
    const OutlineItem beat = outline.model.outline().topLevelItems().at(20);
    for (auto _ : state) {
        state.PauseTiming();
        const auto added = outline.model.outline().addScene(beat);
        state.ResumeTiming();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (added) outline.model.outline().deleteOutlineItem(*added);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(outlineListAfterAddedCard)->Unit(benchmark::kMillisecond);

// The pacing graph of 200 cards painted.
void paintTensionGraph(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Outline outline;
    TensionGraph graph;
    graph.setItems(outline.model.outline().outlineItems());
    graph.resize(540, 120);
    for (auto _ : state) render(graph);
}
BENCHMARK(paintTensionGraph)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
