#include "Views/Cast/CharacterCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Views/Components/CardGrid.h"
#include "Views/Components/CharacterInitials.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

constexpr int kPadding = 12;
constexpr int kRowSpacing = 7;
constexpr int kMaxTraits = 3;
// Room around a card for its hovered size and shadow.
constexpr int kShadowBleed = 16;

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

QFont nameFont() {
    QFont f(Fonts::serifFamily());
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}

QFont initialsFont() {
    QFont f(Fonts::serifFamily());
    f.setPixelSize(52);
    f.setWeight(QFont::Bold);
    return f;
}

int capsuleHeight() {
    return QFontMetrics(Theme::Typography::microLabel()).height() + 6;
}

// A rounded chip of `text` at `topLeft`; returns its width.
qreal drawCapsule(QPainter* painter, const QPointF& topLeft, const QString& text, const QColor& fill,
                  const QColor& ink, const std::optional<QColor>& outline, qreal padX, qreal maxWidth) {
    const QFont font = Theme::Typography::microLabel();
    const QFontMetricsF metrics(font);
    const qreal height = capsuleHeight();
    const QString shown = metrics.elidedText(text, Qt::ElideRight, std::max<qreal>(0, maxWidth - 2 * padX));
    const QRectF box(topLeft, QSizeF(metrics.horizontalAdvance(shown) + 2 * padX, height));
    painter->setPen(outline ? QPen(*outline, 0.5) : Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, height / 2, height / 2);
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown);
    return box.width();
}

}  // namespace

CharacterCard::CharacterCard(CharacterAt characterAt, PortraitCache& portraits, QObject* parent)
    : QAbstractItemDelegate(parent), characterAt_(std::move(characterAt)), portraits_(portraits) {
    pixmaps_.setMaxCost(48 * 1024);  // KiB: a few screens of cards
}

int CharacterCard::cardHeight() {
    // Fonts are fixed for the run; the list asks for every row's height on each layout.
    static const int height = [] {
        const int name = QFontMetrics(nameFont()).height() * 2;
        const int description = QFontMetrics(Theme::Typography::caption()).height() * 2;
        return avatarHeight + 2 * kPadding + name + description + 2 * capsuleHeight() + 3 * kRowSpacing;
    }();
    return height;
}

QSize CharacterCard::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), cardHeight()};
}

void CharacterCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const Character* character = characterAt_(index);
    if (!character) return;
    const qreal hover = CardGrid::hoverAmount(option, index);
    const bool focused = option.state & QStyle::State_HasFocus;
    if (hover > 0 && hover < 1) {
        // Mid-ease frames are drawn as they come; only the two resting looks are kept.
        paintCard(painter, option.rect, *character, hover, focused);
        return;
    }
    const bool hovered = hover >= 1;
    // A card is drawn once per look and then copied: scrolling and hovering repaint many cards.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString portraitName = character->image.value_or(QString());
    const QSize portraitSize = (QSizeF(option.rect.width(), avatarHeight) * ratio).toSize();
    const bool portraitShown = !portraits_.portrait(portraitName, portraitSize).isNull();
    const QString key = QStringList{QString::number(character->id.value_or(-1)),
                                    character->name,
                                    character->description,
                                    character->characterRole ? toRaw(*character->characterRole) : QString(),
                                    character->traits.mid(0, kMaxTraits).join(QChar(0x1f)),
                                    portraitName,
                                    QString::number(portraitShown),
                                    QString::number(option.rect.width()),
                                    QString::number(ratio),
                                    QString::number(int(hovered) | int(focused) << 1),
                                    QString::number(int(Theme::currentScheme()))}
                            .join(QChar(0x1e));
    const QRect area = option.rect.adjusted(-kShadowBleed, -kShadowBleed, kShadowBleed, kShadowBleed);
    if (const QPixmap* drawn = pixmaps_.object(key)) {
        painter->drawPixmap(area.topLeft(), *drawn);
        return;
    }
    auto* pixmap = new QPixmap(area.size() * ratio);
    pixmap->setDevicePixelRatio(ratio);
    pixmap->fill(Qt::transparent);
    {
        QPainter card(pixmap);
        paintCard(&card, QRect(QPoint(kShadowBleed, kShadowBleed), option.rect.size()), *character, hovered,
                  focused);
    }
    painter->drawPixmap(area.topLeft(), *pixmap);
    pixmaps_.insert(key, pixmap, qsizetype(qint64(pixmap->width()) * pixmap->height() * 4 / 1024));
}

void CharacterCard::paintCard(QPainter* painter, const QRect& rect, const Character& character, qreal hover,
                              bool focused) const {
    const QRectF card(rect);
    const auto lerp = [hover](qreal rest, qreal hovered) { return rest + (hovered - rest) * hover; };
    const auto lift = [&](QPainter& p, const QRectF& at) {
        if (hover <= 0) return;
        const qreal scale = lerp(1, hoverScale);
        p.translate(at.center());
        p.scale(scale, scale);
        p.translate(-at.center());
    };
    // A soft shadow from a few widening layers.
    const auto shadow = [&](QPainter& p, const QRectF& at) {
        const QColor ink = Theme::Colors::ink.color();
        const double shadowAlpha = lerp(0.09, 0.18);
        const qreal shadowRadius = lerp(7, 12);
        const qreal shadowDrop = lerp(3, 5);
        p.setPen(Qt::NoPen);
        constexpr int layers = 4;
        for (int i = layers; i >= 1; --i) {
            const qreal grow = shadowRadius * i / layers / 2;
            p.setBrush(withAlpha(ink, shadowAlpha / layers));
            p.drawRoundedRect(at.translated(0, shadowDrop).adjusted(-grow, -grow, grow, grow),
                              cornerRadius + grow, cornerRadius + grow);
        }
    };
    const auto outline = [&](QPainter& p, const QRectF& at) {
        const QColor gold = Theme::Colors::gold.color();
        const QColor rest = withAlpha(Theme::Colors::sepia.color(), 0.15);
        const QColor lifted = withAlpha(gold, 0.5);
        const auto mix = [&](int a, int b) { return int(std::lround(lerp(a, b))); };
        QPen pen(focused ? gold
                         : QColor(mix(rest.red(), lifted.red()), mix(rest.green(), lifted.green()),
                                  mix(rest.blue(), lifted.blue()), mix(rest.alpha(), lifted.alpha())),
                 focused ? 2 : 1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(at.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    };
    // The shadow and the outline are alike for every card of one size in one resting look: drawn once
    // and copied, since translucent rounded shapes cost the raster engine far more than their pixels.
    const bool resting = hover == 0 || hover == 1;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const auto drawPart = [&](const char* part, const auto& draw) {
        painter->save();
        if (resting) {
            const QString key = QStringLiteral("characterCard/%1/%2/%3/%4")
                                    .arg(QLatin1String(part))
                                    .arg(int(hover))
                                    .arg(int(focused))
                                    .arg(int(Theme::currentScheme()));
            const QSize bled = rect.size() + QSize(2 * kShadowBleed, 2 * kShadowBleed);
            painter->drawPixmap(card.topLeft() - QPointF(kShadowBleed, kShadowBleed),
                                cachedDrawing(key, bled, ratio, [&](QPainter& p) {
                                    p.setRenderHint(QPainter::Antialiasing);
                                    const QRectF at(QPointF(kShadowBleed, kShadowBleed), card.size());
                                    lift(p, at);
                                    draw(p, at);
                                }));
        } else {
            painter->setRenderHint(QPainter::Antialiasing);
            lift(*painter, card);
            draw(*painter, card);
        }
        painter->restore();
    };

    drawPart("shadow", shadow);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    lift(*painter, card);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter->setClipPath(shape);
    painter->fillRect(card, Theme::Colors::parchment.color());
    paintAvatar(painter, QRectF(card.left(), card.top(), card.width(), avatarHeight), character);
    paintInfo(painter, card.adjusted(0, avatarHeight, 0, 0), character);
    painter->restore();
    drawPart("outline", outline);
}

void CharacterCard::paintAvatar(QPainter* painter, const QRectF& area, const Character& character) const {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (area.size() * ratio).toSize();
    const QImage portrait = portraits_.portrait(character.image.value_or(QString()), pixels);
    if (!portrait.isNull()) {
        // Fill the area, cropping what overflows; the cache decoded it at this size, so no scaling.
        const QSizeF shown = QSizeF(portrait.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
        if (shown.toSize() != portrait.size() / ratio)
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, portrait);
        painter->restore();
        return;
    }
    QLinearGradient diagonal(area.topLeft(), area.bottomRight());
    diagonal.setColorAt(0, withAlpha(Theme::Colors::gold.color(), 0.75));
    diagonal.setColorAt(1, withAlpha(Theme::Colors::sepia.color(), 0.85));
    painter->fillRect(area, diagonal);
    QLinearGradient sheen(area.topLeft(), area.bottomLeft());
    sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.08f));
    sheen.setColorAt(1, Qt::transparent);
    painter->fillRect(area, sheen);
    painter->setFont(initialsFont());
    painter->setPen(withAlpha(Theme::Colors::ink.color(), 0.65));
    painter->drawText(area, Qt::AlignCenter | Qt::TextSingleLine, characterInitials(character.name));
}

void CharacterCard::paintInfo(QPainter* painter, const QRectF& area, const Character& character) const {
    const QRectF inner = area.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    qreal y = inner.top();
    painter->setPen(Theme::Colors::ink.color());
    y += drawTextLines(painter, {inner.left(), y}, inner.width(), character.name, nameFont(), 2);

    if (character.characterRole) {
        const QColor role = Theme::Colors::forCharacterRole(*character.characterRole).color();
        y += kRowSpacing;
        drawCapsule(painter, {inner.left(), y}, toRaw(*character.characterRole), withAlpha(role, 0.15),
                    Theme::Colors::text(Theme::Colors::forCharacterRole(*character.characterRole)).color(),
                    withAlpha(role, 0.3), 8, inner.width());
        y += capsuleHeight();
    }
    if (!character.description.isEmpty()) {
        y += kRowSpacing;
        painter->setPen(withAlpha(Theme::Colors::sepia.color(), 0.8));
        y += drawTextLines(painter, {inner.left(), y}, inner.width(), character.description,
                           Theme::Typography::caption(), 2);
    }
    if (!character.traits.isEmpty()) {
        y += kRowSpacing;
        const QColor sepia = Theme::Colors::sepia.color();
        qreal x = inner.left();
        painter->save();
        painter->setClipRect(QRectF(inner.left(), y, inner.width(), capsuleHeight()), Qt::IntersectClip);
        for (const QString& trait : character.traits.mid(0, kMaxTraits)) {
            if (x >= inner.right()) break;
            x += drawCapsule(painter, {x, y}, trait, withAlpha(sepia, 0.1), sepia, std::nullopt, 7,
                             inner.width()) +
                 4;
        }
        painter->restore();
    }
}

}  // namespace quillory

#include "moc_CharacterCard.cpp"
