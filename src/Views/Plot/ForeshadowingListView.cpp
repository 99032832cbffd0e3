/*
 * Shows the manuscript's hints as a column of summary cards and makes a clicked hint the view
 * model's selection. Loading is requested when the view is shown or when the book changes while it
 * is visible; the records then reach the list model through a watch on the foreshadowing field.
 * The card delegate measures in sizeHint and draws in paint with the same paddings, fonts and text
 * widths. A change to one of the two has to be made in the other, or texts get cut or leave gaps.
 */
#include "Views/Plot/ForeshadowingListView.h"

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
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = ThreadsArea::Field;

namespace {
constexpr int kPad = 12;
// Lines enough for any category a writer types: it has no line limit.
constexpr int kCategoryLines = 1000;

// The card's face in a row of `rowWidth`, as SummaryCardList::paintCard draws it.
qreal faceWidth(int rowWidth) {
    return rowWidth - 12;
}
}  // namespace

ForeshadowingSimpleCard::ForeshadowingSimpleCard(const ForeshadowingListModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(&model) {}

// Both texts are offered to the hover helper, since either may be cut; when it declines, the
// standard tooltip handling runs.
bool ForeshadowingSimpleCard::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index) {
    const Foreshadowing* hint = model_->recordAt(index);
    if (hint && showCutTextsOnHover(event, view, option, index, *this, {hint->hintText, hint->category}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize ForeshadowingSimpleCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Foreshadowing* hint = model_->recordAt(index);
    const QFontMetrics headline(Theme::TextStyles::headline());
    const QFontMetrics caption(Theme::TextStyles::caption());
    // Lines are counted for the width the card will have: the list's, less its spacing.
    int width = option.rect.width();
    // The viewport's width less the spacing on both sides is preferred; option.rect serves for a
    // widget that is not a QListView.
    if (const auto* list = qobject_cast<const QListView*>(option.widget))
        width = list->viewport()->width() - 2 * list->spacing();
    width = std::max(200, width);
    // Two lines of the hint and an empty category's line kept whatever the texts; each text as tall as
    // painted, in the fonts its letters are drawn in.
    qreal text = 2 * headline.lineSpacing() + 8 + caption.height();
    if (hint) {
        const qreal chipWidth = caption.horizontalAdvance(displayName(hint->status)) + 16;
        // Must equal the width paint leaves between dot and chip. In a width of 300 with a chip of
        // 66: the face is 288, less 24 padding, 66 chip, 8 gap, 12 dot and 8 gap, which leaves
        // 170.
        const qreal hintRoom = faceWidth(width) - 2 * kPad - chipWidth - 8 - 12 - 8;
        text =
            std::max<qreal>(2 * headline.lineSpacing(),
                            textLinesHeight(hint->hintText, Theme::TextStyles::headline(), hintRoom, 2)) +
            8 +
            std::max<qreal>(caption.height(), textLinesHeight(hint->category, Theme::TextStyles::caption(),
                                                              faceWidth(width) - 2 * kPad, kCategoryLines));
    }
    // The card stands 1 below the row's top and 2 above its bottom.
    int height = kPad + int(std::ceil(text)) + kPad + 3;
    // Room for the "Not yet paid off" line: the 8 gap and 16 high mark that paint adds under the
    // same condition.
    if (hint && hint->status == ForeshadowingStatus::planted && !hint->payoffSceneId) height += 8 + 16;
    return {width, height};
}

void ForeshadowingSimpleCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const Foreshadowing* hint = model_->recordAt(index);
    if (!hint) return;
    painter->save();
    const QRectF card = SummaryCardList::paintCard(painter, option);

    const QColor status = colorNamed(color(hint->status));
    const QFont captionFont = Theme::TextStyles::caption();
    const QFontMetrics caption(captionFont);
    const QString chip = displayName(hint->status);
    const qreal chipWidth = caption.horizontalAdvance(chip) + 16;
    const qreal left = card.left() + kPad;
    const qreal top = card.top() + kPad;
    const QFontMetrics headline(Theme::TextStyles::headline());
    // Centres the 12 pixel dot on the first line of the hint: with a line spacing of 20 it starts
    // 4 below the top and its centre is at 10.
    const qreal dotY = top + headline.lineSpacing() / 2.0 - 6;
    painter->setBrush(Theme::Colors::glyph(status).color());
    painter->drawEllipse(QRectF(left, dotY, 12, 12));
    // Room around the dot, so that the card is measured as its ground.
    InkAreas::note(*painter, QRectF(left, dotY, 12, 12).adjusted(-3, -3, 3, 3), {});
    const QRectF chipRect(card.right() - kPad - chipWidth, dotY - 2, chipWidth, caption.height() + 4);
    QColor chipFill = status;
    chipFill.setAlphaF(0.2f);
    painter->setBrush(chipFill);
    painter->drawRoundedRect(chipRect, 4, 4);
    painter->setPen(Theme::Colors::ink.color());
    painter->setFont(captionFont);
    painter->drawText(chipRect, Qt::AlignCenter, chip);
    InkAreas::note(*painter, chipRect, chip);

    painter->setPen(Theme::Colors::ink.color());
    const qreal textLeft = left + 12 + 8;
    // The drawing returns the height it used, which places the category. A one-line hint lets the
    // category move up, and the second line reserved by sizeHint stays free at the bottom.
    const qreal used = drawTextLines(painter, {textLeft, top}, chipRect.left() - 8 - textLeft, hint->hintText,
                                     Theme::TextStyles::headline(), 2);
    qreal y = top + std::max<qreal>(used, headline.lineSpacing()) + 8;
    painter->setPen(Theme::Colors::sepia.color());
    // The category is painted inside this expression; its height, or one caption line if it is
    // empty, moves the warning line down.
    y += std::max<qreal>(caption.height(), drawTextLines(painter, {left, y}, card.width() - 2 * kPad,
                                                         hint->category, captionFont, kCategoryLines));
    painter->setFont(captionFont);
    if (hint->status == ForeshadowingStatus::planted && !hint->payoffSceneId) {
        y += 8;
        const QColor orange = Theme::Colors::text(Theme::SystemColors::orange).color();
        const QRect mark(int(left), int(y), 16, 16);
        Icons::tinted(QStringLiteral("exclamationmark.triangle.fill"), orange).paint(painter, mark);
        InkAreas::note(*painter, mark, {});
        painter->setPen(orange);
        // The delegate declares no Q_OBJECT of its own, so the text is looked up in the QObject
        // translation context.
        const QString unpaid = QObject::tr("Not yet paid off");
        painter->drawText(QRectF(left + 22, y, card.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, unpaid);
        InkAreas::note(*painter, QRectF(left + 22, y, caption.horizontalAdvance(unpaid), 16), unpaid);
    }
    painter->restore();
}

ForeshadowingListView::ForeshadowingListView(ThreadsArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("foreshadowingListView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    model_ = newForeshadowingListModel(this);
    // Shows what the view model already holds; the watch below brings later changes.
    model_->setRecords(viewModel.foreshadowing());
    list_ =
        new SummaryCardList(tr("Foreshadowing"), model_, new ForeshadowingSimpleCard(*model_, this), this);
    list_->setObjectName(QStringLiteral("foreshadowingSummary"));
    EmptyState* empty = list_->emptyState();
    empty->addSymbol(QStringLiteral("arrow.triangle.branch"), 48, {Theme::Colors::sepia});
    empty->addText(tr("No foreshadowing"), Theme::TextStyles::headline(), {Theme::Colors::ink},
                   QStringLiteral("emptyTitle"));
    empty->addText(tr("Create hints using the Foreshadowing section"), Theme::TextStyles::caption(),
                   {Theme::Colors::sepia}, QStringLiteral("emptyMessage"));
    column->addWidget(list_);
    // The card reports a row number, and a row without a record is ignored.
    connect(list_, &SummaryCardList::cardClicked, this, [this](int row) {
        if (const Foreshadowing* hint = model_->recordAt(row)) viewModel_->selectForeshadowing(*hint);
    });
    new FieldWatch(
        viewModel, {Field::foreshadowing}, [this] { model_->setRecords(viewModel_->foreshadowing()); }, this);
    FieldWatch::onIdChange(
        viewModel, Field::selectedManuscript, [vm = viewModel_] { return vm->bookId(); },
        [this] {
            // A hidden view skips the load, because showEvent asks for it when the view next
            // appears.
            if (isVisible()) load();
        },
        this);
}

void ForeshadowingListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and need no reload.
    if (!event->spontaneous()) load();
}

// Leaves the list model alone: the field watch set up in the constructor refills it from the view
// model.
void ForeshadowingListView::load() {
    viewModel_->loadForeshadowing();
}

}  // namespace quillory

#include "moc_ForeshadowingListView.cpp"
