/*
 * Checks how a manuscript turns into formatted paragraphs, Markdown, a Word package and a file on
 * disk. The paragraph tests flatten a FormattedManuscript into strings with describe(), so a whole
 * book can be compared with a readable list. The Markdown tests compare bytes or fragments of the
 * exported text, and the Word test unzips the package and reads its XML back. The last test drives
 * writeFile() through success, a write that fails partway and a missing folder. Two tests change
 * settings of the whole process, the pool's thread count and the file size limit, and put them
 * back for whatever runs next.
 */
#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <sys/resource.h>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "ExportFixture.h"
#include "Platform/BackgroundWork.h"
#include "Services/FormattedManuscript.h"
#include "Support/QtPrinters.h"
#include "TestDataDir.h"

using namespace quillory;
using namespace quillory::exporttest;

namespace {

// Builds the tag in a fixed order, leaving out size 12, so an empty tag means plain body text.
// Bold at 24 points gives "24b"; an underlined run on a yellow highlight gives "ubg=#ffeb3b". The
// expected lists depend on this order.
QString describe(const ManuscriptTextStyle& style) {
    QString tag;
    if (style.pointSize != 12) tag += QString::number(style.pointSize);
    if (style.bold) tag += u'b';
    if (style.italic) tag += u'i';
    if (style.underline != QTextCharFormat::NoUnderline) tag += u'u';
    if (style.strikeOut) tag += u's';
    if (style.background.isValid()) tag += u"bg=" + style.background.name();
    return tag;
}

// One line per paragraph: style, "^" for a page break before it, then the runs, formatted ones as
// {tag|text}; an empty paragraph shows its mark's formatting as ¶tag.
QStringList describe(const FormattedManuscript& m) {
    // Indexed by the numeric value of paragraph.style, so the order must follow the enumerators. A
    // new style needs an entry here, or the lookup reads past the array.
    static const char* const kStyles[] = {"title", "body", "heading", "separator"};
    QStringList lines;
    // Runs lie in one list shared by the paragraphs, and runEnd is an exclusive index into it. The
    // counter therefore carries on from one paragraph to the next; resetting it would print
    // earlier runs again.
    std::size_t run = 0;
    for (const auto& paragraph : m.paragraphs()) {
        QString line = QString::fromLatin1(kStyles[int(paragraph.style)]);
        if (paragraph.pageBreakBefore) line += u" ^";
        line += u':';
        // Tested before the run loop advances the counter, so equality means that the paragraph
        // has no runs. A plain mark adds nothing: an empty paragraph reads "title:" or, with a
        // bold 24-point mark, "title:¶24b".
        if (const QString mark = describe(m.styles()[std::size_t(paragraph.markStyle)]);
            run == paragraph.runEnd && !mark.isEmpty())
            line += u"¶" + mark;
        for (; run < paragraph.runEnd; ++run) {
            const auto& r = m.runs()[run];
            const QString tag = describe(m.styles()[std::size_t(r.style)]);
            // Plain runs are added bare, so the border between two neighbouring plain runs does
            // not show in the line.
            line += tag.isEmpty() ? m.text(r).toString() : u'{' + tag + u'|' + m.text(r).toString() + u'}';
        }
        lines << line;
    }
    return lines;
}

TEST(ExportFormats, RawValuesExtensionsAndErrorTexts) {
    struct Case {
        ExportFormat format;
        const char* raw;
        const char* extension;
        const char* image;
    };
    const Case cases[] = {{ExportFormat::docx, "Word Document (.docx)", "docx", "doc.richtext"},
                          {ExportFormat::pdf, "PDF Document", "pdf", "doc.text"},
                          {ExportFormat::markdown, "Markdown / Plain Text", "md", "doc.plaintext"}};
    // Collected in table order, so the comparison with allCases() below fixes the order of the
    // formats as well as their number.
    QList<ExportFormat> order;
    for (const Case& c : cases) {
        order << c.format;
        EXPECT_EQ(toRaw(c.format), QString::fromUtf8(c.raw));
        EXPECT_EQ(fromRaw<ExportFormat>(QString::fromUtf8(c.raw)), c.format);
        EXPECT_EQ(fileExtension(c.format), QString::fromUtf8(c.extension));
        EXPECT_EQ(systemImage(c.format), QString::fromUtf8(c.image));
    }
    EXPECT_EQ(allCases<ExportFormat>(), order);
    // The lookup is exact: neither a difference in case nor a trailing space is forgiven.
    EXPECT_EQ(fromRaw<ExportFormat>(u"pdf document"), std::nullopt);
    EXPECT_EQ(fromRaw<ExportFormat>(u"PDF Document "), std::nullopt);

    EXPECT_EQ(ExportError::conversionFailed(QStringLiteral("disk")).message(), u"Export failed: disk");
    EXPECT_EQ(ExportError::noContent().message(), u"The manuscript has no content to export.");
    EXPECT_EQ(ExportError::pdfGenerationFailed().message(), u"Failed to generate the PDF. Please try again.");
}

TEST(FormattedManuscript, TitlePageChaptersScenesSeparatorsAndPageBreaks) {
    // The list covers the whole book, so one extra empty paragraph or a lost page break fails the
    // test. Titles come out in capitals, the author's name as written, and the empty paragraph
    // after a title keeps that title's formatting.
    const QStringList expected = {
        "title:",
        "title:",
        "title:",
        "title:",
        "title:",
        "title:",
        "title:{24b|THE CAFÉ AT DUSK}",
        "title:¶24b",
        "title:by",
        "title:",
        "title:{b|Ada Lovelace}",
        "title:¶b",
        "title:1234 words",
        "title:Literary Fiction",
        "heading ^:{14b|THE ARRIVAL}",
        "heading:¶14b",
        // Sizes become 12, colours (the AI one too) go; faces, underline and highlight stay.
        "body:Mara pushed the door open. The {b|bell} rang {i|softly}.",
        "body:A stranger waited by the {ubg=#ffeb3b|window}.",
        "separator:",
        "separator:* * *",
        "separator:",
        // Not trimmed: its own trailing line breaks stay.
        "body:  Plain text scene.",
        "body:Second line.",
        "body:",
        "body:",
        // Nothing printable in it: no page break after it.
        "heading ^:{14b|SILENCE}",
        "heading:¶14b",
        "heading:{14b|DEPARTURE}",
        "heading:¶14b",
        "body:Before the break.",
        "body ^:After the break.",
    };
    EXPECT_EQ(describe(FormattedManuscript::build(fixtureBook())), expected);
}

// An export is a job of the background pool; on a one-core machine that pool has one thread.
TEST(FormattedManuscript, BuildsAsAJobOfASingleThreadedSharedPool) {
    QThreadPool* shared = BackgroundWork::pool();
    // The pool is shared with the rest of the process, so its size is remembered and restored once
    // the build is done.
    const int threads = shared->maxThreadCount();
    // With a single thread, a build that queued work on this pool and waited for it would never
    // finish, because it would occupy the only thread itself.
    shared->setMaxThreadCount(1);
    QFuture<FormattedManuscript> built =
        BackgroundWork::run([] { return FormattedManuscript::build(fixtureBook()); });
    // Polling with a limit of 20 seconds turns a deadlock into a failure; waiting on the future
    // directly would hang the test run.
    QElapsedTimer waited;
    waited.start();
    while (!built.isFinished() && waited.elapsed() < 20000) QThread::msleep(5);
    if (!built.isFinished()) {
        ADD_FAILURE() << "the build waits for a thread it holds itself";
        // _Exit() does not flush stdio buffers, so without this the failure message could be lost.
        std::fflush(nullptr);
        std::_Exit(1);  // the stuck pool thread would hold the process at exit
    }
    shared->setMaxThreadCount(threads);
    EXPECT_FALSE(describe(built.result()).isEmpty());
}

TEST(FormattedManuscript, EdgesOfTheTitlePageAndChapters) {
    ExportDocument bare;
    // Upper-casing can lengthen a title: ß becomes SS, so six letters turn into the seven of
    // STRASSE.
    bare.manuscript.title = QStringLiteral("straße");
    // An empty author name leaves two empty lines of its face.
    const QStringList titleOnly = {
        "title:",     "title:",   "title:", "title:",   "title:",   "title:",       "title:{24b|STRASSE}",
        "title:¶24b", "title:by", "title:", "title:¶b", "title:¶b", "title:0 words"};
    // Without chapters the title page ends the document; its page break opens no page.
    EXPECT_EQ(describe(FormattedManuscript::build(bare)), titleOnly);

    ExportDocument book = bare;
    // CR LF counts as one paragraph break, and a form feed starts a paragraph on a new page: the
    // first scene gives "A", "B" and then "C" after a page break.
    book.chapters = {chapter(QStringLiteral("One"), {scene(QStringLiteral("A\r\nB\fC"))}),
                     chapter(QStringLiteral("Two"), {scene(QStringLiteral("\f\fD"))})};
    // The title page must stay the same when chapters follow. Its line still says "0 words"
    // although the scenes now hold text, so the count is not taken from the text here.
    QStringList withChapters = titleOnly;
    withChapters << "heading ^:{14b|ONE}"
                 << "heading:¶14b"
                 << "body:A"
                 << "body:B"
                 << "body ^:C"
                 << "heading ^:{14b|TWO}"
                 << "heading:¶14b"
                 << "body ^:"  // two page breaks in a row leave a blank page
                 << "body ^:D";
    EXPECT_EQ(describe(FormattedManuscript::build(book)), withChapters);
}

// A file that cannot be opened is recorded as a failure and yields an empty array. ASSERT_TRUE
// cannot be used here because it returns without a value, so the caller checks for emptiness
// itself.
QByteArray readGolden(const char* name) {
    QFile file(QDir(QStringLiteral(QUILLORY_TEST_DATA_DIR)).filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(MarkdownExport, FixtureBookGivesTheGoldenText) {
    const QByteArray golden = readGolden("fixture.md.golden");
    ASSERT_FALSE(golden.isEmpty());
    // Compared byte for byte, so line endings and trailing spaces in the golden file matter.
    EXPECT_EQ(ExportService::shared().exportAs(fixtureBook(), ExportFormat::markdown), golden);
}

TEST(MarkdownExport, HeaderAloneWithoutChaptersAndNoUtf8Form) {
    ExportDocument bare;
    bare.manuscript.title = QStringLiteral("*Raw* _title_");
    bare.manuscript.genre = QStringLiteral("Noir");
    // The title goes in unescaped, asterisks and underscores included. Two spaces end each header
    // line as a Markdown hard break, so the empty author leaves three: one after the label and two
    // for the break.
    EXPECT_EQ(
        ExportService::shared().exportAs(bare, ExportFormat::markdown),
        QByteArray("# *Raw* _title_\n\n**Author:**   \n**Genre:** Noir  \n**Word count:** 0  \n\n---\n\n"));

    ExportDocument broken = bare;
    // A high surrogate followed by "x" is half a pair and has no UTF-8 form. The export has to
    // throw rather than put a replacement character into the text.
    broken.chapters = {chapter(QStringLiteral("One"), {scene(QString(QChar(0xD800)) + u"x")})};
    try {
        ExportService::shared().exportAs(broken, ExportFormat::markdown);
        ADD_FAILURE() << "a lone surrogate was encoded";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.kind(), ExportError::Kind::conversionFailed);
        EXPECT_EQ(e.message(), u"Export failed: UTF-8 encoding failed");
    }
}

TEST(MarkdownExport, KeepsNoBreakSpacesAndWritesLineBreaksAsHardBreaks) {
    ExportDocument book;
    book.manuscript.title = QStringLiteral("T");
    // In RTF, \~ is a no-break space and \line breaks the line without ending the paragraph. The
    // expected text therefore has U+00A0 after "Dr." and two spaces before the line break.
    const QString rtf = QStringLiteral("{\\rtf1 Dr.\\~Who\\line next\\par}");
    book.chapters = {chapter(QStringLiteral("One"),
                             {scene(u"RTF_BASE64:" + QString::fromLatin1(rtf.toLatin1().toBase64()))})};
    const QString text = QString::fromUtf8(ExportService::shared().exportAs(book, ExportFormat::markdown));
    EXPECT_TRUE(text.contains(u"## One\n\nDr.\u00A0Who  \nnext\n\n---")) << text.toStdString();
}

// A Markdown heading is one line: a title written on several lines stays whole in its heading, and no
// line of it becomes body text.
TEST(MarkdownExport, ATitleOnSeveralLinesStaysWholeInItsHeading) {
    ExportDocument book;
    book.manuscript.title = QStringLiteral("Ledgers\nof Salt");
    // A run of line breaks counts as one gap: CR LF twice becomes a single space, as does U+2028,
    // and the space at the end of the title goes, giving "Tide and Turn".
    book.chapters = {
        chapter(QStringLiteral("The Ledger\nThat Would Not Balance"), {scene(QStringLiteral("Body."))}),
        chapter(QStringLiteral("Tide\r\n\r\nand\u2028Turn "), {scene(QStringLiteral("More."))})};
    const QString text = QString::fromUtf8(ExportService::shared().exportAs(book, ExportFormat::markdown));
    EXPECT_TRUE(text.startsWith(u"# Ledgers of Salt\n\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\n## The Ledger That Would Not Balance\n\nBody.\n\n---\n\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"\n## Tide and Turn\n\nMore.\n\n---\n\n")) << text.toStdString();
}

// Maps each entry's name to its unpacked bytes. An archive that does not open gives an empty map
// and an unreadable entry is left out, so callers notice either as a missing part.
std::map<QString, QByteArray> unzip(const QByteArray& package) {
    // QBuffer needs an array it may modify, and this copy has to outlive both the buffer and the
    // archive reading from it.
    QByteArray copy = package;
    QBuffer device(&copy);
    QuaZip zip(&device);
    std::map<QString, QByteArray> entries;
    if (!zip.open(QuaZip::mdUnzip)) return entries;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        // Bound to the archive, the file reads whichever entry is current, so it is made anew
        // after every step of the loop.
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly)) continue;
        entries[zip.getCurrentFileName()] = file.readAll();
    }
    return entries;
}

TEST(DocxExport, PackagePageSetupEscapingAndOnlyBlackInk) {
    ExportDocument book = fixtureBook();
    // U+0001, U+FFFF and lone surrogates are not allowed in XML 1.0 and must be dropped. The emoji
    // between the two lone halves is a valid pair and must survive, leaving "<a & b>😀end".
    book.chapters[2].scenes << scene(QStringLiteral("<a & b>") + QChar(0x01) + QChar(0xFFFF) + QChar(0xDC00) +
                                     u"\U0001F600" + QChar(0xD800) + u"end");
    // The tab and U+2028 must become elements of their own, which splits the line into three text
    // elements: the quoted q, x and y.
    book.chapters[2].scenes << scene(QStringLiteral("\"q\"\tx") + QChar(0x2028) + u"y");
    QByteArray package = ExportService::shared().exportAs(book, ExportFormat::docx);
    const auto entries = unzip(package);
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                             "word/document.xml", "word/styles.xml"})
        EXPECT_TRUE(entries.count(QString::fromLatin1(part))) << part;
    // Unpacked on Unix, every part must be a readable file.
    QBuffer device(&package);
    QuaZip zip(&device);
    ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
    for (const QuaZipFileInfo64& info : zip.getFileInfoList64())
        EXPECT_EQ(info.getPermissions() & (QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther),
                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)
            << info.name.toStdString();

    QStringList texts;
    QStringList colours;
    int pageBreaks = 0, tabs = 0, lineBreaks = 0;
    std::map<QString, QString> page;
    for (const char* part : {"word/document.xml", "word/styles.xml"}) {
        QXmlStreamReader xml(entries.at(QString::fromLatin1(part)));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const auto name = xml.qualifiedName();
            const auto attributes = xml.attributes();
            if (name == u"w:t") texts << xml.readElementText();
            if (name == u"w:color") colours << attributes.value(QStringLiteral("w:val")).toString();
            if (name == u"w:pageBreakBefore") ++pageBreaks;
            tabs += name == u"w:tab";
            lineBreaks += name == u"w:br";
            if (name == u"w:pgSz" || name == u"w:pgMar")
                for (const auto& a : attributes) page[a.qualifiedName().toString()] = a.value().toString();
        }
        // atEnd() also turns true when parsing fails, so malformed XML would end the loop quietly
        // without this check.
        EXPECT_FALSE(xml.hasError()) << part << ": " << xml.errorString().toStdString();
    }
    // Exactly one colour element may occur in the two parts together, and it is black; a colour
    // carried over from a scene would add another.
    EXPECT_EQ(colours, QStringList{"000000"});
    // Matches the page breaks in the paragraph list for the same book: two before chapter headings
    // and one inside a scene. The scenes added above bring none.
    EXPECT_EQ(pageBreaks, 3);
    // Word measures pages in twentieths of a point, 1440 to the inch: 12240 by 15840 is 8.5 by 11
    // inches, with margins of one inch.
    for (const char* key : {"w:w", "w:h", "w:top", "w:bottom", "w:left", "w:right"})
        EXPECT_EQ(page[QString::fromLatin1(key)],
                  QString::fromLatin1(std::string_view(key) == "w:w"   ? "12240"
                                      : std::string_view(key) == "w:h" ? "15840"
                                                                       : "1440"))
            << key;
    EXPECT_TRUE(texts.contains(QStringLiteral("<a & b>\U0001F600end"))) << texts.join(u'|').toStdString();
    // The scene added last ends the document, and its pieces are therefore the last three texts
    // collected.
    EXPECT_EQ(texts.mid(texts.size() - 3), (QStringList{"\"q\"", "x", "y"}));
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(lineBreaks, 1);
}

TEST(ExportFile, WritesWholeReplacesAndKeepsTheOldFileOnFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.md"));
    ExportService::writeFile(path, "first");
    ExportService::writeFile(path, "second");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    // Closed so that the same object can be opened again below and read whatever file then has
    // this path.
    file.close();

    {
        // A disk that fills up mid-write (the file size limit; its signal ignored so write() fails).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit small = original;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        try {
            // 100000 bytes against a limit of 1000, so the write cannot complete.
            ExportService::writeFile(path, QByteArray(100000, 'x'));
            ADD_FAILURE() << "the write succeeded";
        } catch (const ExportError& e) {
            EXPECT_EQ(e.kind(), ExportError::Kind::writeFailed);
            EXPECT_FALSE(e.message().isEmpty());
        }
        // The limit holds for the whole process, so it is lifted before the checks and later tests
        // write anything.
        setrlimit(RLIMIT_FSIZE, &original);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    // The failed write must not leave a partial file listed beside the book.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"book.md"});

    try {
        // The folder is not created on demand; the failure has the same kind as a write that
        // breaks off.
        ExportService::writeFile(dir.filePath(QStringLiteral("missing/book.md")), "x");
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const ExportError& e) {
        EXPECT_EQ(e.kind(), ExportError::Kind::writeFailed);
    }
}

}  // namespace
