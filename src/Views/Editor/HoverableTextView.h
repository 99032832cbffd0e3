#pragma once

#include <QRect>
#include <QTextEdit>
#include <functional>
#include <optional>

#include "Views/Editor/CharacterNames.h"

class QMenu;
class QMimeData;
class QTextDocumentFragment;

namespace quillory {

// The text view of the rich-text editor: typing with the writer's typographic substitutions, and
// pasting only what the stored scene text can carry.
class HoverableTextView : public QTextEdit {
    Q_OBJECT

  public:
    explicit HoverableTextView(QWidget* parent = nullptr);

    // Called with the character whose name is under the mouse (none when it leaves a name) and the
    // name's rectangle in the viewport.
    std::function<void(std::optional<qint64> characterId, std::optional<QRect> rect)> onHoverCharacter;
    // The name mark holding the character at a position, for the hover report.
    std::function<std::optional<NameMark>(int position)> nameAt;
    // Builds the context menu for a point in the viewport (none: the standard menu).
    std::function<QMenu*(const QPoint& pos)> contextMenuMaker;
    // Ctrl+Shift+E, taken before any shortcut of the window.
    std::function<void()> onExpandKey;

    // The character under a point of the viewport: none off the text.
    std::optional<int> characterAt(const QPointF& pos) const;
    // Reports to onHoverCharacter what lies under a point of the viewport.
    void reportHover(const QPointF& pos);
    static bool isExpandKey(const QKeyEvent& event);

    void setSmartSubstitution(bool quotes, bool dashes);
    // Room left and right of the text column. However narrow the column, the text keeps clear of the
    // focus ring drawn inside the view's edge (two pixels, a gap of two) by a few pixels more.
    void setHorizontalInset(int inset);
    static constexpr int kRingRoom = 4;
    int horizontalInset() const { return horizontalInset_; }
    int sideMargin() const { return viewportMargins().left(); }

    // Ranges underlined with a dotted line of their format's underline colour, drawn by the view under
    // each line's baseline: Qt draws an extra selection's underline clipped to its line, which loses it
    // under a script whose font sets the underline lower (Devanagari).
    void setDottedUnderlines(QList<QTextEdit::ExtraSelection> ranges);

    // Where a pasted rich text comes from: a rich-text editor (this one among them) or a page of
    // another program, whose colours, sizes and missing families are not kept.
    enum class PasteSource { richTextEditor, otherApplication };

    // A pasted rich text reduced to what the stored form carries: characters, family, size, bold,
    // italic, underline, strike-through, colours and alignment. Images are dropped; tables, links and
    // lists become their text (list items keep their marker as text).
    static QTextDocumentFragment storableFragment(const QString& html,
                                                  PasteSource from = PasteSource::richTextEditor);

  protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Inserts typed text as one undo step with the typing before it, substituting as the writer chose.
    void type(QChar typed);

    void paintDottedUnderlines(const QRect& area);

    QList<QTextEdit::ExtraSelection> dottedUnderlines_;
    int horizontalInset_ = 0;
    bool smartQuotes_ = true;
    bool smartDashes_ = true;
    // The end of the last typing and the count of document changes after it: typing continues the
    // same undo step only when nothing else changed the text or moved the caret in between.
    int typingEnd_ = -1;
    quint64 typingChanges_ = 0;
    quint64 changes_ = 0;
};

}  // namespace quillory
