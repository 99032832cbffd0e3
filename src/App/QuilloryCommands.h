#pragma once

#include <QMap>
#include <QObject>
#include <functional>

class QAction;
class QMainWindow;

namespace quillory {

class ContentViewModel;

// The application's commands in the main window's menu bar: File, Edit, View and "AI Tools". One
// QAction per command; other controls with the same command (the chapter page's toolbar) add that
// action rather than making a second one, so a shortcut never belongs to two actions.
class QuilloryCommands : public QObject {
    Q_OBJECT

  public:
    enum class Command {
        newManuscript,
        newCharacter,
        exportAsPDF,
        exportOptions,
        importLibrary,
        settings,
        quit,
        undo,
        redo,
        cut,
        copy,
        paste,
        selectAll,
        globalSearchReplace,
        focusMode,
        showAllBooks,
        unhideAllBooks,
        showAIPanel,
        chat,
        rewritePolish,
        analysis,
        dialogueHelper,
        draftChapter,
        brainstormIdeas
    };

    // What the commands ask of the application beyond the view model.
    struct Hooks {
        std::function<void()> openBrainstorm;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    QuilloryCommands(ContentViewModel& viewModel, QMainWindow& window, Hooks hooks);

    QAction* action(Command command) const { return actions_.value(command); }

  private:
    QAction* add(Command command, const QString& text, const QKeySequence& shortcut,
                 std::function<void()> run);
    void refreshEnabled();

    ContentViewModel* viewModel_;
    QMainWindow* window_;
    Hooks hooks_;
    QMap<Command, QAction*> actions_;
};

}  // namespace quillory
