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
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kInset = 16;

void symbolOn(QPushButton* button, const QString& symbol) {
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
    search_->setFrame(false);
    search_->setFont(Theme::TextStyles::body());
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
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
    onAppearanceChange(
        create_, [this] { create_->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"), prominentLabel(Theme::Colors::gold))); });
    grid_->setEmptyState(empty);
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
    belowRow();
    placeSortControl();
}

void RecordBrowser::setCanCreate(bool canCreate) {
    for (QPushButton* button : {new_, create_}) {
        button->setEnabled(canCreate);
        button->setToolTip(canCreate ? QString() : noBookReason());
    }
}

RecordGridScreen::RecordGridScreen(ContentViewModel& viewModel, const RecordBrowser::Texts& texts,
                                   const QString& objectName, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new RecordBrowser(texts, this);
    layout->addWidget(browser_);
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
    sortLine_ = line;
    sort_ = new Decor::SegmentedControl(this);
    sort_->setObjectName(QStringLiteral("sortOption"));
    sort_->setAccessibleName(QStringLiteral("Sort"));
    sort_->setToolTip(QStringLiteral("Sort"));
    for (const QString& order : orders)
        sort_->addSegment(order, QStringLiteral("sort") + QString(order).remove(u' '));
    sort_->setCurrent(0);
    sort_->setMaximumWidth(width);
    // The search field is the stretching one: the control keeps its width until the column is narrow.
    const int at = toolbarRow_->indexOf(search_) + 1;
    toolbarRow_->insertWidget(at, line);
    toolbarRow_->insertWidget(at + 1, sort_, 0);
    toolbarRow_->setStretchFactor(search_, 1);
    belowRow();
    connect(sort_, &Decor::SegmentedControl::chosen, this, &RecordBrowser::sortChanged);
    placeSortControl();
    return sort_;
}

void RecordBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSortControl();
}

QHBoxLayout* RecordBrowser::belowRow() {
    if (!sortRow_) {
        sortRow_ = new QWidget(this);
        sortRow_->setObjectName(QStringLiteral("sortRow"));
        auto* row = new QHBoxLayout(sortRow_);
        row->setContentsMargins(kInset, 0, kInset, kInset / 2 + 4);
        row->setSpacing(toolbarRow_->spacing());
        row->addStretch();
        sortRow_->hide();
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, sortRow_);
    }
    return static_cast<QHBoxLayout*>(sortRow_->layout());
}

void RecordBrowser::placeSortControl() {
    QWidget* movable = sort_ ? static_cast<QWidget*>(sort_) : extra_;
    if (!movable) return;
    const int spacing = toolbarRow_->spacing();
    // The whole placeholder readable, the magnifying glass and the insets around them.
    const int searchRoom = search_->fontMetrics().horizontalAdvance(search_->placeholderText()) + 12;
    const int base = 2 * kInset + 14 + spacing + searchRoom;
    const int newWidth = spacing + new_->sizeHint().width();
    int movableWidth = spacing + std::min(movable->sizeHint().width(), movable->maximumWidth());
    if (sortLine_) movableWidth += spacing + sortLine_->sizeHint().width();
    const bool movableAbove = width() >= base + movableWidth + newWidth;
    const bool newAbove = movableAbove || width() >= base + newWidth;

    if (movableAbove == (toolbarRow_->indexOf(movable) >= 0) && newAbove == (toolbarRow_->indexOf(new_) >= 0))
        return;
    QHBoxLayout* below = belowRow();
    for (QWidget* w : {movable, static_cast<QWidget*>(new_)}) {
        toolbarRow_->removeWidget(w);
        below->removeWidget(w);
    }
    if (movableAbove) {
        toolbarRow_->insertWidget(toolbarRow_->indexOf(sortLine_ ? sortLine_ : search_) + 1, movable, 0);
    } else {
        // A segmented control spreads over the line; a menu keeps its width.
        below->insertWidget(0, movable, sort_ ? 1 : 0);
    }
    if (newAbove)
        toolbarRow_->addWidget(new_);
    else
        below->addWidget(new_);
    if (sortLine_) sortLine_->setVisible(movableAbove);
    sortRow_->setVisible(!movableAbove);
}

void RecordBrowser::setPage(QWidget* page) {
    if (page == page_) return;
    QWidget* old = page_;
    page_ = page;
    if (page_) {
        content_->addWidget(page_);
        content_->setCurrentWidget(page_);
    } else {
        content_->setCurrentWidget(grid_);
    }
    if (old) {
        // Later, not now: the old page's own button may have brought this change.
        content_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

}  // namespace quillory
