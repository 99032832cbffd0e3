/*
 * Lays out cards and section headers from one flat model in a wrapping list, and swaps in an
 * empty-state widget when there is nothing to show. relayout() turns the grid's width into
 * Metrics, from which the dispatcher sizes the rows and the list takes its side margins. Clicks
 * and keys in the list come out as the grid's signals, for cards but not headers. Hover changes go
 * to the grid, which keeps one eased value per card key; delegates read it through hoverAmount()
 * while painting.
 */
#include "Views/Components/CardGrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyle>
#include <algorithm>
#include <memory>
#include <utility>

#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/Theme.h"

namespace quillory {

// Carries the grid's keys and double clicks; headers are never current.
class CardGrid::ListView : public QListView {
  public:
    explicit ListView(CardGrid* grid) : QListView(grid), grid_(grid) {}
    // setViewportMargins() is protected in Qt, so the grid needs this way in.
    void setSideMargins(int left, int right) { setViewportMargins(left, 0, right, 0); }

  protected:
    // A hovered card grows past its cell: repaint around it when the hovered card changes.
    bool viewportEvent(QEvent* event) override {
        // A grid closed as a window is hidden from inside its own destruction: nothing of it is left to
        // tell.
        if (!qobject_cast<CardGrid*>(parentWidget())) return QListView::viewportEvent(event);
        if (event->type() == QEvent::Hide) {
            // A hidden grid never hears the pointer leave; shown again, no card stays lit.
            grid_->hoverChanged(hovered_, QModelIndex());
            hovered_ = QPersistentModelIndex();
            grid_->settleHover();
        } else if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverLeave ||
                   event->type() == QEvent::HoverEnter) {
            const QModelIndex under = event->type() == QEvent::HoverLeave
                                          ? QModelIndex()
                                          : indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
            // Moves within one card end here. The persistent index follows its card when rows are
            // inserted or removed above it.
            if (QPersistentModelIndex(under) != hovered_) {
                // Called before hovered_ is overwritten, since the grid needs the old card to ease
                // down as well as the new one to ease up.
                grid_->hoverChanged(hovered_, under);
                hovered_ = under;
            }
        }
        return QListView::viewportEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (grid_->isCard(currentIndex())) {
                    Q_EMIT grid_->cardActivated(currentIndex());
                    event->accept();
                    // Returning here keeps the key from QListView; on a header, or with no current
                    // row, it falls through to Qt's own handling.
                    return;
                }
                break;
            default:
                break;
        }
        QListView::keyPressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (grid_->isCard(index)) Q_EMIT grid_->cardDoubleClicked(index);
        event->accept();
    }

    // Qt picks the target and this only corrects it when it is a header. With cards at rows 2 and
    // 4 and a header at 3, moving next from 2 lands on 3 and goes on to 4; moving previous from 4
    // goes on to 2. If no card lies that way, the current one stays.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        QModelIndex next = QListView::moveCursor(action, modifiers);
        if (!next.isValid() || grid_->isCard(next)) return next;
        // Step over a header to the nearest card in the direction of travel.
        const bool back = action == MoveUp || action == MoveLeft || action == MovePrevious ||
                          action == MovePageUp || action == MoveHome;
        for (int row = next.row(); row >= 0 && row < model()->rowCount(); row += back ? -1 : 1) {
            const QModelIndex candidate = model()->index(row, 0);
            if (grid_->isCard(candidate)) return candidate;
        }
        return currentIndex();
    }

  private:
    CardGrid* grid_;
    QPersistentModelIndex hovered_;
};

// Sizes every row from the grid's columns and hands cards to their kind's delegate.
class CardGrid::Dispatcher : public QAbstractItemDelegate {
  public:
    explicit Dispatcher(CardGrid* grid) : QAbstractItemDelegate(grid), grid_(grid) {}

    static constexpr int headerTopPadding = 12;
    static constexpr int headerSidePadding = 8;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (auto* delegate = delegateFor(index)) {
            delegate->paint(painter, option, index);
            return;
        }
        // delegateFor() also gives null for a card kind that has no delegate; such a row paints
        // nothing.
        if (index.data(KindRole).toInt() != headerKind) return;
        painter->save();
        painter->setFont(Theme::Typography::cardSectionHeader());
        painter->setPen(Theme::Colors::sepia.color());
        const QRect text = option.rect.adjusted(headerSidePadding, headerTopPadding, -headerSidePadding, 0);
        // Shortened here because drawText() would not add an ellipsis itself. helpEvent() below
        // offers the whole title on hover.
        const QString title = elidedText(painter->fontMetrics(), index.data(Qt::DisplayRole).toString(),
                                         Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, title);
        InkAreas::noteText(*painter, text, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, title);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Metrics& m = grid_->metrics_;
        if (auto* delegate = delegateFor(index)) {
            QStyleOptionViewItem sized(option);
            // The delegate measures its height at the real card width, so wrapped text counts its
            // lines correctly; the width it returns is ignored.
            sized.rect.setWidth(m.cardWidth);
            return {m.cardWidth, delegate->sizeHint(sized, index).height()};
        }
        // A header is as wide as a full row of cards and so takes a line of its own: 4 columns of
        // 224 with 20 between them make 956.
        const int fullWidth = m.columns * m.cardWidth + (m.columns - 1) * grid_->spacing_;
        static const int height =
            headerTopPadding + QFontMetrics(Theme::Typography::cardSectionHeader()).height();
        return {fullWidth, height};
    }

    // A card's own hover: the whole of a text it cut short.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (auto* delegate = delegateFor(index)) return delegate->helpEvent(event, view, option, index);
        if (index.data(KindRole).toInt() == headerKind &&
            showCutTextsOnHover(event, view, option, index, *this, {index.data(Qt::DisplayRole).toString()}))
            return true;
        return QAbstractItemDelegate::helpEvent(event, view, option, index);
    }

  private:
    QAbstractItemDelegate* delegateFor(const QModelIndex& index) const {
        const int kind = index.data(KindRole).toInt();
        return kind == headerKind ? nullptr : grid_->delegates_.value(kind);
    }

    CardGrid* grid_;
};

// With a width of 1000, cards of 200 to 300 and a spacing of 20, 960 are available: (960 + 20) /
// 220 gives 4 columns, and (960 - 1 - 60) / 4 gives cards of 224. The content is 956, leaving 44
// free, so the margins are 12 and 11. The list then has 977 pixels for a row that takes 976 with
// its outer half spacings.
CardGrid::Metrics CardGrid::metricsFor(int width, int minCardWidth, int maxCardWidth, int spacing) {
    Metrics m;
    const int available = std::max(0, width - 2 * spacing);
    // n cards need n minimum widths and n - 1 gaps; adding one gap to both sides turns this into a
    // plain division. At least one column remains, so in a narrow grid the card becomes smaller
    // than minCardWidth.
    m.columns = std::max(1, (available + spacing) / (minCardWidth + spacing));
    // The list wraps a row that exactly fills its width: the cards leave one pixel of it free.
    m.cardWidth = std::clamp((available - 1 - (m.columns - 1) * spacing) / m.columns, 1, maxCardWidth);
    const int content = m.columns * m.cardWidth + (m.columns - 1) * spacing;
    // The list puts half the spacing around every card; the margins centre the row and leave the list
    // one pixel more than the row fills.
    const int free = width - content;
    m.margin = std::max(0, free / 2 - spacing / 2);
    m.rightMargin = std::max(0, free - spacing - 1 - m.margin);
    return m;
}

CardGrid::CardGrid(QWidget* parent)
    : QWidget(parent),
      view_(new ListView(this)),
      dispatcher_(new Dispatcher(this)),
      stack_(new QStackedLayout(this)) {
    view_->setObjectName(QStringLiteral("cardGridView"));
    view_->setViewMode(QListView::ListMode);
    view_->setFlow(QListView::LeftToRight);
    view_->setWrapping(true);
    view_->setResizeMode(QListView::Adjust);
    view_->setLayoutMode(QListView::SinglePass);
    view_->setMovement(QListView::Static);
    view_->setSpacing(spacing_ / 2);
    // Nothing is selected in this list; the current index alone marks the card the keyboard acts
    // on.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setMouseTracking(true);
    // Makes Qt send the hover events to the viewport that viewportEvent() relies on.
    view_->viewport()->setAttribute(Qt::WA_Hover);
    view_->setItemDelegate(dispatcher_);
    view_->setAutoFillBackground(false);
    view_->viewport()->setAutoFillBackground(false);
    stack_->addWidget(view_);
    // A click on a card gives the same signal as Return, Enter or Space on it.
    connect(view_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (isCard(index)) Q_EMIT cardActivated(index);
    });
}

QListView* CardGrid::view() const {
    return view_;
}

bool CardGrid::isCard(const QModelIndex& index) const {
    return index.isValid() && index.data(KindRole).toInt() != headerKind;
}

void CardGrid::setModel(QAbstractItemModel* model) {
    view_->setModel(model);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &CardGrid::showEmptyOrCards);
    connect(model, &QAbstractItemModel::modelReset, this, &CardGrid::showEmptyOrCards);
    // A search that hides the current card makes the first card shown current (Qt would pick the one
    // before it), as does one that shows cards again after none; a card still shown stays current.
    auto gone = std::make_shared<bool>(false);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, gone](const QModelIndex& parent, int first, int last) {
                const QModelIndex current = view_->currentIndex();
                *gone = *gone || (current.isValid() && current.parent() == parent && current.row() >= first &&
                                  current.row() <= last);
            });
    // Runs after each insertion, removal or reset. The flag is shared with the handler above and
    // outlives this call, hence the shared pointer; exchange() clears it so that one removal
    // counts once. A current index that is invalid or on a header also leads to the search for a
    // first card.
    const auto toFirstCard = [this, gone] {
        const bool wasGone = std::exchange(*gone, false);
        if (!wasGone && isCard(view_->currentIndex())) return;
        QAbstractItemModel* rows = view_->model();
        for (int row = 0; rows && row < rows->rowCount(); ++row)
            if (const QModelIndex card = rows->index(row, 0); isCard(card)) {
                // NoUpdate moves the current index without touching the selection.
                view_->selectionModel()->setCurrentIndex(card, QItemSelectionModel::NoUpdate);
                return;
            }
    };
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, toFirstCard);
    connect(model, &QAbstractItemModel::modelReset, this, toFirstCard);
    // A model that already holds rows sends no signal for them, so the choice is made once here.
    showEmptyOrCards();
}

// The delegate is not reparented here, so its owner has to keep it alive while the grid can paint.
void CardGrid::setDelegate(int kind, QAbstractItemDelegate* delegate) {
    delegates_.insert(kind, delegate);
    relayout();
}

void CardGrid::setCardWidths(int minWidth, int maxWidth) {
    minCardWidth_ = minWidth;
    maxCardWidth_ = maxWidth;
    relayout();
}

void CardGrid::setSpacing(int spacing) {
    spacing_ = spacing;
    view_->setSpacing(spacing_ / 2);
    // Clears the metrics of the former spacing, so the comparison in relayout() starts from the
    // defaults.
    metrics_ = {};
    relayout();
}

// Batched lays rows out in portions between events, so a long list does not hold up the interface,
// but later rows have no place until their portion is done. SinglePass places them all at once.
void CardGrid::setBatchedLayout(bool batched) {
    view_->setLayoutMode(batched ? QListView::Batched : QListView::SinglePass);
}

// The grid owns the widget once it is in the stack, and deletes the previous one first; so the
// widget passed in must not be the one already set.
void CardGrid::setEmptyState(QWidget* emptyState) {
    if (emptyState_) delete emptyState_;
    emptyState_ = emptyState;
    stack_->addWidget(emptyState);
    showEmptyOrCards();
}

void CardGrid::setEmptyStateWhen(std::function<bool()> noRecords) {
    noRecords_ = std::move(noRecords);
    showEmptyOrCards();
}

// Zero rows alone is not enough once noRecords_ is set: a search without hits has no rows but
// still has records, so the list stays. It also stays while no empty-state widget exists.
void CardGrid::showEmptyOrCards() {
    const bool empty = (!view_->model() || view_->model()->rowCount() == 0) && (!noRecords_ || noRecords_());
    stack_->setCurrentWidget(empty && emptyState_ ? emptyState_.data() : static_cast<QWidget*>(view_));
}

int CardGrid::rowOfKey(const QString& key) const {
    const QAbstractItemModel* model = view_->model();
    if (!model) return -1;
    // Searches from the first row and stops at the first hit, so with duplicate keys the topmost
    // row wins. An unknown key or an empty model gives -1.
    const QModelIndexList found = model->match(model->index(0, 0), KeyRole, key, 1, Qt::MatchExactly);
    return found.isEmpty() ? -1 : found.first().row();
}

qreal CardGrid::hoverAmount(const QModelIndex& index) const {
    const auto ease = hoverEases_.find(index.data(KeyRole).toString());
    return ease != hoverEases_.end() ? ease->second->value() : 0;
}

// For delegates, which know only the widget in their option: climbs its parents to the enclosing
// grid. Outside a grid the amount is 0, so the same delegate can paint elsewhere.
qreal CardGrid::hoverAmount(const QStyleOptionViewItem& option, const QModelIndex& index) {
    for (const QObject* o = option.widget; o; o = o->parent())
        if (auto* grid = qobject_cast<const CardGrid*>(o)) return grid->hoverAmount(index);
    return 0;
}

void CardGrid::hoverChanged(const QModelIndex& from, const QModelIndex& to) {
    if (from.isValid()) easeHover(from.data(KeyRole).toString(), 0);
    // Moving from a card onto a header only lowers the card.
    if (to.isValid() && isCard(to)) easeHover(to.data(KeyRole).toString(), 1);
}

// Ends hover at once instead of easing it: values drop to 0 and the entries go, after which
// hoverAmount() finds none and returns 0.
void CardGrid::settleHover() {
    for (auto& entry : hoverEases_) entry.second->set(0);
    hoverEases_.clear();
}

void CardGrid::easeHover(const QString& key, qreal target) {
    // Cards that have settled back down need nothing kept.
    for (auto it = hoverEases_.begin(); it != hoverEases_.end();)
        if (it->first != key && !it->second->isRunning() && it->second->value() == 0)
            it = hoverEases_.erase(it);
        else
            ++it;
    // The slot is created empty for a key not seen before. The sweep above spares this key, whose
    // tween may be about to run again.
    std::unique_ptr<Motion::Tween<double>>& ease = hoverEases_[key];
    if (!ease)
        // A hovered card grows past its cell: repaint around it.
        ease = std::make_unique<Motion::Tween<double>>(this, 0.0, [this, key](const double&) {
            // The row is looked up by key at every step, because the card may have moved or been
            // filtered out since the ease began.
            const int row = rowOfKey(key);
            if (row < 0) return;
            const int grow = spacing_;
            view_->viewport()->update(
                view_->visualRect(view_->model()->index(row, 0)).adjusted(-grow, -grow, grow, grow));
        });
    // A reversal midway takes only the part of the time it has to undo.
    const double distance = std::abs(target - ease->value());
    // A card left when its value is only 0.25 returns to 0 in a quarter of hoverEaseMs. A
    // hoverSpring_, where set, replaces this timing altogether. With no distance to cover, no
    // animation starts.
    if (distance > 0)
        ease->animateTo(target, hoverSpring_.value_or(Motion::easeInOut(hoverEaseMs / 1000.0 * distance)));
}

void CardGrid::scrollToKey(const QString& key) {
    const int row = rowOfKey(key);
    // EnsureVisible scrolls only as far as needed, and not at all for a card already in full view;
    // an unknown key does nothing.
    if (row >= 0) view_->scrollTo(view_->model()->index(row, 0), QAbstractItemView::EnsureVisible);
}

void CardGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void CardGrid::relayout() {
    // The scroll bar is always there, so the viewport's width follows the grid's alone.
    const int scrollBar = view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    const Metrics next = metricsFor(width() - scrollBar, minCardWidth_, maxCardWidth_, spacing_);
    const bool changed = next.columns != metrics_.columns || next.cardWidth != metrics_.cardWidth ||
                         next.margin != metrics_.margin || next.rightMargin != metrics_.rightMargin;
    metrics_ = next;
    // Laying out visits the rows again, so it is skipped when columns, card width and both margins
    // are unchanged.
    if (!changed) return;
    // The margins come first because they set the viewport's width, which decides where the layout
    // wraps its rows.
    view_->setSideMargins(metrics_.margin, metrics_.rightMargin);
    view_->doItemsLayout();
}

}  // namespace quillory

#include "moc_CardGrid.cpp"
