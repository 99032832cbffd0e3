/*
 * Drives the main window's commands through menu actions, key presses and direct runs, then
 * compares the menus, the view model, stored rows and open windows with what is expected. The
 * tests build on ShellTest, which supplies the window, the view model and the database. Data or
 * settings meant for the first load are written before showLoaded. Changes that reach widgets
 * through the event queue need drainEvents before the widgets are checked.
 */
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include "Platform/UserDefaults.h"
#include "ShellFixture.h"
#include "Support/QtPrinters.h"

using namespace quillory;
using namespace quillory::test;

using CommandTest = ShellTest;

namespace {

// A menu item's text as the menu draws it: "&&" is one "&", a lone "&" marks the next letter.
QString drawn(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The increment steps past the marker, so the character after it is copied unchanged: "A
        // && B" gives "A & B" and "&File" gives "File". A lone "&" at the end has nothing after it
        // and is dropped.
        if (text[i] == u'&' && ++i == text.size()) break;
        out.append(text[i]);
    }
    return out;
}

}  // namespace

TEST_F(CommandTest, MenusHoldTheCommandsInOrderWithTheirKeys) {
    // The menus are flattened into one list, so a single comparison covers order, separators,
    // texts and keys. An item without a shortcut ends in a bare bar, as in "Chat|".
    QStringList shown;
    for (QAction* menuAction : window().menuBar()->actions()) {
        shown.append(QStringLiteral("# ") + drawn(menuAction->text()));
        for (QAction* item : menuAction->menu()->actions())
            shown.append(item->isSeparator() ? QStringLiteral("--")
                                             : drawn(item->text()) + u'|' + item->shortcut().toString());
    }
    // Undo and Redo are asked of Qt because their standard keys depend on the platform; Redo is
    // Ctrl+Y on some and Ctrl+Shift+Z on others.
    const QStringList expected = {
        "# File",
        "New Manuscript|Ctrl+N",
        "New Character|Ctrl+Shift+N",
        "--",
        "Export as PDF…|Ctrl+Shift+E",
        "Export…|",
        "Import Library…|Ctrl+Shift+I",
        "--",
        "Settings…|Ctrl+,",
        "--",
        "Quit|Ctrl+Q",
        "# Edit",
        "Undo|" + QKeySequence(QKeySequence::Undo).toString(),
        "Redo|" + QKeySequence(QKeySequence::Redo).toString(),
        "--",
        "Cut|Ctrl+X",
        "Copy|Ctrl+C",
        "Paste|Ctrl+V",
        "Select All|Ctrl+A",
        "--",
        "Global Search & Replace...|Ctrl+Shift+F",
        "# View",
        "Focus Mode|Ctrl+Alt+F",
        "--",
        "Show All Books|",
        "Unhide All Books|Ctrl+Alt+U",
        "# AI Tools",
        "Show AI Panel|Ctrl+Alt+I",
        "--",
        "Chat|",
        "Rewrite & Polish|",
        "Analysis|",
        "Dialogue Helper|",
        "Draft Chapter with AI|Ctrl+Shift+D",
        "--",
        "Brainstorm Ideas|Ctrl+Shift+B",
    };
    EXPECT_EQ(shown, expected);
    // One action per key in the window.
    QStringList keys;
    for (QAction* a : window().actions())
        if (!a->shortcut().isEmpty()) keys.append(a->shortcut().toString());
    // The set drops repeats, so its size falls below the list's when two actions share a key. Qt
    // treats a key shared by two enabled actions as ambiguous and triggers neither.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

TEST_F(CommandTest, EnabledStatesFollowTheSelectionAndFocusMode) {
    showLoaded();
    EXPECT_FALSE(action(Command::exportAsPDF)->isEnabled());
    EXPECT_FALSE(action(Command::exportOptions)->isEnabled());
    EXPECT_FALSE(action(Command::focusMode)->isEnabled());
    EXPECT_TRUE(action(Command::importLibrary)->isEnabled());

    // The keys of disabled commands do nothing.
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    drainEvents();
    EXPECT_FALSE(vm().isFocusMode());

    // The books arrive after the window has loaded, so the load is run again. The ASSERT then
    // stops the test if no scene is selected, since the enabled states below depend on one.
    addBooks();
    vm().loadInitialDataNow();
    drainEvents();
    ASSERT_TRUE(vm().selectedScene());
    EXPECT_TRUE(action(Command::exportAsPDF)->isEnabled());
    EXPECT_TRUE(action(Command::exportOptions)->isEnabled());
    EXPECT_TRUE(action(Command::focusMode)->isEnabled());

    run(Command::focusMode);
    EXPECT_TRUE(vm().isFocusMode());
    // Focus mode fills the window: what would need the main layout waits.
    for (Command c : {Command::newManuscript, Command::exportOptions, Command::importLibrary,
                      Command::globalSearchReplace, Command::focusMode, Command::showAIPanel, Command::chat,
                      Command::draftChapter})
        EXPECT_FALSE(action(c)->isEnabled()) << action(c)->text().toStdString();
    // These stay available in focus mode. The focusMode command is in the disabled list above, so
    // it cannot be used to leave the mode it entered.
    for (Command c : {Command::newCharacter, Command::exportAsPDF, Command::brainstormIdeas,
                      Command::settings, Command::quit})
        EXPECT_TRUE(action(c)->isEnabled()) << action(c)->text().toStdString();
}

TEST_F(CommandTest, NewCharacterStoresOneAndChangesNoSelection) {
    addBooks();
    showLoaded();
    // The section and scene are fixed before the command runs, so a command that jumped to the new
    // character would show up in the comparisons below.
    vm().setMiddleSection(Section::outline);
    const auto scene = vm().selectedScene();
    run(Command::newCharacter);
    const QList<Character> stored = db.fetchCharacters();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("New Character"));
    EXPECT_EQ(stored[0].description, QString());
    EXPECT_EQ(vm().middleSection(), Section::outline);
    EXPECT_EQ(vm().selectedScene(), scene);
    EXPECT_FALSE(vm().cast().selectedCharacterId());
}

TEST_F(CommandTest, ModeCommandsToggleThePanelForTheirMode) {
    using Mode = ContentViewModel::AIPanelMode;
    // A mode command hides the panel only when it is already shown in that command's mode;
    // otherwise it shows the panel and switches to its mode. With analysis shown, chat keeps the
    // panel open and changes the mode; with chat shown, it closes the panel. showAIPanel flips
    // visibility and leaves the mode alone.
    const struct {
        bool shown;
        Mode showing;
        Command command;
        bool shownAfter;
        Mode modeAfter;
    } cases[] = {
        {false, Mode::analysis, Command::chat, true, Mode::chat},
        {true, Mode::chat, Command::chat, false, Mode::chat},
        {true, Mode::analysis, Command::chat, true, Mode::chat},
        {false, Mode::chat, Command::rewritePolish, true, Mode::assistant},
        {true, Mode::chat, Command::dialogueHelper, true, Mode::dialogue},
        {false, Mode::chat, Command::draftChapter, true, Mode::draft},
        {true, Mode::draft, Command::draftChapter, false, Mode::draft},
        {true, Mode::feedback, Command::showAIPanel, false, Mode::feedback},
        {false, Mode::feedback, Command::showAIPanel, true, Mode::feedback},
    };
    for (const auto& c : cases) {
        // The rows share one window, so both values are set anew; otherwise a row would start from
        // the state the previous one left.
        vm().setShowAIPanel(c.shown);
        vm().setAiPanelMode(c.showing);
        run(c.command);
        EXPECT_EQ(vm().showAIPanel(), c.shownAfter) << action(c.command)->text().toStdString();
        EXPECT_EQ(vm().aiPanelMode(), c.modeAfter) << action(c.command)->text().toStdString();
    }
}

TEST_F(CommandTest, BooksVisibilityCommands) {
    UserDefaults::standard().set(ContentViewModel::hiddenKey, QVariantList{3, 4});
    showLoaded();
    // Confirms that both ids reached the view model. Without this, the empty list after the key
    // press could pass with nothing unhidden.
    ASSERT_EQ(vm().hiddenManuscriptIDs().size(), 2);
    press(&window(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(vm().hiddenManuscriptIDs().isEmpty());
    // The key has to remain with an empty list stored under it. It is checked separately because a
    // missing key could also read as an empty list.
    EXPECT_TRUE(UserDefaults::standard().contains(ContentViewModel::hiddenKey));
    EXPECT_TRUE(UserDefaults::standard().object(ContentViewModel::hiddenKey).toList().isEmpty());

    run(Command::showAllBooks);
    EXPECT_TRUE(vm().showAllBooks());
    vm().setShowAllBooks(false);  // the sidebar's own toggle
    drainEvents();
    // The flag was changed in the view model and not through the action, so the menu's check mark
    // has to follow the model.
    EXPECT_FALSE(action(Command::showAllBooks)->isChecked());
}

TEST_F(CommandTest, BrainstormIdeasTwiceShowsOneWindowThatClosingDiscards) {
    showLoaded();
    press(&window(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    // QPointer turns null when the widget is destroyed, which lets the test tell a deleted window
    // from one merely hidden.
    QPointer<QWidget> first = app.brainstormWindow();
    ASSERT_TRUE(first);
    run(Command::brainstormIdeas);
    EXPECT_EQ(app.brainstormWindow(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Brainstorming Partner"));
    int windows = 0;
    // Counting top-level widgets by name also finds a second window that brainstormWindow() would
    // not return.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("brainstorm")) ++windows;
    EXPECT_EQ(windows, 1);

    // Its ideas go with it: the next opening starts empty.
    first->close();
    drainEvents();
    // A widget released with deleteLater goes only when its DeferredDelete event is delivered, and
    // plain event processing at this level does not deliver it. Asking for that event type does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(app.brainstormWindow());
    run(Command::brainstormIdeas);
    ASSERT_TRUE(app.brainstormWindow());
    EXPECT_TRUE(app.brainstormWindow()->isVisible());
}

// The Edit commands with a button holding the keyboard do nothing, and say nothing in the log.
TEST_F(CommandTest, TextCommandsOnAControlWithoutTextAreQuiet) {
    showLoaded();
    auto* button = new QPushButton(QStringLiteral("Plain"), &window());
    button->show();
    button->setFocus();
    drainEvents();
    // If the focus were elsewhere, the commands below would not be tested against a control
    // without text.
    ASSERT_EQ(QApplication::focusWidget(), button);
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture; it
    // reaches the list because the list is static. A static outlives the test, hence the clear for
    // repeated runs.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged << message; });
    for (Command command : {Command::undo, Command::redo, Command::cut, Command::copy, Command::selectAll})
        run(command);
    // The earlier handler goes back before the check, so later messages are no longer collected
    // here.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    delete button;
}
