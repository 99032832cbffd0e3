#pragma once

#include <QList>
#include <QWidget>

#include "Models/Character.h"
#include "Models/Relationship.h"

namespace quillory {

class PictureView;

// The card about a character that opens over its name in the text: portrait or initials, name, role,
// description and relationships. A frameless tool window, 250 wide, as tall as its content. Every text
// on it is shown as plain text (names and descriptions may be imported or written by the AI).
class CharacterHoverPopover : public QWidget {
    Q_OBJECT

  public:
    static constexpr int cardWidth = 250;

    CharacterHoverPopover(Character character, QList<Relationship> relationships,
                          QList<Character> allCharacters, QWidget* parent = nullptr);

    const Character& character() const { return character_; }
    // The relationships in which the character is either side (none without an id).
    static QList<Relationship> relevantRelationships(const Character& character,
                                                     const QList<Relationship>& relationships);
    // The name of the relationship's other side, "Unknown" when no listed character has its id.
    static QString otherCharacterName(const Character& character, const Relationship& relationship,
                                      const QList<Character>& allCharacters);

    // Places the card above `anchor` (global coordinates), or below it when there is no room above,
    // kept on the anchor's screen.
    void showAbove(const QRect& anchor);

  Q_SIGNALS:
    // The card went away for a reason of its own: a click outside it, or it was hidden.
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildHeader();
    void fitHeight();

    Character character_;
    QList<Relationship> relationships_;
    QList<Character> allCharacters_;
};

}  // namespace quillory
