/*
 * Lets tests state a formatted document as plain structs and compare documents as text. A Para
 * holds a Block and its Runs, each Run a text with a Char; makeDocument() turns them into a
 * QTextDocument through blockFormat() and charFormat(). describe() goes the other way, from a
 * document to lines listing the effective formatting. Struct defaults mean "not set" for most
 * properties, and the builders then leave the property out, which describe() can tell apart for
 * alignment.
 */
#pragma once

#include <QColor>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <vector>

#include "Platform/TextAttributes.h"

// Small builders for formatted documents and one canonical description to compare them by.
namespace quillory::rtftest {

// A default Char is Georgia 12 without styles; family and size are set explicitly on each run.
struct Char {
    QString family = QStringLiteral("Georgia");
    double size = 12;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    // An invalid colour, the default, means that no brush is set, which differs from black.
    QColor foreground;
    QColor background;
    bool aiGenerated = false;
};

inline Char face(const QString& family, double size) {
    Char c;
    c.family = family;
    c.size = size;
    return c;
}

// Zero leaves a property unset. Lengths are passed to Qt unchanged, and tests equate them with RTF
// points.
struct Block {
    // Empty means natural alignment, which describe() reports as 0, while explicit left is 1.
    Qt::Alignment align = {};
    double lineHeight = 0;  // percent, 0 = single
    double firstIndent = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    double spaceBefore = 0;
    double spaceAfter = 0;
};

struct Run {
    QString text;
    Char format;
};

struct Para {
    Block format;
    std::vector<Run> runs;
};

inline QTextCharFormat charFormat(const Char& c) {
    QTextCharFormat f;
    f.setFontFamilies({c.family});
    f.setFontPointSize(c.size);
    if (c.bold) f.setFontWeight(QFont::Bold);
    if (c.italic) f.setFontItalic(true);
    if (c.strike) f.setFontStrikeOut(true);
    if (c.underline != QTextCharFormat::NoUnderline) f.setUnderlineStyle(c.underline);
    if (c.foreground.isValid()) f.setForeground(c.foreground);
    if (c.background.isValid()) f.setBackground(c.background);
    if (c.aiGenerated) f.setProperty(TextAttributes::AIGenerated, true);
    return f;
}

inline QTextBlockFormat blockFormat(const Block& b) {
    QTextBlockFormat f;
    if (b.align) f.setAlignment(b.align);
    if (b.lineHeight > 0) f.setLineHeight(b.lineHeight, QTextBlockFormat::ProportionalHeight);
    // Tested against zero rather than for being positive, because a hanging indent is negative.
    if (b.firstIndent) f.setTextIndent(b.firstIndent);
    if (b.leftIndent) f.setLeftMargin(b.leftIndent);
    if (b.rightIndent) f.setRightMargin(b.rightIndent);
    if (b.spaceBefore) f.setTopMargin(b.spaceBefore);
    if (b.spaceAfter) f.setBottomMargin(b.spaceAfter);
    return f;
}

// An empty list still gives a document with one block, since QTextDocument has no state without
// blocks.
inline std::unique_ptr<QTextDocument> makeDocument(const std::vector<Para>& paragraphs) {
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // A new document already contains its first block. Inserting one for the first paragraph
        // too would leave an extra empty paragraph on top.
        if (i == 0)
            cursor.setBlockFormat(blockFormat(paragraphs[i].format));
        else
            cursor.insertBlock(blockFormat(paragraphs[i].format));
        for (const Run& run : paragraphs[i].runs) cursor.insertText(run.text, charFormat(run.format));
    }
    return doc;
}

inline QString colorText(const QTextFormat& f, int property) {
    // An absent property and an explicit NoBrush both count as no colour. Otherwise the name is
    // #rrggbb, so a difference in alpha does not show.
    if (!f.hasProperty(property)) return QStringLiteral("-");
    const QBrush brush = f.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

// One line per paragraph and per run of equal effective formatting (fonts resolved against the
// document's default font), listing every property the codec carries.
inline QString describe(const QTextDocument& doc) {
    QStringList lines;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        // Line heights of other types, such as a fixed height, are reported as 100 and look the
        // same as single spacing.
        const double multiple =
            b.lineHeightType() == QTextBlockFormat::ProportionalHeight ? b.lineHeight() : 100;
        lines << QStringLiteral("P align=%1 line=%2 first=%3 left=%4 right=%5 before=%6 after=%7")
                     .arg(b.hasProperty(QTextFormat::BlockAlignment)
                              ? int(b.alignment() & Qt::AlignHorizontal_Mask)
                              : 0)
                     .arg(multiple)
                     .arg(b.textIndent())
                     .arg(b.leftMargin())
                     .arg(b.rightMargin())
                     .arg(b.topMargin())
                     .arg(b.bottomMargin());
        QString previous;
        QString text;
        auto flush = [&] {
            // The two-argument arg() replaces both markers in one pass, so a "%2" within the text
            // stays as it is.
            if (!text.isEmpty()) lines << QStringLiteral("  \"%1\" %2").arg(text, previous);
            text.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat f = fragment.charFormat();
            // Properties missing from the fragment come from the document's default font, so
            // leaving out a value and stating the default compare equal.
            const QFont font = f.font().resolve(doc.defaultFont());
            // The style property wins; without it the font's flag gives 0 or 1, and 1 is also the
            // value of SingleUnderline.
            const int underline = f.hasProperty(QTextFormat::TextUnderlineStyle) ? int(f.underlineStyle())
                                                                                 : int(font.underline());
            const QString props =
                QStringLiteral("%1 %2pt%3%4%5 ul=%6 fg=%7 bg=%8%9")
                    .arg(font.family())
                    .arg(font.pointSizeF())
                    .arg(font.bold() ? QStringLiteral(" bold") : QString())
                    .arg(font.italic() ? QStringLiteral(" italic") : QString())
                    .arg(font.strikeOut() ? QStringLiteral(" strike") : QString())
                    .arg(underline)
                    .arg(colorText(f, QTextFormat::ForegroundBrush))
                    .arg(colorText(f, QTextFormat::BackgroundBrush))
                    .arg(f.boolProperty(TextAttributes::AIGenerated) ? QStringLiteral(" ai") : QString());
            // Must come before previous is updated, because flush() labels the collected text with
            // the old properties. At the first fragment text is empty and nothing is written.
            if (props != previous) flush();
            previous = props;
            text += fragment.text();
        }
        // Writes the block's last run; an empty block adds nothing beyond its P line.
        flush();
    }
    return lines.join(u'\n');
}

}  // namespace quillory::rtftest
