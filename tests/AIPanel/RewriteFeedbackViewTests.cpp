/*
 * Puts answers, errors and the busy flag straight into the view model and checks which named child
 * widgets the rewrite feedback view then has. The fixture holds one view, shown at 360 by 700 and
 * bound to the workspace's assistant, and its helpers turn the widget tree into plain values: the
 * state block, the label texts and the list sections. Events are drained between a change and a
 * look, so that queued updates have been carried out. The last two tests look at the same view
 * from inside the whole AI panel.
 */
#include <QLabel>

#include "Support/FitCheck.h"
#include "Views/AI/AIPanelView.h"
#include "Views/AI/AIRewriteFeedbackView.h"
#include "Views/Components/Decor.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Feedback = AIReplies::RewriteFeedbackResponse;

class RewriteFeedbackTest : public Workspace {
  protected:
    RewriteFeedbackTest() {
        view.resize(360, 700);
        view.show();
        drainEvents();
    }
    // The one state block shown.
    QString shownState() {
        // Draining here lets a test change the state and ask at once. texts() and sections() do
        // not drain, so they need a call to this or to drainEvents() after a change.
        drainEvents();
        for (const char* name :
             {"feedbackLoading", "feedbackMessageBox", "feedbackResults", "feedbackEmptyState"})
            if (view.findChild<QWidget*>(QString::fromLatin1(name))) return QString::fromLatin1(name);
        return QStringLiteral("<none>");
    }
    QStringList texts(const char* name) const {
        QStringList shown;
        for (const QLabel* label : view.findChildren<QLabel*>(QString::fromLatin1(name))) {
            // An answer comes from a model and may hold markup, so each label must be set to plain
            // text and show tags as typed characters.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            shown << label->text();
        }
        return shown;
    }
    // The result follows the order of the names below, not the order on screen, so it tells which
    // sections exist and nothing about their layout.
    QStringList sections() const {
        QStringList shown;
        for (const char* name : {"improvementsSection", "lossesSection", "suggestionsSection"})
            if (view.findChild<QWidget*>(QString::fromLatin1(name))) shown << QString::fromLatin1(name);
        return shown;
    }

    AIRewriteFeedbackView view{vm.assistant()};
};

TEST(RewriteFeedbackDirection, BetterAndWorseInAnyCapitalsElseMixed) {
    // Capitals are ignored but spaces are not: "better " with its trailing space is no match and
    // falls to the mixed style, as the empty string does.
    const struct {
        const char* direction;
        const char* icon;
        Theme::Color tint;
    } cases[] = {
        {"better", "checkmark.seal", Theme::Colors::forest},
        {"Better", "checkmark.seal", Theme::Colors::forest},
        {"BETTER", "checkmark.seal", Theme::Colors::forest},
        {"worse", "exclamationmark.triangle", Theme::SystemColors::orange},
        {"mixed", "arrow.left.arrow.right", Theme::Colors::gold},
        {"", "arrow.left.arrow.right", Theme::Colors::gold},
        {"better ", "arrow.left.arrow.right", Theme::Colors::gold},
    };
    for (const auto& c : cases) {
        const AIRewriteFeedbackView::DirectionStyle style =
            AIRewriteFeedbackView::directionStyle(c.direction);
        EXPECT_EQ(style.icon, c.icon) << c.direction;
        EXPECT_EQ(style.tint.color(), c.tint.color()) << c.direction;
    }
}

TEST_F(RewriteFeedbackTest, ShowsTheFirstStateThatApplies) {
    EXPECT_EQ(shownState(), "feedbackEmptyState");
    // The hint is the view's own wording and carries bold tags, unlike the answer labels, which
    // texts() requires to be plain.
    EXPECT_TRUE(view.findChild<QLabel*>("feedbackHint")->text().contains("<b>Get feedback</b>"));

    Internals::setRewriteFeedback(vm, Feedback{"Sharper.", "mixed", {"pace"}, {}, {}});
    EXPECT_EQ(shownState(), "feedbackResults");
    // The answer set above is still there, so this shows that an error outranks it.
    Internals::setRewriteFeedbackError(vm, QStringLiteral("The request timed out."));
    EXPECT_EQ(shownState(), "feedbackMessageBox");
    EXPECT_EQ(texts("feedbackMessage"), QStringList{"The request timed out."});
    Internals::setIsAnalyzingRewrite(vm, true);  // over a stale error and answer
    EXPECT_EQ(shownState(), "feedbackLoading");
    // The flags are lifted one at a time. With the error gone too, the first answer must reappear,
    // so neither loading nor failing may discard it.
    Internals::setIsAnalyzingRewrite(vm, false);
    Internals::setRewriteFeedbackError(vm, std::nullopt);
    EXPECT_EQ(shownState(), "feedbackResults");
}

TEST_F(RewriteFeedbackTest, TheAnswerIsShownAsPlainTextWithOnlyItsFilledSections) {
    // The three lists are improvements, losses and suggestions, in that order. All are empty here,
    // so no section is built, and "Better" is shown in capitals as "BETTER".
    Internals::setRewriteFeedback(vm, Feedback{"Sharper.", "Better", {}, {}, {}});
    EXPECT_EQ(shownState(), "feedbackResults");
    EXPECT_TRUE(sections().isEmpty()) << "the verdict card alone";
    EXPECT_EQ(texts("directionLabel"), QStringList{"BETTER"});
    EXPECT_EQ(view.findChild<Decor::SymbolView*>("directionIcon")->symbol(), "checkmark.seal");

    // Markup must come back letter for letter, and the loss given twice must give two items, so
    // equal entries are not merged.
    Internals::setRewriteFeedback(vm, Feedback{"<b>x</b>",
                                               "worse",
                                               {"<img src=\"http://example.com/x.png\">"},
                                               {"the fog", "the fog"},
                                               {"cut"}});
    drainEvents();
    EXPECT_EQ(texts("verdictText"), QStringList{"<b>x</b>"});
    EXPECT_EQ(sections(), (QStringList{"improvementsSection", "lossesSection", "suggestionsSection"}));
    EXPECT_EQ(texts("feedbackItem"),
              (QStringList{"<img src=\"http://example.com/x.png\">", "the fog", "the fog", "cut"}));

    // A second answer replaces the first: of the three sections just shown only the losses may
    // remain.
    Internals::setRewriteFeedback(vm, Feedback{"Even.", "mixed", {}, {"the fog"}, {}});
    drainEvents();
    EXPECT_EQ(sections(), QStringList{"lossesSection"});
}

TEST_F(RewriteFeedbackTest, ThePanelsFeedbackModeShowsIt) {
    aiConfig.setOpenAIAPIKey(QStringLiteral("sk-panel-0123456789"));
    aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
    AIPanelView panel(vm);
    vm.openAIPanel(ContentViewModel::AIPanelMode::feedback);
    panel.show();
    drainEvents();
    // The cast gives null for a body of another class, so this checks the kind of view as well as
    // its presence.
    EXPECT_TRUE(qobject_cast<AIRewriteFeedbackView*>(panel.body()));
}

// The AI's long word and web address break inside their lines in the panel: every text stays whole
// in its column.
TEST_F(RewriteFeedbackTest, AnAnswersLongWordsBreakInsideThePanel) {
    aiConfig.setOpenAIAPIKey(QStringLiteral("sk-panel-0123456789"));
    aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
    AIPanelView panel(vm);
    panel.resize(360, 700);
    vm.openAIPanel(ContentViewModel::AIPanelMode::feedback);
    panel.show();
    // Sixty letters without a space offer no ordinary place to break, so a label that wraps only
    // between words would outgrow the 360 pixel panel.
    const QString word = QStringLiteral("Sharper at the ") + QString(60, u'w');
    const QString address = QStringLiteral("See https://archive.example.org/") + QString(120, u'x');
    Internals::setRewriteFeedback(vm, Feedback{word, "mixed", {address}, {word}, {address}});
    drainEvents();
    // Each entry describes one text that does not fit, so an empty list is a pass and the joined
    // list explains a failure.
    const QStringList problems = fitProblems(&panel);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

}  // namespace
