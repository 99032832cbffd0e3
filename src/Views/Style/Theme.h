#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace quillory {

enum class CharacterRole;
enum class LocationType;
enum class ManuscriptStatus;

enum class ColorScheme { light, dark };

// The application's one look: named colours, type styles and the edit-field style. Colours are
// resolved against the effective appearance each time they are read, so a colour kept from before
// a change of appearance is stale: read `Theme::Colors::paper` where it is drawn.
//
// Contrast, in both appearances (WCAG relative luminance, `contrastRatio`):
// - Body text reaches 4.5:1 against what it is drawn on.
// - Large or bold text (18 px and up, or 14 px bold and up), symbols, field edges, focus rings and
//   radio/check indicators reach 3:1.
// - A disabled control may fall below, but must read as disabled, never as an enabled one of
//   another colour.
// The named colours stay as they are for fills and backgrounds. Where one fails as text or glyph,
// draw the mended side: `Colors::text` / `Colors::glyph` of it (same hue, lighter in dark, darker
// in light), `Colors::textOn` over a fill (ink on gold, not white), `Colors::edge` for edges.
// tests/Theme holds the table of every pair the screens draw; a new pair goes there.
namespace Theme {

// The appearance every adaptive colour resolves against; set by `Appearance` only.
ColorScheme currentScheme();
void setCurrentScheme(ColorScheme scheme);

struct Rgb {
    double red, green, blue, alpha = 1;
    QColor toColor() const { return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha)); }
};

// A named colour with a light and a dark variant (the same triple twice for a fixed colour).
class Color {
  public:
    constexpr Color(Rgb light, Rgb dark) : light_(light), dark_(dark) {}
    constexpr explicit Color(Rgb both) : light_(both), dark_(both) {}
    QColor resolved(ColorScheme scheme) const {
        return (scheme == ColorScheme::dark ? dark_ : light_).toColor();
    }
    operator QColor() const { return resolved(currentScheme()); }
    QColor color() const { return resolved(currentScheme()); }
    // The colour with its alpha multiplied by `opacity`.
    QColor color(double opacity) const {
        QColor c = color();
        c.setAlphaF(float(c.alphaF() * opacity));
        return c;
    }

    constexpr Rgb light() const { return light_; }
    constexpr Rgb dark() const { return dark_; }
    constexpr bool operator==(const Color& other) const {
        auto same = [](Rgb a, Rgb b) {
            return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
        };
        return same(light_, other.light_) && same(dark_, other.dark_);
    }

  private:
    Rgb light_, dark_;
};

// The floors of the contrast rule above.
inline constexpr double kBodyTextContrast = 4.5;
inline constexpr double kGlyphContrast = 3.0;

// WCAG 2 relative luminance of an opaque colour (0 black … 1 white).
double relativeLuminance(const QColor& color);
// WCAG contrast ratio (1 … 21) of `foreground`, painted over the opaque `background`, against it.
double contrastRatio(const QColor& foreground, const QColor& background);
// `color` itself when it reaches `minimum` against `surface`; else the same hue moved away from the
// surface's lightness (lighter on a dark surface, darker on a light one) until it does.
QColor readableOn(const QColor& color, const QColor& surface, double minimum);

namespace Colors {
// Adaptive.
inline constexpr Color paper{{0.969, 0.953, 0.929}, {0.11, 0.10, 0.09}};
inline constexpr Color parchment{{0.929, 0.898, 0.835}, {0.15, 0.135, 0.12}};
inline constexpr Color vellum{{0.992, 0.98, 0.961}, {0.09, 0.085, 0.075}};
inline constexpr Color leather{{0.118, 0.09, 0.063}, {0.075, 0.065, 0.055}};
inline constexpr Color leatherMid{{0.173, 0.133, 0.086}, {0.13, 0.11, 0.085}};
inline constexpr Color leatherAccent{{0.239, 0.188, 0.145}, {0.2, 0.165, 0.13}};
inline constexpr Color ink{{0.102, 0.082, 0.063}, {0.925, 0.875, 0.785}};
inline constexpr Color sepia{{0.361, 0.29, 0.196}, {0.7, 0.64, 0.55}};
inline constexpr Color inkDust{{0.541, 0.475, 0.408}, {0.52, 0.47, 0.41}};
inline constexpr Color gold{{0.769, 0.573, 0.227}, {0.855, 0.68, 0.35}};
// Fixed.
inline constexpr Color inkOnLeather{Rgb{0.949, 0.918, 0.847}};
inline constexpr Color sepiaOnLeather{Rgb{0.62, 0.557, 0.478}};
inline constexpr Color burgundy{Rgb{0.49, 0.208, 0.208}};
inline constexpr Color forest{Rgb{0.239, 0.361, 0.227}};
inline constexpr Color slate{Rgb{0.239, 0.298, 0.369}};
inline constexpr Color dustyRose{Rgb{0.722, 0.471, 0.471}};

// The rich-text editor's forced text colour (the values of `ink`) and the colour of AI-written text.
inline constexpr Color inkNS = ink;
QColor aiHighlightNS();

// The mended sides of the contrast rule. `text(c)` is `c` wherever it already reads as body text
// on paper, parchment and vellum of that appearance, else the nearest colour of its hue that does;
// `glyph(c)` the same for symbols, thin strokes and large text (3:1). On the leather sidebar, which
// is dark in both appearances, use the dark side: `Color(text(c).dark())`.
Color text(const Color& color);
Color glyph(const Color& color);
// The same for a colour fixed in both appearances (relationship types, stored colours).
Color text(const QColor& fixed);
Color glyph(const QColor& fixed);
// Ink or paper of the current appearance, whichever reads better over `fill` (a gold button, a
// custom faction colour). The fill itself is never changed.
QColor textOn(const QColor& fill);
// White over a fill where white reads (burgundy, forest, slate), else `textOn`.
QColor labelOn(const QColor& fill);
// `color` where it reaches `minimum` on `surface`, else ink or paper: for marks in a colour the
// writer or a name chose (faction colours, stored character colours), which stays as stored.
QColor ownOrTextOn(const QColor& color, const QColor& surface, double minimum);
// Field edges, radio/check indicators, menu separators and status rings: 3:1 on every surface.
inline constexpr Color edge{{0.541, 0.475, 0.408}, {0.52, 0.47, 0.41}};

Color forCharacterRole(CharacterRole role);
Color forLocationType(LocationType type);
Color forManuscriptStatus(ManuscriptStatus status);
}  // namespace Colors

// The platform's named colours, light and dark, as the desktop the screens were drawn for shows them.
namespace SystemColors {
inline constexpr Color primary{{0, 0, 0, 0.85}, {1, 1, 1, 0.85}};
// Secondary text: dense enough that small text reads on parchment as drawn.
inline constexpr Color secondary{{0, 0, 0, 0.62}, {1, 1, 1, 0.55}};
inline constexpr Color red{{1.0, 0.231, 0.188}, {1.0, 0.271, 0.227}};
inline constexpr Color orange{{1.0, 0.584, 0.0}, {1.0, 0.624, 0.039}};
inline constexpr Color yellow{{1.0, 0.8, 0.0}, {1.0, 0.839, 0.039}};
inline constexpr Color green{{0.157, 0.804, 0.255}, {0.196, 0.843, 0.294}};
inline constexpr Color cyan{{0.196, 0.678, 0.902}, {0.392, 0.824, 1.0}};
inline constexpr Color blue{{0.0, 0.478, 1.0}, {0.039, 0.518, 1.0}};
inline constexpr Color purple{{0.686, 0.322, 0.871}, {0.749, 0.353, 0.949}};
inline constexpr Color brown{{0.635, 0.518, 0.369}, {0.675, 0.557, 0.408}};
inline constexpr Color gray{{0.557, 0.557, 0.576}, {0.596, 0.596, 0.616}};
inline constexpr Color black{Rgb{0, 0, 0}};
inline constexpr Color white{Rgb{1, 1, 1}};
inline constexpr Color accent = blue;
}  // namespace SystemColors

// The application's own type styles.
namespace Typography {
QFont displayTitle();
QFont sectionTitle();
QFont manuscriptTitle();
QFont cardSectionHeader();
QFont sidebarSectionLabel();
QFont microLabel();
QFont body();
QFont caption();
}  // namespace Typography

// The platform's text styles (large title … caption 2), in the platform family.
namespace TextStyles {
QFont largeTitle();
QFont title();
QFont title2();
QFont title3();
QFont headline();
QFont subheadline();
QFont body();
QFont callout();
QFont footnote();
QFont caption();
QFont caption2();
}  // namespace TextStyles

// The system font at `size` points (device-independent pixels) and `weight`.
QFont systemFont(double size, QFont::Weight weight = QFont::Normal);
// The serif design of the system font at `size` points and `weight`.
QFont serifFont(double size, QFont::Weight weight = QFont::Normal);

// A frameless edit field of the edit forms: body font, text in `ink` (through the application
// palette, so it follows the appearance), no border.
void editFieldStyle(QWidget* field);

}  // namespace Theme

}  // namespace quillory
