/*
 * Shows the outline as a tree of beats with their cards beneath, under a strip graphing the
 * tension, and lets rows be edited, deleted and dragged. The view model holds the real data: when
 * its outline items change, refresh collects the wanted rows and the tree model brings the shown
 * ones in line with them by id. A drop, a deletion or an edit therefore goes to the view model
 * first and reaches the tree through refresh. The model's indexes carry the beat's row in their
 * internal id, and looking up items, parents and row counts all rest on that.
 */
#include "Views/Plot/OutlineListView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Plot/OutlineItemSheets.h"
#include "Views/Plot/PlotCard.h"
#include "Views/Plot/TensionGraph.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// A beat's row carries 0; a card's row carries its beat's row + 1.
constexpr quintptr kBeatRow = 0;
// The payload under this type is beat rows joined by commas, such as "0,2", written by mimeData
// and read by dropMimeData. They are positions and not ids, so they mean something only against
// the order they were taken from.
const QString kBeatMime = QStringLiteral("application/x-quillory-outline-beats");

// Compares what a row draws or tells in its tooltip: for the chapter that is whether one is
// linked, not which. A field newly drawn by the delegate must be added here, or its changes won't
// repaint the row.
bool sameLook(const OutlineItem& a, const OutlineItem& b) {
    return a.title == b.title && a.type == b.type && a.tension == b.tension &&
           a.linkedChapterId.has_value() == b.linkedChapterId.has_value();
}

}  // namespace

// --- OutlineTreeModel ---

OutlineTreeModel::OutlineTreeModel(QObject* parent) : KeyedRowsModel(parent) {}

// Works in two steps: first the wanted tree is built without missing or repeated ids, then it is
// applied to the shown one level by level.
void OutlineTreeModel::update(const QList<OutlineItem>& beats,
                              const std::function<QList<OutlineItem>(qint64)>& cardsOf) {
    QList<Beat> next;
    // One set serves beats and cards alike, because ids are the keys of the rows and indexOf
    // expects one row per id. The first place wins: if beat 1 has cards 5 and 6 and beat 2 has 6
    // and 7, card 6 shows under beat 1 only.
    QSet<qint64> seen;
    for (const OutlineItem& beat : beats) {
        if (!beat.id || seen.contains(*beat.id)) continue;
        seen.insert(*beat.id);
        Beat row{beat, {}};
        for (const OutlineItem& card : cardsOf(*beat.id))
            if (card.id && !seen.contains(*card.id)) {
                seen.insert(*card.id);
                row.cards.append(card);
            }
        next.append(std::move(row));
    }
    // Both keys read the id without checking it, which the filtering above allows.
    const auto beatKey = [](const Beat& b) { return *b.item.id; };
    const auto cardKey = [](const OutlineItem& c) { return *c.id; };
    applyRows(QModelIndex(), beats_, next, beatKey, [&](int row, Beat& shown, Beat& wanted) {
        const bool changed = !sameLook(shown.item, wanted.item);
        // Copied even when the row looks the same, so that the editor opens with the current
        // synopsis and other undrawn fields. Only the item is taken over; the cards must go
        // through their own applyRows, which works on the rows under this beat.
        shown.item = wanted.item;
        const QModelIndex at = index(row, 0);
        // Sent after the copy, since views read the row again on this signal.
        if (changed) Q_EMIT dataChanged(at, at);
        applyRows(at, shown.cards, wanted.cards, cardKey, [&](int child, OutlineItem& card, OutlineItem& w) {
            const bool cardChanged = !sameLook(card, w);
            card = w;
            if (cardChanged) {
                const QModelIndex cardAt = index(child, 0, at);
                Q_EMIT dataChanged(cardAt, cardAt);
            }
        });
    });
}

// An internal id of 0 means the row is a beat's. With id 3 and row 1 it is the second card of the
// beat in row 2. The pointer leads into beats_ and must not be kept across an update; an invalid
// index gives null.
const OutlineItem* OutlineTreeModel::item(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    if (index.internalId() == kBeatRow) return &beats_.at(index.row()).item;
    return &beats_.at(int(index.internalId() - 1)).cards.at(index.row());
}

// Looks through each beat and then its cards in turn, and gives an invalid index for an unknown
// id.
QModelIndex OutlineTreeModel::indexOf(qint64 id) const {
    for (int b = 0; b < beats_.size(); ++b) {
        if (beats_[b].item.id == id) return index(b, 0);
        for (int c = 0; c < beats_[b].cards.size(); ++c)
            if (beats_[b].cards[c].id == id) return index(c, 0, index(b, 0));
    }
    return {};
}

QModelIndex OutlineTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid()) return row < beats_.size() ? createIndex(row, 0, kBeatRow) : QModelIndex();
    // Cards have no children, so a card as parent yields nothing.
    if (parent.internalId() != kBeatRow || parent.row() >= beats_.size()) return {};
    if (row >= beats_.at(parent.row()).cards.size()) return {};
    // The added 1 keeps the cards of the first beat apart from the beats: they carry 1, where a
    // plain row number would be 0 and read as a beat.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

// Undoes the step made in index: a card with internal id 3 belongs to the beat in row 2. Beats are
// at the top and have no parent.
QModelIndex OutlineTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kBeatRow) return {};
    return createIndex(int(child.internalId() - 1), 0, kBeatRow);
}

// The invalid index is the root and counts the beats. A card always counts 0, which holds the tree
// to two levels.
int OutlineTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(beats_.size());
    if (parent.internalId() != kBeatRow) return 0;
    return int(beats_.at(parent.row()).cards.size());
}

int OutlineTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Roles for text alone: the delegate fetches the whole item for its colours and icons, so these
// serve accessibility, the tooltip and the view's own use of the title.
QVariant OutlineTreeModel::data(const QModelIndex& index, int role) const {
    const OutlineItem* card = item(index);
    if (!card) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return card->title;
        case Qt::ToolTipRole:
            return card->linkedChapterId ? card->title + QStringLiteral(" — Linked to chapter") : card->title;
        default:
            return {};
    }
}

// The root, given as an invalid index, is the only one flagged to take drops, and beats are the
// only rows that can be dragged. Cards can be selected but stay where they are.
Qt::ItemFlags OutlineTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // Selectable: the row Delete acts on is the one drawn as selected.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.internalId() == kBeatRow) flags |= Qt::ItemIsDragEnabled;
    return flags;
}

Qt::DropActions OutlineTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

QStringList OutlineTreeModel::mimeTypes() const {
    return {kBeatMime};
}

// Keeps to beat rows and leaves out cards, so a drag without a beat has an empty payload, which
// dropMimeData turns down.
QMimeData* OutlineTreeModel::mimeData(const QModelIndexList& indexes) const {
    QStringList rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.internalId() == kBeatRow) rows.append(QString::number(index.row()));
    auto* data = new QMimeData;
    data->setData(kBeatMime, rows.join(u',').toUtf8());
    return data;
}

bool OutlineTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) {
    if (action != Qt::MoveAction || !data->hasFormat(kBeatMime)) return false;
    // Dropped on a beat's row: before it; onto the cards of a beat: after that beat; on empty space:
    // at the end.
    qint64 to = row;
    // The target is a gap among the beats as they stand before the move. On the beat in row 2 it
    // is 2, before that beat; on one of its cards the internal id is 3, the gap just after it.
    // Between beats the given row already is the gap.
    if (parent.isValid()) to = parent.internalId() == kBeatRow ? parent.row() : qint64(parent.internalId());
    // A row of -1 means no particular place, so with four beats the target becomes 4, behind the
    // last.
    if (to < 0) to = beats_.size();
    QSet<qint64> from;
    for (const QString& text : QString::fromUtf8(data->data(kBeatMime)).split(u',', Qt::SkipEmptyParts))
        from.insert(text.toLongLong());
    if (from.isEmpty()) return false;
    Q_EMIT moveRequested(from, to);
    // The rows move when the view model publishes the new order; the view must not remove any.
    return false;
}

// --- OutlineRowDelegate ---

QSize OutlineRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The cast is unchecked, here and in paint: the delegate works only on a view set directly on
    // an OutlineTreeModel, with no proxy between.
    const auto* model = static_cast<const OutlineTreeModel*>(index.model());
    const OutlineItem* card = model->item(index);
    const bool beat = !index.parent().isValid();
    qreal height = QFontMetricsF(Theme::systemFont(beat ? 12 : 11)).height();
    if (card && card->linkedChapterId) height += 1 + QFontMetricsF(Theme::systemFont(9)).height();
    return {200, int(std::ceil(height)) + 10};
}

// Draws from left to right, moving x along. From the row's left edge a beat has its dot at 4, icon
// at 16 and title at 34; a card's arrow takes 14 more, putting them at 18, 30 and 48.
void OutlineRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = static_cast<const OutlineTreeModel*>(index.model());
    const OutlineItem* card = model->item(index);
    if (!card) return;
    const bool beat = !index.parent().isValid();
    // The view uses the same painter for other rows, so pen, brush and font are put back at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Comes first, so that the symbols and text lie on top of it.
    Decor::paintRowHighlight(painter, option, option.rect);
    const QRectF rect = option.rect;
    const qreal mid = rect.center().y();
    qreal x = rect.left() + 4;
    if (!beat) {
        // Quiet, in dust, yet a symbol that reads.
        Icons::tinted(QStringLiteral("arrow.turn.down.right"),
                      Theme::Colors::glyph(Theme::Colors::inkDust).color())
            .paint(painter, QRect(int(x), int(mid - 4), 8, 8));
        x += 8 + 6;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(tensionColor(card->tension));
    painter->drawEllipse(QRectF(x, mid - 3, 6, 6));
    x += 6 + 6;
    Icons::tinted(icon(card->type), Theme::Colors::sepia.color())
        .paint(painter, QRect(int(x), int(mid - 5), 10, 10));
    InkAreas::note(*painter, QRect(int(x), int(mid - 5), 10, 10), {});
    x += 12 + 6;

    const QFont titleFont = beat ? Theme::systemFont(12, QFont::Medium) : Theme::systemFont(11);
    const QFontMetricsF titleMetrics(titleFont);
    const QFont linkFont = Theme::systemFont(9);
    const QFontMetricsF linkMetrics(linkFont);
    // Title and chapter line are centred as one block, so a row without a chapter has its title
    // alone in the middle.
    const qreal textHeight = titleMetrics.height() + (card->linkedChapterId ? 1 + linkMetrics.height() : 0);
    qreal y = mid - textHeight / 2;
    QString title = card->title;
    // Text drawn at a point is a single line, so line breaks become spaces; the card's own title
    // is untouched.
    title.replace(u'\n', u' ');
    painter->setFont(titleFont);
    painter->setPen(option.palette.color(QPalette::Text));
    // What is left of the row after x, less a margin of 4: in a row 200 wide a beat's title has
    // 200 - 34 - 4 = 162.
    title = elidedText(titleMetrics, title, Qt::ElideRight, rect.right() - x - 4);
    // The point given to drawText is on the baseline, hence the ascent added to the top of the
    // line.
    painter->drawText(QPointF(x, y + titleMetrics.ascent()), title);
    InkAreas::noteText(*painter, QPointF(x, y + titleMetrics.ascent()), title);
    if (card->linkedChapterId) {
        y += titleMetrics.height() + 1;
        painter->setFont(linkFont);
        painter->setPen(Theme::Colors::text(Theme::Colors::forest).color());
        painter->drawText(QPointF(x, y + linkMetrics.ascent()), QStringLiteral("Linked to chapter"));
        InkAreas::noteText(*painter, QPointF(x, y + linkMetrics.ascent()),
                           QStringLiteral("Linked to chapter"));
    }
    painter->restore();
}

// --- OutlineListView ---

OutlineListView::OutlineListView(OutlineArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), model_(new OutlineTreeModel(this)) {
    setObjectName(QStringLiteral("outlineListView"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    stripBox_ = new QWidget;
    stripBox_->setObjectName(QStringLiteral("tensionStripBox"));
    auto* stripStack = new QVBoxLayout(stripBox_);
    stripStack->setContentsMargins(0, 0, 0, 0);
    stripStack->setSpacing(0);
    auto* graphBox = new QWidget;
    fillBackground(graphBox, Theme::Colors::vellum);
    auto* graphInset = new QVBoxLayout(graphBox);
    graphInset->setContentsMargins(12, 8, 12, 8);
    strip_ = new TensionGraph;
    strip_->setFixedHeight(40);
    graphInset->addWidget(strip_);
    stripStack->addWidget(graphBox);
    stripStack->addWidget(Decor::divider());
    stack->addWidget(stripBox_);

    // This box and list_ below fill the same space under the strip; refresh shows one and hides
    // the other.
    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("outlineEmptyState"));
    auto* emptyStack = new QVBoxLayout(empty_);
    emptyStack->addStretch(1);
    auto* emptyText = new QLabel(QStringLiteral("No beats yet — open the board to get started."));
    QFont italic = Theme::TextStyles::caption();
    italic.setItalic(true);
    emptyText->setFont(italic);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    Decor::setSecondary(emptyText);
    emptyStack->addWidget(emptyText);
    emptyStack->addStretch(1);
    stack->addWidget(empty_, 1);

    list_ = new QWidget;
    auto* listStack = new QVBoxLayout(list_);
    listStack->setContentsMargins(8, 8, 8, 0);
    listStack->setSpacing(4);
    header_ = new QLabel;
    header_->setObjectName(QStringLiteral("outlineHeader"));
    header_->setFont(Theme::systemFont(11, QFont::DemiBold));
    header_->setContentsMargins(8, 0, 0, 0);
    Decor::setSecondary(header_);
    listStack->addWidget(header_);
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("outlineTree"));
    tree_->setAccessibleName(QStringLiteral("Outline"));
    tree_->setHeaderHidden(true);
    tree_->setModel(model_);
    tree_->setItemDelegate(new OutlineRowDelegate(tree_));
    // The row Delete acts on is drawn as selected; without a selection Delete does nothing.
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setFrameShape(QFrame::NoFrame);
    tree_->setDragEnabled(true);
    tree_->setAcceptDrops(true);
    tree_->setDropIndicatorShown(true);
    // Limits drags to rows of this same tree, the only place where the row numbers in the payload
    // hold.
    tree_->setDragDropMode(QAbstractItemView::InternalMove);
    tree_->setDefaultDropAction(Qt::MoveAction);
    tree_->setUniformRowHeights(false);
    // The delegate draws the selected row's own highlight; the style would fill the branch column too.
    QPalette noFill = tree_->palette();
    noFill.setColor(QPalette::Highlight, Qt::transparent);
    tree_->setPalette(noFill);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter gets to see Delete before the tree handles the key itself.
    tree_->installEventFilter(this);
    connect(tree_, &QWidget::customContextMenuRequested, this, &OutlineListView::showMenu);
    // Return or a double click on a row edits it, as the board's card does; the branch's arrow and the
    // Left and Right keys fold a beat.
    tree_->setExpandsOnDoubleClick(false);
    connect(tree_, &QTreeView::activated, this, &OutlineListView::openEditor);
    listStack->addWidget(tree_, 1);
    stack->addWidget(list_, 1);

    connect(model_, &OutlineTreeModel::moveRequested, this,
            [this](const QSet<qint64>& from, qint64 to) { viewModel_.reorderTopLevelItems(from, to); });
    followFields(this, viewModel_, {OutlineArea::Field::outlineItems}, [this] { refresh(); });
    // Must stay last: refresh touches the strip, both boxes, the header and the model, all made
    // above.
    refresh();
}

void OutlineListView::refresh() {
    const QList<OutlineItem> beats = viewModel_.topLevelItems();
    const auto cardsOf = [this](qint64 id) { return viewModel_.childItems(id); };
    model_->update(beats, cardsOf);
    QList<OutlineItem> reading;
    // Read back from the model rather than from `beats`, so the strip shows the same rows as the
    // tree, without the skipped ones. The order is each beat followed by its cards, as it reads
    // from top to bottom.
    for (const OutlineTreeModel::Beat& beat : model_->beats()) {
        reading.append(beat.item);
        reading.append(beat.cards);
    }
    strip_->setItems(reading);
    // One item alone leaves the strip hidden; a beat with a single card is already enough to show
    // it.
    stripBox_->setVisible(reading.size() >= 2);
    const bool none = model_->beats().isEmpty();
    empty_->setVisible(none);
    list_->setVisible(!none);
    header_->setText(QStringLiteral("Outline (%1 beats)").arg(model_->beats().size()));
}

// A card can go at any time, a beat only once it has no cards. An invalid index has no item and is
// refused.
bool OutlineListView::canDelete(const OutlineTreeModel& model, const QModelIndex& index) {
    return model.item(index) && (index.parent().isValid() || model.rowCount(index) == 0);
}

void OutlineListView::deleteRow(const QModelIndex& index) {
    // Asked again here because the menu checked the row when it opened, and the beat may have
    // gained cards since.
    if (!canDelete(*model_, index)) return;
    viewModel_.deleteOutlineItem(*model_->item(index));
}

EditItemView* OutlineListView::editor() const {
    return editor_;
}

// Allows one editor at a time: null comes back when one is already open or the index has no item.
// The sheet takes a copy of the card, so later updates of the model don't disturb it.
EditItemView* OutlineListView::openEditor(const QModelIndex& index) {
    const OutlineItem* item = model_->item(index);
    if (!item || editor_) return nullptr;
    editor_ = new EditItemView(*item, viewModel_, this);
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once instead of waiting for the sheet to close; the sheet saves by itself and the
    // list follows through refresh.
    editor_->open();
    return editor_;
}

void OutlineListView::showMenu(const QPoint& at) {
    // The menu stays open while the program runs on, and rows may shift meanwhile. A persistent
    // index follows its row, and turns invalid if the row is removed, which deleteRow then
    // refuses.
    const QPersistentModelIndex index = tree_->indexAt(at);
    // Delete is the menu's sole entry, so a row that can't be deleted, or empty space, gets no
    // menu.
    if (!canDelete(*model_, index)) return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("outlineRowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Icons::icon(QStringLiteral("trash")), QStringLiteral("Delete"), this,
                    [this, index] { deleteRow(index); });
    // The position arrives in the viewport's coordinates, not the tree's, so the viewport does the
    // conversion.
    menu->popup(tree_->viewport()->mapToGlobal(at));
}

bool OutlineListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is ignored so that the keypad's Delete works too; with Ctrl, Shift or
        // Alt held the key passes on.
        if (key->key() == Qt::Key_Delete && !(key->modifiers() & ~Qt::KeypadModifier)) {
            const QModelIndex current = tree_->currentIndex();
            // The current row can be one that isn't selected, and then nothing is drawn as chosen,
            // so both are asked.
            if (current.isValid() && tree_->selectionModel()->isSelected(current)) deleteRow(current);
            // Plain Delete stops here even when nothing was deleted.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_OutlineListView.cpp"
