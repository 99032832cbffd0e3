#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <functional>
#include <optional>

#include "Models/SceneComment.h"

class QMenu;
class QTimer;

namespace quillory {

class RichTextEditor;
class SpellChecker;
class SpellingMarks;

// The commands an editor's owner gives its text: formatting, what is selected, comment marks, a jump
// to a passage, spelling marks. A change of the text is one undo step and is answered once as the
// editor's stored text, like typing; a change of only the typing format is not. Marks are
// display-only: they never reach the document, its undo history or the stored text. Every command
// does nothing once the editor is gone.
class RichTextController : public QObject {
    Q_OBJECT

  public:
    explicit RichTextController(RichTextEditor* editor, QObject* parent = nullptr);

    // Each run of the selection is flipped on its own: a partly bold selection becomes bold where it
    // was plain and plain where it was bold. Without a selection, the typing format.
    void toggleBold();
    void toggleItalic();
    // No underline (or a spelling mark) becomes a single line; any other underline becomes none.
    void toggleUnderline();
    void toggleStrikethrough();
    // The paragraphs the selection touches, or the caret's paragraph: one click never re-aligns a
    // whole scene.
    void align(Qt::Alignment alignment);
    // Level 1, 2 or 3: 24, 20 or 18 points, the size only.
    void heading(int level);
    // The size of a heading of `level`; 0 for a level the editor has none of.
    static double headingSize(int level);
    void applyFontSize(double points);
    // The typing format, every run of the whole text and the editor's base font. Families of the
    // fonts table ("System" included) are set by name, as a load sets them; a family neither the
    // table nor the system knows changes nothing.
    void applyFontFamily(const QString& family);
    // Gives every paragraph the stored line height, first-line indent and space after, as a load
    // gives them, in one step (the editor then shows a changed preference at once).
    void applyProseStyle();
    // Types "• " or "1. " in place of the selection, as typing would.
    void toggleBulletedList();
    void toggleNumberedList();

    // Marks the words the dictionary does not know with a wavy red line while on. Without an
    // installed dictionary it marks nothing. The application's dictionary is read on a worker the
    // first time spelling is on; the marks follow once it is read.
    void applySpellCheck(bool enabled);
    bool isSpellCheckOn() const { return spellCheckOn_; }
    bool isSpellCheckAvailable() const;
    // Why spelling cannot be on (noDictionaryNotice or unreadableDictionaryNotice); empty when it can.
    QString spellingProblem() const;
    // The spelling switch's tooltip when no dictionary is installed.
    static QString noDictionaryNotice();
    static QString unreadableDictionaryNotice();
    // The marks of the editor's text; null until spelling was first on.
    SpellingMarks* spellingMarks() const;
    // The dictionary to use in place of the application's (tests).
    void setSpellChecker(SpellChecker* checker);
    // The cast's and places' names: their words are not marked.
    void setKnownNames(const QStringList& names);
    // While spelling is marked and the word at `position` is marked: its suggestions (each replaces
    // the word in one undo step), "Ignore Spelling" and "Add to Dictionary", before the menu's entries.
    void addSpellingEntries(QMenu& menu, int position);

    struct Selection {
        TextRange range;
        QString text;
    };
    // The selection in the plain text's positions with its characters; none when it is empty.
    std::optional<Selection> selectedPlainRange() const;

    // Replaces the comment marks: open ranges yellow, resolved ones grey drawn over them. A range that
    // runs past the text is skipped.
    void applyCommentHighlights(const QList<TextRange>& open, const QList<TextRange>& resolved);

    // Puts `text` in place of `range` (plain-text positions) as plain text in the format of the
    // range's first character: one undo step, answered like typing. False when the editor is gone or
    // read-only, or the range runs past the text.
    bool replaceRange(TextRange range, const QString& text);

    // The range cut to the text; when something is left, scrolls to it, selects it and flashes it.
    void scrollToAndSelect(TextRange range);

  private:
    // `change` gives the format a run (or the typing format, without a selection) gets, given its
    // own with the base font's values filled in.
    using Change = std::function<QTextCharFormat(const QTextCharFormat& effective)>;
    void changeRuns(const Change& change);
    bool isWritable() const;
    void type(const QString& text);
    void startMarks();
    // The dictionary in use: the one set for tests, else the application's once read (null before).
    SpellChecker* checker() const;
    // Marks the text again after the words counted as right changed.
    void remark();

    QPointer<RichTextEditor> editor_;
    QTimer* flashEnd_;
    SpellChecker* spellChecker_ = nullptr;
    QPointer<SpellingMarks> marks_;
    // Kept here: the application's dictionary may be read after the names arrive.
    QStringList knownNames_;
    bool spellCheckOn_ = false;
};

}  // namespace quillory
