#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "Models/SceneComment.h"
#include "Views/Editor/DisplayLayer.h"
#include "Views/Editor/EditorPreferences.h"

class QLabel;
class QMenu;
class QTextDocument;
class QTimer;

namespace quillory {

namespace Motion {
class Animation;
}

class CharacterNameLinks;
class EditorArea;
class HoverableTextView;
class MarkupHighlighter;

// The surface scene text is written on. It shows the stored text given to `setStoredText` and
// answers every change of the writer's with the whole text in the stored form (`storedTextEdited`);
// the owner decides when to save it. A stored text it cannot read is shown read-only with a notice
// and is never answered, so it cannot be written over.
class RichTextEditor : public QWidget {
    Q_OBJECT

  public:
    // `viewModel` (may be null) supplies the names the editor marks; without it none are marked.
    explicit RichTextEditor(EditorArea* viewModel, QWidget* parent = nullptr);
    ~RichTextEditor() override;

    static QString unreadableNotice();

    // The bound text in: loaded unless it is the text this editor last answered.
    void setStoredText(const QString& stored);
    // Rich mode stores "RTF_BASE64:…"; plain mode passes the string through unchanged.
    void setRichText(bool rich);
    bool isRichText() const { return rich_; }
    // Point size of the base font of new text.
    void setFontSize(double points);
    double fontSize() const { return fontSize_; }
    // The base font's family, until the preferences are read again.
    void setFontFamily(const QString& family);
    void setTypewriterModeEnabled(bool enabled);
    bool isTypewriterModeEnabled() const { return typewriter_; }
    // Names are marked and open their cards while on; the next pass follows a change.
    void setCharacterHoverEnabled(bool enabled);
    bool isCharacterHoverEnabled() const { return characterHover_; }
    // Shows all text in `color` (the dark appearance's ink); the stored colours stay as they are.
    void setForcedTextColor(std::optional<QColor> color);
    std::optional<QColor> forcedTextColor() const { return display_->forcedColor(); }

    // The AI text actions: the selected text with an instruction, and a note to expand, each with the
    // range of the passage the reply is to replace (positions of the plain text).
    using AIEditAction =
        std::function<void(const QString& text, const QString& instruction, TextRange range)>;
    using AIExpandAction = std::function<void(const QString& note, TextRange passage)>;
    void setOnAIEdit(AIEditAction action) { onAIEdit_ = std::move(action); }
    void setOnAIExpand(AIExpandAction action) { onAIExpand_ = std::move(action); }
    const auto& onAIEdit() const { return onAIEdit_; }
    const auto& onAIExpand() const { return onAIExpand_; }

    // The standard menu of the text view for a point of its viewport, with "AI Magic Fix" while text
    // is selected, and first what the addition puts in for the text position clicked.
    QMenu* makeContextMenu(const QPoint& pos);
    using MenuAddition = std::function<void(QMenu& menu, int position)>;
    void setContextMenuAddition(MenuAddition addition) { menuAddition_ = std::move(addition); }
    // Sends the selection with `instruction` to the AI-edit action; nothing without a selection.
    void performAIAction(const QString& instruction);
    // Ctrl+Shift+E: selects the "++note++" passage around the caret and sends the note to the
    // AI-expand action; nothing outside every note.
    void expandNoteAtCaret();

    EditorArea* viewModel() const { return viewModel_; }
    CharacterNameLinks& nameLinks() const { return *names_; }
    HoverableTextView* textView() const { return view_; }
    // Display-only marks: extra selections by layer, and layout formats over the text.
    ExtraSelectionLayers& extraSelections() { return *selections_; }
    LayoutHighlighter& layoutFormats() { return *display_; }

    // True while the shown text is an unreadable stored text.
    bool isUnreadable() const { return unreadable_; }
    const EditorPreferences& preferences() const { return preferences_; }
    // Reads the preferences again and applies them to insets, substitution and new typing.
    void refreshPreferences();

  Q_SIGNALS:
    // The whole text in the stored form after each change the writer or a command made.
    void storedTextEdited(const QString& stored);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Insets, substitution and the typing's font and colour; then the typewriter scroll, a moment later.
    void updatePass();
    void load(const QString& stored);
    void loadPlain(const QString& stored);
    bool appendTail(const QTextDocument& next, const QString& nextStored);
    // Puts `document` (loaded and styled) in the view, keeping the selection where it still fits.
    void showDocument(std::unique_ptr<QTextDocument> document);
    void followDocument(QTextDocument* document);
    void setUnreadable(bool unreadable);
    void onContentsChange(int from, int removed, int added);
    void push(const QString& stored);
    void extendScrollRange();
    void applyTypewriterScroll();
    QFont baseFont() const;
    void applyBaseFont(QTextDocument& document) const;

    EditorArea* viewModel_;
    HoverableTextView* view_;
    QWidget* noticeBar_;
    QLabel* noticeIcon_;
    QLabel* notice_;
    std::unique_ptr<ExtraSelectionLayers> selections_;
    LayoutHighlighter* display_;
    CharacterNameLinks* names_;
    MarkupHighlighter* markup_ = nullptr;
    QTimer* typewriterTimer_;
    // The typewriter scroll in motion, from `scrollFrom_` to `scrollTo_`.
    Motion::Animation* scrollAnimation_;
    int scrollFrom_ = 0;
    int scrollTo_ = 0;

    EditorPreferences preferences_;
    bool rich_ = true;
    double fontSize_ = 14;
    bool typewriter_ = false;
    bool characterHover_ = true;
    AIEditAction onAIEdit_;
    AIExpandAction onAIExpand_;
    MenuAddition menuAddition_;

    std::optional<QString> lastPushedText_;
    // The stored form of what the view shows, when known: a load that would show the same keeps the
    // view, its selection and its undo history.
    std::optional<QString> shownText_;
    bool unreadable_ = false;
    bool loading_ = false;
    // Room above and below the text in typewriter scrolling; the scroll bar reaches into it.
    int verticalInset_ = 0;
    int naturalMaximum_ = 0;
    bool extendingRange_ = false;
};

}  // namespace quillory
