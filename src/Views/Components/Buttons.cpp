/*
 * Builds the style sheets of the two button looks from a theme tint. Colours are worked out inside
 * the lambdas given to setThemedStyleSheet(), so each run reads the tint's colour afresh.
 * prominentFill() is the base of the filled look: both label functions start from its result,
 * which keeps label and fill matched.
 */
#include "Views/Components/Buttons.h"

#include <QAbstractButton>

#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {
QString rgba(QColor color, double alpha = 1) {
    // Scales the alpha the colour already has instead of replacing it: a half-transparent colour
    // at 0.4 ends at 0.2.
    color.setAlphaF(float(color.alphaF() * alpha));
    return color.name(QColor::HexArgb);
}

// A disabled prominent button's fill shows its tint faded to this over the page.
constexpr double kDisabledFill = 0.35;

}  // namespace

QColor prominentFill(const Theme::Color& tint) {
    constexpr double kDrawnText = Theme::kBodyTextContrast * 1.2;
    const QColor color = tint.color();
    // The threshold is a fifth above the body text contrast. A tint whose better label falls short
    // of it is swapped for a shade readable against white at the same threshold.
    if (Theme::contrastRatio(Theme::Colors::labelOn(color), color) >= kDrawnText) return color;
    return Theme::readableOn(color, QColor(Qt::white), kDrawnText);
}

void styleProminentButton(QAbstractButton* button, const Theme::Color& tint, const QString& extra) {
    // The tint and extra rules are captured by copy, so the lambda does not depend on the caller's
    // arguments staying alive. `extra` is appended after arg(), which leaves any percent sign in
    // it untouched, and its rules win over equal ones before it.
    setThemedStyleSheet(button, [tint, extra]() -> QString {
        const QColor color = prominentFill(tint);
        const QColor label = Theme::Colors::labelOn(color);
        return QStringLiteral(
                   "QAbstractButton { background: %1; color: %5; border: none;"
                   " border-radius: 6px; padding: 5px 12px; }"
                   "QAbstractButton:hover { background: %2; }"
                   "QAbstractButton:disabled { background: %3; color: %4; }")
                   .arg(rgba(color), rgba(color.darker(110)), rgba(color, kDisabledFill),
                        rgba(prominentDisabledLabel(tint)), rgba(label)) +
               extra;
    });
}

QColor prominentLabel(const Theme::Color& tint) {
    return Theme::Colors::labelOn(prominentFill(tint));
}

QColor prominentDisabledLabel(const Theme::Color& tint) {
    const QColor fill = prominentFill(tint);
    const QColor page = Theme::Colors::paper.color();
    // Blends the fill over the page as the 0.35 alpha will on screen: a channel of 0.2 on a page
    // of 1.0 gives 0.07 + 0.65 = 0.72. The label is then chosen against that opaque result.
    const auto mix = [](double a, double b) { return kDisabledFill * a + (1 - kDisabledFill) * b; };
    const QColor faded =
        QColor::fromRgbF(float(mix(fill.redF(), page.redF())), float(mix(fill.greenF(), page.greenF())),
                         float(mix(fill.blueF(), page.blueF())));
    return Theme::Colors::textOn(faded);
}

void styleBorderedButton(QAbstractButton* button, const Theme::Color& tint, const QColor& ground,
                         const QString& extra) {
    // An invalid `ground` means the application's page, for which the theme has its own text shade
    // of the tint; otherwise the label is fitted to the given ground.
    setThemedStyleSheet(button, [tint, ground, extra]() -> QString {
        const QColor color = tint.color();
        // The outline and wash keep the named colour; the label takes its readable side.
        const QColor label = ground.isValid() ? Theme::readableOn(color, ground, Theme::kBodyTextContrast)
                                              : Theme::Colors::text(tint).color();
        return QStringLiteral(
                   "QAbstractButton { background: %1; color: %2; border: 1px solid %3;"
                   " border-radius: 6px; padding: 5px 12px; }"
                   "QAbstractButton:hover { background: %4; }"
                   "QAbstractButton:disabled { background: transparent; color: %5;"
                   " border-color: %6; }")
                   .arg(rgba(color, 0.08), rgba(label), rgba(color, 0.35), rgba(color, 0.16),
                        rgba(label, 0.4), rgba(color, 0.15)) +
               extra;
    });
}

}  // namespace quillory
