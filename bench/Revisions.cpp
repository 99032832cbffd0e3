#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "Views/Components/DiffView.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Revisions/VersionHistoryView.h"

using namespace quillory;

namespace {

// Two versions of a 10,000-word scene: every tenth paragraph of the newer one rewritten.
std::pair<QString, QString> twoVersions() {
    const QString older = SceneText::plainText(SceneText::encode(*bench::formattedProse(10000, 3)));
    QStringList lines = older.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); i += 10) lines[i] = bench::prose(100, int(i));
    return {older, lines.join(u'\n')};
}

// The comparison alone.
void BM_DiffTenThousandWords(benchmark::State& state) {
    bench::budget(state, 30);  // as opening a scene: ≤ 30 ms
    const auto [older, newer] = twoVersions();
    for (auto _ : state) benchmark::DoNotOptimize(computeDiff(older, newer));
}
BENCHMARK(BM_DiffTenThousandWords)->Unit(benchmark::kMillisecond);

// The comparison handed to the diff view and the rows painted.
void BM_DiffViewShown(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    const auto [older, newer] = twoVersions();
    DiffView view;
    view.resize(560, 480);
    bench::showAndPaint(view);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        view.setTexts(flip ? older : newer, flip ? newer : older);
        view.repaint();
    }
}
BENCHMARK(BM_DiffViewShown)->Unit(benchmark::kMillisecond);

// The history sheet opened on a formatted 10,000-word scene with 50 versions, one version selected
// and the comparison painted.
void BM_OpenHistoryAndSelect(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    Log::setSink([](const QString&) {});
    bench::LibraryShape shape;
    shape.chapters = 1;
    shape.scenesPerChapter = 1;
    shape.wordsPerScene = 10000;
    shape.versionsPerScene = 50;
    shape.sceneContent = [](int words, int seed) {
        return SceneText::encode(*bench::formattedProse(words, seed));
    };
    const bench::BuiltBook book = bench::buildLibrary(*library, shape);
    ContentViewModel viewModel(*library);
    viewModel.loadInitialDataNow();
    const Scene scene = *library->fetchScene(book.sceneIds.at(0).at(0));
    QWidget host;
    host.resize(1280, 820);
    bench::showAndPaint(host);
    for (auto _ : state) {
        VersionHistoryView sheet(viewModel, scene, &host);
        sheet.resize(900, 600);
        sheet.show();
        QApplication::processEvents();
        auto* list = sheet.findChild<QListView*>(QStringLiteral("versionList"));
        list->setCurrentIndex(list->model()->index(25, 0));
        QApplication::processEvents();
        sheet.repaint();
    }
}
BENCHMARK(BM_OpenHistoryAndSelect)->Unit(benchmark::kMillisecond);

// "the" across the 500,000-word book, from the search's start to the hits painted in the sheet.
void BM_FindCommonWordShown(benchmark::State& state) {
    bench::budget(state, 50);  // find across 500,000 words: ≤ 50 ms
    QTemporaryDir folder;
    const std::unique_ptr<DatabaseManager> library = bench::openLibrary(folder.path());
    Log::setSink([](const QString&) {});
    bench::buildLibrary(*library);
    ContentViewModel viewModel(*library);
    viewModel.loadInitialDataNow();
    ManuscriptSearchView sheet(viewModel);
    sheet.resize(600, 560);
    bench::showAndPaint(sheet);
    sheet.searchTimer().setInterval(0);
    auto* field = sheet.findChild<QLineEdit*>(QStringLiteral("findField"));
    // Held texts warmed, as after the first search of a session.
    viewModel.editor().searchManuscript(QStringLiteral("the"), false, false);
    qsizetype hits = 0;
    for (auto _ : state) {
        field->clear();
        field->setText(QStringLiteral("the"));
        QApplication::processEvents();
        sheet.repaint();
        hits = sheet.matches().size();
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FindCommonWordShown)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
