/*
 * Covers the writing assistant inside the AI panel, from picking a mode to the rendered reply. The
 * fixture opens the tool on a book without a selected scene, so a test selects one before it can
 * send anything. A click sends the request, the loading state lasts until the answer is in, and
 * the response then holds either the reply or an error text. The prompts are read back from the
 * fake server, which also shows whether a reply caused further requests.
 */
#include "AIPanelFixture.h"
#include "Views/Components/MarkdownView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class AssistantView : public AIPanelTest {
  protected:
    AssistantView() {
        selectBook();
        choose(Mode::assistant);
    }
    QPushButton* analyze() const { return find<QPushButton>("analyzeButton"); }
    QPlainTextEdit* question() const { return find<QPlainTextEdit>("customQuestion"); }
    MarkdownView* shown() const { return find<MarkdownView>("responseView"); }
    bool showsPlaceholder() const { return find<QWidget>("responsePlaceholder")->isVisible(); }
    // ASSERT_TRUE leaves only this helper and not the test that called it. After a timeout the
    // test is marked as failed but runs on to its next checks.
    void analyzeAndWait() {
        click("analyzeButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant()->isLoading(); }, 10000));
    }
};

}  // namespace

TEST_F(AssistantView, TheButtonNeedsASceneAndInQuestionModeAQuestion) {
    // The tool starts in polish mode, which needs a scene but no question.
    EXPECT_EQ(assistant()->selectedMode(), AIMode::polish);
    EXPECT_FALSE(analyze()->isEnabled());
    EXPECT_TRUE(find<QWidget>("selectSceneHint")->isVisible());
    EXPECT_FALSE(question()->isVisible());

    selectScene(tom);
    drainEvents();
    EXPECT_TRUE(analyze()->isEnabled());
    EXPECT_FALSE(find<QWidget>("selectSceneHint")->isVisible());

    click("modeButton_question");
    EXPECT_TRUE(question()->isVisible());
    EXPECT_FALSE(analyze()->isEnabled());
    // A single space is enough to enable the button, since the text is not trimmed for this check.
    QTest::keyClick(question(), Qt::Key_Space);
    EXPECT_TRUE(analyze()->isEnabled());

    // The question goes only in question mode; the text stays for when it is chosen again.
    click("modeButton_plot");
    analyzeAndWait();
    // The fallback line for a missing question would appear here if the question section were part
    // of the plot prompt.
    EXPECT_FALSE(sentPrompt().contains("No question provided"));
    click("modeButton_question");
    EXPECT_EQ(question()->toPlainText(), " ");
}

// Location Development has its own input, and what is typed there is the prompt it sends.
TEST_F(AssistantView, LocationDevelopmentSendsThePlaceTheWriterDescribes) {
    selectScene(tom);
    drainEvents();
    // The pointer stays good for the whole test, because the tool's own mode buttons show and hide
    // its fields without rebuilding the tool.
    auto* place = find<QPlainTextEdit>("locationPrompt");
    ASSERT_TRUE(place);
    EXPECT_FALSE(place->isVisible());
    click("modeButton_location");
    EXPECT_TRUE(place->isVisible());
    EXPECT_FALSE(question()->isVisible());
    // Two spaces count as no description, so the prompt carries its fallback line. This differs
    // from the question field, where a space counts as text.
    const struct {
        QString typed;
        QString sent;
    } cases[] = {
        {QStringLiteral("A lighthouse on the cliffs"), QStringLiteral("A lighthouse on the cliffs")},
        {QStringLiteral("  "), QStringLiteral("No specific prompt provided")},
    };
    for (const auto& c : cases) {
        place->setPlainText(c.typed);
        analyzeAndWait();
        // Cuts out what stands between the two headings, so the description has to match exactly,
        // with nothing added around it.
        EXPECT_EQ(sentBetween("LOCATION PROMPT:\n", "\n\nEXISTING LOCATIONS"), c.sent);
    }
}

TEST_F(AssistantView, ARunShowsTheSpinnerThenTheReplyAsMarkdownUntilCleared) {
    selectScene(tom);
    drainEvents();
    reply(QStringLiteral("## Pace\n\nCut the **second** paragraph."));
    click("analyzeButton");
    EXPECT_TRUE(assistant()->isLoading());
    EXPECT_FALSE(analyze()->isEnabled());
    // The placeholder stays until there is a reply to show.
    EXPECT_TRUE(showsPlaceholder());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !assistant()->isLoading(); }, 10000));
    EXPECT_FALSE(showsPlaceholder());
    // This is how Qt writes bold text when it exports a document to HTML, including the space
    // after the opening quote.
    EXPECT_TRUE(shown()->toHtml().contains("<span style=\" font-weight:700;\">second</span>"));
    EXPECT_TRUE(shown()->toPlainText().contains("Cut the second paragraph."))
        << shown()->toPlainText().toStdString();

    click("clearButton");
    EXPECT_TRUE(assistant()->response().isEmpty());
    EXPECT_TRUE(showsPlaceholder());
}

TEST_F(AssistantView, AFailureReadsAsErrorAndItsCause) {
    selectScene(tom);
    drainEvents();
    failWith(401, R"({"error":{"message":"Incorrect API key provided"}})");
    analyzeAndWait();
    EXPECT_TRUE(assistant()->response().startsWith("Error: ")) << assistant()->response().toStdString();
    // The service adds a prefix of its own to a failure that already has one. The writer must not
    // see the two in a row.
    EXPECT_FALSE(assistant()->response().contains("API error: API Error"))
        << assistant()->response().toStdString();
    EXPECT_TRUE(analyze()->isEnabled());
    EXPECT_FALSE(find<QWidget>("responsePlaceholder")->isVisible());
}

TEST_F(AssistantView, ARepliesMarkupRunsNothingAndFetchesNothing) {
    selectScene(tom);
    drainEvents();
    // The addresses in the reply point at the fake server, so a picture that was fetched would be
    // counted among its requests.
    const QString base = server.url().toString();
    // A single arg() call fills both places, as it replaces each occurrence of %1.
    reply(
        QStringLiteral("Fine.\n\n<script>alert(1)</script>\n\n<img src=\"%1/raw\">\n\n![pic](%1/markdown)\n\n"
                       "[link](javascript:alert(1)) ~~gone~~")
            .arg(base));
    analyzeAndWait();
    drainEvents();
    const QString html = shown()->toHtml();
    EXPECT_FALSE(html.contains("<script")) << html.toStdString();
    EXPECT_FALSE(html.contains("alert(1)</")) << html.toStdString();
    EXPECT_FALSE(html.contains(base + "/raw")) << html.toStdString();
    // The HTML made from the Markdown is checked as well, because the widget's own export may
    // already have dropped what it does not support.
    EXPECT_FALSE(MarkdownView::renderHtml(assistant()->response()).contains("<script"));
    EXPECT_FALSE(MarkdownView::renderHtml(assistant()->response()).contains("javascript:"));
    // Strike-through shows as such.
    EXPECT_TRUE(html.contains("line-through")) << html.toStdString();
    // The Markdown picture was asked for and refused; nothing but the AI request reached the server.
    EXPECT_GE(shown()->refusedResourceCount(), 1);
    // The one POST is the request for the reply; loading a picture would have added another
    // request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "POST");
}
