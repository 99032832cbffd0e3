/*
 * Shows one open plan: a header with title, step counter and buttons over a scroll area that holds
 * the widget of the current step. New data enters through setProject(), which updates the live
 * step in place or has buildStep() replace it. The buttons leave project_ alone and call the
 * planner, so the page turns only when the changed project comes back through setProject(). The
 * step may hold typing that is not stored yet, so it is flushed before the page leaves it, exports
 * or is destroyed. Stepping and closing are called off when that flush fails.
 */
#include "Views/Snowflake/SnowflakeProjectView.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/ErrorText.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FocusReveal.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/MessageBar.h"
#include "Views/Snowflake/SnowflakeCharacterStepView.h"
#include "Views/Snowflake/SnowflakeSceneSteps.h"
#include "Views/Snowflake/SnowflakeTextStepView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

// Returns a button without a parent; adding it to the button bar's layout gives it one. The icon
// is tinted with a fixed colour, so it is made inside the appearance callback, where it can be
// remade when the colours change. The callback outlives this call and therefore keeps its own copy
// of the symbol name.
QPushButton* headerButton(const QString& text, const QString& symbol, const QString& objectName) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(button, [button, symbol] {
        button->setIcon(Icons::tinted(symbol, Theme::Colors::ink.color()));
        styleBorderedButton(button, Theme::Colors::ink);
    });
    return button;
}

}  // namespace

SnowflakeProjectView::SnowflakeProjectView(SnowflakePlanner& viewModel, SnowflakeProject project,
                                           QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), project_(std::move(project)) {
    setObjectName(QStringLiteral("snowflakeProjectView"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::paper, 1), 0);
    header->setObjectName(QStringLiteral("snowflakeHeader"));
    header_ = header;
    headerRow_ = new QBoxLayout(QBoxLayout::LeftToRight, header);
    headerRow_->setContentsMargins(16, 12, 16, 12);
    headerRow_->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    title_ = paragraphLabel(QString(), Theme::Typography::sectionTitle(), Theme::Colors::ink, 1, header);
    title_->setObjectName(QStringLiteral("projectTitle"));
    counter_ = tintedLabel(QString(), Theme::Typography::caption(),
                           Theme::Colors::text(Theme::Colors::inkDust), header);
    counter_->setObjectName(QStringLiteral("stepCounter"));
    titles->addWidget(title_);
    titles->addWidget(counter_);
    headerRow_->addLayout(titles, 1);
    buttonBar_ = new QWidget;
    buttonBar_->setObjectName(QStringLiteral("stepButtons"));
    auto* buttons = new FlowLayout(16, buttonBar_);
    previous_ = headerButton(QStringLiteral("Previous Step"), QStringLiteral("chevron.left"),
                             QStringLiteral("previousStep"));
    next_ = headerButton(QStringLiteral("Next Step"), QStringLiteral("chevron.right"),
                         QStringLiteral("nextStep"));
    // Mirrors the button so that its chevron stands after the text, on the side it points to.
    next_->setLayoutDirection(Qt::RightToLeft);
    export_ = new QPushButton(QStringLiteral("Export to Novel"));
    export_->setObjectName(QStringLiteral("exportToNovel"));
    export_->setAccessibleName(QStringLiteral("Export to Novel"));
    export_->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(export_, [this] {
        export_->setIcon(Icons::tinted(QStringLiteral("arrow.up.doc"), prominentLabel(Theme::Colors::gold)));
        styleProminentButton(export_, Theme::Colors::gold);
    });
    // Back to the list of plans; the plan stays as stored.
    QPushButton* close =
        headerButton(QStringLiteral("Close"), QStringLiteral("xmark"), QStringLiteral("closeProject"));
    close->setToolTip(QStringLiteral("Back to all plans"));
    for (QPushButton* button : {previous_, next_, export_, close}) buttons->addWidget(button);
    headerRow_->addWidget(buttonBar_, 0, Qt::AlignVCenter);
    // Installed once the labels and the button bar exist, because a resize leads straight to
    // placeButtons(), which measures them.
    header->installEventFilter(this);
    page->addWidget(header);
    page->addWidget(Decor::divider());

    auto* stepArea = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    auto* stepColumn = new QVBoxLayout(stepArea);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    area_ = new QScrollArea;
    area_->setObjectName(QStringLiteral("stepArea"));
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setAutoFillBackground(false);
    area_->viewport()->setAutoFillBackground(false);
    // A long title or quoted step above can push the step's field below the fold.
    revealFocusedWidgets(area_);
    stepColumn->addWidget(area_);
    page->addWidget(stepArea, 1);

    connect(previous_, &QPushButton::clicked, this, [this] { changeStep(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { changeStep(+1); });
    connect(export_, &QPushButton::clicked, this, [this] { exportToMainWorkspace(); });
    connect(close, &QPushButton::clicked, this, [this] {
        // A failed store keeps the plan open, with the typing still in its field.
        if (step_ && !step_->flush()) return;
        viewModel_->setSelectedSnowflakeProjectId(std::nullopt);
    });
    // Both calls use the labels, buttons and scroll area made above, so they have to come last.
    refreshHeader();
    buildStep();
}

// The step is a child widget and is deleted by the base destructor after this body, so it can
// still be flushed here.
SnowflakeProjectView::~SnowflakeProjectView() {
    if (step_) step_->flush();
}

void SnowflakeProjectView::setProject(SnowflakeProject project) {
    // Compared before project_ is overwritten. Plan 4 at step 3 arriving again with a new title
    // keeps its step widget, and with it the cursor and focus; plan 4 at step 4, or another plan,
    // gets a new one.
    const bool sameStep = project.id == project_.id && project.currentStep == project_.currentStep;
    project_ = std::move(project);
    refreshHeader();
    if (sameStep) {
        if (step_) step_->setProject(project_);
        return;
    }
    // changeStep() has already flushed on its own route; this covers a step or plan that was
    // changed from elsewhere.
    if (step_) step_->flush();
    buildStep();
}

bool SnowflakeProjectView::eventFilter(QObject* watched, QEvent* event) {
    // The header's width decides the layout, so its resizes are watched here. The event is passed
    // on, not consumed.
    if (watched == header_ && event->type() == QEvent::Resize) placeButtons();
    return QWidget::eventFilter(watched, event);
}

// The buttons keep the title's row while the whole title fits beside them; otherwise they move to
// a row of their own under it, where they wrap rather than squeeze.
void SnowflakeProjectView::placeButtons() {
    // With a header 900 wide and side margins of 16 the room is 868. A title of 400, spacing of 12
    // and buttons of 440 need 852 and share the row; a title of 420 needs 872 and sends the
    // buttons below. The text is measured, not the label, whose width depends on the layout being
    // chosen.
    const QMargins margins = headerRow_->contentsMargins();
    const int room = header_->width() - margins.left() - margins.right();
    const int titleWidth = std::max(title_->fontMetrics().horizontalAdvance(title_->text()),
                                    counter_->fontMetrics().horizontalAdvance(counter_->text()));
    const bool oneRow = titleWidth + headerRow_->spacing() + buttonBar_->sizeHint().width() <= room;
    const auto direction = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Turning the layout can change the header's height and cause another resize, which ends here
    // because the direction already matches.
    if (headerRow_->direction() == direction) return;
    headerRow_->setDirection(direction);
    // Centring suits the shared row only; in the column the bar fills the cell it is given.
    headerRow_->setAlignment(buttonBar_, oneRow ? Qt::AlignVCenter : Qt::Alignment());
}

void SnowflakeProjectView::buildStep() {
    using Text = SnowflakePrompts::TextStep;
    using Character = SnowflakePrompts::CharacterStep;
    SnowflakePlanner& vm = *viewModel_;
    SnowflakeStepView* step = nullptr;
    switch (project_.currentStep) {
        case 1:
        case 2:
        case 4:
        case 6:
            // The step number is cast straight to the enum, so the values of TextStep, and of
            // CharacterStep below, must stay equal to the step numbers.
            step = new SnowflakeTextStepView(vm, Text(project_.currentStep), project_);
            break;
        case 3:
        case 5:
        case 7:
            step = new SnowflakeCharacterStepView(vm, Character(project_.currentStep), project_);
            break;
        case 8:
            step = new SnowflakeStep8View(vm, project_);
            break;
        case 9:
            step = new SnowflakeStep9View(vm, project_);
            break;
        case 10:
            // Step 10 gets a callback instead of the planner, so its export runs the same code as
            // the header's button.
            step = new SnowflakeStep10View(project_, [this] { exportToMainWorkspace(); });
            break;
        // A stored number outside 1 to 10 leaves the step null and ends at the placeholder below.
        default:
            break;
    }
    // The old step goes now, after it stored its typing.
    delete area_->takeWidget();
    // Null when the placeholder is shown, which is why other methods test step_ before they use
    // it.
    step_ = step;
    if (step) {
        step->setAutoFillBackground(false);
        area_->setWidget(step);
        // A step asks for writing: the keyboard goes into its first field, not to the header's
        // button that held it, where the writer's first Space would turn the page.
        QTimer::singleShot(0, step, [step] {
            // The timer waits for the event loop, so the new step can be on screen by now. The
            // step is also the timer's context object, so if it is deleted first this never runs.
            // A hidden page must not take the focus.
            if (!step->isVisible()) return;
            if (QWidget* field = firstTextField(step, true)) field->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    QLabel* placeholder = tintedLabel(
        QStringLiteral("Snowflake Wizard Content for Step %1 goes here.").arg(project_.currentStep),
        Theme::Typography::body(), Theme::Colors::text(Theme::Colors::inkDust), nullptr);
    placeholder->setObjectName(QStringLiteral("stepPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    area_->setWidget(placeholder);
}

void SnowflakeProjectView::refreshHeader() {
    title_->setText(QStringLiteral("Snowflake Incubator: ") + project_.title);
    counter_->setText(QStringLiteral("Step %1 of 10").arg(project_.currentStep));
    // Has to follow the new texts, since a longer title can need the second row without any
    // resize.
    placeButtons();
    previous_->setEnabled(project_.currentStep >= 2);
    next_->setEnabled(project_.currentStep <= 9);
    // Export depends only on the step reached, not on what has been written in the steps.
    export_->setEnabled(project_.currentStep >= 10);
    export_->setToolTip(project_.currentStep > 9
                            ? QStringLiteral("Promote these ideas to your main database.")
                            : QStringLiteral("Complete all 10 steps to export."));
}

void SnowflakeProjectView::changeStep(int delta) {
    if (!project_.id) return;
    // Typing that cannot be stored keeps the writer on its step.
    if (step_ && !step_->flush()) return;
    // Keeps the target in range: 10 + 1 stays 10, and a stored 12 going back lands on 10.
    const qint64 target = std::clamp<qint64>(project_.currentStep + delta, 1, 10);
    // Changes just the step number on the planner's record. Writing back this page's whole copy
    // could undo the text flushed a moment ago.
    viewModel_->updateProject(*project_.id, [target](SnowflakeProject& p) { p.currentStep = target; });
}

void SnowflakeProjectView::exportToMainWorkspace() {
    if (!project_.id) return;
    // The conversion is given only the id, so the last typing has to be stored before it can be
    // included.
    if (step_) step_->flush();
    std::optional<Manuscript> book;
    QString message;
    {
        // The result alert reports a failure; the bar stays quiet.
        MessageBar::Scope scope;
        book = viewModel_->convertProject(*project_.id);
        // The message is put together while the scope is alive and straight after the conversion,
        // so the error read is the one it left.
        message =
            book ? QStringLiteral("Successfully exported '%1' to your main manuscripts.").arg(project_.title)
                 : QStringLiteral("Failed to export: ") + barFailureText(QString(), viewModel_->error());
    }
    // Parented to the window, not to this page, so it survives the page's deletion.
    auto* alert = new QMessageBox(QMessageBox::Information, QStringLiteral("Export Result"), message,
                                  QMessageBox::Ok, window());
    alert->setObjectName(QStringLiteral("exportResult"));
    // The message contains the plan's title, and markup typed there is to appear as written.
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Copied to locals so that the handler captures neither this page nor the book. Its context is
    // the planner; with the page as context, deleting the page would drop the connection.
    const bool succeeded = bool(book);
    SnowflakePlanner* vm = viewModel_;
    // The alert outlives the page, which the section change deletes.
    connect(alert, &QMessageBox::finished, vm, [vm, succeeded] {
        if (succeeded) vm->showChapters();
    });
    // Returns at once without blocking. The chapters are shown when the alert is dismissed, and a
    // failed export leaves the writer where they were.
    alert->open();
}

}  // namespace quillory

#include "moc_SnowflakeProjectView.cpp"
