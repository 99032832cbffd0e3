#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Models/Scene.h"
#include "Models/SceneComment.h"

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace quillory {

class EditorArea;

// The inspector's section label: small, semibold, upper-cased, in sepia.
QLabel* inspectorLabel(const QString& text, QWidget* parent = nullptr);

// The comment list of one scene: open comments by place, then the resolved ones behind a collapsed
// disclosure. A row's passage is found again in the text as the editor shows it, each time it is
// drawn or tapped, so a tap selects the passage where it is now.
class SceneCommentsView : public QWidget {
    Q_OBJECT

  public:
    // The scene's current plain text (the editor's, when it has one).
    using PlainText = std::function<QString()>;
    SceneCommentsView(EditorArea& viewModel, Scene scene, PlainText plainText, QWidget* parent = nullptr);
    ~SceneCommentsView() override;

    // Another value of the scene; another scene's comments are loaded.
    void setScene(Scene scene);
    // The text changed: rows find their passages again shortly after.
    void textEdited();
    // Finds every row's passage again now.
    void refreshAnchors();
    // The row's context menu ("Edit Note", "Mark Resolved"/"Reopen", "Delete").
    std::unique_ptr<QMenu> menuFor(const SceneComment& comment);
    // Taps the row: asks the editor to select its passage when it still exists.
    void tap(const SceneComment& comment);
    std::optional<qint64> editingId() const { return editingId_; }
    // Opens the comment's note for writing, the caret in it, as soon as the list holds it.
    void editComment(qint64 commentId);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    class Row;
    void load();
    void rebuild();
    QWidget* buildRow(const SceneComment& comment);
    void editNote(const SceneComment& comment);
    // Stores the note's text; when the library refuses it, the note stays open with that text.
    void storeNote(const SceneComment& comment, const QString& body);
    // The refused note goes to the editor area's keeping, or comes back from it for this scene.
    void keepRefusedNote();
    void takeRefusedNote();
    void editPending();
    // The rows as drawn, top to bottom (the resolved ones while shown).
    QList<Row*> shownRows() const;
    // Gives the keyboard to the comment's row, else to the row drawn at `place`, else the nearest.
    void keepKeyboardAt(std::optional<qint64> commentId, int place);

    EditorArea& viewModel_;
    Scene scene_;
    PlainText plainText_;
    std::optional<qint64> loadedFor_;
    std::optional<qint64> editingId_;
    std::optional<qint64> pendingEdit_;
    QString draft_;
    // The comment whose note the library refused, open again with `draft_` until stored or cancelled.
    std::optional<SceneComment> refused_;
    bool resolvedExpanded_ = false;

    QLabel* openCount_;
    QLabel* hint_;
    QWidget* openRows_;
    QToolButton* disclosure_;
    QWidget* resolvedRows_;
    QList<Row*> rows_;
    QTimer* anchorTimer_;
};

}  // namespace quillory
