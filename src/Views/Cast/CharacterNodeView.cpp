#include "Views/Cast/CharacterNodeView.h"

#include <QPainter>
#include <QPainterPath>

#include "App/Theme.h"
#include "Views/Components/CharacterInitials.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/TextLines.h"

namespace quillory {

namespace {

QFont nameFont() {
    return Theme::systemFont(11, QFont::Medium);
}

QFont initialsFont() {
    QFont f = Theme::systemFont(18, QFont::Bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

}  // namespace

QColor CharacterNodeView::roleColor(std::optional<CharacterRole> role) {
    using namespace Theme::SystemColors;
    if (!role) return gray.color();
    switch (*role) {
        case CharacterRole::protagonist:
            return blue.color();
        case CharacterRole::antagonist:
            return red.color();
        case CharacterRole::mainCharacter:
            return purple.color();
        case CharacterRole::supportingCharacter:
            return orange.color();
        case CharacterRole::minorCharacter:
            return green.color();
        case CharacterRole::background:
            return gray.color();
    }
    return gray.color();
}

QSize CharacterNodeView::nodeSize() {
    return {nameWidth, hoverMargin + avatarSize + nameSpacing + 2 * QFontMetrics(nameFont()).height()};
}

void CharacterNodeView::paint(QPainter& painter, const QPointF& avatarCentre, const Character& character,
                              bool hovered, const std::optional<QColor>& colorOverride,
                              PortraitCache& portraits) {
    const QColor color = colorOverride.value_or(roleColor(character.characterRole));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The name stays put while the avatar grows over it.
    painter.setPen(Theme::SystemColors::primary.color());
    drawTextLines(&painter,
                  {avatarCentre.x() - nameWidth / 2.0, avatarCentre.y() + avatarSize / 2.0 + nameSpacing},
                  nameWidth, character.name, nameFont(), 2, Qt::AlignHCenter);

    painter.translate(avatarCentre);
    if (hovered) painter.scale(hoverScale, hoverScale);
    const QRectF ring(-avatarSize / 2.0, -avatarSize / 2.0, avatarSize, avatarSize);
    const QRectF inner(-imageSize / 2.0, -imageSize / 2.0, imageSize, imageSize);

    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage portrait = portraits.portrait(character.image.value_or(QString()),
                                               QSize(imageSize, imageSize) * ratio * hoverScale);
    if (!portrait.isNull()) {
        QPainterPath circle;
        circle.addEllipse(inner);
        painter.save();
        painter.setClipPath(circle);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF shown = QSizeF(portrait.size()).scaled(inner.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF(-shown.width() / 2, -shown.height() / 2), shown), portrait);
        painter.restore();
    } else {
        QColor disc = color;
        disc.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(inner);
        painter.setPen(color);
        painter.setFont(initialsFont());
        painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, characterInitials(character.name));
    }
    painter.setPen(QPen(color, hovered ? 4 : 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.restore();
}

CharacterNodeView::CharacterNodeView(Character character, QWidget* parent)
    : QWidget(parent), character_(std::move(character)) {
    setFixedSize(nodeSize());
    setAccessibleName(character_.name);
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, this, [this](const QString& name) {
        if (character_.image == name) update();
    });
}

void CharacterNodeView::setCharacter(Character character) {
    character_ = std::move(character);
    setAccessibleName(character_.name);
    update();
}

void CharacterNodeView::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    update();
}

void CharacterNodeView::setColorOverride(std::optional<QColor> color) {
    colorOverride_ = std::move(color);
    update();
}

void CharacterNodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(width() / 2.0, hoverMargin + avatarSize / 2.0), character_, hovered_,
          colorOverride_, PortraitCache::shared());
}

}  // namespace quillory
