#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"

using namespace quillory;

namespace {

QString pngFile(const QTemporaryDir& dir, const QString& name, const QSize& size, bool noisy = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (noisy)
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, QRandomGenerator::global()->generate() | 0xFF000000u);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

QByteArray storedBytes(qint64 id) {
    QFile file(ImageStore::worldMapPath(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(320, 180));
    EXPECT_EQ(ImageStore::readWorldMap(7).size(), QSize(320, 180));
    EXPECT_TRUE(ImageStore::readWorldMap(8).isNull());
}

TEST_F(WorldMapStore, AMapOverThePixelLimitIsScaledDownKeepingItsShape) {
    const auto outcome =
        ImageStore::storeWorldMap(3, pngFile(picked, QStringLiteral("big.png"), {400, 100}), 10000);
    ASSERT_TRUE(outcome.refusal.isEmpty());
    EXPECT_TRUE(outcome.scaledDown);
    EXPECT_EQ(ImageStore::readWorldMap(3).size(), QSize(200, 50));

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
    const QString noisy = pngFile(picked, QStringLiteral("noisy.png"), {300, 300}, true);

    // A file-size limit makes the write fail, whoever runs the test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    test::LogCapture log;
    const auto outcome = ImageStore::storeWorldMap(9, noisy);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_TRUE(outcome.refusal.startsWith(QStringLiteral("The map could not be saved")))
        << outcome.refusal.toStdString();
    EXPECT_EQ(storedBytes(9), before);
    EXPECT_EQ(QDir(AppPaths::imagesFolder()).entryList({QStringLiteral("world_map_9*")}, QDir::Files).size(),
              1);
}
