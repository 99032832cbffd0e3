#include "App/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewModels/SceneEditSession.h"
#include "Views/AI/AIPanelView.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/Motion.h"
#include "Views/Components/MovingPictures.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Components/TabChain.h"
#include "Views/Editor/ContinuousReadView.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/PomodoroAlert.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Revisions/ManuscriptSearchView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/ExportOptionsView.h"
#include "Views/Shell/ImportView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/ManuscriptEditSheet.h"
#include "Views/Shell/MiddleBrowserView.h"
#include "Views/Style/Icons.h"

namespace quillory {

using Field = ContentViewModel::Field;

// A sheet of the main window: raised by its flag, lowering it when it closes.
struct MainWindow::Sheet {
    Field field;
    bool (*raised)(const ContentViewModel&);
    void (*lower)(ContentViewModel&);
    QDialog* (*build)(ContentViewModel&, QWidget*);
    // The command that raises the sheet and, pressed again inside it, closes it.
    const char* toggle = nullptr;
};

const QList<MainWindow::Sheet>& MainWindow::sheets() {
    using VM = ContentViewModel;
    static const QList<Sheet> table = {
        {Field::showManuscriptEdit, [](const VM& vm) { return vm.showManuscriptEdit(); },
         [](VM& vm) { vm.setShowManuscriptEdit(false); },
         [](VM& vm, QWidget* parent) -> QDialog* {
             return new ManuscriptEditSheet(vm, vm.editingManuscript(), parent);
         }},
        {Field::showExport, [](const VM& vm) { return vm.showExport(); },
         [](VM& vm) { vm.setShowExport(false); },
         [](VM& vm, QWidget* parent) -> QDialog* { return new ExportOptionsView(vm, parent); }},
        {Field::showGlobalSearchReplace, [](const VM& vm) { return vm.showGlobalSearchReplace(); },
         [](VM& vm) { vm.setShowGlobalSearchReplace(false); },
         [](VM& vm, QWidget* parent) -> QDialog* { return new ManuscriptSearchView(vm, parent); },
         "globalSearchReplace"},
        {Field::showImport, [](const VM& vm) { return vm.showImport(); },
         [](VM& vm) { vm.setShowImport(false); },
         [](VM& vm, QWidget* parent) -> QDialog* { return new ImportView(vm, parent); }},
        {Field::showContinuousRead, [](const VM& vm) { return vm.showContinuousRead(); },
         [](VM& vm) { vm.setShowContinuousRead(false); },
         [](VM& vm, QWidget* parent) -> QDialog* { return new ContinuousReadView(vm.editor(), parent); }},
    };
    return table;
}

MainWindow::MainWindow(ContentViewModel& viewModel, QWidget* parent)
    : QMainWindow(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("contentView"));
    setMinimumSize(1000, 700);
    resize(1280, 820);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    messageBar_ = new MessageBar;
    messageBar_->reportFailuresOf(viewModel);
    layout->addWidget(messageBar_);
    faces_ = new QStackedWidget;
    layout->addWidget(faces_, 1);
    faceFade_ = new MovingPictures(this);
    setCentralWidget(central);
    toolbarRoom_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolbarRoom_->setObjectName(QStringLiteral("toolbarRoom"));
    toolbarRoom_->setMovable(false);
    toolbarRoom_->setFloatable(false);
    toolbarRoom_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbarRoom_->toggleViewAction()->setVisible(false);
    {
        // As tall as a page's toolbar of titled buttons.
        QToolButton probe(toolbarRoom_);
        probe.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        probe.setIcon(Icons::icon(QStringLiteral("moon.stars")));
        probe.setText(QStringLiteral("Focus"));
        auto* strut = new QWidget;
        strut->setFixedSize(0, probe.sizeHint().height());
        toolbarRoom_->addWidget(strut);
    }
    addToolBar(Qt::TopToolBarArea, toolbarRoom_);
    openSheets_.resize(sheets().size());

    unsavedQuestion_ = [this](const QString& failure) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillory Studio"),
                        QStringLiteral("Your latest writing could not be saved."), QMessageBox::NoButton,
                        this);
        box.setInformativeText(Qt::convertFromPlainText(failure, Qt::WhiteSpaceNormal));
        QPushButton* discard =
            box.addButton(QStringLiteral("Close Without Saving"), QMessageBox::DestructiveRole);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        return box.clickedButton() == discard;
    };

    buildMainLayout();
    // One order, whichever way the parts were built: the message, the sidebar, the middle column, the
    // page's toolbar, the page, the AI panel.
    setTabParts(this, [this] {
        QList<QWidget*> parts = {messageBar_, sidebar_, middle_};
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
            // A bar's controls as it shows them, whenever each was added.
            QList<QWidget*> controls = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            std::stable_sort(controls.begin(), controls.end(),
                             [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
            parts << controls << bar;
        }
        return parts << detail_ << aiSlot_;
    });
    followFields(this, viewModel, {Field::isFocusMode}, [this] { refreshFace(); });
    followFields(this, viewModel, {Field::middleSection}, [this] { refreshColumns(); });
    followFields(this, viewModel, {Field::middleSection, Field::selectedManuscript, Field::isFocusMode},
                 [this] { refreshTitle(); });
    followFields(this, viewModel, {Field::showAIPanel}, [this] { refreshAIPanel(); });
    QSet<Field> sheetFlags;
    for (const Sheet& sheet : sheets()) sheetFlags.insert(sheet.field);
    followFields(this, viewModel, sheetFlags, [this] { refreshSheets(); });
    followFields(this, viewModel, {Field::showingAlert}, [this] { refreshAlert(); });
    // The cycle runs on after focus mode; its phase changes are announced here then.
    pomodoroAlert_ = new PomodoroAlert(viewModel.editor(), this, !viewModel.isFocusMode());
    refreshTitle();
}

MainWindow::~MainWindow() = default;

bool MainWindow::isThreeColumnLayout(MiddleSection section) {
    switch (section) {
        case MiddleSection::locations:
        case MiddleSection::worldLore:
        case MiddleSection::timeline:
        case MiddleSection::stats:
        case MiddleSection::snowflake:
        case MiddleSection::povManager:
            return false;
        default:
            return true;
    }
}

QString MainWindow::navigationTitle(MiddleSection section, const std::optional<Manuscript>& manuscript) {
    switch (section) {
        case MiddleSection::chapters:
            return manuscript ? QStringLiteral("Chapters — ") + manuscript->title
                              : QStringLiteral("Chapters");
        case MiddleSection::characters:
            return QStringLiteral("Characters");
        case MiddleSection::locations:
            return QStringLiteral("Locations");
        case MiddleSection::worldLore:
            return QStringLiteral("World Bible");
        case MiddleSection::relationships:
            return QStringLiteral("Relationships");
        case MiddleSection::outline:
            return QStringLiteral("Blueprint");
        case MiddleSection::timeline:
            return QStringLiteral("Timeline");
        case MiddleSection::stats:
            return QStringLiteral("Writing Stats");
        case MiddleSection::snowflake:
            return QStringLiteral("Snowflake Method");
        case MiddleSection::subplots:
            return QStringLiteral("Subplots");
        case MiddleSection::foreshadowing:
            return QStringLiteral("Foreshadowing");
        case MiddleSection::povManager:
            return QStringLiteral("POV Manager");
        case MiddleSection::magicSystems:
            return QStringLiteral("Magic Systems");
        case MiddleSection::deities:
            return QStringLiteral("Pantheon");
        case MiddleSection::factions:
            return QStringLiteral("Factions & Organizations");
        case MiddleSection::creatures:
            return QStringLiteral("Bestiary");
        case MiddleSection::technologies:
            return QStringLiteral("Technology Registry");
        case MiddleSection::starships:
            return QStringLiteral("Starships & Vehicles");
        case MiddleSection::planets:
            return QStringLiteral("Planets & Systems");
    }
    return {};
}

void MainWindow::buildMainLayout() {
    mainLayout_ = new QWidget;
    mainLayout_->setObjectName(QStringLiteral("mainLayout"));
    auto* row = new QHBoxLayout(mainLayout_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    columns_ = new QSplitter(Qt::Horizontal);
    columns_->setObjectName(QStringLiteral("columns"));
    sidebar_ = new LiterarySidebarView(*viewModel_);
    sidebar_->setMinimumWidth(sidebarMinimumWidth);
    middle_ = new MiddleBrowserView(*viewModel_);
    middle_->setMinimumWidth(middleMinimumWidth);
    middle_->setAutoFillBackground(true);
    middle_->setBackgroundRole(QPalette::AlternateBase);  // parchment
    detail_ = new EditorView(*viewModel_);
    detail_->setAutoFillBackground(true);
    detail_->setBackgroundRole(QPalette::Window);  // paper
    detail_->setMinimumWidth(editorMinimumWidth);
    // A page that needs more room (the inspector opening) asks for a new layout.
    detail_->installEventFilter(this);
    columns_->addWidget(sidebar_);
    columns_->addWidget(middle_);
    columns_->addWidget(detail_);
    columns_->setStretchFactor(2, 1);
    row->addWidget(columns_, 1);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    aiDivider_ = divider;
    aiPanelHost_ = new QWidget;
    aiPanelHost_->setObjectName(QStringLiteral("aiPanelHost"));
    aiPanelHost_->setFixedWidth(aiPanelWidth);
    auto* panelLayout = new QVBoxLayout(aiPanelHost_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    if (viewModel_->showAIPanel()) buildAIPanel();
    aiSlot_ = new SlideSlot(aiDivider_, aiPanelHost_, viewModel_->showAIPanel());
    aiSlot_->setObjectName(QStringLiteral("aiPanelSlot"));
    aiSlot_->installEventFilter(this);
    row->addWidget(aiSlot_);

    faces_->addWidget(mainLayout_);
    faces_->setCurrentWidget(mainLayout_);
    if (!columnState_.isEmpty()) {
        columns_->restoreState(columnState_);
    } else {
        columns_->setSizes({280, 340, 640});
    }
    refreshColumns();
    refreshAIPanel();
}

void MainWindow::removeMainLayout() {
    columnState_ = columns_->saveState();
    sidebarScrolled_ = sidebar_->scrollArea()->verticalScrollBar()->value();
    delete mainLayout_;
    mainLayout_ = nullptr;
    columns_ = nullptr;
    sidebar_ = nullptr;
    middle_ = nullptr;
    detail_ = nullptr;
    aiDivider_ = nullptr;
    aiPanelHost_ = nullptr;
    aiPanel_ = nullptr;
    aiSlot_ = nullptr;
}

// Focus mode replaces the main layout with everything in it; leaving builds the layout anew from
// the view model as it is, so the selection stays and nothing is loaded again.
void MainWindow::refreshFace() {
    const bool focus = viewModel_->isFocusMode();
    if (focus == (focusMode_ != nullptr)) return;
    // The editor being removed stores what it holds first; the one coming is built from that text.
    viewModel_->flushPendingEditorSaveIntoSelection();
    // A cross-fade of pictures of the whole window, the editor's toolbar with its face: the face going
    // (as it shows now, a fade midway included) over the one coming, so neither is painted again
    // while they blend.
    const bool fading = !Motion::reduced() && faces_->isVisible();
    const QPixmap going = fading ? grab() : QPixmap();
    faceFade_->finish();
    // Both faces edit the same scene: the one coming takes the caret and selection where the writer
    // left them, not at the start of the scene.
    const auto caretOf = [](QTextEdit* text) {
        const QTextCursor cursor = text->textCursor();
        return std::pair(cursor.anchor(), cursor.position());
    };
    const auto placeCaret = [](QTextEdit* text, std::pair<int, int> caret) {
        QTextCursor cursor(text->document());
        const int last = std::max(0, text->document()->characterCount() - 1);
        cursor.setPosition(std::clamp(caret.first, 0, last));
        cursor.setPosition(std::clamp(caret.second, 0, last), QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        text->ensureCursorVisible();
    };
    if (focus) {
        std::optional<std::pair<int, int>> caret;
        if (auto* editor = findChild<SceneEditorView*>()) caret = caretOf(editor->editor()->textView());
        removeMainLayout();
        focusMode_ = new FocusModeView(viewModel_->editor(), faces_->width());
        faces_->addWidget(focusMode_);
        faces_->setCurrentWidget(focusMode_);
        // Typing goes on at once, into the page.
        if (caret) placeCaret(focusMode_->editor()->textView(), *caret);
        focusMode_->editor()->textView()->setFocus(Qt::OtherFocusReason);
        pomodoroAlert_->setActive(false);
    } else {
        const std::pair<int, int> caret = caretOf(focusMode_->editor()->textView());
        delete focusMode_;
        focusMode_ = nullptr;
        buildMainLayout();
        sidebar_->returnTo(sidebarScrolled_);
        refreshSheets();
        pomodoroAlert_->setActive(true);
        // Back to the scene's editor, typing on where the page left off.
        if (auto* editor = findChild<SceneEditorView*>()) {
            placeCaret(editor->editor()->textView(), caret);
            editor->editor()->textView()->setFocus(Qt::OtherFocusReason);
        }
    }
    refreshToolbarRoom();
    if (!fading) return;
    // A toolbar a page placed in the window shows on the next turn; the face coming has it now, so
    // its room is not taken from under the fade.
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        QCoreApplication::sendPostedEvents(bar, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The sidebar places its list once it has its height: the picture shows the list where it stays.
    if (sidebar_) QCoreApplication::sendPostedEvents(sidebar_, QEvent::MetaCall);
    faceFade_->crossFade(going, this, Motion::easeInOut(0.2));
}

void MainWindow::childEvent(QChildEvent* event) {
    QMainWindow::childEvent(event);
    // A page places its toolbar in the window, and takes it away as it goes.
    if (event->added() || event->polished() || event->removed()) refreshToolbarRoom();
    if (event->polished())
        if (auto* bar = qobject_cast<QToolBar*>(event->child())) keepArrowsWithin(bar);
}

bool MainWindow::focusNextPrevChild(bool next) {
    if (moveAlong(tabStops(this, tabPartsOf(this)), next)) return true;
    return QMainWindow::focusNextPrevChild(next);
}

void MainWindow::refreshToolbarRoom() {
    if (!toolbarRoom_) return;
    bool pageBar = false;
    for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        pageBar = pageBar || bar != toolbarRoom_;
    const bool shown = !pageBar && !viewModel_->isFocusMode();
    if (toolbarRoom_->isHidden() == shown) toolbarRoom_->setVisible(shown);
}

void MainWindow::refreshColumns() {
    refreshRoom();
}

MainWindow::Folds MainWindow::foldsFor(int width, bool threeColumns, int panelWidth, int detailMinimum,
                                       int handleWidth) {
    Folds folds;
    const auto needed = [&] {
        int sum = detailMinimum + panelWidth;
        if (!folds.sidebar) sum += sidebarMinimumWidth + handleWidth;
        if (threeColumns && !folds.middle) sum += middleMinimumWidth + handleWidth;
        return sum;
    };
    if (needed() > width) folds.sidebar = true;
    if (threeColumns && needed() > width) folds.middle = true;
    return folds;
}

void MainWindow::refreshRoom() {
    if (!columns_) return;
    const bool threeColumns = isThreeColumnLayout(viewModel_->middleSection());
    // The panel's room counts from the moment it is asked for until it has slid out, so the columns
    // fold once, not per frame, and come back only once the slot gives its width up.
    const bool panelStands = aiSlot_->isShown() || aiSlot_->out() < 1;
    const int panel = panelStands ? aiPanelWidth + aiDivider_->sizeHint().width() : 0;
    int detailMinimum = editorMinimumWidth;
    for (SceneInspectorView* inspector : detail_->findChildren<SceneInspectorView*>())
        if (inspector->isVisibleTo(detail_)) detailMinimum += inspector->minimumWidth() + 1;
    const int handle = columns_->handleWidth();
    const Folds folds = foldsFor(width(), threeColumns, panel, detailMinimum, handle);
    sidebar_->setVisible(!folds.sidebar);
    middle_->setVisible(threeColumns && !folds.middle);
    // The splitter shrinks the columns left standing before the writing gives way; where even the
    // folds leave too little (the panel and the inspector at the smallest window) the window keeps
    // its width and the writing takes what is left.
    int left = width() - panel;
    if (!folds.sidebar) left -= sidebarMinimumWidth + handle;
    if (threeColumns && !folds.middle) left -= middleMinimumWidth + handle;
    detail_->setMinimumWidth(std::max(editorMinimumWidth, std::min(detailMinimum, left)));
}

void MainWindow::refreshTitle() {
    setWindowTitle(viewModel_->isFocusMode()
                       ? QStringLiteral("Quillory Studio")
                       : navigationTitle(viewModel_->middleSection(), viewModel_->selectedManuscript()));
}

void MainWindow::refreshAIPanel() {
    if (!aiSlot_) return;
    if (viewModel_->showAIPanel()) buildAIPanel();
    aiSlot_->setShown(viewModel_->showAIPanel(), Motion::easeInOut(0.18));
    refreshRoom();
}

void MainWindow::refreshSheets() {
    for (qsizetype i = 0; i < sheets().size(); ++i) {
        const Sheet& sheet = sheets()[i];
        const bool raised = sheet.raised(*viewModel_) && mainLayout_;
        QPointer<QDialog>& open = openSheets_[i];
        if (raised && !open) {
            QDialog* dialog = sheet.build(*viewModel_, this);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            open = dialog;
            if (sheet.toggle)
                if (QAction* toggle = findChild<QAction*>(QString::fromLatin1(sheet.toggle)))
                    dialog->addAction(toggle);
            connect(dialog, &QDialog::finished, this, [this, i, dialog] {
                if (openSheets_[i] == dialog) openSheets_[i] = nullptr;
                const Sheet& closed = sheets()[i];
                if (closed.raised(*viewModel_)) closed.lower(*viewModel_);
            });
            dialog->open();
        } else if (!sheet.raised(*viewModel_) && open) {
            open->done(QDialog::Rejected);
        }
    }
}

void MainWindow::refreshAlert() {
    if (viewModel_->showingAlert() && !alert_) {
        auto* box = new QMessageBox(QMessageBox::Warning, viewModel_->alertTitle(), viewModel_->alertTitle(),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("alert"));
        box->setTextFormat(Qt::PlainText);
        box->setInformativeText(Qt::convertFromPlainText(viewModel_->alertMessage(), Qt::WhiteSpaceNormal));
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        alert_ = box;
        connect(box, &QMessageBox::finished, this, [this, box] {
            if (alert_ == box) alert_ = nullptr;
            if (viewModel_->showingAlert()) viewModel_->setShowingAlert(false);
        });
        box->open();
    } else if (!viewModel_->showingAlert() && alert_) {
        alert_->done(QMessageBox::Ok);
    }
}

bool MainWindow::storePendingEdits() {
    std::exception_ptr failure;
    const QMetaObject::Connection watch =
        connect(viewModel_, &ContentViewModel::changed, this, [this, &failure](Field field) {
            // The refusal itself, not the report of the text kept that may follow it.
            if (field == Field::error && viewModel_->error() && !failure) failure = viewModel_->error();
        });
    {
        // The question below reports this failure; the bar stays quiet.
        MessageBar::Scope claimed;
        viewModel_->flushPendingEditorSave();
    }
    disconnect(watch);
    return !failure || unsavedQuestion_(SceneEditSession::failureText(failure));
}

void MainWindow::buildAIPanel() {
    if (!aiPanelHost_ || aiPanel_) return;
    aiPanel_ = new AIPanelView(*viewModel_);
    aiPanelHost_->layout()->addWidget(aiPanel_);
}

bool MainWindow::event(QEvent* event) {
    // The start's first paint does not wait for a panel it does not show.
    if (event->type() == QEvent::Paint && aiPanelHost_ && !aiPanel_)
        QMetaObject::invokeMethod(this, &MainWindow::buildAIPanel, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    initialLoad_ = viewModel_->loadInitialData();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!storePendingEdits()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (focusMode_) focusMode_->setPreferredWidth(faces_->width());
    refreshRoom();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == detail_ && event->type() == QEvent::LayoutRequest) refreshRoom();
    // The panel has slid out: its room goes back to the columns.
    if (watched == aiSlot_ && event->type() == QEvent::Hide) refreshRoom();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quillory

#include "moc_MainWindow.cpp"
