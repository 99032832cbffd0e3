#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

#include "Models/Character.h"
#include "Views/Components/Motion.h"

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

    // Whether the name's two lines under the avatar cut it short (it then shows whole on hover).
    static bool nameIsCut(const QString& name);
    // The colour of a role on the graph (the platform's named colours; gray without a role).
    static QColor roleColor(std::optional<CharacterRole> role);
    // The node's size: the name's two lines under the avatar.
    static QSize nodeSize();

    // How the avatar grows and its ring thickens when the pointer comes over it, and back.
    static Motion::Curve hoverCurve() { return Motion::spring(0.2, 0.825); }

    // Draws the node with its avatar centred on `avatarCentre`, `hover` of the way (0 to 1, a spring
    // may pass 1 a little) into its hovered look; copied from a picture kept for its looks and scale
    // unless `keepPicture` is false or it is between the two looks.
    // With a `backdrop`, the avatar's circle is filled with it first, hiding what lies under it. A
    // `stretch` other than 1 copies the picture kept at the painter's scale / `stretch`, stretched:
    // while the zoom moves, no node is drawn afresh at each step.
    static void paint(QPainter& painter, const QPointF& avatarCentre, const Character& character,
                      double hover, const std::optional<QColor>& colorOverride, PortraitCache& portraits,
                      bool keepPicture = true, const std::optional<QColor>& backdrop = std::nullopt,
                      double stretch = 1);
    // Drops the kept pictures (measuring a first drawing).
    static void forgetPictures();

    explicit CharacterNodeView(Character character, QWidget* parent = nullptr);

    const Character& character() const { return character_; }
    void setCharacter(Character character);
    // Springs into the hovered look and back.
    void setHovered(bool hovered);
    double hoverAmount() const { return hover_.value(); }
    void setColorOverride(std::optional<QColor> color);

    QSize sizeHint() const override { return nodeSize(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Character character_;
    bool hovered_ = false;
    Motion::Tween<double> hover_;
    std::optional<QColor> colorOverride_;
};

}  // namespace quillory
