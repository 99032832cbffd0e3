#include <gmock/gmock.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "Platform/UserDefaults.h"
#include "Support/FitCheck.h"
#include "Support/LibraryExports.h"
#include "Views/Shell/ExportOptionsView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::HasSubstr;

namespace {

TEST(ExportSheetFileName, KeepsLettersMarksDigitsSpacesAndDashes) {
    const struct {
        QString title;
        QString stem;
    } cases[] = {
        {"The Sea: A Tale!", "The Sea A Tale"},
        {"  x  ", "x"},
        {"a   b", "a  b"},
        {"a    b", "a  b"},
        {"!!!", "Novel"},
        {"Émile 2", "Émile 2"},
        {"Cafe\u0301 — night_shift-2", "Cafe\u0301 night_shift-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportOptionsView::sanitizeFilename(c.title), c.stem) << c.title.toStdString();
}

struct ExportSheet : Workspace {
    QTemporaryDir folder;
    std::optional<QString> chosen;  // what the save panel answers
    QStringList suggested;
    QStringList revealed;
    std::unique_ptr<ExportOptionsView> sheet;

    void open() {
        sheet = std::make_unique<ExportOptionsView>(vm);
        sheet->setPrompts({[this](QWidget*, const QString& name, ExportFormat) {
                               suggested.append(name);
                               return chosen;
                           },
                           [this](const QString& path) { revealed.append(path); }});
        sheet->show();
        drainEvents();
    }
    void openWithBook(const QString& title) {
        Manuscript book = manuscript(title);
        book.genre = QStringLiteral("Sea Tales");
        db.saveManuscript(book);
        Scene words = scene(chapter(book, 1), 1);
        words.content = QStringLiteral("Words of the book.");
        db.saveScene(words);
        vm.loadInitialDataNow();
        open();
    }
    template <class W = QWidget>
    W* child(const char* name) const {
        W* found = sheet->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QPushButton* exportButton() const { return child<QPushButton>("export"); }
    QString path(const QString& name) const { return folder.filePath(name); }
    QMessageBox* alert() const { return sheet->findChild<QMessageBox*>(QStringLiteral("exportFailedAlert")); }
    void exportTo(const QString& name) {
        chosen = path(name);
        exportButton()->click();
    }
    void waitUntilDone() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet->isExporting(); }, 60000));
        drainEvents();
    }
};

TEST_F(ExportSheet, SuggestsTheTitleWithTheChosenFormatsExtensionAndCancelWritesNothing) {
    openWithBook("The Sea: A Tale!");
    EXPECT_EQ(child<QLabel>("manuscriptTitle")->text(), "The Sea: A Tale!");
    EXPECT_EQ(child<QLabel>("manuscriptFacts")->text(), "Sea Tales · 4 words");
    EXPECT_EQ(sheet->selectedFormat(), ExportFormat::docx);
    for (ExportFormat format : {ExportFormat::pdf, ExportFormat::markdown, ExportFormat::docx}) {
        const auto rows = sheet->findChildren<ExportFormatRow*>();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](auto* r) { return r->format() == format; });
        QTest::mouseClick(*row, Qt::LeftButton);
        EXPECT_TRUE((*row)->isSelected());
        EXPECT_EQ(child<QLabel>("formatNote")->text(), ExportOptionsView::formatNote(format));
        exportButton()->click();  // the panel is cancelled
        EXPECT_TRUE(exportButton()->isEnabled());
    }
    EXPECT_EQ(suggested, (QStringList{"The Sea A Tale.pdf", "The Sea A Tale.md", "The Sea A Tale.docx"}));
    EXPECT_THAT(ExportOptionsView::formatNote(ExportFormat::docx).toStdString(), HasSubstr("1\" margins"));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// A title holding a word wider than the sheet breaks inside the word: the sheet shows it whole.
TEST_F(ExportSheet, ATitleWithAWordWiderThanTheSheetBreaksInsideIt) {
    openWithBook(QStringLiteral("The Winter Orchard at the ") + QString(60, u'w'));
    const QStringList problems = fitProblems(sheet.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(ExportSheet, WithoutABookThereIsNoBoxAndNoExport) {
    open();
    EXPECT_FALSE(child("manuscriptBox")->isVisibleTo(sheet.get()));
    EXPECT_FALSE(exportButton()->isEnabled());
    sheet->runExport();
    EXPECT_TRUE(suggested.isEmpty());
}

TEST_F(ExportSheet, SuccessWritesTheFileClosesAndShowsItAndTheAuthorStays) {
    openWithBook("Salt Road");
    QTest::keyClicks(child<QLineEdit>("authorName"), "Ada Quill");
    EXPECT_EQ(UserDefaults::standard().string("exportAuthorName"), "Ada Quill");
    sheet->setSelectedFormat(ExportFormat::markdown);
    exportTo("road.md");
    waitUntilDone();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(revealed, QStringList{path("road.md")});
    const QString text = QString::fromUtf8(fileBytes(path("road.md")));
    EXPECT_THAT(text.toStdString(), HasSubstr("Ada Quill"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Words of the book."));

    open();
    EXPECT_EQ(child<QLineEdit>("authorName")->text(), "Ada Quill");
    EXPECT_EQ(sheet->selectedFormat(), ExportFormat::docx);
}

TEST_F(ExportSheet, AFailedWriteIsShownInAnAlertAndTheSheetStays) {
    openWithBook("Salt Road");
    // A folder nobody may write into, whoever runs the test.
    chosen = QStringLiteral("/sys/salt-road.docx");
    exportButton()->click();
    waitUntilDone();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->text(), "Export Failed");
    EXPECT_FALSE(alert()->informativeText().isEmpty());
    EXPECT_THAT(alert()->informativeText().toStdString(), ::testing::Not(HasSubstr("unknown")));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(exportButton()->isEnabled());
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_FALSE(vm.error() == nullptr);
}

// The writing runs on a worker thread: the sheet keeps answering events and shows that it works.
TEST_F(ExportSheet, TheSheetAnswersWhileALongBookIsWritten) {
    const Manuscript book = manuscript("Long Book");
    const Chapter first = chapter(book, 1);
    QString words;
    for (int i = 0; i < 300; ++i) words += QStringLiteral("The tide came in over the salt road again. ");
    for (int order = 1; order <= 2; ++order) {
        Scene s = scene(first, order);
        s.content = words;
        db.saveScene(s);
    }
    vm.loadInitialDataNow();
    open();
    sheet->setSelectedFormat(ExportFormat::pdf);

    bool probeAnswered = false;
    bool writtenAtProbe = true;
    bool busyAtProbe = false;
    QTimer::singleShot(0, sheet.get(), [&] {
        probeAnswered = true;
        writtenAtProbe = QFile::exists(path("long.pdf"));
        busyAtProbe = !exportButton()->isEnabled() && child("busyIndicator")->isVisible() &&
                      exportButton()->accessibleName() == "Exporting…";
    });
    exportTo("long.pdf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return probeAnswered; }, 5000));
    EXPECT_FALSE(writtenAtProbe);
    EXPECT_TRUE(busyAtProbe);
    waitUntilDone();
    EXPECT_TRUE(fileBytes(path("long.pdf")).startsWith("%PDF"));
    EXPECT_FALSE(sheet->isVisible());
}

}  // namespace
