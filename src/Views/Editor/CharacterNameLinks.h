#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

#include "Views/Editor/CharacterNames.h"

class QTimer;

namespace quillory {

class CharacterHoverPopover;
class EditorArea;
class RichTextEditor;

// The names of the view model's characters in an editor's text: marked with a dotted grey underline
// (display only) 0.3 s after the last change or load, and a card about the character while the
// mouse rests on one. Without a view model nothing is marked. The marks are the editor's name-link
// layer of extra selections, whose cursors follow edits until the next pass.
class CharacterNameLinks : public QObject {
    Q_OBJECT

  public:
    static constexpr int passDelayMs = 300;

    CharacterNameLinks(RichTextEditor& editor, EditorArea* viewModel);
    ~CharacterNameLinks() override;

    // Restarts the wait before the next pass.
    void schedule();
    QTimer& passTimer() const { return *passTimer_; }
    // Replaces the marks: none while character hover is off.
    void runPass();

    // The marks as they stand now, in text order.
    QList<NameMark> marks() const;
    // The mark holding the character at `position`.
    std::optional<NameMark> markAt(int position) const;

    // What the mouse reports: the character whose name it is on (none when off every name) and the
    // name's rectangle in the text view's viewport.
    void handleHover(std::optional<qint64> characterId, std::optional<QRect> rect);
    const std::optional<qint64>& hoveredId() const { return hoveredId_; }
    CharacterHoverPopover* card() const;

  private:
    void openCard(const Character& character, const QRect& rect);
    void closeCard();

    RichTextEditor& editor_;
    EditorArea* viewModel_;
    QTimer* passTimer_;
    std::optional<qint64> hoveredId_;
    QPointer<CharacterHoverPopover> card_;
};

}  // namespace quillory
