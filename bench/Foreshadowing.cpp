#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QListView>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Plot/ForeshadowingManagerView.h"

using namespace quillory;

namespace {

constexpr int kHints = 1000;

// The 500,000-word book with 1,000 hints, planted across its scenes, every third one paid off.
struct Book {
    Book() : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        built = bench::buildLibrary(*manager);
        QList<qint64> scenes;
        for (const QList<qint64>& chapter : std::as_const(built.sceneIds)) scenes += chapter;
        for (int i = 0; i < kHints; ++i) {
            Foreshadowing hint;
            hint.manuscriptId = *built.manuscript.id;
            hint.setupSceneId = scenes.at(i % scenes.size());
            hint.hintText = bench::prose(12 + i % 20, i);
            if (i % 3 == 0) {
                hint.payoffSceneId = scenes.at((i * 7 + 11) % scenes.size());
                hint.status = ForeshadowingStatus::paidOff;
            }
            manager->saveForeshadowing(hint);
        }
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// Opening the tracker: hints and timeline loaded, the list and the overview built and painted.
void openTracker(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book book;
    for (auto _ : state) {
        ForeshadowingManagerView view(book.model->threads());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openTracker)->Unit(benchmark::kMillisecond);

// One hint's text saved: the write, the list updated in place and the frame repainted.
void saveHint(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Book book;
    ForeshadowingManagerView view(book.model->threads());
    bench::showAndPaint(view);
    int resets = 0;
    for (const char* list : {"foreshadowingList", "unpaidHints"})
        QObject::connect(view.findChild<QListView*>(list)->model(), &QAbstractItemModel::modelAboutToBeReset,
                         [&resets] { ++resets; });
    Foreshadowing hint = book.model->threads().foreshadowing().at(kHints / 2);
    int i = 0;
    for (auto _ : state) {
        hint.hintText = QStringLiteral("Revised hint %1").arg(++i);
        book.model->threads().saveForeshadowing(hint);
        bench::showAndPaint(view);
    }
    state.counters["resets"] = resets;
}
BENCHMARK(saveHint)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
