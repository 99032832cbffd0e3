/*
 * Follows a picked picture file into the store and back: storeWorldMap takes a number and a path
 * and returns an outcome holding the image, a refusal text and whether it was scaled down, while
 * readWorldMap and the raw bytes show what is really on disk. The tests of refusals share one
 * course: store a small good map, keep its bytes, try something that must fail, then compare the
 * bytes again. Each test stores under a number of its own and makes its pictures in a temporary
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Platform/PngBytes.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"

using namespace quillory;

namespace {

// Writes a PNG of the given size into the folder and returns its path. One flat colour compresses
// to almost nothing, so a picture that must give a large file has to be noisy.
QString pngFile(const QTemporaryDir& dir, const QString& name, const QSize& size, bool noisy = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // Random pixels hardly compress. The OR sets the top byte to 0xFF, as Format_RGB32 expects.
    if (noisy)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, QRandomGenerator::global()->generate() | 0xFF000000u);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A file that cannot be opened gives the same empty array as an empty one, so a test has to assert
// that the first store succeeded before it compares bytes.
QByteArray storedBytes(qint64 id) {
    QFile file(ImageStore::worldMapPath(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// GoogleTest builds the fixture anew for each test, so the picked files of one test are gone
// before the next.
class WorldMapStore : public ::testing::Test {
  protected:
    QTemporaryDir picked;
};

}  // namespace

TEST_F(WorldMapStore, APictureIsStoredAsTheBooksJpegAtItsSize) {
    const auto outcome = ImageStore::storeWorldMap(7, pngFile(picked, QStringLiteral("map.png"), {320, 180}));
    EXPECT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
    EXPECT_FALSE(outcome.scaledDown);
    EXPECT_EQ(outcome.image.size(), QSize(320, 180));

    const QString path = ImageStore::worldMapPath(7);
    EXPECT_EQ(QFileInfo(path).fileName(), "world_map_7.jpg");
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(AppPaths::imagesFolder()).absolutePath());
    QImageReader reader(path);
    // By default the reader would lean on the .jpg suffix; going by the content proves that the
    // PNG was really converted.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(320, 180));
    EXPECT_EQ(ImageStore::readWorldMap(7).size(), QSize(320, 180));
    // A number with nothing stored gives a null image.
    EXPECT_TRUE(ImageStore::readWorldMap(8).isNull());
}

TEST_F(WorldMapStore, AMapOverThePixelLimitIsScaledDownKeepingItsShape) {
    // 400 × 100 is 40000 pixels, four times the limit of 10000, so each side is halved: 200 × 50.
    const auto outcome =
        ImageStore::storeWorldMap(3, pngFile(picked, QStringLiteral("big.png"), {400, 100}), 10000);
    ASSERT_TRUE(outcome.refusal.isEmpty());
    EXPECT_TRUE(outcome.scaledDown);
    EXPECT_EQ(ImageStore::readWorldMap(3).size(), QSize(200, 50));

    // Both sides shrink by the square root of limit over pixels. 16000 × 9000 is 144 million, the
    // root of 64/144 is 2/3, and so about 10666 × 6000. For 1 × 500000 the width would fall below
    // one pixel; it stays 1 and the height takes the whole limit of 1000.
    const struct {
        QSize size;
        qint64 limit;
        QSize fitted;
    } cases[] = {
        {{8000, 6000}, 64'000'000, {8000, 6000}},  // at the limit: unchanged
        {{16000, 9000}, 64'000'000, {10666, 5999}},
        {{30000, 10}, 100'000, {17320, 5}},
        {{1, 500000}, 1000, {1, 1000}},  // never below a pixel
    };
    for (const auto& c : cases) {
        const QSize fitted = ImageStore::fitWithin(c.size, c.limit);
        // The limit is strict, while each side may be off by up to two pixels, which leaves room
        // for rounding.
        EXPECT_LE(qint64(fitted.width()) * fitted.height(), c.limit) << c.size.width();
        EXPECT_NEAR(fitted.width(), c.fitted.width(), 2) << c.size.width();
        EXPECT_NEAR(fitted.height(), c.fitted.height(), 2) << c.size.width();
    }
}

TEST_F(WorldMapStore, WhatIsNoPictureIsRefusedAndTheOldMapKept) {
    ASSERT_TRUE(
        ImageStore::storeWorldMap(5, pngFile(picked, QStringLiteral("old.png"), {40, 30})).refusal.isEmpty());
    const QByteArray before = storedBytes(5);

    QFile text(picked.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just words, not a picture");
    text.close();
    // A text file with a picture's suffix, a file that does not exist, and a folder: the suffix
    // alone must not get anything accepted.
    const struct {
        QString path;
    } cases[] = {{text.fileName()}, {picked.filePath(QStringLiteral("missing.png"))}, {picked.path()}};
    for (const auto& c : cases) {
        const auto outcome = ImageStore::storeWorldMap(5, c.path);
        EXPECT_TRUE(outcome.image.isNull()) << c.path.toStdString();
        EXPECT_FALSE(outcome.refusal.isEmpty()) << c.path.toStdString();
    }
    EXPECT_EQ(storedBytes(5), before);
}

TEST_F(WorldMapStore, AFailingWriteKeepsTheOldMap) {
    ASSERT_TRUE(
        ImageStore::storeWorldMap(9, pngFile(picked, QStringLiteral("old.png"), {40, 30})).refusal.isEmpty());
    const QByteArray before = storedBytes(9);
    // Made before the limit below is set, since that limit holds for every file this process
    // writes.
    const QString noisy = pngFile(picked, QStringLiteral("noisy.png"), {300, 300}, true);

    // A file-size limit makes the write fail, whoever runs the test.
    std::signal(SIGXFSZ, SIG_IGN);
    // A write past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets
    // the write return an error that the store can report.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. With the hard limit untouched, a process without privileges
    // may raise it again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    test::LogCapture log;
    const auto outcome = ImageStore::storeWorldMap(9, noisy);
    // Restored before the checks, so that nothing written from here on is held to 4096 bytes.
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_TRUE(outcome.refusal.startsWith(QStringLiteral("The map could not be saved")))
        << outcome.refusal.toStdString();
    EXPECT_EQ(storedBytes(9), before);
    // The old map is the only file of this number: a partly written one left beside it under the
    // same beginning of name would make two.
    EXPECT_EQ(QDir(AppPaths::imagesFolder()).entryList({QStringLiteral("world_map_9*")}, QDir::Files).size(),
              1);
}

// Qt's own allocation limit (128 MB in Qt 6.4) refused maps from about 33.5 megapixels up; over the
// pixel limit, a map is read whole and scaled down rather than refused.
TEST_F(WorldMapStore, AJpegOrPngMapIsStoredWholeUpToTheLimitAndScaledAboveIt) {
    // 8000 × 6000 is 48 million pixels, at four bytes each 192 MB, so it is over Qt's own limit
    // but must be stored unchanged. 9000 × 8000 is 72 million, and its expected size is worked out
    // from maxPixels.
    const struct {
        QSize picked, stored;
    } sizes[] = {{{8000, 6000}, {8000, 6000}},
                 {{9000, 8000}, ImageStore::fitWithin({9000, 8000}, ImageStore::maxPixels)}};
    for (const auto& size : sizes)
        for (const char* format : {"JPEG", "PNG"}) {
            SCOPED_TRACE(std::string(format) + " " + std::to_string(size.picked.width()));
            const QString path =
                picked.filePath(QStringLiteral("atlas.") + QString::fromLatin1(format).toLower());
            {
                // The inner scope frees this picture before the store decodes its own copy; the
                // larger one takes 288 MB.
                QImage picture(size.picked, QImage::Format_RGB32);
                picture.fill(Qt::darkGreen);
                // The bound of 6000 is the height of the smaller picture, so every point on the
                // diagonal lies inside both.
                for (int band = 0; band < 6000; band += 200) picture.setPixel(band, band, qRgb(200, 40, 40));
                ASSERT_TRUE(picture.save(path, format));
            }
            const auto outcome = ImageStore::storeWorldMap(11, path);
            EXPECT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
            EXPECT_EQ(outcome.scaledDown, size.stored != size.picked);
            EXPECT_EQ(outcome.image.size(), size.stored);
            EXPECT_EQ(ImageStore::readWorldMap(11).size(), size.stored);
        }
}

// Each refused before it is decoded whole, so the test process stays small (every test runs in a
// process of its own, so the peak is this test's).
TEST_F(WorldMapStore, ACutShortFileAStripOrABombIsRefusedAndTheOldMapKept) {
    ASSERT_TRUE(
        ImageStore::storeWorldMap(4, pngFile(picked, QStringLiteral("old.png"), {40, 30})).refusal.isEmpty());
    const QByteArray before = storedBytes(4);
    // Encodes in memory, so that a case can cut the bytes before they are written to a file.
    const auto bytesOf = [](const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    // Colours that change from pixel to pixel make the picture data most of each file, so a cut at
    // half falls inside it and leaves the header with the size intact.
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QByteArray jpeg = bytesOf(photo, "JPEG"), png = bytesOf(photo, "PNG");
    // The strip has only 100000 pixels, so its shape and not its pixel count must refuse it. The
    // last file claims ten thousand million pixels, about 40 GB at four bytes each, which is why
    // the claim has to be judged before decoding.
    const struct {
        const char* what;
        QByteArray bytes;
        const char* refusal;
    } cases[] = {
        {"a JPEG cut short", jpeg.left(jpeg.size() / 2), "The picture file is incomplete."},
        {"a PNG cut short", png.left(png.size() / 2), "the file is damaged or incomplete"},
        {"a 1 × 100000 strip", bytesOf(QImage(1, 100000, QImage::Format_Grayscale8), "PNG"),
         "a map's sides may differ at most 20 to 1"},
        {"a PNG claiming 100000 × 100000", test::pngClaiming(100000), "too large to read as a map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a suffix, nothing in the name tells the format.
        QFile file(picked.filePath(QStringLiteral("bad")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const auto outcome = ImageStore::storeWorldMap(4, file.fileName());
        EXPECT_TRUE(outcome.image.isNull());
        EXPECT_TRUE(outcome.refusal.contains(QString::fromUtf8(c.refusal))) << outcome.refusal.toStdString();
    }
    EXPECT_EQ(storedBytes(4), before);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so the bound is 512 MB. The peak never falls again, so
    // one check after the loop covers all the cases.
    EXPECT_LE(usage.ru_maxrss, 512L * 1024) << "peak resident kB";
}
