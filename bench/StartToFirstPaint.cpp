#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "App/QuilloryApp.h"
#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Allocator.h"
#include "Platform/AppPaths.h"
#include "Platform/BackgroundWork.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Editor/HoverableTextView.h"

using namespace quillory;

namespace {

// The data folder holding Quillory/quillory.db: the 500,000-word book with a cast of 200, closed
// again once built.
QString dataFolder() {
    static QTemporaryDir dir;
    static const bool built = [] {
        auto library = bench::openLibrary(dir.path() + QStringLiteral("/Quillory"));
        bench::LibraryShape shape;
        shape.castSize = 200;
        bench::buildLibrary(*library, shape);
        return true;
    }();
    (void)built;
    return dir.path();
}

QString libraryFolder() {
    return dataFolder() + QStringLiteral("/Quillory");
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

// Notes the first paint of a scene's text anywhere in the application.
class ScenePaint : public QObject {
  public:
    ScenePaint() { qApp->installEventFilter(this); }
    ~ScenePaint() override { qApp->removeEventFilter(this); }
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || painted) return false;
        const auto* view = qobject_cast<HoverableTextView*>(watched->parent());
        if (view && watched == view->viewport() && !view->document()->isEmpty()) painted = true;
        return false;
    }
};

// The yardstick inside one program: an empty main window of the same size shown and painted.
void BM_BareMainWindowStart(benchmark::State& state) {
    // No budget of its own. Not the first paint's floor either: in a program already running, Qt has
    // everything an empty window needs at hand, so this takes a fraction of a millisecond.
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

// The application started on the library in `folder` as main() starts it: the library opened, the
// workspace, main window and menus built, the window shown and painted once.
struct StartedApplication {
    explicit StartedApplication(const QString& folder)
        : library(DatabaseManager::openAt(folder)), app(*library) {
        app.mainWindow().resize(1280, 820);
        paint = std::make_unique<FirstPaint>(app.mainWindow());
        app.show();
        paint->wait();
    }
    // The library check that the first showing started ends before the library closes.
    ~StartedApplication() { BackgroundWork::waitForDone(); }

    std::unique_ptr<DatabaseManager> library;
    QuilloryApp app;
    std::unique_ptr<FirstPaint> paint;
};

// Times starts of the application on the 500,000-word library, each with `more` done on it before
// the clock stops.
template <class More>
void timeStarts(benchmark::State& state, More more) {
    const QString folder = libraryFolder();
    Log::setSink([](const QString&) {});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        StartedApplication started(folder);
        more(started);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    Log::setSink({});
}

// The application's start in a program already running. The library load runs after this paint.
void BM_StartToFirstPaint(benchmark::State& state) {
    // No budget of its own: the first paint's is the whole process's (BM_ProcessStartToFirstPaint).
    bench::budget(state, 0);
    timeStarts(state, [](StartedApplication&) {});
}
BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For comparison: the start, then the library load without its pause and the repaint that shows it.
void BM_StartToLoadedPaint(benchmark::State& state) {
    bench::budget(state, 40);  // the ≤ 140 ms start with data, less its 100 ms pause
    timeStarts(state, [&state](StartedApplication& started) {
        started.app.viewModel().loadInitialDataNow();
        started.paint->painted = false;
        started.app.mainWindow().update();
        started.paint->wait();
        if (!started.app.viewModel().selectedScene()) state.SkipWithError("nothing selected");
    });
}
BENCHMARK(BM_StartToLoadedPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Runs the application's events until a scene's text has been painted; false after 10 s without.
bool waitForScenePaint(ScenePaint& paint) {
    QElapsedTimer limit;
    limit.start();
    while (!paint.painted && limit.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return paint.painted;
}

// The start as the writer sees it: the window, the library loaded after the pause it waits for, and
// the last scene's text painted in the editor.
void BM_StartToPaintedWithData(benchmark::State& state) {
    bench::budget(state, 140);  // start → painted with the last scene, the 100 ms pause included: ≤ 140 ms
    timeStarts(state, [&state](StartedApplication&) {
        ScenePaint paint;
        if (!waitForScenePaint(paint)) state.SkipWithError("no scene painted");
    });
}
BENCHMARK(BM_StartToPaintedWithData)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Milliseconds from starting this program as a child with `child` until it has painted once and
// ended; 0 when it did not.
double timeChild(const QProcessEnvironment& environment, const QString& child) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=") + child});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return 0;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The whole start as the desktop runs it, one process per iteration until its first paint: range 0 is
// Qt's own (QApplication and an empty QMainWindow), range 1 the application on the 500,000-word
// library, exactly as its main() starts it. Range 1 also starts Qt's own beside it in every
// iteration, in turns, so that its budget's floor (floor_ms) met the same machine as it did.
void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    const bool application = state.range(0) == 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<double> floors;
    std::vector<double> starts;
    for (auto _ : state) {
        const bool bareFirst = floors.size() % 2 == 0;
        const double before = application && bareFirst ? timeChild(environment, QStringLiteral("bare")) : 0;
        const double start =
            timeChild(environment, application ? QStringLiteral("application") : QStringLiteral("bare"));
        const double floor = !application ? start
                             : bareFirst  ? before
                                          : timeChild(environment, QStringLiteral("bare"));
        if (start == 0 || floor == 0) {
            state.SkipWithError("a child did not paint");
            break;
        }
        floors.push_back(floor);
        starts.push_back(start);
        state.SetIterationTime(start / 1e3);
    }
    if (!application || floors.empty()) return;
    const double floor = std::accumulate(floors.begin(), floors.end(), 0.0) / double(floors.size());
    const double start = std::accumulate(starts.begin(), starts.end(), 0.0) / double(starts.size());
    // The application's first paint ≤ 1.5 × Qt's own (floor_ms, started in turns with it).
    bench::budget(state, 1.5 * floor);
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = start / floor;
}
BENCHMARK(BM_ProcessStartToFirstPaint)
    ->ArgName("quillory")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The peak memory of a start on the 500,000-word library until the last scene is painted: one process,
// its peak resident set read by the child itself and handed back as its output.
void BM_ProcessPeakMemoryAtStart(benchmark::State& state) {
    bench::budget(state, 0);  // no time budget; peak resident memory at start ≤ 80 MB (peakMB)
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    double peak = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=loaded")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint its scene");
            break;
        }
        peak = std::max(peak, child.readAllStandardOutput().trimmed().toDouble());
    }
    state.counters["peakMB"] = peak;
    state.counters["budgetMB"] = 80;
}
BENCHMARK(BM_ProcessPeakMemoryAtStart)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak resident memory of this program since it was started. Not getrusage()'s ru_maxrss: Linux
// carries that over from the forked copy of the parent that exec replaced, so a child of a large
// parent reports the parent's size.
double peakResidentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The child of BM_ProcessStartToFirstPaint: starts, paints once, and ends at once. `loaded`: waits
// until the last scene is painted and writes its peak resident memory in MB.
int runChild(int argc, char** argv, bool application, bool loaded = false) {
    if (application) tuneAllocator();
    QApplication qt(argc, argv);
    Log::setSink([](const QString&) {});
    std::unique_ptr<QuilloryApp> app;
    std::unique_ptr<QMainWindow> bare;
    QWidget* window = nullptr;
    if (application) {
        QApplication::setApplicationName(QStringLiteral("Quillory"));
        QApplication::setOrganizationName(QStringLiteral("Quillory"));
        app = std::make_unique<QuilloryApp>();
        window = &app->mainWindow();
    } else {
        bare = std::make_unique<QMainWindow>();
        window = bare.get();
    }
    window->resize(1280, 820);
    FirstPaint paint(*window);
    std::unique_ptr<ScenePaint> scene = loaded ? std::make_unique<ScenePaint>() : nullptr;
    if (app)
        app->show();
    else
        window->show();
    paint.wait();
    if (scene) {
        if (!waitForScenePaint(*scene)) std::_Exit(1);
        std::printf("%.1f\n", peakResidentMegabytes());
        std::fflush(stdout);
    }
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--child=bare") return runChild(argc, argv, false);
        if (argument == "--child=application") return runChild(argc, argv, true);
        if (argument == "--child=loaded") return runChild(argc, argv, true, true);
    }
    quillory::bench::initHermeticEnvironment(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    // The application object goes before the statics it uses.
    quillory::bench::endApplication();
    return 0;
}
