/*
 * Drives the outline board's AI sheets (pacing, gap filling, beat brainstorm) against a fake
 * server and checks what they send and show. A test first writes cards to the database through the
 * fixture, then sets the server's reply, opens a sheet, presses its button and waits for the sheet
 * to leave its working state. The reply has to be set before the press, because the press sends
 * the request. One test needs no server and checks only the geometry of the tension graph's bars.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "Support/FitCheck.h"
#include "Support/TestSupport.h"
#include "ViewModels/OutlineArea.h"
#include "Views/Plot/OutlineAISheets.h"
#include "Views/Plot/OutlineBoardView.h"
#include "Views/Plot/TensionGraph.h"
#include "Workspace/AIRequestFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The board over the small book, its AI sheets talking to the fake server.
class AISheets : public AIRequestTest {
  protected:
    AISheets() {
        aiConfig.saveConfiguration();
        selectBook();
    }

    // Saves the card and reloads the outline, so the model knows it before a board or sheet is
    // built. The returned copy comes from the save and carries the id.
    OutlineItem card(const QString& title, qint64 order, TensionLevel tension = TensionLevel::medium) {
        OutlineItem item;
        item.manuscriptId = *book.id;
        item.title = title;
        item.orderIndex = order;
        item.tension = tension;
        item = db.saveOutlineItem(item);
        model.outline().loadOutlineItems();
        return item;
    }

    OutlineBoardView& showBoard() {
        board = std::make_unique<OutlineBoardView>(model.outline());
        board->resize(1100, 800);
        board->show();
        drainEvents();
        return *board;
    }

    // Two beats chosen, the later first, and "Fill the Gap" pressed.
    FillGapView* openFillTheGap() {
        const OutlineItem early = card(QStringLiteral("Early"), 0), late = card(QStringLiteral("Late"), 1);
        showBoard();
        board->toggleSelection(late);
        board->toggleSelection(early);
        QTest::mouseClick(board->findChild<QPushButton*>(QStringLiteral("fillTheGap")), Qt::LeftButton);
        return qobject_cast<FillGapView*>(board->aiSheet());
    }

    // The assertions end only this helper, not the test that called it, so after a missing button
    // the test runs on.
    static void press(QWidget* sheet, const QString& name) {
        auto* button = sheet->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Waits up to ten seconds. Falling back to the start state counts as settled too, so callers
    // still check the text or the state.
    static bool settled(AISheet* sheet) {
        return QTest::qWaitFor([sheet] { return sheet->state() != AISheet::State::working; }, 10000);
    }
    static QString caption(AISheet* sheet) { return sheet->captionLabel()->text(); }

    std::unique_ptr<OutlineBoardView> board;
};

TEST(TensionGraphBars, FillTheWidthButNeverNarrowerThanFour) {
    // Bars share the width left after gaps of 3: (300 - 3) / 2 = 148.5. With 200 bars the gaps
    // alone exceed 540, so the minimum of 4 applies; no bars gives the full width.
    const struct {
        qreal width;
        qsizetype count;
        qreal bar;
    } cases[] = {{300, 2, 148.5}, {250, 1, 250}, {250, 0, 250}, {540, 200, 4}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TensionGraph::barWidth(c.width, c.count), c.bar) << c.count;

    TensionGraph graph;
    graph.resize(300, 120);
    OutlineItem low, extreme;
    low.tension = TensionLevel::low;
    extreme.tension = TensionLevel::extreme;
    graph.setItems({low, extreme});
    // Low fills a quarter of the height, 30 of 120, and extreme all of it. The second bar starts
    // at 148.5 + 3 = 151.5.
    EXPECT_EQ(graph.barRect(0), QRectF(0, 90, 148.5, 30));
    EXPECT_EQ(graph.barRect(1), QRectF(151.5, 0, 148.5, 120));
    EXPECT_EQ(graph.countText(), "2 beats");
}

TEST_F(AISheets, PacingOnAnEmptyOutlineAnswersWithoutAsking) {
    PacingAnalysisView sheet(model.outline());
    sheet.show();
    EXPECT_EQ(caption(&sheet), "0 beats analysed");
    EXPECT_EQ(sheet.graph()->countText(), "0 beats");
    press(&sheet, QStringLiteral("analyzeWithAI"));
    ASSERT_TRUE(settled(&sheet));
    EXPECT_EQ(sheet.resultText(), "No outline items to analyze.");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AISheets, EveryFailureShowsItsFallbackAndTheHelpersKeepRegenerate) {
    const OutlineItem a = card(QStringLiteral("Call"), 0), b = card(QStringLiteral("Refusal"), 1);
    failWith(500, R"({"error":{"message":"down"}})");
    // Each sheet is made by a function so that it opens inside its own round. An empty start name
    // means the sheet sends its request on opening, with no button to press.
    const struct {
        std::function<AISheet*()> open;
        QString start;
        QString fallback;
        bool regenerate;
    } cases[] = {
        {[&] { return new PacingAnalysisView(model.outline()); }, QStringLiteral("analyzeWithAI"),
         QStringLiteral("Unable to analyze pacing."), false},
        {[&] { return new FillGapView(model.outline(), a, b); }, QStringLiteral("generateBridgeScenes"),
         QStringLiteral("Unable to generate gap suggestions."), true},
        {[&] { return new BrainstormBeatView(model.outline(), a); }, QString(),
         QStringLiteral("Unable to generate beat ideas."), true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<AISheet> sheet(c.open());
        sheet->show();
        if (!c.start.isEmpty()) press(sheet.get(), c.start);
        ASSERT_TRUE(settled(sheet.get()));
        EXPECT_EQ(sheet->resultText(), c.fallback);
        // The pacing sheet may have no such button at all, so the pointer is tested before its
        // visibility.
        EXPECT_EQ(sheet->regenerateButton() && sheet->regenerateButton()->isVisible(), c.regenerate);
    }
}

TEST_F(AISheets, FillTheGapAsksForTheEarlierCardFirstAndRegenerateClearsAtOnce) {
    FillGapView* sheet = openFillTheGap();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(server.requests().isEmpty());  // nothing before the press
    reply(QStringLiteral("1. A bridge"));
    press(sheet, QStringLiteral("generateBridgeScenes"));
    ASSERT_TRUE(settled(sheet));
    EXPECT_EQ(sheet->resultText(), "1. A bridge");
    // The later card was selected first, yet it must stand as beat B in the request.
    EXPECT_EQ(sentBetween(QStringLiteral("BEAT B (later):\nTitle: "), QStringLiteral("\n")), "Late");

    reply(QString());
    press(sheet, QStringLiteral("regenerate"));
    // Checked before the event loop runs again, so the old answer must be gone as soon as the
    // button is pressed, not when the reply comes.
    EXPECT_EQ(sheet->state(), AISheet::State::working);
    EXPECT_TRUE(sheet->resultText().isEmpty());
    ASSERT_TRUE(settled(sheet));
    // An empty answer brings back the start button.
    EXPECT_EQ(sheet->state(), AISheet::State::start);
    EXPECT_EQ(server.requests().size(), 2);
}

// An answer holding a word and a web address wider than the sheet breaks them inside their lines: the
// answer stays whole in the sheet.
TEST_F(AISheets, AnAnswersLongWordsBreakInsideTheSheet) {
    FillGapView* sheet = openFillTheGap();
    ASSERT_NE(sheet, nullptr);
    // The runs of 60 and 120 letters hold no space, so wrapping at words alone could not fit them.
    reply(QStringLiteral("1. A bridge at the ") + QString(60, u'w') +
          QStringLiteral(" https://example.org/") + QString(120, u'x'));
    press(sheet, QStringLiteral("generateBridgeScenes"));
    ASSERT_TRUE(settled(sheet));
    drainEvents();
    const QStringList problems = fitProblems(sheet);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(AISheets, BeatBrainstormAsksOncePerOpeningAndIgnoresEscape) {
    const OutlineItem beat = card(QStringLiteral("Midpoint"), 0);
    reply(QStringLiteral("1. Twist"));
    showBoard();
    for (int opening = 1; opening <= 2; ++opening) {
        board->openBrainstorm(beat);
        QPointer<AISheet> sheet = board->aiSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(caption(sheet), "Midpoint");
        ASSERT_TRUE(settled(sheet));
        EXPECT_EQ(sheet->resultText(), "1. Twist");
        // No button is pressed here: opening the sheet sends the request, so the count is 1 after
        // the first round and 2 after the second.
        EXPECT_EQ(server.requests().size(), opening);
        QTest::keyClick(sheet, Qt::Key_Escape);
        drainEvents();
        // The guarded pointer turns null when the sheet is deleted, so this shows Escape neither
        // closed nor destroyed it, while "done" below does both.
        ASSERT_TRUE(sheet && sheet->isVisible());
        press(sheet, QStringLiteral("done"));
        drainEvents();
        EXPECT_FALSE(sheet);
    }
}

TEST_F(AISheets, AReplyToAClosedSheetIsDropped) {
    card(QStringLiteral("Only"), 0);
    reply(QStringLiteral("Late critique"));
    // Kept alive but closed: the reply must not show in it.
    PacingAnalysisView kept(model.outline());
    kept.show();
    press(&kept, QStringLiteral("analyzeWithAI"));
    kept.close();
    // Closed and deleted by the board while its request runs.
    showBoard();
    board->openPacing();
    QPointer<AISheet> gone = board->aiSheet();
    press(gone, QStringLiteral("analyzeWithAI"));
    press(gone, QStringLiteral("closeSheet"));
    sendMarker();
    drainEvents();
    EXPECT_FALSE(gone);
    // One request from each sheet and one from the marker: closing a sheet does not take back what
    // it had sent.
    EXPECT_EQ(server.requests().size(), 3);
    // A dropped reply changes nothing, so the closed sheet stays in the working state it had when
    // it was closed.
    EXPECT_EQ(kept.state(), AISheet::State::working);
    EXPECT_TRUE(kept.resultText().isEmpty());
}

}  // namespace
