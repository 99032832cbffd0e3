/*
 * Paints a fixed-size page of theme samples with a running y: a section draws from the y it is
 * given, and the next one starts at the y that results. paintEvent sets the order: title, colour
 * chips, two columns of fonts, a sidebar band and the icon table. The colour and font lists are
 * built again on each paint, so a repaint shows what the theme returns at that moment. The one
 * child widget, a line edit styled by the theme, stands outside that flow: the constructor places
 * it once near the bottom.
 */
#include "Views/Components/ThemeSwatchView.h"

#include <QLineEdit>
#include <QPainter>

#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The name points at a string literal, so nothing owns or frees it. It is drawn through fromLatin1
// and must keep to Latin-1 characters.
struct NamedColor {
    const char* name;
    QColor color;
};

constexpr int kMargin = 24;
constexpr int kChip = 44;
// The distance from one chip's left edge to the next, and also the width of a label. It leaves 56
// pixels between chips of 44, so names wider than their chip still have room.
constexpr int kChipStride = 100;
constexpr int kWidth = 960;

// Returned by value and not kept in a static, so each entry is turned into a QColor during the
// paint that shows it.
QList<NamedColor> themeColors() {
    namespace C = Theme::Colors;
    return {{"paper", C::paper},
            {"parchment", C::parchment},
            {"vellum", C::vellum},
            {"leather", C::leather},
            {"leatherMid", C::leatherMid},
            {"leatherAccent", C::leatherAccent},
            {"ink", C::ink},
            {"sepia", C::sepia},
            {"inkDust", C::inkDust},
            {"gold", C::gold},
            {"inkOnLeather", C::inkOnLeather},
            {"sepiaOnLeather", C::sepiaOnLeather},
            {"burgundy", C::burgundy},
            {"forest", C::forest},
            {"slate", C::slate},
            {"dustyRose", C::dustyRose},
            {"aiHighlightNS", C::aiHighlightNS()}};
}

QList<NamedColor> systemColors() {
    namespace S = Theme::SystemColors;
    return {{"primary", S::primary}, {"secondary", S::secondary}, {"red", S::red},   {"orange", S::orange},
            {"yellow", S::yellow},   {"green", S::green},         {"cyan", S::cyan}, {"blue", S::blue},
            {"purple", S::purple},   {"brown", S::brown},         {"gray", S::gray}, {"black", S::black},
            {"white", S::white}};
}

struct NamedFont {
    const char* name;
    QFont font;
};

QList<NamedFont> typeStyles() {
    namespace T = Theme::Typography;
    return {{"displayTitle", T::displayTitle()},
            {"sectionTitle", T::sectionTitle()},
            {"manuscriptTitle", T::manuscriptTitle()},
            {"cardSectionHeader", T::cardSectionHeader()},
            {"sidebarSectionLabel", T::sidebarSectionLabel()},
            {"microLabel", T::microLabel()},
            {"body", T::body()},
            {"caption", T::caption()}};
}

QList<NamedFont> textStyles() {
    namespace S = Theme::TextStyles;
    return {{"largeTitle", S::largeTitle()},
            {"title", S::title()},
            {"title2", S::title2()},
            {"title3", S::title3()},
            {"headline", S::headline()},
            {"subheadline", S::subheadline()},
            {"body", S::body()},
            {"callout", S::callout()},
            {"footnote", S::footnote()},
            {"caption", S::caption()},
            {"caption2", S::caption2()}};
}

// Draws a section heading and answers the y below it.
int heading(QPainter& p, int y, const QString& text) {
    // The font goes in first because fontMetrics() measures whatever font the painter holds at
    // that moment.
    p.setFont(Theme::Typography::sectionTitle());
    p.setPen(Theme::Colors::ink.color());
    const int height = p.fontMetrics().height();
    p.drawText(kMargin, y + p.fontMetrics().ascent(), text);
    return y + height + 8;
}

// Lays the colours out in a grid, row by row, and returns the y below the last row. With a width
// of 960 and margins of 24, 912 / 100 gives 9 chips to a row.
int chips(QPainter& p, int y, const QList<NamedColor>& colors) {
    const int perRow = (kWidth - 2 * kMargin) / kChipStride;
    p.setFont(Theme::Typography::caption());
    const int labelHeight = p.fontMetrics().height();
    for (int i = 0; i < colors.size(); ++i) {
        const int x = kMargin + (i % perRow) * kChipStride;
        // A row is as tall as the chip, its label and 12 more. The label starts 2 below the chip,
        // which leaves 10 before the next row.
        const int top = y + (i / perRow) * (kChip + labelHeight + 12);
        p.setPen(QPen(Theme::Colors::inkDust.color(), 1));
        p.setBrush(colors[i].color);
        p.drawRoundedRect(QRect(x, top, kChip, kChip), 6, 6);
        p.setPen(Theme::Colors::ink.color());
        // The label's box is centred on the chip and not aligned with its left edge: it starts 28
        // to the left of x and is one stride wide, so neighbouring boxes meet without overlapping.
        p.drawText(QRect(x + kChip / 2 - kChipStride / 2, top + kChip + 2, kChipStride, labelHeight),
                   Qt::AlignHCenter, QString::fromLatin1(colors[i].name));
    }
    // Rounds up so that a part-filled row counts: 17 colours at 9 a row give (17 + 8) / 9 = 2
    // rows. An empty list gives 0 and adds only the closing gap of 8.
    const int rows = (int(colors.size()) + perRow - 1) / perRow;
    return y + rows * (kChip + labelHeight + 12) + 8;
}

// Writes each style's name in its own font, one below the other from `x`, and returns the y below
// the last. drawText takes a baseline, so the ascent is added to the line's top; the step down
// uses that font's own height, as the sizes differ.
int fonts(QPainter& p, int y, const QList<NamedFont>& styles, int x) {
    for (const NamedFont& style : styles) {
        p.setFont(style.font);
        p.setPen(Theme::Colors::ink.color());
        const QFontMetrics metrics = p.fontMetrics();
        p.drawText(x, y + metrics.ascent(), QString::fromLatin1(style.name) + QStringLiteral(" — Harbour"));
        y += metrics.height() + 4;
    }
    return y;
}

}  // namespace

ThemeSwatchView::ThemeSwatchView(QWidget* parent) : QWidget(parent), field_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("themeSwatchView"));
    field_->setObjectName(QStringLiteral("editField"));
    field_->setText(QStringLiteral("editFieldStyle: a frameless field in body and ink"));
    Theme::editFieldStyle(field_);
    // The size has to be set before the field is placed, since the field's position is read from
    // height(): 1180 - 48 = 1132, and 24 of height leaves a margin of 24 beneath. The height does
    // not follow what paintEvent draws, so a longer page needs a larger number here.
    setFixedSize(kWidth, 1180);
    field_->setGeometry(kMargin, height() - 48, kWidth - 2 * kMargin, 24);
}

void ThemeSwatchView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Theme::Colors::paper.color());

    p.setFont(Theme::Typography::displayTitle());
    p.setPen(Theme::Colors::ink.color());
    int y = kMargin;
    p.drawText(kMargin, y + p.fontMetrics().ascent(),
               Theme::currentScheme() == ColorScheme::dark ? QStringLiteral("Theme — dark")
                                                           : QStringLiteral("Theme — light"));
    y += p.fontMetrics().height() + 12;

    y = heading(p, y, QStringLiteral("Colours"));
    y = chips(p, y, themeColors());
    y = heading(p, y, QStringLiteral("System colours"));
    y = chips(p, y, systemColors());

    // Both columns start from this y, so it is kept apart from the running y until their lengths
    // are known.
    const int styleTop = heading(p, y, QStringLiteral("Type styles and text styles"));
    const int left = fonts(p, styleTop, typeStyles(), kMargin);
    const int right = fonts(p, styleTop, textStyles(), kWidth / 2);
    // The columns hold different numbers of styles; going on from the longer one keeps the band
    // below clear of both.
    y = qMax(left, right) + 8;

    // The sidebar's look: leather with its own text colours.
    const QRect sidebar(kMargin, y, kWidth - 2 * kMargin, 36);
    p.fillRect(sidebar, Theme::Colors::leather.color());
    // Painted over the leather, with the gold edge over this in turn, so the order of the three
    // fills matters. The selected entry covers the first 240 pixels; its text starts 12 in and is
    // 228 wide, ending at the same edge.
    p.fillRect(QRect(sidebar.x(), y, 240, 36), Theme::Colors::leatherMid.color());
    p.fillRect(QRect(sidebar.x(), y, 3, 36), Theme::Colors::gold.color());
    p.setFont(Theme::Typography::manuscriptTitle());
    p.setPen(Theme::Colors::inkOnLeather.color());
    p.drawText(QRect(sidebar.x() + 12, y, 228, 36), Qt::AlignVCenter,
               QStringLiteral("Selected: The Quiet Harbour"));
    p.setPen(Theme::Colors::sepiaOnLeather.color());
    p.drawText(QRect(sidebar.x() + 252, y, 400, 36), Qt::AlignVCenter, QStringLiteral("Idle: Salt and Iron"));
    y += 48;

    y = heading(p, y, QStringLiteral("Symbols"));
    const QList<Icons::Entry>& table = Icons::table();
    constexpr int kIcon = 20;
    constexpr int kCell = 30;
    const int perRow = (kWidth - 2 * kMargin) / kCell;
    for (int i = 0; i < table.size(); ++i) {
        const QRect cell(kMargin + (i % perRow) * kCell, y + (i / perRow) * kCell, kIcon, kIcon);
        Icons::icon(QString::fromLatin1(table[i].symbol)).paint(&p, cell);
    }
    // Rounds up as for the chips, so the fallback icon gets a row of its own below the table: at
    // 30 icons a row, 31 entries take 2 rows.
    const int iconRows = (int(table.size()) + perRow - 1) / perRow;
    const QRect fallbackCell(kMargin, y + iconRows * kCell, kIcon, kIcon);
    // Asks for a name meant to match no entry, to show what is drawn in that case.
    Icons::icon(QStringLiteral("no.such.symbol")).paint(&p, fallbackCell);
    p.setFont(Theme::Typography::caption());
    p.setPen(Theme::Colors::text(Theme::Colors::inkDust).color());
    p.drawText(fallbackCell.right() + 8, fallbackCell.center().y() + p.fontMetrics().ascent() / 2,
               QStringLiteral("missing symbol"));
}

}  // namespace quillory

#include "moc_ThemeSwatchView.cpp"
