/*
 * Checks the RTF writer and reader against each other and against fixed RTF input. Round-trip
 * cases build a document from Para lists, write it, read it back and compare the describe() texts,
 * once directly and once through the stored Base64 form. A separate test inserts display-only
 * formatting and expects it to be missing from the output. The remaining tests feed literal RTF to
 * the reader, comparing formatting for two Mac-style documents and plain text for a table of
 * characters, skipped groups and malformed input. That table also holds the plain-text path and
 * the document path to the same answers.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <functional>

#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"
#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "RtfTestSupport.h"
#include "Support/QtPrinters.h"

using namespace quillory;
using namespace quillory::rtftest;

namespace {

// --- Round trip: every property the codec carries survives write → read ---

struct RoundTripCase {
    // Becomes the suffix of the googletest name, so it must be unique and consist of letters,
    // digits and underscores.
    const char* name;
    std::vector<Para> paragraphs;
};

// Each format below starts from the default body and changes what its case is about, so a
// difference in describe() points at one property.
std::vector<RoundTripCase> roundTripCases() {
    const Char body{};
    Char bold = body;
    bold.bold = true;
    Char italic = body;
    italic.italic = true;
    Char boldItalic = bold;
    boldItalic.italic = true;
    Char strike = body;
    strike.strike = true;
    Char red = body;
    red.foreground = QColor(200, 30, 40);
    Char marked = body;
    marked.background = QColor(255, 240, 120);
    Char ai = body;
    // The flag has no RTF counterpart of its own here: it must come back from this foreground
    // colour. Setting the flag without the colour would not survive, as the writer test below
    // shows.
    ai.foreground = QColor(51, 128, 217);
    ai.aiGenerated = true;
    Char big = body;
    big.family = QStringLiteral("Times New Roman");
    big.size = 24;
    Char small = body;
    small.family = QStringLiteral("DejaVu Sans");
    // RTF font sizes are in half points, so 9.5 is still exact, as 19.
    small.size = 9.5;
    auto underlined = [&](QTextCharFormat::UnderlineStyle style) {
        Char c = body;
        c.underline = style;
        return c;
    };
    Block left;
    left.align = Qt::AlignLeft;
    Block right;
    right.align = Qt::AlignRight;
    Block centre;
    centre.align = Qt::AlignHCenter;
    Block justified;
    justified.align = Qt::AlignJustify;
    // Percent of single spacing: 150 corresponds to \sl360 with \slmult1, since 240 is one line.
    justified.lineHeight = 150;
    Block prose;
    prose.lineHeight = 150;
    prose.firstIndent = 24;
    prose.spaceAfter = 6;
    Block indented;
    indented.leftIndent = 36;
    indented.rightIndent = 18;
    indented.spaceBefore = 12;
    // Negative against the left indent of 36, so the first line starts at 18 and the others at 36.
    indented.firstIndent = -18;

    // Paragraphs without runs stand at the start, middle and end of cases, because an empty
    // paragraph has no text to carry it and is easily lost or merged. The character case mixes
    // what needs escaping: characters outside ASCII, pairs beyond the BMP, the RTF syntax
    // characters, and the tab, line and page breaks. The last case keeps bold on across a
    // paragraph boundary and ends in an empty paragraph, so the final break must yield a block.
    return {
        {"EmptyDocument", {{{}, {}}}},
        {"PlainCharacters",
         {{{}, {{QStringLiteral("Café — “double” ‘single’ … naïve façade"), body}}},
          {{}, {}},
          {{}, {{QStringLiteral("Emoji 😀 and 𝄞, tab\there, no\u00A0break, soft\u00ADhyphen"), body}}},
          {{}, {{QStringLiteral("line\u2028break, page\fbreak, {braces} and back\\slash; 1\\2"), body}}},
          {{}, {}}}},
        {"CharacterFormats",
         {{{},
           {{QStringLiteral("plain "), body},
            {QStringLiteral("bold "), bold},
            {QStringLiteral("italic "), italic},
            {QStringLiteral("both "), boldItalic},
            {QStringLiteral("struck "), strike},
            {QStringLiteral("red "), red},
            {QStringLiteral("marked "), marked},
            {QStringLiteral("from the AI "), ai},
            {QStringLiteral("Times 24 "), big},
            {QStringLiteral("DejaVu 9.5"), small}}},
          {{},
           {{QStringLiteral("single "), underlined(QTextCharFormat::SingleUnderline)},
            {QStringLiteral("dash "), underlined(QTextCharFormat::DashUnderline)},
            {QStringLiteral("dot "), underlined(QTextCharFormat::DotLine)},
            {QStringLiteral("dash-dot "), underlined(QTextCharFormat::DashDotLine)},
            {QStringLiteral("dash-dot-dot "), underlined(QTextCharFormat::DashDotDotLine)},
            {QStringLiteral("wave"), underlined(QTextCharFormat::WaveUnderline)}}}}},
        {"ParagraphFormats",
         {{left, {{QStringLiteral("left"), body}}},
          {right, {{QStringLiteral("right"), body}}},
          {centre, {{QStringLiteral("centre"), bold}}},
          {justified, {{QStringLiteral("justified at 1.5"), body}}},
          {prose, {{QStringLiteral("prose: 1.5 lines, indent 24, 6 after"), italic}}},
          {prose, {}},
          {indented, {{QStringLiteral("hanging indent"), body}}},
          {{}, {{QStringLiteral("natural"), body}}}}},
        {"FormatsAcrossParagraphsAndTrailingBreak",
         {{prose, {{QStringLiteral("bold runs on"), bold}}},
          {prose, {{QStringLiteral("into this one"), bold}, {QStringLiteral(" then red"), red}}},
          {prose, {}}}},
    };
}

// Found by googletest through the argument's namespace; failures then show the case name instead
// of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, ReadOfWriteEqualsDocumentAndPlainTextMatches) {
    const auto original = makeDocument(GetParam().paragraphs);
    const QByteArray rtf = RtfWriter::write(*original);
    // The cast matters where char is signed: byte 0xE9 would be negative there and pass the
    // comparison.
    for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "RTF must be 7-bit";

    const auto read = RtfReader::read(rtf);
    // Fatal, because the next line dereferences the result; the RTF itself is printed for
    // diagnosis.
    ASSERT_TRUE(read) << rtf.constData();
    EXPECT_EQ(describe(*read), describe(*original)) << rtf.constData();

    const QString stored = SceneText::encode(*original);
    // Compares exact bytes, so writing the same document twice must give identical RTF.
    EXPECT_EQ(stored, QStringLiteral("RTF_BASE64:") + QString::fromLatin1(rtf.toBase64()));
    // The left side starts from the stored string, the right side from the original document, so
    // both must use the same characters for paragraph, line and page breaks.
    EXPECT_EQ(SceneText::plainText(stored), SceneText::documentText(*original));
    const auto decoded = SceneText::toDocument(stored);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(describe(*decoded), describe(*original));
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTrip, testing::ValuesIn(roundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Marks and display-only formatting never reach the stored form.
TEST(RtfWriter, LeavesOutMarksAndDisplayOnlyFormatting) {
    Char base{};
    Char markedOnly = base;
    markedOnly.aiGenerated = true;  // a mark without the AI colour: nothing to derive it from
    auto doc = makeDocument({{{}, {{QStringLiteral("marked "), markedOnly}}}});
    QTextCursor cursor(doc.get());
    // A new cursor stands at position 0; without this the inserted runs would land before "marked
    // ".
    cursor.movePosition(QTextCursor::End);
    auto display = charFormat(base);
    display.setBackground(QColor(250, 250, 0));
    display.setProperty(TextAttributes::CommentHighlight, true);
    cursor.insertText(QStringLiteral("comment "), display);
    // Starting again from the base drops the previous run's properties, so each run tests one kind
    // of display formatting.
    display = charFormat(base);
    display.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    display.setProperty(TextAttributes::SpellMark, true);
    cursor.insertText(QStringLiteral("speling "), display);
    display = charFormat(base);
    display.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    cursor.insertText(QStringLiteral("grammer "), display);
    display = charFormat(base);
    // This is the AI colour. If the writer let it through, the name would come back as AI text,
    // and DisplayForeground is what tells the two apart.
    display.setForeground(QColor(51, 128, 217));
    display.setFontUnderline(true);
    display.setProperty(TextAttributes::DisplayForeground, true);
    cursor.insertText(QStringLiteral("Anna"), display);

    const QByteArray rtf = RtfWriter::write(*doc);
    EXPECT_FALSE(rtf.contains("\\red250")) << "comment highlight written";
    EXPECT_FALSE(rtf.contains("\\ul")) << "spelling or name underline written";
    EXPECT_FALSE(rtf.contains("\\red51")) << "display colour written";
    const auto read = RtfReader::read(rtf);
    ASSERT_TRUE(read);
    // One run is expected although the text was inserted in five pieces: describe() joins
    // neighbouring fragments whose properties are equal.
    EXPECT_EQ(
        describe(*read),
        describe(*makeDocument({{{}, {{QStringLiteral("marked comment speling grammer Anna"), base}}}})));
}

// --- Documents in the style of the macOS text system ---

struct FixtureCase {
    const char* name;
    const char* rtf;
    QString expected;  // describe() of the expected document
};

// Reads two documents with font tables, colour tables and control words as the Mac text system
// uses them. The expected formats are built by hand, so an error shared by writer and reader
// cannot hide here as it could in a round trip.
TEST(RtfReader, ReadsDocumentsOfTheMacWriter) {
    // Font sizes are in half points, so \fs24 gives 12.
    Char helvetica = face(QStringLiteral("Helvetica"), 12);
    Char georgiaBold = face(QStringLiteral("Georgia"), 12);
    georgiaBold.bold = true;
    // \cf2 selects this colour: the empty entry before the first semicolon of the table is index
    // 0, white is 1 and this one 2. The flag follows from the colour alone.
    Char ai = helvetica;
    ai.foreground = QColor(51, 128, 217);
    ai.aiGenerated = true;
    Char aiItalicUnderlined = ai;
    aiItalicUnderlined.italic = true;
    aiItalicUnderlined.underline = QTextCharFormat::SingleUnderline;
    Block natural;
    Block prose;
    // From the second \pard: \qc centres, \sl360 with \slmult1 is 360 / 240 = 150 percent, \fi480
    // is 480 / 20 = 24 points and \sa120 is 6. No later \pard resets them, so the empty paragraph
    // and the last one keep them.
    prose.align = Qt::AlignHCenter;
    prose.lineHeight = 150;
    prose.firstIndent = 24;
    prose.spaceAfter = 6;

    // The font table holds the PostScript name TimesNewRomanPSMT, which must map to the family
    // name. The run has no \fs, so it gets RTF's default of 24 half points.
    Char times = face(QStringLiteral("Times New Roman"), 12);
    // The fixture has no \b or \i for this run; both styles must come from the font name
    // Helvetica-BoldOblique.
    Char helveticaBoldOblique = face(QStringLiteral("Helvetica"), 14);
    helveticaBoldOblique.bold = true;
    helveticaBoldOblique.italic = true;
    // Still 14 points, because \f2 changes the font and leaves the earlier \fs28 in force.
    Char neue = face(QStringLiteral("Helvetica Neue"), 14);
    neue.background = QColor(255, 255, 0);
    Char neueStruck = neue;
    // \cb0 selects the empty colour entry, which means no background rather than black.
    neueStruck.background = QColor();
    neueStruck.strike = true;

    const std::vector<FixtureCase> cases = {
        {"TextEdit document",
         "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2761\n"
         "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 "
         "Helvetica;\\f1\\froman\\fcharset0 "
         "Georgia-Bold;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;\\red51\\green128\\blue217;}\n"
         "{\\*\\expandedcolortbl;;\\csgenericrgb\\c20000\\c50000\\c85000;}\n"
         "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
         "\\pard\\tx560\\tx1120\\pardirnatural\\partightenfactor0\n"
         "\n"
         "\\f0\\fs24 \\cf0 Hello \\f1\\b world\\\n"
         "\\pard\\pardeftab720\\sl360\\slmult1\\fi480\\sa120\\qc\\partightenfactor0\n"
         "\\f0\\b0 \\cf2 AI line with \\uc0\\u8212  dash \\'93quoted\\'94\\\n"
         "\\\n"
         "\\i\\ul still AI}",
         describe(*makeDocument(
             {{natural, {{QStringLiteral("Hello "), helvetica}, {QStringLiteral("world"), georgiaBold}}},
              {prose, {{QStringLiteral("AI line with — dash “quoted”"), ai}}},
              {prose, {}},
              {prose, {{QStringLiteral("still AI"), aiItalicUnderlined}}}}))},
        {"PostScript names, Mac Roman, backgrounds",
         "{\\rtf1\\mac\\ansicpg10000{\\fonttbl\\f0\\fnil\\fcharset77 TimesNewRomanPSMT;\\f1\\fnil\\fcharset0 "
         "Helvetica-BoldOblique;\n\\f2\\fnil\\fcharset0 HelveticaNeue;}\n"
         "{\\colortbl;\\red255\\green255\\blue0;}\n"
         "\\f0 Caf\\'8e \\f1\\fs28 bold\\f2\\cb1  neue\\cb0\\strike  struck}",
         describe(*makeDocument({{natural,
                                  {{QStringLiteral("Café "), times},
                                   {QStringLiteral("bold"), helveticaBoldOblique},
                                   {QStringLiteral(" neue"), neue},
                                   {QStringLiteral(" struck"), neueStruck}}}}))},
    };
    // QByteArray(c.rtf) measures up to the first NUL, so these fixtures cannot contain one.
    for (const auto& c : cases) {
        const auto doc = RtfReader::read(QByteArray(c.rtf));
        ASSERT_TRUE(doc) << c.name;
        EXPECT_EQ(describe(*doc), c.expected) << c.name;
    }
}

// --- Plain-text reading: characters, destinations and malformed input ---

struct PlainCase {
    const char* name;
    // A byte array rather than a C string, so that input with embedded NUL bytes, such as the flat
    // RTFD case, keeps its full length.
    QByteArray rtf;
    std::optional<QString> expected;  // nullopt: not a readable document
};

// Separates three outcomes: text, a readable document without text (an empty string), and refusal
// (nullopt).
TEST(RtfReader, PlainTextOfCharactersDestinationsAndBadInput) {
    // 301 nested groups including the outermost, beyond what the reader accepts.
    const QByteArray deep = "{\\rtf1 " + QByteArray(300, '{') + "x" + QByteArray(300, '}') + "}";
    // The same depth inside an ignorable destination: skipping a group must not bypass the nesting
    // bound.
    const QByteArray deepSkipped = "{\\rtf1 {\\*\\x " + QByteArray(300, '{') + QByteArray(300, '}') + "}a}";
    // 255 groups in all, which must still be read; the bound therefore lies above 255 and below
    // 301.
    const QByteArray fineDepth = "{\\rtf1 " + QByteArray(254, '{') + "x" + QByteArray(254, '}') + "}";
    const std::vector<PlainCase> cases = {
        {"empty document", "{\\rtf1}", QString()},
        {"header only, brace missing", "{\\rtf", QString()},
        {"outermost brace missing", "{\\rtf1 Hello", QStringLiteral("Hello")},
        {"bytes after the document", "{\\rtf1 a}b{", QStringLiteral("a")},
        {"paragraphs and a trailing break", "{\\rtf1 a\\par b\\par}", QStringLiteral("a\nb\n")},
        {"backslash + line break ends a paragraph", "{\\rtf1 a\\\nb\\\r\nc}", QStringLiteral("a\nb\nc")},
        {"source line breaks carry no text", "{\\rtf1 a\r\nb\nc}", QStringLiteral("abc")},
        {"breaks", "{\\rtf1 a\\tab b\\line c\\page d\\sect e\\cell f\\row g}",
         QStringLiteral("a\tb\u2028c\fd\ne\tf\ng")},
        {"special characters", "{\\rtf1 \\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}",
         QStringLiteral("—–‘’“”•")},
        {"no-break space, optional and non-breaking hyphen", "{\\rtf1 a\\~b co\\-op x\\_y}",
         QStringLiteral("a\u00A0b coop x\u2011y")},
        {"escaped characters", "{\\rtf1 \\\\ \\{ \\}}", QStringLiteral("\\ { }")},
        {"code page 1252", "{\\rtf1\\ansi caf\\'e9 \\'93q\\'94 \\'80}", QStringLiteral("café “q” €")},
        {"raw 8-bit bytes", "{\\rtf1\\ansi caf\xe9}", QStringLiteral("café")},
        {"Mac Roman by \\mac", "{\\rtf1\\mac caf\\'8e \\'d2q\\'d3}", QStringLiteral("café “q”")},
        {"Mac Roman by code page", "{\\rtf1\\ansi\\ansicpg10000 \\'8e}", QStringLiteral("é")},
        {"Mac Roman by font charset",
         "{\\rtf1\\ansi{\\fonttbl\\f0\\fcharset0 Arial;\\f1\\fcharset77 Times;}\\f1 \\'8e\\f0 \\'e9}",
         QStringLiteral("éé")},
        {"\\u with one fallback byte", "{\\rtf1 caf\\u233?s}", QStringLiteral("cafés")},
        {"\\uc2 fallback of hex bytes", "{\\rtf1\\uc2 \\u8212\\'97\\'97x}", QStringLiteral("—x")},
        {"\\uc fallback ends at a group", "{\\rtf1\\uc3 \\u8212{}x}", QStringLiteral("—x")},
        {"\\uc fallback counts a control word", "{\\rtf1\\uc1 \\u233\\par x}", QStringLiteral("éx")},
        {"negative \\u", "{\\rtf1\\uc0 \\u-3 \\u-1280 }", QStringLiteral("\uFFFD\uFB00")},
        {"surrogate pair", "{\\rtf1\\uc0 \\u-10179\\u-8704 !}", QStringLiteral("😀!")},
        {"high surrogate ends the document", "{\\rtf1\\uc0 x\\u-10179 }", QStringLiteral("x\uFFFD")},
        {"lone surrogates", "{\\rtf1\\uc0 \\u-10179 x\\u-8704 }", QStringLiteral("\uFFFDx\uFFFD")},
        {"skipped destinations",
         "{\\rtf1{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
         "{\\info{\\title T}{\\author A}}{\\header H}{\\footer F}{\\*\\generator W;}{\\*\\unknown junk}"
         "{\\pict\\pngblip 89504e47}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} body}",
         QStringLiteral("link body")},
        {"\\bin data skipped, braces in it included", "{\\rtf1 a{\\pict\\bin4 }}}}}b\\bin3 {{{c}",
         QStringLiteral("abc")},
        {"nesting just within bounds", fineDepth, QStringLiteral("x")},
        {"not RTF", "Hello", std::nullopt},
        {"empty bytes", "", std::nullopt},
        {"other control word first", "{\\rtfx1 a}", std::nullopt},
        {"flat RTFD", QByteArray("rtfd\0\0\0\0\3\0\0\0", 12) + "TXT.rtf", std::nullopt},
        {"unterminated inner group", "{\\rtf1 {\\b bold", std::nullopt},
        {"\\bin past the end", "{\\rtf1 a\\bin999999 xyz}", std::nullopt},
        {"\\bin past the end in a skipped group", "{\\rtf1 {\\*\\x \\bin99 }}", std::nullopt},
        {"too deep nesting", deep, std::nullopt},
        {"too deep nesting in a skipped group", deepSkipped, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto text = RtfReader::plainText(c.rtf);
        EXPECT_EQ(text, c.expected) << c.name;
        // The fast path and the formatted reading agree, also on what they refuse.
        const auto doc = RtfReader::read(c.rtf);
        // Compares acceptance first, so a document accepted by one path and refused by the other
        // fails even when it has no text.
        EXPECT_EQ(bool(doc), bool(text)) << c.name;
        if (doc && text) {
            // documentText() must keep U+2028 and U+00A0 here, which QTextDocument::toPlainText()
            // would turn into a newline and a space.
            EXPECT_EQ(SceneText::documentText(*doc), *text) << c.name;
        }
    }
}

}  // namespace
