#include "Services/PdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <cmath>

#include "Services/ExportError.h"

namespace quillory::PdfWriter {

namespace {

constexpr double kTextWidth = kPageWidth - 2 * kPageMargin;
constexpr double kTextHeight = kPageHeight - 2 * kPageMargin;

QTextCharFormat charFormat(const ManuscriptTextStyle& style) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromUtf16(kManuscriptFontFamily)});
    format.setFontPointSize(style.pointSize);
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    if (style.underline != QTextCharFormat::NoUnderline) format.setUnderlineStyle(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    if (style.background.isValid()) format.setBackground(style.background);
    format.setForeground(Qt::black);
    return format;
}

QTextBlockFormat blockFormat(ManuscriptParagraphStyle style, bool pageBreakBefore) {
    const ManuscriptParagraphFormat f = paragraphFormat(style);
    QTextBlockFormat format;
    format.setAlignment(f.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    if (f.lineSpacing > 0) format.setLineHeight(f.lineSpacing, QTextBlockFormat::LineDistanceHeight);
    format.setTopMargin(f.spaceBefore);
    format.setBottomMargin(f.spaceAfter);
    format.setTextIndent(f.firstLineIndent);
    if (pageBreakBefore) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return format;
}

// The character and paragraph formats of the book, made once.
struct Formats {
    std::vector<QTextCharFormat> characters;
    std::array<QTextBlockFormat, 8> paragraphs;  // by style, without and with a page break before

    explicit Formats(const FormattedManuscript& manuscript) {
        characters.reserve(manuscript.styles().size());
        for (const ManuscriptTextStyle& style : manuscript.styles()) characters.push_back(charFormat(style));
        for (int style = 0; style < 4; ++style)
            for (int pageBreak = 0; pageBreak < 2; ++pageBreak)
                paragraphs[std::size_t(style * 2 + pageBreak)] =
                    blockFormat(ManuscriptParagraphStyle(style), pageBreak != 0);
    }
};

// Paragraphs `from` up to `to` of the book, whose runs start at `run`, into an empty document. Each
// paragraph keeps its glyphs from its layout to its drawing, so its text is shaped once.
void fill(QTextDocument& document, const FormattedManuscript& manuscript, const Formats& formats,
          std::size_t from, std::size_t to, std::size_t run) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const auto& runs = manuscript.runs();
    for (std::size_t i = from; i < to; ++i) {
        const FormattedManuscript::Paragraph& paragraph = manuscript.paragraphs()[i];
        const QTextBlockFormat& block =
            formats.paragraphs[std::size_t(int(paragraph.style) * 2 + (paragraph.pageBreakBefore ? 1 : 0))];
        const QTextCharFormat& mark = formats.characters[std::size_t(paragraph.markStyle)];
        if (i == from) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        cursor.block().layout()->setCacheEnabled(true);
        for (; run < paragraph.runEnd; ++run)
            cursor.insertText(manuscript.text(runs[run]).toString(),
                              formats.characters[std::size_t(runs[run].style)]);
    }
    cursor.endEditBlock();
}

// The lines of one page: a block's lines from `first` up to `end`, at the block's layout position.
struct PageLines {
    QTextLayout* layout;
    int first;
    int end;
};

// Every line goes to the page its middle lies on, so a page holds only its own lines and a line the
// layout pushed past a page break is on the next page alone. Pages that received no line are left out.
std::vector<std::vector<PageLines>> linesByPage(const QTextDocument& document) {
    std::vector<std::vector<PageLines>> pages;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        const double top = layout->position().y();
        int lastPage = -1;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int page = std::max(0, int(std::floor((top + line.y() + line.height() / 2) / kTextHeight)));
            if (std::size_t(page) >= pages.size()) pages.resize(std::size_t(page) + 1);
            if (page == lastPage)
                pages[std::size_t(page)].back().end = i + 1;
            else
                pages[std::size_t(page)].push_back({layout, i, i + 1});
            lastPage = page;
        }
    }
    std::erase_if(pages, [](const std::vector<PageLines>& page) { return page.empty(); });
    return pages;
}

// Page numbers of the layout are not those of the PDF once empty pages are gone; the offset is the
// layout's own.
double pageTop(const PageLines& lines) {
    const QTextLine line = lines.layout->lineAt(lines.first);
    return std::floor((lines.layout->position().y() + line.y() + line.height() / 2) / kTextHeight) *
           kTextHeight;
}

}  // namespace

QByteArray write(const FormattedManuscript& manuscript) {
    QByteArray bytes;
    QBuffer device(&bytes);
    if (!device.open(QIODevice::WriteOnly)) throw ExportError::pdfGenerationFailed();
    QPdfWriter writer(&device);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    writer.setResolution(72);  // one device unit is one point

    QFont font(QString::fromUtf16(kManuscriptFontFamily));
    font.setPointSizeF(12);
    const Formats formats(manuscript);
    QPainter painter;
    if (!painter.begin(&writer)) throw ExportError::pdfGenerationFailed();
    painter.setPen(Qt::black);
    bool drawnAny = false;
    // The book in stretches that each start a page (the title page, then each chapter), each laid
    // out on its own: memory stays that of a chapter's text and glyphs, not of the book's.
    const auto& paragraphs = manuscript.paragraphs();
    std::size_t run = 0;
    for (std::size_t from = 0; from < paragraphs.size();) {
        std::size_t to = from + 1;
        while (to < paragraphs.size() && !paragraphs[to].pageBreakBefore) ++to;
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.documentLayout()->setPaintDevice(&writer);
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        // The page size first: the text is laid out once, as it is filled, in text areas of the page's size.
        document.setPageSize(QSizeF(kTextWidth, kTextHeight));
        fill(document, manuscript, formats, from, to, run);
        document.documentLayout()->documentSize();  // finishes any layout the filling left to do
        for (const std::vector<PageLines>& page : linesByPage(document)) {
            if (drawnAny && !writer.newPage()) throw ExportError::pdfGenerationFailed();
            drawnAny = true;
            const double top = pageTop(page.front());
            for (const PageLines& lines : page) {
                const QPointF at = lines.layout->position() + QPointF(kPageMargin, kPageMargin - top);
                for (int i = lines.first; i < lines.end; ++i) lines.layout->lineAt(i).draw(&painter, at);
            }
        }
        run = paragraphs[to - 1].runEnd;
        from = to;
    }
    if (!painter.end()) throw ExportError::pdfGenerationFailed();
    return bytes;
}

}  // namespace quillory::PdfWriter
