#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QTemporaryDir>

#include "App/QuilloryApp.h"
#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

using namespace quillory;

namespace {

// The 500,000-word book with a cast of 200, closed again once built.
QString libraryFolder() {
    static QTemporaryDir dir;
    static const bool built = [] {
        auto library = bench::openLibrary(dir.path());
        bench::LibraryShape shape;
        shape.castSize = 200;
        bench::buildLibrary(*library, shape);
        return true;
    }();
    (void)built;
    return dir.path();
}

// Notes the first paint of a window.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget& window) { window.installEventFilter(this); }
    bool painted = false;
    // Runs the event loop until the window has painted.
    void wait() {
        while (!painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// The yardstick: an empty main window of the same size shown and painted.
void BM_BareMainWindowStart(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QMainWindow window;
        window.resize(1280, 820);
        FirstPaint paint(window);
        window.show();
        paint.wait();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_BareMainWindowStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The application's start on the 500,000-word library: the library opened, the workspace, main
// window and menus built, the window shown and painted. The library load runs after this paint.
void BM_StartToFirstPaint(benchmark::State& state) {
    const QString folder = libraryFolder();
    Log::setSink([](const QString&) {});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto library = DatabaseManager::openAt(folder);
        QuilloryApp app(*library);
        app.mainWindow().resize(1280, 820);
        FirstPaint paint(app.mainWindow());
        app.show();
        paint.wait();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    Log::setSink({});
}
BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For comparison: start, then the library load without its pause, then the repaint that shows it.
void BM_StartToLoadedPaint(benchmark::State& state) {
    const QString folder = libraryFolder();
    Log::setSink([](const QString&) {});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto library = DatabaseManager::openAt(folder);
        QuilloryApp app(*library);
        app.mainWindow().resize(1280, 820);
        FirstPaint paint(app.mainWindow());
        app.show();
        paint.wait();
        app.viewModel().loadInitialDataNow();
        paint.painted = false;
        app.mainWindow().update();
        paint.wait();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!app.viewModel().selectedScene()) state.SkipWithError("nothing selected");
    }
    Log::setSink({});
}
BENCHMARK(BM_StartToLoadedPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
