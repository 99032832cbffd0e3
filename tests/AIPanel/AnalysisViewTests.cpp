/*
 * Exercises the analysis tool of the AI panel with its two tabs, the continuity check and the
 * critique. The fixture selects a scene and opens the tool; a test then scripts a reply or puts
 * issues straight into the model, clicks, waits until the analysis is over and reads the cards and
 * labels. The issues live in the model, so cards can appear without a request and stay when a
 * later check fails. Two tests also measure the layout with long words and addresses.
 */
#include <QLabel>

#include "AIPanelFixture.h"
#include "Support/FitCheck.h"
#include "Views/AI/AIAnalysisView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class AnalysisView : public AIPanelTest {
  protected:
    // The base class has already opened the panel, so choosing the mode here builds the analysis
    // tool at once, with the scene in place.
    AnalysisView() {
        selectBook();
        selectScene(tom);
        choose(Mode::analysis);
    }
    // Looks the tool up on each call, because a change of mode replaces it. The result is null
    // while the panel shows another tool.
    AIAnalysisView* view() const { return qobject_cast<AIAnalysisView*>(panel->body()); }
    QList<QWidget*> cards() const { return panel->findChildren<QWidget*>("issueCard"); }
    // A widget counts as visible only if its parents are visible too, so anything on the hidden
    // tab reads as not shown.
    bool shown(const char* name) const { return find<QWidget>(name)->isVisible(); }
    // Gives up after ten seconds and returns false, which the tests turn into a failure with
    // ASSERT_TRUE.
    bool settled() {
        return QTest::qWaitFor([&] { return !view()->isAnalyzing(); }, 10000);
    }
    static AIReplies::ContinuityIssue issue(const QString& severity) {
        return {QStringLiteral("segment"), QStringLiteral("The eyes change colour."), severity};
    }
};

}  // namespace

// "HIGH" and "High" both compare as "high" and get burgundy. " high" keeps its space, matches
// nothing and falls back to sepia, as "critical" and the empty text do.
TEST(AnalysisColours, SeverityIsComparedLowerCasedAndUntrimmed) {
    const struct {
        const char* severity;
        Theme::Color color;
    } cases[] = {
        {"HIGH", Theme::Colors::burgundy},  {"High", Theme::Colors::burgundy},
        {"Medium", Theme::Colors::gold},    {"LOW", Theme::Colors::inkDust},
        {"critical", Theme::Colors::sepia}, {"", Theme::Colors::sepia},
        {" high", Theme::Colors::sepia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        // Compared in both schemes, since two colours could agree in one and differ in the other.
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark})
            EXPECT_EQ(AIAnalysisView::color(QString::fromUtf8(c.severity)).resolved(scheme),
                      c.color.resolved(scheme));
    }
}

TEST_F(AnalysisView, TheCheckStaysBusyUntilItsReplyLandsThenShowsTheCards) {
    EXPECT_TRUE(shown("noIssues"));
    server.enqueue(ScriptedResponse{200, {}, {}, true});  // never answered
    click("runContinuityCheck");
    EXPECT_TRUE(view()->isAnalyzing());
    EXPECT_TRUE(shown("analyzingBar"));
    EXPECT_FALSE(find<QPushButton>("runContinuityCheck")->isEnabled());
    // The critique tab shares the busy state.
    click("critiqueTab");
    EXPECT_FALSE(find<QPushButton>("generateCritique")->isEnabled());
    EXPECT_TRUE(shown("readingChapterRow"));
    click("continuityTab");

    reply(QString::fromUtf8(R"({"issues": [{"segment": "blue eyes", "issueDescription": "Green before.",
                                 "severity": "High"}, {"segment": "s", "issueDescription": "d", "severity": ""}]})"));
    // A fresh tool: the unanswered request no longer concerns anyone.
    choose(Mode::chat);
    choose(Mode::analysis);
    // Clicked directly and not through click(), which drains events afterwards. The reply could
    // land during that and hide the bar before the next line looks at it.
    QTest::mouseClick(find<QPushButton>("runContinuityCheck"), Qt::LeftButton);
    EXPECT_TRUE(shown("analyzingBar"));
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_FALSE(shown("analyzingBar"));
    ASSERT_EQ(cards().size(), 2);
    const auto priorities = panel->findChildren<QLabel*>("issuePriority");
    // The view appends " Priority" to the severity as the AI wrote it, so an empty severity leaves
    // the word with a leading space. The capitals on screen come from the font, and the text
    // itself stays in mixed case.
    EXPECT_EQ(priorities[0]->text(), "High Priority");
    EXPECT_EQ(priorities[0]->font().capitalization(), QFont::AllUppercase);
    EXPECT_EQ(priorities[1]->text(), " Priority");
    // The quotation marks are added by the view; the reply holds the bare words.
    EXPECT_EQ(panel->findChildren<QLabel*>("issueSegment")[0]->text(), "\"blue eyes\"");
}

TEST_F(AnalysisView, AFailedCheckShowsTheErrorAboveTheKeptCards) {
    // The issues go straight into the model, so there are cards to lose before the failing check
    // runs.
    Internals::setContinuityIssues(model, {issue("low"), issue("medium")});
    drainEvents();
    ASSERT_EQ(cards().size(), 2);
    // The service's own words, with an address wider than the panel: it breaks where the line ends.
    failWith(
        429,
        R"({"error":{"message":"You exceeded your current quota, please check your plan and billing )"
        R"(details. For more information on this error, read the docs: )"
        R"(https://platform.openai.com/docs?ref=quota_exceeded_0f3a9c2e7b5d4e1f8a6c0b9d2e7f4a1c3b5d8e0f2a4c6e8"}})");
    // With cards on show, a new check starts from this button; the other tests start from the one
    // on the empty page.
    click("rerunCheck");
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_TRUE(shown("continuityError"));
    EXPECT_TRUE(find<QLabel>("continuityError")->text().startsWith("Error: "));
    const QStringList problems = fitProblems(panel.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_EQ(cards().size(), 2);
    EXPECT_FALSE(shown("analyzingBar"));
    EXPECT_TRUE(find<QPushButton>("rerunCheck")->isEnabled());
}

TEST_F(AnalysisView, WithoutASceneNothingCanStartAndTheViewSaysWhy) {
    // Takes away the scene the fixture selected.
    Internals::setSelectedScene(model, std::nullopt);
    drainEvents();
    EXPECT_FALSE(find<QPushButton>("runContinuityCheck")->isEnabled());
    EXPECT_TRUE(shown("continuitySceneHint"));
    EXPECT_EQ(find<QLabel>("continuitySceneHint")->text(), "Select a scene to analyze");
    click("critiqueTab");
    EXPECT_FALSE(find<QPushButton>("generateCritique")->isEnabled());
    EXPECT_TRUE(shown("critiqueSceneHint"));
    EXPECT_FALSE(view()->isAnalyzing());
}

TEST_F(AnalysisView, TheCritiqueRendersTheMarkdownItAskedForSafelyAndAFailureAsError) {
    click("critiqueTab");
    reply(QStringLiteral("## Pacing\n**Slow** <b>start</b>. ![x](http://example.com/x.png)"));
    click("generateCritique");
    ASSERT_TRUE(settled());
    drainEvents();
    auto* text = find<MarkdownView>("critiqueText");
    ASSERT_TRUE(text);
    // Checks visibility before the text is read, because a hidden widget could hold the right text
    // as well.
    EXPECT_TRUE(text->isVisible());
    // Rendered: no Markdown marks left, the raw HTML not taken as markup, nothing loaded.
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.startsWith("Pacing")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("##"));
    EXPECT_FALSE(shown.contains("**"));
    // Accepts either weight for bold, as the exact number is not what matters here.
    EXPECT_TRUE(text->toHtml().contains("font-weight:700") || text->toHtml().contains("font-weight:600"));
    EXPECT_FALSE(text->toHtml().contains("<b>start"));
    // The view keeps the reply as raw Markdown; only the widget holds the rendered form.
    EXPECT_EQ(view()->critiqueText(), "## Pacing\n**Slow** <b>start</b>. ![x](http://example.com/x.png)");

    // The key is cleared without saving the configuration, so the panel keeps this tool open and
    // the request itself fails. The text pointer taken above stays usable for that reason.
    aiConfig.setOpenAIAPIKey(QString());
    click("regenerateCritique");
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_TRUE(find<QLabel>("critiqueError")->text().startsWith("Error: "));
    // The earlier critique survives the failure, both in the view and in the widget.
    EXPECT_EQ(text->markdownText(), view()->critiqueText());
}

// Both tools read the scene open in the editor and say so; before a check has run nothing has been
// "found".
TEST_F(AnalysisView, TheScreenSaysSceneAndNoIssuesOnlyAfterACheck) {
    EXPECT_EQ(find<QLabel>("noIssuesTitle")->text(), "Continuity Check");
    bool saysScene = false;
    // The search covers hidden labels too, so texts on the other tab are checked as well.
    for (QLabel* label : view()->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains("chapter", Qt::CaseInsensitive)) << label->text().toStdString();
        saysScene = saysScene || label->text().contains("your current scene");
    }
    EXPECT_TRUE(saysScene);
    // An empty list is a finished check without findings, and that is what changes the title from
    // the one seen before the first check.
    reply(QStringLiteral(R"({"issues": []})"));
    click("runContinuityCheck");
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_EQ(find<QLabel>("noIssuesTitle")->text(), "No Issues Found");
}

// The panel is as wide as the window gives it, whatever the AI wrote: a 60-letter word in any text of a
// card, a severity longer than a line and a quote in two directions wrap inside every card.
TEST_F(AnalysisView, EveryCardFitsThePanelWhateverTheAIWrote) {
    const QString sixty = QStringLiteral("Leuchtturmwärterinnenhafenmeistersgroßmutterlaternenglasputz");
    panel->setFixedWidth(380);
    Internals::setContinuityIssues(
        model, {{QStringLiteral("the ") + sixty, QStringLiteral("The ") + sixty + QStringLiteral(" moved."),
                 QStringLiteral("High")},
                {QStringLiteral("Maren Holt بنت يوسف الحداد laughed"), QStringLiteral("She never laughs."),
                 QStringLiteral("Medium, though it depends on how the next chapter resolves the quarrel")},
                {QStringLiteral("Tobiah laughed"), QStringLiteral("He never laughs."), sixty}});
    drainEvents();
    ASSERT_EQ(cards().size(), 3);
    for (QWidget* card : cards()) {
        // Card positions are relative to their parent and are mapped to the panel first.
        // QRect::right() is the last column inside the rectangle, so in a panel 380 wide the limit
        // is 379.
        const QRect rect(card->mapTo(panel.get(), QPoint(0, 0)), card->size());
        EXPECT_LE(rect.right(), panel->width() - 1) << rect.width() << " px wide";
    }
    const QStringList problems = fitProblems(panel.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
