#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/World/MagicSystemGridView.h"

namespace quillory {

// The browser is measured over a list that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setMagicSystems(ContentViewModel& vm, QList<MagicSystem> list) {
        vm.world().setMagicSystems(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

QList<MagicSystem> systems(int count) {
    const QStringList& words = bench::proseWords();
    const QStringList sources{"", "Innate", "Learned", "Divine", "Arcane", "Elemental", "Blood", "Other"};
    QList<MagicSystem> list;
    for (int i = 0; i < count; ++i) {
        MagicSystem s;
        s.id = i + 1;
        s.manuscriptId = 1;
        s.name = words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size());
        s.source = sources.at(i % sources.size());
        QStringList description;
        for (int w = 0; w < 30; ++w) description.append(words.at((i * 13 + w * 5) % words.size()));
        s.description = description.join(u' ');
        if (i % 3)
            s.cost = words.at((i + 4) % words.size()) + QStringLiteral(" and ") + words.at(i % words.size());
        list.append(s);
    }
    return list;
}

struct Browser {
    Browser() {
        ContentViewModelTestAccess::setMagicSystems(library.model, systems(2000));
        view = std::make_unique<MagicSystemGridView>(library.model.world());
        bench::showLaidOut(*view);
    }
    QWidget* viewport() const { return view->grid()->view()->viewport(); }
    bench::ScratchLibrary library;
    std::unique_ptr<MagicSystemGridView> view;
};

// One keystroke in the search field of 2,000 magic systems: filter, the relayout of the first batch of
// cards and the repaint of the grid (the other batches follow in later turns of the event loop).
void searchKeystroke(benchmark::State& state) {
    bench::budget(state, 16);  // a keystroke in a search field: within one frame
    Browser browser;
    QLineEdit* search = browser.view->browser()->searchField();
    const QStringList typed{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("e"), QString()};
    QImage frame(browser.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        search->setText(typed.at(i++ % typed.size()));
        browser.view->grid()->view()->doItemsLayout();
        browser.viewport()->render(&frame);
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

// The browser of 2,000 magic systems built, its first batch of cards laid out, and painted once.
void builtAndPainted(benchmark::State& state) {
    bench::budget(state, 50);  // a screen of cards painted: ≤ 50 ms
    bench::ScratchLibrary library;
    ContentViewModelTestAccess::setMagicSystems(library.model, systems(2000));
    for (auto _ : state) {
        MagicSystemGridView view(library.model.world());
        view.resize(1100, 900);
        view.show();
        view.grid()->view()->doItemsLayout();
        QImage frame(view.grid()->view()->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.grid()->view()->viewport()->render(&frame);
    }
}
BENCHMARK(builtAndPainted)->Unit(benchmark::kMillisecond);

// One frame of the fully laid out grid scrolled by 40 pixels.
void scrollFrame(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Browser browser;
    QScrollBar* bar = browser.view->grid()->view()->verticalScrollBar();
    QImage frame(browser.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 40;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0) step = -step;
        bar->setValue(bar->value() + step);
        browser.viewport()->render(&frame);
    }
    state.counters["scrollMax"] = bar->maximum();
}
BENCHMARK(scrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
