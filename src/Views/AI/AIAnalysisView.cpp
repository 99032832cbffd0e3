/*
 * Draws two tabs for the selected scene, a continuity check and a critique, each a stack with an
 * invitation at index 0 and a result at index 1. The constructor builds both tabs before its first
 * showIssues() and refresh(), since these reach into their widgets. A request raises pending_,
 * refreshes and hands its future to whenSettled(); the callback lowers pending_, passes on the
 * failure text and refreshes again. Issues stay in the view model and become cards on demand,
 * while the critique's text is kept here and decides which face is up.
 */
#include "Views/AI/AIAnalysisView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/AI/AIToolParts.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"

namespace quillory {

namespace {

// The card has no parent yet: showIssues() puts it into issueColumn_ and deletes it on the next
// rebuild. One colour taken from the severity runs through outline, symbol, heading and quote box,
// so a severity unknown to color() gives a card with sepia accents.
QWidget* issueCard(const AIReplies::ContinuityIssue& issue) {
    const Theme::Color c = AIAnalysisView::color(issue.severity);
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 10);
    card->setOutline(Decor::RoundedPanel::tint(c, 0.18));
    card->setObjectName(QStringLiteral("issueCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* symbol = new QLabel;
    tintSymbol(symbol, QStringLiteral("exclamationmark.triangle.fill"), 11, Theme::Colors::glyph(c));
    QFont priorityFont = Theme::systemFont(11, QFont::DemiBold);
    // Capitals are applied in drawing and the string stays as it was: a severity of "high" reads
    // HIGH PRIORITY on the card, while the label's text() is "high Priority".
    priorityFont.setCapitalization(QFont::AllUppercase);
    priorityFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    // The severity is the AI's own text, of any length: every text of a card wraps within the panel,
    // breaking a word longer than a line, so no card is wider than the column.
    auto* priority = paragraphLabel(issue.severity + QStringLiteral(" Priority"), priorityFont,
                                    Theme::Colors::text(c), 1, card);
    priority->setObjectName(QStringLiteral("issuePriority"));
    priority->setTextInteractionFlags(Qt::NoTextInteraction);
    // Top alignment keeps the triangle beside the first line when a long severity wraps.
    header->addWidget(symbol, 0, Qt::AlignTop);
    header->addWidget(priority, 1);
    column->addLayout(header);

    auto* description =
        paragraphLabel(issue.issueDescription, Theme::Typography::body(), Theme::Colors::ink, 1, card);
    description->setObjectName(QStringLiteral("issueDescription"));
    column->addWidget(description);

    auto* quote = new Decor::RoundedPanel(Decor::RoundedPanel::tint(c, 0.07), 6);
    quote->setOutline(Decor::RoundedPanel::tint(c, 0.2));
    auto* quoteRow = new QVBoxLayout(quote);
    quoteRow->setContentsMargins(12, 8, 12, 8);
    QFont segmentFont = Theme::serifFont(12);
    segmentFont.setItalic(true);
    // The quotation marks join the string before the font is chosen, so Fonts::forText() is given
    // the exact text that is drawn. An empty segment still gets its box, holding just the two
    // marks.
    const QString quoted = QStringLiteral("\"") + issue.segment + QStringLiteral("\"");
    auto* segment =
        paragraphLabel(quoted, Fonts::forText(segmentFont, quoted), Theme::Colors::sepia, 1, quote);
    segment->setObjectName(QStringLiteral("issueSegment"));
    quoteRow->addWidget(segment);
    column->addWidget(quote);
    return card;
}

// An empty tab's invitation on `page`: the symbol, the title, the explanation and the button, centred.
// Returns the column, for what goes under the button.
QVBoxLayout* addInvitation(QWidget* page, const QString& symbol, Theme::Color symbolColor,
                           const QString& title, const QString& text, QPushButton* button) {
    // `page` must already have its object name, because the heading's name is derived from it:
    // "noIssues" gives "noIssuesTitle", which buildContinuityTab() searches for. Only the upper
    // stretch is added here. The caller appends its rows under the button and then a second
    // stretch, without which the block would be pushed to the bottom of a tall page.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(24);
    column->addStretch(1);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, 52, symbolColor);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* heading = tintedLabel(title, Theme::serifFont(18, QFont::DemiBold), Theme::Colors::ink, page);
    heading->setObjectName(page->objectName() + QStringLiteral("Title"));
    heading->setAlignment(Qt::AlignHCenter);
    texts->addWidget(heading);
    auto* explanation = new CentredText(text, page);
    explanation->setTextFormat(Qt::PlainText);
    explanation->setFont(Theme::Typography::body());
    tintText(explanation, Theme::Colors::sepia);
    explanation->setMaximumWidth(340);
    texts->addWidget(explanation, 0, Qt::AlignHCenter);
    column->addLayout(texts);
    column->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}

// A tab: its failure line above the rest.
QVBoxLayout* tabColumn(QWidget* tab, QLabel* error, QMargins errorMargins) {
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The margins belong to the label and not to the column, so the room around the failure line
    // goes away with the label whenever it is hidden.
    error->setContentsMargins(errorMargins);
    column->addWidget(error);
    return column;
}

// A small spinner before a caption in sepia.
QWidget* busyRow(const QString& objectName, const QString& text) {
    // Spinner and caption are children of one widget, so the caller can show or hide them as a
    // unit.
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new BusyIndicator(14));
    layout->addWidget(tintedLabel(text, Theme::Typography::caption(), Theme::Colors::sepia, row));
    return row;
}

}  // namespace

Theme::Color AIAnalysisView::color(const QString& severity) {
    // Lowering a copy leaves the caller's string alone, so the card shows the severity as
    // received. "HIGH" and "High" both give burgundy; an empty string falls through to sepia, as
    // does "high " with a trailing blank.
    const QString lowered = severity.toLower();
    if (lowered == QLatin1String("high")) return Theme::Colors::burgundy;
    if (lowered == QLatin1String("medium")) return Theme::Colors::gold;
    if (lowered == QLatin1String("low")) return Theme::Colors::inkDust;
    return Theme::Colors::sepia;
}

AIAnalysisView::AIAnalysisView(AIArea& viewModel, QWidget* parent) : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("aIAnalysisView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    tabs_ = new Decor::SegmentedControl;
    tabs_->setObjectName(QStringLiteral("mode"));
    tabs_->setAccessibleName(QStringLiteral("Mode"));
    // Segments and pages must be added in the same order, because the chosen index goes straight
    // to pages_: 0 is the continuity check, 1 the critique.
    tabs_->addSegment(QStringLiteral("Continuity Check"), QStringLiteral("continuityTab"));
    tabs_->addSegment(QStringLiteral("Scene Critique"), QStringLiteral("critiqueTab"));
    tabs_->setCurrent(0);
    auto* tabRow = new QVBoxLayout;
    tabRow->setContentsMargins(20, 12, 20, 12);
    tabRow->addWidget(tabs_);
    column->addLayout(tabRow);
    column->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));

    pages_ = new QStackedWidget;
    pages_->addWidget(buildContinuityTab());
    pages_->addWidget(buildCritiqueTab());
    column->addWidget(pages_, 1);
    connect(tabs_, &Decor::SegmentedControl::chosen, pages_, &QStackedWidget::setCurrentIndex);

    // A changed issue list rebuilds the cards; a changed scene needs only refresh(). The two
    // direct calls below set the first state.
    followFields(this, viewModel, {AIArea::Field::continuityIssues}, [this] { showIssues(); });
    followFields(this, viewModel, {AIArea::Field::selectedScene}, [this] { refresh(); });
    showIssues();
    refresh();
}

// Each hint is recorded in sceneHints_, so refresh() switches them together and a new hint needs
// no code there. It starts without a parent, and the caller must put it into a layout before
// refresh() runs: a parentless widget made visible opens as a window of its own.
QWidget* AIAnalysisView::sceneHint(const QString& objectName) {
    auto* hint = tintedLabel(QStringLiteral("Select a scene to analyze"), Theme::systemFont(12),
                             Theme::Colors::text(Theme::Colors::inkDust), nullptr);
    hint->setObjectName(objectName);
    hint->setAlignment(Qt::AlignHCenter);
    sceneHints_.append(hint);
    return hint;
}

// Stacks the failure line, the faces and the busy bar. The line and the bar sit outside
// continuityFaces_, so they can accompany either the invitation or an earlier list. The invitation
// must be added before the list, as showIssues() picks them by index.
QWidget* AIAnalysisView::buildContinuityTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("continuityPage"));
    continuityError_ = AIToolParts::errorLabel(QStringLiteral("continuityError"));
    QVBoxLayout* column = tabColumn(tab, continuityError_, QMargins(12, 8, 12, 8));

    continuityFaces_ = new QStackedWidget;
    // No issues: before the first check and after one that found nothing.
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("noIssues"));
    runCheck_ = AIToolParts::prominentButton(QStringLiteral("Run Continuity Check"),
                                             QStringLiteral("runContinuityCheck"), Theme::Colors::forest);
    connect(runCheck_, &QPushButton::clicked, this, [this] { runContinuityCheck(); });
    // Both operations read the scene open in the editor, and the screen says so. Before a check has
    // run here, nothing has been found either way: the title is neutral.
    QVBoxLayout* emptyColumn =
        addInvitation(empty, QStringLiteral("checkmark.shield"), Theme::Colors::glyph(Theme::Colors::forest),
                      QStringLiteral("Continuity Check"),
                      QStringLiteral("Run a check to analyze your current scene against your character and "
                                     "location notes."),
                      runCheck_);
    // Kept so that a completed check can change the wording. The search succeeds because
    // addInvitation() has just made the heading a child of `empty` under this name; renaming the
    // page alone would leave a null pointer for runContinuityCheck() to use.
    noIssuesTitle_ = empty->findChild<QLabel*>(QStringLiteral("noIssuesTitle"));
    // Completes the centred column that addInvitation() began: first the hint, then the lower
    // stretch that balances the upper one.
    emptyColumn->addWidget(sceneHint(QStringLiteral("continuitySceneHint")));
    emptyColumn->addStretch(1);
    continuityFaces_->addWidget(AIToolParts::verticalScroll(QStringLiteral("noIssuesScroll"), empty));

    // The issues of the last completed check.
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // Holds the cards alone, so they scroll while the row with the re-run button stays in view.
    auto* cards = new QWidget;
    issueColumn_ = new QVBoxLayout(cards);
    issueColumn_->setContentsMargins(12, 12, 12, 12);
    issueColumn_->setSpacing(8);
    listColumn->addWidget(AIToolParts::verticalScroll(QStringLiteral("issueList"), cards), 1);
    listColumn->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.12));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 8, 12, 8);
    bottom->addWidget(sceneHint(QStringLiteral("rerunSceneHint")));
    bottom->addStretch(1);
    rerunCheck_ = AIToolParts::borderedButton(QStringLiteral("Re-Run Check"), QStringLiteral("rerunCheck"),
                                              Theme::Colors::sepia);
    connect(rerunCheck_, &QPushButton::clicked, this, [this] { runContinuityCheck(); });
    bottom->addWidget(rerunCheck_);
    listColumn->addLayout(bottom);
    continuityFaces_->addWidget(list);
    column->addWidget(continuityFaces_, 1);

    // Visible for either kind of request, since refresh() ties it to pending_, which the critique
    // raises too.
    busyBar_ = new QWidget;
    busyBar_->setObjectName(QStringLiteral("analyzingBar"));
    auto* busyColumn = new QVBoxLayout(busyBar_);
    busyColumn->setContentsMargins(0, 0, 0, 0);
    busyColumn->setSpacing(0);
    busyColumn->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.12));
    auto* busyBack = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    auto* busyInner = new QVBoxLayout(busyBack);
    busyInner->setContentsMargins(12, 12, 12, 12);
    busyInner->addWidget(busyRow(QStringLiteral("analyzingRow"), QStringLiteral("Analyzing...")));
    busyColumn->addWidget(busyBack);
    column->addWidget(busyBar_);
    return tab;
}

// Built like the continuity tab, but the face shown depends on critiqueText_ and is picked in
// refresh(). The first button and the repeat button both lead to generateCritique().
QWidget* AIAnalysisView::buildCritiqueTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("critiquePage"));
    critiqueError_ = AIToolParts::errorLabel(QStringLiteral("critiqueError"));
    QVBoxLayout* column = tabColumn(page, critiqueError_, QMargins(20, 12, 20, 0));

    critiqueFaces_ = new QStackedWidget;
    auto* empty = new QWidget;
    empty->setObjectName(QStringLiteral("noCritique"));
    generateCritique_ = AIToolParts::prominentButton(
        QStringLiteral("Generate Critique"), QStringLiteral("generateCritique"), Theme::Colors::slate);
    connect(generateCritique_, &QPushButton::clicked, this, [this] { generateCritique(); });
    QVBoxLayout* emptyColumn =
        addInvitation(empty, QStringLiteral("doc.text.magnifyingglass"),
                      Theme::Colors::glyph(Theme::Colors::slate), QStringLiteral("Scene Critique"),
                      QStringLiteral("Get a high-level review of pacing, plot, and character development."),
                      generateCritique_);
    readingRow_ = busyRow(QStringLiteral("readingChapterRow"), QStringLiteral("Reading scene..."));
    emptyColumn->addWidget(readingRow_, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(sceneHint(QStringLiteral("critiqueSceneHint")));
    emptyColumn->addStretch(1);
    critiqueFaces_->addWidget(AIToolParts::verticalScroll(QStringLiteral("noCritiqueScroll"), empty));

    auto* result = new QWidget;
    result->setObjectName(QStringLiteral("critiqueResult"));
    auto* resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(20, 20, 20, 20);
    resultColumn->setSpacing(20);
    QHBoxLayout* header = AIToolParts::resultHeader(QStringLiteral("doc.text.magnifyingglass"),
                                                    QStringLiteral("Scene Critique"));
    regenerate_ = AIToolParts::borderedButton(QStringLiteral("Regenerate"),
                                              QStringLiteral("regenerateCritique"), Theme::Colors::sepia);
    connect(regenerate_, &QPushButton::clicked, this, [this] { generateCritique(); });
    header->addWidget(regenerate_);
    resultColumn->addLayout(header);
    resultColumn->addWidget(AIToolParts::line(Theme::Colors::sepia, 0.15));
    // The critique's prompt asks for Markdown: rendered without raw HTML or loads, as tall as its text.
    critiqueView_ = new MarkdownView(true, result);
    critiqueView_->setObjectName(QStringLiteral("critiqueText"));
    critiqueView_->setAccessibleName(QStringLiteral("Critique"));
    critiqueView_->setFont(Theme::Typography::body());
    // The ink colour is written into the sheet as a fixed value, so a change of appearance needs a
    // new sheet.
    onAppearanceChange(critiqueView_, [view = critiqueView_] {
        view->setBaseStyleSheet(QStringLiteral("body { color: %1; }").arg(Theme::Colors::ink.color().name()));
    });
    resultColumn->addWidget(critiqueView_);
    resultColumn->addStretch(1);
    critiqueFaces_->addWidget(AIToolParts::verticalScroll(QStringLiteral("critiqueScroll"), result));
    column->addWidget(critiqueFaces_, 1);
    return page;
}

// The request is counted before refresh(), so the click itself disables the check buttons and
// shows the bar. The callback must lower pending_ exactly once on success and failure alike; an
// early return above that line would leave the tool busy for good.
void AIAnalysisView::runContinuityCheck() {
    ++pending_;
    refresh();
    whenSettled(this, viewModel_->analyzeContinuityForSelectedChapter(),
                [this](QFuture<QList<AIReplies::ContinuityIssue>> settled) {
                    --pending_;
                    // A failure is not "no issues": the earlier list stays under the error.
                    const QString failure = AIToolParts::failureOf(settled);
                    AIToolParts::showError(continuityError_, failure);
                    // Set after each completed check, even one that found issues: the title is
                    // then on the hidden face, and is right once a later check empties the list.
                    if (failure.isEmpty()) noIssuesTitle_->setText(QStringLiteral("No Issues Found"));
                    // Rebuilding replaces the cards rather than adding to them, so it does no harm
                    // if the followed field has already caused it.
                    showIssues();
                    refresh();
                });
}

// Shares its counter with the continuity check: with one request of each kind under way pending_
// is 2, and the first to settle leaves it at 1, still busy.
void AIAnalysisView::generateCritique() {
    ++pending_;
    refresh();
    whenSettled(this, viewModel_->critiqueSelectedChapter(), [this](QFuture<QString> settled) {
        --pending_;
        const QString failure = AIToolParts::failureOf(settled);
        AIToolParts::showError(critiqueError_, failure);
        if (failure.isEmpty()) {
            // result() rethrows a stored exception, so it is read only when there is no failure.
            // After a failure neither the text nor the view is touched, which keeps the earlier
            // critique. An empty critique makes refresh() go back to the invitation.
            critiqueText_ = settled.result();
            critiqueView_->setMarkdownText(critiqueText_);
        }
        refresh();
    });
}

void AIAnalysisView::showIssues() {
    // takeAt() hands over the layout item, and deleting that does not delete the widget it wraps:
    // without the first delete the old cards would stay on the panel. The stretch at the end has
    // no widget, and deleting a null pointer does nothing. It must be removed as well, or
    // stretches would pile up between old and new content.
    while (QLayoutItem* item = issueColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<AIReplies::ContinuityIssue>& issues = viewModel_->continuityIssues();
    for (const AIReplies::ContinuityIssue& issue : issues) issueColumn_->addWidget(issueCard(issue));
    // Takes up the spare height, so a few cards stay together at the top.
    issueColumn_->addStretch(1);
    continuityFaces_->setCurrentIndex(issues.isEmpty() ? 0 : 1);
}

void AIAnalysisView::refresh() {
    // Works the state out afresh from the scene, pending_ and critiqueText_, so it may run at any
    // time once both tabs are built. Code that changes one of the three has to call it.
    const bool hasScene = viewModel_->selectedScene().has_value();
    const bool busy = isAnalyzing();
    runCheck_->setEnabled(hasScene && !busy);
    rerunCheck_->setEnabled(hasScene && !busy);
    generateCritique_->setEnabled(hasScene && !busy);
    regenerate_->setEnabled(hasScene);
    for (QWidget* hint : sceneHints_) hint->setVisible(!hasScene);
    busyBar_->setVisible(busy);
    readingRow_->setVisible(busy);
    // The face follows the stored text and not the request, so an existing critique stays up while
    // a new one is on its way.
    critiqueFaces_->setCurrentIndex(critiqueText_.isEmpty() ? 0 : 1);
}

void AIAnalysisView::paintEvent(QPaintEvent*) {
    // The colour is looked up at each paint, so a repaint is enough to follow a change of
    // appearance.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::paper.color());
}

}  // namespace quillory

#include "moc_AIAnalysisView.cpp"
