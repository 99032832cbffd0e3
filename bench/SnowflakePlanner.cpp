#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "BenchLibrary.h"
#include "BenchSupport.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Snowflake/SnowflakeSceneSteps.h"
#include "Views/Snowflake/SnowflakeTextStepView.h"

using namespace quillory;

namespace {

// A stored plan with `characters` characters and `scenes` scenes of a line and a paragraph each.
qint64 plan(bench::ScratchLibrary& library, int characters, int scenes, const QString& synopsis = {}) {
    SnowflakeProject project = *library.model.createNewSnowflakeProject();
    project.step6Synopsis = synopsis;
    project = library.manager->saveSnowflakeProject(project);
    library.manager->writeTransaction([&](Database&) {
        QList<qint64> ids;
        for (int i = 0; i < characters; ++i) {
            SnowflakeCharacter c;
            c.projectId = *project.id;
            c.name = QStringLiteral("Character %1").arg(i);
            c.role = i % 2 ? QStringLiteral("Antagonist") : QStringLiteral("protagonist");
            c.onePageSynopsis = bench::prose(300, i);
            c.fullBackground = bench::prose(200, i + 1);
            ids.append(*library.manager->saveSnowflakeCharacter(c).id);
        }
        for (int i = 0; i < scenes; ++i) {
            SnowflakeScene s;
            s.projectId = *project.id;
            s.orderIndex = i + 1;
            s.whatHappens = bench::prose(12, i);
            s.multiParagraphDescription = bench::prose(250, i);
            if (!ids.isEmpty()) s.povCharacterId = ids.at(i % ids.size());
            library.manager->saveSnowflakeScene(s);
        }
    });
    return *project.id;
}

// One keystroke in a 3,000-word four-page synopsis: the text change, layout and repaint; the store
// waits for the pause, so no write happens here.
void BM_SnowflakeKeystroke(benchmark::State& state) {
    bench::budget(state, 2);  // a keystroke ≤ 2 ms p95 including layout
    bench::ScratchLibrary library;
    const qint64 id = plan(library, 0, 0, bench::prose(3000, 7));
    SnowflakeTextStepView view(library.model.snowflakePlanner(), SnowflakePrompts::TextStep::fourPageSynopsis,
                               *library.manager->fetchSnowflakeProject(id));
    bench::showAndPaint(view);
    auto* editor = view.findChild<PlanTextEdit*>(QStringLiteral("draftEditor"));
    editor->setFocus();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    bench::timeKeystrokes(state, editor, [editor] { editor->viewport()->repaint(); });
}
BENCHMARK(BM_SnowflakeKeystroke)->Unit(benchmark::kMillisecond);

// Dragging the last of 200 scenes to the top (and back): the renumbering transaction and the
// spreadsheet's update.
void BM_SnowflakeMoveScene(benchmark::State& state) {
    bench::budget(state, 50);  // a section or sheet opened, as switching sections: ≤ 50 ms
    bench::ScratchLibrary library;
    const qint64 id = plan(library, 8, 200);
    SnowflakeStep8View view(library.model.snowflakePlanner(), *library.manager->fetchSnowflakeProject(id));
    bench::showAndPaint(view);
    bool up = true;
    for (auto _ : state) {
        view.rows()->moveRows({}, up ? 199 : 0, 1, {}, up ? 0 : 200);
        view.table()->viewport()->repaint();
        up = !up;
    }
}
BENCHMARK(BM_SnowflakeMoveScene)->Unit(benchmark::kMillisecond);

// Converting a plan of 60 characters and 300 scenes into a book, reload included.
void BM_SnowflakeConvert(benchmark::State& state) {
    bench::budget(state, 2000);  // a whole plan made a book, as an import: ≤ 2 s
    bench::ScratchLibrary library;
    const qint64 id = plan(library, 60, 300);
    for (auto _ : state) benchmark::DoNotOptimize(library.model.snowflakePlanner().convertProject(id));
}
BENCHMARK(BM_SnowflakeConvert)->Unit(benchmark::kMillisecond);

}  // namespace

QUILLORY_BENCHMARK_MAIN()
