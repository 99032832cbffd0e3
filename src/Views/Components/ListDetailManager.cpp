#include "Views/Components/ListDetailManager.h"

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

QListView* ListDetailManager::listRows(QAbstractItemModel* model, std::function<int()> selectedRow,
                                       std::function<void(int)> choose) {
    list_ = frame_->setPanes(model, texts_.listName, texts_.rightPaneName);
    connect(list_, &QListView::customContextMenuRequested, this, &ListDetailManager::showContextMenu);
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { open(index); });
    selectionSync_ = new SelectionSync(list_, std::move(selectedRow), std::move(choose));
    return list_;
}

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
            if (isVisible()) onBookChanged();
        },
        this);

    refreshList();
    refreshRightPane();
    refreshCreateButtons();
}

void ListDetailManager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) load();
}

void ListDetailManager::refreshSelection() {
    selectionSync_->refresh();
}

bool ListDetailManager::hasStoredBook() const {
    return viewModel_->selectedManuscript() && viewModel_->selectedManuscript()->id;
}

void ListDetailManager::refreshCreateButtons() {
    frame_->setCanCreate(hasStoredBook(), createFirst_);
}

void ListDetailManager::showPage(const std::function<QWidget*()>& build) {
    QScrollArea* pane = frame_->rightPane();
    const int scroll = pane->verticalScrollBar()->value();
    QWidget* page = build();
    if (pane->widget() != page) {
        delete pane->takeWidget();
        pane->setWidget(page);
    }
    pane->verticalScrollBar()->setValue(scroll);
}

QWidget* ListDetailManager::pagePanel(Theme::Color fill, QWidget* content, QWidget* parent) {
    auto* panel = new Decor::RoundedPanel(Decor::RoundedPanel::tint(fill, 1), 0, parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->addStretch();
    return panel;
}

void ListDetailManager::openSheet(QDialog* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

void ListDetailManager::showContextMenu(const QPoint& position) {
    const QModelIndex index = list_->indexAt(position);
    auto* menu = new QMenu(this);
    if (!fillMenu(menu, index)) {
        delete menu;
        return;
    }
    menu->setObjectName(texts_.menuName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list_->viewport()->mapToGlobal(position));
}

}  // namespace quillory

#include "moc_ListDetailManager.cpp"
