/*
 * Builds the shell shared by the manager screens: a header with a button above a stack that shows
 * either the empty state or a splitter. The splitter has no panes until setPanes is called, so
 * rightPane() is null and placePanes does nothing before then. After that, each resize goes
 * through placePanes, which turns the splitter between side by side and stacked as the width
 * crosses a threshold. setEmpty only switches the stack's page; the panes and their contents
 * remain.
 */
#include "Views/Components/ManagerScreenFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>

#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

ManagerScreenFrame::ManagerScreenFrame(const QString& title, const QString& buttonTitle,
                                       const QString& buttonName, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::leather, 1), 0, this);
    header->setObjectName(QStringLiteral("managerHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setObjectName(QStringLiteral("managerTitle"));
    QFont titleFont = Theme::TextStyles::title2();
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    tintText(titleLabel, Theme::Colors::inkOnLeather);
    row->addWidget(titleLabel);
    row->addStretch();
    headerButton_ = new QPushButton(buttonTitle, header);
    headerButton_->setObjectName(buttonName);
    headerButton_->setAccessibleName(buttonTitle);
    headerButton_->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(headerButton_, [b = headerButton_] {
        styleProminentButton(b, Theme::Colors::gold);
        // The icon is tinted for the label colour on gold, so it is made again together with the
        // button's style.
        b->setIcon(Icons::tinted(QStringLiteral("plus.circle.fill"), prominentLabel(Theme::Colors::gold)));
    });
    row->addWidget(headerButton_);
    column->addWidget(header);

    body_ = new QStackedWidget(this);
    emptyState_ = new EmptyState(20, body_);
    emptyState_->setObjectName(QStringLiteral("emptyState"));
    fillBackground(emptyState_, Theme::Colors::parchment);
    // The first page added to a QStackedWidget becomes the current one, so the empty state shows
    // until setEmpty(false).
    body_->addWidget(emptyState_);
    splitter_ = new QSplitter(Qt::Horizontal, body_);
    splitter_->setObjectName(QStringLiteral("managerSplit"));
    splitter_->setChildrenCollapsible(false);
    body_->addWidget(splitter_);
    column->addWidget(body_, 1);
}

// The widgets are created without a parent; the layout and the splitter take ownership as they are
// added.
QListView* ManagerScreenFrame::setPanes(QAbstractItemModel* model, const QString& listName,
                                        const QString& rightPaneName) {
    auto* list = new QListView;
    list->setObjectName(listName);
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    // The view measures one row and uses that size for the rest, so a delegate must give rows of
    // equal height.
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pane behind paints the colour, so it follows the appearance.
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    auto* listPane = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::vellum, 1), 0);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(list);
    listPane_ = listPane;

    rightPane_ = new QScrollArea;
    rightPane_->setObjectName(rightPaneName);
    rightPane_->setWidgetResizable(true);
    rightPane_->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the page's width the same when its height starts to exceed
    // the pane, so its text does not wrap anew.
    rightPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rightPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    splitter_->addWidget(listPane);
    splitter_->addWidget(rightPane_);
    // Extra width goes to the right pane, while the list keeps its size.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({300, 600});
    // The list pane's minimum width is still 0 and the splitter horizontal, so this first call
    // gets past the early return in either arrangement and sets the limits.
    placePanes();
    return list;
}

void ManagerScreenFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePanes();
}

void ManagerScreenFrame::placePanes() {
    if (!listPane_) return;
    constexpr int kListMinimum = 250;
    constexpr int kListMaximum = 400;
    // With a 5 px handle the panes sit side by side from 250 + 5 + 380 = 635 px.
    const bool sideBySide = width() >= kListMinimum + splitter_->handleWidth() + rightPaneMinimumWidth;
    const Qt::Orientation wanted = sideBySide ? Qt::Horizontal : Qt::Vertical;
    // Nothing is touched while the arrangement stays the same, so a divider the user has dragged
    // is not put back at every resize. The minimum width tells whether the limits were ever
    // applied, which the orientation alone would not.
    if (splitter_->orientation() == wanted && listPane_->minimumWidth() == (sideBySide ? kListMinimum : 0))
        return;
    splitter_->setOrientation(wanted);
    if (sideBySide) {
        listPane_->setMinimumSize(kListMinimum, 0);
        listPane_->setMaximumWidth(kListMaximum);
        // At 700 px this asks for 300 and 400. At 640 px it asks for 300 and 380, more than there
        // is, and the splitter shares out the real width in that proportion.
        splitter_->setSizes({300, std::max(rightPaneMinimumWidth, width() - 300)});
    } else {
        // Each branch also clears the other's limits: here the list loses its width bounds and
        // gains a minimum height.
        listPane_->setMinimumSize(0, 120);
        listPane_->setMaximumWidth(QWIDGETSIZE_MAX);
        // Subtracting gives the rounding remainder to the right pane: 601 px splits into 200 and
        // 401.
        splitter_->setSizes({height() / 3, height() - height() / 3});
    }
}

// `more` must not be null, as it is used like the header button.
void ManagerScreenFrame::setCanCreate(bool canCreate, QPushButton* more) {
    for (QPushButton* button : {headerButton_, more}) {
        button->setEnabled(canCreate);
        button->setToolTip(canCreate ? QString() : tr("Select a manuscript first"));
    }
}

void ManagerScreenFrame::setEmpty(bool empty) {
    // The cast gives both branches a common type; the two pointer types do not convert to each
    // other.
    body_->setCurrentWidget(empty ? static_cast<QWidget*>(emptyState_) : splitter_);
}

// Read from the stack rather than a flag, so it is true before the first setEmpty call.
bool ManagerScreenFrame::isEmpty() const {
    return body_->currentWidget() == emptyState_;
}

}  // namespace quillory

#include "moc_ManagerScreenFrame.cpp"
