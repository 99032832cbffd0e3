#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "Models/SceneComment.h"

class QTimer;

namespace quillory {

class RichTextEditor;

// The commands an editor's owner gives its text: what is selected, comment marks, a jump to a
// passage. Marks are display-only: they never reach the document, its undo history or the stored
// text. Every command does nothing once the editor is gone.
class RichTextController : public QObject {
    Q_OBJECT

  public:
    explicit RichTextController(RichTextEditor* editor, QObject* parent = nullptr);

    struct Selection {
        TextRange range;
        QString text;
    };
    // The selection in the plain text's positions with its characters; none when it is empty.
    std::optional<Selection> selectedPlainRange() const;

    // Replaces the comment marks: open ranges yellow, resolved ones grey drawn over them. A range that
    // runs past the text is skipped.
    void applyCommentHighlights(const QList<TextRange>& open, const QList<TextRange>& resolved);

    // The range cut to the text; when something is left, scrolls to it, selects it and flashes it.
    void scrollToAndSelect(TextRange range);

  private:
    QPointer<RichTextEditor> editor_;
    QTimer* flashEnd_;
};

}  // namespace quillory
