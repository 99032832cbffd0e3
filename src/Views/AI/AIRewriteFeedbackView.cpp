/*
 * Shows one block at a time for the state of the rewrite comparison held in the AIArea. A change
 * of the running flag, the error or the feedback runs refresh(), which deletes the current block
 * and puts a new one at the top of the scrolling column. An answer becomes a verdict card followed
 * by its non-empty lists, with directionStyle() choosing the card's symbol and tint. The builder
 * methods are const and return widgets without a parent; refresh() alone replaces shown_ and
 * places the result.
 */
#include "Views/AI/AIRewriteFeedbackView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/AIArea.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

namespace Colors = Theme::Colors;
using Field = AIArea::Field;

// Untrusted text from the AI or a failure: plain, wrapped, never cut short, a word wider than its line
// broken where the line ends.
QLabel* plainWrapped(const QString& text, const QFont& font, Theme::Color color, double opacity = 1) {
    return paragraphLabel(text, font, color, opacity, nullptr);
}

// A filled dot of the tint at half strength, the bullet of a section's item.
class Bullet : public QWidget {
  public:
    // The fixed size makes the painted ellipse a dot 4 across and stops the layout from stretching
    // it.
    explicit Bullet(Theme::Color tint) : tint_(tint) { setFixedSize(4, 4); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint_.color(0.5));
        painter.drawEllipse(rect());
    }

  private:
    Theme::Color tint_;
};

}  // namespace

// The whole word must match once lowered: "BETTER" gives the forest seal, while "better." or an
// empty string falls through to the gold arrows. An unexpected answer thus still gets a style.
AIRewriteFeedbackView::DirectionStyle AIRewriteFeedbackView::directionStyle(const QString& direction) {
    const QString word = direction.toLower();
    if (word == QLatin1String("better")) return {QStringLiteral("checkmark.seal"), Colors::forest};
    if (word == QLatin1String("worse"))
        return {QStringLiteral("exclamationmark.triangle"), Theme::SystemColors::orange};
    return {QStringLiteral("arrow.left.arrow.right"), Colors::gold};
}

AIRewriteFeedbackView::AIRewriteFeedbackView(AIArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("aIRewriteFeedbackView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("feedbackScroll"));
    // The content follows the width of the viewport, which is what makes the labels wrap. With the
    // horizontal bar off, a wider line could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(12);
    // The stretch stays last for good: refresh() inserts the block before it, so a short block
    // sits at the top.
    column_->addStretch(1);
    // Called after the content has its layout, as QScrollArea requires; a layout added later would
    // leave the content unseen.
    scroll->setWidget(content);
    outer->addWidget(scroll);

    followFields(this, viewModel,
                 {Field::isAnalyzingRewrite, Field::rewriteFeedbackError, Field::rewriteFeedback},
                 [this] { refresh(); });
    // Builds the first block, so that shown_ is set from the start.
    refresh();
}

// The first state that applies: a running comparison, a failure, an answer, nothing yet.
void AIRewriteFeedbackView::refresh() {
    // Null on the first run, when delete does nothing. Deleting the widget also takes it out of
    // the column. The pointer dangles until one of the branches below sets it, so each branch has
    // to assign a block.
    delete shown_;
    // The running state is tested first, so an older answer or error is not shown as the result of
    // a comparison still under way. An error counts by being set, even if its text is empty, and
    // wins over feedback.
    if (viewModel_->isAnalyzingRewrite())
        shown_ = loading();
    else if (const std::optional<QString>& error = viewModel_->rewriteFeedbackError())
        shown_ = message(*error, QStringLiteral("exclamationmark.triangle"), Theme::SystemColors::orange);
    else if (const auto& feedback = viewModel_->rewriteFeedback())
        shown_ = results(*feedback);
    else
        shown_ = emptyState();
    // Index 0 is before the closing stretch; the layout also gives the block its parent, and with
    // it an owner.
    column_->insertWidget(0, shown_);
}

// Takes no data from the view model: the next change of a followed field makes refresh() remove
// it.
QWidget* AIRewriteFeedbackView::loading() const {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("feedbackLoading"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 32, 0, 32);
    stack->setSpacing(10);
    stack->addWidget(new BusyIndicator(16), 0, Qt::AlignHCenter);
    stack->addWidget(
        tintedLabel(QStringLiteral("Reading both drafts…"), Theme::systemFont(11), Colors::sepia, nullptr), 0,
        Qt::AlignHCenter);
    return block;
}

// One tint serves both parts, at 0.08 for the box and as a glyph colour for the symbol, so box and
// symbol cannot drift apart.
QWidget* AIRewriteFeedbackView::message(const QString& text, const QString& icon, Theme::Color tint) const {
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(tint, 0.08), 6);
    box->setObjectName(QStringLiteral("feedbackMessageBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    // Aligned to the top, the symbol stays beside the first line when a long message wraps.
    row->addWidget(new Decor::SymbolView(icon, Theme::Colors::glyph(tint), 12), 0, Qt::AlignTop);
    QLabel* label = plainWrapped(text, Theme::systemFont(11), Colors::sepia);
    label->setObjectName(QStringLiteral("feedbackMessage"));
    row->addWidget(label, 1);
    return box;
}

// The verdict card is always there, the sections only if they have items. With two improvements,
// no losses and one suggestion the block holds the card, "What improved" and "Next".
QWidget* AIRewriteFeedbackView::results(const AIReplies::RewriteFeedbackResponse& feedback) const {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("feedbackResults"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(verdictCard(feedback));
    // The rows are shown in the order written here. Their items refer to the lists inside feedback
    // and are not copies, so the table must not outlive this call.
    const struct {
        const char* title;
        const char* name;
        const QStringList& items;
        const char* icon;
        Theme::Color tint;
    } sections[] = {
        {"What improved", "improvementsSection", feedback.improvements, "arrow.up.circle", Colors::forest},
        {"What was lost", "lossesSection", feedback.losses, "arrow.down.circle", Theme::SystemColors::orange},
        {"Next", "suggestionsSection", feedback.suggestions, "lightbulb", Colors::gold},
    };
    for (const auto& s : sections) {
        // Skips the heading as well, so no title stands over an empty list.
        if (s.items.isEmpty()) continue;
        stack->addWidget(section(QString::fromUtf8(s.title), QString::fromLatin1(s.name), s.items,
                                 QString::fromLatin1(s.icon), s.tint));
    }
    return block;
}

// The style is worked out once from the direction and colours the card, the symbol and the label,
// which keeps the three in agreement.
QWidget* AIRewriteFeedbackView::verdictCard(const AIReplies::RewriteFeedbackResponse& feedback) const {
    const DirectionStyle style = directionStyle(feedback.direction);
    auto* card = new Decor::RoundedPanel(Decor::RoundedPanel::tint(style.tint, 0.09), 6);
    card->setObjectName(QStringLiteral("verdictCard"));
    auto* stack = new QVBoxLayout(card);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(6);
    auto* badge = new QHBoxLayout;
    badge->setSpacing(6);
    auto* symbol = new Decor::SymbolView(style.icon, Theme::Colors::glyph(style.tint), 11);
    symbol->setObjectName(QStringLiteral("directionIcon"));
    badge->addWidget(symbol);
    // Shows the answer's own word, not the style it was matched to: "mixed" reads "MIXED" beside
    // the gold arrows, and so would any other unknown word in its own capitals.
    QLabel* direction = tintedLabel(feedback.direction.toUpper(), Theme::systemFont(10, QFont::DemiBold),
                                    Theme::Colors::text(style.tint), nullptr);
    direction->setObjectName(QStringLiteral("directionLabel"));
    badge->addWidget(direction);
    badge->addStretch(1);
    stack->addLayout(badge);
    QLabel* verdict = plainWrapped(feedback.verdict, Theme::serifFont(12), Colors::ink);
    verdict->setObjectName(QStringLiteral("verdictText"));
    stack->addWidget(verdict);
    return card;
}

// The object name tells the sections apart, while their titles and items carry the same names in
// each one.
QWidget* AIRewriteFeedbackView::section(const QString& title, const QString& objectName,
                                        const QStringList& items, const QString& icon,
                                        Theme::Color tint) const {
    auto* block = new QWidget;
    block->setObjectName(objectName);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(5);
    heading->addWidget(new Decor::SymbolView(icon, Theme::Colors::glyph(tint), 10));
    QFont headingFont = Theme::systemFont(10, QFont::DemiBold);
    // The capitals are a matter of the font only: the label's text stays "What improved". The
    // verdict card's toUpper(), by contrast, changes the text itself.
    headingFont.setCapitalization(QFont::AllUppercase);
    QLabel* label = tintedLabel(title, headingFont, Theme::Colors::text(tint), nullptr);
    label->setObjectName(QStringLiteral("sectionTitle"));
    heading->addWidget(label);
    heading->addStretch(1);
    stack->addLayout(heading);
    for (const QString& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* bullet = new QVBoxLayout;
        // The margin lowers the 4-pixel dot to between 5 and 9 from the top of the row, beside the
        // item's first line. The stretch after it holds the dot there when the item wraps to more
        // lines.
        bullet->setContentsMargins(0, 5, 0, 0);
        bullet->addWidget(new Bullet(tint));
        bullet->addStretch(1);
        row->addLayout(bullet);
        QLabel* text = plainWrapped(item, Theme::systemFont(11), Colors::ink, 0.85);
        text->setObjectName(QStringLiteral("feedbackItem"));
        // The text takes all the width beside the bullet, so it wraps as late as it can.
        row->addWidget(text, 1);
        stack->addLayout(row);
    }
    return block;
}

// The last resort of refresh(): nothing running, no error and no answer.
QWidget* AIRewriteFeedbackView::emptyState() const {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("feedbackEmptyState"));
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 12, 0, 12);
    stack->setSpacing(8);
    auto* symbol =
        new Decor::SymbolView(QStringLiteral("text.magnifyingglass"), Colors::glyph(Colors::gold), 20);
    stack->addWidget(symbol);
    stack->addWidget(tintedLabel(QStringLiteral("Rewrite feedback"), Theme::serifFont(13, QFont::DemiBold),
                                 Colors::ink, nullptr));
    // Our own words, with "Get feedback" in bold.
    QLabel* hint = tintedLabel(QString(), Theme::systemFont(11), Colors::sepia, nullptr);
    hint->setObjectName(QStringLiteral("feedbackHint"));
    // Rich text is used for this fixed sentence alone. Text from the AI or a failure must not go
    // into this label, where its markup would be interpreted.
    hint->setTextFormat(Qt::RichText);
    hint->setText(
        QStringLiteral("Start a rewrite on a chapter, then choose <b>Get feedback</b> to compare your "
                       "new draft against the original — what it gained, and what it gave up."));
    hint->setWordWrap(true);
    stack->addWidget(hint);
    return block;
}

}  // namespace quillory

#include "moc_AIRewriteFeedbackView.cpp"
