/*
 * Keeps a header total and a stack of two pages in step with an item model: painted cards while it
 * has rows, the empty state while it has none. The constructor builds the widgets, then connects
 * the model's row changes to refresh, which reads the count again each time. Clicks and
 * activations leave as cardClicked with a bare row number. The delegate passed in draws the
 * records, and paintCard gives such a delegate the ground to draw them on.
 */
#include "Views/Plot/SummaryCardList.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionViewItem>

#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/PaintedText.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

SummaryCardList::SummaryCardList(const QString& title, QAbstractItemModel* model, QAbstractItemDelegate* card,
                                 QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::leather, 0.1), 0, this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    // Read when painted, so the title follows the appearance.
    auto* titleLabel = new PaintedText(
        title, titleFont, [] { return Theme::Colors::ink.color(); }, header);
    row->addWidget(titleLabel);
    row->addStretch();
    total_ = new QLabel(header);
    total_->setObjectName(QStringLiteral("summaryTotal"));
    total_->setFont(Theme::TextStyles::caption());
    // Ink, not sepia: the header's tint takes the quieter colour below the floor.
    tintText(total_, Theme::Colors::ink);
    row->addWidget(total_);
    column->addWidget(header);

    body_ = new QStackedWidget(this);
    cards_ = new QListView(body_);
    cards_->setObjectName(QStringLiteral("summaryCards"));
    // The view takes ownership of neither the model nor the delegate, so the caller must keep both
    // alive as long as this list.
    cards_->setModel(model);
    cards_->setItemDelegate(card);
    cards_->setSpacing(6);
    cards_->setFrameShape(QFrame::NoFrame);
    // No card becomes selected, but the view still keeps a current index, and that is what Return
    // acts on.
    cards_->setSelectionMode(QAbstractItemView::NoSelection);
    cards_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The bar keeps its place at any count, so the cards' width doesn't jump when they outgrow the
    // view.
    cards_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Cards take the column's width: a narrower column lays them out again rather than scroll across.
    cards_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cards_->setResizeMode(QListView::Adjust);
    cards_->setMouseTracking(true);
    // The page behind paints the colour, so it follows the appearance.
    cards_->viewport()->setAutoFillBackground(false);
    cards_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    auto* cardsPage =
        new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0, body_);
    auto* cardsLayout = new QVBoxLayout(cardsPage);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    cardsLayout->addWidget(cards_);
    // A click or Return on the current card opens it.
    for (auto signal : {&QListView::clicked, &QListView::activated})
        connect(cards_, signal, this, [this](const QModelIndex& index) { Q_EMIT cardClicked(index.row()); });
    // Added first, so it is page 0 and the empty page below is 1; refresh relies on this order.
    body_->addWidget(cardsPage);
    auto* emptyPage =
        new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0, body_);
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyState_ = new EmptyState(16, emptyPage);
    emptyColumn->addWidget(emptyState_);
    body_->addWidget(emptyPage);
    column->addWidget(body_, 1);

    // Only the number of rows matters here, so changes to a record's data are left to the view.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &SummaryCardList::refresh);
    connect(model, &QAbstractItemModel::modelReset, this, &SummaryCardList::refresh);
    refresh();
}

// A 100 by 60 row at the origin gives a face from (6, 1) to (94, 58); its shadow ends at 59, still
// inside the row. The painter is not saved or restored, so a caller sets its own pen before
// writing on the face.
QRectF SummaryCardList::paintCard(QPainter* painter, const QStyleOptionViewItem& option) {
    const QRectF card = QRectF(option.rect).adjusted(6, 1, -6, -2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 13));
    painter->drawRoundedRect(card.translated(0, 1), 8, 8);
    painter->setBrush((option.state & QStyle::State_MouseOver) ? Theme::Colors::vellum.color()
                                                               : Theme::Colors::paper.color());
    painter->drawRoundedRect(card, 8, 8);
    Decor::paintCurrentRing(painter, option, card, 8);
    return card;
}

void SummaryCardList::refresh() {
    const int count = model_->rowCount();
    total_->setText(tr("%1 total").arg(count));
    body_->setCurrentIndex(count > 0 ? 0 : 1);
}

}  // namespace quillory

#include "moc_SummaryCardList.cpp"
