#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/RecordBrowser.h"
#include "Views/SciFi/PlanetGridView.h"

namespace quillory {

// The browser is measured over a list that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setPlanets(ContentViewModel& vm, QList<Planet> list) {
        vm.world().setPlanets(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

QList<Planet> planets(int count) {
    const QStringList& words = bench::proseWords();
    const QStringList types{"Terrestrial", "Gas Giant", "Ice Giant", "Desert",     "Ocean",
                            "Volcanic",    "Ice",       "Forest",    "Artificial", "Other"};
    const QStringList atmospheres{"", "Oxygen-rich", "Methane", "Thin nitrogen", "Unbreathable"};
    QList<Planet> list;
    for (int i = 0; i < count; ++i) {
        Planet p;
        p.id = i + 1;
        p.manuscriptId = 1;
        p.name = words.at(i % words.size()) + u' ' + words.at((i * 7 + 3) % words.size());
        p.systemName = words.at((i * 11 + 5) % words.size());
        p.planetType = types.at(i % types.size());
        p.atmosphere = atmospheres.at(i % atmospheres.size());
        p.gravity = 0.1 * (i % 30);
        p.population = qint64(i % 17) * 1'000'003 * (i % 5);
        list.append(p);
    }
    return list;
}

struct Browser {
    Browser() {
        ContentViewModelTestAccess::setPlanets(library.model, planets(2000));
        view = std::make_unique<PlanetGridView>(library.model.world());
        bench::showLaidOut(*view);
    }
    QWidget* viewport() const { return view->grid()->view()->viewport(); }
    void paint(QImage& frame) const {
        view->grid()->view()->doItemsLayout();
        viewport()->render(&frame);
    }
    bench::ScratchLibrary library;
    std::unique_ptr<PlanetGridView> view;
};

// One keystroke in the search of 2,000 planets sorted by population: filter, sort, the first batch
// laid out and the grid repainted.
void searchKeystroke(benchmark::State& state) {
    bench::budget(state, 16);  // a keystroke in a search field: within one frame
    Browser browser;
    browser.view->sortControl()->segment(2)->click();
    QLineEdit* search = browser.view->browser()->searchField();
    const QStringList typed{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("e"), QString()};
    QImage frame(browser.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        search->setText(typed.at(i++ % typed.size()));
        browser.paint(frame);
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

// Another order chosen for 2,000 planets under a search: resort, lay out and repaint.
void sortChange(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Browser browser;
    browser.view->browser()->searchField()->setText(QStringLiteral("e"));
    QImage frame(browser.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        browser.view->sortControl()->segment(i++ % 3)->click();
        browser.paint(frame);
    }
}
BENCHMARK(sortChange)->Unit(benchmark::kMillisecond);

// A card's page shown in place of the grid of 2,000 planets and painted, then "Back" to the grid
// painted again.
void pageAndBack(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Browser browser;
    QImage frame(browser.view->size(), QImage::Format_ARGB32_Premultiplied);
    const Planet chosen = browser.library.model.world().planets().at(7);
    for (auto _ : state) {
        browser.library.model.world().setSelectedPlanet(chosen);
        QCoreApplication::processEvents();
        browser.view->render(&frame);
        browser.library.model.world().setSelectedPlanet(std::nullopt);
        QCoreApplication::processEvents();
        browser.view->render(&frame);
    }
}
BENCHMARK(pageAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
