#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <cstdint>
#include <vector>

namespace quillory {

struct ExportDocument;

// Character formatting of the exported manuscript. The family is always Times New Roman and the ink
// always black, so neither is stored; what scene text keeps of its own formatting is here.
struct ManuscriptTextStyle {
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool strikeOut = false;
    QColor background;  // invalid: none

    bool operator==(const ManuscriptTextStyle&) const = default;
};

inline constexpr char16_t kManuscriptFontFamily[] = u"Times New Roman";

enum class ManuscriptParagraphStyle : std::uint8_t { titlePage, body, chapterHeading, separator };

// Spacing in points; line spacing is the extra space between the lines of one paragraph.
struct ManuscriptParagraphFormat {
    bool centred;
    double lineSpacing;
    double spaceBefore;
    double spaceAfter;
    double firstLineIndent;
};

constexpr ManuscriptParagraphFormat paragraphFormat(ManuscriptParagraphStyle style) {
    switch (style) {
        case ManuscriptParagraphStyle::titlePage:
            return {true, 0, 0, 8, 0};
        case ManuscriptParagraphStyle::body:
            return {false, 14, 0, 6, 36};
        case ManuscriptParagraphStyle::chapterHeading:
            return {true, 0, 0, 24, 0};
        case ManuscriptParagraphStyle::separator:
            return {true, 0, 14, 14, 0};
    }
    return {false, 0, 0, 0, 0};
}

// US Letter in points, with 72-point margins on every side.
inline constexpr double kPageWidth = 612;
inline constexpr double kPageHeight = 792;
inline constexpr double kPageMargin = 72;

// The manuscript as the Word and PDF writers print it: paragraphs of styled runs over one text.
// Line feeds and form feeds are not in the text: a line feed ends a paragraph, a form feed makes the
// following text start a new page (pageBreakBefore). Tabs and line separators (U+2028) stay in the text.
class FormattedManuscript {
  public:
    struct Run {
        qsizetype start;
        qsizetype length;
        int style;  // index into styles()
    };
    struct Paragraph {
        ManuscriptParagraphStyle style;
        bool pageBreakBefore;
        int markStyle;       // of the break that ends it; an empty paragraph is as tall as this style's line
        std::size_t runEnd;  // runs from the previous paragraph's runEnd up to this
    };

    // Title page, then every chapter with its non-empty scenes. Unreadable scenes are left out.
    static FormattedManuscript build(const ExportDocument& document);

    bool isEmpty() const { return paragraphs_.empty(); }
    const QString& text() const { return text_; }
    QStringView text(const Run& run) const { return QStringView(text_).mid(run.start, run.length); }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
    const std::vector<ManuscriptTextStyle>& styles() const { return styles_; }

  private:
    friend class ManuscriptBuilder;
    QString text_;
    std::vector<Run> runs_;
    std::vector<Paragraph> paragraphs_;
    std::vector<ManuscriptTextStyle> styles_;
};

}  // namespace quillory
