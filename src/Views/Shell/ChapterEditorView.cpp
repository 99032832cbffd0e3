/*
 * Shows the selected scene in an editor, or an empty state when there is none, and keeps a toolbar
 * and a version-history dialog in step with it. Changes of the followed view-model fields lead to
 * refresh(), which picks editor or empty state, then updates the commands and an open history
 * dialog. The toolbar is built on the first show, often later than the editor, so
 * mountEditorTools() is called from both sides and does its work once both exist. Replacing an
 * editor has a fixed order: store its text, remove its buttons, delete it. The QPointers turn null
 * when their object is deleted, and the null checks rely on that.
 */
#include "Views/Shell/ChapterEditorView.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

using Field = ContentViewModel::Field;

// The action is a child of `owner` and is also added to it: a shortcut works only for an action
// that a widget carries, so without addAction() the key would do nothing. While the action is
// disabled, neither the key nor trigger() calls `run`.
QAction* shortcutAction(QWidget* owner, const QString& name, const char* keys, std::function<void()> run) {
    auto* action = new QAction(owner);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    QObject::connect(action, &QAction::triggered, owner, [run = std::move(run)] { run(); });
    owner->addAction(action);
    return action;
}

// A toolbar button that presents `action` with the page's title, symbol and help; the key and the
// enabled state are the action's, so a command shared with the menu keeps one shortcut.
QToolButton* toolbarButton(QAction* action, const QString& title, const QString& symbol, const QString& help,
                           const QString& name) {
    // The action is not set with setDefaultAction(), which would replace the title, symbol and
    // help given here with the action's own. The button has no parent yet; the toolbar takes it
    // over in addWidget().
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(title);
    button->setAccessibleName(title);
    button->setIcon(Icons::icon(symbol));
    button->setToolTip(help);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setEnabled(action->isEnabled());
    // changed() does not say what changed, so the enabled state is read again each time. With the
    // button as context the connection ends when the button goes, which matters for a main
    // window's action that outlives the toolbar.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    return button;
}

}  // namespace

// The three actions have to exist before the first refresh(), because refreshToolbar() uses them
// without a null check. Focus and AI wait for placeToolbar(): the page may not be in its window
// yet and could not tell whether the window has those commands.
ChapterEditorView::ChapterEditorView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("chapterEditorView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    // The lambdas refer to the view model itself, not to this local name, so they work after the
    // constructor returns, as long as the view model outlives the page.
    ContentViewModel& vm = viewModel;
    read_ = shortcutAction(this, QStringLiteral("readAction"), "Ctrl+Alt+R", [&vm] {
        if (vm.selectedChapter()) vm.setShowContinuousRead(true);
    });
    history_ = shortcutAction(this, QStringLiteral("historyAction"), "Ctrl+Alt+H", [this] {
        // openVersionHistory() dereferences the selected scene, so this test is its precondition
        // and has to stay, although the action is also disabled without a scene.
        if (viewModel_.selectedScene()) openVersionHistory();
    });
    inspector_ = shortcutAction(this, QStringLiteral("inspectorAction"), "Ctrl+Alt+0", [&vm] {
        if (vm.selectedScene()) vm.setShowSceneInspector(!vm.showSceneInspector());
    });

    followFields(
        this, viewModel,
        {Field::selectedScene, Field::selectedChapter, Field::selectedManuscript, Field::manuscripts},
        [this] { refresh(); });
    refresh();
}

ChapterEditorView::~ChapterEditorView() {
    // In a main window the toolbar is the window's child and would stay behind when the page goes.
    // If the window has deleted it already, the pointer is null and delete does nothing.
    delete toolbar_;
}

SceneEditorView* ChapterEditorView::sceneEditor() const {
    return editor_;
}

QToolBar* ChapterEditorView::toolbar() const {
    return toolbar_;
}

VersionHistoryView* ChapterEditorView::versionHistory() const {
    return versionHistory_;
}

// Through the view model, so the editor and whatever it hosts (the inspector) store what they hold.
void ChapterEditorView::storePendingText() {
    if (editor_) viewModel_.flushPendingEditorSave();
}

// A selected scene decides first, then a selected manuscript without a scene; only after that does
// the number of manuscripts count. With two manuscripts loaded and none selected the page asks to
// select one; with none loaded it shows the welcome.
void ChapterEditorView::refresh() {
    const ContentViewModel& vm = viewModel_;
    if (const std::optional<Scene>& scene = vm.selectedScene()) {
        showEditor(*scene);
    } else if (vm.selectedManuscript()) {
        showEmpty(EmptyKind::noChapterSelected);
    } else {
        showEmpty(vm.manuscripts().isEmpty() ? EmptyKind::welcome : EmptyKind::noManuscriptSelected);
    }
    refreshToolbar();
    // The optional is handed over as it is, so an open history dialog also hears that no scene is
    // selected.
    if (versionHistory_) versionHistory_->setScene(vm.selectedScene());
}

// The editor's identity is the scene's id: another scene gets a new editor, after the old one stored
// its typing; the same scene's new value goes to the editor that is open.
void ChapterEditorView::showEditor(const Scene& scene) {
    const qint64 key = scene.id.value_or(0);
    if (editor_ && editorKey_ == key) {
        editor_->setScene(scene);
        return;
    }
    // This has to come before editor_ and editorKey_ are overwritten: the old editor's text and
    // buttons are reached through the members.
    discardEditor();
    delete empty_;
    empty_ = nullptr;
    // A kind left here would make showEmpty() return early the next time it is asked for the same
    // one, with no widget to show.
    emptyKind_.reset();
    editorKey_ = key;
    editor_ = new SceneEditorView(viewModel_.editor(), scene, this);
    layout_->addWidget(editor_, 1);
    // Does nothing before the first show, when there is no toolbar; placeToolbar() then makes up
    // for it.
    mountEditorTools();
    if (isJustCreated(scene)) editor_->editor()->textView()->setFocus(Qt::OtherFocusReason);
}

// Typing right after "Add Chapter" or a new scene goes into it, also when the control that had the
// keyboard went away with the page it was on. A scene made a moment ago and never written in is a new
// one; an older empty scene opened from the list leaves the keyboard where it is.
bool ChapterEditorView::isJustCreated(const Scene& scene) const {
    // The distance counts in both directions, so a creation time slightly ahead of now() passes
    // too. An empty scene made 3 seconds ago gives 3000 and is new, exactly 5000 still is, and 6
    // seconds give 6000 and are not.
    return scene.content.isEmpty() && scene.createdAt.isValid() &&
           std::abs(scene.createdAt.msecsTo(viewModel_.now())) <= 5000;
}

void ChapterEditorView::discardEditor() {
    if (!editor_) return;
    // Storing needs the editor alive, and the buttons go before the editor whose actions they
    // present. Deleting it sets editor_ to null, so a second call returns at once.
    storePendingText();
    unmountEditorTools();
    delete editor_;
}

void ChapterEditorView::showEmpty(EmptyKind kind) {
    discardEditor();
    // While the kind stays, the widget stays too. With an editor shown before, emptyKind_ holds no
    // value and differs from every kind, so the state is built.
    if (emptyKind_ == kind) return;
    delete empty_;
    emptyKind_ = kind;
    empty_ = buildEmptyState(kind);
    layout_->addWidget(empty_, 1);
}

// Builds the symbol common to the three kinds, then the texts and, for two of them, a button for
// the next step. The buttons only call the view model; the page itself changes when a followed
// field does and refresh() runs. The caller puts the result into the layout.
QWidget* ChapterEditorView::buildEmptyState(EmptyKind kind) {
    auto* state = new EmptyState(20, this);
    state->addSymbol(QStringLiteral("book.pages"), 56, {Theme::Colors::sepia, 0.25}, 8);
    const QFont titleFont = Theme::Typography::sectionTitle();
    const QFont bodyFont = Theme::Typography::body();
    const QString title = QStringLiteral("emptyStateTitle");
    const QString text = QStringLiteral("emptyStateText");
    const QMargins inset(16, 8, 16, 8);
    switch (kind) {
        case EmptyKind::noChapterSelected: {
            state->addText(QStringLiteral("No Chapter Selected"), titleFont, {Theme::Colors::sepia, 0.7},
                           title);
            state->addText(
                QStringLiteral("Select a chapter from the sidebar or create a new one to start writing."),
                bodyFont, {Theme::Colors::text(Theme::Colors::inkDust)}, text);
            QPushButton* add =
                state->addButton(QStringLiteral("Add Chapter"), inset, 4, QStringLiteral("addChapter"));
            // A failure leaves this state and shows the reason in the main window's bar.
            connect(add, &QPushButton::clicked, this, [this] {
                // The manuscript is read at the click, not when the state was built, since the
                // same state stays up while another manuscript is selected. The copy keeps the
                // argument independent of the selection while the chapter is created.
                if (const std::optional<Manuscript> book = viewModel_.selectedManuscript())
                    viewModel_.createNewChapter(*book);
            });
            break;
        }
        case EmptyKind::welcome: {
            state->addText(QStringLiteral("Welcome to Quillory Studio"), titleFont,
                           {Theme::Colors::sepia, 0.8}, title);
            state->addText(
                QStringLiteral("Every book starts with a blank page.\nCreate a manuscript to begin."),
                bodyFont, {Theme::Colors::text(Theme::Colors::inkDust)}, text);
            QPushButton* create = state->addButton(QStringLiteral("New Manuscript"), inset, 4,
                                                   QStringLiteral("newManuscriptButton"));
            connect(create, &QPushButton::clicked, this, [this] { viewModel_.createNewManuscript(); });
            // Only a label: this page binds no such key itself.
            state->addText(QStringLiteral("Ctrl+N"), Theme::systemFont(11), {Theme::Colors::inkDust, 0.7},
                           QStringLiteral("emptyStateHint"));
            break;
        }
        case EmptyKind::noManuscriptSelected:
            state->addText(QStringLiteral("No Manuscript Selected"), titleFont, {Theme::Colors::sepia, 0.7},
                           title);
            state->addText(QStringLiteral("Select a project from the sidebar to begin."), bodyFont,
                           {Theme::Colors::text(Theme::Colors::inkDust)}, text);
            break;
    }
    return state;
}

void ChapterEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show builds the toolbar; a page hidden and shown again keeps the one it has.
    if (!toolbar_) placeToolbar();
}

// Built when the page is first shown, once it knows its window: Focus and AI are the main window's own
// commands when it has them (one action per key), else the page's.
void ChapterEditorView::placeToolbar() {
    // window() gives the topmost widget, which is the page itself when it has no parent. The cast
    // is then null, both lookups find nothing and the page creates its own actions.
    auto* window = qobject_cast<QMainWindow*>(this->window());
    auto shared = [window](const char* name) {
        return window ? window->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly)
                      : nullptr;
    };
    ContentViewModel& vm = viewModel_;
    focus_ = shared("focusMode");
    // Qt treats a key held by two enabled actions of one window as ambiguous and triggers neither,
    // so the page's own action is made only when the window has none.
    if (!focus_)
        focus_ = shortcutAction(this, QStringLiteral("focusAction"), "Ctrl+Alt+F", [&vm] {
            if (!vm.selectedScene()) return;
            vm.setIsFocusMode(true);
            vm.startWritingTimer();
        });
    ai_ = shared("showAIPanel");
    if (!ai_)
        ai_ = shortcutAction(this, QStringLiteral("aiAction"), "Ctrl+Alt+I",
                             [&vm] { vm.setShowAIPanel(!vm.showAIPanel()); });

    toolbar_ = new QToolBar(QStringLiteral("Editor"));
    toolbar_->setObjectName(QStringLiteral("editorToolbar"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    // Stops a right click here from reaching the main window, whose standard menu offers to hide
    // toolbars.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The buttons sit at the trailing end, where a window keeps its primary actions.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    // Kept as the mark before which the editor's tools are inserted. The order becomes spacer,
    // editor tools, Focus, Read, History, Inspector, AI.
    pageTools_ = toolbar_->addWidget(toolbarButton(
        focus_, QStringLiteral("Focus"), QStringLiteral("moon.stars"),
        QStringLiteral("Distraction-free writing (Ctrl+Alt+F)"), QStringLiteral("focusButton")));
    toolbar_->addWidget(toolbarButton(read_, QStringLiteral("Read"), QStringLiteral("book.pages"),
                                      QStringLiteral("Read the chapter end to end (Ctrl+Alt+R)"),
                                      QStringLiteral("readButton")));
    toolbar_->addWidget(toolbarButton(
        history_, QStringLiteral("History"), QStringLiteral("clock.arrow.circlepath"),
        QStringLiteral("Version history for this scene (Ctrl+Alt+H)"), QStringLiteral("historyButton")));
    toolbar_->addWidget(toolbarButton(inspector_, QStringLiteral("Inspector"),
                                      QStringLiteral("sidebar.right"),
                                      QStringLiteral("Scene summary, purpose, notes and tags (Ctrl+Alt+0)"),
                                      QStringLiteral("inspectorButton")));
    toolbar_->addWidget(toolbarButton(ai_, QStringLiteral("AI"), QStringLiteral("sparkles"),
                                      QStringLiteral("Show the AI panel (Ctrl+Alt+I)"),
                                      QStringLiteral("aiButton")));
    // addToolBar() makes the window the toolbar's parent, hence the delete in the destructor.
    // Otherwise the toolbar goes to index 0, above the editor or empty state that the constructor
    // already laid out.
    if (window) {
        window->addToolBar(Qt::TopToolBarArea, toolbar_);
    } else {
        layout_->insertWidget(0, toolbar_);
    }
    // The constructor's refresh() may have opened an editor and set the enabled states before
    // there was a toolbar or a focus_ action; both steps are caught up here.
    mountEditorTools();
    refreshToolbar();
}

// The scene editor's own commands lead the page's, and go with the editor.
void ChapterEditorView::mountEditorTools() {
    // The last test keeps a second call from adding the same buttons twice; unmountEditorTools()
    // empties the list so that the next editor can mount its own.
    if (!toolbar_ || !editor_ || !editorTools_.isEmpty()) return;
    for (QAction* action : editor_->toolbarActions()) {
        auto* button = new QToolButton;
        // The name is changed on a copy, so the action keeps its own: a "sampleAction" gets a
        // button called "sampleButton".
        button->setObjectName(
            action->objectName().replace(QStringLiteral("Action"), QStringLiteral("Button")));
        button->setDefaultAction(action);
        button->setAccessibleName(action->text());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // insertWidget() returns the toolbar's action for the button, and that is what has to be
        // deleted later. Each goes directly before pageTools_, so actions A and B end up as A, B,
        // Focus.
        editorTools_.append(toolbar_->insertWidget(pageTools_, button));
    }
}

void ChapterEditorView::unmountEditorTools() {
    // Deleting the toolbar's action takes it off the bar and deletes the button it holds. Entries
    // are null if the toolbar went first.
    for (const QPointer<QAction>& tool : std::as_const(editorTools_)) delete tool;
    editorTools_.clear();
}

// Only actions are set here; the buttons follow through changed(). Read needs just a chapter, the
// others need a scene.
void ChapterEditorView::refreshToolbar() {
    const bool hasScene = viewModel_.selectedScene().has_value();
    read_->setEnabled(viewModel_.selectedChapter().has_value());
    history_->setEnabled(hasScene);
    inspector_->setEnabled(hasScene);
    // The main window's commands keep their own enabled states.
    if (focus_ && focus_->parent() == this) focus_->setEnabled(hasScene);
}

// Needs a selected scene. While a dialog exists no second one is made; closing deletes it, which
// sets versionHistory_ to null, and the next call builds a new one for the scene selected then.
void ChapterEditorView::openVersionHistory() {
    showVersionHistory_ = true;
    if (!versionHistory_) {
        auto* sheet = new VersionHistoryView(viewModel_, *viewModel_.selectedScene(), this);
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        versionHistory_ = sheet;
        // open() returns at once, so the flag is lowered by the signal and not after the call.
        connect(sheet, &QDialog::finished, this, [this] { showVersionHistory_ = false; });
        sheet->open();
    }
}

}  // namespace quillory

#include "moc_ChapterEditorView.cpp"
