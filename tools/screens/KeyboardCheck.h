#pragma once

// The keyboard in each drawn list, grid and board, and in each sheet as it opens, as a writer who uses
// no mouse meets them:
// - a list given the keyboard moves its current item with an arrow, and the picture shows it where the
//   item is; Return then opens something (the view model announces a change, a window opens or the
//   picture changes); an empty list given the keyboard opens nothing;
// - a sheet whose first field asks for text takes a word typed at once into a field, replacing a
//   default it holds.
// What the keys change is put back (the view model's fields, the list's current item and scrolling,
// windows that opened, the typed text), so later pictures see the state as drawn.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include <array>
#include <optional>
#include <type_traits>

#include "Support/ContentViewModelTestAccess.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/DiffView.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/PaintedBoard.h"
#include "WheelCheck.h"

namespace quillory::screens {

// The run's event loop until idle (Pictures.h).
inline void settle(int minimumMs);

// Whether a keyboard fault fails the run.
constexpr bool keyboardFaultsFail = true;

struct KeyboardRun {
    ContentViewModel* viewModel = nullptr;
    QSet<QString> listsSeen;  // by widget path, with "(empty)" for the empty ones
    int lists = 0;            // lists, grids and boards given an arrow and Return
    int emptyLists = 0;       // empty ones given Return
    QSet<QString> sheetsSeen;
    int sheetOpenings = 0;        // openings of sheets that ask for text, each typed into
    int waysBack = 0;             // lists with an overview whose choice was cleared
    int escapes = 0;              // fields given Escape
    QSet<QString> fieldsEscaped;  // by widget path
    QStringList wrong;            // "<picture or sheet>: <widget path>: what went wrong"
    bool busy = false;            // inside a check: what it opens is not checked again
    qint64 spentMs = 0;           // time the checks took, said with QUILLORY_SCREENS_TIMES
};

inline KeyboardRun& keyboardRun() {
    static KeyboardRun state;
    return state;
}

inline void keyboardWrong(const QString& line) {
    if (keyboardRun().wrong.contains(line)) return;
    keyboardRun().wrong.append(line);
    QTextStream(stderr) << "keyboard " << line << '\n';
}

// Every field of the view model and its areas as they are, and which of them were announced since:
// those are assigned back.
class ModelState {
  public:
    explicit ModelState(ContentViewModel& vm) : vm_(vm) {
#define QUILLORY_KEEP(type, name, ...) name##_ = vm.name();
        QUILLORY_CONTENT_FIELDS(QUILLORY_KEEP, QUILLORY_KEEP, QUILLORY_FIELD_NONE, QUILLORY_FIELD_NONE)
#undef QUILLORY_KEEP
#define QUILLORY_KEEP_AREA(area, FIELDS)                                                      \
    FIELDS(QUILLORY_KEEP_##area, QUILLORY_KEEP_##area)                                        \
    QObject::connect(&vm.area(), &std::remove_cvref_t<decltype(vm.area())>::changed, &guard_, \
                     [this](std::remove_cvref_t<decltype(vm.area())>::Field field) {          \
                         area##Changed_.insert(int(field));                                   \
                     });
#define QUILLORY_KEEP_world(type, name, ...) world_##name##_ = vm.world().name();
#define QUILLORY_KEEP_cast(type, name, ...) cast_##name##_ = vm.cast().name();
#define QUILLORY_KEEP_outline(type, name, ...) outline_##name##_ = vm.outline().name();
#define QUILLORY_KEEP_threads(type, name, ...) threads_##name##_ = vm.threads().name();
#define QUILLORY_KEEP_assistant(type, name, ...) assistant_##name##_ = vm.assistant().name();
#define QUILLORY_KEEP_editor(type, name, ...) editor_##name##_ = vm.editor().name();
        QUILLORY_KEEP_AREA(world, QUILLORY_WORLD_FIELDS)
        QUILLORY_KEEP_AREA(cast, QUILLORY_CAST_FIELDS)
        QUILLORY_KEEP_AREA(outline, QUILLORY_OUTLINE_FIELDS)
        QUILLORY_KEEP_AREA(threads, QUILLORY_THREADS_FIELDS)
        QUILLORY_KEEP_AREA(assistant, QUILLORY_AI_FIELDS)
        QUILLORY_KEEP_AREA(editor, QUILLORY_EDITOR_FIELDS)
        QObject::connect(&vm, &ContentViewModel::changed, &guard_,
                         [this](ContentViewModel::Field field) { vmChanged_.insert(int(field)); });
    }

    // Whether any field was announced since the state was kept.
    bool changed() const {
        return !vmChanged_.isEmpty() || !worldChanged_.isEmpty() || !castChanged_.isEmpty() ||
               !outlineChanged_.isEmpty() || !threadsChanged_.isEmpty() || !assistantChanged_.isEmpty() ||
               !editorChanged_.isEmpty();
    }
    void forget() {
        for (QSet<int>* set : {&vmChanged_, &worldChanged_, &castChanged_, &outlineChanged_, &threadsChanged_,
                               &assistantChanged_, &editorChanged_})
            set->clear();
    }

    // Assigns back each announced field, the view model's first.
    void restore() {
        guard_.blockSignals(true);
        const QSet<int> vm = vmChanged_, world = worldChanged_, cast = castChanged_,
                        outline = outlineChanged_, threads = threadsChanged_, assistant = assistantChanged_,
                        editor = editorChanged_;
        using F = ContentViewModel::Field;
#define QUILLORY_BACK_PUBLISHED(type, name, setter, ...) \
    if (vm.contains(int(F::name))) vm_.setter(name##_);
#define QUILLORY_BACK_OWNED(type, name, setter, ...) \
    if (vm.contains(int(F::name))) test::Internals::setter(vm_, name##_);
        QUILLORY_CONTENT_FIELDS(QUILLORY_BACK_PUBLISHED, QUILLORY_BACK_OWNED, QUILLORY_FIELD_NONE,
                                QUILLORY_FIELD_NONE)
#undef QUILLORY_BACK_PUBLISHED
#undef QUILLORY_BACK_OWNED
#define QUILLORY_BACK_AREA(area, Area, FIELDS) FIELDS(QUILLORY_BACK_P_##area, QUILLORY_BACK_O_##area)
#define QUILLORY_BACK_P(area, Area, name, setter) \
    if (area.contains(int(Area::Field::name))) vm_.area().setter(area##_##name##_);
#define QUILLORY_BACK_O(area, Area, name, setter) \
    if (area.contains(int(Area::Field::name))) test::Internals::setter(vm_, area##_##name##_);
#define QUILLORY_BACK_P_world(type, name, setter, ...) QUILLORY_BACK_P(world, WorldArea, name, setter)
#define QUILLORY_BACK_O_world(type, name, setter, ...) QUILLORY_BACK_O(world, WorldArea, name, setter)
#define QUILLORY_BACK_P_cast(type, name, setter, ...) QUILLORY_BACK_P(cast, CastArea, name, setter)
#define QUILLORY_BACK_O_cast(type, name, setter, ...) QUILLORY_BACK_O(cast, CastArea, name, setter)
#define QUILLORY_BACK_P_outline(type, name, setter, ...) QUILLORY_BACK_P(outline, OutlineArea, name, setter)
#define QUILLORY_BACK_O_outline(type, name, setter, ...) QUILLORY_BACK_O(outline, OutlineArea, name, setter)
#define QUILLORY_BACK_P_threads(type, name, setter, ...) QUILLORY_BACK_P(threads, ThreadsArea, name, setter)
#define QUILLORY_BACK_O_threads(type, name, setter, ...) QUILLORY_BACK_O(threads, ThreadsArea, name, setter)
#define QUILLORY_BACK_P_assistant(type, name, setter, ...) QUILLORY_BACK_P(assistant, AIArea, name, setter)
#define QUILLORY_BACK_O_assistant(type, name, setter, ...) QUILLORY_BACK_O(assistant, AIArea, name, setter)
#define QUILLORY_BACK_P_editor(type, name, setter, ...) QUILLORY_BACK_P(editor, EditorArea, name, setter)
#define QUILLORY_BACK_O_editor(type, name, setter, ...) QUILLORY_BACK_O(editor, EditorArea, name, setter)
        QUILLORY_BACK_AREA(world, WorldArea, QUILLORY_WORLD_FIELDS)
        QUILLORY_BACK_AREA(cast, CastArea, QUILLORY_CAST_FIELDS)
        QUILLORY_BACK_AREA(outline, OutlineArea, QUILLORY_OUTLINE_FIELDS)
        QUILLORY_BACK_AREA(threads, ThreadsArea, QUILLORY_THREADS_FIELDS)
        QUILLORY_BACK_AREA(assistant, AIArea, QUILLORY_AI_FIELDS)
        QUILLORY_BACK_AREA(editor, EditorArea, QUILLORY_EDITOR_FIELDS)
        guard_.blockSignals(false);
    }

  private:
    ContentViewModel& vm_;
    QObject guard_;  // the connections end with the kept state
    QSet<int> vmChanged_, worldChanged_, castChanged_, outlineChanged_, threadsChanged_, assistantChanged_,
        editorChanged_;
#define QUILLORY_KEPT(type, name, ...) \
    std::remove_cvref_t<decltype(std::declval<const ContentViewModel&>().name())> name##_;
    QUILLORY_CONTENT_FIELDS(QUILLORY_KEPT, QUILLORY_KEPT, QUILLORY_FIELD_NONE, QUILLORY_FIELD_NONE)
#undef QUILLORY_KEPT
#define QUILLORY_KEPT_IN(Area, area, name) \
    std::remove_cvref_t<decltype(std::declval<const Area&>().name())> area##_##name##_;
#define QUILLORY_KEPT_world(type, name, ...) QUILLORY_KEPT_IN(WorldArea, world, name)
#define QUILLORY_KEPT_cast(type, name, ...) QUILLORY_KEPT_IN(CastArea, cast, name)
#define QUILLORY_KEPT_outline(type, name, ...) QUILLORY_KEPT_IN(OutlineArea, outline, name)
#define QUILLORY_KEPT_threads(type, name, ...) QUILLORY_KEPT_IN(ThreadsArea, threads, name)
#define QUILLORY_KEPT_assistant(type, name, ...) QUILLORY_KEPT_IN(AIArea, assistant, name)
#define QUILLORY_KEPT_editor(type, name, ...) QUILLORY_KEPT_IN(EditorArea, editor, name)
    QUILLORY_WORLD_FIELDS(QUILLORY_KEPT_world, QUILLORY_KEPT_world)
    QUILLORY_CAST_FIELDS(QUILLORY_KEPT_cast, QUILLORY_KEPT_cast)
    QUILLORY_OUTLINE_FIELDS(QUILLORY_KEPT_outline, QUILLORY_KEPT_outline)
    QUILLORY_THREADS_FIELDS(QUILLORY_KEPT_threads, QUILLORY_KEPT_threads)
    QUILLORY_AI_FIELDS(QUILLORY_KEPT_assistant, QUILLORY_KEPT_assistant)
    QUILLORY_EDITOR_FIELDS(QUILLORY_KEPT_editor, QUILLORY_KEPT_editor)
};

// The windows shown now.
inline QList<QPointer<QWidget>> shownWindows() {
    QList<QPointer<QWidget>> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) shown.append(top);
    return shown;
}

// Closes the windows shown since `before`.
inline void closeNewWindows(const QList<QPointer<QWidget>>& before) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || before.contains(top)) continue;
        if (auto* dialog = qobject_cast<QDialog*>(top))
            dialog->reject();
        else
            top->close();
    }
}

// The page each stack of `window` shows, to be shown again: a list may open its item as a page of its own.
inline QList<std::pair<QPointer<QStackedWidget>, QPointer<QWidget>>> shownPages(QWidget* window) {
    QList<std::pair<QPointer<QStackedWidget>, QPointer<QWidget>>> pages;
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>())
        pages.append({stack, stack->currentWidget()});
    return pages;
}
// The same for stacks laid out in a widget of another kind.
inline QList<std::pair<QPointer<QStackedLayout>, QPointer<QWidget>>> shownLaidPages(QWidget* window) {
    QList<std::pair<QPointer<QStackedLayout>, QPointer<QWidget>>> pages;
    for (QStackedLayout* stack : window->findChildren<QStackedLayout*>())
        if (!qobject_cast<QStackedWidget*>(stack->parentWidget()))
            pages.append({stack, stack->currentWidget()});
    return pages;
}

// Whether the rows of `view` flow across before down (a grid of cards).
inline bool flowsAcross(const QAbstractItemView* view) {
    const auto* list = qobject_cast<const QListView*>(view);
    return list && list->flow() == QListView::LeftToRight;
}

inline int shownRows(const QAbstractItemView* view) {
    return view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
}

// The pixels of `view`'s viewport that differ between two pictures of it, within `rect` (in the
// widget's own units: a picture on a screen of scale 2 has two pixels to each of them).
inline int differingIn(const QImage& a, const QImage& b, const QRect& rect) {
    if (a.size() != b.size()) return rect.width() * rect.height();
    const qreal scale = a.devicePixelRatio();
    const QRect inside = QRectF(QPointF(rect.topLeft()) * scale, QSizeF(rect.size()) * scale)
                             .toAlignedRect()
                             .intersected(a.rect());
    int differ = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

// What a list's keys may change in `window`, kept to be put back: the keyboard, the scrolling, the
// pages its stacks show, the windows shown and the view model's fields.
class KeptState {
  public:
    // `compared`: whether restore compares the window with its picture as kept (a grab each way).
    explicit KeptState(QWidget* window, bool compared = true)
        : window_(window),
          compared_(compared),
          held_(window->focusWidget()),
          active_(QApplication::activeWindow()),
          windows_(shownWindows()),
          pages_(shownPages(window)),
          laidPages_(shownLaidPages(window)) {
        // The keyboard is the active window's: only there does a list draw its current item.
        if (active_ != window) QApplication::setActiveWindow(window);
        for (QScrollBar* bar : window->findChildren<QScrollBar*>()) scrolled_.append({bar, bar->value()});
        // A field loses its selected text with the keyboard.
        if (auto* line = qobject_cast<QLineEdit*>(held_.data()))
            lineSelection_ = std::array<int, 3>{line->selectionStart(), int(line->selectedText().size()),
                                                line->cursorPosition()};
        for (QTreeView* tree : window->findChildren<QTreeView*>()) expanded_.append({tree, expandedIn(tree)});
        for (QSplitter* splitter : window->findChildren<QSplitter*>())
            split_.append({splitter, splitter->sizes()});
        // Whether focus is drawn at all: a keyboard given back for any other reason than Tab hides it.
        keyboardShown_ = window->testAttribute(Qt::WA_KeyboardFocusChange);
        if (compared_) drawn_ = window->grab().toImage();
        if (keyboardRun().viewModel) model_.emplace(*keyboardRun().viewModel);
    }
    // Whether the view model announced a field since kept or since `forget`.
    bool modelChanged() const { return model_ && model_->changed(); }
    bool windowOpened() const { return shownWindows().size() != windows_.size(); }
    // The view model back, and what it announces from now on counted afresh.
    void restoreModel() {
        if (!model_) return;
        model_->restore();
        model_->forget();
        settle(0);
    }
    // Everything back; false when the window still looks otherwise than kept.
    bool restore() {
        closeNewWindows(windows_);
        settle(0);
        if (model_) model_->restore();
        settle(0);
        if (!window_) return true;
        for (const auto& [stack, page] : pages_)
            if (stack && page && stack->currentWidget() != page) stack->setCurrentWidget(page);
        for (const auto& [stack, page] : laidPages_)
            if (stack && page && stack->currentWidget() != page) stack->setCurrentWidget(page);
        for (const auto& [tree, rows] : std::as_const(expanded_)) {
            if (!tree) continue;
            // Return on a row folds or unfolds it in some trees.
            for (const QPersistentModelIndex& row : expandedIn(tree))
                if (!rows.contains(row)) tree->collapse(row);
            for (const QPersistentModelIndex& row : rows)
                if (row.isValid()) tree->expand(row);
        }
        // A panel Return showed or hid comes back at its own width.
        for (const auto& [splitter, sizes] : std::as_const(split_))
            if (splitter && splitter->sizes() != sizes) splitter->setSizes(sizes);
        // Laid out again before the keyboard and the scrolling go back.
        settle(0);
        if (QWidget* now = window_->focusWidget(); now != held_) {
            if (held_)
                held_->setFocus(Qt::OtherFocusReason);
            else if (now)
                now->clearFocus();
        }
        if (auto* line = qobject_cast<QLineEdit*>(held_.data()); line && lineSelection_) {
            const auto [start, length, cursor] = *lineSelection_;
            if (start < 0)
                line->setCursorPosition(cursor);
            else if (cursor == start)  // selected backwards: the cursor at its start
                line->setSelection(start + length, -length);
            else
                line->setSelection(start, length);
        }
        if (window_->testAttribute(Qt::WA_KeyboardFocusChange) != keyboardShown_) {
            window_->setAttribute(Qt::WA_KeyboardFocusChange, keyboardShown_);
            for (QWidget* w : window_->findChildren<QWidget*>()) w->update();
        }
        // A sheet that opened and closed leaves no window active.
        if (active_ && QApplication::activeWindow() != active_) QApplication::setActiveWindow(active_);
        settle(0);
        // Last: the keyboard given back scrolls its field into view.
        for (const auto& [bar, value] : std::as_const(scrolled_))
            if (bar) bar->setValue(value);
        settle(0);
        if (!compared_) return true;
        const QImage now = window_->grab().toImage();
        return now == drawn_;
    }
    // Whether a stack shows another page than kept, and the first such page as it was.
    QWidget* pageLeft() const {
        for (const auto& [stack, page] : pages_)
            if (stack && page && stack->currentWidget() != page) return page;
        for (const auto& [stack, page] : laidPages_)
            if (stack && page && stack->currentWidget() != page) return page;
        return nullptr;
    }

  private:
    // The rows of `tree` shown unfolded.
    static QList<QPersistentModelIndex> expandedIn(const QTreeView* tree) {
        QList<QPersistentModelIndex> rows;
        const QAbstractItemModel* model = tree->model();
        if (!model) return rows;
        QList<QModelIndex> pending{tree->rootIndex()};
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeLast();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                if (!tree->isExpanded(index)) continue;
                rows.append(index);
                pending.append(index);
            }
        }
        return rows;
    }

    QPointer<QWidget> window_;
    bool compared_ = true;
    QPointer<QWidget> held_;
    std::optional<std::array<int, 3>> lineSelection_;  // start (-1: none), length, cursor
    QList<std::pair<QPointer<QTreeView>, QList<QPersistentModelIndex>>> expanded_;
    QList<std::pair<QPointer<QSplitter>, QList<int>>> split_;
    bool keyboardShown_ = false;
    QPointer<QWidget> active_;
    QList<QPointer<QWidget>> windows_;
    QList<std::pair<QPointer<QStackedWidget>, QPointer<QWidget>>> pages_;
    QList<std::pair<QPointer<QStackedLayout>, QPointer<QWidget>>> laidPages_;
    QList<std::pair<QPointer<QScrollBar>, int>> scrolled_;
    QImage drawn_;
    std::optional<ModelState> model_;
};

// Keeps a Return from reaching `sheet` itself (let through by what has the keyboard), and names the
// button the sheet would have pressed.
class ReturnCatcher : public QObject {
  public:
    explicit ReturnCatcher(QDialog* sheet) : sheet_(sheet) {
        if (sheet_) sheet_->installEventFilter(this);
    }
    ~ReturnCatcher() override {
        if (sheet_) sheet_->removeEventFilter(this);
    }
    QString pressed;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        for (QPushButton* button : sheet_->findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() &&
                (button->isDefault() || button->autoDefault())) {
                pressed = button->text().isEmpty() ? widgetPath(button) : button->text();
                if (button->isDefault()) break;
            }
        return true;
    }

  private:
    QPointer<QDialog> sheet_;
};

// Return on what has the keyboard in `window`: something must open (the view model announces a change,
// a window opens or the window's picture changes), unless the arrow already opened it.
inline bool returnOpens(QWidget* target, QWidget* window, KeptState& kept, bool openedByArrow) {
    QPointer<QWidget> pressed(target);
    kept.restoreModel();
    // Rebuilt by the view model put back: nothing to press, nothing to blame.
    if (!pressed) return true;
    const QImage before = window->grab().toImage();
    QPointer<QWidget> guarded(window);
    QTest::keyClick(pressed, Qt::Key_Return);
    settle(0);
    return openedByArrow || kept.modelChanged() || kept.windowOpened() || !guarded ||
           guarded->grab().toImage() != before;
}

inline void leftChanged(bool restored, const QString& name, const QString& what) {
    // Said, not failed: the check's own leftovers, which later pictures would show.
    if (!restored) QTextStream(stderr) << "keyboard check left " << name << " changed after " << what << '\n';
}

// Gives one list the keyboard, moves its current item and presses Return; puts back what that changed.
inline void checkList(QAbstractItemView* view, const QString& name) {
    KeyboardRun& state = keyboardRun();
    QWidget* window = view->window();
    const QPersistentModelIndex current = view->currentIndex();
    const QItemSelection selection =
        view->selectionModel() ? view->selectionModel()->selection() : QItemSelection();
    KeptState kept(window);
    const QString path = widgetPath(view);
    const QString where = name + QStringLiteral(": ") + path;
    const bool empty = shownRows(view) == 0;
    QPointer<QAbstractItemView> guarded(view);

    // What Return reports opening.
    QPersistentModelIndex activated;
    QObject receiver;
    QObject::connect(view, &QAbstractItemView::activated, &receiver,
                     [&activated](const QModelIndex& index) { activated = index; });
    if (auto* grid = qobject_cast<CardGrid*>(view->parentWidget()))
        QObject::connect(grid, &CardGrid::cardActivated, &receiver,
                         [&activated](const QModelIndex& index) { activated = index; });

    view->setFocus(Qt::TabFocusReason);
    settle(0);
    if (empty) {
        ++state.emptyLists;
        if (guarded) QTest::keyClick(guarded, Qt::Key_Return);
        settle(0);
        if (kept.modelChanged() || kept.windowOpened())
            keyboardWrong(where + QStringLiteral(": Return in the empty list opened something"));
    } else {
        ++state.lists;
        const QImage before = view->viewport()->grab().toImage();
        const QModelIndex first = view->currentIndex();
        bool moved = false;
        const auto [forward, back] =
            flowsAcross(view) ? std::pair(Qt::Key_Right, Qt::Key_Left) : std::pair(Qt::Key_Down, Qt::Key_Up);
        for (const Qt::Key key : {forward, back}) {
            QTest::keyClick(view, key);
            settle(0);
            if (!guarded) break;
            moved = view->currentIndex() != first && view->currentIndex().isValid();
            if (moved) break;
        }
        if (!guarded) {
            keyboardWrong(where + QStringLiteral(": the arrow closed the list"));
        } else if (!first.isValid() && !view->currentIndex().isValid()) {
            keyboardWrong(where + QStringLiteral(": given the keyboard, no item became current"));
        } else if (moved) {
            const QImage after = view->viewport()->grab().toImage();
            const QRect at = view->visualRect(view->currentIndex());
            if (differingIn(before, after, at.adjusted(-4, -4, 4, 4)) == 0)
                keyboardWrong(where +
                              QStringLiteral(": the arrow moved the current item, the picture did not "
                                             "show it (0 px differ)"));
        }
        // A checklist's Return is its sheet's; Space ticks.
        const bool checklist =
            guarded && (view->model()->flags(view->currentIndex()) & Qt::ItemIsUserCheckable);
        // A list that is only read has nothing to open.
        const bool readOnly = view->property(kReadOnlyList).toBool();
        if (guarded && view->currentIndex().isValid() && !checklist && !readOnly) {
            const QPersistentModelIndex shown = view->currentIndex();
            activated = QPersistentModelIndex();
            // A Return the list lets through reaches its sheet, which would press its default button:
            // kept from it, and named.
            ReturnCatcher caught(qobject_cast<QDialog*>(window));
            if (!returnOpens(view, window, kept, kept.modelChanged()))
                keyboardWrong(where + QStringLiteral(": Return opened nothing"));
            else if (activated.isValid() && activated != shown)
                keyboardWrong(where + QStringLiteral(": Return opened another item than the current one"));
            if (!caught.pressed.isEmpty())
                keyboardWrong(where +
                              QStringLiteral(": Return on the current item also reaches the sheet, "
                                             "which presses \"") +
                              caught.pressed + u'"');
        }
    }
    // Back as drawn.
    if (guarded && guarded->selectionModel()) {
        guarded->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        guarded->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    leftChanged(kept.restore(), name, path);
}

// The cards of a board, under `board`, shown where the pointer reaches them.
inline QList<QWidget*> boardCards(QWidget* board) {
    QList<QWidget*> cards;
    QWidget* window = board->window();
    for (QWidget* w : board->findChildren<QWidget*>()) {
        if (!isBoardCard(w) || !w->isVisibleTo(window) || !w->isEnabled()) continue;
        const QPoint inWindow = w->mapTo(window, w->rect().center());
        const QWidget* under = window->childAt(inWindow);
        if (under && (under == w || w->isAncestorOf(under))) cards.append(w);
    }
    return cards;
}

// The board holding `card`: the nearest scroll view around it, or its window.
inline QWidget* boardOf(QWidget* card) {
    for (QWidget* w = card->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(w)) return w;
    return card->window();
}

// Gives the first card of a board the keyboard, moves it with an arrow and presses Return.
inline void checkBoard(QWidget* board, const QString& name) {
    const QList<QWidget*> cards = boardCards(board);
    if (cards.size() < 2) return;
    ++keyboardRun().lists;
    QWidget* window = board->window();
    QPointer<QWidget> guarded(board);
    KeptState kept(window);
    const QString path = widgetPath(board);
    const QString where = name + QStringLiteral(": ") + path;
    cards.first()->setFocus(Qt::TabFocusReason);
    settle(0);
    const QImage before = board->grab().toImage();
    QPointer<QWidget> moved;
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        QWidget* from = window->focusWidget();
        if (!from || !guarded) break;
        QTest::keyClick(from, key);
        settle(0);
        QWidget* now = window->focusWidget();
        if (now && now != from && isBoardCard(now)) {
            moved = now;
            break;
        }
    }
    if (!moved || !guarded) {
        keyboardWrong(where + QStringLiteral(": no arrow moved the keyboard to another card"));
    } else {
        const QRect at(moved->mapTo(guarded, QPoint(0, 0)), moved->size());
        if (differingIn(before, guarded->grab().toImage(), at.adjusted(-4, -4, 4, 4)) == 0)
            keyboardWrong(where +
                          QStringLiteral(": the arrow moved the keyboard, the picture did not show it"));
        if (!returnOpens(moved, window, kept, kept.modelChanged()))
            keyboardWrong(where + QStringLiteral(": Return opened nothing"));
    }
    leftChanged(kept.restore(), name, path);
}

// Gives a board whose items are painted the keyboard, moves its current item with an arrow and presses
// Return; an empty one is given Return only.
inline void checkPaintedBoard(QWidget* board, const QString& name) {
    KeyboardRun& state = keyboardRun();
    QWidget* window = board->window();
    QPointer<QWidget> guarded(board);
    KeptState kept(window);
    const QString path = widgetPath(board);
    const QString where = name + QStringLiteral(": ") + path;
    board->setFocus(Qt::TabFocusReason);
    settle(0);
    if (paintedItems(board).value_or(0) == 0) {
        ++state.emptyLists;
        QTest::keyClick(board, Qt::Key_Return);
        settle(0);
        if (kept.modelChanged() || kept.windowOpened())
            keyboardWrong(where + QStringLiteral(": Return in the empty board opened something"));
    } else {
        ++state.lists;
        const QImage before = board->grab().toImage();
        bool moved = false;
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            QTest::keyClick(board, key);
            settle(0);
            if (!guarded) break;
            moved = guarded->grab().toImage() != before;
            if (moved) break;
        }
        if (!guarded)
            keyboardWrong(where + QStringLiteral(": the arrow closed the board"));
        else if (!moved && paintedItems(board).value_or(0) > 1)  // a lone item has nowhere to go
            keyboardWrong(where +
                          QStringLiteral(": no arrow moved the current item where the picture shows it"));
        else if (!returnOpens(board, window, kept, kept.modelChanged()))
            keyboardWrong(where + QStringLiteral(": Return opened nothing"));
    }
    leftChanged(kept.restore(), name, path);
}

// Each list and board of the drawn `widget` not yet given the keyboard in this run: one with items and
// one empty, per list.
inline void checkLists(QWidget* widget, const QString& name) {
    KeyboardRun& state = keyboardRun();
    if (state.busy) return;
    QWidget* window = widget->window();
    if (QApplication::activePopupWidget() && QApplication::activePopupWidget() != window) return;
    QElapsedTimer clock;
    clock.start();
    const auto spent = qScopeGuard([&] { state.spentMs += clock.elapsed(); });
    QList<QPointer<QAbstractItemView>> views;
    if (auto* own = qobject_cast<QAbstractItemView*>(widget)) views.append(own);
    for (QAbstractItemView* view : widget->findChildren<QAbstractItemView*>()) views.append(view);
    QList<QPointer<QWidget>> boards;
    for (QWidget* w : widget->findChildren<QWidget*>())
        if (isBoardCard(w) && !boards.contains(boardOf(w))) boards.append(boardOf(w));
    QList<QPointer<QWidget>> painted;
    for (QWidget* w : widget->findChildren<QWidget*>())
        if (paintedItems(w)) painted.append(w);
    state.busy = true;
    for (QAbstractItemView* view : std::as_const(views)) {
        if (!view || qobject_cast<QHeaderView*>(view) || !view->model() || !view->isEnabled() ||
            !view->isVisibleTo(window) || view->window() != window || !(view->focusPolicy() & Qt::TabFocus))
            continue;
        // Only where the pointer reaches it: not a page stacked away or covered.
        const QPoint inWindow = view->mapTo(window, view->rect().center());
        const QWidget* under = window->childAt(inWindow);
        if (!under || (under != view && !view->isAncestorOf(under))) continue;
        const QString key = widgetPath(view) + (shownRows(view) ? QString() : QStringLiteral(" (empty)"));
        if (state.listsSeen.contains(key)) continue;
        state.listsSeen.insert(key);
        checkList(view, name);
    }
    for (QWidget* board : std::as_const(boards)) {
        if (!board || board->window() != window || state.listsSeen.contains(widgetPath(board))) continue;
        if (boardCards(board).size() < 2) continue;
        state.listsSeen.insert(widgetPath(board));
        checkBoard(board, name);
    }
    for (QWidget* board : std::as_const(painted)) {
        if (!board || board->window() != window || !board->isVisibleTo(window) || !board->isEnabled())
            continue;
        const QPoint inWindow = board->mapTo(window, board->rect().center());
        const QWidget* under = window->childAt(inWindow);
        if (!under || (under != board && !board->isAncestorOf(under))) continue;
        // One item has nowhere to move to.
        const int items = paintedItems(board).value_or(0);
        if (items == 1) continue;
        const QString key = widgetPath(board) + (items ? QString() : QStringLiteral(" (empty)"));
        if (state.listsSeen.contains(key)) continue;
        state.listsSeen.insert(key);
        checkPaintedBoard(board, name);
    }
    state.busy = false;
}

// --- Escape and the way back ---

// Lists whose screen shows an overview while nothing is chosen, by object name, and the overview's
// heading.
inline const QHash<QString, QString>& overviewHeadings() {
    static const QHash<QString, QString> headings{
        {QStringLiteral("subplotList"), QStringLiteral("Subplot Balance")},
        {QStringLiteral("knowledgeList"), QStringLiteral("Information Asymmetry")},
        {QStringLiteral("foreshadowingList"), QStringLiteral("Foreshadowing Status")},
    };
    return headings;
}

inline bool headingShown(QWidget* window, const QString& heading) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == heading && label->isVisibleTo(window)) return true;
    return false;
}

// Where the pointer reaches `widget` in its window: not a page stacked away or covered.
inline bool reachable(QWidget* widget) {
    QWidget* window = widget->window();
    if (!widget->isVisibleTo(window) || !widget->isEnabled()) return false;
    const QWidget* under = window->childAt(widget->mapTo(window, widget->rect().center()));
    return under && (under == widget || widget->isAncestorOf(under));
}

// A list with an overview: a row chosen, then each way back (Escape in the list, a click on its empty
// space) must show the overview again.
inline void checkWayBack(QAbstractItemView* view, const QString& name) {
    const QString heading = overviewHeadings().value(view->objectName());
    QWidget* window = view->window();
    if (heading.isEmpty() || shownRows(view) == 0) return;
    KeyboardRun& state = keyboardRun();
    const QString where = name + QStringLiteral(": ") + widgetPath(view);
    QPointer<QAbstractItemView> guarded(view);
    KeptState kept(window, false);
    const auto choose = [&] {
        const QRect first = guarded->visualRect(guarded->model()->index(0, 0, guarded->rootIndex()));
        QTest::mouseClick(guarded->viewport(), Qt::LeftButton, {}, first.center());
        settle(0);
        return guarded && !headingShown(window, heading);
    };
    const auto empty = [&]() -> std::optional<QPoint> {
        const QModelIndex last = guarded->model()->index(shownRows(guarded) - 1, 0, guarded->rootIndex());
        const int below = guarded->visualRect(last).bottom() + 8;
        if (below >= guarded->viewport()->height()) return std::nullopt;
        return QPoint(guarded->viewport()->width() / 2, below);
    };
    ++state.waysBack;
    const struct {
        const char* road;
        std::function<bool()> take;  // false where the list has no such road now
    } roads[] = {
        {"Escape in the list",
         [&] {
             guarded->setFocus(Qt::TabFocusReason);
             QTest::keyClick(guarded, Qt::Key_Escape);
             return true;
         }},
        {"a click on the list's empty space",
         [&] {
             const std::optional<QPoint> at = empty();
             if (!at) return false;
             QTest::mouseClick(guarded->viewport(), Qt::LeftButton, {}, *at);
             return true;
         }},
    };
    for (const auto& road : roads) {
        if (!guarded || (headingShown(window, heading) && !choose())) break;
        if (!road.take()) continue;
        settle(0);
        if (!guarded || !headingShown(window, heading))
            keyboardWrong(where + QStringLiteral(": ") + QString::fromLatin1(road.road) +
                          QStringLiteral(" did not bring back \"") + heading + u'"');
    }
    kept.restore();
}

// Each list with an overview in the drawn `widget`, once a run.
inline void checkWaysBack(QWidget* widget, const QString& name) {
    KeyboardRun& state = keyboardRun();
    if (state.busy) return;
    QElapsedTimer clock;
    clock.start();
    const auto spent = qScopeGuard([&] { state.spentMs += clock.elapsed(); });
    state.busy = true;
    for (QAbstractItemView* view : widget->findChildren<QAbstractItemView*>()) {
        if (!overviewHeadings().contains(view->objectName()) || !reachable(view)) continue;
        const QString key = widgetPath(view) + QStringLiteral(" (way back)");
        if (state.listsSeen.contains(key)) continue;
        state.listsSeen.insert(key);
        checkWayBack(view, name);
    }
    state.busy = false;
}

// Whether `widget` takes typed input: a text field, a picker, a spin box or date field.
inline bool isField(const QWidget* widget) {
    if (isTextField(widget)) return true;
    if (qobject_cast<const QComboBox*>(widget)) return true;
    return qobject_cast<const QAbstractSpinBox*>(widget) &&
           !qobject_cast<const QComboBox*>(widget->parentWidget());
}

// Catches an Escape that reaches a sheet itself, which would close it: a sheet closes on Escape (its
// Cancel), so that is allowed and only noted, and the sheet stays for the pictures after.
class EscapeCatcher : public QObject {
  public:
    explicit EscapeCatcher(QWidget* sheet) : sheet_(sheet) {
        if (sheet_) sheet_->installEventFilter(this);
    }
    ~EscapeCatcher() override {
        if (sheet_) sheet_->removeEventFilter(this);
    }
    bool reached = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        reached = true;
        return true;
    }

  private:
    QPointer<QWidget> sheet_;
};

// What Escape in a field may leave, where its screen gives Escape to that: the pages whose edit in
// progress Escape cancels (asking first where typing would go), by object name.
inline bool escapeGiven(const QWidget* page) {
    // Focus mode: its exit button's shortcut is Escape.
    static const QSet<QString> given{QStringLiteral("focusModeView")};
    for (const QWidget* w = page; w; w = w->parentWidget())
        if (given.contains(w->objectName())) return true;
    return false;
}

// Escape in `field`: only the innermost thing closes. A page, a plan or a selection the screen gives no
// Escape to that it leaves is named; what it changed is put back.
inline void checkEscape(QWidget* field, const QString& name) {
    KeyboardRun& state = keyboardRun();
    QWidget* window = field->window();
    const QString where = name + QStringLiteral(": ") + widgetPath(field);
    QPointer<QWidget> guarded(field);
    QPointer<QWidget> guardedWindow(window);
    KeptState kept(window, false);
    ++state.escapes;
    field->setFocus(Qt::TabFocusReason);
    settle(0);
    if (!guarded || QApplication::focusWidget() != field) {
        kept.restore();
        return;
    }
    // A sheet closes on Escape, as a window of its own does (Settings): the innermost thing there.
    EscapeCatcher caught(qobject_cast<QMainWindow*>(window) ? nullptr : window);
    QTest::keyClick(field, Qt::Key_Escape);
    settle(0);
    QStringList left;
    // A window opening is a question asked before typing goes (an edit form's Escape), which asks
    // first rather than leaving: not a page left.
    if (QWidget* page = kept.pageLeft(); page && !escapeGiven(page))
        left << QStringLiteral("the page ") + widgetPath(page);
    else if (!page && kept.modelChanged() && guarded && !escapeGiven(guarded))
        left << QStringLiteral("what the screen shows (the view model changed)");
    if (!guardedWindow || !guardedWindow->isVisible()) left << QStringLiteral("the window");
    if (!left.isEmpty())
        keyboardWrong(where + QStringLiteral(": Escape in the field left ") +
                      left.join(QStringLiteral(", ")));
    kept.restore();
}

// Escape in each field of the drawn `widget` not yet pressed in this run.
inline void checkEscapes(QWidget* widget, const QString& name) {
    KeyboardRun& state = keyboardRun();
    if (state.busy) return;
    QWidget* window = widget->window();
    if (QApplication::activePopupWidget() && QApplication::activePopupWidget() != window) return;
    QElapsedTimer clock;
    clock.start();
    const auto spent = qScopeGuard([&] { state.spentMs += clock.elapsed(); });
    QList<QPointer<QWidget>> fields;
    for (QWidget* w : widget->findChildren<QWidget*>())
        if (isField(w) && w->window() == window && (w->focusPolicy() & Qt::TabFocus)) fields.append(w);
    state.busy = true;
    for (QWidget* field : std::as_const(fields)) {
        if (!field || !reachable(field)) continue;
        const QString key = widgetPath(field);
        if (state.fieldsEscaped.contains(key)) continue;
        state.fieldsEscaped.insert(key);
        checkEscape(field, name);
    }
    state.busy = false;
}

// --- Sheets ---

inline QString fieldText(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field)) return rich->toPlainText();
    return {};
}

// A word typed at once into a sheet that asks for text.
inline void checkSheet(QDialog* sheet) {
    KeyboardRun& state = keyboardRun();
    if (!sheet || !sheet->isVisible() || qobject_cast<QMessageBox*>(sheet) || state.busy) return;
    QWidget* first = firstInput(sheet);
    if (!first || !isTextField(first)) return;
    QElapsedTimer clock;
    clock.start();
    const auto spent = qScopeGuard([&] { state.spentMs += clock.elapsed(); });
    const QString key = widgetPath(sheet) + QStringLiteral(" \"") + sheet->windowTitle() + u'"';
    state.sheetsSeen.insert(key);
    ++state.sheetOpenings;
    state.busy = true;
    QList<QWidget*> fields;
    QStringList texts;
    for (QWidget* w : sheet->findChildren<QWidget*>())
        if (isTextField(w)) fields.append(w), texts.append(fieldText(w));
    QWidget* focus = sheet->focusWidget();
    const QString word = QStringLiteral("Kestrelwing");
    const QString held = isTextField(focus) ? fieldText(focus) : QString();
    QPointer<QDialog> guarded(sheet);
    QTest::keyClicks(focus && sheet->isAncestorOf(focus) ? focus : sheet, word);
    if (!guarded) {
        state.busy = false;
        return;
    }
    QWidget* typedInto = nullptr;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fieldText(fields[i]) != texts[i] && fieldText(fields[i]).contains(word)) typedInto = fields[i];
    if (!typedInto)
        keyboardWrong(key +
                      QStringLiteral(": a word typed as it opened went into no field (the keyboard was in ") +
                      (focus ? widgetPath(focus) : QStringLiteral("nothing")) + u')');
    else if (typedInto != first)
        keyboardWrong(key + QStringLiteral(": a word typed as it opened went into ") + widgetPath(typedInto) +
                      QStringLiteral(", not the first field"));
    else if (!held.isEmpty() && qobject_cast<QLineEdit*>(typedInto) && fieldText(typedInto) != word)
        keyboardWrong(key + QStringLiteral(": the first field's \"") + held +
                      QStringLiteral("\" was not selected, the word was added to it"));
    // The typing undone.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fieldText(fields[i]) == texts[i]) continue;
        if (auto* line = qobject_cast<QLineEdit*>(fields[i])) {
            line->setText(texts[i]);
            if (fields[i] == focus) line->selectAll();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(fields[i])) {
            plain->setPlainText(texts[i]);
        } else if (auto* rich = qobject_cast<QTextEdit*>(fields[i])) {
            for (int n = 0; n < 40 && rich->toPlainText() != texts[i] && rich->document()->isUndoAvailable();
                 ++n)
                rich->undo();
        }
    }
    state.busy = false;
}

// Watches every sheet as it opens: once shown and given its first focus, it is typed into.
class SheetWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow())
                // After the application's own first focus, which is queued too.
                QTimer::singleShot(
                    0, dialog, [dialog] { QTimer::singleShot(0, dialog, [dialog] { checkSheet(dialog); }); });
        }
        return false;
    }
};

// From now on: lists restore `vm`'s fields, sheets are typed into as they open.
inline void watchKeyboard(ContentViewModel& vm) {
    keyboardRun().viewModel = &vm;
    static SheetWatch* watch = nullptr;
    if (!watch) {
        watch = new SheetWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

// While it lives, the lists of a picture drawn over a view model of its own are checked against that
// model: what their keys change there is seen and put back.
class KeyboardModel {
  public:
    explicit KeyboardModel(ContentViewModel& vm) : kept_(keyboardRun().viewModel) {
        keyboardRun().viewModel = &vm;
    }
    ~KeyboardModel() { keyboardRun().viewModel = kept_; }
    KeyboardModel(const KeyboardModel&) = delete;
    KeyboardModel& operator=(const KeyboardModel&) = delete;

  private:
    ContentViewModel* kept_;
};

// The summary line's part, and whether anything failed.
inline QString keyboardSummary() {
    const KeyboardRun& state = keyboardRun();
    return QStringLiteral(
               "%1 lists, grids and boards given the keyboard, %2 empty ones; %3 sheets asking for "
               "text typed into (%4 openings); Escape in %7 fields; %8 lists with an overview cleared; "
               "%5 keyboard faults%6")
        .arg(state.lists)
        .arg(state.emptyLists)
        .arg(state.sheetsSeen.size())
        .arg(state.sheetOpenings)
        .arg(state.wrong.size())
        .arg(qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES")
                 ? QStringLiteral(" (checked in %1 ms)").arg(state.spentMs)
                 : QString())
        .arg(state.escapes)
        .arg(state.waysBack);
}

}  // namespace quillory::screens
