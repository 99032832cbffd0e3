/*
 * Builds a bar with two labels and three buttons, and keeps it in step with the draft it was last
 * given. setDraft replaces the stored scene, baseline and count together and then refreshes the
 * labels, while the state of the feedback button follows the view model separately. The buttons
 * pass scene_ to the view model as it is at the moment of use. placeActions moves the group of
 * buttons between two rows, both after a resize and after the labels change, since either can
 * alter what fits.
 */
#include "Views/Editor/RewriteStatusBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "ViewModels/EditorArea.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/OnResize.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

namespace Colors = Theme::Colors;

QFrame* verticalDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(16);
    tintText(line, Colors::sepia, 0.3);
    return line;
}

QPushButton* barButton(const QString& text, const QString& objectName, QFont::Weight weight,
                       const QString& toolTip) {
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    // The font has to be set before the width is measured at the end, or the button would be sized
    // for another font.
    button->setFont(Theme::systemFont(11, weight));
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    // As wide as the text: the style's minimum width for text buttons would push the draft's name
    // out of a narrow bar.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 24);
    return button;
}

// The ways on beside the drafts' names while the bar holds both in one row, else on a row below.
void placeActions(QWidget* bar) {
    // The parts are found by the object names given in the constructor, so a name changed there
    // must be changed here too; if one is missing, the buttons stay where they are.
    auto* first = bar->findChild<QHBoxLayout*>(QStringLiteral("firstRow"));
    auto* second = bar->findChild<QHBoxLayout*>(QStringLiteral("secondRow"));
    auto* drafts = bar->findChild<QWidget*>(QStringLiteral("rewriteDrafts"));
    auto* actions = bar->findChild<QWidget*>(QStringLiteral("rewriteActions"));
    if (!first || !second || !drafts || !actions) return;
    // The drafts' names side by side, as wide as they ask to be.
    int names = 0;
    // The 12 is the spacing given to the FlowLayout. Names 150 and 100 wide make 150 + 12 + 100 =
    // 262. The loop ends when itemAt returns null past the last item.
    for (int i = 0; QLayoutItem* item = drafts->layout()->itemAt(i); ++i)
        names += (i > 0 ? 12 : 0) + item->sizeHint().width();
    const QMargins margins = bar->layout()->contentsMargins();
    const int room = bar->width() - margins.left() - margins.right();
    // The names, a gap of 12 and the buttons must all fit. With names of 262 and buttons of 300
    // the bar needs 574 inside its margins; at 573 the buttons go to the second row.
    const bool besides = room >= names + 12 + actions->sizeHint().width();
    QHBoxLayout* wanted = besides ? first : second;
    // Nothing is moved when the buttons are already in the right row, so most resizes cause no new
    // layout work.
    if (wanted->indexOf(actions) >= 0) return;
    (besides ? second : first)->removeWidget(actions);
    wanted->addWidget(actions);
}

}  // namespace

RewriteStatusBar::RewriteStatusBar(EditorArea& viewModel, Scene scene, SceneVersion baseline,
                                   qint64 wordCount, QWidget* parent)
    : QWidget(parent),
      viewModel_(&viewModel),
      scene_(std::move(scene)),
      baseline_(std::move(baseline)),
      wordCount_(wordCount) {
    setObjectName(QStringLiteral("rewriteStatusBar"));
    // One row while it fits; in a narrow column the ways on move to a row of their own under the
    // drafts' names, and those names wrap under each other, rather than being drawn over each other.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 7, 16, 8);  // the gold line along the bottom takes one point
    rows->setSpacing(6);
    auto* firstRow = new QHBoxLayout;
    firstRow->setObjectName(QStringLiteral("firstRow"));
    firstRow->setSpacing(12);
    rows->addLayout(firstRow);
    auto* secondRow = new QHBoxLayout;
    secondRow->setObjectName(QStringLiteral("secondRow"));
    secondRow->setSpacing(12);
    // The stretch comes first in this row, so buttons added after it by placeActions stand at the
    // right edge, as they do in the first row.
    secondRow->addStretch(1);
    rows->addLayout(secondRow);

    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("rewriteDrafts"));
    auto* flow = new FlowLayout(12, texts);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* branchGroup = new QWidget;
    auto* branch = new QHBoxLayout(branchGroup);
    branch->setContentsMargins(0, 0, 0, 0);
    branch->setSpacing(6);
    branch->addWidget(new Decor::SymbolView(QStringLiteral("arrow.triangle.branch"), Colors::gold, 11));
    title_ =
        tintedLabel(QString(), Theme::systemFont(12, QFont::DemiBold), Colors::text(Colors::gold), nullptr);
    title_->setObjectName(QStringLiteral("rewritingLabel"));
    branch->addWidget(title_);
    flow->addWidget(branchGroup);
    comparison_ = tintedLabel(QString(), Theme::systemFont(11), Colors::text(Colors::inkDust), nullptr);
    comparison_->setObjectName(QStringLiteral("comparisonLabel"));
    // The comparison is set in a smaller font; with at least the title's height it lines up with
    // the title when they share a row.
    comparison_->setMinimumHeight(title_->sizeHint().height());
    flow->addWidget(comparison_);
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wide.setHeightForWidth(true);
    texts->setSizePolicy(wide);
    // The stretch gives the names all the spare width, which keeps the buttons at the right.
    firstRow->addWidget(texts, 1);

    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("rewriteActions"));
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    feedback_ = buildFeedbackButton();
    row->addWidget(feedback_);
    row->addWidget(verticalDivider());
    keep_ = barButton(QStringLiteral("Keep"), QStringLiteral("keepButton"), QFont::Medium, QString());
    // The handler reads scene_ when clicked, not when connected, so it passes on the scene from
    // the latest setDraft.
    connect(keep_, &QPushButton::clicked, this, [this] { viewModel_->finishRewrite(scene_); });
    row->addWidget(keep_);
    discard_ = barButton(QStringLiteral("Discard"), QStringLiteral("discardButton"), QFont::Normal,
                         QStringLiteral("Restore the original — the attempt is kept in version history"));
    connect(discard_, &QPushButton::clicked, this, [this] { askToDiscard(); });
    row->addWidget(discard_);
    firstRow->addWidget(actions);

    new OnResize(this, [this] { placeActions(this); });
    followFields(this, viewModel, {EditorArea::Field::isAnalyzingRewrite},
                 [this] { refreshFeedbackButton(); });
    // Runs after both rows and their named parts are in place, because it ends in placeActions,
    // which looks them up.
    refresh();
    refreshFeedbackButton();
}

// The label is a row of its own, so the symbol can give way to a spinner while the AI reads.
QPushButton* RewriteStatusBar::buildFeedbackButton() {
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("getFeedbackButton"));
    button->setAccessibleName(QStringLiteral("Get feedback"));
    button->setToolTip(QStringLiteral("Ask the AI to compare this draft with the original"));
    button->setAutoDefault(false);
    auto* label = new QHBoxLayout(button);
    label->setContentsMargins(10, 0, 10, 0);
    label->setSpacing(4);
    feedbackSymbol_ = new Decor::SymbolView(QStringLiteral("text.magnifyingglass"), std::nullopt, 10);
    feedbackSpinner_ = new BusyIndicator(10);
    auto* text = new QLabel(QStringLiteral("Get feedback"));
    text->setObjectName(QStringLiteral("getFeedbackText"));
    text->setFont(Theme::systemFont(11, QFont::Medium));
    // Clicks on the text and the symbol must reach the button under them, as these are widgets of
    // their own lying over it.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    feedbackSymbol_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(feedbackSymbol_);
    label->addWidget(feedbackSpinner_);
    label->addWidget(text);
    // A fixed width keeps the button from changing size, and the buttons beside it from shifting,
    // when symbol and spinner swap.
    button->setFixedWidth(label->sizeHint().width());
    connect(button, &QPushButton::clicked, this, [this] { viewModel_->analyzeRewrite(scene_); });
    return button;
}

void RewriteStatusBar::setDraft(Scene scene, SceneVersion baseline, qint64 wordCount) {
    scene_ = std::move(scene);
    baseline_ = std::move(baseline);
    wordCount_ = wordCount;
    refresh();
}

QString RewriteStatusBar::deltaLabel(qint64 delta) {
    if (delta == 0) return QStringLiteral("same length");
    // Only a gain needs a sign added, as a negative number brings its own: 1200 words against 1350
    // gives "-150 words", and 1350 against 1200 gives "+150 words".
    return (delta > 0 ? QStringLiteral("+") : QString()) + QString::number(delta) + QStringLiteral(" words");
}

void RewriteStatusBar::refresh() {
    const QString draft = QString::number(scene_.revisionNumber);
    title_->setText(QStringLiteral("Rewriting — Draft ") + draft);
    comparison_->setText(QStringLiteral("vs Draft ") + QString::number(baseline_.revisionNumber) +
                         QStringLiteral(" · ") + deltaLabel(wordCount_ - baseline_.wordCount));
    keep_->setToolTip(QStringLiteral("Finish the rewrite and save it as Draft ") + draft);
    // New numbers can make the labels wider or narrower, so the row for the buttons is decided
    // again without waiting for a resize.
    placeActions(this);
}

void RewriteStatusBar::refreshFeedbackButton() {
    const bool analyzing = viewModel_->isAnalyzingRewrite();
    // Disabling the button while an analysis runs stops a second request from being started by a
    // click.
    feedback_->setEnabled(!analyzing);
    feedbackSymbol_->setVisible(!analyzing);
    feedbackSpinner_->setVisible(analyzing);
}

void RewriteStatusBar::askToDiscard() {
    // The bar may be deleted while the question is open, so the answer goes through a guarded
    // pointer and does nothing once the bar is gone. The scene is read on confirmation, which
    // includes changes made by setDraft in the meantime.
    const QPointer<RewriteStatusBar> bar(this);
    askToConfirm(
        this, QStringLiteral("Discard this rewrite?"), QStringLiteral("Discard this rewrite?"),
        QStringLiteral("The original comes back into the editor. Your attempt is saved to version history "
                       "first, so nothing is lost."),
        QStringLiteral("discardQuestion"), QStringLiteral("Discard and restore original"),
        [bar] {
            if (bar) bar->viewModel_->abandonRewrite(bar->scene_);
        },
        QStringLiteral("Keep writing"));
}

void RewriteStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colors::gold.color(0.1));
    painter.fillRect(QRect(0, height() - 1, width(), 1), Colors::gold.color(0.3));
}

}  // namespace quillory

#include "moc_RewriteStatusBar.cpp"
