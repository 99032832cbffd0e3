/*
 * Builds the fonts and contrast-checked colours the screens draw with. One atomic appearance value
 * is shared by the whole program: colours that adapt resolve against it when read, so a plain
 * colour taken earlier keeps its old value after a change. The contrast functions build on each
 * other, from luminance to ratio to a search for a readable shade, and the text, glyph and label
 * choosers rest on that chain. Font styles are made afresh on each call from a family, a pixel
 * size and a weight.
 */
#include "Views/Style/Theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <atomic>
#include <cmath>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Platform/TextAttributes.h"
#include "Views/Style/Fonts.h"

namespace quillory::Theme {

namespace {
// Light until the first `setCurrentScheme`. Atomic, so a read on another thread gets a whole
// value; the relaxed order promises nothing about other data written around the change.
std::atomic<ColorScheme> scheme{ColorScheme::light};

// Spec points are device-independent pixels for all chrome (see docs/ARCHITECTURE.md, Theme).
QFont font(const QString& family, double size, QFont::Weight weight) {
    QFont f(family);
    // Qt rejects a pixel size of zero or less, so the size is rounded and then held at 1 or more:
    // 12.5 gives 13, 0.3 gives 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(weight);
    return f;
}

QFont serif(double size, QFont::Weight weight) {
    return font(Fonts::serifFamily(), size, weight);
}

QFont smallCaps(QFont f) {
    f.setCapitalization(QFont::SmallCaps);
    return f;
}
}  // namespace

ColorScheme currentScheme() {
    return scheme.load(std::memory_order_relaxed);
}

void setCurrentScheme(ColorScheme value) {
    scheme.store(value, std::memory_order_relaxed);
}

// Undoes the sRGB curve per channel, then weighs the channels by how bright the eye finds them:
// mid grey 0.5 gives about 0.21, not 0.5. Alpha is ignored, so blend a translucent colour first,
// as `contrastRatio` does.
double relativeLuminance(const QColor& color) {
    auto linear = [](float channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor& foreground, const QColor& background) {
    // Translucent text reads as what it leaves on the page.
    const double alpha = foreground.alphaF();
    // Half-transparent black over white becomes mid grey, so it scores about 4:1 where opaque
    // black scores 21:1.
    const QColor painted =
        QColor::fromRgbF(float(foreground.redF() * alpha + background.redF() * (1 - alpha)),
                         float(foreground.greenF() * alpha + background.greenF() * (1 - alpha)),
                         float(foreground.blueF() * alpha + background.blueF() * (1 - alpha)));
    const double a = relativeLuminance(painted);
    const double b = relativeLuminance(background);
    // Lighter over darker, so the ratio is never below 1 whichever side is brighter. The 0.05 also
    // keeps the divisor above zero for pure black.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor& color, const QColor& surface, double minimum) {
    if (contrastRatio(color, surface) >= minimum) return color;
    // Near a luminance of 0.18, black and white contrast about equally with the surface (roughly
    // 4.6:1 each), so this picks the direction with more room to move.
    const bool darkSurface = relativeLuminance(surface) < 0.18;
    float hue = 0, saturation = 0, lightness = 0, alpha = 1;
    color.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    // Small steps keep the variant as near the named colour as the floor allows.
    for (int step = 0; step < 100; ++step) {
        // On a dark surface a lightness of 0.35 tries 0.36, 0.37 and so on. The clamp matters
        // because `fromHslF` refuses values outside 0 to 1.
        lightness = std::clamp(lightness + (darkSurface ? 0.01f : -0.01f), 0.0f, 1.0f);
        const QColor moved = QColor::fromHslF(hue, saturation, lightness, alpha).toRgb();
        if (contrastRatio(moved, surface) >= minimum) return moved;
    }
    // Reached when no step met the floor, for instance because the kept alpha lets too much
    // surface through. The result is opaque and is not itself measured against `minimum`.
    return darkSurface ? QColor(Qt::white) : QColor(Qt::black);
}

QFont systemFont(double size, QFont::Weight weight) {
    return font(Fonts::systemFamily(), size, weight);
}

QFont serifFont(double size, QFont::Weight weight) {
    return serif(size, weight);
}

namespace Colors {

QColor aiHighlightNS() {
    return TextAttributes::aiHighlightColor();
}

namespace {
// Measured against parchment, the hardest page of each appearance (darkest in light, lightest in
// dark): a side that reads there reads on paper and vellum too. The margin covers the faint tints
// cards lay over the pages; the stroke allowance the edges of small text and thin symbols, which
// antialiasing draws fainter than their colour.
Rgb rgbOf(const QColor& color) {
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

// Body text is tested at 4.5 × 1.2 = 5.4 and, if it fails, moved to 5.55; glyphs use 3.6 and 3.75.
// Burgundy as text scores about 6.9 on light parchment and stays, but about 1.8 on dark parchment,
// so only its dark side is lightened.
Color variant(const Color& color, double minimum) {
    constexpr double kTintMargin = 0.15;
    constexpr double kStrokeAllowance = 1.2;
    const double drawn = minimum * kStrokeAllowance;
    // Only a side that fails moves; the other stays the named colour.
    auto side = [&](ColorScheme scheme) {
        // `scheme` here is the lambda's parameter, which hides the atomic above: both sides are
        // worked out whatever the current appearance, so the result stays valid when it changes.
        const QColor own = color.resolved(scheme);
        const QColor surface = parchment.resolved(scheme);
        if (contrastRatio(own, surface) >= drawn) return rgbOf(own);
        return rgbOf(readableOn(own, surface, drawn + kTintMargin));
    };
    return Color(side(ColorScheme::light), side(ColorScheme::dark));
}
}  // namespace

Color text(const Color& color) {
    return variant(color, kBodyTextContrast);
}

Color glyph(const Color& color) {
    return variant(color, kGlyphContrast);
}

Color text(const QColor& fixed) {
    // The same colour goes in for both sides, but they may come out different, since each is
    // measured against its own parchment.
    return text(Color(rgbOf(fixed)));
}

Color glyph(const QColor& fixed) {
    return glyph(Color(rgbOf(fixed)));
}

QColor textOn(const QColor& fill) {
    const QColor inkColor = ink.color();
    const QColor paperColor = paper.color();
    // Ink and paper swap between dark and light with the appearance, so one of each is on offer in
    // both. A tie goes to ink.
    return contrastRatio(inkColor, fill) >= contrastRatio(paperColor, fill) ? inkColor : paperColor;
}

QColor ownOrTextOn(const QColor& color, const QColor& surface, double minimum) {
    // Unlike `readableOn`, this tries no shades in between, and the ink or paper it falls back to
    // is not checked against `minimum`.
    return contrastRatio(color, surface) >= minimum ? color : textOn(surface);
}

QColor labelOn(const QColor& fill) {
    const QColor white(Qt::white);
    const double whiteRatio = contrastRatio(white, fill);
    if (whiteRatio >= kBodyTextContrast) return white;
    const QColor other = textOn(fill);
    // White gives way only to something strictly better. On light gold white reaches about 2.8 and
    // ink about 6.5, so ink is returned.
    return contrastRatio(other, fill) > whiteRatio ? other : white;
}

// Returns the named colour with both its sides, not adjusted for contrast; pass it through `text`
// or `glyph` before drawing it as either. The switch has no default, so compilers can warn when a
// new role is not handled.
Color forCharacterRole(CharacterRole role) {
    switch (role) {
        case CharacterRole::protagonist:
            return gold;
        case CharacterRole::antagonist:
            return burgundy;
        case CharacterRole::mainCharacter:
            return forest;
        case CharacterRole::supportingCharacter:
            return slate;
        case CharacterRole::minorCharacter:
            return sepia;
        case CharacterRole::background:
            break;
    }
    return inkDust;
}

Color forLocationType(LocationType type) {
    switch (type) {
        case LocationType::city:
            return slate;
        case LocationType::town:
            // A single triple is the same in both appearances, unlike `gold` or `inkDust`, which
            // adapt.
            return Color(Rgb{0.318, 0.42, 0.486});
        case LocationType::village:
            return forest;
        case LocationType::landmark:
            return gold;
        case LocationType::building:
            return burgundy;
        case LocationType::region:
            return Color(Rgb{0.357, 0.298, 0.486});
        case LocationType::wilderness:
            return Color(Rgb{0.424, 0.341, 0.208});
        case LocationType::other:
            break;
    }
    return inkDust;
}

Color forManuscriptStatus(ManuscriptStatus status) {
    switch (status) {
        case ManuscriptStatus::planning:
            return dustyRose;
        case ManuscriptStatus::drafting:
            return gold;
        case ManuscriptStatus::revision:
            return slate;
        case ManuscriptStatus::complete:
            break;
    }
    // `complete` ends here, and so would a value outside the enumerators.
    return forest;
}

}  // namespace Colors

namespace Typography {
QFont displayTitle() {
    return serif(32, QFont::Bold);
}
QFont sectionTitle() {
    return serif(18, QFont::DemiBold);
}
QFont manuscriptTitle() {
    return serif(13, QFont::DemiBold);
}
QFont cardSectionHeader() {
    return serif(13, QFont::DemiBold);
}
QFont sidebarSectionLabel() {
    // Small caps draw lowercase letters as reduced capitals, so such text looks smaller than its
    // nominal 10 pixels.
    return smallCaps(systemFont(10, QFont::DemiBold));
}
QFont microLabel() {
    return smallCaps(systemFont(10, QFont::Medium));
}
QFont body() {
    return systemFont(14);
}
QFont caption() {
    return systemFont(12);
}
}  // namespace Typography

namespace TextStyles {
QFont largeTitle() {
    return systemFont(26);
}
QFont title() {
    return systemFont(22);
}
QFont title2() {
    return systemFont(17);
}
QFont title3() {
    return systemFont(15);
}
QFont headline() {
    return systemFont(13, QFont::Bold);
}
QFont subheadline() {
    return systemFont(11);
}
QFont body() {
    // One pixel smaller than `Typography::body`; the namespace decides which one a caller gets.
    return systemFont(13);
}
QFont callout() {
    return systemFont(12);
}
QFont footnote() {
    return systemFont(10);
}
QFont caption() {
    return systemFont(10);
}
QFont caption2() {
    // Same size as `caption`, set apart by weight alone.
    return systemFont(10, QFont::Medium);
}
}  // namespace TextStyles

// `field` must not be null. The text colour is set as a palette role, not a fixed colour, so a
// later palette change reaches the field without another call.
void editFieldStyle(QWidget* field) {
    field->setFont(Typography::body());
    field->setForegroundRole(QPalette::Text);
    // Plain by design: the picture run's edge check reads this instead of looking for a border.
    field->setProperty("edgeless", true);
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->setFrame(false);
    // `QLineEdit` is not a `QFrame` and needs its own call above; the multi-line editors are
    // frames and are handled here. A widget that is neither skips both.
    if (auto* frame = qobject_cast<QFrame*>(field)) frame->setFrameShape(QFrame::NoFrame);
}

}  // namespace quillory::Theme
