#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdlib>

#include "App/QuilloryApp.h"
#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/AppPaths.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"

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
    ~StartedApplication() { QThreadPool::globalInstance()->waitForDone(); }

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

// The application's start. The library load runs after this paint.
void BM_StartToFirstPaint(benchmark::State& state) {
    timeStarts(state, [](StartedApplication&) {});
}
BENCHMARK(BM_StartToFirstPaint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For comparison: the start, then the library load without its pause and the repaint that shows it.
void BM_StartToLoadedPaint(benchmark::State& state) {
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

// The whole start as the desktop runs it, one process per iteration until its first paint: range 0 is
// Qt's own (QApplication and an empty QMainWindow), range 1 the application on the 500,000-word
// library, exactly as its main() starts it.
void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    const bool application = state.range(0) == 1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {application ? QStringLiteral("--child=application") : QStringLiteral("--child=bare")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_ProcessStartToFirstPaint)
    ->ArgName("quillory")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The child of BM_ProcessStartToFirstPaint: starts, paints once, and ends at once.
int runChild(int argc, char** argv, bool application) {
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
    window->show();
    paint.wait();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--child=bare") return runChild(argc, argv, false);
        if (argument == "--child=application") return runChild(argc, argv, true);
    }
    quillory::bench::initHermeticEnvironment(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
