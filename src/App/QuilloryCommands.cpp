/*
 * Fills the main window's menu bar and keeps its actions in step with the view model. Each action
 * is made by add(), which also records it in the map that action() reads. A triggered action then
 * calls the view model, one of the hooks or the focused widget. Changes flow back through
 * followFields() to refreshEnabled(), which sets what is enabled and whether the book toggle is
 * checked. That function looks actions up without a null check, so it may run only once the menus
 * are built.
 */
#include "App/QuilloryCommands.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Components/ActionText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InputRules.h"
#include "Views/Shell/ExportPrompts.h"

namespace quillory {

namespace {

using Command = QuilloryCommands::Command;
using Mode = ContentViewModel::AIPanelMode;

// The name a test or screen reader finds the command by.
QString commandName(Command command) {
    // Built on the first call and kept for later ones. A command without an entry gets an empty
    // object name, so a new command needs a line here as well as in the letters below.
    static const QMap<Command, QString> names = {
        {Command::newManuscript, QStringLiteral("newManuscript")},
        {Command::newCharacter, QStringLiteral("newCharacter")},
        {Command::exportAsPDF, QStringLiteral("exportAsPDF")},
        {Command::exportOptions, QStringLiteral("exportOptions")},
        {Command::importLibrary, QStringLiteral("importLibrary")},
        {Command::settings, QStringLiteral("settings")},
        {Command::quit, QStringLiteral("quit")},
        {Command::undo, QStringLiteral("undo")},
        {Command::redo, QStringLiteral("redo")},
        {Command::cut, QStringLiteral("cut")},
        {Command::copy, QStringLiteral("copy")},
        {Command::paste, QStringLiteral("paste")},
        {Command::selectAll, QStringLiteral("selectAll")},
        {Command::globalSearchReplace, QStringLiteral("globalSearchReplace")},
        {Command::focusMode, QStringLiteral("focusMode")},
        {Command::showAllBooks, QStringLiteral("showAllBooks")},
        {Command::unhideAllBooks, QStringLiteral("unhideAllBooks")},
        {Command::showAIPanel, QStringLiteral("showAIPanel")},
        {Command::chat, QStringLiteral("chat")},
        {Command::rewritePolish, QStringLiteral("rewritePolish")},
        {Command::analysis, QStringLiteral("analysis")},
        {Command::dialogueHelper, QStringLiteral("dialogueHelper")},
        {Command::draftChapter, QStringLiteral("draftChapter")},
        {Command::brainstormIdeas, QStringLiteral("brainstormIdeas")},
    };
    return names.value(command);
}

// The letter that, with Alt, picks the command in its open menu: unique within the menu.
QChar mnemonicOf(Command command) {
    // A letter may repeat between menus, as S does for Settings, Show All Books and Show AI Panel.
    // Within one menu a taken letter gives way to another: Cut uses t because Copy has C, and
    // Draft Chapter uses f because Dialogue Helper has D.
    static const QMap<Command, QChar> letters = {
        {Command::newManuscript, u'N'},  {Command::newCharacter, u'C'},
        {Command::exportAsPDF, u'P'},    {Command::exportOptions, u'E'},
        {Command::importLibrary, u'I'},  {Command::settings, u'S'},
        {Command::quit, u'Q'},           {Command::undo, u'U'},
        {Command::redo, u'R'},           {Command::cut, u't'},
        {Command::copy, u'C'},           {Command::paste, u'P'},
        {Command::selectAll, u'A'},      {Command::globalSearchReplace, u'G'},
        {Command::focusMode, u'F'},      {Command::showAllBooks, u'S'},
        {Command::unhideAllBooks, u'U'}, {Command::showAIPanel, u'S'},
        {Command::chat, u'C'},           {Command::rewritePolish, u'R'},
        {Command::analysis, u'A'},       {Command::dialogueHelper, u'D'},
        {Command::draftChapter, u'f'},   {Command::brainstormIdeas, u'B'},
    };
    return letters.value(command);
}

// `text` as a menu shows it, with the first `letter` in it marked as the mnemonic.
QString withMnemonic(const QString& text, QChar letter) {
    // The search is case-sensitive, so the table's case picks the place: P in "Export as PDF…"
    // skips the small p of "Export" and marks "PDF", while t in "Cut" marks the last letter.
    const qsizetype at = text.indexOf(letter);
    if (at < 0) return actionText(text);
    // The two parts pass through actionText() separately and the marker is put between them
    // afterwards, so it is not taken for an "&" belonging to the text.
    return actionText(text.left(at)) + u'&' + actionText(text.mid(at));
}

// Runs a text command of the focused text field (undo, copy, …); nothing elsewhere. A button or
// other control without the command is left alone rather than asked, which Qt would log.
void forwardToFocus(const char* slot) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    // The lookup wants the full signature, such as "undo()", while the invocation below takes the
    // bare name "undo".
    const QByteArray signature = QByteArray(slot) + "()";
    if (focus->metaObject()->indexOfMethod(signature.constData()) < 0) return;
    QMetaObject::invokeMethod(focus, slot);
}

}  // namespace

// The window becomes the parent, so it deletes this object along with itself.
QuilloryCommands::QuilloryCommands(ContentViewModel& viewModel, QMainWindow& window, Hooks hooks)
    : QObject(&window), viewModel_(&viewModel), window_(&window), hooks_(std::move(hooks)) {
    // Lambdas capturing this reference refer to the view model itself, not to a local of the
    // constructor, so they stay valid after it returns. The view model must outlive the window for
    // that; QuilloryApp keeps to it by declaring the window after the view model.
    ContentViewModel& vm = viewModel;
    QMenuBar* bar = window.menuBar();

    QMenu* file = bar->addMenu(withMnemonic(QStringLiteral("File"), u'F'));
    file->addAction(add(Command::newManuscript, QStringLiteral("New Manuscript"), QKeySequence::New,
                        [&vm] { vm.createNewManuscript(); }));
    file->addAction(add(Command::newCharacter, QStringLiteral("New Character"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+N")),
                        [&vm] { vm.cast().createNewCharacter(QStringLiteral("New Character"), QString()); }));
    file->addSeparator();
    file->addAction(add(Command::exportAsPDF, QStringLiteral("Export as PDF…"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+E")), [this, &vm] {
                            // The prompts are handed over anew on each run, and before the export
                            // is started.
                            vm.setExportPrompts(desktopExportPrompts(window_));
                            vm.exportManuscriptAsPDF();
                        }));
    file->addAction(add(Command::exportOptions, QStringLiteral("Export…"), {}, [&vm] {
        // The selection is read again at the moment of the click, so the export sheet is not asked
        // for without a manuscript.
        if (vm.selectedManuscript()) vm.setShowExport(true);
    }));
    file->addAction(add(Command::importLibrary, QStringLiteral("Import Library…"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+I")), [&vm] { vm.setShowImport(true); }));
    file->addSeparator();
    // The hook is called when the command runs, not now. It must have been filled by then, since
    // calling an empty std::function throws.
    file->addAction(add(Command::settings, QStringLiteral("Settings…"),
                        QKeySequence(QStringLiteral("Ctrl+,")), [this] { hooks_.openSettings(); }));
    file->addSeparator();
    file->addAction(add(Command::quit, QStringLiteral("Quit"), QKeySequence(QStringLiteral("Ctrl+Q")),
                        [this] { hooks_.quit(); }));
    // Settings and Quit answer in every window of the application, not only this one.
    action(Command::settings)->setShortcutContext(Qt::ApplicationShortcut);
    action(Command::quit)->setShortcutContext(Qt::ApplicationShortcut);
    // The roles tell Qt which entries are the preferences and quit items, so that macOS can place
    // them in the application menu.
    action(Command::settings)->setMenuRole(QAction::PreferencesRole);
    action(Command::quit)->setMenuRole(QAction::QuitRole);

    QMenu* edit = bar->addMenu(withMnemonic(QStringLiteral("Edit"), u'E'));
    edit->addAction(
        add(Command::undo, QStringLiteral("Undo"), QKeySequence::Undo, [] { forwardToFocus("undo"); }));
    edit->addAction(
        add(Command::redo, QStringLiteral("Redo"), QKeySequence::Redo, [] { forwardToFocus("redo"); }));
    edit->addSeparator();
    edit->addAction(
        add(Command::cut, QStringLiteral("Cut"), QKeySequence::Cut, [] { forwardToFocus("cut"); }));
    edit->addAction(
        add(Command::copy, QStringLiteral("Copy"), QKeySequence::Copy, [] { forwardToFocus("copy"); }));
    // Paste does not go by slot name like its neighbours: pasteInto() receives the focused widget
    // itself, which is null when nothing in the application has the focus.
    edit->addAction(add(Command::paste, QStringLiteral("Paste"), QKeySequence::Paste,
                        [] { pasteInto(QApplication::focusWidget()); }));
    edit->addAction(add(Command::selectAll, QStringLiteral("Select All"), QKeySequence::SelectAll,
                        [] { forwardToFocus("selectAll"); }));
    edit->addSeparator();
    // The same command opens and closes the panel by flipping the current value.
    edit->addAction(add(Command::globalSearchReplace, QStringLiteral("Global Search & Replace..."),
                        QKeySequence(QStringLiteral("Ctrl+Shift+F")),
                        [&vm] { vm.setShowGlobalSearchReplace(!vm.showGlobalSearchReplace()); }));

    QMenu* view = bar->addMenu(withMnemonic(QStringLiteral("View"), u'V'));
    view->addAction(add(Command::focusMode, QStringLiteral("Focus Mode"),
                        QKeySequence(QStringLiteral("Ctrl+Alt+F")), [&vm] {
                            // The selection may have gone since the menu was drawn.
                            if (!vm.selectedScene()) return;
                            // This is one of the followed fields, so the change leads to
                            // refreshEnabled(), which disables this command and those that need
                            // the main layout.
                            vm.setIsFocusMode(true);
                            vm.startWritingTimer();
                        }));
    view->addSeparator();
    // No function is passed to add() here, because the toggled signal connected below does the
    // work.
    QAction* showAll = add(Command::showAllBooks, QStringLiteral("Show All Books"), {}, {});
    showAll->setCheckable(true);
    // toggled also fires when refreshEnabled() sets the check mark, and the comparison stops the
    // echo. If the model turns to true elsewhere, setChecked(true) emits toggled(true), the values
    // agree and nothing is written back. After a click the values differ, so the model is updated.
    connect(showAll, &QAction::toggled, this, [&vm](bool on) {
        if (vm.showAllBooks() != on) vm.setShowAllBooks(on);
    });
    view->addAction(showAll);
    view->addAction(add(Command::unhideAllBooks, QStringLiteral("Unhide All Books"),
                        QKeySequence(QStringLiteral("Ctrl+Alt+U")), [&vm] { vm.unhideAllManuscripts(); }));

    QMenu* ai = bar->addMenu(withMnemonic(QStringLiteral("AI Tools"), u'A'));
    ai->addAction(add(Command::showAIPanel, QStringLiteral("Show AI Panel"),
                      QKeySequence(QStringLiteral("Ctrl+Alt+I")),
                      [&vm] { vm.setShowAIPanel(!vm.showAIPanel()); }));
    ai->addSeparator();
    // The entries that open the AI panel in a given mode, in menu order. A null shortcut means the
    // command has none.
    const struct {
        Command command;
        const char* text;
        Mode mode;
        const char* shortcut;
    } modes[] = {
        {Command::chat, "Chat", Mode::chat, nullptr},
        {Command::rewritePolish, "Rewrite & Polish", Mode::assistant, nullptr},
        {Command::analysis, "Analysis", Mode::analysis, nullptr},
        {Command::dialogueHelper, "Dialogue Helper", Mode::dialogue, nullptr},
        {Command::draftChapter, "Draft Chapter with AI", Mode::draft, "Ctrl+Shift+D"},
    };
    for (const auto& m : modes) {
        // Copied so that the lambda holds its own value: the table is local to the constructor,
        // while the command runs long after it has returned.
        const Mode mode = m.mode;
        ai->addAction(add(m.command, QString::fromUtf8(m.text),
                          m.shortcut ? QKeySequence(QString::fromLatin1(m.shortcut)) : QKeySequence(),
                          [&vm, mode] { vm.openAIPanel(mode); }));
    }
    ai->addSeparator();
    ai->addAction(add(Command::brainstormIdeas, QStringLiteral("Brainstorm Ideas"),
                      QKeySequence(QStringLiteral("Ctrl+Shift+B")), [this] { hooks_.openBrainstorm(); }));

    using Field = ContentViewModel::Field;
    // These are the fields refreshEnabled() reads. If it comes to depend on another one, that
    // field must be listed here too, or the menus would go stale when it changes.
    followFields(this, vm,
                 {Field::selectedManuscript, Field::selectedScene, Field::isFocusMode, Field::showAllBooks},
                 [this] { refreshEnabled(); });
    // Sets the starting state, before any field has changed.
    refreshEnabled();
}

// Makes the one action for a command, owned by the window, and returns it for the caller to place
// in a menu. An empty `run` is allowed and leaves the action without a triggered handler.
QAction* QuilloryCommands::add(Command command, const QString& text, const QKeySequence& shortcut,
                               std::function<void()> run) {
    // Menus show the text as written: an "&" in it is a character; the mnemonic is marked apart.
    auto* action = new QAction(withMnemonic(text, mnemonicOf(command)), window_);
    action->setObjectName(commandName(command));
    action->setShortcut(shortcut);
    // The wrapper drops the checked flag that triggered carries. With this object as context, the
    // connection ends when it is destroyed.
    if (run) connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    // Being attached to the window as well as to a menu, the action keeps its shortcut working
    // while the menu bar is hidden.
    window_->addAction(action);
    // From here on action() finds it; for a command not yet added it returns null.
    actions_.insert(command, action);
    return action;
}

// Works everything out from the view model's current state, so it can run any number of times and
// in any order of changes. A disabled action ignores its shortcut too.
void QuilloryCommands::refreshEnabled() {
    const ContentViewModel& vm = *viewModel_;
    // While focus mode fills the window there is no main layout to show a sheet or the AI panel in:
    // the commands that would raise one wait until the writer leaves.
    const bool layoutShown = !vm.isFocusMode();
    for (Command command : {Command::newManuscript, Command::importLibrary, Command::globalSearchReplace,
                            Command::showAIPanel, Command::chat, Command::rewritePolish, Command::analysis,
                            Command::dialogueHelper, Command::draftChapter})
        action(command)->setEnabled(layoutShown);
    // With a manuscript selected in focus mode, the PDF export stays enabled while the export
    // sheet, which needs the main layout, does not.
    const bool hasManuscript = vm.selectedManuscript().has_value();
    action(Command::exportAsPDF)->setEnabled(hasManuscript);
    action(Command::exportOptions)->setEnabled(hasManuscript && layoutShown);
    // Needs a scene to write in, and is off while focus mode is already on.
    action(Command::focusMode)->setEnabled(vm.selectedScene().has_value() && layoutShown);
    action(Command::showAllBooks)->setChecked(vm.showAllBooks());
}

}  // namespace quillory

#include "moc_QuilloryCommands.cpp"
