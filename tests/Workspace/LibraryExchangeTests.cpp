/*
 * Exercises inspecting, importing and exporting a library through the view model, with real files
 * in a temporary folder. Inspection reports its result or throws directly, while import and export
 * return a future that a test must settle before reading its value or failure. A failed operation
 * shows up twice, in the future and in the view model's error, and the tests compare the two
 * texts.
 */
#include <gmock/gmock.h>

#include <QFile>
#include <QTest>

#include "Support/LibraryExports.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

struct LibraryExchange : Workspace {
    // Each test gets its own fixture and so its own folder, which is removed along with its files
    // when the fixture goes.
    QTemporaryDir folder;
    QString path(const QString& name) const { return folder.filePath(name); }

    // Waiting runs the event loop, so work that reports back to this thread can go on. A future
    // that failed is finished too, so this passes for both outcomes. The return type has to stay
    // void because ASSERT_TRUE returns from the function.
    template <class T>
    static void settle(const QFuture<T>& future) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    }
    // The text of the future's failure; empty when it succeeded.
    template <class T>
    static QString failureOf(QFuture<T> future) {
        // result() rethrows the exception stored in the future, which is how the text is obtained.
        // It would block on an unfinished future, so callers settle first.
        try {
            future.result();
        } catch (const std::exception& e) {
            return errorText(e);
        }
        return {};
    }
    QStringList titles() const {
        QStringList out;
        for (const Manuscript& m : vm.manuscripts()) out.append(m.title);
        return out;
    }
};

TEST_F(LibraryExchange, InspectionFindsTheDatabaseAndImagesOrSaysWhyNot) {
    // The helper returns the path of the database it wrote. The titles go in as Moor, Fen and the
    // preview lists them as Fen, Moor, so the order of writing is not kept.
    const QString database = writeExportFolder(path("export"), {"Moor", "Fen"}, {.withImage = true});
    const auto inspection = ContentViewModel::inspectLibrary(path("export"));
    EXPECT_EQ(inspection.database, database);
    EXPECT_EQ(inspection.images, path("export/_raw/Images"));
    EXPECT_EQ(inspection.preview.manuscriptTitles, (QStringList{"Fen", "Moor"}));
    EXPECT_EQ(inspection.preview.images, 1);
    EXPECT_FALSE(inspection.preview.isNewerSchema);

    writeExportFolder(path("newer"), {"Later"}, {.newer = true});
    // Here the database file itself is picked instead of the export folder; both are accepted. A
    // newer schema is only flagged at this stage, and the import is what refuses it.
    EXPECT_TRUE(ContentViewModel::inspectLibrary(path("newer/_raw/quillory.db")).preview.isNewerSchema);

    QDir().mkpath(path("empty"));
    putFile(path("junk.db"), "this is not a database, only some words in a file");
    const struct {
        QString picked;
        QString text;
    } refusals[] = {
        {path("empty"),
         "No Quillory Studio database found in empty. Choose an export folder containing _raw/quillory.db."},
        {path("junk.db"), "file is not a database"},
    };
    for (const auto& refusal : refusals) {
        try {
            ContentViewModel::inspectLibrary(refusal.picked);
            // Without this line an inspection that does not throw would let the loop pass
            // unnoticed.
            ADD_FAILURE() << refusal.picked.toStdString() << " was inspected";
        } catch (const std::exception& e) {
            EXPECT_THAT(errorText(e).toStdString(), HasSubstr(refusal.text.toStdString()));
        }
    }
}

TEST_F(LibraryExchange, ImportMergesThenReloadsTheWorkspace) {
    manuscript("Own Book");
    vm.loadInitialDataNow();
    // The comma operator writes the export first and then yields its folder, so the files exist by
    // the time they are inspected.
    const auto inspection = ContentViewModel::inspectLibrary(
        (writeExportFolder(path("export"), {"Imported Book"}), path("export")));
    const QFuture<ImportService::Summary> merged = vm.importLibrary(inspection.database, inspection.images);
    settle(merged);
    EXPECT_EQ(merged.result().manuscripts, 1);
    EXPECT_EQ(merged.result().scenes, 1);
    // The reload belongs to the operation: nobody has to ask for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().contains("Imported Book"); }, 5000));
    // The merge adds to the library: the book that was there before must still be listed beside
    // the imported one.
    EXPECT_THAT(titles(), Contains("Own Book"));
    EXPECT_FALSE(vm.error());
}

TEST_F(LibraryExchange, AFailedImportIsReportedAndMergesNothing) {
    const QString database = writeExportFolder(path("newer"), {"Later"}, {.newer = true});
    // No image folder is passed, so the refusal comes from the database's version alone.
    const QFuture<ImportService::Summary> merged = vm.importLibrary(database, std::nullopt);
    settle(merged);
    EXPECT_EQ(failureOf(merged),
              "That library was created by a newer version of Quillory Studio (v99_future). "
              "Update Quillory Studio and try again.");
    EXPECT_EQ(errorText(vm.error()), failureOf(merged));
    EXPECT_EQ(count("manuscripts"), 0);
}

TEST_F(LibraryExchange, ExportWritesTheSelectedBookWithTheEditorsPendingText) {
    const Manuscript book = manuscript("Salt Road");
    const Scene stored = scene(chapter(book, 1), 1);
    vm.loadInitialDataNow();
    // Nothing here selects a book explicitly; the export below relies on loading having left one
    // selected.
    ASSERT_TRUE(vm.selectedScene());
    // The open editor still holds text it has not saved.
    QObject::connect(
        &vm, &ContentViewModel::pendingSaveFlushRequested, &vm,
        [&] { vm.saveSceneContent(*stored.id, QStringLiteral("Typed just before exporting.")); },
        Qt::DirectConnection);

    const QFuture<QString> written =
        vm.exportSelectedManuscript(ExportFormat::markdown, path("book.md"), QStringLiteral("Ada Quill"));
    settle(written);
    EXPECT_EQ(written.result(), path("book.md"));
    const QString text = QString::fromUtf8(fileBytes(path("book.md")));
    for (const char* expected : {"Salt Road", "Ada Quill", "Typed just before exporting."})
        EXPECT_THAT(text.toStdString(), HasSubstr(expected));

    // With no selection the export still returns a future, which carries the failure, and no file
    // is left at the target path.
    vm.selectManuscript(std::nullopt);
    const QFuture<QString> nothing = vm.exportSelectedManuscript(ExportFormat::pdf, path("none.pdf"), {});
    settle(nothing);
    EXPECT_EQ(failureOf(nothing), "The manuscript has no content to export.");
    EXPECT_EQ(errorText(vm.error()), failureOf(nothing));
    EXPECT_FALSE(QFile::exists(path("none.pdf")));
}

}  // namespace
