/*
 * Builds a .docx package in memory: a zip of five XML parts, added one after another by write().
 * The document part names its paragraph styles by the ids that the styles part defines, and both
 * take them from names(), so the two stay in step. Run formatting equal to the defaults in the
 * styles part is left out of the runs, which ties writeRunProperties() to stylesPart(). Zip errors
 * leave through fail() as an ExportError, and the half-built bytes are dropped with it.
 */
#include "Services/DocxWriter.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <QBuffer>
#include <QXmlStreamWriter>
#include <cmath>

#include "Services/ExportError.h"

namespace quillory::DocxWriter {

namespace {

// Both Word parts bind the prefix "w" to this namespace on their root element. The element names
// below carry "w:" as plain text, so without that binding they would mean nothing.
const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// The two Word parts need an Override because the default for "xml" is plain application/xml. Part
// names begin with a slash here, while the zip entries in write() have none; a renamed entry must
// change in both places.
constexpr char kContentTypes[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

// A relationships part with its one relationship.
QByteArray relationships(const char* type, const char* target) {
    // The target is relative to the folder of the relationship's owner: "word/document.xml" from
    // the package root, but just "styles.xml" from the document inside word/. Both arguments go in
    // unescaped, so they must be free of XML special characters.
    return QByteArray(
               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               "\n"
               R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
               R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)") +
           type + R"(" Target=")" + target + R"("/></Relationships>)";
}

// Word measures in twentieths of a point and font sizes in half points.
QString twips(double points) {
    // The attributes take whole numbers, hence the rounding: 612 points become 12240, and 27.8
    // points become 556.
    return QString::number(std::lround(points * 20));
}
QString halfPoints(double points) {
    return QString::number(std::lround(points * 2));
}

// Word has no "extra space between lines": the body's line pitch is a 12-point Times line (1.15 em)
// plus that space.
constexpr double kSingleLineOf12Point = 12 * 1.15;

// The id is what w:pStyle refers to; the name is what Word shows in its list of styles.
struct StyleNames {
    const char* id;
    const char* name;
};

StyleNames names(ManuscriptParagraphStyle style) {
    // Indexed by the enum's value, so the rows must keep the order of ManuscriptParagraphStyle. A
    // new style needs a row here and a place in the loop of stylesPart().
    static constexpr StyleNames kNames[] = {{"TitlePage", "Title Page"},
                                            {"ManuscriptBody", "Manuscript Body"},
                                            {"ChapterHeading", "Chapter Heading"},
                                            {"SceneSeparator", "Scene Separator"}};
    return kNames[int(style)];
}

QString styleId(ManuscriptParagraphStyle style) {
    return QString::fromLatin1(names(style).id);
}

// The writer keeps the tag open until its next element, so a caller may still add attributes after
// this returns.
void emptyElement(QXmlStreamWriter& xml, const QString& name, const QString& value) {
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("w:val"), value);
}

// Writes the defaults first, then "Normal", then the manuscript's own styles based on it. What a
// style or run does not set falls back to these defaults.
QByteArray stylesPart() {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("w:styles"));
    xml.writeAttribute(QStringLiteral("xmlns:w"), kW);

    xml.writeStartElement(QStringLiteral("w:docDefaults"));
    xml.writeStartElement(QStringLiteral("w:rPrDefault"));
    xml.writeStartElement(QStringLiteral("w:rPr"));
    xml.writeEmptyElement(QStringLiteral("w:rFonts"));
    const QString family = QString::fromUtf16(kManuscriptFontFamily);
    // Word picks the font by the kind of character, so all four slots get the family; a slot left
    // out could bring another font into the same line.
    for (const char* slot : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
        xml.writeAttribute(QString::fromLatin1(slot), family);
    emptyElement(xml, QStringLiteral("w:color"), QStringLiteral("000000"));
    // writeRunProperties() leaves out a size of 12 because it is set here. Change the two
    // together.
    emptyElement(xml, QStringLiteral("w:sz"), halfPoints(12));
    emptyElement(xml, QStringLiteral("w:szCs"), halfPoints(12));
    xml.writeEndElement();  // rPr
    xml.writeEndElement();  // rPrDefault
    xml.writeStartElement(QStringLiteral("w:pPrDefault"));
    xml.writeStartElement(QStringLiteral("w:pPr"));
    xml.writeEmptyElement(QStringLiteral("w:spacing"));
    xml.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    // With the rule "auto" the unit is a 240th of a line, so this is single spacing. Styles whose
    // lineSpacing is 0 inherit it.
    xml.writeAttribute(QStringLiteral("w:line"), QStringLiteral("240"));
    xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
    xml.writeEndElement();  // pPr
    xml.writeEndElement();  // pPrDefault
    xml.writeEndElement();  // docDefaults

    xml.writeStartElement(QStringLiteral("w:style"));
    xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
    xml.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("w:styleId"), QStringLiteral("Normal"));
    emptyElement(xml, QStringLiteral("w:name"), QStringLiteral("Normal"));
    xml.writeEndElement();

    // The schema fixes the order inside w:style (name, basedOn, qFormat, pPr) and inside pPr
    // (spacing, ind, jc).
    for (auto style : {ManuscriptParagraphStyle::titlePage, ManuscriptParagraphStyle::body,
                       ManuscriptParagraphStyle::chapterHeading, ManuscriptParagraphStyle::separator}) {
        const ManuscriptParagraphFormat f = paragraphFormat(style);
        xml.writeStartElement(QStringLiteral("w:style"));
        xml.writeAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
        xml.writeAttribute(QStringLiteral("w:customStyle"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("w:styleId"), styleId(style));
        emptyElement(xml, QStringLiteral("w:name"), QString::fromLatin1(names(style).name));
        emptyElement(xml, QStringLiteral("w:basedOn"), QStringLiteral("Normal"));
        emptyElement(xml, QStringLiteral("w:qFormat"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("w:pPr"));
        xml.writeEmptyElement(QStringLiteral("w:spacing"));
        xml.writeAttribute(QStringLiteral("w:before"), twips(f.spaceBefore));
        xml.writeAttribute(QStringLiteral("w:after"), twips(f.spaceAfter));
        // For the body, 13.8 + 14 = 27.8 points, written as 556. "atLeast" lets a line with taller
        // glyphs grow instead of cutting them off.
        if (f.lineSpacing > 0) {
            xml.writeAttribute(QStringLiteral("w:line"), twips(kSingleLineOf12Point + f.lineSpacing));
            xml.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("atLeast"));
        }
        if (f.firstLineIndent > 0) {
            xml.writeEmptyElement(QStringLiteral("w:ind"));
            xml.writeAttribute(QStringLiteral("w:firstLine"), twips(f.firstLineIndent));
        }
        emptyElement(xml, QStringLiteral("w:jc"),
                     f.centred ? QStringLiteral("center") : QStringLiteral("left"));
        xml.writeEndElement();  // pPr
        xml.writeEndElement();  // style
    }
    xml.writeEndElement();  // styles
    xml.writeEndDocument();
    return bytes;
}

// An empty result means that no w:u element is written; NoUnderline and styles without a case here
// end that way.
QString underlineValue(QTextCharFormat::UnderlineStyle style) {
    switch (style) {
        case QTextCharFormat::SingleUnderline:
            return QStringLiteral("single");
        case QTextCharFormat::DashUnderline:
            return QStringLiteral("dash");
        case QTextCharFormat::DotLine:
            return QStringLiteral("dotted");
        case QTextCharFormat::DashDotLine:
            return QStringLiteral("dotDash");
        case QTextCharFormat::DashDotDotLine:
            return QStringLiteral("dotDotDash");
        case QTextCharFormat::WaveUnderline:
            return QStringLiteral("wave");
        default:
            return QString();
    }
}

// The result serves both runs and paragraph marks. A style equal to the default one yields nothing
// at all, which keeps plain body runs short.
void writeRunProperties(QXmlStreamWriter& xml, const ManuscriptTextStyle& style) {
    if (style == ManuscriptTextStyle{}) return;
    // Children in the order the schema fixes.
    xml.writeStartElement(QStringLiteral("w:rPr"));
    if (style.bold) xml.writeEmptyElement(QStringLiteral("w:b"));
    if (style.italic) xml.writeEmptyElement(QStringLiteral("w:i"));
    if (style.strikeOut) xml.writeEmptyElement(QStringLiteral("w:strike"));
    // w:szCs is the size for complex scripts such as Arabic; without it that text would stay at 12
    // points in a 24-point title.
    if (style.pointSize != 12) {
        emptyElement(xml, QStringLiteral("w:sz"), halfPoints(style.pointSize));
        emptyElement(xml, QStringLiteral("w:szCs"), halfPoints(style.pointSize));
    }
    if (const QString underline = underlineValue(style.underline); !underline.isEmpty())
        emptyElement(xml, QStringLiteral("w:u"), underline);
    if (style.background.isValid()) {
        xml.writeEmptyElement(QStringLiteral("w:shd"));
        xml.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
        xml.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        // name() gives "#rrggbb" and Word wants the digits alone, so "#ffff00" becomes "FFFF00".
        // The pattern "clear" shows just this fill.
        xml.writeAttribute(QStringLiteral("w:fill"), style.background.name().mid(1).toUpper());
    }
    xml.writeEndElement();
}

// The run's text as <w:t>, <w:tab/> and <w:br/> children, leaving out what XML 1.0 cannot hold:
// control characters, U+FFFE, U+FFFF and surrogates without their partner. Characters that need
// no care are copied in stretches.
void appendRunText(QString& out, QStringView text) {
    // Opened only when there is text to hold, so a run of nothing but tabs gets no empty w:t.
    bool open = false;
    const auto startText = [&] {
        // Runs often begin or end with a space where the formatting changes; without "preserve"
        // Word may drop it and join two words.
        if (!open) out += QLatin1String(R"(<w:t xml:space="preserve">)");
        open = true;
    };
    const auto endText = [&] {
        if (open) out += QLatin1String("</w:t>");
        open = false;
    };
    const qsizetype n = text.size();
    // Everything before this index has been written or dropped; the stretch from here to the
    // current character is still to be copied.
    qsizetype copied = 0;
    const auto copyUpTo = [&](qsizetype i) {
        if (i > copied) {
            startText();
            out += text.mid(copied, i - copied);
        }
    };
    // For "a&b" the loop stops at index 1, copies "a", writes the entity and sets copied to 2; the
    // final copyUpTo(3) adds "b". All of it lands in one w:t.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool plain = ((c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE)) && c != 0x2028 &&
                           c != u'&' && c != u'<' && c != u'>' && c != u'"';
        if (plain) continue;
        copyUpTo(i);
        // Moved past the character before the switch, so one that no case writes is thereby
        // dropped.
        copied = i + 1;
        switch (c) {
            case u'&':
                startText(), out += QLatin1String("&amp;");
                break;
            case u'<':
                startText(), out += QLatin1String("&lt;");
                break;
            case u'>':
                startText(), out += QLatin1String("&gt;");
                break;
            case u'"':
                startText(), out += QLatin1String("&quot;");
                break;
            // Tabs and breaks are siblings of w:t inside the run, not part of its text, so an open
            // w:t has to end first.
            case u'\t':
                endText(), out += QLatin1String("<w:tab/>");
                break;
            case 0x2028:
                endText(), out += QLatin1String("<w:br/>");
                break;
            default:
                // A full pair is copied as two units and both are skipped: with i = 4, copied
                // becomes 6 and the loop goes on at 6. A surrogate without its partner writes
                // nothing.
                if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
                    startText();
                    out += text.mid(i, 2);
                    copied = ++i + 1;
                }
        }
    }
    copyUpTo(n);
    endText();
}

// Pieces of the document part written once with the XML writer and copied where they repeat.
template <typename Write>
QString xmlPiece(Write&& write) {
    // A tag stays unfinished until the writer's next call, so a writing function that emits
    // anything must end with writeEndElement(). The piece declares no namespace and is valid only
    // inside the document's root element.
    QString piece;
    QXmlStreamWriter xml(&piece);
    write(xml);
    return piece;
}

QByteArray documentPart(const FormattedManuscript& manuscript) {
    // A book's worth of paragraphs and runs: written as text and encoded once, each style's run
    // properties copied from one writing.
    std::vector<QString> properties;
    // Kept in the order of styles(), so a run's style and a paragraph's markStyle index this list
    // directly.
    for (const ManuscriptTextStyle& style : manuscript.styles())
        properties.push_back(xmlPiece([&](QXmlStreamWriter& xml) { writeRunProperties(xml, style); }));
    QString out;
    // An estimate of text plus markup that spares repeated growth; the output is the same if it is
    // off.
    out.reserve(manuscript.text().size() + qsizetype(manuscript.runs().size()) * 96 +
                qsizetype(manuscript.paragraphs().size()) * 96);
    out += QLatin1String(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
    out += QLatin1String(R"(<w:document xmlns:w=")") + kW + QLatin1String(R"("><w:body>)");
    const auto& runs = manuscript.runs();
    // Not reset per paragraph, because runEnd counts from the start of the manuscript. With runEnd
    // values 2, 2, 5 the paragraphs get runs 0 to 1, none, and 2 to 4.
    std::size_t run = 0;
    for (const FormattedManuscript::Paragraph& paragraph : manuscript.paragraphs()) {
        out += QLatin1String(R"(<w:p><w:pPr><w:pStyle w:val=")") + styleId(paragraph.style) +
               QLatin1String(R"("/>)");
        if (paragraph.pageBreakBefore) out += QLatin1String("<w:pageBreakBefore/>");
        // An empty paragraph has no runs, so its height comes from these properties: a blank line
        // after the 24-point title is as tall as the title's line. The schema wants them after the
        // other children of w:pPr.
        out += properties[std::size_t(paragraph.markStyle)];  // the paragraph mark's
        out += QLatin1String("</w:pPr>");
        for (; run < paragraph.runEnd; ++run) {
            out += QLatin1String("<w:r>");
            out += properties[std::size_t(runs[run].style)];
            appendRunText(out, manuscript.text(runs[run]));
            out += QLatin1String("</w:r>");
        }
        out += QLatin1String("</w:p>");
    }
    // The section properties must be the last child of w:body. The 72-point margins become 1440,
    // and header and footer sit 36 points from the edge, inside them.
    out += xmlPiece([](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("w:sectPr"));
        xml.writeEmptyElement(QStringLiteral("w:pgSz"));
        xml.writeAttribute(QStringLiteral("w:w"), twips(kPageWidth));
        xml.writeAttribute(QStringLiteral("w:h"), twips(kPageHeight));
        xml.writeEmptyElement(QStringLiteral("w:pgMar"));
        for (const char* side : {"w:top", "w:right", "w:bottom", "w:left"})
            xml.writeAttribute(QString::fromLatin1(side), twips(kPageMargin));
        xml.writeAttribute(QStringLiteral("w:header"), twips(36));
        xml.writeAttribute(QStringLiteral("w:footer"), twips(36));
        xml.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
        xml.writeEndElement();  // sectPr
    });
    out += QLatin1String("</w:body></w:document>");
    return out.toUtf8();
}

// The first argument is an entry's name or "the package", and it ends up in the message the user
// reads.
[[noreturn]] void fail(const QString& what, int zipError) {
    throw ExportError::conversionFailed(
        QStringLiteral("could not write %1 (zip error %2)").arg(what).arg(zipError));
}

// A zip can have one entry open for writing at a time, so each is finished here before the next
// begins.
void addEntry(QuaZip& zip, const QString& name, const QByteArray& bytes) {
    QuaZipFile file(&zip);
    // Without permissions the entries unpack as unreadable files on Unix.
    QuaZipNewInfo info(name);
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Fast deflate: the text is large and compresses well at any level.
    if (!file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, 1) ||
        file.write(bytes) != bytes.size())
        fail(name, file.getZipError());
    file.close();
    // Closing flushes the last compressed data, so an error can first show up here even though
    // every write succeeded.
    if (file.getZipError() != ZIP_OK) fail(name, file.getZipError());
}

}  // namespace

QByteArray write(const FormattedManuscript& manuscript) {
    QByteArray package;
    QBuffer device(&package);
    QuaZip zip(&device);
    const QString packageName = QStringLiteral("the package");
    if (!zip.open(QuaZip::mdCreate)) fail(packageName, zip.getZipError());
    addEntry(zip, QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes));
    addEntry(zip, QStringLiteral("_rels/.rels"), relationships("officeDocument", "word/document.xml"));
    addEntry(zip, QStringLiteral("word/_rels/document.xml.rels"), relationships("styles", "styles.xml"));
    addEntry(zip, QStringLiteral("word/document.xml"), documentPart(manuscript));
    addEntry(zip, QStringLiteral("word/styles.xml"), stylesPart());
    // Closing writes the zip's central directory into the buffer. Until then the bytes are not a
    // readable archive, so this and its check come before the return.
    zip.close();
    if (zip.getZipError() != ZIP_OK) fail(packageName, zip.getZipError());
    return package;
}

}  // namespace quillory::DocxWriter
