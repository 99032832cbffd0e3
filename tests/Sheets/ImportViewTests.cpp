/*
 * Drives the import sheet through its own widgets, against a workspace whose view model and
 * database the tests can read back. The fixture swaps the folder dialog for a lambda that returns
 * `picked`, so a click on "choose" yields whatever path the test set last. From there the sheet
 * moves between chooseView, previewView and resultView, looked up by object name. The merge is
 * still running when the click returns, so the tests poll for its outcome. The LibraryPicker tests
 * leave the sheet aside and check the file dialogs: where they open and which path they hand back.
 */
#include <gmock/gmock.h>

#include <SQLiteCpp/Database.h>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Support/LibraryExports.h"
#include "Views/Components/StartingFolder.h"
#include "Views/Shell/ExportPrompts.h"
#include "Views/Shell/ImportView.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::HasSubstr;

namespace {

// Members are destroyed in reverse order, so the sheet goes before `picked`, which its picker
// reads, and before the folder its files lie in. The base class is built first, which makes `vm`
// ready for the sheet's initializer.
struct ImportSheet : Workspace {
    QTemporaryDir folder;
    std::optional<QString> picked;
    std::unique_ptr<ImportView> sheet = std::make_unique<ImportView>(vm);

    ImportSheet() {
        // Reads `picked` through `this` at the time of the click, so a test can change the answer
        // between picks without setting a new picker.
        sheet->setPicker([this](QWidget*) { return picked; });
        sheet->show();
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    void pick(const QString& name) {
        picked = path(name);
        button("choose")->click();
        drainEvents();
    }
    template <class W = QWidget>
    W* child(const char* name) const {
        W* found = sheet->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(name); }
    // isVisibleTo asks whether the widget would show if the sheet did, so the answer rests on the
    // sheet's own hiding and not on the state of the window.
    bool shows(const char* name) const { return child(name)->isVisibleTo(sheet.get()); }
    QString text(const char* name) const { return child<QLabel>(name)->text(); }
    // The figures box's rows of the pane shown, as "label: value".
    QStringList rows(const char* pane) const {
        QStringList out;
        for (QWidget* row : child(pane)->findChildren<QWidget*>(QStringLiteral("row")))
            out.append(row->accessibleName());
        return out;
    }
    QStringList titles() const {
        QStringList out;
        for (const Manuscript& m : vm.manuscripts()) out.append(m.title);
        return out;
    }
    void waitForResult() {
        // Turns the event loop until the result pane appears, for at most 20 seconds. A timeout is
        // a fatal failure, but it ends only this helper: the calling test goes on with its next
        // line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shows("resultView"); }, 20000));
    }
};

TEST_F(ImportSheet, PickingShowsThePreviewOrSaysWhyNot) {
    // Nothing to scroll on the first pane: no scroll bar beside it.
    drainEvents();
    EXPECT_FALSE(child<QScrollArea>("importScroll")->verticalScrollBar()->isVisible());
    QDir().mkpath(path("empty"));
    pick("empty");
    EXPECT_TRUE(shows("chooseView"));
    EXPECT_EQ(
        text("errorMessage"),
        "No Quillory Studio database found in empty. Choose an export folder containing _raw/quillory.db.");
    EXPECT_FALSE(shows("import"));

    writeExportFolder(path("export"), {"Moor", "Fen"}, {.withImage = true});
    pick("export");
    EXPECT_TRUE(shows("previewView"));
    EXPECT_FALSE(shows("errorLine"));
    // The titles go in as Moor, Fen and come out sorted. The schema is taken from the migrator's
    // last identifier, so a new migration needs no change here.
    EXPECT_EQ(rows("previewView"),
              (QStringList{"Manuscripts: Fen, Moor", "Scenes: 2", "Words: 6", "Characters: 0", "Locations: 0",
                           "Images: 1", "Schema: " + DatabaseManager::migrator().identifiers().last()}));
    EXPECT_FALSE(shows("newerSchemaWarning"));
    EXPECT_TRUE(shows("import"));
    EXPECT_TRUE(shows("chooseDifferent"));
    EXPECT_EQ(button("close")->text(), "Cancel");

    // A bad pick keeps the preview, with the database's own words under it.
    putFile(path("junk.db"), "this is not a database, only some words in a file");
    pick("junk.db");
    EXPECT_TRUE(shows("previewView"));
    // These are SQLite's words for a file without its header. Matching a part leaves the text
    // around them free to change.
    EXPECT_THAT(text("errorMessage").toStdString(), HasSubstr("file is not a database"));

    // Going back must clear both things left on the pane: the preview of the good pick and the
    // error of the bad one.
    button("chooseDifferent")->click();
    drainEvents();
    EXPECT_TRUE(shows("chooseView"));
    EXPECT_FALSE(shows("previewView"));
    EXPECT_FALSE(shows("errorLine"));
    EXPECT_FALSE(shows("chooseDifferent"));

    writeExportFolder(path("newer"), {"Later"}, {.newer = true});
    pick("newer");
    // The warning is a box with the label inside it, so text(), which expects a QLabel of that
    // name, cannot read it.
    EXPECT_EQ(
        child("newerSchemaWarning")->findChild<QLabel*>()->text(),
        "This library was created by a newer version of Quillory Studio (v99_future). Update Quillory Studio "
        "before importing, or its data could be misread.");
    EXPECT_TRUE(shows("newerSchemaWarning"));
    EXPECT_FALSE(shows("import"));
    EXPECT_TRUE(shows("chooseDifferent"));

    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ImportSheet, ImportShowsWhatWasAddedAndTheWorkspaceReloads) {
    manuscript("Own Book");
    // Loads the list before the import, so the new title can only get into it by a reload
    // afterwards.
    vm.loadInitialDataNow();
    writeExportFolder(path("export"), {"Imported Book"});
    pick("export");

    QTest::keyClick(sheet.get(), Qt::Key_Return, Qt::ControlModifier);
    // Nothing waits between the key press and these checks: the button must be off and the
    // indicator on by the time the key has been handled.
    EXPECT_FALSE(button("import")->isEnabled());
    EXPECT_TRUE(shows("busyIndicator"));
    // A second press while the merge runs starts nothing.
    QTest::keyClick(sheet.get(), Qt::Key_Return, Qt::ControlModifier);
    waitForResult();
    // The preview lists zero figures such as "Characters: 0", but the result has rows only for
    // what was added. "Own Book" was there before and is not counted.
    EXPECT_EQ(rows("resultView"), (QStringList{"Manuscripts added: 1", "Chapters: 1", "Scenes: 1"}));
    EXPECT_FALSE(shows("skippedTables"));
    EXPECT_FALSE(shows("imageFailure"));
    EXPECT_EQ(button("close")->text(), "Done");
    EXPECT_FALSE(shows("import"));
    EXPECT_FALSE(shows("chooseDifferent"));
    // The result pane may show before the list is reloaded, so the title is waited for separately.
    // Finding it exactly once then shows that the second key press did not import again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().contains("Imported Book"); }, 5000));
    EXPECT_EQ(titles().count("Imported Book"), 1);
}

TEST_F(ImportSheet, AnImportThatAddsNothingShowsAnEmptyBoxAndTheTablesNotPresent) {
    {
        // The inner scope closes this connection before the sheet opens the file. The result is a
        // valid database with none of the tables an import looks for.
        SQLite::Database bare(path("bare.sqlite").toStdString(),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        bare.exec("CREATE TABLE notes (body TEXT)");
    }
    pick("bare.sqlite");
    button("import")->click();
    waitForResult();
    EXPECT_TRUE(rows("resultView").isEmpty());
    EXPECT_THAT(text("skippedTables").toStdString(), HasSubstr("Not present in that library: "));
    EXPECT_THAT(text("skippedTables").toStdString(), HasSubstr("manuscripts"));
}

TEST_F(ImportSheet, ImagesThatCouldNotBeCopiedAreShownWithoutARetry) {
    // The library's image folder cannot be made: a file holds its name.
    putFile(QDir(library.folder()).filePath("Images"), "in the way");
    writeExportFolder(path("export"), {"Pictured"}, {.withImage = true});
    pick("export");
    button("import")->click();
    waitForResult();
    EXPECT_TRUE(shows("imageFailure"));
    EXPECT_THAT(text("imageFailure").toStdString(),
                HasSubstr("Images could not be copied: The records were imported"));
    EXPECT_FALSE(shows("import"));
    EXPECT_FALSE(shows("chooseDifferent"));
    // The record is kept although its image was not copied: a failed copy does not undo the merge.
    EXPECT_EQ(count("manuscripts"), 1);
}

TEST_F(ImportSheet, ClosingDuringTheMergeStillReloadsTheWorkspace) {
    writeExportFolder(path("export"), {"Arrives Later"});
    pick("export");
    button("import")->click();
    sheet.reset();  // closed and deleted while the merge runs
    // Asks only `vm`, because the fixture's lookups go through `sheet`, which is null by now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().contains("Arrives Later"); }, 20000));
}

// The import and export dialogs open on the writer's own folder, whatever folder the program was
// started from.
TEST(LibraryPicker, FileDialogsOpenOnTheWritersFolderNotTheWorkingOne) {
    QTemporaryDir elsewhere;
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    const QString was = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString start = QDir(startingFolder()).absolutePath();
    // Without this check the comparisons below could pass with a starting folder that merely
    // follows the working directory.
    EXPECT_NE(start, QDir(elsewhere.path()).absolutePath());
    LibraryPicker picker;
    EXPECT_EQ(picker.directory().absolutePath(), start);
    QFileDialog save;
    prepareExportDialog(save, QStringLiteral("The Sea.docx"), ExportFormat::docx);
    EXPECT_EQ(save.directory().absolutePath(), start);
    // The suggested name is relative, so it must resolve against the starting folder too, not only
    // the directory shown.
    EXPECT_EQ(QFileInfo(save.selectedFiles().value(0)).absolutePath(), start);
    QDir::setCurrent(was);
}

TEST(LibraryPicker, AcceptsAFolderOrADatabaseFile) {
    QTemporaryDir folder;
    QDir().mkpath(folder.filePath("export"));
    putFile(folder.filePath("library.sqlite3"), "");
    for (const QString& choice : {folder.filePath("export"), folder.filePath("library.sqlite3")}) {
        LibraryPicker picker;
        picker.setDirectory(folder.path());
        picker.selectFile(choice);
        picker.accept();
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        // Comparing as QFileInfo asks whether both name the same file, so a difference in how the
        // path is spelled does not matter.
        EXPECT_EQ(QFileInfo(picker.picked()), QFileInfo(choice));
    }
    // With nothing selected, accepting returns the folder the dialog is standing in.
    LibraryPicker inside;
    inside.setDirectory(folder.filePath("export"));
    inside.accept();
    EXPECT_EQ(QFileInfo(inside.picked()), QFileInfo(folder.filePath("export")));
}

}  // namespace
