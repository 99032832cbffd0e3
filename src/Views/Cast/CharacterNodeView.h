#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

#include "Models/Character.h"

namespace quillory {

class PortraitCache;

// A character as a round node: a ring in the role's colour (or the override), the portrait or the
// initials inside, the name beneath. The graph draws nodes with paint(); the focus chart places them
// as widgets.
class CharacterNodeView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int avatarSize = 80;
    static constexpr int imageSize = 74;
    static constexpr int nameWidth = 96;
    static constexpr int nameSpacing = 6;
    static constexpr double hoverScale = 1.12;
    // Room above the avatar for its hovered size.
    static constexpr int hoverMargin = 7;

    // The colour of a role on the graph (the platform's named colours; gray without a role).
    static QColor roleColor(std::optional<CharacterRole> role);
    // The node's size: the name's two lines under the avatar.
    static QSize nodeSize();

    // Draws the node with its avatar centred on `avatarCentre`, copied from a picture kept for its
    // looks and scale unless `keepPicture` is false.
    static void paint(QPainter& painter, const QPointF& avatarCentre, const Character& character,
                      bool hovered, const std::optional<QColor>& colorOverride, PortraitCache& portraits,
                      bool keepPicture = true);
    // Drops the kept pictures (measuring a first drawing).
    static void forgetPictures();

    explicit CharacterNodeView(Character character, QWidget* parent = nullptr);

    const Character& character() const { return character_; }
    void setCharacter(Character character);
    void setHovered(bool hovered);
    void setColorOverride(std::optional<QColor> color);

    QSize sizeHint() const override { return nodeSize(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Character character_;
    bool hovered_ = false;
    std::optional<QColor> colorOverride_;
};

}  // namespace quillory
