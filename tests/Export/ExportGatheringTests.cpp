/*
 * Checks the way from the selected manuscript to a PDF on disk: gathering chapters and scenes from
 * the database, suggesting a file name, and running the export command with its prompts. The
 * prompts are replaced by lambdas that record what they are given, so no real panel opens. The
 * command defers its work to the event loop, so the events must be drained before its results are
 * read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Platform/UserDefaults.h"
#include "Services/ExportService.h"
#include "Support/ExternalTools.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using ExportGathering = Workspace;

TEST_F(ExportGathering, SelectedManuscriptWithChaptersAndScenesInReadingOrder) {
    // Neither a missing selection nor a manuscript without an id yields a document. A saved book
    // without chapters does, with an empty chapter list.
    EXPECT_EQ(vm.gatherExportDocument(QStringLiteral("Ada")), std::nullopt);
    Manuscript unsaved;
    Internals::setSelectedManuscript(vm, unsaved);
    EXPECT_EQ(vm.gatherExportDocument(QStringLiteral("Ada")), std::nullopt);

    const Manuscript m = manuscript(QStringLiteral("Book"));
    Internals::setSelectedManuscript(vm, m);
    ASSERT_TRUE(vm.gatherExportDocument(QString()));
    EXPECT_TRUE(vm.gatherExportDocument(QString())->chapters.isEmpty());

    // Stored out of order on purpose, chapters as 5, 0, 2, 2 and scenes as 3, 1, 2, so insertion
    // order cannot pass for reading order.
    const Chapter last = chapter(m, 5);
    const Chapter first = chapter(m, 0);
    chapter(m, 2);
    chapter(m, 2);
    scene(first, 3);
    scene(first, 1);
    scene(first, 2);
    // A scene holding a value this version cannot read is still exported.
    const Scene damaged = scene(last, 0);
    // Written with raw SQL to put a status into the row that the scene type has no value for.
    execute(QStringLiteral(R"(UPDATE "scenes" SET "status" = 'bogus' WHERE "id" = ?)"), {*damaged.id});
    ASSERT_EQ(db.fetchScenes(*last.id).size(), 1);

    const auto document = vm.gatherExportDocument(QStringLiteral("Ada"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->manuscript, m);
    EXPECT_EQ(document->authorName, u"Ada");
    QList<qint64> chapterIds;
    for (const ExportChapter& c : document->chapters) chapterIds << *c.chapter.id;
    // Order 0 comes first, then the two chapters of order 2 in the order the database returns
    // them, then order 5.
    QList<qint64> expected = {*first.id};
    for (const Chapter& c : db.fetchChapters(*m.id))  // equal orders as read
        if (c.chapterOrder == 2) expected << *c.id;
    expected << *last.id;
    EXPECT_EQ(chapterIds, expected);
    QList<qint64> sceneOrders;
    for (const Scene& s : document->chapters.constFirst().scenes) sceneOrders << s.sceneOrder;
    EXPECT_EQ(sceneOrders, (QList<qint64>{1, 2, 3}));
    ASSERT_EQ(document->chapters.constLast().scenes.size(), 1);
    EXPECT_EQ(document->chapters.constLast().scenes.constFirst().id, damaged.id);
}

// Other characters are removed, not replaced, so the spaces around a dropped slash stay as two,
// and a newline joins its neighbours. Blanks at the ends are trimmed, and a title with nothing
// left becomes "Novel".
TEST(SuggestedPDFFileName, KeepsLettersMarksDigitsSpacesHyphensAndUnderscores) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("The Sea: A Tale!"), QStringLiteral("The Sea A Tale.pdf")},
        {QStringLiteral("Ch. 1 / Part 2"), QStringLiteral("Ch 1  Part 2.pdf")},
        {QStringLiteral(" ?! … "), QStringLiteral("Novel.pdf")},
        {QString(), QStringLiteral("Novel.pdf")},
        {QStringLiteral("Élodie 東京 ٣ e\u0301 😀"), QStringLiteral("Élodie 東京 ٣ e\u0301.pdf")},
        {QStringLiteral("\tsnake_case-name\nline"), QStringLiteral("snake_case-nameline.pdf")},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(ContentViewModel::suggestedPDFFileName(title), name) << title.toStdString();
}

TEST_F(ExportGathering, PdfCommandAsksForAFileThenWritesAndShowsItOrWarns) {
    // The file prompt returns this by reference, so each later assignment steers the next export.
    // While it is empty the prompt counts as cancelled.
    std::optional<QString> answer;
    QStringList suggested, warnings, revealed;
    vm.setExportPrompts(
        {[&](const QString& name) {
             suggested << name;
             return answer;
         },
         [&](const QString& message, const QString& detail) { warnings << message + u": " + detail; },
         [&](const QString& path) { revealed << path; }});
    vm.exportManuscriptAsPDF();
    drainEvents();
    EXPECT_TRUE(suggested.isEmpty()) << "no panel without a selected manuscript";

    Manuscript m = manuscript(QStringLiteral("The Sea: A Tale!"));
    Scene s = scene(chapter(m, 0), 0);
    s.content = QStringLiteral("Waves upon waves.");
    db.saveScene(s);
    Internals::setSelectedManuscript(vm, m);
    vm.exportManuscriptAsPDF();
    drainEvents();
    EXPECT_EQ(suggested, QStringList{"The Sea A Tale.pdf"});
    EXPECT_TRUE(warnings.isEmpty() && revealed.isEmpty()) << "cancelled";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    // The path already holds a file, so the export has to replace it; the check for "%PDF" would
    // fail on the old content.
    ExportService::writeFile(path, "earlier file");
    answer = path;
    UserDefaults::standard().set(QStringLiteral("exportAuthorName"), QStringLiteral("Ada Quill"));
    vm.exportManuscriptAsPDF();
    EXPECT_TRUE(revealed.isEmpty()) << "the work waits for the panel to be gone";
    drainEvents();
    EXPECT_EQ(revealed, QStringList{path});
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("%PDF"));
    // The text is compared only where pdftotext is installed; the checks above run everywhere.
    if (const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        !pdftotext.isEmpty()) {
        EXPECT_EQ(collapsed(QString::fromUtf8(runTool(pdftotext, {path, QStringLiteral("-")}))),
                  u"THE SEA: A TALE! by Ada Quill 0 words CHAPTER 0 Waves upon waves.");
    }

    // The folder does not exist, so the write fails, and the failure must arrive as a warning.
    answer = dir.filePath(QStringLiteral("missing/out.pdf"));
    vm.exportManuscriptAsPDF();
    drainEvents();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(u"Export Failed: ")) << warnings[0].toStdString();

    Manuscript unsaved;
    unsaved.title = QStringLiteral("Draft");
    Internals::setSelectedManuscript(vm, unsaved);
    answer = path;
    vm.exportManuscriptAsPDF();
    drainEvents();
    // Uses value() because it yields an empty string, not a crash, if the second warning never
    // came.
    EXPECT_EQ(warnings.value(1), u"Export Failed: The manuscript has no content to export.");
    // Still the one path from the successful export: neither failure reveals a file.
    EXPECT_EQ(revealed.size(), 1);
}

}  // namespace
