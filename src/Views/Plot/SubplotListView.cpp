/*
 * Shows the manuscript's subplots as a column of painted summary cards and turns a click on a card
 * into the view model's selected subplot. The delegate measures a card in sizeHint and draws it in
 * paint, so both must use the same paddings, fonts and text widths. The view asks the view model
 * to load when it is shown, or when the manuscript changes while it is visible. Field watches then
 * carry new subplots into the model and lay the cards out again for new counts.
 */
#include "Views/Plot/SubplotListView.h"

#include <QListView>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ViewModels/FieldWatch.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Plot/SummaryCardList.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = ThreadsArea::Field;

namespace {
constexpr int kPad = 12;
constexpr int kDot = 12;
constexpr int kWarning = 14;
// Lines enough for any name a writer types.
constexpr int kNameLines = 1000;
}  // namespace

// The text widths here must match those in paint, for a card 12 narrower than the row. At width
// 300 with an arc chip 60 wide, the name gets 300 - 12 - 24 - 12 - 8 - 60 - 8 = 176, which is also
// what paint has between dot and chip.
QSize SubplotSimpleCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Subplot* subplot = subplotAt(index);
    const QFont caption = Theme::TextStyles::caption();
    const QFontMetrics captionMetrics(caption);
    // Lines are counted for the width the card will have: the list's, less its spacing.
    int width = option.rect.width();
    if (const auto* list = qobject_cast<const QListView*>(option.widget))
        width = list->viewport()->width() - 2 * list->spacing();
    // The floor of 200 keeps the text from being measured at a zero or negative width while the
    // list is still very narrow.
    width = std::max(200, width);
    const QFont headline = Theme::TextStyles::headline();
    qreal height = kPad + QFontMetricsF(headline).height() + kPad;
    // An index without a record gets the height of a one-line card; paint leaves it blank.
    if (!subplot) return {width, int(std::ceil(height))};
    // The name has no line limit: it wraps beside the arc chip. Its lines and the description's are
    // as tall as painted, in the fonts their letters are drawn in.
    const qreal nameRoom =
        width - 12 - 2 * kPad - kDot - 8 - SubplotPaint::arcChipWidth(subplot->arcPosition) - 8;
    height = kPad +
             std::max(QFontMetricsF(headline).height(),
                      textLinesHeight(subplot->name, headline, std::max<qreal>(0, nameRoom), kNameLines)) +
             kPad;
    if (!subplot->description.isEmpty())
        height += 8 + textLinesHeight(subplot->description, caption, width - 12 - 2 * kPad, 2);
    // The counts row takes height only when the balance list has an entry for this subplot, so the
    // same card can change height without its record changing.
    if (analytics(*subplot)) height += 8 + std::max(captionMetrics.height(), kWarning);
    // The card stands 1 below the row's top and 2 above its bottom.
    return {width, int(std::ceil(height)) + 3};
}

void SubplotSimpleCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const Subplot* subplot = subplotAt(index);
    if (!subplot) return;
    painter->save();
    const QRectF card = SummaryCardList::paintCard(painter, option);

    const qreal left = card.left() + kPad;
    const qreal right = card.right() - kPad;
    qreal y = card.top() + kPad;
    const QFont headline = Theme::TextStyles::headline();
    const QFontMetricsF headlineMetrics(headline);
    const qreal middle = y + headlineMetrics.height() / 2;
    SubplotPaint::dot(painter, {left + kDot / 2.0, middle}, kDot, subplot->color);
    // The chip is placed from the right edge and its left edge comes back, which is what limits
    // the name's width below.
    const qreal chipLeft = SubplotPaint::arcChip(painter, right, middle, subplot->arcPosition);
    const qreal nameLeft = left + kDot + 8;
    painter->setPen(Theme::Colors::ink.color());
    y += std::max(headlineMetrics.height(),
                  drawTextLines(painter, {nameLeft, y}, std::max<qreal>(0, chipLeft - 8 - nameLeft),
                                subplot->name, headline, kNameLines));

    const QFont caption = Theme::TextStyles::caption();
    if (!subplot->description.isEmpty()) {
        y += 8;
        painter->setPen(Theme::Colors::sepia.color());
        y += drawTextLines(painter, {left, y}, right - left, subplot->description, caption, 2);
    }
    if (const std::optional<SubplotAnalytics> entry = analytics(*subplot)) {
        y += 8;
        const QFontMetricsF captionMetrics(caption);
        const qreal rowHeight = std::max<qreal>(captionMetrics.height(), kWarning);
        const qreal warningRoom = entry->needsAttention() ? kWarning + 8 : 0;
        // The clip keeps long counts from running under the warning, which takes 14 + 8 = 22 at
        // the right. The inner save and restore end the clip before the warning itself is painted.
        painter->save();
        painter->setClipRect(QRectF(left, y, std::max<qreal>(0, right - left - warningRoom), rowHeight));
        SubplotPaint::counts(painter, {left, y + (rowHeight - captionMetrics.height()) / 2}, *entry, 16);
        painter->restore();
        if (entry->needsAttention())
            SubplotPaint::warning(painter, {right - kWarning, y + (rowHeight - kWarning) / 2}, kWarning);
    }
    painter->restore();
}

SubplotListView::SubplotListView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("subplotListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    model_ = newSubplotListModel(viewModel, this);
    model_->setRecords(viewModel.subplots());
    list_ =
        new SummaryCardList(tr("Subplots"), model_, new SubplotSimpleCard(*model_, viewModel, this), this);
    list_->setObjectName(QStringLiteral("subplotSummary"));
    list_->cards()->setAccessibleName(tr("Subplots"));
    // Descriptions wrap anew when the column is resized.
    list_->cards()->setResizeMode(QListView::Adjust);
    EmptyState* empty = list_->emptyState();
    empty->addSymbol(QStringLiteral("link.circle"), 48, {Theme::Colors::sepia});
    empty->addText(tr("No subplots"), Theme::TextStyles::headline(), {Theme::Colors::ink},
                   QStringLiteral("emptyTitle"));
    empty->addText(tr("Create a subplot using the Subplots section"), Theme::TextStyles::caption(),
                   {Theme::Colors::sepia}, QStringLiteral("emptyMessage"));
    column->addWidget(list_);
    connect(list_, &SummaryCardList::cardClicked, this, [this](int row) {
        // A row without a record is ignored, so the selection stays as it was.
        if (const Subplot* subplot = model_->recordAt(row)) viewModel_->setSelectedSubplot(*subplot);
    });
    new FieldWatch(
        viewModel, {Field::subplots}, [this] { model_->setRecords(viewModel_->subplots()); }, this);
    // A card grows or shrinks with its counts row, which no row change announces.
    new FieldWatch(
        viewModel, {Field::subplotAnalytics}, [this] { list_->cards()->doItemsLayout(); }, this);
    // A hidden view skips the load here because showEvent loads when the view appears.
    FieldWatch::onIdChange(
        viewModel, Field::selectedManuscript, [vm = viewModel_] { return vm->bookId(); },
        [this] {
            if (isVisible()) load();
        },
        this);
}

void SubplotListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a window restored from its
    // minimised state, and do not load again.
    if (!event->spontaneous()) load();
}

void SubplotListView::load() {
    viewModel_->loadTimeline();
    viewModel_->refreshSubplotAnalytics();
}

}  // namespace quillory

#include "moc_SubplotListView.cpp"
