#pragma once

#include <QAbstractItemDelegate>
#include <QCache>
#include <QPixmap>
#include <functional>

#include "Models/Character.h"

namespace quillory {

class PortraitCache;

// A character's card in the gallery: the portrait (or a gradient with the initials) above the name,
// the role capsule, two lines of description and the first three traits. Hovered it lifts: larger,
// deeper shadow, gold outline. Names and descriptions are drawn as plain text, elided.
class CharacterCard : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    // `characterAt` gives the character of a card row (null for any other row).
    using CharacterAt = std::function<const Character*(const QModelIndex&)>;

    static constexpr int avatarHeight = 180;
    static constexpr double cornerRadius = 14;
    static constexpr double hoverScale = 1.015;

    CharacterCard(CharacterAt characterAt, PortraitCache& portraits, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A text cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Draws one card into `rect`; the grid, its benchmark and its pictures share it.
    // `hover` is how far it has risen into its hovered look, 0 to 1.
    void paintCard(QPainter* painter, const QRect& rect, const Character& character, qreal hover,
                   bool focused) const;
    // Every card has one height, so rows line up whatever each card holds.
    static int cardHeight();

  private:
    void paintAvatar(QPainter* painter, const QRectF& area, const Character& character) const;
    void paintInfo(QPainter* painter, const QRectF& area, const Character& character) const;

    CharacterAt characterAt_;
    PortraitCache& portraits_;
    mutable QCache<QString, QPixmap> pixmaps_;
};

}  // namespace quillory
