/*
 * Shows a book's chapters and scenes as a tree and turns clicks, keys, drags and menu choices into
 * calls on the view model. ChaptersTree works out which row, button or drop position was meant and
 * signals it; ChaptersListView answers by calling the view model, and refresh then copies
 * chapters, scenes, expansion and selection into the tree model. Changes to the followed view
 * model fields lead to the same refresh. An open rename is held in two parts that are set and
 * cleared together: renaming_ says what is renamed by id, renamingIndex_ says which row holds the
 * field.
 */
#include "Views/Chapters/ChaptersListView.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Chapters/ChapterRows.h"
#include "Views/Chapters/ChapterTreeModel.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InputRules.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Kind = ChapterTreeModel::Kind;

// --- The tree ---

ChaptersTree::ChaptersTree(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("chaptersTree"));
    setAccessibleName(QStringLiteral("Chapters"));
    setHeaderHidden(true);
    // No decoration or indentation from Qt: the row painters draw the chevron and place the
    // scene's own indent, and the hit tests count on rows that start at the left edge.
    setRootIsDecorated(false);
    setIndentation(0);
    // The view model owns the expansion. If the tree opened or closed rows by itself, the two
    // would disagree until the next syncExpansion.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Headers are 26 high and scenes 24, so one height for all rows would be wrong.
    setUniformRowHeights(false);
    // The selection shown comes from the model's isSelected. Qt's current index still moves with
    // the keyboard and is what keyPressEvent works on.
    setSelectionMode(NoSelection);
    // Fields are opened by startRename alone. One opened by Qt would have no rename target, and as
    // the delegate's setModelData does nothing, its text would go nowhere.
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setAutoScroll(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The cast is unchecked, so this tree must only be given a ChapterTreeModel.
ChapterTreeModel* ChaptersTree::chapterModel() const {
    return static_cast<ChapterTreeModel*>(model());
}

void ChaptersTree::mousePressEvent(QMouseEvent* event) {
    // Another button clears the pressed row, so its release can't complete a left click.
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    pressedAt_ = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void ChaptersTree::mouseMoveEvent(QMouseEvent* event) {
    // Only scenes can be dragged, and only once the pointer has gone far enough: 6 across and 5
    // down counts as 11, past Qt's default distance of 10.
    if ((event->buttons() & Qt::LeftButton) && pressed_.isValid() &&
        chapterModel()->kindOf(pressed_) == Kind::scene &&
        (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
        const QModelIndex index = pressed_;
        // Cleared before the drag starts, because the drag runs its own event loop: the same press
        // must not start a second drag or end as a click.
        pressed_ = QModelIndex();
        dragScene(index);
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void ChaptersTree::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click needs press and release on the same row; sliding to another row before letting go
    // does nothing.
    const bool click = event->button() == Qt::LeftButton && index.isValid() && index == pressed_;
    pressed_ = QModelIndex();
    QTreeView::mouseReleaseEvent(event);
    if (!click) return;
    const QRect row = visualRect(index);
    const QPoint at = event->position().toPoint();
    if (chapterModel()->kindOf(index) == Kind::chapter) {
        // Each button returns after its own signal, so pressing it doesn't also select the chapter
        // through rowClicked.
        if (ChapterHeaderRow::chevronRect(row).contains(at)) return Q_EMIT chevronClicked(index);
        if (addSceneRect(index).contains(at)) return Q_EMIT addSceneClicked(index);
    }
    Q_EMIT rowClicked(index);
}

void ChaptersTree::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid()) return;
    const Kind kind = chapterModel()->kindOf(index);
    const QRect row = visualRect(index);
    const QPoint at = event->position().toPoint();
    // The second click on a button is a click of its own, not a rename.
    if (kind == Kind::chapter &&
        (ChapterHeaderRow::chevronRect(row).contains(at) || addSceneRect(index).contains(at)))
        return;
    if (kind == Kind::chapter || kind == Kind::scene) Q_EMIT rowDoubleClicked(index);
}

void ChaptersTree::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // The keypad modifier is masked out, as it says where the key sits and not that another key is
    // held. F2 with Shift or Ctrl goes on to QTreeView.
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & ~Qt::KeypadModifier) && current.isValid()) {
        const Kind kind = chapterModel()->kindOf(current);
        if (kind == Kind::chapter || kind == Kind::scene) return Q_EMIT renameRequested(current);
    }
    // Decided before QTreeView sees the key. Where Qt activates a row on Return, activate selects
    // the scene first, and sceneEntered then moves the keyboard into its text.
    const bool enters = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                        !(event->modifiers() & ~Qt::KeypadModifier) && current.isValid() &&
                        chapterModel()->kindOf(current) == Kind::scene;
    QTreeView::keyPressEvent(event);
    if (enters) Q_EMIT sceneEntered(current);
}

// Needs the chapter's word count because the button sits just before that number. The result is
// empty for an index without a chapter, so it contains no point.
QRect ChaptersTree::addSceneRect(const QModelIndex& header) const {
    const ChapterTreeModel::ChapterRow* row = chapterModel()->chapterOf(header);
    return row ? ChapterHeaderRow::addSceneRect(visualRect(header), row->chapter.wordCount) : QRect();
}

// Reads what dragScene writes: the chapter's id, a space and the scene's row, so "12 3" gives
// chapter 12, row 3. Another format, a part too many or too few, or a part that isn't a number
// gives nullopt.
std::optional<std::pair<qint64, int>> ChaptersTree::dragged(const QMimeData* data) {
    if (!data || !data->hasFormat(sceneMimeType)) return std::nullopt;
    const QList<QByteArray> parts = data->data(sceneMimeType).split(' ');
    bool chapterOk = false, rowOk = false;
    if (parts.size() != 2) return std::nullopt;
    const qint64 chapter = parts[0].toLongLong(&chapterOk);
    const int row = parts[1].toInt(&rowOk);
    if (!chapterOk || !rowOk) return std::nullopt;
    return std::pair{chapter, row};
}

void ChaptersTree::dragScene(const QModelIndex& index) {
    const ChapterTreeModel::ChapterRow* chapter = chapterModel()->chapterOf(index);
    if (!chapter) return;
    auto* data = new QMimeData;
    data->setData(sceneMimeType,
                  QByteArray::number(*chapter->chapter.id) + ' ' + QByteArray::number(index.row()));
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, and is itself a child of the tree.
    drag->setMimeData(data);
    const QRect rect = visualRect(index);
    drag->setPixmap(viewport()->grab(rect));
    // Keeps the picture where it was grabbed: a press at (40, 130) on a row starting at (0, 120)
    // gives the hot spot (40, 10).
    drag->setHotSpot(pressedAt_ - rect.topLeft());
    // The list may be rebuilt while the drag's own loop runs.
    QPointer<ChaptersTree> alive(this);
    drag->exec(Qt::MoveAction);
    if (!alive) return;
    // A drag that ends without a drop on this tree gets no dropEvent, so the line is taken away
    // here too.
    indicator_.reset();
    viewport()->update();
}

// The result is a gap between scenes, not a row: 0 lies before the first scene and the scene count
// after the last. Scenes stay in their chapter, so a point over another chapter, the "Add Chapter"
// row or empty space gives nullopt.
std::optional<int> ChaptersTree::dropPosition(qint64 chapterId, const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    const ChapterTreeModel::ChapterRow* chapter = chapterModel()->chapterOf(index);
    if (!chapter || chapter->chapter.id != chapterId) return std::nullopt;
    switch (chapterModel()->kindOf(index)) {
        case Kind::chapter:
            return 0;
        case Kind::scene:
            // The upper half means before this scene, the lower half after it. A row from y 100 to
            // 123 has its centre at 111: on row 2, y 110 gives 2 and y 111 gives 3.
            return pos.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
        case Kind::addScene:
            return int(chapter->scenes.size());
        case Kind::addChapter:
            break;
    }
    return std::nullopt;
}

// Each gap has a row below it to take the top edge from: for the gap after the last scene that is
// the "Add Scene" row.
int ChaptersTree::indicatorY(qint64 chapterId, int position) const {
    const QModelIndex chapter = chapterModel()->chapterIndex(chapterId);
    return visualRect(chapterModel()->index(position, 0, chapter)).top();
}

void ChaptersTree::dragEnterEvent(QDragEnterEvent* event) {
    // Takes a scene of any chapter at this point; whether the place under the pointer fits is
    // decided on each move.
    if (dragged(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ChaptersTree::dragMoveEvent(QDragMoveEvent* event) {
    QTreeView::dragMoveEvent(event);  // scrolls near the edges
    const auto drag = dragged(event->mimeData());
    // Worked out after QTreeView has had the event, so the accept or ignore below is the answer
    // that stands.
    const std::optional<int> to =
        drag ? dropPosition(drag->first, event->position().toPoint()) : std::nullopt;
    if (to) {
        indicator_ = indicatorY(drag->first, *to);
        event->acceptProposedAction();
    } else {
        indicator_.reset();
        event->ignore();
    }
    viewport()->update();
}

void ChaptersTree::dragLeaveEvent(QDragLeaveEvent* event) {
    QTreeView::dragLeaveEvent(event);
    indicator_.reset();
    viewport()->update();
}

void ChaptersTree::dropEvent(QDropEvent* event) {
    indicator_.reset();
    viewport()->update();
    const auto drag = dragged(event->mimeData());
    // Taken again from the drop point rather than from the line drawn by the last move.
    const std::optional<int> to =
        drag ? dropPosition(drag->first, event->position().toPoint()) : std::nullopt;
    if (!to) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const auto [chapterId, from] = *drag;
    // Gaps are counted with the scene still in place, so two of them change nothing: for the scene
    // in row 2, gap 2 is just before it and gap 3 just after it.
    if (*to != from && *to != from + 1) Q_EMIT sceneDropped(chapterId, from, *to);
}

void ChaptersTree::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(viewport());
        // The viewport doesn't fill its own background, so it is painted here. The block ends this
        // painter before QTreeView opens its own, since a widget takes one painter at a time.
        painter.fillRect(event->rect(), Theme::Colors::paper);
    }
    QTreeView::paintEvent(event);
    if (!indicator_) return;
    // Drawn after the rows so that they don't cover the line.
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(Theme::Colors::gold), 2));
    painter.drawLine(SceneRowView::indent, *indicator_, viewport()->width() - 8, *indicator_);
}

// --- The list ---

ChaptersListView::ChaptersListView(ContentViewModel& viewModel, Manuscript manuscript, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      manuscript_(std::move(manuscript)),
      tree_(new ChaptersTree(this)),
      model_(new ChapterTreeModel(this)),
      delegate_(new ChapterListDelegate(this)) {
    setObjectName(QStringLiteral("chaptersListView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    // The tree owns neither the model nor the delegate; both are children of the list.
    tree_->setModel(model_);
    tree_->setItemDelegate(delegate_);

    askDelete_ = [this](const QString& question, const QString& detail) {
        // On the heap, the list its one owner: the list may be rebuilt while the question is open.
        QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Delete Scene"),
                                                    question, QMessageBox::NoButton, this);
        box->setObjectName(QStringLiteral("deleteSceneQuestion"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(detail);
        QPushButton* remove = box->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
        // Cancel is the default, so a quick Return deletes nothing.
        box->setDefaultButton(box->addButton(QMessageBox::Cancel));
        box->setWindowModality(Qt::WindowModal);
        box->exec();
        // The box is a child of the list, so a null here means the list may be gone as well:
        // return without touching a member. The answer is then no.
        if (!box) return false;
        // Read before the delete, as the button goes with its box. Only "Delete" itself counts as
        // yes; Escape or closing the window does not.
        const bool removes = box->clickedButton() == remove;
        delete box;
        return removes;
    };

    connect(tree_, &ChaptersTree::rowClicked, this, &ChaptersListView::activate);
    connect(tree_, &QTreeView::activated, this, &ChaptersListView::activate);
    connect(tree_, &ChaptersTree::sceneEntered, this, [this](const QModelIndex& index) {
        if (const std::optional<Scene> scene = sceneAt(index); scene && scene->id)
            keyboardIntoSceneText(window(), *scene->id);
    });
    connect(tree_, &ChaptersTree::rowDoubleClicked, this, &ChaptersListView::startRename);
    connect(tree_, &ChaptersTree::renameRequested, this, &ChaptersListView::startRename);
    // No refresh here: expandedChapterIds is one of the fields followed below.
    connect(tree_, &ChaptersTree::chevronClicked, this, [this](const QModelIndex& index) {
        if (const auto chapter = chapterAt(index)) viewModel_.toggleChapterExpansion(*chapter->id);
    });
    connect(tree_, &ChaptersTree::addSceneClicked, this, &ChaptersListView::addScene);
    connect(tree_, &ChaptersTree::sceneDropped, this, [this](qint64 chapterId, int from, int to) {
        viewModel_.moveScenes(chapterId, {from}, to);
        refresh();
    });
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The list owns the menu alone (a second owner freed it again when the list went while it
        // was open).
        if (QMenu* menu = contextMenu(tree_->indexAt(pos))) {
            // popup returns at once, so the menu has to free itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(tree_->viewport()->mapToGlobal(pos));
        }
    });
    connect(delegate_, &ChapterListDelegate::commitRequested, this, &ChaptersListView::commitRename);
    connect(delegate_, &ChapterListDelegate::cancelRequested, this, &ChaptersListView::cancelRename);

    using Field = ContentViewModel::Field;
    followFields(
        this, viewModel_,
        {Field::scenesByChapter, Field::selectedChapter, Field::selectedChapterId, Field::selectedScene,
         Field::expandedChapterIds, Field::manuscripts, Field::selectedManuscript},
        [this] { refresh(); });
    // Comes before refresh, which reads the scenes of each chapter from the view model.
    viewModel_.refreshAllScenes(manuscript_);
    refresh();
}

// The new copy is kept even for the same book, but only another book reloads the scenes and rows.
void ChaptersListView::setManuscript(const Manuscript& manuscript) {
    const bool another = manuscript.id != manuscript_.id;
    manuscript_ = manuscript;
    if (!another) return;
    viewModel_.refreshAllScenes(manuscript_);
    refresh();
}

void ChaptersListView::refresh() {
    // The rows come first: setExpanded, setSelection and syncExpansion all look up rows by id and
    // would miss a chapter or scene that has just been added.
    model_->update(viewModel_.chapters(manuscript_), [this](qint64 id) { return viewModel_.scenes(id); });
    model_->setExpanded(viewModel_.expandedChapterIds());
    const std::optional<Chapter>& chapter = viewModel_.selectedChapter();
    const std::optional<Scene>& scene = viewModel_.selectedScene();
    model_->setSelection(chapter ? chapter->id : std::nullopt, scene ? scene->id : std::nullopt);
    syncExpansion();
    // The persistent index turns invalid when its row is removed, which ends the rename without
    // storing anything.
    if (renaming_ && !renamingIndex_.isValid()) renaming_.reset();
}

// Goes through all chapters and not just those whose state changed, because a newly inserted row
// starts closed in the tree even if its id is already in the expanded set.
void ChaptersListView::syncExpansion() {
    for (const ChapterTreeModel::ChapterRow& row : model_->chapters()) {
        const QModelIndex index = model_->chapterIndex(*row.chapter.id);
        const bool expanded = model_->isExpanded(*row.chapter.id);
        if (tree_->isExpanded(index) != expanded) tree_->setExpanded(index, expanded);
    }
}

// Returns a copy, because a call on the view model can lead to a refresh, after which a pointer
// into the model's rows may no longer hold. The id in it is set, as the model takes no chapter
// without one.
std::optional<Chapter> ChaptersListView::chapterAt(const QModelIndex& index) const {
    const ChapterTreeModel::ChapterRow* row = model_->chapterOf(index);
    return row ? std::optional(row->chapter) : std::nullopt;
}

std::optional<Scene> ChaptersListView::sceneAt(const QModelIndex& index) const {
    const ChapterTreeModel::SceneRow* row = model_->sceneAt(index);
    return row ? std::optional(row->scene) : std::nullopt;
}

void ChaptersListView::activate(const QModelIndex& index) {
    if (!index.isValid()) return;
    switch (model_->kindOf(index)) {
        case Kind::chapter:
            // The kind and the validity check above ensure a chapter here, and a scene in the next
            // case, so the optionals can be read directly.
            viewModel_.selectChapter(*chapterAt(index));
            break;
        case Kind::scene:
            viewModel_.selectScene(*sceneAt(index));
            break;
        case Kind::addScene:
            // addScene does its own refresh.
            return addScene(index);
        case Kind::addChapter:
            viewModel_.createNewChapter(manuscript_);
            break;
    }
    refresh();
}

void ChaptersListView::addScene(const QModelIndex& index) {
    if (const auto chapter = chapterAt(index)) viewModel_.createNewScene(*chapter);
    refresh();
}

// Null when no rename is open or its row has been removed, so callers must check.
QLineEdit* ChaptersListView::renameField() const {
    return renamingIndex_.isValid() ? qobject_cast<QLineEdit*>(tree_->indexWidget(renamingIndex_)) : nullptr;
}

void ChaptersListView::startRename(const QModelIndex& index) {
    const Kind kind = model_->kindOf(index);
    if (!index.isValid() || (kind != Kind::chapter && kind != Kind::scene)) return;
    // Forgotten before the field closes: the keyboard leaving it must not store it.
    const QPersistentModelIndex previous = renamingIndex_;
    renaming_.reset();
    renamingIndex_ = QPersistentModelIndex();
    if (previous.isValid()) tree_->closePersistentEditor(previous);
    // The field starts from the stored title: an untitled scene starts empty, not with its first words.
    QString title;
    if (kind == Kind::chapter) {
        const Chapter chapter = *chapterAt(index);
        renaming_ = RenameTarget{RenameTarget::Kind::chapter, *chapter.id};
        title = chapter.title;
    } else {
        const Scene scene = *sceneAt(index);
        renaming_ = RenameTarget{RenameTarget::Kind::scene, *scene.id};
        title = scene.title;
    }
    // Set before the field is looked up, because renameField finds it through this index.
    renamingIndex_ = index;
    tree_->openPersistentEditor(index);
    QLineEdit* field = renameField();
    if (!field) return;
    // The text is put in by hand, as the delegate's setEditorData leaves the field empty.
    field->setText(title);
    field->selectAll();
    field->setFocus();
}

void ChaptersListView::cancelRename() {
    // A field the keyboard has left (a click elsewhere) leaves the keyboard where it went.
    const QLineEdit* field = renameField();
    // Asked before the field closes, since afterwards it no longer has the keyboard.
    const bool hadKeyboard = field && field->hasFocus();
    const QPersistentModelIndex index = renamingIndex_;
    renaming_.reset();
    renamingIndex_ = QPersistentModelIndex();
    if (index.isValid()) tree_->closePersistentEditor(index);
    if (hadKeyboard) tree_->setFocus();
}

void ChaptersListView::commitRename() {
    // Target and text are copied first: cancelRename clears the one and closes the field that
    // holds the other.
    const std::optional<RenameTarget> target = renaming_;
    QLineEdit* field = renameField();
    if (!target || !field) return cancelRename();
    const QString text = field->text();
    cancelRename();
    const bool chapter = target->kind == RenameTarget::Kind::chapter;
    // Finds the row by id each time it is called, since the refresh between the two uses may have
    // moved or removed it.
    const auto rowOf = [this, chapter, id = target->id] {
        return chapter ? model_->chapterIndex(id) : model_->sceneIndex(id);
    };
    bool stored = true;
    if (const QModelIndex index = rowOf(); chapter) {
        // The store keeps a chapter title as given, so the list trims it; a blank one changes nothing.
        const QString title = text.trimmed();
        if (index.isValid() && !title.isEmpty()) stored = viewModel_.renameChapter(*chapterAt(index), title);
    } else if (index.isValid()) {
        // A scene's text goes on untrimmed and may be empty, which leaves the scene untitled and
        // shown by its first words.
        stored = viewModel_.renameScene(*sceneAt(index), text);
    }
    refresh();
    // A title the library refused stays in its field as typed, for Return to try again (the bar says
    // why); Escape drops it.
    if (stored) return;
    // startRename fills in the stored title, so the typed text is put back after it. If the row is
    // gone, the index is invalid, no field opens and nothing more happens.
    startRename(rowOf());
    if (QLineEdit* again = renameField()) again->setText(text);
}

// Null for the add rows and for empty space. The validity check matters, as kindOf calls an
// invalid index a chapter.
QMenu* ChaptersListView::contextMenu(const QModelIndex& index) {
    const Kind kind = model_->kindOf(index);
    if (!index.isValid() || (kind != Kind::chapter && kind != Kind::scene)) return nullptr;
    auto* menu = new QMenu(this);
    // Rows can shift while the menu is open. The persistent index follows its row, and if that is
    // removed it turns invalid, which startRename and addScene both put up with.
    const QPersistentModelIndex row = index;
    if (kind == Kind::chapter) {
        const Chapter chapter = *chapterAt(index);
        menu->addAction(QStringLiteral("Rename Chapter"), this, [this, row] { startRename(row); });
        menu->addAction(QStringLiteral("Add Scene"), this, [this, row] { addScene(row); });
        menu->addSeparator();
        menu->addAction(
            model_->isExpanded(*chapter.id) ? QStringLiteral("Collapse") : QStringLiteral("Expand"), this,
            [this, id = *chapter.id] { viewModel_.toggleChapterExpansion(id); });
        return menu;
    }
    const Scene scene = *sceneAt(index);
    menu->addAction(QStringLiteral("Rename Scene"), this, [this, row] { startRename(row); });
    QMenu* status = menu->addMenu(QStringLiteral("Status"));
    for (ContentStatus option : allCases<ContentStatus>()) {
        const bool current = option == scene.status;
        QAction* action =
            status->addAction(Icons::icon(current ? QStringLiteral("checkmark") : QStringLiteral("circle")),
                              displayName(option), this, [this, scene, option] {
                                  viewModel_.setSceneStatus(scene, option);
                                  refresh();
                              });
        action->setCheckable(true);
        action->setChecked(current);
    }
    menu->addSeparator();
    QAction* remove =
        menu->addAction(QStringLiteral("Delete Scene"), this, [this, scene] { deleteScene(scene); });
    // The last scene of a chapter can't be deleted from here: with one scene the entry is greyed
    // out, with two it works.
    remove->setEnabled(model_->chapterOf(index)->scenes.size() > 1);
    return menu;
}

void ChaptersListView::deleteScene(const Scene& scene) {
    // Words typed since the last autosave count too: stored first, then the count is read again.
    viewModel_.flushPendingEditorSave();
    viewModel_.refreshScenes(scene.chapterId);
    // The given count is the fallback if the scene isn't in the list read again. A scene that had
    // 0 words when the menu opened and has 5 after the flush gets 5 here, and so asks first.
    qint64 words = scene.wordCount;
    for (const Scene& stored : viewModel_.scenes(scene.chapterId))
        if (stored.id == scene.id) words = stored.wordCount;
    // Deleting takes the scene's versions and comments with it: a scene with words asks first.
    if (words > 0 && !askDelete_(QStringLiteral("Delete \"%1\"?").arg(sceneDisplayTitle(scene)),
                                 QStringLiteral("Its text, versions and comments are deleted for good.")))
        return;
    viewModel_.deleteScene(scene);
    refresh();
}

}  // namespace quillory

#include "moc_ChaptersListView.cpp"
