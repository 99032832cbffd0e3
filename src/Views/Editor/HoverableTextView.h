#pragma once

#include <QRect>
#include <QTextEdit>
#include <functional>
#include <optional>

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

    void setSmartSubstitution(bool quotes, bool dashes);
    // Room left and right of the text column.
    void setHorizontalInset(int inset);
    int horizontalInset() const { return horizontalInset_; }

    // A pasted rich text reduced to what the stored form carries: characters, family, size, bold,
    // italic, underline, strike-through, colours and alignment. Images are dropped; tables, links and
    // lists become their text (list items keep their marker as text).
    static QTextDocumentFragment storableFragment(const QString& html);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    // Inserts typed text as one undo step with the typing before it, substituting as the writer chose.
    void type(QChar typed);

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
