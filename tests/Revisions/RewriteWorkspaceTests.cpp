/*
 * Drives the scene editor through a rewrite, from starting it to keeping or discarding it, against
 * a real workspace with a fake AI server. The fixture opens a saved scene in a SceneEditorView,
 * and its helpers click, type and read what is on screen or in the database. Many tests leave
 * typing unstored on purpose, so that keeping, discarding and feedback must work from the text on
 * screen. Two tests build the pane with the original on its own to check its texts and its timer.
 */
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitterHandle>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "AIService/ProviderReplies.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "Support/FakeHttpServer.h"
#include "Support/FitCheck.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/AI/AIRewriteFeedbackView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RewriteOriginalPane.h"
#include "Views/Editor/RewriteStatusBar.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The tests count on this being five words: the details line reads "5 words", and the change in
// length is measured from it.
const QString kOriginal = QStringLiteral("The ferry docked at dawn.");

// The editor of a scene of five words, on a workspace whose AI answers from a local fake server.
class RewriteWorkspace : public Workspace {
  protected:
    // The scene gets its text and is saved before it is selected, and it is selected before the
    // view is built, because the view is made from the model's selected scene.
    RewriteWorkspace() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-rewrite-0123456789"));
        // The reply a feedback request gets unless a test sets another; its verdict is the text
        // that the feedback test looks for in the panel.
        server.respond(200, chatCompletionReply(QStringLiteral(
                                R"({"verdict": "Sharper.", "direction": "better", "improvements": ["pace"],)"
                                R"( "losses": [], "suggestions": []})")));
        book = manuscript(QStringLiteral("Book"));
        ch = chapter(book, 1);
        s = scene(ch, 1);
        s.content = kOriginal;
        s = db.saveScene(s);
        Internals::setSelectedManuscript(model, book);
        Internals::setSelectedChapter(model, ch);
        model.selectScene(s);
        view = std::make_unique<SceneEditorView>(model.editor(), *model.selectedScene());
        view->resize(1100, 700);
        view->show();
        drainEvents();
    }

    void beginRewrite() {
        view->findChild<QAction*>(QStringLiteral("rewriteAction"))->trigger();
        drainEvents();
        // An ASSERT in a helper leaves only the helper. The test itself runs on after the failure
        // is recorded, so a later null pointer may be a result of this one.
        ASSERT_TRUE(layout());
    }
    QWidget* layout() const { return view->findChild<QWidget*>(QStringLiteral("rewriteLayout")); }
    template <class W>
    W* child(const char* name) const {
        return view->findChild<W*>(QString::fromLatin1(name));
    }
    // Dereferences the label without a check, so the name must belong to a QLabel that exists at
    // that moment.
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    void click(const char* name) {
        auto* button = child<QPushButton>(name);
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }
    // Typing at the end of the text, not yet stored (the pause has not passed).
    void typeAtEnd(const QString& keys) {
        HoverableTextView* text = view->editor()->textView();
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text, keys);
        // Holds the premise of the tests that follow: had the typing been stored already, they
        // could pass without showing that keep and discard take in unstored text.
        ASSERT_EQ(view->session().state(), SceneEditSession::State::pending);
    }
    // Reads the live document, while stored() reads the database, so a test can tell typing on
    // screen from text that was saved. Both give plain text and can be compared with the same
    // string.
    QString shown() const { return SceneText::documentText(*view->editor()->textView()->document()); }
    QString stored() { return SceneText::plainText(db.fetchScene(*s.id)->content); }
    // Takes the first version whose label matches exactly, and gives nothing when there is none.
    // Versions without a label never match.
    std::optional<SceneVersion> version(const QString& label) {
        for (const SceneVersion& v : db.fetchSceneVersions(*s.id))
            if (v.label == label) return v;
        return std::nullopt;
    }
    // Answers the discard question.
    void discard(const QString& answer) {
        click("discardButton");
        auto* question = child<QMessageBox>("discardQuestion");
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text(), "Discard this rewrite?");
        EXPECT_EQ(question->informativeText(),
                  "The original comes back into the editor. Your attempt is saved to version history "
                  "first, so nothing is lost.");
        // The button is found by its caption, so the answer must be the exact text on it. A
        // caption that fits no button ends the helper with the question still open.
        QPushButton* chosen = nullptr;
        for (QAbstractButton* button : question->buttons())
            if (button->text() == answer) chosen = qobject_cast<QPushButton*>(button);
        ASSERT_TRUE(chosen) << answer.toStdString();
        chosen->click();
        drainEvents();
    }

    // The order of these members matters. The service needs the server's address and the model
    // needs the service, so they are built in that order. Members are destroyed in reverse, so the
    // view goes first, while the model it works on still exists.
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    // The model asks for the time through this function, so a test moves time on by assigning to
    // clock.
    ContentViewModel model{db, &service, [this] { return clock; }};
    Manuscript book;
    Chapter ch;
    Scene s;
    std::unique_ptr<SceneEditorView> view;
};

// Zero has a phrase of its own, a gain carries a plus sign, one word still reads "words", and
// large numbers have no separators.
TEST(RewriteStatusBarDelta, ReadsAsTheChangeInWords) {
    const struct {
        qint64 delta;
        const char* label;
    } cases[] = {{0, "same length"}, {12, "+12 words"}, {-5, "-5 words"},
                 {1, "+1 words"},    {-1, "-1 words"},  {12345, "+12345 words"}};
    for (const auto& c : cases) EXPECT_EQ(RewriteStatusBar::deltaLabel(c.delta), c.label) << c.delta;
}

TEST_F(RewriteWorkspace, TheBarNamesBothDraftsAndFollowsTheTyping) {
    beginRewrite();
    // The original counts as Draft 1 and the text being written as Draft 2. Nothing has been typed
    // yet, so both have the same length.
    EXPECT_EQ(label("rewritingLabel"), "Rewriting — Draft 2");
    EXPECT_EQ(label("comparisonLabel"), "vs Draft 1 · same length");
    EXPECT_TRUE(child<QPushButton>("keepButton")->toolTip().endsWith("Draft 2"));
    EXPECT_EQ(label("originalTitle"), "Draft 1 — original");
    EXPECT_EQ(label("originalDetails"), "5 words · Just now");
    EXPECT_EQ(child<QTextEdit>("originalText")->toPlainText(), kOriginal);
    EXPECT_TRUE(child<QTextEdit>("originalText")->isReadOnly());

    typeAtEnd(QStringLiteral(" Gulls rose."));
    // Seven words on screen against five in the original. The typing is still unstored here, so
    // the count must come from the editor.
    EXPECT_EQ(label("comparisonLabel"), "vs Draft 1 · +2 words");

    // The bar's texts stay whole when the editor is as narrow as the split allows.
    view->resize(view->minimumSizeHint().width(), 700);
    drainEvents();
    for (const char* name : {"rewritingLabel", "comparisonLabel"})
        EXPECT_GE(child<QLabel>(name)->width(), child<QLabel>(name)->sizeHint().width()) << name;
}

// The workspace fits the column the window gives it: the smallest window with the AI panel open leaves
// the editor about 620 px, the inspector takes 300 of them; a writer who drags the middle column wide
// leaves it less (540 here, above what the editor's own bars need). Where the original and the draft (with
// the inspector) cannot stand side by side, the original stands above the draft; a bar too narrow for its
// drafts' names and its buttons in one row puts the buttons on a row below. Nothing overlaps, nothing runs
// past the column, however the writer drags the divider.
TEST_F(RewriteWorkspace, TheWorkspaceFitsTheColumnItIsGiven) {
    beginRewrite();
    // Pasted: a 60-letter word and a name in two directions.
    HoverableTextView* text = view->editor()->textView();
    text->moveCursor(QTextCursor::End);
    text->insertPlainText(QStringLiteral(
        " Leuchtturmwärterinnenhafenmeistersgroßmutterlaternenglasputz rose. Maren Holt بنت يوسف."));
    // At 619 px only the inspector differs between two cases: it takes 300, the panes get about
    // 319 and must stack, yet the bar keeps one row. At 540 px both give way. The last case widens
    // the view again, to show that the layout returns from its stacked form.
    const struct {
        int width;
        bool inspector;
        bool sideBySide;
        bool oneRowBar;
    } cases[] = {
        {1100, false, true, true}, {1100, true, true, true},   {619, false, true, true},
        {619, true, false, true},  {540, false, false, false}, {1100, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.inspector);
        model.setShowSceneInspector(c.inspector);
        view->resize(c.width, 700);
        drainEvents();
        EXPECT_EQ(view->width(), c.width);
        QWidget* original = child<QWidget>("rewriteOriginalPane");
        QWidget* draft = child<QWidget>("editorArea");
        ASSERT_TRUE(original && draft);
        // A widget's own geometry is relative to its parent, so both panes are mapped into the
        // view before they are compared.
        const QRect left(original->mapTo(view.get(), QPoint(0, 0)), original->size());
        const QRect right(draft->mapTo(view.get(), QPoint(0, 0)), draft->size());
        EXPECT_FALSE(left.intersects(right));
        // QRect::right() is the last column inside the rectangle, so a pane that fills the view
        // exactly ends at width - 1.
        EXPECT_LE(right.right(), view->width() - 1);
        // Side by side means that the draft starts to the right of the original's last column.
        // Stacked panes must fail this test.
        EXPECT_EQ(right.left() > left.right(), c.sideBySide);
        QWidget* keep = child<QWidget>("keepButton");
        QWidget* title = child<QWidget>("rewritingLabel");
        // The button is in the same row as the title when its top is no lower than the title's
        // bottom edge. In the two-row form it starts below that.
        EXPECT_EQ(keep->mapTo(view.get(), QPoint(0, 0)).y() <=
                      title->mapTo(view.get(), QPoint(0, title->height())).y(),
                  c.oneRowBar);
        QStringList problems = fitProblems(view.get());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        // The writer drags the divider as far as it goes either way: each pane keeps its least room.
        auto* handle = layout()->findChild<QSplitterHandle*>();
        ASSERT_TRUE(handle);
        // Both distances are larger than the 1100 by 700 view, so the divider is stopped by the
        // panes' least sizes and not by the end of the drag.
        for (const int by : {-2000, 2000}) {
            const QPoint from = handle->rect().center();
            // The divider moves sideways between panes standing side by side, and up or down
            // between stacked ones.
            const QPoint to = from + (c.sideBySide ? QPoint(by, 0) : QPoint(0, by));
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            // A splitter handle follows the mouse only while the left button is held, so the move
            // event names it among the held buttons. The changed button is none, as a move presses
            // nothing.
            QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(handle, &move);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
            drainEvents();
            problems = fitProblems(view.get());
            EXPECT_TRUE(problems.isEmpty())
                << "dragged by " << by << ": " << problems.join(u'\n').toStdString();
        }
    }
}

// What the pane shows of a baseline: its label or "Original", and its text or, for a text with no
// characters, the sentence; blanks are text.
TEST_F(RewriteWorkspace, ThePaneShowsTheFrozenTextOrSaysTheDraftWasEmpty) {
    const QString sentence = QStringLiteral("This draft was empty.");
    // Encoded the way a formatted scene is stored, so the first case shows that the pane displays
    // the words and not their encoding.
    QTextDocument document(QStringLiteral("Rich words."));
    const QString rich = SceneText::encode(document);
    const struct {
        std::optional<QString> label;
        QString content;
        QString title;
        QString text;
    } cases[] = {
        {QStringLiteral("Draft 3 — original"), rich, QStringLiteral("Draft 3 — original"),
         QStringLiteral("Rich words.")},
        {std::nullopt, kOriginal, QStringLiteral("Original"), kOriginal},
        {std::nullopt, QString(), QStringLiteral("Original"), sentence},
        {std::nullopt, QStringLiteral("RTF_BASE64:not base64!"), QStringLiteral("Original"), sentence},
        {std::nullopt, QStringLiteral("  \n  "), QStringLiteral("Original"), QStringLiteral("  \n  ")},
    };
    for (const auto& c : cases) {
        SceneVersion baseline;
        baseline.sceneId = *s.id;
        baseline.label = c.label;
        baseline.content = c.content;
        // Matches none of the texts below, so the details line must show the count stored with the
        // version and not one worked out from the text.
        baseline.wordCount = 1234;
        baseline.createdAt = clock;
        RewriteOriginalPane pane(model.editor(), baseline);
        EXPECT_EQ(pane.findChild<QLabel*>("originalTitle")->text(), c.title);
        EXPECT_EQ(pane.findChild<QLabel*>("originalDetails")->text(), "1234 words · Just now");
        EXPECT_EQ(pane.findChild<QTextEdit*>("originalText")->toPlainText(), c.text)
            << c.content.toStdString();
    }
}

// The age moves on by the clock with nothing announced; the pane wakes when its text next changes.
TEST_F(RewriteWorkspace, TheOriginalsAgeMovesOnByTheClockAlone) {
    SceneVersion baseline;
    baseline.sceneId = *s.id;
    baseline.wordCount = 5;
    baseline.createdAt = clock;
    RewriteOriginalPane pane(model.editor(), baseline);
    auto* timer = pane.findChild<QTimer*>("ageTimer");
    ASSERT_TRUE(timer);
    // The last column is the time left until the words change. At 20 seconds "Just now" holds for
    // another 40, up to the first minute. At 150 seconds the third minute is 30 away. At three
    // hours and one minute, 59 minutes remain, which is 3,540,000 ms.
    const struct {
        qint64 ageSeconds;
        const char* details;
        int dueMs;
    } cases[] = {
        {20, "5 words · Just now", 40'000},
        {150, "5 words · 2 minutes ago", 30'000},
        {3 * 3600 + 60, "5 words · 3 hours ago", 3'540'000},
    };
    for (const auto& c : cases) {
        clock = baseline.createdAt.addSecs(c.ageSeconds);
        // Fires the timer by hand, so the test does not wait. The clock is set first, because the
        // new text and the next interval are both worked out from it.
        QMetaObject::invokeMethod(timer, "timeout");
        EXPECT_EQ(pane.findChild<QLabel*>("originalDetails")->text(), c.details) << c.ageSeconds;
        EXPECT_TRUE(timer->isActive()) << c.ageSeconds;
        EXPECT_EQ(timer->interval(), c.dueMs) << c.ageSeconds;
    }
    // After a day the date shows, and stays.
    clock = baseline.createdAt.addDays(2);
    QMetaObject::invokeMethod(timer, "timeout");
    // Nothing is left to count down, so the timer must stop and not go on waking the pane.
    EXPECT_FALSE(timer->isActive());
}

TEST_F(RewriteWorkspace, TheTextSizeStopsAtItsBoundsAndIsKept) {
    beginRewrite();
    auto* stepper = child<QSpinBox>("fontSizeStepper");
    EXPECT_EQ(stepper->value(), 14);
    EXPECT_EQ(child<QTextEdit>("originalText")->document()->defaultFont().pointSize(), 14);
    // 30 is held at 22 and 5 at 10. The value within the bounds comes last, so the size checked
    // below is neither a bound nor the starting 14.
    for (const auto& [asked, kept] : {std::pair{30, 22}, {5, 10}, {17, 17}}) {
        stepper->setValue(asked);
        EXPECT_EQ(stepper->value(), kept);
    }
    EXPECT_EQ(child<QTextEdit>("originalText")->document()->defaultFont().pointSize(), 17);
    // Writes the settings out before the separate QSettings object below reads them from storage.
    UserDefaults::standard().sync();
    EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Quillory", "Quillory")
                  .value("rewritePaneFontSize")
                  .toInt(),
              17);
    // A second pane on the same original opens at 17, so the size comes from the saved setting and
    // not from the first pane.
    RewriteOriginalPane next(model.editor(), *model.editor().rewriteBaseline());
    EXPECT_EQ(next.findChild<QSpinBox*>("fontSizeStepper")->value(), 17);
}

TEST_F(RewriteWorkspace, KeepFilesTheTypingOnScreenAndEndsTheRewrite) {
    beginRewrite();
    typeAtEnd(QStringLiteral(" Gulls rose."));
    click("keepButton");
    drainEvents();  // the follow-up of the save that stored the typing
    const std::optional<SceneVersion> kept = version(QStringLiteral("Draft 2 — rewrite"));
    ASSERT_TRUE(kept);
    // The words were unstored when the button was clicked, so they are in this version only if
    // keeping takes in the pending text first.
    EXPECT_EQ(SceneText::plainText(kept->content), kOriginal + " Gulls rose.");
    EXPECT_FALSE(layout());
    EXPECT_FALSE(model.selectedScene()->isRewriting());
    EXPECT_FALSE(model.editor().rewriteBaseline());
    drainEvents();
    EXPECT_FALSE(layout()) << "the layout stays gone";
    EXPECT_EQ(shown(), kOriginal + " Gulls rose.");
    // Asks whether the editor itself was hidden along with the layout; the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(view->editor()->isVisibleTo(view.get()));
}

TEST_F(RewriteWorkspace, DiscardFilesTheTypingWithTheAttemptAndRestoresTheOriginal) {
    beginRewrite();
    typeAtEnd(QStringLiteral(" Gulls rose."));
    // Counted after the typing and before the question, so the first answer must add no version at
    // all.
    const qint64 versionsBefore = db.fetchSceneVersions(*s.id).size();

    discard(QStringLiteral("Keep writing"));
    EXPECT_TRUE(layout());
    EXPECT_TRUE(model.selectedScene()->isRewriting());
    EXPECT_EQ(shown(), kOriginal + " Gulls rose.");
    EXPECT_EQ(db.fetchSceneVersions(*s.id).size(), versionsBefore);

    discard(QStringLiteral("Discard and restore original"));
    // Discarding files the attempt under the abandoned label, with the typing that was still
    // pending, and only the scene's text goes back to the original.
    const std::optional<SceneVersion> attempt = version(QStringLiteral("Draft 2 — abandoned"));
    ASSERT_TRUE(attempt);
    EXPECT_EQ(SceneText::plainText(attempt->content), kOriginal + " Gulls rose.");
    EXPECT_FALSE(layout());
    EXPECT_EQ(stored(), kOriginal);
    EXPECT_EQ(db.fetchScene(*s.id)->revisionNumber, 1);
    EXPECT_FALSE(model.selectedScene()->isRewriting());
    EXPECT_EQ(shown(), kOriginal);

    // Nothing is left waiting that could store the attempt over the original later.
    EXPECT_FALSE(view->session().hasUnsavedText());
    // Saves explicitly and then destroys the view, so a leftover edit would have its chance to be
    // written. After the reset, helpers that go through the view must not be called.
    view->flushSave();
    view.reset();
    drainEvents();
    EXPECT_EQ(stored(), kOriginal);
}

// From the keyboard: a rewrite started goes on in the draft, and the rewrite's buttons going with it
// leave the keyboard in the text, not round on the window's first control.
TEST_F(RewriteWorkspace, TheKeyboardGoesIntoTheDraftAndStaysInTheTextAfterDiscard) {
    view->activateWindow();
    // The keyboard focus follows the window system only in an active window, so the test stops
    // here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    HoverableTextView* text = view->editor()->textView();
    view->setFocus(Qt::OtherFocusReason);
    beginRewrite();
    EXPECT_EQ(view->window()->focusWidget(), text);
    // Puts the focus on a button that goes away with the rewrite, the case in which Qt would
    // otherwise pass it on to some other control.
    child<QPushButton>("discardButton")->setFocus(Qt::TabFocusReason);
    discard(QStringLiteral("Discard and restore original"));
    ASSERT_FALSE(layout());
    EXPECT_EQ(view->window()->focusWidget(), text);
}

TEST_F(RewriteWorkspace, FeedbackComparesTheTextOnScreen) {
    // The panel stands outside the editor view and is linked to it only through the model, so its
    // children are looked up on the panel and not with child().
    AIRewriteFeedbackView panel(model.assistant());
    beginRewrite();
    auto* feedback = child<QPushButton>("getFeedbackButton");

    // Everything deleted but not yet stored: there is nothing to compare.
    view->editor()->textView()->selectAll();
    // The database still holds the original five words here. Feedback that read the stored text
    // would send a request, and the check for no requests would fail.
    QTest::keyClick(view->editor()->textView(), Qt::Key_Delete);
    click("getFeedbackButton");
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(model.editor().rewriteFeedbackError(),
              "Write some of the new draft first — there's nothing to compare yet.");
    EXPECT_EQ(panel.findChild<QLabel*>("feedbackMessage")->text(), model.editor().rewriteFeedbackError());

    typeAtEnd(QStringLiteral("Fog took the harbour."));
    click("getFeedbackButton");
    EXPECT_FALSE(feedback->isEnabled());
    EXPECT_TRUE(panel.findChild<QWidget*>("feedbackLoading"));
    // Waits for the model to finish rather than for a fixed time. The ten seconds are only the
    // limit before the test gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.editor().isAnalyzingRewrite(); }, 10000));
    drainEvents();
    EXPECT_TRUE(feedback->isEnabled());
    // Exactly one request shows that the click on the empty draft sent nothing, even later.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().last().json()["messages"].toArray().at(0)["content"].toString().contains(
        "Fog took the harbour."));
    EXPECT_EQ(panel.findChild<QLabel*>("verdictText")->text(), "Sharper.");

    // From here the server answers with an error. The results of the successful run must leave the
    // panel and the error must take their place.
    server.respond(500, R"({"error": {"message": "overloaded"}})");
    click("getFeedbackButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.editor().isAnalyzingRewrite(); }, 10000));
    drainEvents();
    EXPECT_FALSE(panel.findChild<QWidget*>("feedbackResults"));
    EXPECT_EQ(panel.findChild<QLabel*>("feedbackMessage")->text(), model.editor().rewriteFeedbackError());
}

// A failed step leaves the rewrite, both panes and the text as they were, and says why.
TEST_F(RewriteWorkspace, AFailedKeepOrDiscardChangesNothingAndSaysWhy) {
    beginRewrite();
    typeAtEnd(QStringLiteral(" Gulls rose."));
    // Both ways out of a rewrite file a version, so refusing writes to this one table makes both
    // of them fail.
    refuseWrites("scene_versions");
    // The steps share one rewrite. Discard can be tried second only because the failed keep leaves
    // the rewrite running.
    const std::function<void()> steps[] = {[&] { click("keepButton"); },
                                           [&] { discard(QStringLiteral("Discard and restore original")); }};
    for (const auto& step : steps) {
        // Clears the error of the step before, so that each step has to report its own failure.
        Internals::setError(model, {});
        step();
        EXPECT_TRUE(layout());
        EXPECT_TRUE(child<RewriteOriginalPane>("rewriteOriginalPane"));
        EXPECT_TRUE(model.selectedScene()->isRewriting());
        EXPECT_EQ(shown(), kOriginal + " Gulls rose.");
        EXPECT_FALSE(errorText(model.error()).isEmpty());
    }
}

}  // namespace
