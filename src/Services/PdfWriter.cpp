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

#include "Services/ExportService.h"

namespace quillory::PdfWriter {

namespace {

constexpr double kTextWidth = kPageWidth - 2 * kPageMargin;
constexpr double kTextHeight = kPageHeight - 2 * kPageMargin;
constexpr double kEdge = 0.01;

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

void fill(QTextDocument& document, const FormattedManuscript& manuscript) {
    std::vector<QTextCharFormat> formats;
    formats.reserve(manuscript.styles().size());
    for (const ManuscriptTextStyle& style : manuscript.styles()) formats.push_back(charFormat(style));
    std::array<QTextBlockFormat, 8> blocks;
    for (int style = 0; style < 4; ++style)
        for (int pageBreak = 0; pageBreak < 2; ++pageBreak)
            blocks[std::size_t(style * 2 + pageBreak)] =
                blockFormat(ManuscriptParagraphStyle(style), pageBreak != 0);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    const auto& runs = manuscript.runs();
    std::size_t run = 0;
    bool first = true;
    for (const FormattedManuscript::Paragraph& paragraph : manuscript.paragraphs()) {
        const QTextBlockFormat& block =
            blocks[std::size_t(int(paragraph.style) * 2 + (paragraph.pageBreakBefore ? 1 : 0))];
        const QTextCharFormat& mark = formats[std::size_t(paragraph.markStyle)];
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(mark);
        } else {
            cursor.insertBlock(block, mark);
        }
        first = false;
        for (; run < paragraph.runEnd; ++run)
            cursor.insertText(manuscript.text(runs[run]).toString(), formats[std::size_t(runs[run].style)]);
    }
    cursor.endEditBlock();
}

// Which pages received any line; a page the layout left without one is not printed.
std::vector<bool> pagesWithLines(const QTextDocument& document, int pageCount) {
    std::vector<bool> used(std::size_t(pageCount), false);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const double top = layout->position().y();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int page = int(std::floor((top + line.y() + line.height() / 2) / kTextHeight));
            if (page >= 0 && page < pageCount) used[std::size_t(page)] = true;
        }
    }
    return used;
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

    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(0);
    QFont font(QString::fromUtf16(kManuscriptFontFamily));
    font.setPointSizeF(12);
    document.setDefaultFont(font);
    fill(document, manuscript);
    // Laid out once, paginated into text areas of the page's size.
    document.setPageSize(QSizeF(kTextWidth, kTextHeight));
    const int pageCount = document.pageCount();
    const std::vector<bool> used = pagesWithLines(document, pageCount);

    QPainter painter;
    if (!painter.begin(&writer)) throw ExportError::pdfGenerationFailed();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    bool firstPage = true;
    for (int page = 0; page < pageCount; ++page) {
        if (!used[std::size_t(page)]) continue;
        if (!firstPage && !writer.newPage()) throw ExportError::pdfGenerationFailed();
        firstPage = false;
        painter.save();
        painter.translate(kPageMargin, kPageMargin - page * kTextHeight);
        // Lines that merely touch the page's top or bottom edge belong to the neighbouring page;
        // glyphs may overhang the sides.
        context.clip = QRectF(-kPageMargin, page * kTextHeight + kEdge, kPageWidth, kTextHeight - 2 * kEdge);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end()) throw ExportError::pdfGenerationFailed();
    return bytes;
}

}  // namespace quillory::PdfWriter
