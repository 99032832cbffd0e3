#pragma once

#include <QFuture>
#include <QPointer>
#include <QTime>
#include <QWidget>
#include <optional>

#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/ParagraphWordCounts.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace quillory {

class EditorArea;
class FormattingBar;
class HeaderChip;
class RewriteOriginalPane;
class RewriteStatusBar;
class RichTextController;
class RichTextEditor;
class SceneEditSession;
class SceneInspectorView;
class SlideSlot;

// The editor of one scene: its header (title, live word count, point of view, save state), the text
// and, beside it, the inspector or the frozen original of a rewrite. The chapter page builds one per
// scene id and hands it every new value of that scene; before it discards the editor it asks it to
// store the text it has not saved yet. Typing goes to the store through a SceneEditSession.
class SceneEditorView : public QWidget {
    Q_OBJECT

  public:
    SceneEditorView(EditorArea& viewModel, Scene scene, QWidget* parent = nullptr);
    ~SceneEditorView() override;

    const Scene& scene() const { return scene_; }
    // A new value of the same scene (the same id); the text shown is left as it is.
    void setScene(Scene scene);
    // Stores the text typed since the last save, at once (also after a failed save).
    void flushSave();

    // The view model's copy of this scene when it is the selected one, else the value given.
    Scene liveScene() const;
    // liveScene() holding the text as shown.
    Scene draftScene() const;
    qint64 currentWordCount() const { return wordCount_; }
    QString currentPOVName() const;
    const std::optional<qint64>& selectedPOVId() const { return selectedPOVId_; }

    // Makes `characterId` (none: no one) the scene's point of view; only that field is stored.
    void savePOV(std::optional<qint64> characterId);
    // A comment on the selected text, then the inspector; nothing without a selection.
    void addCommentOnSelection();
    void refreshCommentHighlights();
    // How far the save state's latest words have faded in over the ones before, 0 to 1.
    double saveStateShown() const;

    // How the save indicator names a time: hour and minute in the user's locale.
    static QString hourAndMinute(QTime time);

    // "Comment" and "Rewrite Chapter", for the window's tool bar.
    QList<QAction*> toolbarActions() const;
    SceneEditSession& session() const { return *session_; }
    RichTextEditor* editor() const { return editor_; }
    RichTextController& controller() const { return *controller_; }
    FormattingBar& formattingBar() const { return *formattingBar_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* buildHeader();
    void buildEditorArea();
    void onEdited(const QString& stored);
    void refreshHeader();
    void refreshSaveState();
    void rebuildPOVMenu();
    void followStoredScene();
    void refreshBody();
    void refreshInspector();
    void refreshRewriteAction();
    void focusPendingComment();
    void selectPendingHighlight();
    void passNamesToSpelling();
    void applySpellingPreference();
    void countWords();
    void applyColors();
    // The AI's reply in place of the passage it was asked about, where that passage is now.
    void replacePassage(QFuture<QString> reply, TextRange range, const QString& expected);

    EditorArea& viewModel_;
    Scene scene_;
    std::optional<qint64> selectedPOVId_;
    // The stored scene's point of view and rewrite baseline as last seen, to act on their changes only.
    std::optional<qint64> storedPOVId_;
    std::optional<qint64> storedBaselineId_;
    qint64 wordCount_ = 0;
    ParagraphWordCounts paragraphWords_;

    SceneEditSession* session_;
    std::optional<MessageBar::Scope> savingScope_;
    RichTextEditor* editor_;
    RichTextController* controller_;

    QWidget* header_;
    QLabel* title_;
    QLabel* words_;
    HeaderChip* pov_;
    QMenu* povMenu_;
    QPointer<QAction> povCurrent_;  // the menu's entry of the scene's point of view
    HeaderChip* save_;
    FormattingBar* formattingBar_;
    QWidget* divider_;
    QVBoxLayout* body_;
    QWidget* editorArea_;
    QHBoxLayout* editorRow_;
    QWidget* inspectorDivider_ = nullptr;
    QPointer<SceneInspectorView> inspector_;
    // The inspector slides in and out within this column.
    SlideSlot* inspectorSlot_ = nullptr;
    QPointer<QWidget> rewriteBox_;
    // A rewrite started here: the writer goes on in the draft once its layout is built.
    bool enterDraft_ = false;
    QPointer<RewriteStatusBar> rewriteStatus_;
    QPointer<RewriteOriginalPane> rewriteOriginal_;

    QAction* saveAction_;
    QAction* commentAction_;
    QAction* rewriteAction_;
};

}  // namespace quillory
