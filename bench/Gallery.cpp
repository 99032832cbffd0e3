#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include "BenchLibrary.h"
#include "BenchPhotos.h"
#include "BenchSupport.h"
#include "Database/DatabaseManager.h"
#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Cast/CharacterCard.h"
#include "Views/Cast/CharacterGridView.h"
#include "Views/Cast/GalleryRows.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/PortraitCache.h"

namespace quillory {

// The gallery is measured over a list that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setCharacters(ContentViewModel& vm, QList<Character> list) {
        vm.cast().setCharacters(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

QList<Character> cast(int count, bool portraits) {
    const QStringList& words = bench::proseWords();
    QList<Character> characters;
    const auto roles = allCases<CharacterRole>();
    for (int i = 0; i < count; ++i) {
        Character c;
        c.id = i + 1;
        c.name = bench::proseName(i);
        c.description = bench::proseText(i, 16);
        c.traits = {words.at(i % words.size()), words.at((i + 5) % words.size()),
                    words.at((i + 9) % words.size()), words.at((i + 14) % words.size())};
        if (i % 7) c.characterRole = roles.at(i % roles.size());
        c.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i);
        if (portraits) c.image = QStringLiteral("PORTRAIT-%1.jpg").arg(i);
        characters.append(c);
    }
    return characters;
}

using Library = bench::ScratchLibrary;

// One keystroke in the search field of a 2,000-character gallery: filter, sort, group, rows, relayout
// and repaint of the grid.
void searchKeystroke(benchmark::State& state) {
    bench::budget(state, 16);  // a keystroke in a search field: within one frame
    Library library;
    ContentViewModelTestAccess::setCharacters(library.model, cast(2000, false));
    CharacterGridView view(library.model.cast());
    view.resize(1200, 900);
    view.show();
    QCoreApplication::processEvents();
    auto* search = view.findChild<QLineEdit*>(QStringLiteral("searchText"));
    const QStringList typed{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("e"), QString()};
    int i = 0;
    QWidget* viewport = view.grid()->view()->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        search->setText(typed.at(i++ % typed.size()));
        view.grid()->view()->doItemsLayout();
        viewport->render(&frame);
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

void galleryRowsOnly(benchmark::State& state) {
    bench::budget(state, 8);  // part of a keystroke's frame: ≤ 8 ms
    const QList<Character> characters = cast(2000, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(galleryRows(characters, QStringLiteral("an"), CharacterSortOption::role));
}
BENCHMARK(galleryRowsOnly)->Unit(benchmark::kMillisecond);

struct PortraitGallery {
    PortraitGallery() {
        bench::storePhotos(QStringLiteral("PORTRAIT-"), 200);
        ContentViewModelTestAccess::setCharacters(library.model, cast(200, true));
        view = std::make_unique<CharacterGridView>(library.model.cast());
        view->resize(1200, 900);
        view->show();
        QCoreApplication::processEvents();
        // Every card comes into view once, so every portrait is decoded once at card size.
        QScrollBar* bar = view->grid()->view()->verticalScrollBar();
        for (int y = 0; y <= bar->maximum() + bar->pageStep(); y += bar->pageStep() / 2) {
            bar->setValue(y);
            QImage frame(view->grid()->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            view->grid()->view()->viewport()->render(&frame);
            PortraitCache::shared().waitForIdle(60000);
        }
        bar->setValue(0);
    }
    Library library;
    std::unique_ptr<CharacterGridView> view;
};

// All 200 cards drawn from scratch, portraits decoded and held (what a first showing costs per card).
void paint200Cards(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms
    PortraitGallery gallery;
    const QList<Character> characters = gallery.library.model.cast().characters();
    auto* card = gallery.view->findChild<CharacterCard*>();
    const int width = gallery.view->grid()->metrics().cardWidth;
    QImage canvas(width, CharacterCard::cardHeight(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        for (const Character& c : characters)
            card->paintCard(&painter, QRect(0, 0, width, CharacterCard::cardHeight()), c, false, false);
    }
    state.counters["decodes"] = PortraitCache::shared().decodeCount();
}
BENCHMARK(paint200Cards)->Unit(benchmark::kMillisecond);

// The gallery of 200 portrait cards opened and painted once (1200 × 900), portraits already decoded.
void firstFrame(benchmark::State& state) {
    bench::budget(state, 50);  // 200 cards painted: ≤ 50 ms
    PortraitGallery gallery;
    for (auto _ : state) {
        CharacterGridView view(gallery.library.model.cast());
        view.resize(1200, 900);
        view.show();
        QImage frame(view.grid()->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.grid()->view()->viewport()->render(&frame);
    }
    state.counters["decodes"] = PortraitCache::shared().decodeCount();
}
BENCHMARK(firstFrame)->Unit(benchmark::kMillisecond);

// One frame of the grid (1200 × 900) scrolled by 40 pixels, rendered as the window would show it.
void scrollFrame(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    PortraitGallery gallery;
    QWidget* viewport = gallery.view->grid()->view()->viewport();
    QScrollBar* bar = gallery.view->grid()->view()->verticalScrollBar();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 40;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
        bar->setValue(bar->value() + step);
        viewport->render(&frame);
    }
    state.counters["scrollMax"] = bar->maximum();
    state.counters["decodes"] = PortraitCache::shared().decodeCount();
}
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
