/*
 * Builds the screen for one written step of the plan and moves its text between the editor, the
 * project and the AI assistant. A table row chosen by the step supplies the wording and two member
 * pointers, so the same code serves each step in the table. Typing marks the PlanEdit as changed,
 * and PlanEdit calls back into store(), which writes the one field through the planner. A
 * generated reply is merged into the editor and then takes the same route. Text that cannot be
 * stored when the view closes is handed to KeptPlanTexts and picked up by the next view of that
 * step.
 */
#include "Views/Snowflake/SnowflakeTextStepView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ViewModels/KeptPlanTexts.h"
#include "ViewModels/Settled.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/Decor.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

using Step = SnowflakePrompts::TextStep;

// One row per step. The member pointers let the view read and write its text without switching on
// the step: for paragraph, field is step2Paragraph and source is step1Logline.
struct StepTexts {
    Step step;
    const char* objectName;
    QString SnowflakeProject::*field;
    QString SnowflakeProject::*source;  // the earlier text the button needs; none for step 1
    const char* title;
    const char* help;
    const char* blurb;
    const char* button;
    const char* busy;
};

const StepTexts kSteps[] = {
    {Step::logline, "snowflakeStep1View", &SnowflakeProject::step1Logline, nullptr,
     "Step 1: The One-Sentence Summary",
     "Take an hour and write a one-sentence summary of your novel, for example: \"A disgraced lighthouse "
     "keeper must steer a stolen ship through the storm that drowned her brother.\"\n\n"
     "This sentence is the big picture: the ten-second version you can use to sell the book.\n\n"
     "Hints:\n"
     "• Shorter is better. Aim for fewer than 15 words.\n"
     "• No character names. Describe the character instead of naming them.\n"
     "• Tie together the big picture and the personal picture: which character has the most to lose, "
     "and what do they want to win?",
     "Stuck on your one-sentence summary? Describe your rough idea below, and I'll generate three punchy "
     "loglines for you to choose from.",
     "Suggest Loglines", "Generating..."},
    {Step::paragraph, "snowflakeStep2View", &SnowflakeProject::step2Paragraph,
     &SnowflakeProject::step1Logline, "Step 2: The One-Paragraph Summary",
     "Take another hour and expand your sentence into a full paragraph covering the story's setup, its "
     "major disasters and its ending. Ideally about five sentences:\n\n"
     "1. The backdrop and story setup.\n"
     "2. The first disaster (end of Act 1).\n"
     "3. The second disaster (the midpoint).\n"
     "4. The third disaster (end of Act 2).\n"
     "5. The ending.",
     "I can use your logline to propose a 5-sentence paragraph structured as: Setup, Disaster 1, Disaster 2, "
     "Disaster 3, and Ending.",
     "Draft 5 Sentences", "Drafting..."},
    {Step::onePageSynopsis, "snowflakeStep4View", &SnowflakeProject::step4Synopsis,
     &SnowflakeProject::step2Paragraph, "Step 4: The 1-Page Synopsis",
     "Take several hours and expand each sentence of your Step 2 paragraph into a full paragraph. Every "
     "paragraph but the last ends in a disaster; the last one tells how the book ends.\n\n"
     "The result is your synopsis: the page you use when pitching the novel.",
     "I will take your 1-paragraph summary (Step 2) and your Character Summaries (Step 3) and attempt to "
     "expand "
     "each sentence of the paragraph into its own full paragraph, creating a 1-page synopsis.",
     "Draft 1-Page Synopsis", "Drafting..."},
    {Step::fourPageSynopsis, "snowflakeStep6View", &SnowflakeProject::step6Synopsis,
     &SnowflakeProject::step4Synopsis, "Step 6: The 4-Page Synopsis",
     "Take a week and expand your one-page synopsis (Step 4) to four pages. With your characters now fleshed "
     "out, look for the flaws in your story's logic and fix them.\n\n"
     "Dig into the high-level logic and the major turning points.",
     "I can expand your Step 4 (one-page synopsis) into a longer, more detailed narrative by pulling in "
     "character "
     "details from Step 3 and 5.",
     "Expand to 4 Pages", "Drafting Expansion..."},
};

const StepTexts& textsOf(Step step) {
    for (const StepTexts& texts : kSteps)
        if (texts.step == step) return texts;
    // Keeps the returned reference valid for a step without a row. Such a step would also edit
    // step 1's logline, so a new step needs a row of its own.
    return kSteps[0];
}

}  // namespace

SnowflakeTextStepView::SnowflakeTextStepView(SnowflakePlanner& viewModel, Step step, SnowflakeProject project,
                                             QWidget* parent)
    : SnowflakeStepView(parent),
      planner_(viewModel),
      step_(step),
      project_(std::move(project)),
      field_(textsOf(step).field) {
    const StepTexts& texts = textsOf(step);
    setObjectName(QString::fromLatin1(texts.objectName));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget;
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(SnowflakeParts::title(QString::fromUtf8(texts.title)));
    column->addWidget(SnowflakeParts::help(QString::fromUtf8(texts.help)));
    if (step == Step::paragraph) {
        loglineBox_ = SnowflakeParts::quoteBox(
            QStringLiteral("Your Logline (Step 1):"), project_.step1Logline,
            QStringLiteral("No logline provided yet."), 0, QStringLiteral("loglineBox"));
        column->addWidget(loglineBox_);
    }
    editor_ = new PlanTextEdit(QStringLiteral("draftEditor"));
    editor_->setMinimumHeight(160);
    column->addWidget(editor_, 1);
    // Only this side stretches: in a view 1000 pixels wide the assistant keeps its 320 and the
    // editor side gets the remaining 680, less the dividing line.
    row->addWidget(left, 1);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    // The palette holds a plain colour resolved for one scheme, so it has to be set again when the
    // appearance changes. A plain QFrame line is drawn in WindowText.
    onAppearanceChange(line, [line] {
        QPalette p = line->palette();
        p.setColor(QPalette::WindowText, withOpacity(Theme::Colors::leatherAccent.color(), 0.3));
        line->setPalette(p);
    });
    row->addWidget(line);

    auto* assistant = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 0.5), 0);
    assistant->setObjectName(QStringLiteral("aiAssistantPane"));
    assistant->setFixedWidth(320);
    auto* side = new QVBoxLayout(assistant);
    side->setContentsMargins(20, 20, 20, 20);
    side->setSpacing(12);
    side->addWidget(tintedLabel(QStringLiteral("AI Assistant"), Theme::Typography::sectionTitle(),
                                Theme::Colors::ink, assistant));
    QLabel* blurb = tintedLabel(QString::fromUtf8(texts.blurb), Theme::Typography::caption(),
                                Theme::Colors::text(Theme::Colors::inkDust), assistant);
    blurb->setObjectName(QStringLiteral("assistantBlurb"));
    blurb->setWordWrap(true);
    side->addWidget(blurb);
    side->addStretch(1);
    button_ = new PlanAIButton(QString::fromUtf8(texts.button), QString::fromUtf8(texts.busy),
                               QStringLiteral("aiButton"));
    side->addWidget(button_);
    error_ = SnowflakeParts::errorLine(QStringLiteral("aiError"));
    side->addWidget(error_);
    row->addWidget(assistant);

    // Must exist before the draft is loaded and the signals are connected, since both use it. The
    // callback's result tells PlanEdit whether the text was stored.
    edit_ = new PlanEdit(
        planner_, [this] { return store(); }, this);
    // Loading is not an edit: opening a step writes nothing. A text the library refused when the step
    // was last left comes back, still to be stored.
    const std::optional<QString> kept =
        project_.id ? KeptPlanTexts::take(planner_, *project_.id, field_) : std::nullopt;
    editor_->load(kept.value_or(project_.*field_));
    // A kept text differs from what the library holds, so it is marked as pending at once instead
    // of waiting for the next keystroke.
    if (kept) edit_->changed();
    connect(editor_, &PlanTextEdit::edited, this, [this] {
        edit_->changed();
        refreshButton();
    });
    // Leaving the editor stores the draft without waiting for the typing pause to end.
    connect(editor_, &PlanTextEdit::focusLost, edit_, &PlanEdit::flush);
    connect(button_, &QPushButton::clicked, this, [this] { generate(); });
    refreshButton();
}

// The last store has to happen in this body: the callback reads project_ and editor_, and project_
// is destroyed before the base class deletes the child widgets.
SnowflakeTextStepView::~SnowflakeTextStepView() {
    // Kept under the same planner, project id and field that the constructor takes it back with. A
    // project without an id has nothing to be filed under.
    if (!edit_->finish() && project_.id)
        KeptPlanTexts::keep(planner_, *project_.id, field_, editor_->rawText());
}

const QString& SnowflakeTextStepView::source() const {
    // Static, so the returned reference outlives the call when the step has no source.
    static const QString none;
    QString SnowflakeProject::*source = textsOf(step_).source;
    return source ? project_.*source : none;
}

// Takes over the new project data but leaves the editor alone, so a draft being typed is not
// overwritten. The button is checked again because the source text may have been filled or
// emptied.
void SnowflakeTextStepView::setProject(const SnowflakeProject& project) {
    project_ = project;
    if (loglineBox_) {
        // The name must match the label inside the box built in the constructor.
        auto* text = loglineBox_->findChild<QLabel*>(QStringLiteral("loglineBoxText"));
        text->setText(project_.step1Logline.isEmpty() ? QStringLiteral("No logline provided yet.")
                                                      : project_.step1Logline);
    }
    refreshButton();
}

bool SnowflakeTextStepView::flush() {
    return edit_->flush();
}

bool SnowflakeTextStepView::store() {
    // Without an id there is no record to write to; this counts as success, so nothing is held
    // back for another try.
    if (!project_.id) return true;
    const QString text = editor_->rawText();
    // Changes only this step's field on the planner's project, so stale copies of other fields in
    // project_ are not written back.
    return bool(planner_.updateProject(*project_.id, [&](SnowflakeProject& p) { p.*field_ = text; }));
}

void SnowflakeTextStepView::refreshButton() {
    // Step 1 works from the idea typed in the editor, the others from an earlier text. Step 4, for
    // instance, is ready once step2Paragraph has text, even with its own editor empty.
    const bool ready = step_ == Step::logline ? !editor_->document()->isEmpty() : !source().isEmpty();
    button_->setEnabled(!generating_ && ready);
}

void SnowflakeTextStepView::generate() {
    if (generating_) return;
    const QString draft = editor_->rawText();
    if (step_ == Step::logline && draft.isEmpty()) return;
    // Stores pending typing before the request starts; the draft sent was read just above.
    edit_->flush();
    generating_ = true;
    button_->setBusy(true);
    error_->hide();
    refreshButton();
    whenSettled(this, planner_.requestTextStep(step_, project_, draft), [this](QFuture<QString> settled) {
        // Reset before the result is read, because result() rethrows a failed request and the
        // catch returns early. The button is then usable again after an error.
        generating_ = false;
        button_->setBusy(false);
        refreshButton();
        QString reply;
        try {
            reply = settled.result();
        } catch (...) {
            SnowflakeParts::showError(error_, std::current_exception());
            return;
        }
        // Merged into the draft as it is now, then stored like typing.
        editor_->load(SnowflakePrompts::mergeReply(step_, editor_->rawText(), reply));
        editor_->moveCursor(QTextCursor::End);
        // Loading does not count as an edit, so the change is reported by hand; the flush then
        // stores it at once.
        edit_->changed();
        edit_->flush();
        // In step 1 the button depends on the editor's content, which the merge may just have
        // changed.
        refreshButton();
    });
}

}  // namespace quillory

#include "moc_SnowflakeTextStepView.cpp"
