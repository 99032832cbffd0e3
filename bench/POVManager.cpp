#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "Platform/Log.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/KnowledgeEntryDetail.h"
#include "Views/Plot/KnowledgeMapView.h"
#include "Views/Plot/POVAnalysis.h"
#include "Views/Plot/POVManagerView.h"
#include "Views/Plot/SceneOrderView.h"
#include "Views/Plot/TimelineSyncView.h"

using namespace quillory;

namespace {

// A book of the given shape told by five viewpoints in turn (every seventh scene has none), loaded
// and selected as at start-up.
struct Book {
    explicit Book(const bench::LibraryShape& shape) : manager(bench::openLibrary(dir.path())) {
        Log::setSink([](const QString&) {});
        bench::LibraryShape told = shape;
        told.castSize = 5;
        built = bench::buildLibrary(*manager, told);
        const QList<Character> cast = manager->fetchCharacters();
        manager->queue().write([&](Database& db) {
            for (qsizetype i = 0; i < cast.size(); ++i)
                db.execute(QStringLiteral(R"(UPDATE "scenes" SET "pov_character_id" = ? WHERE "id" % 5 = ?)"),
                           {*cast.at(i).id, qint64(i)});
            db.execute(QStringLiteral(R"(UPDATE "scenes" SET "pov_character_id" = NULL WHERE "id" % 7 = 0)"));
        });
        model = std::make_unique<ContentViewModel>(*manager);
        model->loadInitialDataNow();
        model->setMiddleSection(ContentViewModel::MiddleSection::povManager);
        QCoreApplication::processEvents();
    }
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    bench::BuiltBook built;
    std::unique_ptr<ContentViewModel> model;
};

// Opening the manager on the 500,000-word book: the load, the statistics, the screen-time tab painted.
void openManager(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book book({});
    for (auto _ : state) {
        POVManagerView view(book.model->threads());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openManager)->Unit(benchmark::kMillisecond);

bench::LibraryShape twoThousandScenes() {
    bench::LibraryShape shape;
    shape.chapters = 100;
    shape.scenesPerChapter = 20;
    shape.wordsPerScene = 50;
    return shape;
}

// The scene-order tab of a 2,000-scene book, loaded: rows, runs and advice derived, first page painted.
void openSceneOrder(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    Book book(twoThousandScenes());
    book.model->outline().loadTimeline();
    book.model->threads().refreshPOVStats();
    for (auto _ : state) {
        SceneOrderView view(book.model->threads());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openSceneOrder)->Unit(benchmark::kMillisecond);

// One page of that list scrolled and painted (back to the top at the end).
void scrollSceneOrder(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    Book book(twoThousandScenes());
    book.model->outline().loadTimeline();
    book.model->threads().refreshPOVStats();
    SceneOrderView view(book.model->threads());
    bench::showAndPaint(view);
    QScrollBar* bar = view.findChild<QListView*>(QStringLiteral("sceneOrderList"))->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        bench::showAndPaint(view);
    }
}
BENCHMARK(scrollSceneOrder)->Unit(benchmark::kMillisecond);

// The 2,000 scenes spread over 400 story dates, loaded.
std::unique_ptr<Book> datedBook() {
    auto book = std::make_unique<Book>(twoThousandScenes());
    book->manager->queue().write([&](Database& db) {
        db.execute(QStringLiteral(
            R"(UPDATE "scenes" SET "story_date_label" = 'Day ' || ("id" % 400), "story_sort_key" = "id" % 400)"));
    });
    book->model->outline().loadTimeline();
    return book;
}

// Grouping by date and finding the clashes.
void groupTimeline(benchmark::State& state) {
    bench::budget(state, 8);  // half a frame: ≤ 8 ms
    const auto book = datedBook();
    for (auto _ : state) {
        const QList<TimelineGroup> groups = timelineGroups(book->model->outline().timelineItems());
        benchmark::DoNotOptimize(concurrentIssues(groups, book->model->cast().characters()));
    }
}
BENCHMARK(groupTimeline)->Unit(benchmark::kMillisecond);

// The timeline sync tab built and its first page painted.
void openTimelineSync(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    const auto book = datedBook();
    for (auto _ : state) {
        TimelineSyncView view(book->model->outline());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openTimelineSync)->Unit(benchmark::kMillisecond);

// 200 scenes over 40 story dates, each scene, chapter, date and viewpoint named in Latin, Thai,
// Devanagari or Chinese in turn, loaded.
std::unique_ptr<Book> mixedScriptBook() {
    bench::LibraryShape shape;
    shape.chapters = 10;
    shape.scenesPerChapter = 20;
    shape.wordsPerScene = 50;
    auto book = std::make_unique<Book>(shape);
    const bench::Script scripts[] = {bench::Script::latin, bench::Script::thai, bench::Script::devanagari,
                                     bench::Script::chinese};
    const auto named = [&](int i, int words) { return bench::proseText(scripts[i % 4], i, words); };
    const QStringList people = {QStringLiteral("Élodie Marchand"), QStringLiteral("สมชาย ใจดี"),
                                QStringLiteral("अर्जुन शर्मा"), QStringLiteral("王小明"),
                                QStringLiteral("María José Ortega")};
    const QList<Character> cast = book->manager->fetchCharacters();
    book->manager->queue().write([&](Database& db) {
        for (qsizetype i = 0; i < cast.size(); ++i)
            db.execute(QStringLiteral(R"(UPDATE "characters" SET "name" = ? WHERE "id" = ?)"),
                       {people.at(i % people.size()), *cast.at(i).id});
        for (int c = 0; c < int(book->built.chapters.size()); ++c) {
            db.execute(QStringLiteral(R"(UPDATE "chapters" SET "title" = ? WHERE "id" = ?)"),
                       {named(c, 3), *book->built.chapters.at(c).id});
            for (int s = 0; s < int(book->built.sceneIds.at(c).size()); ++s) {
                const int i = c * shape.scenesPerChapter + s;
                db.execute(QStringLiteral(R"(UPDATE "scenes" SET "title" = ?, "story_date_label" = ?,
                                             "story_sort_key" = ? WHERE "id" = ?)"),
                           {named(i, 4), named(i % 40, 2), qint64(i % 40), book->built.sceneIds.at(c).at(s)});
            }
        }
    });
    book->model = std::make_unique<ContentViewModel>(*book->manager);
    book->model->loadInitialDataNow();
    book->model->setMiddleSection(ContentViewModel::MiddleSection::povManager);
    QCoreApplication::processEvents();
    book->model->outline().loadTimeline();
    return book;
}

// The timeline sync tab of the mixed-script book built and its first page painted.
void openTimelineSyncMixedScripts(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms, as in Latin
    const auto book = mixedScriptBook();
    for (auto _ : state) {
        TimelineSyncView view(book->model->outline());
        bench::showAndPaint(view);
    }
}
BENCHMARK(openTimelineSyncMixedScripts)->Unit(benchmark::kMillisecond);

// A book with 1,000 knowledge entries over the seven categories, the map shown.
struct KnowledgeBook {
    KnowledgeBook() : book(twoThousandScenes()) {
        const QList<Character> cast = book.manager->fetchCharacters();
        const QList<KnowledgeCategory> categories = allCases<KnowledgeCategory>();
        for (int i = 0; i < 1000; ++i) {
            POVKnowledgeEntry entry;
            entry.manuscriptId = *book.model->selectedManuscript()->id;
            entry.title = QStringLiteral("Entry %1").arg(i);
            entry.category = categories.at(i % categories.size());
            entry.unknownToCharacterIds.append(*cast.at(i % cast.size()).id);
            book.manager->savePOVKnowledgeEntry(entry);
        }
        book.model->selectManuscript(book.model->selectedManuscript());
        book.model->outline().loadTimeline();
        map = std::make_unique<KnowledgeMapView>(book.model->threads());
        bench::showAndPaint(*map);
    }
    Book book;
    std::unique_ptr<KnowledgeMapView> map;
};

// A category chosen and the list repainted (alternating with "All").
void filterKnowledge(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    KnowledgeBook knowledge;
    bool filtered = false;
    for (auto _ : state) {
        filtered = !filtered;
        knowledge.map->setCategoryFilter(filtered ? std::optional(KnowledgeCategory::clue) : std::nullopt);
        bench::showAndPaint(*knowledge.map);
    }
}
BENCHMARK(filterKnowledge)->Unit(benchmark::kMillisecond);

// "Knows" pressed for a character: stored, the row and the detail repainted.
void awarenessClick(benchmark::State& state) {
    bench::budget(state, 16);  // one frame at 60 Hz
    KnowledgeBook knowledge;
    ContentViewModel& model = *knowledge.book.model;
    model.threads().setSelectedPOVKnowledgeEntry(model.threads().povKnowledgeEntries().at(500));
    bench::showAndPaint(*knowledge.map);
    const qint64 teller =
        *povCharacters(model.cast().characters(), model.outline().timelineItems()).constFirst().id;
    for (auto _ : state) {
        auto* detail = knowledge.map->findChild<KnowledgeEntryDetail*>();
        detail->awarenessButton(teller, Awareness::knows)->click();
        bench::showAndPaint(*knowledge.map);
    }
}
BENCHMARK(awarenessClick)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
