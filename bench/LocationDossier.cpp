#include <benchmark/benchmark.h>

#include <QImage>

#include "BenchLibrary.h"
#include "BenchPhotos.h"
#include "BenchSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/LocationDossierView.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PortraitCache.h"

using namespace quillory;

namespace {

Location photographedPlace(const QStringList& photos) {
    const QStringList& words = bench::proseWords();
    const auto prose = [&](int from, int count) {
        QStringList out;
        for (int w = 0; w < count; ++w) {
            out.append(words.at((from + w * 7) % words.size()));
            if (w % 40 == 39) out.last().append(QStringLiteral("\n"));
        }
        return out.join(u' ');
    };
    Location l;
    l.id = 1;
    l.name = QStringLiteral("Harrow's Reach");
    l.locationType = LocationType::city;
    l.description =
        QStringLiteral("**Harbour city**, *salt* and ~~tar~~.\n\n- docks\n- bell tower\n\n") + prose(1, 300);
    l.notes = prose(2, 120);
    l.mapX = 0.42;
    l.mapY = 0.61;
    l.images = photos;
    l.image = photos.first();
    return l;
}

using Library = bench::ScratchLibrary;

// Opening the dossier of a place with ten 12-megapixel photos and painting it (1000 × 900) for the
// first time: nothing decoded yet, the photos decode elsewhere while the page paints.
void openToFirstPaint(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Library library;
    QImage frame(1000, 900, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PortraitCache::shared().waitForIdle(60000);
        const Location place =
            photographedPlace(bench::storePhotos(QStringLiteral("L%1-PHOTO-").arg(round++)));
        state.ResumeTiming();
        LocationDossierView view(library.model.cast(), place);
        view.resize(1000, 900);
        view.show();
        view.render(&frame);
    }
    PortraitCache::shared().waitForIdle(60000);
}
BENCHMARK(openToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// One step of the carousel with every photo already decoded: the selection moves and the hero
// repaints.
void warmCarouselStep(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Library library;
    LocationDossierView view(library.model.cast(), photographedPlace(bench::storePhotos()));
    view.resize(1000, 900);
    view.show();
    QImage frame(1000, 900, QImage::Format_ARGB32_Premultiplied);
    ImageCarouselView* carousel = view.carousel();
    for (int i = 0; i < 10; ++i) {
        view.render(&frame);
        PortraitCache::shared().waitForIdle(60000);
        carousel->advanceSelection(1);
    }
    view.render(&frame);
    QWidget* hero = carousel->parentWidget();
    QImage heroFrame(hero->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        carousel->advanceSelection(1);
        hero->render(&heroFrame);
    }
    state.counters["decodes"] = PortraitCache::shared().decodeCount();
}
BENCHMARK(warmCarouselStep)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
