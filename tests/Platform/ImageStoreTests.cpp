/*
 * Exercises the picture store through real files: pictures are written to a temporary folder,
 * imported, and then looked for in the images folder. An import ends either with a new stored name
 * or with a refusal to show, and the tests check both the answer and what is left on disk. Since
 * the images folder is shared by the whole process, the fixture empties it before and after each
 * test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Platform/PngBytes.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The file is closed when the local QFile goes out of scope, so the bytes are on disk before the
// caller uses the returned path. EXPECT is used because ASSERT cannot return from a function with
// a result.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A folder that does not exist lists as empty, so this also works when nothing has been imported
// yet.
QStringList storedNames() {
    return QDir(AppPaths::imagesFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

class ImageStoreTest : public ::testing::Test {
  protected:
    // Another suite of the same process may have stored pictures before.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        QDir(AppPaths::imagesFolder()).removeRecursively();
        // The first call removes a folder; this one removes the plain file that
        // AFailedWriteIsRefusedAndLogged puts at the same path, which would otherwise block later
        // imports.
        QFile::remove(AppPaths::imagesFolder());
    }
    QTemporaryDir picked;
};

}  // namespace

TEST_F(ImageStoreTest, APictureIsStoredByteForByteUnderANewName) {
    const QByteArray png = pngOf({40, 30});
    const QString path = write(picked, QStringLiteral("portrait.png"), png);
    // The count belongs to the process and not to this test, so only the rise of one for each
    // import is checked.
    const quint64 before = ImageStore::changeCount();

    const auto first = ImageStore::importPicture(path);
    const auto second = ImageStore::importPicture(path);

    // The stored name ends in .jpg even though the bytes are PNG, so reading has to go by the
    // content and not by the extension.
    const QRegularExpression uuidName(QStringLiteral(R"(^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\.jpg$)"));
    ASSERT_TRUE(first.name && second.name) << first.refusal.toStdString() << second.refusal.toStdString();
    EXPECT_NE(*first.name, *second.name);
    for (const QString& name : {*first.name, *second.name}) {
        EXPECT_TRUE(uuidName.match(name).hasMatch()) << name.toStdString();
        QFile stored(*ImageStore::pathFor(name));
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), png);
        EXPECT_EQ(ImageStore::readPicture(name, {}).size(), QSize(40, 30));
    }
    EXPECT_EQ(ImageStore::changeCount(), before + 2);
}

TEST_F(ImageStoreTest, WhatCannotBeShownIsRefusedAndNothingIsStored) {
    const QString text = write(picked, QStringLiteral("notes.png"), "just some words\n");
    const QString huge = write(picked, QStringLiteral("huge.jpg"), {});
    QFile::resize(huge, 60LL * 1024 * 1024);  // sparse: costs nothing on disk
    // At four bytes a pixel, 20,000 by 20,000 would take 1.6 GB once decoded, so a small file can
    // still be too large a picture.
    const QString giant = write(picked, QStringLiteral("giant.png"), pngClaiming(20000));
    const QString fifo = picked.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    const struct {
        const char* name;
        QString path;
        const char* says = "";
    } cases[] = {
        {"text named .png", text, "“notes.png” is not a picture that can be shown: its format is not one"},
        {"60 MB file", huge},
        {"20,000 x 20,000 PNG", giant},
        {"FIFO", fifo},
        {"folder", picked.path()},
        {"missing", picked.filePath(QStringLiteral("gone.png"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const auto result = ImageStore::importPicture(c.path);
        EXPECT_FALSE(result.name);
        EXPECT_FALSE(result.refusal.isEmpty());
        EXPECT_TRUE(result.refusal.contains(QString::fromUtf8(c.says))) << result.refusal.toStdString();
        EXPECT_LT(clock.elapsed(), 5000);  // a FIFO is never opened, so nothing waits on a writer
        // Checked after each case, so a partial file left by one refusal is reported under that
        // case's name.
        EXPECT_TRUE(storedNames().isEmpty());
    }
}

TEST_F(ImageStoreTest, AFailedWriteIsRefusedAndLogged) {
    // A file where the folder should be: no write can succeed, whoever runs the test.
    QDir().mkpath(AppPaths::libraryFolder());
    QFile blocker(AppPaths::imagesFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = write(picked, QStringLiteral("portrait.png"), pngOf({4, 4}));

    // Starts after the setup, so the single line expected below can only come from the import.
    test::LogCapture log;
    const auto result = ImageStore::importPicture(path);
    EXPECT_FALSE(result.name);
    EXPECT_FALSE(result.refusal.isEmpty());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith(QStringLiteral("Failed to save image: ")))
        << log.lines.first().toStdString();
}

TEST_F(ImageStoreTest, ReadingDecodesAtTheShownSizeAndRefusesBadNames) {
    const auto stored =
        ImageStore::importPicture(write(picked, QStringLiteral("wide.png"), pngOf({400, 200})));
    ASSERT_TRUE(stored.name);
    // Covering the bound, aspect kept; never enlarged.
    EXPECT_EQ(ImageStore::readPicture(*stored.name, {50, 50}).size(), QSize(100, 50));
    EXPECT_EQ(ImageStore::readPicture(*stored.name, {800, 800}).size(), QSize(400, 200));

    write(picked, QStringLiteral("x"), pngOf({4, 4}));
    QDir().mkpath(AppPaths::imagesFolder());
    // Puts a real picture just above the images folder, so that "../x" has something to find and a
    // null image means the name was refused.
    QFile::copy(picked.filePath(QStringLiteral("x")),
                QDir(AppPaths::imagesFolder()).filePath(QStringLiteral("../x")));
    // Opening for writing is enough to create the file, which stays empty: a well-formed name with
    // no picture behind it.
    QFile(QDir(AppPaths::imagesFolder()).filePath(QStringLiteral("junk.jpg"))).open(QIODevice::WriteOnly);
    for (const char* name : {"../x", "", "missing.jpg", "junk.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ImageStore::readPicture(QString::fromUtf8(name), {50, 50}).isNull());
    }
}
