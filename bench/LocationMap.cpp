#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/ImageStore.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/LocationGridView.h"
#include "Views/Cast/LocationListing.h"
#include "Views/Cast/WorldMapView.h"
#include "Views/Components/CardGrid.h"

namespace quillory {

// The screens are measured over lists that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setLocations(ContentViewModel& vm, QList<Location> list) {
        vm.cast().setLocations(std::move(list));
    }
    static void setSelectedManuscript(ContentViewModel& vm, Manuscript m) {
        vm.setSelectedManuscript(std::move(m));
    }
};

}  // namespace quillory

using namespace quillory;
using Access = ContentViewModelTestAccess;

namespace {

QList<Location> places(int count, bool placed) {
    const QStringList& words = bench::proseWords();
    const auto types = allCases<LocationType>();
    QList<Location> out;
    for (int i = 0; i < count; ++i) {
        Location l;
        l.id = i + 1;
        l.name = bench::proseName(i);
        l.description = bench::proseText(i, 24);
        l.notes = words.at((i * 3) % words.size());
        if (i % 9) l.locationType = types.at(i % types.size());
        l.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + (i * 37) % 1000);
        if (placed) {
            l.mapX = (i * 0.6180339) - std::floor(i * 0.6180339);
            l.mapY = (i * 0.4142135) - std::floor(i * 0.4142135);
        }
        out.append(l);
    }
    return out;
}

// Search and order of 2,000 locations, as one keystroke in the search field asks.
void filter2000(benchmark::State& state) {
    bench::budget(state, 16);  // a keystroke in a search field: within one frame
    const QList<Location> all = places(2000, false);
    const QStringList typed{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("e"), QString()};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            filterAndSortLocations(all, typed.at(i++ % typed.size()), LocationSortOption::type));
}
BENCHMARK(filter2000)->Unit(benchmark::kMillisecond);

// The gallery of 2,000 locations opened and its first screen of cards painted.
void galleryFirstPaint(benchmark::State& state) {
    bench::budget(state, 50);  // a screen of cards painted: ≤ 50 ms
    bench::ScratchLibrary library;
    Access::setLocations(library.model, places(2000, false));
    for (auto _ : state) {
        LocationGridView view(library.model.cast());
        bench::showLaidOut(view);
        QImage frame(view.grid()->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.grid()->view()->viewport()->render(&frame);
    }
}
BENCHMARK(galleryFirstPaint)->Unit(benchmark::kMillisecond);

// An 8,000 × 6,000 map with 500 pins, shown at a window's size.
struct BigMap {
    BigMap() {
        Manuscript book;
        book.id = 1;
        book.title = QStringLiteral("Atlas");
        Access::setSelectedManuscript(library.model, book);
        Access::setLocations(library.model, places(500, true));
        // Bands of colour: a JPEG of realistic size without painting a real map.
        QImage picture(8000, 6000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) line[x] = qRgb((x / 40) % 256, (y / 30) % 256, 140);
        }
        const QString file = folder.filePath(QStringLiteral("atlas.jpg"));
        if (!picture.save(file, "JPEG", 85)) refusal = QStringLiteral("the map could not be written");
        picture = QImage();
        if (refusal.isEmpty()) refusal = ImageStore::storeWorldMap(1, file).refusal;
        view = std::make_unique<WorldMapView>(library.model.cast());
        view->resize(1100, 800);
        view->show();
        while (view->isBusy()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QCoreApplication::processEvents();
        if (refusal.isEmpty() && view->mapSize() != QSize(8000, 6000))
            refusal = QStringLiteral("the stored map did not load");
    }
    // A map that was not stored or shown measures nothing: the benchmark reports it instead.
    bool usable(benchmark::State& state) const {
        if (!refusal.isEmpty()) state.SkipWithError(("8000 x 6000 map: " + refusal.toStdString()).c_str());
        return refusal.isEmpty();
    }
    QString refusal;
    bench::ScratchLibrary library;
    QTemporaryDir folder;
    std::unique_ptr<WorldMapView> view;
};

void mouse(QWidget* canvas, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, {});
    QCoreApplication::sendEvent(canvas, &event);
}

void moveMouse(QWidget* canvas, QPointF at, Qt::MouseButtons buttons) {
    mouse(canvas, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

// One frame of a pan at zoom 2: the map moves 6 px and the canvas repaints.
void panFrame(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    BigMap map;
    if (!map.usable(state)) return;
    QWidget* canvas = map.view->canvas();
    QImage frame(canvas->size(), QImage::Format_ARGB32_Premultiplied);
    const auto wheel = [canvas](QPoint pixels, QPoint angle, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event({550, 400}, canvas->mapToGlobal(QPointF(550, 400)), pixels, angle, Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(canvas, &event);
    };
    wheel({}, {0, 480}, Qt::ControlModifier);
    int step = 6, travelled = 0;
    for (auto _ : state) {
        if (std::abs(travelled + step) > 300) step = -step;
        travelled += step;
        wheel({step, 0}, {step, 0}, Qt::NoModifier);
        canvas->render(&frame);
    }
}
BENCHMARK(panFrame)->Unit(benchmark::kMillisecond);

// The hit test of one pointer move over 500 pins, without the repaint it asks for.
void hoverHitTest(benchmark::State& state) {
    bench::budget(state, 1);  // a pointer move: ≤ 1 ms
    BigMap map;
    if (!map.usable(state)) return;
    QWidget* canvas = map.view->canvas();
    int i = 0;
    for (auto _ : state) {
        moveMouse(canvas, QPointF(40 + (i * 37) % 1000, 40 + (i * 53) % 700), Qt::NoButton);
        ++i;
    }
}
BENCHMARK(hoverHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
