/*
 * Turns RTF bytes into plain text or into a formatted QTextDocument. One interpreter pulls tokens,
 * keeps a stack with one state per open group, and passes text and paragraph breaks to a sink
 * fixed at compile time. The plain sink appends characters and drops formatting; the document sink
 * records runs and paragraphs that still hold font and colour numbers. Those numbers are looked up
 * in the interpreter's tables when the document is built, so run() must have succeeded before a
 * sink's result is taken. A failed reading yields no partial result.
 */
#include "Platform/RtfReader.h"

#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "Platform/RtfTokenizer.h"
#include "Platform/TextAttributes.h"

namespace quillory::RtfReader {
namespace {

// Bounds the stack of open groups. A document nested deeper is refused as a whole, not cut short.
constexpr int kMaxDepth = 256;
// Characters of a font name past this length are dropped, so a font table with no semicolons
// cannot grow one name without bound.
constexpr qsizetype kMaxFontName = 256;

using CodePage = std::array<char16_t, 128>;  // bytes 0x80..0xFF

// Indexed by the byte minus 0x80; bytes below that never reach the table.
constexpr CodePage kWindows1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

constexpr CodePage kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// The \fcharset number that gives a font the Mac Roman page, whatever page the document uses.
constexpr int kMacCharset = 77;
// The \ansicpg number that selects Mac Roman for the whole document.
constexpr int kMacCodePage = 10000;

// --- Fonts ---

struct FontFace {
    // Empty means that no family is set on the text, which leaves the choice to the document's
    // default font.
    QString family;
    bool bold = false;
    bool italic = false;
};

// Style words that may follow the hyphen of a PostScript name ("Bold", "BoldItalicMT", "SemiBold").
bool isStyleSuffix(QStringView style) {
    // The first match wins and there is no going back, so a longer word must stand before its own
    // prefix. With "Cond" ahead of "Condensed", the rest "ensed" would match nothing and the
    // suffix would be refused.
    static const char16_t* const kWords[] = {u"Regular", u"Roman",    u"Book",      u"Plain", u"Normal",
                                             u"Medium",  u"Light",    u"Thin",      u"Ultra", u"Extra",
                                             u"Semi",    u"Demi",     u"Bold",      u"Black", u"Heavy",
                                             u"Italic",  u"Oblique",  u"Condensed", u"Cond",  u"Narrow",
                                             u"Wide",    u"Expanded", u"MT",        u"PS",    u"It"};
    // A name that merely ends in a hyphen has no style, so it keeps the hyphen.
    if (style.isEmpty()) return false;
    // Strips one word per round until nothing is left: "BoldItalicMT" loses "Bold", then "Italic",
    // then "MT". A rest that starts with no listed word makes the whole suffix a part of the
    // family name.
    while (!style.isEmpty()) {
        bool matched = false;
        for (const char16_t* word : kWords) {
            const QStringView w(word);
            if (style.startsWith(w)) {
                style = style.mid(w.size());
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    return true;
}

// Puts a space where a capital follows a small letter: "TimesNewRoman" becomes "Times New Roman".
// A run of capitals stays together.
QString splitCamelCase(QStringView name) {
    QString out;
    out.reserve(name.size() + 4);
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i > 0 && name[i].isUpper() && name[i - 1].isLower()) out.append(u' ');
        out.append(name[i]);
    }
    return out;
}

// macOS writes PostScript names into the font table; map them to the family and the face's traits.
// Names with a space are family names already. A name counts as PostScript when it has a style suffix
// or an "MT"/"PS" ending, or is one of the common Mac families spelled without spaces.
FontFace faceFromFontName(const QString& rawName) {
    // Example: "TimesNewRomanPS-BoldItalicMT" splits at the hyphen into "TimesNewRomanPS" and
    // "BoldItalicMT", the base loses "PS", and the result is "Times New Roman", bold and italic.
    const QString name = rawName.trimmed();
    if (name.startsWith(u'.')) return {};  // the system UI font: no family of its own
    if (name.contains(u' ')) return {name};
    QStringView base(name);
    QStringView style;
    bool postScript = false;
    // The last hyphen is taken, and only if a known style follows it, so hyphens that belong to
    // the family survive.
    const qsizetype dash = name.lastIndexOf(u'-');
    if (dash > 0 && isStyleSuffix(base.mid(dash + 1))) {
        style = base.mid(dash + 1);
        base = base.left(dash);
        postScript = true;
    }
    for (const char16_t* suffix : {u"PSMT", u"PS", u"MT"}) {
        const QStringView s(suffix);
        // A small letter must stand before the ending. That keeps a name written all in capitals
        // whole even if it happens to end in these letters.
        if (base.size() > s.size() + 1 && base.endsWith(s) && base[base.size() - s.size() - 1].isLower()) {
            base.chop(s.size());
            postScript = true;
            break;
        }
    }
    static const char16_t* const kSpacedFamilies[] = {
        u"HelveticaNeue", u"AvenirNext", u"AmericanTypewriter", u"GillSans",  u"LucidaGrande",
        u"HoeflerText",   u"BigCaslon",  u"TimesNewRoman",      u"CourierNew"};
    // These names carry no mark that shows them to be PostScript names, so they are listed. Other
    // names without a space, suffix or ending are kept as written.
    for (const char16_t* known : kSpacedFamilies) {
        if (base == QStringView(known)) postScript = true;
    }
    FontFace face;
    face.family = postScript ? splitCamelCase(base) : base.toString();
    // A substring test, so "SemiBold" and "DemiBold" count as bold too. Styles such as "Light" or
    // "Condensed" are cut from the family but leave no trait behind.
    face.bold = style.contains(u"Bold") || style.contains(u"Black") || style.contains(u"Heavy");
    face.italic = style.contains(u"Italic") || style.contains(u"Oblique");
    return face;
}

// One row of the font table. Text refers to it by RTF font number, which the interpreter's font
// index turns into a position.
struct FontEntry {
    FontFace face;
    const CodePage* codePage = nullptr;  // nullptr: the document's code page
};

// --- Reading state ---

struct CharState {
    // Minus one until \deff, \f or \plain names a font.
    int font = -1;  // RTF font number
    // 24 half points are 12 pt, the size also used for \fs without a number.
    int halfPoints = 24;
    int foreground = 0;  // colour table index, 0 = automatic
    int background = 0;
    // A QTextCharFormat::UnderlineStyle squeezed into one byte; charFormat() casts it back.
    std::uint8_t underline = QTextCharFormat::NoUnderline;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    // Decides both whether neighbouring text joins one run and whether a cached format fits, so
    // any new field that changes the look must take part in it.
    bool operator==(const CharState&) const = default;
};

struct CharStateHash {
    std::size_t operator()(const CharState& s) const {
        // The conversions to an unsigned type make a negative font number wrap in a defined way.
        // Equal states hash alike, as the format cache needs.
        std::size_t h = std::size_t(s.font) * 1000003u;
        h ^= std::size_t(s.halfPoints) * 7919u + std::size_t(s.foreground) * 104729u +
             std::size_t(s.background) * 1299709u;
        h ^= std::size_t(s.underline) << 1 | std::size_t(s.bold) << 5 | std::size_t(s.italic) << 6 |
             std::size_t(s.strike) << 7;
        return h;
    }
};

// Natural means that the document names no alignment; blockFormat() then leaves the property
// unset.
enum class Align : std::uint8_t { Natural, Left, Right, Center, Justify };

// Zero in a measure means "not given", and blockFormat() sets nothing for it.
struct ParState {
    int lineSpacing = 0;  // \sl, twips or 240ths of a line
    int firstIndent = 0;  // twips
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    Align align = Align::Natural;
    // Without it the line spacing is read but has no effect on the block format.
    bool lineMultiple = false;  // \slmult1
    bool operator==(const ParState&) const = default;
};

enum class Destination : std::uint8_t { Text, FontTable, ColorTable };

// Everything a brace saves and restores. The defaults are those of the outermost group before its
// first control word.
struct Group {
    CharState chr;
    ParState par;
    const CodePage* codePage = &kWindows1252;
    int uc = 1;
    Destination dest = Destination::Text;
};

// --- Control words ---

enum class Word : std::uint8_t {
    // The word opens a destination whose content is dropped up to the end of its group.
    Skip,
    FontTable,
    ColorTable,
    Rtf,
    Ansi,
    Mac,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Font,
    FontCharset,
    Red,
    Green,
    Blue,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Foreground,
    Background,
    Pard,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LineSpacing,
    LineMultiple,
    FirstIndent,
    LeftIndent,
    RightIndent,
    SpaceBefore,
    SpaceAfter,
    // Also stands for the end of a table row or a section, so tables come out as one paragraph per
    // row with tabs after the cells.
    Par,
    Line,
    Tab,
    Page,
    Character,
};

struct WordEntry {
    std::string_view name;
    Word word;
    char16_t value = 0;  // the character of Word::Character, the underline style of Word::Underline
};

// Sorted by name for binary search.
constexpr WordEntry kWords[] = {
    {"NeXTGraphic", Word::Skip},
    {"aftncn", Word::Skip},
    {"aftnsep", Word::Skip},
    {"aftnsepc", Word::Skip},
    {"annotation", Word::Skip},
    {"ansi", Word::Ansi},
    {"ansicpg", Word::AnsiCodePage},
    {"atnauthor", Word::Skip},
    {"atnid", Word::Skip},
    {"b", Word::Bold},
    {"blue", Word::Blue},
    {"bullet", Word::Character, 0x2022},
    {"cb", Word::Background},
    {"cell", Word::Tab},
    {"cf", Word::Foreground},
    {"chcbpat", Word::Background},
    {"colorschememapping", Word::Skip},
    {"colortbl", Word::ColorTable},
    {"datastore", Word::Skip},
    {"deff", Word::DefaultFont},
    {"docvar", Word::Skip},
    {"emdash", Word::Character, 0x2014},
    {"emspace", Word::Character, 0x2003},
    {"endash", Word::Character, 0x2013},
    {"enspace", Word::Character, 0x2002},
    {"f", Word::Font},
    {"fcharset", Word::FontCharset},
    {"fi", Word::FirstIndent},
    {"filetbl", Word::Skip},
    {"fldinst", Word::Skip},
    {"fonttbl", Word::FontTable},
    {"footer", Word::Skip},
    {"footerf", Word::Skip},
    {"footerl", Word::Skip},
    {"footerr", Word::Skip},
    {"footnote", Word::Skip},
    {"fs", Word::FontSize},
    {"ftncn", Word::Skip},
    {"ftnsep", Word::Skip},
    {"ftnsepc", Word::Skip},
    {"generator", Word::Skip},
    {"green", Word::Green},
    {"header", Word::Skip},
    {"headerf", Word::Skip},
    {"headerl", Word::Skip},
    {"headerr", Word::Skip},
    {"highlight", Word::Background},
    {"i", Word::Italic},
    {"info", Word::Skip},
    {"latentstyles", Word::Skip},
    {"ldblquote", Word::Character, 0x201C},
    {"li", Word::LeftIndent},
    {"line", Word::Line},
    {"listoverridetable", Word::Skip},
    {"listtable", Word::Skip},
    {"lquote", Word::Character, 0x2018},
    {"ltrmark", Word::Character, 0x200E},
    {"mac", Word::Mac},
    {"nonshppict", Word::Skip},
    {"object", Word::Skip},
    {"page", Word::Page},
    {"par", Word::Par},
    {"pard", Word::Pard},
    {"pgdsctbl", Word::Skip},
    {"pict", Word::Skip},
    {"plain", Word::Plain},
    {"pntxta", Word::Skip},
    {"pntxtb", Word::Skip},
    {"qc", Word::AlignCenter},
    {"qd", Word::AlignJustify},
    {"qj", Word::AlignJustify},
    {"ql", Word::AlignLeft},
    {"qmspace", Word::Character, 0x2005},
    {"qr", Word::AlignRight},
    {"rdblquote", Word::Character, 0x201D},
    {"red", Word::Red},
    {"revtbl", Word::Skip},
    {"ri", Word::RightIndent},
    {"row", Word::Par},
    {"rquote", Word::Character, 0x2019},
    {"rsidtbl", Word::Skip},
    {"rtf", Word::Rtf},
    {"rtlmark", Word::Character, 0x200F},
    {"rxe", Word::Skip},
    {"sa", Word::SpaceAfter},
    {"sb", Word::SpaceBefore},
    {"sect", Word::Par},
    {"sl", Word::LineSpacing},
    {"slmult", Word::LineMultiple},
    {"strike", Word::Strike},
    {"striked", Word::Strike},
    {"stylesheet", Word::Skip},
    {"tab", Word::Tab},
    {"tc", Word::Skip},
    {"template", Word::Skip},
    {"themedata", Word::Skip},
    {"txe", Word::Skip},
    {"u", Word::Unicode},
    {"uc", Word::UnicodeSkip},
    {"ul", Word::Underline, QTextCharFormat::SingleUnderline},
    {"uld", Word::Underline, QTextCharFormat::DotLine},
    {"uldash", Word::Underline, QTextCharFormat::DashUnderline},
    {"uldashd", Word::Underline, QTextCharFormat::DashDotLine},
    {"uldashdd", Word::Underline, QTextCharFormat::DashDotDotLine},
    {"uldb", Word::Underline, QTextCharFormat::SingleUnderline},
    {"ulhwave", Word::Underline, QTextCharFormat::WaveUnderline},
    {"ulldash", Word::Underline, QTextCharFormat::DashUnderline},
    {"ulnone", Word::UnderlineNone},
    {"ulth", Word::Underline, QTextCharFormat::SingleUnderline},
    {"ulthd", Word::Underline, QTextCharFormat::DotLine},
    {"ulthdash", Word::Underline, QTextCharFormat::DashUnderline},
    {"ulthdashd", Word::Underline, QTextCharFormat::DashDotLine},
    {"ulthdashdd", Word::Underline, QTextCharFormat::DashDotDotLine},
    {"ululdbwave", Word::Underline, QTextCharFormat::WaveUnderline},
    {"ulw", Word::Underline, QTextCharFormat::SingleUnderline},
    {"ulwave", Word::Underline, QTextCharFormat::WaveUnderline},
    {"userprops", Word::Skip},
    {"xe", Word::Skip},
    {"xmlnstbl", Word::Skip},
    {"zwj", Word::Character, 0x200D},
    {"zwnj", Word::Character, 0x200C},
};

// The comparison is strict, so a name entered twice fails as well as one out of order. Capitals
// sort before small letters, which puts "NeXTGraphic" first.
constexpr bool wordsSorted() {
    for (std::size_t i = 1; i < std::size(kWords); ++i) {
        if (!(kWords[i - 1].name < kWords[i].name)) return false;
    }
    return true;
}
static_assert(wordsSorted(), "control words must stay sorted");

// The binary search stops at the first name not less than the one sought, which may be a different
// word, hence the equality test. A null result makes controlWord() ignore the word.
const WordEntry* findWord(std::string_view name) {
    const auto* it = std::lower_bound(std::begin(kWords), std::end(kWords), name,
                                      [](const WordEntry& e, std::string_view n) { return e.name < n; });
    if (it == std::end(kWords) || it->name != name) return nullptr;
    return it;
}

// --- The interpreter shared by the plain-text and the formatted reading ---

// Sink requirements: run(const CharState&) before text of that state; ascii(const char*, qsizetype)
// for printable ASCII; unit(char16_t) for any other character (never \r, \n, U+2029, U+FDD0/U+FDD1 or a
// lone surrogate); paragraph(const ParState&) for a paragraph break; finish(const ParState&) at the end.
template <class Sink>
class Interpreter {
  public:
    // The sink is held by reference and the bytes are handed on as a view, so neither is kept
    // alive by this object.
    Interpreter(const QByteArray& rtf, Sink& sink) : tokens_(QByteArrayView(rtf)), sink_(sink) {}

    // Reads the whole document once and returns false if it is not RTF, is broken, ends inside a
    // nested group or is nested too deeply. The sink may hold part of the text by then, so a
    // caller must discard it.
    bool run() {
        if (!startsDocument()) return false;
        while (!failed_) {
            if (stack_.empty()) {  // the outermost group has closed: the rest of the bytes is not read
                finish();
                return true;
            }
            const RtfToken token = tokens_.next();
            switch (token.type) {
                case RtfToken::Type::End:
                    // Tolerated: a document whose outermost brace is missing.
                    if (stack_.size() > 1) return false;
                    finish();
                    return true;
                case RtfToken::Type::Error:
                    return false;
                case RtfToken::Type::GroupStart: {
                    if (int(stack_.size()) >= kMaxDepth) return false;
                    const Group inner = stack_.back();
                    stack_.push_back(inner);
                    skip_ = 0;
                    atGroupStart_ = true;
                    continue;
                }
                case RtfToken::Type::GroupEnd:
                    endGroup();
                    skip_ = 0;
                    continue;
                default:
                    break;
            }
            // Saved before it is cleared, so that a \* after text or a control word does not count
            // as opening an optional destination.
            const bool groupStart = atGroupStart_;
            atGroupStart_ = false;
            // Comes before the dispatch because control words and bytes inside a fallback must
            // have no effect of their own.
            if (skip_ > 0) {
                skipFallback(token);
                continue;
            }
            switch (token.type) {
                case RtfToken::Type::ControlWord:
                    controlWord(token);
                    break;
                case RtfToken::Type::ControlSymbol:
                    controlSymbol(token.symbol, groupStart);
                    break;
                case RtfToken::Type::Text:
                    text(token.text);
                    break;
                case RtfToken::Type::Byte:
                    // The byte of a \'xx escape is read through the code page of the current font,
                    // not simply that of the document.
                    character(group().codePage, token.param);
                    break;
                default:  // \bin data carries no text
                    break;
            }
        }
        // Reached when skipGroup() sets failed_ from inside a control word or symbol, which has no
        // other way to stop the loop.
        return false;
    }

    const std::vector<FontEntry>& fonts() const { return fonts_; }
    // Maps an RTF font number to its position in fonts(). The numbers come from the document and
    // need not be dense or ordered.
    const QHash<int, int>& fontIndex() const { return fontIndex_; }
    const std::vector<QColor>& colors() const { return colors_; }

  private:
    Group& group() { return stack_.back(); }

    // Demands an opening brace followed directly by \rtf, and consumes both. The group pushed here
    // is the outermost one, so the stack is not empty until that group closes.
    bool startsDocument() {
        RtfToken token = tokens_.next();
        if (token.type != RtfToken::Type::GroupStart) return false;
        token = tokens_.next();
        if (token.type != RtfToken::Type::ControlWord || token.name != "rtf") return false;
        stack_.reserve(32);
        stack_.emplace_back();
        return true;
    }

    // Swallows one unit of a \u fallback: a byte, a control word or symbol, or \bin data; of a text
    // run only as many bytes as remain to be skipped.
    void skipFallback(const RtfToken& token) {
        if (token.type != RtfToken::Type::Text) {
            --skip_;
            return;
        }
        // With one unit owed and the text "?s", the "?" is dropped and "s" goes on as normal text.
        const auto n = std::min<std::size_t>(std::size_t(skip_), token.text.size());
        skip_ -= int(n);
        if (n < token.text.size()) text(token.text.substr(n));
    }

    void endGroup() {
        // Kept in a local because popGroup() destroys the group, and the test after it still needs
        // the destination.
        const Destination dest = group().dest;
        // Saves an entry whose closing semicolon is missing. After a normal "{\f0 Arial;}" nothing
        // is pending and the call does nothing.
        if (dest == Destination::FontTable) commitFont();
        // Unlike a semicolon, the brace adds a colour only if a component was given; otherwise
        // every table would gain an empty last entry.
        if (dest == Destination::ColorTable && pendingColor_.set) commitColor();
        popGroup();
        // True when the table itself closes, not an entry inside it. \deff usually stands before
        // the table, so only now can the default font's own code page be found.
        if (!stack_.empty() && dest == Destination::FontTable && group().dest != Destination::FontTable) {
            group().codePage = codePageFor(group().chr.font);
        }
    }

    void skipGroup() {
        // Hands over what is left of the depth limit, with one for the group already open: 10 open
        // groups leave 256 - 10 + 1 = 247.
        if (!tokens_.skipGroup(kMaxDepth - int(stack_.size()) + 1)) {
            failed_ = true;
            return;
        }
        // The tokenizer has already passed the closing brace, so no group end will arrive for it.
        // Popping directly also leaves a half-read font entry pending, so a skipped group inside
        // it does not cut it short.
        popGroup();
        skip_ = 0;
    }

    void popGroup() {
        // The last paragraph takes the properties in force when the document ends.
        if (stack_.size() == 1) lastRoot_ = group();
        stack_.pop_back();
    }

    void finish() {
        // The last paragraph and a dangling surrogate take the state of the closed outermost group.
        if (stack_.empty()) stack_.push_back(lastRoot_);
        flushSurrogate();
        sink_.finish(group().par);
    }

    // A font's own page wins over the document's. A font number missing from the table, or a font
    // without the Mac charset, gets the document's page.
    const CodePage* codePageFor(int font) const {
        if (const auto it = fontIndex_.constFind(font); it != fontIndex_.cend()) {
            if (const CodePage* page = fonts_[std::size_t(*it)].codePage) return page;
        }
        return documentCodePage_;
    }

    void controlSymbol(char symbol, bool groupStart) {
        switch (symbol) {
            case '*':
                // An optional destination: none of them holds text we read.
                if (groupStart) skipGroup();
                return;
            case '\\':
            case '{':
            case '}':
                // A null page passes the value through unchanged, as it is already UTF-16.
                character(nullptr, symbol);
                return;
            case '~':
                character(nullptr, 0x00A0);
                return;
            case '_':
                character(nullptr, 0x2011);
                return;
            default:  // \- optional hyphen and the rest carry no text
                return;
        }
    }

    void controlWord(const RtfToken& token) {
        const WordEntry* entry = findWord(token.name);
        if (!entry) return;
        // The reference dies with the group, so a case that pops the stack must return without
        // touching it again.
        Group& g = group();
        const int param = token.param;
        // A toggle without a number switches on: \b and \b1 set bold, \b0 clears it.
        const bool on = !token.hasParam || param != 0;
        switch (entry->word) {
            // The \rtf that opens the document is consumed by startsDocument(); another one
            // further on changes nothing.
            case Word::Rtf:
                return;
            case Word::Skip:
                skipGroup();
                return;
            case Word::FontTable:
                // Inner groups inherit the destination, so the text of each "{\f0 ...}" entry is
                // collected as a name and does not reach the sink.
                g.dest = Destination::FontTable;
                return;
            case Word::ColorTable:
                g.dest = Destination::ColorTable;
                pendingColor_ = {};
                return;
            case Word::Ansi:
                documentCodePage_ = &kWindows1252;
                // Looked up again, not just assigned, because the current font may have a page of
                // its own that outranks the new document page.
                g.codePage = codePageFor(g.chr.font);
                return;
            case Word::Mac:
                documentCodePage_ = &kMacRoman;
                g.codePage = codePageFor(g.chr.font);
                return;
            case Word::AnsiCodePage:
                // Any number other than kMacCodePage is read as Windows-1252.
                documentCodePage_ = param == kMacCodePage ? &kMacRoman : &kWindows1252;
                g.codePage = codePageFor(g.chr.font);
                return;
            case Word::DefaultFont:
                // Remembered apart from the group because \plain must return to this font from any
                // depth.
                defaultFont_ = param;
                g.chr.font = param;
                return;
            case Word::UnicodeSkip:
                // A negative count would make no sense as a number of units to skip, so it becomes
                // zero, which skips nothing.
                g.uc = std::max(0, param);
                return;
            case Word::Unicode:
                unicode(param);
                skip_ = g.uc;
                return;
            case Word::Font:
                // In the font table \f begins a new entry and first stores the one before it, in
                // case that lacked a semicolon. Elsewhere it selects a font, and the code page
                // must follow it.
                if (g.dest == Destination::FontTable) {
                    commitFont();
                    pendingFont_.number = param;
                } else {
                    g.chr.font = param;
                    g.codePage = codePageFor(param);
                }
                return;
            case Word::FontCharset:
                if (g.dest == Destination::FontTable) pendingFont_.charset = param;
                return;
            case Word::Red:
            case Word::Green:
            case Word::Blue:
                if (g.dest == Destination::ColorTable) {
                    // QColor accepts components from 0 to 255 only; a value outside would make the
                    // colour invalid and so look automatic.
                    const int v = std::clamp(param, 0, 255);
                    // Tells explicit black, \red0\green0\blue0, from an entry with no components,
                    // which stands for the automatic colour.
                    pendingColor_.set = true;
                    (entry->word == Word::Red     ? pendingColor_.r
                     : entry->word == Word::Green ? pendingColor_.g
                                                  : pendingColor_.b) = v;
                }
                return;
            case Word::Plain:
                // The fresh state has no font, so the default font and its code page are put back
                // right after.
                g.chr = CharState{};
                g.chr.font = defaultFont_;
                g.codePage = codePageFor(g.chr.font);
                return;
            case Word::Bold:
                g.chr.bold = on;
                return;
            case Word::Italic:
                g.chr.italic = on;
                return;
            case Word::Underline:
                g.chr.underline =
                    on ? std::uint8_t(entry->value) : std::uint8_t(QTextCharFormat::NoUnderline);
                return;
            case Word::UnderlineNone:
                g.chr.underline = QTextCharFormat::NoUnderline;
                return;
            case Word::Strike:
                g.chr.strike = on;
                return;
            case Word::FontSize:
                g.chr.halfPoints = token.hasParam ? param : 24;
                return;
            case Word::Foreground:
                // A negative index falls back to 0, the automatic colour.
                g.chr.foreground = std::max(0, param);
                return;
            case Word::Background:
                g.chr.background = std::max(0, param);
                return;
            case Word::Pard:
                // Resets paragraph properties only; bold, font and colours stay as they are.
                g.par = ParState{};
                return;
            case Word::AlignLeft:
                g.par.align = Align::Left;
                return;
            case Word::AlignRight:
                g.par.align = Align::Right;
                return;
            case Word::AlignCenter:
                g.par.align = Align::Center;
                return;
            case Word::AlignJustify:
                g.par.align = Align::Justify;
                return;
            case Word::LineSpacing:
                // Stored raw, since \slmult may come before or after it. blockFormat() combines
                // the two once the paragraph is complete.
                g.par.lineSpacing = param;
                return;
            case Word::LineMultiple:
                g.par.lineMultiple = on;
                return;
            case Word::FirstIndent:
                g.par.firstIndent = param;
                return;
            case Word::LeftIndent:
                g.par.leftIndent = param;
                return;
            case Word::RightIndent:
                g.par.rightIndent = param;
                return;
            case Word::SpaceBefore:
                g.par.spaceBefore = param;
                return;
            case Word::SpaceAfter:
                g.par.spaceAfter = param;
                return;
            case Word::Par:
                // paragraph() does not look at the destination, so the test has to be here. Line
                // breaks and tabs go through unit(), which has its own.
                if (g.dest == Destination::Text) paragraph();
                return;
            case Word::Line:
                // U+2028 breaks the line but stays inside the paragraph, so no new block starts.
                character(nullptr, 0x2028);
                return;
            case Word::Tab:
                character(nullptr, u'\t');
                return;
            case Word::Page:
                character(nullptr, 0x000C);
                return;
            case Word::Character:
                character(nullptr, entry->value);
                return;
        }
    }

    void text(std::string_view bytes) {
        Group& g = group();
        switch (g.dest) {
            case Destination::Text:
                // Plain ASCII can never complete a surrogate pair, so a waiting high half is
                // settled before the text is added.
                flushSurrogate();
                sink_.run(g.chr);
                sink_.ascii(bytes.data(), qsizetype(bytes.size()));
                return;
            case Destination::FontTable:
                for (char c : bytes) {
                    if (c == ';')
                        commitFont();
                    else if (pendingFont_.name.size() < kMaxFontName)
                        pendingFont_.name.append(QLatin1Char(c));
                }
                return;
            case Destination::ColorTable:
                for (char c : bytes) {
                    // Components arrive as control words, so the semicolons are the only text that
                    // matters in a colour table.
                    if (c == ';') commitColor();
                }
                return;
        }
    }

    // A byte through a code page (nullptr: the value is already UTF-16).
    void character(const CodePage* page, int value) {
        // Given a page, the value must not exceed 0xFF. Byte 0x80 reads entry 0, which is U+20AC
        // in kWindows1252 and U+00C4 in kMacRoman; smaller bytes are ASCII in both.
        const char16_t c = (page && value >= 0x80) ? (*page)[std::size_t(value - 0x80)] : char16_t(value);
        unit(c);
    }

    void unicode(int value) {
        // RTF writes the number as signed 16 bits, so units above 32767 come out negative: -3913 +
        // 65536 = 61623, or U+F0B7.
        if (value < 0) value += 65536;
        // Still negative means below -65536, which names no character; it is dropped, as is a
        // value above 0x10FFFF.
        if (value < 0) return;
        if (value <= 0xFFFF) {
            unit(char16_t(value));
        } else if (value <= 0x10FFFF) {
            // Not standard RTF, but some writers emit code points beyond the BMP directly.
            unit(QChar::highSurrogate(char32_t(value)));
            unit(QChar::lowSurrogate(char32_t(value)));
        }
    }

    void unit(char16_t c) {
        Group& g = group();
        // Names may contain escaped characters, which arrive here and not through text(); the same
        // length limit applies.
        if (g.dest == Destination::FontTable) {
            if (pendingFont_.name.size() < kMaxFontName) pendingFont_.name.append(QChar(c));
            return;
        }
        if (g.dest != Destination::Text) return;
        if (QChar::isLowSurrogate(c) && highSurrogate_) {
            sink_.run(g.chr);
            sink_.unit(highSurrogate_);
            sink_.unit(c);
            highSurrogate_ = 0;
            return;
        }
        // Whatever comes now is not the missing low half, so the waiting one is replaced first to
        // keep the characters in order.
        flushSurrogate();
        if (QChar::isHighSurrogate(c)) {
            highSurrogate_ = c;
            return;
        }
        // QTextCursor::insertText() would start a block of its own at such characters, and the
        // blocks would no longer match the recorded paragraphs. They are turned into real
        // paragraph breaks instead.
        switch (c) {
            case u'\r':
            case u'\n':
            case 0x2029:
            case 0xFDD0:
            case 0xFDD1:
                paragraph();
                return;
            default:
                break;
        }
        sink_.run(g.chr);
        // A low half with no high half before it would make the string invalid UTF-16, so U+FFFD
        // takes its place.
        sink_.unit(QChar::isLowSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c);
    }

    // Replaces a high half that never found its partner with U+FFFD. It needs an open group for
    // the character state, which is why finish() puts the outermost one back first.
    void flushSurrogate() {
        if (!highSurrogate_) return;
        highSurrogate_ = 0;
        sink_.run(group().chr);
        sink_.unit(QChar::ReplacementCharacter);
    }

    void paragraph() {
        // Must precede the break, or the replacement character would land in the next paragraph.
        flushSurrogate();
        sink_.paragraph(group().par);
    }

    void commitFont() {
        // Semicolon, closing brace and the next \f all end an entry, so several calls per font are
        // normal; the later ones find nothing and stop here.
        if (pendingFont_.name.isEmpty() && pendingFont_.number < 0) return;
        FontEntry entry;
        entry.face = faceFromFontName(pendingFont_.name);
        if (pendingFont_.charset == kMacCharset) entry.codePage = &kMacRoman;
        if (pendingFont_.number >= 0 || !pendingFont_.name.isEmpty()) {
            // A number defined twice points to the later entry. The earlier one stays in the list,
            // so positions already handed out remain right.
            fontIndex_.insert(pendingFont_.number, int(fonts_.size()));
            fonts_.push_back(std::move(entry));
        }
        pendingFont_ = PendingFont{};
    }

    void commitColor() {
        // Each semicolon adds one entry, set or not, to keep positions equal to \cf numbers. In
        // "{\colortbl;\red255\green0\blue0;}" entry 0 is an invalid QColor and \cf1 is red.
        colors_.push_back(pendingColor_.set ? QColor(pendingColor_.r, pendingColor_.g, pendingColor_.b)
                                            : QColor());
        pendingColor_ = {};
    }

    struct PendingFont {
        int number = -1;
        int charset = -1;
        QString name;
    };
    struct PendingColor {
        int r = 0, g = 0, b = 0;
        bool set = false;
    };

    RtfTokenizer tokens_;
    Sink& sink_;
    std::vector<Group> stack_;
    std::vector<FontEntry> fonts_;
    QHash<int, int> fontIndex_;
    std::vector<QColor> colors_;  // index 0 stands for the automatic colour wherever it is used
    PendingFont pendingFont_;
    PendingColor pendingColor_;
    // Copy of the outermost group taken as it closes, for use by finish().
    Group lastRoot_;
    const CodePage* documentCodePage_ = &kWindows1252;
    int defaultFont_ = -1;
    int skip_ = 0;
    // A high surrogate waiting for its low half, or 0.
    char16_t highSurrogate_ = 0;
    bool atGroupStart_ = false;
    bool failed_ = false;
};

// --- Plain text ---

// Characters written straight into a QString sized up front: RTF never yields more UTF-16 units than it
// has bytes, so growing is a fallback that well-formed input never takes.
class TextBuffer {
  public:
    explicit TextBuffer(qsizetype capacity) : text_(std::max<qsizetype>(capacity, 16), Qt::Uninitialized) {
        // The pointers lead into the buffer of text_, so anything that reallocates it must set
        // them again, and a copy of this object would still point into the original's buffer.
        begin_ = reinterpret_cast<char16_t*>(text_.data());
        end_ = begin_ + text_.size();
        pos_ = begin_;
    }
    qsizetype size() const { return pos_ - begin_; }
    void ascii(const char* p, qsizetype n) {
        if (end_ - pos_ < n) grow(n);
        for (qsizetype i = 0; i < n; ++i) pos_[i] = char16_t(static_cast<unsigned char>(p[i]));
        pos_ += n;
    }
    void unit(char16_t c) {
        if (pos_ == end_) grow(1);
        *pos_++ = c;
    }
    QString take() {
        // The string was sized for the worst case and its tail is uninitialized, so it is cut to
        // what was written. The buffer is spent afterwards.
        text_.truncate(size());
        return std::move(text_);
    }
    QString mid(qsizetype start, qsizetype length) const {
        // Copies the characters, so the piece does not depend on this buffer.
        return QString(reinterpret_cast<const QChar*>(begin_ + start), length);
    }

  private:
    void grow(qsizetype n) {
        // Taken before the resize, which may move the data and leave the old pointers stale. The
        // size at least doubles, so repeated growth stays cheap.
        const qsizetype used = size();
        text_.resize(std::max(text_.size() * 2, used + n));
        begin_ = reinterpret_cast<char16_t*>(text_.data());
        end_ = begin_ + text_.size();
        pos_ = begin_ + used;
    }

    QString text_;
    char16_t* begin_;
    char16_t* end_;
    char16_t* pos_;
};

// Ignores character and paragraph states and keeps just the characters, with a line feed for each
// paragraph break.
class PlainSink {
  public:
    explicit PlainSink(qsizetype expected) : out_(expected) {}
    void run(const CharState&) {}
    void ascii(const char* p, qsizetype n) { out_.ascii(p, n); }
    // No-break spaces and line breaks stay what they are: searches and exports need them.
    void unit(char16_t c) { out_.unit(c); }
    void paragraph(const ParState&) { out_.unit(u'\n'); }
    // The end of the document adds no line feed: "a\par b" gives "a", a line feed and "b".
    void finish(const ParState&) {}
    QString take() { return out_.take(); }

  private:
    TextBuffer out_;
};

// --- Formatted document ---

class DocumentSink {
  public:
    explicit DocumentSink(qsizetype expected) : text_(expected) {}

    void run(const CharState& state) {
        // The interpreter announces the state before every piece of text, so equal neighbours are
        // merged here into one run.
        if (runOpen_ && state == runState_) return;
        // Must come before runState_ changes, as the finished run is stored with the old state.
        closeRun();
        runState_ = state;
        runStart_ = text_.size();
        runOpen_ = true;
    }
    void ascii(const char* p, qsizetype n) { text_.ascii(p, n); }
    void unit(char16_t c) { text_.unit(c); }
    void paragraph(const ParState& par) {
        // Runs never cross a paragraph break, so build() can hand out whole runs.
        closeRun();
        paragraphs_.push_back({runs_.size(), par});
    }
    // The last paragraph has no break after it, so the end counts as one. The list therefore holds
    // at least one paragraph, even for an empty document.
    void finish(const ParState& par) { paragraph(par); }

    // Expects the finished interpreter as its tables. Resolving numbers only now means that text
    // may come before the font or colour table that describes it.
    template <class Tables>
    std::unique_ptr<QTextDocument> build(const Tables& tables) {
        auto doc = std::make_unique<QTextDocument>();
        // Keeps the filling out of the undo history. Undo stays off in the returned document until
        // a caller turns it on.
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc.get());
        cursor.beginEditBlock();
        // Runs on across paragraphs. If the first has two runs and the second one, their runEnd
        // values are 2 and 3, and the second starts at run 2.
        std::size_t run = 0;
        for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
            const QTextBlockFormat block = blockFormat(paragraphs_[i].par);
            // A new QTextDocument already contains one empty block. The first paragraph formats
            // that one; inserting there would leave a blank line at the top.
            if (i == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
            for (; run < paragraphs_[i].runEnd; ++run) {
                const Run& r = runs_[run];
                cursor.insertText(text_.mid(r.start, r.length), charFormat(r.state, tables));
            }
        }
        cursor.endEditBlock();
        return doc;
    }

  private:
    struct Run {
        // An offset, not a pointer, so it stays right when the text buffer grows and moves.
        qsizetype start;
        qsizetype length;
        CharState state;
    };
    struct Paragraph {
        // Count of runs recorded when the paragraph ended, so one past its last run. An empty
        // paragraph repeats the value of the one before.
        std::size_t runEnd;
        ParState par;
    };

    void closeRun() {
        // A state change with no text after it leaves no run behind.
        if (runOpen_ && text_.size() > runStart_)
            runs_.push_back({runStart_, text_.size() - runStart_, runState_});
        runOpen_ = false;
    }

    static QTextBlockFormat blockFormat(const ParState& par) {
        QTextBlockFormat format;
        switch (par.align) {
            case Align::Natural:
                break;
            case Align::Left:
                format.setAlignment(Qt::AlignLeft);
                break;
            case Align::Right:
                format.setAlignment(Qt::AlignRight);
                break;
            case Align::Center:
                format.setAlignment(Qt::AlignHCenter);
                break;
            case Align::Justify:
                format.setAlignment(Qt::AlignJustify);
                break;
        }
        if (par.lineMultiple && par.lineSpacing > 0) {
            // A single line is 240, so 240 gives 100 percent and 360 gives 150. Exact or minimum
            // spacing, sent without \slmult1, leaves the default height.
            format.setLineHeight(par.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        }
        // Twenty twips make a point: an indent of 720 becomes 36.
        if (par.firstIndent) format.setTextIndent(par.firstIndent / 20.0);
        if (par.leftIndent) format.setLeftMargin(par.leftIndent / 20.0);
        if (par.rightIndent) format.setRightMargin(par.rightIndent / 20.0);
        if (par.spaceBefore) format.setTopMargin(par.spaceBefore / 20.0);
        if (par.spaceAfter) format.setBottomMargin(par.spaceAfter / 20.0);
        return format;
    }

    template <class Tables>
    const QTextCharFormat& charFormat(const CharState& state, const Tables& tables) {
        // Each distinct state is worked out once. The returned reference stays valid as the cache
        // grows, because unordered_map does not move its elements.
        auto [it, inserted] = formats_.try_emplace(state);
        if (!inserted) return it->second;
        QTextCharFormat& format = it->second;
        bool bold = state.bold;
        bool italic = state.italic;
        // A font number missing from the table sets no family but keeps the size and the other
        // traits.
        if (const auto font = tables.fontIndex().constFind(state.font); font != tables.fontIndex().cend()) {
            const FontFace& face = tables.fonts()[std::size_t(*font)].face;
            if (!face.family.isEmpty()) format.setFontFamilies(QStringList{face.family});
            // Traits from the font name add to \b and \i, so \b0 does not undo the weight of a
            // font that is itself bold.
            bold = bold || face.bold;
            italic = italic || face.italic;
        }
        // Half points to points, 24 to 12, capped at 2000 pt. Zero or a negative size leaves the
        // default.
        if (state.halfPoints > 0) format.setFontPointSize(std::min(state.halfPoints, 4000) / 2.0);
        if (bold) format.setFontWeight(QFont::Bold);
        if (italic) format.setFontItalic(true);
        if (state.underline != QTextCharFormat::NoUnderline) {
            format.setUnderlineStyle(QTextCharFormat::UnderlineStyle(state.underline));
        }
        if (state.strike) format.setFontStrikeOut(true);
        const auto& colors = tables.colors();
        // Skips the automatic colour and indexes past the end of the table, which a document can
        // contain.
        if (state.foreground > 0 && std::size_t(state.foreground) < colors.size()) {
            const QColor& color = colors[std::size_t(state.foreground)];
            if (color.isValid()) {
                format.setForeground(color);
                // The AI mark is derived from the text colour alone; the background is not
                // consulted.
                if (TextAttributes::isAIHighlightColor(color))
                    format.setProperty(TextAttributes::AIGenerated, true);
            }
        }
        if (state.background > 0 && std::size_t(state.background) < colors.size()) {
            const QColor& color = colors[std::size_t(state.background)];
            if (color.isValid()) format.setBackground(color);
        }
        return format;
    }

    TextBuffer text_;
    std::vector<Run> runs_;
    std::vector<Paragraph> paragraphs_;
    std::unordered_map<CharState, QTextCharFormat, CharStateHash> formats_;
    CharState runState_;
    // Offset in text_ at which the open run began; it has meaning only while runOpen_ is true.
    qsizetype runStart_ = 0;
    bool runOpen_ = false;
};

}  // namespace

// An empty optional means unreadable, while a valid document without text gives an empty string.
// Exceptions, such as a failed allocation, also end as unreadable and do not reach the caller.
std::optional<QString> plainText(const QByteArray& rtf) {
    try {
        PlainSink sink(rtf.size());
        Interpreter<PlainSink> interpreter(rtf, sink);
        if (!interpreter.run()) return std::nullopt;
        return sink.take();
    } catch (...) {
        return std::nullopt;
    }
}

// Returns null in the cases where plainText() returns nothing; the caller owns the document.
std::unique_ptr<QTextDocument> read(const QByteArray& rtf) {
    try {
        DocumentSink sink(rtf.size());
        Interpreter<DocumentSink> interpreter(rtf, sink);
        if (!interpreter.run()) return nullptr;
        // The interpreter must still be alive here, since its font and colour tables are used
        // while the document is built.
        return sink.build(interpreter);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace quillory::RtfReader
