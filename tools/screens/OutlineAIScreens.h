/*
 * Plays whole AI exchanges against the scripted server in FakeAI and draws each sheet as it goes.
 * The manuscript and outline come from FakeAI's own view model, and app serves only to switch the
 * appearance. For each look a new board is built, and the local run opens a sheet, holds the
 * server, starts the request, draws the wait, releases the reply and draws the outcome. The runs
 * share the board and the server's replies, so their order matters.
 */
#pragma once

// The plot board's AI sheets on a three-act outline: pacing, filling the gap between two beats and
// brainstorming a beat, each waiting for its reply, answered, and refused; light and dark.
#include <QPushButton>

#include "App/QuilloryApp.h"
#include "FakeAI.h"
#include "Pictures.h"
#include "RealisticLibrary.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/AISheet.h"
#include "Views/Plot/OutlineBoardView.h"

namespace quillory::screens {

inline void saveOutlineAI(QuilloryApp& app) {
    // One text for each answered run, in the order pacing, gap, brainstorm. The fourth run is made
    // to fail and has no text here.
    FakeAI ai({
        QStringLiteral("## Pacing\n\nThe first act runs long: the inciting incident arrives at 30%. Move "
                       "Maren's discovery of the logbook into the setup.\n\n- **Act II** is balanced.\n- "
                       "**Act III** resolves in one scene; give the storm a second beat."),
        QStringLiteral("Bridge the two beats with a scene where Tobiah finds the keeper's boat adrift, "
                       "empty, with the lamp-room key still in the lock."),
        QStringLiteral("1. The lamp fails on the one night a ship is due.\n2. Maren's letter to the "
                       "mainland comes back unopened.\n3. Wren hides a second logbook."),
    });
    ContentViewModel& vm = *ai.vm;
    std::optional<Manuscript> book;
    for (const Manuscript& m : vm.manuscripts())
        if (holds(m.title, QStringLiteral("Starfall Drift"))) book = m;
    if (!book) return skip(QStringLiteral("sheet-outline-*-ai"), QStringLiteral("no science-fiction book"));
    vm.selectManuscript(book);
    // Cleared first, so the beats used below come from the template alone.
    vm.outline().clearAllOutlineItems();
    vm.outline().applyStructureTemplate(StructureTemplate::threeAct);
    for (const bool dark : {false, true}) {
        app.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        if (dark)
            ai.server.setReplies({QStringLiteral("The first act runs long; move the logbook earlier."),
                                  QStringLiteral("Tobiah finds the keeper's boat adrift."),
                                  QStringLiteral("1. The lamp fails.\n2. A letter comes back.")});
        OutlineBoardView board(vm.outline());
        board.resize(1100, 760);
        board.show();
        settle();
        const QList<OutlineItem> beats = vm.outline().topLevelItems();
        // Filling the gap takes beats 0 and 1, so fewer than two ends the drawing.
        if (beats.size() < 2)
            return skip(QStringLiteral("sheet-outline-*-ai") + suffix, QStringLiteral("no beats"));
        // Hides the function run() from Pictures.h within this loop.
        const auto run = [&](const QString& name, const std::function<void()>& open, bool refuse) {
            open();
            settle();
            AISheet* sheet = board.aiSheet();
            if (!sheet || !sheet->startButton()) return skip(name + suffix, QStringLiteral("no AI sheet"));
            // Held before the click, so the reply cannot arrive until the waiting sheet is drawn.
            ai.server.hold();
            sheet->startButton()->click();
            waitUntil([&] { return ai.server.hasHeldRequest(); });
            // The refused run reuses the brainstorm name. A second working picture under it would
            // be reported as a skip.
            if (!refuse) savePicture(sheet, name + QStringLiteral("-working") + suffix);
            // Set while the request is still held, so that release() lets out the refusal.
            if (refuse) ai.server.failNext(FakeAI::refusal());
            ai.server.release();
            waitUntil([&] { return sheet->state() != AISheet::State::working; });
            savePicture(sheet,
                        name + (refuse ? QStringLiteral("-refused") : QStringLiteral("-result")) + suffix);
            // Closes the sheet and settles, so the next run does not find this one still open.
            sheet->done(QDialog::Rejected);
            settle();
        };
        run(
            QStringLiteral("sheet-outline-pacing"), [&] { board.openPacing(); }, false);
        // Picks the two beats whose gap is to be filled, so both calls must come before
        // openFillGap.
        board.toggleSelection(beats.at(0));
        board.toggleSelection(beats.at(1));
        run(
            QStringLiteral("sheet-outline-fill-gap"), [&] { board.openFillGap(); }, false);
        run(
            QStringLiteral("sheet-outline-brainstorm"), [&] { board.openBrainstorm(beats.at(1)); }, false);
        // The remainder keeps the index in range: with five beats it is 2, with only two it is 0.
        run(
            QStringLiteral("sheet-outline-brainstorm"),
            [&] { board.openBrainstorm(beats.at(2 % beats.size())); }, true);
    }
    app.appearance().setPreference(AppearancePreference::light);
    // Takes the template's beats out again, leaving this book's outline empty.
    vm.outline().clearAllOutlineItems();
}

}  // namespace quillory::screens
