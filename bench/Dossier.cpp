/*
 * Times how long a character's dossier takes to open and paint at 1000 × 1000, once with its
 * photos already decoded and once with photos not seen before. Both runs build the same long
 * character around stored photos, show the view and render it into an image made outside the loop,
 * so the image's allocation is not timed. They share one process-wide portrait cache, so each
 * waits for it to go idle where leftover decoding would blur the timing.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "BenchLibrary.h"
#include "BenchPhotos.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterDossierView.h"
#include "Views/Components/PortraitCache.h"

using namespace quillory;

namespace {

// Needs at least one photo, since the first also becomes the portrait.
Character fullCharacter(const QStringList& photos) {
    const QStringList& words = bench::proseWords();
    // Takes every seventh word starting at `from` and wraps round the list, so the text is the
    // same on every run: prose(1, 60) begins with words 1, 8 and 15.
    const auto prose = [&](int from, int count) {
        QStringList out;
        for (int w = 0; w < count; ++w) out.append(words.at((from + w * 7) % words.size()));
        return out.join(u' ');
    };
    Character c;
    c.id = 1;
    c.name = QStringLiteral("Maren Ashdown");
    c.characterRole = CharacterRole::protagonist;
    c.age = 34;
    c.occupation = QStringLiteral("Lighthouse keeper");
    c.description = prose(1, 60);
    for (int i = 0; i < 12; ++i) c.traits.append(words.at(i * 11 % words.size()));
    c.background = prose(2, 300);
    c.goals = prose(3, 40);
    c.fears = prose(4, 40);
    c.secrets = prose(5, 40);
    c.visualDescription = prose(6, 80);
    c.speechPatterns = prose(7, 40);
    c.notes = prose(8, 200);
    c.images = photos;
    c.image = photos.first();
    return c;
}

using Library = bench::ScratchLibrary;

// The dossier of a character with ten phone photos and every section opened and painted once
// (1000 × 1000), the photos already decoded at the sizes shown.
void openAndPaintDecoded(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Library library;
    const Character character = fullCharacter(bench::storePhotos());
    {
        CharacterDossierView warm(library.model.cast(), character, [] {});
        warm.resize(1000, 1000);
        warm.show();
        QImage frame(1000, 1000, QImage::Format_ARGB32_Premultiplied);
        warm.render(&frame);
        PortraitCache::shared().waitForIdle(60000);
    }
    QImage frame(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The view is destroyed at the end of each pass, so its teardown is timed too.
        CharacterDossierView view(library.model.cast(), character, [] {});
        view.resize(1000, 1000);
        view.show();
        view.render(&frame);
    }
    // The count is not reset here, so it includes the decodes of the warm-up view.
    state.counters["decodes"] = PortraitCache::shared().decodeCount();
}
BENCHMARK(openAndPaintDecoded)->Unit(benchmark::kMillisecond);

// The first showing: nothing decoded yet, so the page paints while the photos decode elsewhere.
void openAndPaintFirstTime(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Library library;
    QImage frame(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PortraitCache::shared().waitForIdle(60000);
        // A new prefix each round (R0-PHOTO-, R1-PHOTO-) keeps the cache from answering with an
        // earlier round's photos.
        const QStringList fresh = bench::storePhotos(QStringLiteral("R%1-PHOTO-").arg(round++));
        const Character character = fullCharacter(fresh);
        state.ResumeTiming();
        CharacterDossierView view(library.model.cast(), character, [] {});
        view.resize(1000, 1000);
        view.show();
        view.render(&frame);
    }
    // The last round has no next pass to wait for its decodes.
    PortraitCache::shared().waitForIdle(60000);
}
BENCHMARK(openAndPaintFirstTime)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
