/*
 * Passes the writer's RTF through two installed programs and compares what they understood with
 * the source document. Each test builds the sample, saves it in a temporary directory and runs the
 * tool on that file. Pandoc's output is compared as text; LibreOffice converts to HTML, which Qt
 * loads again so that formatting can be looked up by word. A test is skipped when its program is
 * not found.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "Platform/RtfWriter.h"
#include "RtfTestSupport.h"
#include "Support/ExternalTools.h"
#include "Support/QtPrinters.h"

using namespace quillory;
using namespace quillory::rtftest;
using quillory::test::collapsed;
using quillory::test::runTool;

// Other programs must read what the writer produces: same characters, and (LibreOffice) the
// formatting a reader is most likely to lose.
namespace {

// The flag adds a paragraph with characters outside the BMP, for readers that handle surrogate
// pairs.
std::unique_ptr<QTextDocument> sampleDocument(bool beyondBmp) {
    Char body;
    Char bold = body;
    bold.bold = true;
    Char italic = body;
    italic.italic = true;
    Char red = body;
    red.foreground = QColor(200, 0, 0);
    Char marked = body;
    marked.background = QColor(255, 240, 120);
    Block prose;
    prose.lineHeight = 150;
    prose.firstIndent = 24;
    // The LibreOffice test looks words up by their first match, ignoring case, so the first
    // paragraph must not contain Bold, Italic, Red, Marked or "then".
    std::vector<Para> paragraphs = {
        {prose,
         {{QStringLiteral("Café — “double” and ‘single’ quotes, naïve façade, {braces} \\ back"), body}}},
        {prose,
         {{QStringLiteral("Bold"), bold},
          {QStringLiteral(" then "), body},
          {QStringLiteral("Italic"), italic},
          {QStringLiteral(" then "), body},
          {QStringLiteral("Red"), red},
          {QStringLiteral(" then "), body},
          {QStringLiteral("Marked"), marked},
          {QStringLiteral(" text."), body}}},
        {prose, {}},
        {prose, {{QStringLiteral("Last\tline"), body}}},
    };
    if (beyondBmp) paragraphs.push_back({prose, {{QStringLiteral("Emoji 😀 and clef 𝄞 and Ωmega"), body}}});
    return makeDocument(paragraphs);
}

QString writeSample(const QTemporaryDir& dir, const QTextDocument& doc) {
    const QString path = dir.filePath(QStringLiteral("sample.rtf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed and flushed when it goes out of scope on return, before the tool opens
    // the path. The path is valid as long as the caller keeps the directory.
    file.write(RtfWriter::write(doc));
    return path;
}

TEST(RtfExternalReaders, PandocReadsTheSameCharacters) {
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty()) GTEST_SKIP() << "pandoc is not installed";
    QTemporaryDir dir;
    // pandoc 2.17 garbles surrogate pairs, so characters beyond the BMP are left to LibreOffice.
    const auto doc = sampleDocument(false);
    const QString path = writeSample(dir, *doc);
    // Without --wrap=none pandoc would break long lines itself, adding line ends that the document
    // does not have.
    const QByteArray out = runTool(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                            QStringLiteral("plain"), QStringLiteral("--wrap=none"), path});
    EXPECT_EQ(collapsed(QString::fromUtf8(out)), collapsed(doc->toPlainText()));
}

TEST(RtfExternalReaders, LibreOfficeReadsCharactersBoldItalicAndColour) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    const auto doc = sampleDocument(true);
    const QString path = writeSample(dir, *doc);
    QFile html(test::convertWithLibreOffice(soffice, path, QStringLiteral("html"), dir.path()));
    // A failed conversion shows up here, as an output file that cannot be opened.
    ASSERT_TRUE(html.open(QIODevice::ReadOnly)) << "LibreOffice wrote no HTML";
    QTextDocument converted;
    converted.setHtml(QString::fromUtf8(html.readAll()));
    EXPECT_EQ(collapsed(converted.toPlainText()), collapsed(doc->toPlainText()));

    // find() returns a cursor with the word selected, and charFormat() then reports the word's
    // last character. A word that is missing gives a default format, so the positive checks below
    // fail for it.
    auto formatOf = [&](const QString& word) { return converted.find(word).charFormat(); };
    EXPECT_GE(formatOf(QStringLiteral("Bold")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(QStringLiteral("Italic")).fontItalic());
    EXPECT_EQ(formatOf(QStringLiteral("Red")).foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(formatOf(QStringLiteral("Marked")).background().color(), QColor(255, 240, 120));
    // The plain word right after "Bold" proves that bold also ends where it should.
    EXPECT_LT(formatOf(QStringLiteral("then")).fontWeight(), QFont::Bold);
}

}  // namespace
