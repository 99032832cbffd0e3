#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include "ExportFixture.h"
#include "Support/ExternalTools.h"
#include "Support/QtPrinters.h"

using namespace quillory;
using namespace quillory::exporttest;
using quillory::test::collapsed;
using quillory::test::runTool;

// Other programs must read the Word and PDF files: the same text on the same pages, faces kept,
// no colour but black.
namespace {

// The printed text of the fixture, page by page.
const QStringList kPages = {
    "THE CAFÉ AT DUSK by Ada Lovelace 1234 words Literary Fiction",
    "THE ARRIVAL Mara pushed the door open. The bell rang softly. A stranger waited by the window. * * * "
    "Plain text scene. Second line.",
    "SILENCE DEPARTURE Before the break.",
    "After the break.",
};

QString writeExport(const QTemporaryDir& dir, ExportFormat format, const ExportDocument& document) {
    const QString path = dir.filePath(u"book." + fileExtension(format));
    ExportService::writeFile(path, ExportService::shared().exportAs(document, format));
    return path;
}

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

TEST(DocxReaders, PandocReadsTheText) {
    const QString pandoc = tool("pandoc");
    if (pandoc.isEmpty()) GTEST_SKIP() << "pandoc is not installed";
    QTemporaryDir dir;
    const QString path = writeExport(dir, ExportFormat::docx, fixtureBook());
    const QByteArray out =
        runTool(pandoc, {QStringLiteral("-f"), QStringLiteral("docx"), QStringLiteral("-t"),
                         QStringLiteral("plain"), QStringLiteral("--wrap=none"), path});
    EXPECT_EQ(collapsed(QString::fromUtf8(out)), kPages.join(u' '));
}

TEST(DocxReaders, LibreOfficeReadsTextPageBreaksFacesAndInk) {
    const QString soffice = tool("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const QString path = writeExport(dir, ExportFormat::docx, fixtureBook());
    QFile file(test::convertWithLibreOffice(soffice, path, QStringLiteral("html"), dir.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "LibreOffice wrote no HTML";
    const QString html = QString::fromUtf8(file.readAll());

    // Split the text where LibreOffice puts its page breaks.
    QString paged = html;
    paged.replace(QRegularExpression(QStringLiteral("<p[^>]*page-break-before: always[^>]*>")),
                  QStringLiteral("<p>@PAGE@ "));
    QTextDocument converted;
    converted.setHtml(paged);
    QStringList pages = collapsed(converted.toPlainText()).split(QStringLiteral("@PAGE@"));
    for (QString& page : pages) page = page.trimmed();
    EXPECT_EQ(pages, kPages);

    converted.setHtml(html);
    auto formatOf = [&](const char* word) { return converted.find(QString::fromUtf8(word)).charFormat(); };
    EXPECT_GE(formatOf("bell").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf("softly").fontItalic());
    EXPECT_LT(formatOf("Mara").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf("window").background().color(), kHighlight);
    EXPECT_TRUE(formatOf("window").fontUnderline());
    for (const char* word : {"stranger", "waited", "Mara", "THE ARRIVAL"}) {
        const QTextCharFormat f = formatOf(word);
        if (f.hasProperty(QTextFormat::ForegroundBrush)) {
            EXPECT_EQ(f.foreground().color(), QColor(Qt::black)) << word;
        }
    }
}

TEST(PdfReaders, LetterPagesWithTheTextInOrder) {
    const QString pdfinfo = tool("pdfinfo");
    const QString pdftotext = tool("pdftotext");
    if (pdfinfo.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    struct Case {
        ExportDocument document;
        QStringList pages;
    };
    ExportDocument bare = fixtureBook();
    bare.chapters.clear();
    const Case cases[] = {{fixtureBook(), kPages}, {bare, {kPages[0]}}};
    for (const Case& c : cases) {
        const QString path = writeExport(dir, ExportFormat::pdf, c.document);
        const QString info = QString::fromUtf8(runTool(pdfinfo, {path}));
        EXPECT_TRUE(
            info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts \\(letter\\)"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages.size()))))
            << info.toStdString();
        // pdftotext ends every page with a form feed.
        QStringList pages = QString::fromUtf8(runTool(pdftotext, {path, QStringLiteral("-")})).split(u'\f');
        pages.removeLast();
        for (QString& page : pages) page = collapsed(page);
        // pdftotext reads the narrow gaps of the centred "* * *" as no spaces.
        QStringList expected = c.pages;
        expected.replaceInStrings(QStringLiteral("* * *"), QStringLiteral("***"));
        EXPECT_EQ(pages, expected);
    }
}

// Every page draws only its own lines, so text taken from the PDF holds each word as often as the
// manuscript does: none doubled at a page boundary, none lost. Plain and formatted scenes, body lines
// with their extra line spacing and a page break inside a chapter.
TEST(PdfReaders, EveryWordOnceAcrossPageBoundaries) {
    const QString pdftotext = tool("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    int next = 0;
    // Paragraphs of distinct words, so a doubled or lost line shows in the counts.
    const auto paragraphs = [&](int count, int words) {
        QStringList out;
        for (int p = 0; p < count; ++p) {
            QStringList line;
            for (int w = 0; w < words; ++w) line.append(QStringLiteral("w%1").arg(next++));
            out.append(line.join(u' '));
        }
        return out.join(u'\n');
    };
    QTextDocument formatted;
    formatted.setPlainText(paragraphs(12, 90));
    ExportDocument book = fixtureBook();
    book.chapters = {
        chapter(QStringLiteral("One"), {scene(paragraphs(40, 90)), scene(SceneText::encode(formatted))}),
        chapter(QStringLiteral("Two"), {scene(paragraphs(3, 7))})};
    const QString path = writeExport(dir, ExportFormat::pdf, book);
    const QString text = QString::fromUtf8(runTool(pdftotext, {path, QStringLiteral("-")}));
    QHash<QString, int> seen;
    const QRegularExpression token(QStringLiteral("\\bw\\d+\\b"));
    for (auto it = token.globalMatch(text); it.hasNext();) ++seen[it.next().captured()];
    EXPECT_EQ(seen.size(), next);
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_GE(text.count(u'\f'), 8);  // several pages, so several boundaries were crossed
}

}  // namespace
