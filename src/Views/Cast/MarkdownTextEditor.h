#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "Models/SceneComment.h"

namespace quillory {

// A text and the selection to show in it after a toolbar action.
struct MarkdownEdit {
    QString text;
    TextRange range;
    bool operator==(const MarkdownEdit&) const = default;
};

// The Markdown toolbar's actions on (text, selection). A selection that does not fit the text (past
// its end, or an end inside a character of two code units) acts at the end of the text instead.
// Wraps the selected characters in `marker` ("**", "*", "~~"), keeping them selected; a caret ends
// between the markers. Markers already there are not looked for.
MarkdownEdit wrapSelection(const QString& text, TextRange range, const QString& marker);
// Puts `prefix` ("- ", "1. ") at the start of the line holding the selection's start; the selection
// stays on the same characters.
MarkdownEdit prependLine(const QString& text, TextRange range, const QString& prefix);

// The plain-text editor of a Markdown source: Georgia 14 (through the fonts table), ink, no
// background of its own, nothing substituted or styled. The owner keeps the text and the selection:
// `setText` and `setSelectedRange` show them (the selection clamped to the text) without echoing
// back; the author's edits come out through `textEdited` then `selectionEdited`. Pasted or dropped rich
// text arrives as the Markdown the toolbar writes for its bold, italic, struck-through runs and lists.
class MarkdownTextEditor : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit MarkdownTextEditor(const QString& text = QString(), QWidget* parent = nullptr);

    // The text with its line breaks as "\n" and every other character as typed (no-break spaces kept).
    QString toRawText() const;
    // Replaces the text only when it differs (compared after NFC normalisation), as one undoable edit.
    void setText(const QString& text);
    void setSelectedRange(TextRange range);
    TextRange selectedRange() const;

  Q_SIGNALS:
    void textEdited(const QString& text);
    void selectionEdited(TextRange range);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    bool syncing_ = false;
};

}  // namespace quillory
