#include "Views/Cast/CharacterNodeView.h"

#include <QCache>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Views/Components/CharacterInitials.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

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

bool CharacterNodeView::nameIsCut(const QString& name) {
    return textLineCount(name, nameFont(), nameWidth, 3) > 2;
}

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
    // Two lines of a name in any script: a Thai or Devanagari line stands taller than a Latin one.
    static const int lines =
        int(std::ceil(2 * std::max<qreal>(QFontMetrics(nameFont()).height(),
                                          oneLineHeight(QStringLiteral("Ág ปฏู ठ्ठ 王"), nameFont()))));
    return {nameWidth, hoverMargin + avatarSize + nameSpacing + lines};
}

namespace {

// Draws the node as it looks; paint() copies it from a kept picture.
void drawNode(QPainter& painter, const QPointF& avatarCentre, const Character& character, double hover,
              const QColor& color, const QImage& portrait, const std::optional<QColor>& backdrop) {
    using Node = CharacterNodeView;
    constexpr int avatarSize = Node::avatarSize;
    constexpr int imageSize = Node::imageSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The name stays put while the avatar grows over it.
    const QPointF nameAt(avatarCentre.x() - Node::nameWidth / 2.0,
                         avatarCentre.y() + avatarSize / 2.0 + Node::nameSpacing);
    if (backdrop) {
        // The lines passing under the node stop at its name as at its avatar: none runs through a word.
        painter.setPen(Qt::NoPen);
        painter.setBrush(*backdrop);
        for (const QRectF& line :
             textLineBoxes(character.name, nameFont(), Node::nameWidth, 2, Qt::AlignHCenter)) {
            const QRectF plate = line.translated(nameAt).adjusted(-3, 0, 3, 0);
            InkAreas::cover(painter, plate);
            painter.drawRoundedRect(plate, 3, 3);
        }
    }
    painter.setPen(Theme::SystemColors::primary.color());
    drawTextLines(&painter, nameAt, Node::nameWidth, character.name, nameFont(), 2, Qt::AlignHCenter);

    painter.translate(avatarCentre);
    if (backdrop) {
        InkAreas::cover(painter, QRectF(-avatarSize / 2.0, -avatarSize / 2.0, avatarSize, avatarSize));
        painter.setPen(Qt::NoPen);
        painter.setBrush(*backdrop);
        painter.drawEllipse(QPointF(), avatarSize / 2.0, avatarSize / 2.0);
    }
    if (hover != 0) {
        const double scale = Motion::mix(1.0, Node::hoverScale, hover);
        painter.scale(scale, scale);
    }
    const QRectF ring(-avatarSize / 2.0, -avatarSize / 2.0, avatarSize, avatarSize);
    const QRectF inner(-imageSize / 2.0, -imageSize / 2.0, imageSize, imageSize);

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
        // A generated or stored colour may be too pale or too dark for its initials: those then take
        // ink or paper; the colour itself stays on the ring and disc.
        const QColor under = paintedOver(disc, Theme::Colors::vellum.color());
        // Large text at the graph's zoom; at a smaller scale (the focus header's) the body floor.
        const double scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
        painter.setPen(Theme::Colors::ownOrTextOn(color, under,
                                                  QFontInfo(initialsFont()).pixelSize() * scale >= 14
                                                      ? Theme::kGlyphContrast
                                                      : Theme::kBodyTextContrast));
        painter.setFont(initialsFont());
        QRectF inked;
        painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, characterInitials(character.name),
                         &inked);
        InkAreas::note(painter, inked, characterInitials(character.name));
    }
    painter.setPen(QPen(color, Motion::mix(3.0, 4.0, hover)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.restore();
}

// Kept pictures of nodes, by everything that shows in one. A graph of hundreds of characters is
// drawn again on every hover and zoom step; laying out each name every time would cost most of it.
QCache<QString, QImage>& nodePictures() {
    static QCache<QString, QImage> cache(48 * 1024 * 1024);
    return cache;
}

}  // namespace

void CharacterNodeView::forgetPictures() {
    nodePictures().clear();
}

void CharacterNodeView::paint(QPainter& painter, const QPointF& avatarCentre, const Character& character,
                              double hover, const std::optional<QColor>& colorOverride,
                              PortraitCache& portraits, bool keepPicture,
                              const std::optional<QColor>& backdrop, double stretch) {
    const QColor color = colorOverride.value_or(roleColor(character.characterRole));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage portrait = portraits.portrait(character.image.value_or(QString()),
                                               QSize(imageSize, imageSize) * ratio * hoverScale);
    const QTransform& transform = painter.transform();
    // Between the two looks a node is drawn afresh: only the one or two the pointer just crossed are.
    // A check reading the painted texts needs them painted on the widget, not copied.
    if (!keepPicture || (hover != 0 && hover != 1) || InkAreas::recording())
        return drawNode(painter, avatarCentre, character, hover, color, portrait, backdrop);
    // Only a plain scale and shift can be copied pixel for pixel.
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0)
        return drawNode(painter, avatarCentre, character, hover, color, portrait, backdrop);

    const double shown = transform.m11();
    const double scale = stretch > 0 ? shown / stretch : shown;  // the picture's
    const QColor text = Theme::SystemColors::primary.color();
    const QString key = character.name + u'\x1f' + QString::number(color.rgba(), 16) + u'\x1f' +
                        QString::number(text.rgba(), 16) + u'\x1f' +
                        (backdrop ? QString::number(backdrop->rgba(), 16) : QString()) + u'\x1f' +
                        QString::number(portrait.cacheKey()) + u'\x1f' +
                        QString::number(scale * ratio, 'g', 6) + (hover == 1 ? u'h' : u'n');
    // The node's reach around its avatar centre: the grown ring above, two name lines below.
    const double halfWidth = std::ceil(std::max(nameWidth / 2.0, avatarSize / 2.0 * hoverScale + 3));
    const double top = std::ceil(avatarSize / 2.0 * hoverScale + 3);
    // Lines of a taller script stand taller than the Latin font's: the name's own height, not the font's.
    const double nameHeight = std::max<double>(textLinesHeight(character.name, nameFont(), nameWidth, 2),
                                               nodeSize().height() - hoverMargin - avatarSize - nameSpacing);
    const double bottom = std::ceil(avatarSize / 2.0 + nameSpacing + nameHeight + 2);
    const QRectF reach(-halfWidth, -top, 2 * halfWidth, top + bottom);

    const QPointF at = transform.map(avatarCentre + reach.topLeft());
    // Whole device pixels, so the copy is not resampled.
    const QPointF snapped(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio);
    QImage* picture = nodePictures().object(key);
    if (!picture) {
        const QSize pixels = (reach.size() * scale * ratio).toSize() + QSize(1, 1);
        auto* made = new QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        made->setDevicePixelRatio(ratio);
        made->fill(Qt::transparent);
        QPainter drawing(made);
        drawing.scale(scale, scale);
        drawNode(drawing, -reach.topLeft(), character, hover, color, portrait, backdrop);
        drawing.end();
        const qsizetype bytes = made->sizeInBytes();
        if (!nodePictures().insert(key, made, bytes))
            return drawNode(painter, avatarCentre, character, hover, color, portrait, backdrop);
        picture = nodePictures().object(key);
    }
    painter.save();
    painter.setTransform(QTransform());
    if (scale == shown) {
        painter.drawImage(snapped, *picture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(at, reach.size() * shown), *picture);
    }
    painter.restore();
}

CharacterNodeView::CharacterNodeView(Character character, QWidget* parent)
    : QWidget(parent),
      character_(std::move(character)),
      hover_(this, 0.0, [this](const double&) { update(); }) {
    setFixedSize(nodeSize());
    setAccessibleName(character_.name);
    if (nameIsCut(character_.name)) setToolTip(character_.name);
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, this, [this](const QString& name) {
        if (character_.image == name) update();
    });
}

void CharacterNodeView::setCharacter(Character character) {
    character_ = std::move(character);
    setAccessibleName(character_.name);
    // Cut short under the avatar, the name shows whole on hover.
    setToolTip(nameIsCut(character_.name) ? character_.name : QString());
    update();
}

void CharacterNodeView::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    hover_.animateTo(hovered ? 1.0 : 0.0, hoverCurve());
}

void CharacterNodeView::setColorOverride(std::optional<QColor> color) {
    colorOverride_ = std::move(color);
    update();
}

void CharacterNodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(width() / 2.0, hoverMargin + avatarSize / 2.0), character_, hover_.value(),
          colorOverride_, PortraitCache::shared());
}

}  // namespace quillory

#include "moc_CharacterNodeView.cpp"
