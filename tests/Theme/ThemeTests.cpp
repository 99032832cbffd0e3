/*
 * Checks three tables of the look layer against what Qt really resolves: palette colours in the
 * light and dark schemes, icons by symbol name, and the faces drawn for font families. The colour
 * and icon schemes are shared state set through static calls, so a test sets the one it needs
 * before reading. Expected colours are spelled out as fractions, while roles, types and statuses
 * are compared with the palette entry they should borrow. Icon and font checks go through what is
 * actually drawn or matched, because Qt answers a request for a missing font with some other font
 * rather than an error.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QTextCursor>
#include <QTextDocument>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Relationship.h"
#include "Models/WorldItem.h"
#include "Platform/RtfWriter.h"
#include "Services/ExportService.h"
#include "Support/QtPrinters.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

using namespace quillory;
namespace C = quillory::Theme::Colors;

namespace {
// Builds expected values. QColor equality is exact on the stored channels, so there is no
// tolerance in the comparisons below.
QColor rgb(double r, double g, double b) {
    return QColor::fromRgbF(float(r), float(g), float(b));
}
}  // namespace

TEST(Theme, ColoursInBothAppearances) {
    struct Case {
        const char* name;
        Theme::Color color;
        QColor light, dark;
    };
    // Held once because this colour is expected in both schemes.
    const QColor town = rgb(0.318, 0.42, 0.486);
    const Case cases[] = {
        {"paper", C::paper, rgb(0.969, 0.953, 0.929), rgb(0.11, 0.10, 0.09)},
        {"ink", C::ink, rgb(0.102, 0.082, 0.063), rgb(0.925, 0.875, 0.785)},
        {"inkNS", C::inkNS, rgb(0.102, 0.082, 0.063), rgb(0.925, 0.875, 0.785)},
        {"inkDust", C::inkDust, rgb(0.541, 0.475, 0.408), rgb(0.52, 0.47, 0.41)},
        {"inkOnLeather", C::inkOnLeather, rgb(0.949, 0.918, 0.847), rgb(0.949, 0.918, 0.847)},
        {"sepiaOnLeather", C::sepiaOnLeather, rgb(0.62, 0.557, 0.478), rgb(0.62, 0.557, 0.478)},
        {"burgundy", C::burgundy, rgb(0.49, 0.208, 0.208), rgb(0.49, 0.208, 0.208)},
        {"forest", C::forest, rgb(0.239, 0.361, 0.227), rgb(0.239, 0.361, 0.227)},
        {"slate", C::slate, rgb(0.239, 0.298, 0.369), rgb(0.239, 0.298, 0.369)},
        {"dustyRose", C::dustyRose, rgb(0.722, 0.471, 0.471), rgb(0.722, 0.471, 0.471)},
        {"town", C::forLocationType(LocationType::town), town, town},
        {"region", C::forLocationType(LocationType::region), rgb(0.357, 0.298, 0.486),
         rgb(0.357, 0.298, 0.486)},
        {"wilderness", C::forLocationType(LocationType::wilderness), rgb(0.424, 0.341, 0.208),
         rgb(0.424, 0.341, 0.208)},
    };
    // resolved() is given its scheme explicitly, so this loop does not depend on which scheme is
    // current.
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.resolved(ColorScheme::light), c.light) << c.name;
        EXPECT_EQ(c.color.resolved(ColorScheme::dark), c.dark) << c.name;
    }
    EXPECT_EQ(C::aiHighlightNS(), rgb(0.2, 0.5, 0.85));

    // A colour read after a change of appearance is the new one.
    Theme::setCurrentScheme(ColorScheme::light);
    // Converting to QColor picks the value for the scheme current at that moment; a QColor kept
    // from before a change stays the old one.
    EXPECT_EQ(QColor(C::paper), rgb(0.969, 0.953, 0.929));
    Theme::setCurrentScheme(ColorScheme::dark);
    EXPECT_EQ(QColor(C::paper), rgb(0.11, 0.10, 0.09));
    // The scheme outlives the test, so it ends on light, not dark.
    Theme::setCurrentScheme(ColorScheme::light);
}

TEST(Theme, RoleLocationAndStatusColoursNameThePalette) {
    // Two entries count as the same only if they agree in both schemes; agreement in light alone
    // could hide a wrong dark value.
    auto same = [](const Theme::Color& a, const Theme::Color& b) {
        return a.resolved(ColorScheme::light) == b.resolved(ColorScheme::light) &&
               a.resolved(ColorScheme::dark) == b.resolved(ColorScheme::dark);
    };
    EXPECT_TRUE(same(C::forCharacterRole(CharacterRole::background), C::inkDust));
    EXPECT_TRUE(same(C::forCharacterRole(CharacterRole::protagonist), C::gold));
    EXPECT_TRUE(same(C::forCharacterRole(CharacterRole::minorCharacter), C::sepia));
    EXPECT_TRUE(same(C::forLocationType(LocationType::other), C::inkDust));
    EXPECT_TRUE(same(C::forLocationType(LocationType::city), C::slate));
    const std::pair<ManuscriptStatus, Theme::Color> statuses[] = {{ManuscriptStatus::planning, C::dustyRose},
                                                                  {ManuscriptStatus::drafting, C::gold},
                                                                  {ManuscriptStatus::revision, C::slate},
                                                                  {ManuscriptStatus::complete, C::forest}};
    for (const auto& [status, color] : statuses)
        EXPECT_TRUE(same(C::forManuscriptStatus(status), color)) << toRaw(status).toStdString();
}

// Every symbol the code names, and every symbol of the table, has an icon in both icon themes.
TEST(Icons, EverySymbolResolvesInLightAndDark) {
    QStringList used;
    // The parameter is generic because QStringList's += takes a single symbol as well as a list of
    // them.
    auto add = [&](auto icons) { used += icons; };
    for (auto c : allCases<LocationType>()) add(icon(c));
    for (auto c : allCases<RelationshipType>()) add(icon(c));
    for (auto c : allCases<RelationshipStatus>()) add(icon(c));
    for (auto c : allCases<WorldCategory>()) add(icon(c));
    for (auto c : allCases<KnowledgeCategory>()) add(icon(c));
    for (auto c : allCases<OutlineItemType>()) add(icon(c));
    for (auto c : allCases<ContentViewModel::AIPanelMode>()) add(icon(c));
    for (auto c : allCases<CastArea::RelationshipLayoutMode>()) add(icon(c));
    for (auto c : allCases<ExportFormat>()) add(systemImage(c));
    for (const Icons::Entry& entry : Icons::table()) used << QString::fromLatin1(entry.symbol);

    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        Icons::setScheme(scheme);
        for (const QString& symbol : used) {
            EXPECT_TRUE(Icons::resolves(symbol)) << symbol.toStdString();
            const QIcon icon = Icons::icon(symbol);
            // Copies of a QIcon share its cache key, so a different key shows that the symbol did
            // not end up as the fallback.
            EXPECT_NE(icon.cacheKey(), Icons::fallback().cacheKey()) << symbol.toStdString();
            EXPECT_FALSE(icon.pixmap(16).isNull()) << symbol.toStdString();
        }
    }
}

TEST(Icons, MissingSymbolShowsTheFallback) {
    // An unknown name, an empty one and one with a capital letter must all miss without an error.
    for (const QString& symbol : {QStringLiteral("no.such.symbol"), QString(), QStringLiteral("Plus")}) {
        EXPECT_FALSE(Icons::resolves(symbol));
        EXPECT_EQ(Icons::icon(symbol).cacheKey(), Icons::fallback().cacheKey());
    }
    const QImage drawn = Icons::fallback().pixmap(24).toImage();
    ASSERT_FALSE(drawn.isNull());
    bool painted = false;
    // Both loops stop at the first pixel that is not fully transparent; otherwise a later empty
    // pixel would set painted back to false.
    for (int y = 0; y < drawn.height() && !painted; ++y)
        for (int x = 0; x < drawn.width() && !painted; ++x) painted = drawn.pixelColor(x, y).alpha() > 0;
    EXPECT_TRUE(painted);
}

TEST(Fonts, EveryFamilyDrawsAnInstalledFaceAndDocumentsKeepTheirNames) {
    // Has to run before the first font query below, which relies on the substitutions.
    Fonts::install();
    for (const Fonts::Substitute& row : Fonts::table()) {
        // QFontInfo reports the face Qt matched, not the name asked for, so both sides pass
        // through it.
        const QString expected = QFontInfo(QFont(Fonts::installedFamily(row.family))).family();
        EXPECT_EQ(QFontInfo(QFont(row.family)).family(), expected) << row.family.toStdString();
        // A row without an installed name only has to match what installedFamily gives.
        if (!row.installed.isEmpty()) {
            EXPECT_EQ(expected, row.installed) << row.family.toStdString();
        }
    }
    EXPECT_EQ(QFontInfo(Theme::Typography::displayTitle()).family(), QStringLiteral("TeX Gyre Schola"));
    EXPECT_EQ(QFontInfo(Theme::Typography::body()).family(),
              QFontInfo(QFont(Fonts::systemFamily())).family());

    // Substitution may change drawing only: text set in Georgia must be written to RTF under that
    // name, with no trace of a drawn face's name.
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Georgia")});
    cursor.insertText(QStringLiteral("Harbour"), format);
    const QByteArray rtf = RtfWriter::write(document);
    EXPECT_TRUE(rtf.contains("Georgia")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("Schola")) << rtf.constData();
}
