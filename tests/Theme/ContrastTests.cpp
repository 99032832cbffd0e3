/*
 * Measures contrast ratios of the theme's colours and of rendered widgets in the light and dark
 * schemes, and fails where one falls below its floor. The first test walks a table of foreground
 * and background pairs held as functions, so one table serves both schemes. The second grabs real
 * controls and compares the lightest and darkest pixels where an edge should be. Both set the
 * shared current scheme by hand and put it back to light at the end, so that tests run later in
 * the process find it there.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Models/Relationship.h"
#include "Views/Cast/Graph/GraphLayout.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

using namespace quillory;
namespace C = quillory::Theme::Colors;

namespace {

constexpr double kText = Theme::kBodyTextContrast;
constexpr double kGlyph = Theme::kGlyphContrast;

// A colour of the current appearance, read when the pair is checked.
using Shade = std::function<QColor()>;
// Copies the theme colour into the function but resolves it at the call, so the answer follows the
// scheme current at that moment.
Shade named(const Theme::Color& color) {
    return [color] { return color.color(); };
}
// Takes the dark value even while the light scheme is current, for marks on the sidebar, whose
// ground stays dark.
Shade darkSide(const Theme::Color& color) {
    return [color] { return Theme::Color(color.dark()).color(); };
}

struct Pair {
    // Goes into the failure message, so it should tell a reader which mark on which ground fell
    // short.
    std::string what;
    Shade foreground, background;
    double floor;
};

// Every pair the screens draw, by the theme's names, with the floor of what is drawn.
std::vector<Pair> screenPairs() {
    std::vector<Pair> pairs;
    const std::pair<const char*, Theme::Color> pages[] = {
        {"paper", C::paper}, {"parchment", C::parchment}, {"vellum", C::vellum}};
    // Adds three entries per call, one for each page colour: "ink" becomes "ink on paper", "ink on
    // parchment" and "ink on vellum".
    auto onPages = [&](const std::string& name, const Shade& shade, double floor) {
        for (const auto& [page, color] : pages)
            pairs.push_back({name + " on " + page, shade, named(color), floor});
    };
    // Text of the pages.
    onPages("ink", named(C::ink), kText);
    onPages("sepia", named(C::sepia), kText);
    // The link colour comes from the application palette, not from a named theme colour. The
    // scheme is asked for inside the function; asked for outside, it would freeze at the one
    // current while the table is built.
    onPages(
        "a web address in a document",
        [] { return Appearance::palette(Theme::currentScheme()).color(QPalette::Link); }, kText);
    onPages("placeholder text(inkDust)", named(C::text(C::inkDust)), kText);
    onPages("error text(burgundy)", named(C::text(C::burgundy)), kText);
    onPages("text(forest): goal reached, Import complete, What improved", named(C::text(C::forest)), kText);
    onPages("text(slate)", named(C::text(C::slate)), kText);
    onPages("text(gold): bordered gold labels (Auto-Generate)", named(C::text(C::gold)), kText);
    onPages("text(orange): what was lost", named(C::text(Theme::SystemColors::orange)), kText);
    onPages("text(green): search found", named(C::text(Theme::SystemColors::green)), kText);
    onPages("text(red): the location form's failure", named(C::text(Theme::SystemColors::red)), kText);
    // Looping over the enum's cases brings a newly added case under the check without an edit
    // here; the role, relationship and status loops work the same way.
    for (LocationType type : allCases<LocationType>())
        onPages("location type text " + toRaw(type).toStdString(), named(C::text(C::forLocationType(type))),
                kText);
    for (CharacterRole role : allCases<CharacterRole>())
        onPages("role capsule text " + toRaw(role).toStdString(), named(C::text(C::forCharacterRole(role))),
                kText);
    for (RelationshipType type : allCases<RelationshipType>()) {
        // One relationship colour is checked in two adjusted forms, as label text and as a symbol,
        // because the two have different floors.
        onPages("relationship label " + toRaw(type).toStdString(), named(C::text(color(type))), kText);
        onPages("relationship symbol " + toRaw(type).toStdString(), named(C::glyph(color(type))), kGlyph);
    }
    // Symbols, edges and indicators of the pages.
    onPages("glyph(slate): header symbols, assistant tiles, lock", named(C::glyph(C::slate)), kGlyph);
    onPages("glyph(forest): continuity shield, goal check", named(C::glyph(C::forest)), kGlyph);
    onPages("glyph(burgundy): trash, remove", named(C::glyph(C::burgundy)), kGlyph);
    onPages("edge: fields, indicators, separators, draft dot", named(C::edge), kGlyph);
    onPages("focus ring glyph(gold)", named(C::glyph(C::gold)), kGlyph);
    onPages("complete dot glyph(forest)", named(C::glyph(C::forest)), kGlyph);

    // The leather sidebar, dark in both appearances.
    const std::pair<const char*, Theme::Color> hides[] = {{"leather", C::leather},
                                                          {"leatherMid", C::leatherMid}};
    for (const auto& [hide, color] : hides) {
        const std::string on = std::string(" on ") + hide;
        pairs.push_back({"inkOnLeather" + on, named(C::inkOnLeather), named(color), kText});
        pairs.push_back({"sepiaOnLeather" + on, named(C::sepiaOnLeather), named(color), kText});
        pairs.push_back({"gold" + on, named(C::gold), named(color), kText});
        for (ManuscriptStatus status : allCases<ManuscriptStatus>())
            pairs.push_back({"sidebar status " + toRaw(status).toStdString() + on,
                             darkSide(C::text(C::forManuscriptStatus(status))), named(color), kText});
        pairs.push_back({"sidebar trash" + on, darkSide(C::glyph(C::burgundy)), named(color), kGlyph});
    }
    pairs.push_back(
        {"inkOnLeather on leatherAccent", named(C::inkOnLeather), named(C::leatherAccent), kText});

    // Labels over fills: prominent buttons, chat bubbles, the chosen segment, selections.
    for (const auto& [name, fill] : std::initializer_list<std::pair<const char*, Theme::Color>>{
             {"gold", C::gold}, {"burgundy", C::burgundy}, {"forest", C::forest}, {"slate", C::slate}})
        pairs.push_back({std::string("label on ") + name, [fill = fill] { return C::labelOn(fill.color()); },
                         named(fill), kText});
    pairs.push_back({"selected text (leather) on gold", named(C::leather), named(C::gold), kText});
    return pairs;
}

// The luminance spread of a picture's area: what a mark drawn there shows against its ground.
double spread(const QImage& image, const QRect& area) {
    // Both start at the opposite extreme, so the first pixel read replaces them. If the area
    // misses the picture altogether they stay put and the result is 0.05 / 1.05, about 0.05, which
    // fails a floor of 3 instead of passing unnoticed.
    double lightest = 0, darkest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!image.rect().contains(x, y)) continue;
            const double l = Theme::relativeLuminance(image.pixelColor(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    // The contrast formula applied to the two extremes: a flat area gives 1, black beside white
    // gives 1.05 / 0.05 = 21.
    return (lightest + 0.05) / (darkest + 0.05);
}

QImage render(QWidget& widget) {
    // Polishing comes first so that adjustSize works from the size hint under the widget's final
    // style and font. The widget need not be shown: grab draws it off screen.
    widget.ensurePolished();
    widget.adjustSize();
    return widget.grab().toImage();
}

}  // namespace

// Each pair reaches its floor of the contrast rule in both appearances; a faction's initials and
// name reach theirs whatever colour its name generates.
TEST(Contrast, EveryPairTheScreensDrawReachesItsFloor) {
    // Built once, before a scheme is chosen; this works because the entries hold functions and no
    // finished colours.
    const std::vector<Pair> pairs = screenPairs();
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setCurrentScheme(scheme);
        const char* appearance = scheme == ColorScheme::light ? "light" : "dark";
        for (const Pair& pair : pairs) {
            // The colours are resolved here, after setCurrentScheme, and kept so that the message
            // names the same values that were compared.
            const QColor fg = pair.foreground(), bg = pair.background();
            EXPECT_GE(Theme::contrastRatio(fg, bg), pair.floor)
                << pair.what << " (" << appearance << "): " << fg.name().toStdString() << " on "
                << bg.name().toStdString();
        }
        for (const char* faction : {"Lighthouse Keepers", "Salvagers", "The Tide Court", "Guild", "a", ""}) {
            // A faction's colour is computed from its name, so it cannot be listed in the table; a
            // few names of different lengths stand for the rest.
            const QColor generated = Graph::colorFromString(QString::fromUtf8(faction));
            QColor disc = generated;
            disc.setAlphaF(0.15f);
            // The initials sit on a 15% tint of their own colour, so their ground is that tint
            // laid over vellum and not the bare page.
            const QColor under = paintedOver(disc, C::vellum.color());
            // ownOrTextOn is given the same ground and floor that its result is then measured
            // against, so the two must be changed together.
            EXPECT_GE(Theme::contrastRatio(C::ownOrTextOn(generated, under, kGlyph), under), kGlyph)
                << faction << " initials (" << appearance << ")";
            // The name is drawn straight on vellum, starting from the colour at 85% opacity, and
            // as text it has to reach the higher floor.
            EXPECT_GE(
                Theme::contrastRatio(C::ownOrTextOn(withOpacity(generated, 0.85), C::vellum.color(), kText),
                                     C::vellum.color()),
                kText)
                << faction << " name (" << appearance << ")";
        }
    }
    Theme::setCurrentScheme(ColorScheme::light);
    // The formula itself, at its ends and at a known middle.
    EXPECT_DOUBLE_EQ(Theme::contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(Theme::contrastRatio(Qt::white, Qt::white), 1.0);
    // Grey 0x76 has a luminance of about 0.181, so against white the ratio is 1.05 / 0.231, about
    // 4.54.
    EXPECT_NEAR(Theme::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

// Fusion under the theme's palettes: an unchecked radio and check box, a one-line field and a
// menu separator each stand out 3:1 from the ground they are drawn on.
TEST(Contrast, ControlsShowTheirEdgesInBothPalettes) {
    // setStyle does not take ownership, so the style is declared outside the loop to outlive the
    // widgets that use it.
    const std::unique_ptr<QStyle> style(Appearance::makeStyle());
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Theme::setCurrentScheme(scheme);
        // This test makes no Appearance object, so the palette is handed to each widget directly
        // and must match the scheme set just above.
        const QPalette palette = Appearance::palette(scheme);
        const char* appearance = scheme == ColorScheme::light ? "light" : "dark";
        auto dress = [&](QWidget& widget) {
            widget.setStyle(style.get());
            widget.setPalette(palette);
        };

        QRadioButton radio(QStringLiteral("Dark"));
        QCheckBox check(QStringLiteral("Smart quotes"));
        for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{&radio, &check}) {
            dress(*button);
            const QImage image = render(*button);
            QStyleOptionButton option;
            // Copies the button's rectangle and state, so it has to follow render, which gives the
            // button its final size.
            option.initFrom(button);
            const bool isRadio = button == &radio;
            // Measuring the indicator alone matters: the label's dark-on-light text would reach
            // the floor by itself and hide a faint edge.
            const QRect indicator = style->subElementRect(
                isRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
            EXPECT_GE(spread(image, indicator), kGlyph)
                << (isRadio ? "radio" : "check box") << " (" << appearance << ")";
        }

        QLineEdit field(QStringLiteral("The Tide Court"));
        dress(field);
        // Sized by hand instead of through render, with a fixed width and the style's own height.
        field.resize(160, field.sizeHint().height());
        const QImage fieldImage = field.grab().toImage();
        // A strip three pixels wide and one high at the left edge, halfway down: in a field 24
        // high it reads x 0 to 2 at y 12. That takes in the edge and the ground beside it but
        // stays clear of the text.
        EXPECT_GE(spread(fieldImage, QRect(0, fieldImage.height() / 2, 3, 1)), kGlyph)
            << "field edge (" << appearance << ")";

        QMenu menu;
        dress(menu);
        menu.addAction(QStringLiteral("Cut"));
        // Stands between two entries because a menu by default hides a separator that comes first
        // or last.
        QAction* separator = menu.addSeparator();
        menu.addAction(QStringLiteral("Paste"));
        const QImage menuImage = render(menu);
        const QRect line = menu.actionGeometry(separator);
        // A quarter is cut from both ends to keep the menu's own frame out of the measurement: a
        // separator 100 wide starting at x 0 is read from 25 to 74.
        EXPECT_GE(spread(menuImage, line.adjusted(line.width() / 4, 0, -line.width() / 4, 0)), kGlyph)
            << "menu separator (" << appearance << ")";
    }
    Theme::setCurrentScheme(ColorScheme::light);
}
