#include "Services/PdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>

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

// Paragraphs `from` up to `to`, whose runs start at `run`: a stretch of the book that starts a page.
struct Stretch {
    std::size_t from;
    std::size_t to;
    std::size_t run;
};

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
    // The book in stretches that each start a page (the title page, then each chapter), each laid
    // out on its own: memory stays that of a few chapters' text and glyphs, not of the book's.
    std::vector<Stretch> stretches;
    const auto& paragraphs = manuscript.paragraphs();
    for (std::size_t from = 0, run = 0; from < paragraphs.size();) {
        std::size_t to = from + 1;
        while (to < paragraphs.size() && !paragraphs[to].pageBreakBefore) ++to;
        stretches.push_back({from, to, run});
        run = paragraphs[to - 1].runEnd;
        from = to;
    }
    // The next stretches are laid out on another thread while one is drawn (a PDF takes one painter).
    QThread* drawing = QThread::currentThread();
    QPaintDevice* metrics = &writer;  // only read for its resolution while laying out
    const auto layOut = [&, drawing, metrics](Stretch stretch) {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        document->documentLayout()->setPaintDevice(metrics);
        document->setDocumentMargin(0);
        document->setDefaultFont(font);
        // The page size first: the text is laid out once, as it is filled, in text areas of the page's size.
        document->setPageSize(QSizeF(kTextWidth, kTextHeight));
        fill(*document, manuscript, formats, stretch.from, stretch.to, stretch.run);
        document->documentLayout()->documentSize();  // finishes any layout the filling left to do
        document->moveToThread(drawing);
        return document;
    };
    // One thread lays out, at most two stretches ahead: what it allocates stays in one heap of its own,
    // so memory is that of three stretches whatever the number of cores.
    QThreadPool layingOut;
    layingOut.setMaxThreadCount(1);
    const std::size_t ahead = 2;
    std::deque<QFuture<std::unique_ptr<QTextDocument>>> laidOut;
    // Stretches still being laid out hold references to this frame: wait for them on every way out.
    const auto waitForAll = qScopeGuard([&laidOut] {
        for (auto& future : laidOut) future.waitForFinished();
    });
    std::size_t next = 0;
    const auto keepAhead = [&] {
        while (next < stretches.size() && laidOut.size() < ahead)
            laidOut.push_back(QtConcurrent::run(&layingOut, layOut, stretches[next++]));
    };

    QPainter painter;
    if (!painter.begin(&writer)) throw ExportError::pdfGenerationFailed();
    painter.setPen(Qt::black);
    bool drawnAny = false;
    keepAhead();
    while (!laidOut.empty()) {
        const std::unique_ptr<QTextDocument> document = laidOut.front().takeResult();
        laidOut.pop_front();
        keepAhead();
        for (const std::vector<PageLines>& page : linesByPage(*document)) {
            if (drawnAny && !writer.newPage()) throw ExportError::pdfGenerationFailed();
            drawnAny = true;
            const double top = pageTop(page.front());
            for (const PageLines& lines : page) {
                const QPointF at = lines.layout->position() + QPointF(kPageMargin, kPageMargin - top);
                for (int i = lines.first; i < lines.end; ++i) lines.layout->lineAt(i).draw(&painter, at);
            }
        }
    }
    if (!painter.end()) throw ExportError::pdfGenerationFailed();
    return bytes;
}

}  // namespace quillory::PdfWriter
