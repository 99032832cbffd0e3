#include "Views/Cast/CharacterCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <type_traits>

#include "Views/Components/CardGrid.h"
#include "Views/Components/CharacterInitials.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DrawingCache.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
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

// Small text loses some of its ink to smoothing as drawn: colours reach their floor with this to spare.
constexpr double kDrawnMargin = 1.4;

// `color` where it reads on `ground` (over the card's parchment) as drawn, else its nearest readable
// shade there.
QColor readableAsDrawn(const QColor& color, const QColor& ground, double floor = Theme::kBodyTextContrast) {
    const QColor opaqueGround = paintedOver(ground, Theme::Colors::parchment.color());
    return Theme::readableOn(paintedOver(color, opaqueGround), opaqueGround, floor * kDrawnMargin);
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

// Qt's raster engine hands a blend of 96 or more spans to its thread pool in pieces and waits for
// them; for a card's narrow rows the hand-over costs more than the pixels. Tall copies and fills go
// in strips it keeps on this thread.
constexpr int kStripRows = 64;

// `rect` cut into strips of at most `rows` rows, top to bottom.
QList<QRect> strips(const QRect& rect, int rows) {
    QList<QRect> out;
    for (int y = rect.top(); y <= rect.bottom(); y += rows)
        out.append(QRect(rect.left(), y, rect.width(), std::min(rows, rect.bottom() + 1 - y)));
    return out;
}

// The whole of `source` (a QPixmap or QImage) copied unscaled onto `target`, in strips of rows.
template <class Picture>
void drawInStrips(QPainter& painter, const QRectF& target, const Picture& source) {
    const qreal scale = target.height() / source.height();
    for (const QRect& strip : strips(source.rect(), kStripRows)) {
        const QRectF part(target.left(), target.top() + strip.top() * scale, target.width(),
                          strip.height() * scale);
        if constexpr (std::is_same_v<Picture, QPixmap>)
            painter.drawPixmap(part, source, QRectF(strip));
        else
            painter.drawImage(part, source, QRectF(strip));
    }
}

void drawInStrips(QPainter& painter, const QPointF& at, const QPixmap& pixmap) {
    drawInStrips(painter, QRectF(at, pixmap.deviceIndependentSize()), pixmap);
}

// The four bands of `all` around `hole`, the empty ones left out, the side ones in strips.
QList<QRect> bandsAround(const QRect& all, const QRect& hole) {
    const QRect bands[] = {
        QRect(all.left(), all.top(), all.width(), hole.top() - all.top()),
        QRect(all.left(), hole.bottom() + 1, all.width(), all.bottom() - hole.bottom()),
        QRect(all.left(), hole.top(), hole.left() - all.left(), hole.height()),
        QRect(hole.right() + 1, hole.top(), all.right() - hole.right(), hole.height()),
    };
    QList<QRect> kept;
    for (const QRect& band : bands)
        if (!band.isEmpty()) kept.append(strips(band, kStripRows));
    return kept;
}

// Whether a copy to `at` lands on whole device pixels.
bool onWholePixels(const QPainter& painter, const QPointF& at, qreal ratio) {
    const QTransform& transform = painter.worldTransform();
    const auto whole = [](qreal v) { return v == std::round(v); };
    return ratio == std::round(ratio) && whole(at.x()) && whole(at.y()) &&
           transform.type() <= QTransform::TxTranslate && whole(transform.dx()) && whole(transform.dy());
}

// A chip's text as it fits its room, and the chip's width.
struct ChipText {
    QString shown;
    qreal width = 0;
};

// Measured once per text and room: the cast repeats its roles and traits from card to card.
ChipText chipText(const QString& text, qreal padX, qreal maxWidth) {
    static QCache<QString, ChipText> measured(4096);
    const QString key = text + QChar(0x1f) + QString::number(padX) + QChar(0x1f) + QString::number(maxWidth);
    if (const ChipText* chip = measured.object(key)) {
        noteCut(chip->shown, text, std::max<qreal>(0, maxWidth - 2 * padX));
        return *chip;
    }
    const QFontMetricsF metrics(Theme::Typography::microLabel());
    auto* chip = new ChipText;
    chip->shown = elidedText(metrics, text, Qt::ElideRight, std::max<qreal>(0, maxWidth - 2 * padX));
    chip->width = metrics.horizontalAdvance(chip->shown) + 2 * padX;
    const ChipText result = *chip;
    measured.insert(key, chip);
    return result;
}

void drawChip(QPainter& painter, const QRectF& box, const QString& shown, const QColor& fill,
              const QColor& ink, const std::optional<QColor>& outline) {
    painter.setPen(outline ? QPen(*outline, 0.5) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setFont(Theme::Typography::microLabel());
    painter.setPen(ink);
    QRectF inked;
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shown, &inked);
    InkAreas::note(painter, inked, shown);
}

// A rounded chip of `text` at `topLeft`; returns its width. Drawn once per look and place within a
// pixel, then copied, as translucent rounded shapes and their text cost the raster engine more than
// their pixels; a card that is being scaled draws its chips as they are.
qreal drawCapsule(QPainter* painter, const QPointF& topLeft, const QString& text, const QColor& fill,
                  const QColor& ink, const std::optional<QColor>& outline, qreal padX, qreal maxWidth) {
    const ChipText chip = chipText(text, padX, maxWidth);
    const QSizeF size(chip.width, capsuleHeight());
    const QTransform& transform = painter->worldTransform();
    if (transform.type() > QTransform::TxTranslate || !painter->testRenderHint(QPainter::Antialiasing) ||
        InkAreas::recording()) {
        drawChip(*painter, QRectF(topLeft, size), chip.shown, fill, ink, outline);
        return chip.width;
    }
    // Where the chip falls within a device pixel is part of its look: the copy lands on whole pixels.
    const QPointF device = transform.map(topLeft);
    const QPointF whole(std::floor(device.x()), std::floor(device.y()));
    const QPointF within = device - whole;
    const QPointF offset(std::round(within.x() * 64) / 64, std::round(within.y() * 64) / 64);
    const QSize room(int(std::ceil(offset.x() + size.width())) + 1,
                     int(std::ceil(offset.y() + size.height())) + 1);
    const auto rgba = [](const QColor& color) { return QString::number(quint64(color.rgba64()), 16); };
    const QString key = QStringList{QStringLiteral("capsule"),
                                    chip.shown,
                                    rgba(fill),
                                    rgba(ink),
                                    outline ? rgba(*outline) : QStringLiteral("-"),
                                    QString::number(size.width()),
                                    QString::number(offset.x()),
                                    QString::number(offset.y())}
                            .join(QChar(0x1f));
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap drawn = cachedDrawing(key, room, ratio, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawChip(p, QRectF(offset, size), chip.shown, fill, ink, outline);
    });
    painter->save();
    painter->resetTransform();
    painter->drawPixmap(whole, drawn);
    painter->restore();
    return chip.width;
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

bool CharacterCard::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
    if (const Character* character = characterAt_(index)) {
        QStringList texts{character->name, character->description};
        texts.append(character->traits);
        if (showCutTextsOnHover(event, view, option, index, *this, texts)) return true;
    }
    return QAbstractItemDelegate::helpEvent(event, view, option, index);
}

void CharacterCard::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const Character* character = characterAt_(index);
    if (!character) return;
    const qreal hover = CardGrid::hoverAmount(option, index);
    const bool focused = option.state & QStyle::State_HasFocus;
    if ((hover > 0 && hover < 1) || InkAreas::recording()) {
        // Mid-ease frames are drawn as they come; only the two resting looks are kept. A check reading
        // the painted texts needs them painted on the list, not copied.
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
        drawInStrips(*painter, area.topLeft(), *drawn);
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
    drawInStrips(*painter, area.topLeft(), *pixmap);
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
        QPen pen(QColor(mix(rest.red(), lifted.red()), mix(rest.green(), lifted.green()),
                        mix(rest.blue(), lifted.blue()), mix(rest.alpha(), lifted.alpha())),
                 1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(at.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    };
    // The shadow and the outline are alike for every card of one size in one resting look: drawn once
    // and copied, since translucent rounded shapes cost the raster engine far more than their pixels.
    const bool resting = hover == 0 || hover == 1;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // `hole`: where the part shows nothing, or the card's opaque body covers it; a copy skips it.
    const auto drawPart = [&](const char* part, const auto& draw, const QRectF& hole) {
        painter->save();
        if (resting) {
            const QString key = QStringLiteral("characterCard/%1/%2/%3")
                                    .arg(QLatin1String(part))
                                    .arg(int(hover))
                                    .arg(int(Theme::currentScheme()));
            const QSize bled = rect.size() + QSize(2 * kShadowBleed, 2 * kShadowBleed);
            const QPointF at = card.topLeft() - QPointF(kShadowBleed, kShadowBleed);
            const auto drawn = [&](const QRect& band) {
                return cachedDrawing(key + QStringLiteral("/%1,%2").arg(band.x()).arg(band.y()), band.size(),
                                     ratio, [&](QPainter& p) {
                                         p.translate(-band.topLeft());
                                         p.setRenderHint(QPainter::Antialiasing);
                                         const QRectF inside(QPointF(kShadowBleed, kShadowBleed),
                                                             card.size());
                                         lift(p, inside);
                                         draw(p, inside);
                                     });
            };
            const QRect all(QPoint(0, 0), bled);
            const QRect skipped = hole.translated(-at).toRect();
            // Large and mostly hidden or empty: copied as the bands around what it leaves alone.
            if (all.contains(skipped) && onWholePixels(*painter, at, ratio)) {
                for (const QRect& band : bandsAround(all, skipped))
                    painter->drawPixmap(at + band.topLeft(), drawn(band));
            } else {
                painter->drawPixmap(at, drawn(all));
            }
        } else {
            painter->setRenderHint(QPainter::Antialiasing);
            lift(*painter, card);
            draw(*painter, card);
        }
        painter->restore();
    };

    // The body is opaque parchment: within its rounded corners nothing of the shadow shows.
    const qreal corner = cornerRadius + 1;
    drawPart("shadow", shadow, card.adjusted(corner, corner, -corner, -corner));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    lift(*painter, card);
    QPainterPath shape;
    shape.addRoundedRect(card, cornerRadius, cornerRadius);
    painter->setClipPath(shape);
    for (const QRect& strip : strips(card.toAlignedRect(), kStripRows / 3))
        painter->fillRect(QRectF(strip) & card, Theme::Colors::parchment.color());
    paintAvatar(painter, QRectF(card.left(), card.top(), card.width(), avatarHeight), character);
    paintInfo(painter, card.adjusted(0, avatarHeight, 0, 0), character);
    painter->restore();
    // The outline keeps to the edge, its corners within a corner's reach of it; a lifted card is 1.5 %
    // larger.
    drawPart("outline", outline, card.adjusted(6, corner + 6, -6, -corner - 6));
    if (focused) {
        // The card the keyboard is on, ringed as in every grid.
        painter->save();
        lift(*painter, card);
        Decor::paintCurrentRing(painter, card, cornerRadius);
        painter->restore();
    }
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
        if (shown.toSize() != portrait.size() / ratio) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, portrait);
        } else {
            drawInStrips(*painter, target, portrait);
        }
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
    // Ink or paper, whichever reads on the middle of the gradient.
    const QColor from =
        paintedOver(withAlpha(Theme::Colors::gold.color(), 0.75), Theme::Colors::parchment.color());
    const QColor to =
        paintedOver(withAlpha(Theme::Colors::sepia.color(), 0.85), Theme::Colors::parchment.color());
    painter->setPen(Theme::Colors::textOn(QColor::fromRgbF(
        (from.redF() + to.redF()) / 2, (from.greenF() + to.greenF()) / 2, (from.blueF() + to.blueF()) / 2)));
    QRectF inked;
    painter->drawText(area, Qt::AlignCenter | Qt::TextSingleLine, characterInitials(character.name), &inked);
    InkAreas::note(*painter, inked, characterInitials(character.name));
}

void CharacterCard::paintInfo(QPainter* painter, const QRectF& area, const Character& character) const {
    const QRectF inner = area.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    qreal y = inner.top();
    painter->setPen(Theme::Colors::ink.color());
    y += drawTextLines(painter, {inner.left(), y}, inner.width(), character.name, nameFont(), 2);

    if (character.characterRole) {
        const QColor role = Theme::Colors::forCharacterRole(*character.characterRole).color();
        y += kRowSpacing;
        drawCapsule(
            painter, {inner.left(), y}, toRaw(*character.characterRole), withAlpha(role, 0.15),
            readableAsDrawn(
                Theme::Colors::text(Theme::Colors::forCharacterRole(*character.characterRole)).color(),
                withAlpha(role, 0.15)),
            withAlpha(role, 0.3), 8, inner.width());
        y += capsuleHeight();
    }
    if (!character.description.isEmpty()) {
        y += kRowSpacing;
        painter->setPen(
            readableAsDrawn(withAlpha(Theme::Colors::sepia.color(), 0.8), Theme::Colors::parchment.color()));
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
            x += drawCapsule(painter, {x, y}, trait, withAlpha(sepia, 0.1),
                             readableAsDrawn(sepia, withAlpha(sepia, 0.1)), std::nullopt, 7, inner.width()) +
                 4;
        }
        painter->restore();
    }
}

}  // namespace quillory

#include "moc_CharacterCard.cpp"
