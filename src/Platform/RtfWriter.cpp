/*
 * Turns a QTextDocument into ASCII RTF in one pass over its blocks. Text and settings go into
 * body_, while font and colour numbers are handed out on first use, so the header with both tables
 * is assembled after the loop and the body appended to it. Settings are written when they differ
 * from those already in force, which current_ and the previous paragraph's properties record. The
 * delimit_ flag remembers that the last control word still needs a space before plain text.
 */
#include "Platform/RtfWriter.h"

#include <QHash>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "Platform/TextAttributes.h"

namespace quillory::RtfWriter {
namespace {

// Character settings in RTF units. The defaults describe what a reader starts from after the
// header: font 0, 24 half-points, everything else off. writeRunState() compares the first run
// against them, so a default that disagrees with the header would suppress a needed control word.
struct RunState {
    int font = 0;
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    int underline = QTextCharFormat::NoUnderline;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool operator==(const RunState&) const = default;
};

// Zero or null means the word is left out and the reset by \pard stands. The comparison takes
// align by address; equal words at different addresses would merely repeat the properties.
struct ParProps {
    const char* align = nullptr;  // \ql, \qr, \qc, \qj or none (natural)
    int lineSpacing = 0;          // 240ths of a line, 0 = single
    int firstIndent = 0;          // twips
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool operator==(const ParProps&) const = default;
};

// A point is 20 twips, so 36 points become 720.
int twips(qreal points) {
    return int(std::lround(points * 20.0));
}

const char* underlineWord(int style) {
    switch (style) {
        case QTextCharFormat::DashUnderline:
            return "\\uldash";
        case QTextCharFormat::DotLine:
            return "\\uld";
        case QTextCharFormat::DashDotLine:
            return "\\uldashd";
        case QTextCharFormat::DashDotDotLine:
            return "\\uldashdd";
        case QTextCharFormat::WaveUnderline:
            return "\\ulwave";
        default:
            return "\\ul";
    }
}

class Writer {
  public:
    explicit Writer(const QTextDocument& doc) : doc_(doc), defaultFont_(doc.defaultFont()) {
        defaultFamily_ = defaultFont_.family();
        // A font sized in pixels reports a point size of -1, hence the fallback.
        defaultPointSize_ = defaultFont_.pointSizeF() > 0 ? defaultFont_.pointSizeF() : 12.0;
        // Registering the default family first gives it number 0, which \deff0 and RunState's
        // initial font rely on.
        fontId(defaultFamily_);
    }

    QByteArray run() {
        // Raw text has one UTF-16 unit per document position, so fragment positions index it
        // directly.
        const QString raw = doc_.toRawText();
        body_.reserve(raw.size() + raw.size() / 4 + 256);
        bool first = true;
        ParProps previous;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            if (!first) {
                // Written between blocks, so the last paragraph is not followed by an extra empty
                // one. The newline already ends the control word, so no space is owed.
                body_.append("\\par\n");
                delimit_ = false;
            }
            const ParProps props = paragraphProps(block.blockFormat());
            // \par carries paragraph settings over, so an unchanged set needs no words.
            if (first || !(props == previous)) writeParagraphProps(props);
            previous = props;
            first = false;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid() || fragment.length() == 0) continue;
                writeRunState(stateFor(fragment));
                writeText(QStringView(raw).mid(fragment.position(), fragment.length()));
            }
        }
        QByteArray out;
        out.reserve(body_.size() + 512);
        out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc0\n{\\fonttbl");
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            out.append("\\f");
            appendNumber(out, int(i));
            out.append("\\fnil\\fcharset0 ");
            appendFontName(out, fonts_[i]);
            out.append(';');
        }
        // The empty first entry is colour 0, the automatic colour, so real colours start at 1.
        out.append("}\n{\\colortbl;");
        for (QRgb rgb : colors_) {
            out.append("\\red");
            appendNumber(out, qRed(rgb));
            out.append("\\green");
            appendNumber(out, qGreen(rgb));
            out.append("\\blue");
            appendNumber(out, qBlue(rgb));
            out.append(';');
        }
        out.append("}\n");
        out.append(body_);
        out.append("}\n");
        return out;
    }

  private:
    static void appendNumber(QByteArray& out, int value) {
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, result.ptr - buffer);
    }

    void word(const char* name) {
        body_.append(name);
        delimit_ = true;
    }
    void word(const char* name, int value) {
        body_.append(name);
        appendNumber(body_, value);
        delimit_ = true;
    }

    int fontId(const QString& family) {
        const auto it = fontIds_.constFind(family);
        if (it != fontIds_.cend()) return *it;
        const int id = int(fonts_.size());
        fonts_.append(family);
        fontIds_.insert(family, id);
        return id;
    }

    // Returns a 1-based table number, or 0 for no brush, an invalid colour or full transparency.
    // Partial alpha is lost because rgb() is opaque: half-transparent red shares its entry with
    // plain red.
    int colorId(const QBrush& brush) {
        if (brush.style() == Qt::NoBrush) return 0;
        const QColor color = brush.color();
        if (!color.isValid() || color.alpha() == 0) return 0;
        const QRgb rgb = color.toRgb().rgb();
        const auto it = colorIds_.constFind(rgb);
        if (it != colorIds_.cend()) return *it;
        colors_.push_back(rgb);
        const int id = int(colors_.size());
        colorIds_.insert(rgb, id);
        return id;
    }

    // Converts a format once and caches it by the document's format index. The reference points
    // into states_, which a later call may resize, so it must be used before then.
    const RunState& stateFor(const QTextFragment& fragment) {
        const auto index = std::size_t(fragment.charFormatIndex());
        if (index >= states_.size()) states_.resize(index + 1);
        if (!states_[index]) states_[index] = convert(fragment.charFormat());
        return *states_[index];
    }

    RunState convert(const QTextCharFormat& format) {
        RunState s;
        const QStringList families = format.fontFamilies().toStringList();
        s.font = fontId(families.isEmpty() || families.first().isEmpty() ? defaultFamily_ : families.first());
        const qreal points =
            format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultPointSize_;
        // Half-points keep sizes such as 11.5, written as 23; the floor of 1 avoids a size of
        // zero.
        s.halfPoints = std::max(1, int(std::lround(points * 2.0)));
        // A property the format lacks comes from the document's default font, so a bold default
        // still yields \b. Weights from DemiBold up count as bold.
        s.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                             : defaultFont_.bold();
        s.italic = format.hasProperty(QTextFormat::FontItalic) ? format.fontItalic() : defaultFont_.italic();
        s.strike = format.hasProperty(QTextFormat::FontStrikeOut) ? format.fontStrikeOut()
                                                                  : defaultFont_.strikeOut();
        const bool displayForeground = format.boolProperty(TextAttributes::DisplayForeground);
        // An explicit style decides alone, even when it is NoUnderline; the on/off property counts
        // in its absence.
        if (format.hasProperty(QTextFormat::TextUnderlineStyle))
            s.underline = format.underlineStyle();
        else if (format.hasProperty(QTextFormat::FontUnderline) ? format.fontUnderline()
                                                                : defaultFont_.underline())
            s.underline = QTextCharFormat::SingleUnderline;
        // Spell-check underlines, and those of runs flagged SpellMark or DisplayForeground, stay
        // out of the RTF. DisplayForeground also leaves the text in colour 0 below.
        if (s.underline == QTextCharFormat::SpellCheckUnderline || displayForeground ||
            format.boolProperty(TextAttributes::SpellMark)) {
            s.underline = QTextCharFormat::NoUnderline;
        }
        if (!displayForeground && format.hasProperty(QTextFormat::ForegroundBrush)) {
            s.foreground = colorId(format.foreground());
        }
        if (!format.boolProperty(TextAttributes::CommentHighlight) &&
            format.hasProperty(QTextFormat::BackgroundBrush)) {
            s.background = colorId(format.background());
        }
        return s;
    }

    static ParProps paragraphProps(const QTextBlockFormat& format) {
        ParProps p;
        if (format.hasProperty(QTextFormat::BlockAlignment)) {
            // AlignAbsolute is masked out so that AlignLeft combined with it still matches
            // AlignLeft.
            const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
            if (h == Qt::AlignLeft)
                p.align = "\\ql";
            else if (h == Qt::AlignRight)
                p.align = "\\qr";
            else if (h == Qt::AlignHCenter)
                p.align = "\\qc";
            else if (h == Qt::AlignJustify)
                p.align = "\\qj";
        }
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() > 0) {
            // Line height is a percentage, so 150 gives 360. A height of 100 gives 240, which
            // stays 0 and is left to \pard.
            const int spacing = int(std::lround(format.lineHeight() * 2.4));
            if (spacing != 240) p.lineSpacing = spacing;
        }
        p.firstIndent = twips(format.textIndent());
        p.leftIndent = twips(format.leftMargin());
        p.rightIndent = twips(format.rightMargin());
        p.spaceBefore = twips(format.topMargin());
        p.spaceAfter = twips(format.bottomMargin());
        return p;
    }

    // \pard clears the earlier paragraph settings, so one changed property means writing the whole
    // set again. Character settings survive it, which keeps current_ valid.
    void writeParagraphProps(const ParProps& p) {
        // \uc0 again: pandoc resets the fallback count at \pard.
        word("\\pard\\uc0");
        if (p.align) word(p.align);
        if (p.lineSpacing) {
            word("\\sl", p.lineSpacing);
            word("\\slmult1");
        }
        if (p.firstIndent) word("\\fi", p.firstIndent);
        if (p.leftIndent) word("\\li", p.leftIndent);
        if (p.rightIndent) word("\\ri", p.rightIndent);
        if (p.spaceBefore) word("\\sb", p.spaceBefore);
        if (p.spaceAfter) word("\\sa", p.spaceAfter);
    }

    // Runs are not wrapped in groups that would restore the earlier state, so switching a style
    // off needs its own word, such as \b0.
    void writeRunState(const RunState& s) {
        if (s == current_) return;
        if (s.font != current_.font) word("\\f", s.font);
        if (s.halfPoints != current_.halfPoints) word("\\fs", s.halfPoints);
        if (s.bold != current_.bold) word(s.bold ? "\\b" : "\\b0");
        if (s.italic != current_.italic) word(s.italic ? "\\i" : "\\i0");
        if (s.underline != current_.underline) {
            word(s.underline == QTextCharFormat::NoUnderline ? "\\ulnone" : underlineWord(s.underline));
        }
        if (s.strike != current_.strike) word(s.strike ? "\\strike" : "\\strike0");
        if (s.foreground != current_.foreground) word("\\cf", s.foreground);
        if (s.background != current_.background) {
            // \cb for the macOS reader, \chcbpat for LibreOffice and Word.
            word("\\cb", s.background);
            word("\\chcbpat", s.background);
        }
        current_ = s;
    }

    // Printable ASCII as is (with \ { } escaped), everything else as a control word or \uN.
    // Writes through a pointer into room made up front: at most 9 bytes a unit ("\\u-12345" and a space).
    static void appendEscaped(QByteArray& out, QStringView text, bool& delimit, bool fontName) {
        const qsizetype used = out.size();
        out.resize(used + text.size() * 9 + 1);
        // Taken after resize(), which may move the buffer; out must not grow again while p is in
        // use.
        char* p = out.data() + used;
        auto put = [&p](const char* word) {
            while (*word) *p++ = *word++;
        };
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c >= 0x20 && c < 0x7f) {
                // A semicolon ends a font table entry, so one inside the name is dropped.
                if (fontName && c == u';') continue;
                if (delimit) {
                    *p++ = ' ';
                    delimit = false;
                }
                if (c == u'\\' || c == u'{' || c == u'}') *p++ = '\\';
                *p++ = char(c);
                continue;
            }
            switch (c) {
                case u'\t':
                    put("\\tab");
                    break;
                case QChar::LineSeparator:
                    put("\\line");
                    break;
                case 0x000C:
                    put("\\page");
                    break;
                default:
                    put("\\u");
                    p = std::to_chars(p, p + 6, c >= 0x8000 ? int(c) - 65536 : int(c)).ptr;
                    break;
            }
            delimit = true;
        }
        out.truncate(p - out.data());
    }

    void writeText(QStringView text) { appendEscaped(body_, text, delimit_, false); }

    static void appendFontName(QByteArray& out, const QString& name) {
        // Starts false because the caller has just written a space after \fcharset0. A space still
        // owed at the end is not needed, as the semicolon ends the word.
        bool delimit = false;
        appendEscaped(out, name, delimit, true);
    }

    const QTextDocument& doc_;
    const QFont defaultFont_;
    QString defaultFamily_;
    qreal defaultPointSize_ = 12.0;
    QStringList fonts_;
    QHash<QString, int> fontIds_;
    std::vector<QRgb> colors_;
    QHash<QRgb, int> colorIds_;
    std::vector<std::optional<RunState>> states_;
    QByteArray body_;
    RunState current_;
    // Kept across runs, so a tab ending one run still gets its space when the next run begins with
    // plain text.
    bool delimit_ = false;
};

}  // namespace

// Takes a new Writer per call because run() fills the tables, body_ and current_ without resetting
// them.
QByteArray write(const QTextDocument& document) {
    return Writer(document).run();
}

}  // namespace quillory::RtfWriter
