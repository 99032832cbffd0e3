#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/CardGrid.h"
#include "Views/World/CreatureGridView.h"
#include "Views/World/WorldItemDossierView.h"
#include "Views/World/WorldLoreView.h"

namespace quillory {

// The screens are measured over lists that no library needs to hold.
struct ContentViewModelTestAccess {
    static void setWorldItems(ContentViewModel& vm, QList<WorldItem> list) {
        vm.world().setWorldItems(std::move(list));
    }
    static void setCreatures(ContentViewModel& vm, QList<Creature> list) {
        vm.world().setCreatures(std::move(list));
    }
};

}  // namespace quillory

using namespace quillory;

namespace {

QString wordsFrom(int seed, int count) {
    const QStringList& words = bench::proseWords();
    QStringList picked;
    for (int w = 0; w < count; ++w) picked.append(words.at((seed * 13 + w * 5) % words.size()));
    return picked.join(u' ');
}

QList<WorldItem> entries(int count) {
    const QList<WorldCategory> categories = allCases<WorldCategory>();
    QList<WorldItem> list;
    for (int i = 0; i < count; ++i) {
        WorldItem item;
        item.id = i + 1;
        item.name = wordsFrom(i, 2);
        item.category = categories.at(i % categories.size());
        item.definition = wordsFrom(i + 7, 20);
        item.content = wordsFrom(i + 3, 80);
        list.append(item);
    }
    return list;
}

QList<Creature> creatures(int count) {
    const QStringList levels{"Mindless", "Animal", "Sentient", "Sapient", ""};
    QList<Creature> list;
    for (int i = 0; i < count; ++i) {
        Creature c;
        c.id = i + 1;
        c.manuscriptId = 1;
        c.name = wordsFrom(i, 2);
        c.species = wordsFrom(i + 1, 1);
        c.description = wordsFrom(i + 5, 25);
        c.threatLevel = (i * 7) % 11;
        c.intelligenceLevel = levels.at(i % levels.size());
        list.append(c);
    }
    return list;
}

void render(QWidget* widget) {
    QImage frame(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&frame);
}

// One keystroke in the bible's search over 2,000 entries: the filter, the grid's relayout and a repaint.
void loreSearchKeystroke(benchmark::State& state) {
    bench::budget(state, 16);  // a keystroke in a search field: within one frame
    bench::ScratchLibrary library;
    ContentViewModelTestAccess::setWorldItems(library.model, entries(2000));
    WorldLoreView view(library.model.world());
    bench::showLaidOut(view);
    const QStringList typed{QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("e"), QString()};
    int i = 0;
    for (auto _ : state) {
        view.searchField()->setText(typed.at(i++ % typed.size()));
        view.grid()->view()->doItemsLayout();
        render(view.grid()->view()->viewport());
    }
}
BENCHMARK(loreSearchKeystroke)->Unit(benchmark::kMillisecond);

// 2,000 creatures sorted anew after a choice in the sort menu, laid out and repainted.
void creaturesResorted(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    bench::ScratchLibrary library;
    ContentViewModelTestAccess::setCreatures(library.model, creatures(2000));
    CreatureGridView view(library.model.world());
    bench::showLaidOut(view);
    int i = 0;
    for (auto _ : state) {
        view.sortMenu()->setCurrentIndex(++i % 3);
        view.grid()->view()->doItemsLayout();
        render(view.grid()->view()->viewport());
    }
}
BENCHMARK(creaturesResorted)->Unit(benchmark::kMillisecond);

// The page of an entry with 50,000 characters of content opened in place of the grid and painted;
// opened again (its heights known from the last time) or for the first time (its text new).
void longEntryOpened(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    const bool again = state.range(0) != 0;
    bench::ScratchLibrary library;
    QList<WorldItem> list = entries(1);
    while (list[0].content.size() < 50000)
        list[0].content += u'\n' + wordsFrom(int(list[0].content.size()), 60);
    list[0].content.truncate(50000);
    ContentViewModelTestAccess::setWorldItems(library.model, list);
    WorldLoreView view(library.model.world());
    bench::showLaidOut(view);
    int opened = 0;
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            list[0].content[0] = QChar(u'A' + opened++ % 26);
            list[0].content[1] = QChar(u'a' + opened / 26 % 26);
            state.ResumeTiming();
        }
        view.openEntry(list[0]);
        render(&view);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(longEntryOpened)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
