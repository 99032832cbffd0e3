/*
 * Drives a list-and-detail screen whose content comes from a derived class. The constructor builds
 * the frame, listRows adds the panes and the selection link, and follow ties view model fields to
 * the refresh methods and fills the screen once. That order matters: selectionSync_ and list_ are
 * null until listRows has run, and the refreshes rely on them. Data is loaded when the screen is
 * shown or when the book changes while it is visible, and showPage swaps the detail page while
 * keeping scroll position and keyboard focus.
 */
#include "Views/Components/ListDetailManager.h"

#include <QApplication>

#include <QDialog>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "ViewModels/FieldWatch.h"
#include "Views/Components/Decor.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/SelectionSync.h"

namespace quillory {

ListDetailManager::ListDetailManager(ThreadsArea& viewModel, const Texts& texts, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), texts_(texts) {
    setObjectName(texts.objectName);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    frame_ = new ManagerScreenFrame(texts.title, texts.newTitle, texts.newName, this);
    column->addWidget(frame_);
    // The pure virtual create() is reached only on a click, so connecting it from this constructor
    // does not call it before the derived class exists.
    connect(frame_->headerButton(), &QPushButton::clicked, this, [this] { create(); });

    EmptyState* empty = frame_->emptyState();
    empty->addSymbol(texts.emptySymbol, 60, {Theme::Colors::sepia});
    empty->addText(texts.emptyTitle, Theme::TextStyles::title2(), {Theme::Colors::ink},
                   QStringLiteral("emptyTitle"));
    empty->addText(texts.emptyMessage, Theme::TextStyles::body(), {Theme::Colors::sepia},
                   QStringLiteral("emptyMessage"));
    createFirst_ = empty->addButton(texts.firstTitle, {12, 4, 12, 4}, 0, texts.firstName);
    connect(createFirst_, &QPushButton::clicked, this, [this] { create(); });
}

// Meant to run once: setPanes adds a new list and right pane to the splitter at each call.
QListView* ListDetailManager::listRows(QAbstractItemModel* model, std::function<int()> selectedRow,
                                       std::function<void(int)> choose, std::function<void()> clear) {
    list_ = frame_->setPanes(model, texts_.listName, texts_.rightPaneName);
    connect(list_, &QListView::customContextMenuRequested, this, &ListDetailManager::showContextMenu);
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { open(index); });
    selectionSync_ = new SelectionSync(list_, std::move(selectedRow), std::move(choose), std::move(clear));
    return list_;
}

// Calls the derived class's refreshList and refreshRightPane directly at the end, so it cannot be
// called from this base class's constructor, where they are still pure virtual.
void ListDetailManager::follow(Field listField, QSet<Field> paneFields, Field selectedField) {
    ThreadsArea& viewModel = *viewModel_;
    new FieldWatch(
        viewModel, {listField}, [this] { refreshList(); }, this);
    new FieldWatch(
        viewModel, std::move(paneFields), [this] { refreshRightPane(); }, this);
    new FieldWatch(
        viewModel, {selectedField}, [this] { selectionSync_->refresh(); }, this);
    new FieldWatch(
        viewModel, {Field::selectedManuscript}, [this] { refreshCreateButtons(); }, this);
    FieldWatch::onIdChange(
        viewModel, Field::selectedManuscript, [vm = viewModel_] { return vm->bookId(); },
        [this] {
            // While hidden, a change of book loads nothing; showEvent loads when the manager is
            // next shown.
            if (isVisible()) onBookChanged();
        },
        this);

    refreshList();
    refreshRightPane();
    refreshCreateButtons();
}

void ListDetailManager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as a minimized window being
    // restored, and do not load again.
    if (!event->spontaneous()) load();
}

void ListDetailManager::refreshSelection() {
    selectionSync_->refresh();
}

bool ListDetailManager::hasStoredBook() const {
    // A selected manuscript without an id does not count as stored, so "new" stays disabled for
    // it.
    return viewModel_->selectedManuscript() && viewModel_->selectedManuscript()->id;
}

void ListDetailManager::refreshCreateButtons() {
    frame_->setCanCreate(hasStoredBook(), createFirst_);
}

namespace {

// Where `widget` stands under `root`: at each level its object name and its place among the
// siblings of its class and name, so the same control is found again in a page built anew.
QList<std::pair<QString, int>> placeUnder(const QWidget* root, const QWidget* widget) {
    // Built from the widget upwards but prepended, so the outermost level comes first and `root`
    // itself is left out. The second unnamed QPushButton in a QWidget named "form" gives
    // ("QWidget/form", 0), ("QPushButton/", 1).
    QList<std::pair<QString, int>> place;
    for (const QWidget* w = widget; w && w != root; w = w->parentWidget()) {
        int index = 0;
        if (const QWidget* parent = w->parentWidget())
            for (const QObject* sibling : parent->children()) {
                if (sibling == w) break;
                if (sibling->isWidgetType() && sibling->objectName() == w->objectName() &&
                    sibling->metaObject() == w->metaObject())
                    ++index;
            }
        place.prepend({QString::fromLatin1(w->metaObject()->className()) + u'/' + w->objectName(), index});
    }
    return place;
}

// Follows the steps of placeUnder downwards, counting matching children in the same order. An
// empty place gives `root`; a level with no match gives null, and the caller then leaves the focus
// alone.
QWidget* widgetAt(QWidget* root, const QList<std::pair<QString, int>>& place) {
    QWidget* at = root;
    for (const auto& [name, index] : place) {
        int seen = 0;
        QWidget* next = nullptr;
        for (QObject* child : at->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || QString::fromLatin1(w->metaObject()->className()) + u'/' + w->objectName() != name)
                continue;
            // `seen` counts earlier matches, so index 1 picks the second one.
            if (seen++ == index) {
                next = w;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

}  // namespace

void ListDetailManager::showPage(const std::function<QWidget*()>& build) {
    QScrollArea* pane = frame_->rightPane();
    const int scroll = pane->verticalScrollBar()->value();
    // A change made from the page (an arc position chosen with the arrows) builds it anew: the
    // keyboard stays on the same control rather than falling back to the window's first.
    QWidget* focus = QApplication::focusWidget();
    QWidget* old = pane->widget();
    const bool held = focus && old && old->isAncestorOf(focus);
    // Recorded as names and numbers before `build` runs and the old page is deleted, since the
    // focused widget may not outlive either step.
    const QList<std::pair<QString, int>> place =
        held ? placeUnder(old, focus) : QList<std::pair<QString, int>>();
    QWidget* page = build();
    // `build` may give back the page already shown; it then stays in place with its focus, and
    // only the scroll value is set again.
    if (pane->widget() != page) {
        // takeWidget passes ownership back, so the old page must be deleted here; with no page yet
        // it gives null, which delete accepts. `old` is not to be used after this.
        delete pane->takeWidget();
        pane->setWidget(page);
        if (held)
            if (QWidget* again = widgetAt(page, place); again && (again->focusPolicy() & Qt::TabFocus))
                again->setFocus(Qt::OtherFocusReason);
    }
    // Set after the swap, because it applies to the new page; the bar clamps the value to its
    // current range.
    pane->verticalScrollBar()->setValue(scroll);
}

QWidget* ListDetailManager::pagePanel(Theme::Color fill, QWidget* content, QWidget* parent) {
    auto* panel = new Decor::RoundedPanel(Decor::RoundedPanel::tint(fill, 1), 0, parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the panel the parent of `content`, so both go together when the page is
    // deleted.
    layout->addWidget(content);
    layout->addStretch();
    return panel;
}

void ListDetailManager::openSheet(QDialog* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the sheet has to live on the heap and outlast this call.
    sheet->open();
}

void ListDetailManager::showContextMenu(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    auto* menu = new QMenu(this);
    // Over empty space the index is invalid and is still passed on; fillMenu decides, and a
    // refused menu is deleted without being shown.
    if (!fillMenu(menu, index)) {
        delete menu;
        return;
    }
    menu->setObjectName(texts_.menuName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The position is in viewport coordinates, as indexAt expects, so it is the viewport that maps
    // it to the screen. popup() does not wait, hence the deletion on close.
    menu->popup(list_->viewport()->mapToGlobal(position));
}

}  // namespace quillory

#include "moc_ListDetailManager.cpp"
