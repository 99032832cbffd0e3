/*
 * Builds the toolbar, grid and empty state of a record browser and keeps the toolbar usable at any
 * width. On each resize placeSortControl works out which controls still fit beside the search
 * field and moves the others to the rows made by belowRow; after a move the Tab order is set again
 * to match. The grid stays in a stack, so setPage can cover it with a page and later return to it.
 * RecordGridScreen wraps a browser and turns its create request into the subclass's sheet.
 */
#include "Views/Components/RecordBrowser.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "Views/Components/Buttons.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Components/TabChain.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The side margin of both the toolbar and the rows under it, so that their controls line up. The
// vertical margins derive from it: 16 / 2 + 4 = 12.
constexpr int kInset = 16;

void symbolOn(QPushButton* button, const QString& symbol) {
    // Style and icon are both made from the gold of the current appearance, so they are made again
    // when it changes.
    onAppearanceChange(button, [button, symbol] {
        styleProminentButton(button, Theme::Colors::gold);
        button->setIcon(Icons::tinted(symbol, prominentLabel(Theme::Colors::gold)));
    });
}

}  // namespace

QString RecordBrowser::noBookReason() {
    return QStringLiteral("Select a manuscript first");
}

RecordBrowser::RecordBrowser(const Texts& texts, QWidget* parent) : QWidget(parent) {
    fillWith(this, Theme::Colors::paper);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    auto* row = toolbarRow_ = new QHBoxLayout(toolbar);
    row->setContentsMargins(kInset, kInset / 2 + 4, kInset, kInset / 2 + 4);
    row->setSpacing(12);
    auto* glass = new QLabel(toolbar);
    tintSymbol(glass, QStringLiteral("magnifyingglass"), 14, Theme::SystemColors::secondary);
    row->addWidget(glass);
    search_ = new QLineEdit(toolbar);
    search_->setObjectName(QStringLiteral("searchText"));
    search_->setAccessibleName(texts.searchPlaceholder);
    search_->setPlaceholderText(texts.searchPlaceholder);
    search_->setFont(Theme::TextStyles::body());
    // The whole placeholder and the line edit's own side margins.
    search_->setMinimumWidth(search_->fontMetrics().horizontalAdvance(texts.searchPlaceholder) + 10);
    row->addWidget(search_, 1);
    toolbarRow_ = row;
    new_ = new QPushButton(texts.newTitle, toolbar);
    new_->setObjectName(QStringLiteral("newRecord"));
    new_->setAccessibleName(texts.newTitle);
    new_->setFont(Theme::systemFont(13, QFont::Medium));
    new_->setCursor(Qt::PointingHandCursor);
    symbolOn(new_, texts.newSymbol);
    row->addWidget(new_);
    layout->addWidget(toolbar);
    layout->addWidget(Decor::divider(this));

    grid_ = new CardGrid(this);
    grid_->setObjectName(QStringLiteral("recordGrid"));
    auto* empty = new EmptyState(16);
    empty->addSymbol(texts.emptySymbol, 64, {Theme::SystemColors::secondary});
    empty->addText(texts.emptyTitle, Theme::TextStyles::title2(), {Theme::SystemColors::secondary},
                   QStringLiteral("emptyTitle"));
    QLabel* message = empty->addText(texts.emptyMessage, Theme::TextStyles::body(),
                                     {Theme::SystemColors::secondary}, QStringLiteral("emptyMessage"));
    message->setContentsMargins(40, 0, 40, 0);
    create_ = empty->addButton(texts.createTitle, QMargins(6, 14, 6, 14), 0, QStringLiteral("createRecord"));
    onAppearanceChange(create_, [this] {
        create_->setIcon(
            Icons::tinted(QStringLiteral("plus.circle.fill"), prominentLabel(Theme::Colors::gold)));
    });
    grid_->setEmptyState(empty);
    // The grid is the stack's first page and is not taken out of it, which is how its state
    // survives while another page is shown.
    content_ = new QStackedWidget(this);
    content_->setObjectName(QStringLiteral("browserContent"));
    content_->addWidget(grid_);
    layout->addWidget(content_, 1);

    connect(search_, &QLineEdit::textChanged, this, &RecordBrowser::searchChanged);
    for (QPushButton* button : {new_, create_})
        connect(button, &QPushButton::clicked, this, &RecordBrowser::createRequested);
}

void RecordBrowser::addToolbarWidget(QWidget* widget) {
    extra_ = widget;
    toolbarRow_->insertWidget(toolbarRow_->indexOf(search_) + 1, widget);
    // The rows below must exist before placeSortControl and the Tab order look into them.
    belowRow();
    placeSortControl();
    // Asked for here as well, because placeSortControl returns before ordering the tabs when
    // nothing has to move.
    orderTabsAsDrawn();
}

void RecordBrowser::setCanCreate(bool canCreate) {
    // Both buttons change together: one sits in the toolbar, the other in the grid's empty state.
    // The tooltip gives the reason only while they are disabled.
    for (QPushButton* button : {new_, create_}) {
        button->setEnabled(canCreate);
        button->setToolTip(canCreate ? QString() : noBookReason());
    }
}

RecordGridScreen::RecordGridScreen(WorldArea& viewModel, const RecordBrowser::Texts& texts,
                                   const QString& objectName, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new RecordBrowser(texts, this);
    layout->addWidget(browser_);
    // The sheet is opened through a lambda when the signal arrives, not during construction, where
    // the pure virtual openCreateSheet has no subclass behind it yet.
    connect(browser_, &RecordBrowser::createRequested, this, [this] { openCreateSheet(); });
}

CardGrid* RecordGridScreen::grid() const {
    return browser_->grid();
}

Decor::SegmentedControl* RecordBrowser::addSortControl(const QStringList& orders, int width) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFixedHeight(20);
    line->setForegroundRole(QPalette::Mid);
    // Kept because its width counts with the control's, and because it is hidden when the control
    // leaves the toolbar.
    sortLine_ = line;
    sort_ = new Decor::SegmentedControl(this);
    sort_->setObjectName(QStringLiteral("sortOption"));
    sort_->setAccessibleName(QStringLiteral("Sort"));
    sort_->setToolTip(QStringLiteral("Sort"));
    // The segment's object name is the order without its spaces: "Last Edited" becomes
    // "sortLastEdited".
    for (const QString& order : orders)
        sort_->addSegment(order, QStringLiteral("sort") + QString(order).remove(u' '));
    sort_->setCurrent(0);
    // Never narrower than its segments' symbols and texts need, nor wider than `width` beyond that.
    sort_->setMinimumWidth(sort_->sizeHint().width());
    // The minimum wins over the wish: for a `width` of 200 and segments that need 240, both limits
    // become 240.
    sort_->setMaximumWidth(std::max(width, sort_->minimumWidth()));
    // The search field is the stretching one: the control keeps its width until the column is narrow.
    const int at = toolbarRow_->indexOf(search_) + 1;
    toolbarRow_->insertWidget(at, line);
    toolbarRow_->insertWidget(at + 1, sort_, 0);
    toolbarRow_->setStretchFactor(search_, 1);
    belowRow();
    // Connected after the first segment was chosen, so that initial choice does not announce
    // sortChanged.
    connect(sort_, &Decor::SegmentedControl::chosen, this, &RecordBrowser::sortChanged);
    placeSortControl();
    orderTabsAsDrawn();
    return sort_;
}

void RecordBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSortControl();
}

QHBoxLayout* RecordBrowser::belowRow() {
    // Built once, on first need, and hidden until placeSortControl has something to put there. It
    // holds two lines: one for the control and perhaps "New", the other for "New" alone.
    if (!sortRow_) {
        sortRow_ = new QWidget(this);
        sortRow_->setObjectName(QStringLiteral("sortRow"));
        auto* lines = new QVBoxLayout(sortRow_);
        lines->setContentsMargins(kInset, 0, kInset, kInset / 2 + 4);
        lines->setSpacing(kInset / 2);
        belowRow_ = new QHBoxLayout;
        belowRow_->setSpacing(toolbarRow_->spacing());
        // The stretch comes first, so a button appended later ends up at the right, while a
        // control inserted at index 0 stands at the left.
        belowRow_->addStretch();
        lines->addLayout(belowRow_);
        lastRow_ = new QHBoxLayout;
        lastRow_->addStretch();
        lines->addLayout(lastRow_);
        sortRow_->hide();
        // Index 1 is between the toolbar and the divider; this depends on the order in which the
        // constructor fills the layout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, sortRow_);
    }
    return belowRow_;
}

void RecordBrowser::placeSortControl() {
    // Only one control moves. When there is both a sort control and an added one, it is the sort
    // control.
    QWidget* movable = sort_ ? static_cast<QWidget*>(sort_) : extra_;
    const int spacing = toolbarRow_->spacing();
    const QMargins margins = toolbarRow_->contentsMargins();
    const int inner = width() - margins.left() - margins.right();
    // The magnifying glass and a search field showing its whole placeholder.
    const int base = 14 + spacing + search_->minimumWidth();
    const int newWidth = new_->sizeHint().width();
    int movableWidth = 0;
    if (movable) {
        // The width the control would like, held between its own minimum and maximum.
        movableWidth =
            std::max(movable->minimumWidth(), std::min(movable->sizeHint().width(), movable->maximumWidth()));
        if (sortLine_) movableWidth += spacing + sortLine_->sizeHint().width();
    }
    const bool movableAbove = movable && inner >= base + spacing + movableWidth + spacing + newWidth;
    const bool newAbove = movableAbove || inner >= base + spacing + newWidth;
    // Below, "New" stays beside the control while both fit on the line, else takes one of its own.
    const bool newBeside = !movable || inner >= movableWidth + spacing + newWidth;

    QHBoxLayout* below = belowRow();
    const bool movablePlaced = !movable || (movableAbove == (toolbarRow_->indexOf(movable) >= 0));
    QHBoxLayout* newRow = newAbove ? toolbarRow_ : newBeside ? below : lastRow_;
    // Nothing is touched while both already sit in the right rows; most resizes would otherwise
    // rebuild the layout for no change.
    if (movablePlaced && newRow->indexOf(new_) >= 0) return;
    // Both are taken out of every row before being put back, so their order comes from the
    // insertions below and not from where they were. Removing a widget from a layout that does not
    // hold it does nothing.
    for (QWidget* w : {movable, static_cast<QWidget*>(new_)}) {
        if (!w) continue;
        toolbarRow_->removeWidget(w);
        below->removeWidget(w);
        lastRow_->removeWidget(w);
    }
    if (movable) {
        if (movableAbove) {
            // Goes behind the vertical line if there is one, else directly behind the search
            // field.
            toolbarRow_->insertWidget(toolbarRow_->indexOf(sortLine_ ? sortLine_ : search_) + 1, movable, 0);
        } else {
            // A segmented control spreads over the line; a menu keeps its width.
            below->insertWidget(0, movable, sort_ ? 1 : 0);
        }
    }
    newRow->addWidget(new_);
    if (sortLine_) sortLine_->setVisible(movableAbove);
    // A control that fits above implies that "New" fits there too, so with a control its place
    // alone decides whether the lower rows show.
    sortRow_->setVisible(movable ? !movableAbove : !newAbove);
    orderTabsAsDrawn();
}

void RecordBrowser::orderTabsAsDrawn() {
    // The sort control is made after the grid: without this Tab would reach it after every card though
    // it is drawn above them.
    QWidget* movable = sort_ ? static_cast<QWidget*>(sort_) : extra_;
    const auto line = [&](QWidget* w) {
        return toolbarRow_->indexOf(w) >= 0 ? 0 : belowRow_ && belowRow_->indexOf(w) >= 0 ? 1 : 2;
    };
    QList<QWidget*> parts = {search_};
    if (movable) parts.append(movable);
    parts.append(new_);
    // The search field stays first. The sort is stable, so on a shared line the control keeps its
    // place before "New".
    std::stable_sort(parts.begin() + 1, parts.end(),
                     [&](QWidget* a, QWidget* b) { return line(a) < line(b); });
    orderTabs(this, parts << content_);
}

void RecordBrowser::setPage(QWidget* page) {
    // Without this, setting the current page again would remove and delete the very page being
    // shown.
    if (page == page_) return;
    QWidget* old = page_;
    page_ = page;
    if (page_) {
        content_->addWidget(page_);
        // The new page is current before the old one is removed, so the stack does not switch to
        // some other page in between.
        content_->setCurrentWidget(page_);
    } else {
        content_->setCurrentWidget(grid_);
    }
    if (old) {
        // Later, not now: the old page's own button may have brought this change.
        content_->removeWidget(old);
        // Taking a widget out of the stack does not delete it; it is hidden for the time until the
        // event loop deletes it.
        old->hide();
        old->deleteLater();
    }
}

}  // namespace quillory

#include "moc_RecordBrowser.cpp"
