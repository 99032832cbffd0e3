#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Chapters/ChaptersListView.h"

using namespace quillory;

namespace {

// A book of the given shape, loaded and selected as at start-up.
struct Book {
    explicit Book(const bench::LibraryShape& shape) : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        built = bench::buildLibrary(*manager, shape);
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// Laid out and shown without a window: a window under the pointer would make the pointer device
// that the static application object cannot tear down at exit.
void showOffWindow(QWidget& widget) {
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
}

void paint(ChaptersListView& list) {
    QWidget* viewport = list.tree()->viewport();
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&frame);
}

// What an autosave costs the list of a 2,000-scene book (100 chapters of 20 scenes, every chapter
// expanded): the save itself is not timed, only the list following it and one painted frame.
void listUpdateAfterSave(benchmark::State& state) {
    bench::budget(state, 8);  // what an autosave may cost the list: half a frame, ≤ 8 ms
    bench::LibraryShape shape;
    shape.chapters = 100;
    shape.scenesPerChapter = 20;
    shape.wordsPerScene = 250;
    Book book(shape);
    ContentViewModel& vm = *book.model;
    for (const Chapter& chapter : vm.chapters(book.built.manuscript))
        if (!vm.isChapterExpanded(*chapter.id)) vm.toggleChapterExpansion(*chapter.id);
    ChaptersListView list(vm, book.built.manuscript);
    list.resize(320, 900);
    showOffWindow(list);
    QCoreApplication::processEvents();
    const qint64 sceneId = book.built.sceneIds.at(10).at(5);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        vm.saveSceneContent(sceneId, bench::prose(250 + i % 7, i));
        state.ResumeTiming();
        QCoreApplication::processEvents();
        paint(list);
    }
}
BENCHMARK(listUpdateAfterSave)->Unit(benchmark::kMillisecond);

// Opening the chapters of the 500,000-word book (50 chapters of 20 untitled scenes): every scene read
// into the cache, the rows built and the first frame painted.
void openChapters(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book book{bench::LibraryShape{}};
    ContentViewModel& vm = *book.model;
    for (auto _ : state) {
        ChaptersListView list(vm, book.built.manuscript);
        list.resize(320, 900);
        showOffWindow(list);
        paint(list);
    }
}
BENCHMARK(openChapters)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
