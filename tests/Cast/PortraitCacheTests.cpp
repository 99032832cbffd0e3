/*
 * Drives a PortraitCache against JPEGs written into the Images folder. portrait() gives a null
 * picture until a decode has finished, so the checks ask once to start the work, call
 * waitForIdle(), then ask again for the result. decodeCount() tells a fresh read from a kept
 * picture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"
#include "Support/QtPrinters.h"
#include "Views/Components/PortraitCache.h"

using namespace quillory;

namespace {

// A stored picture `size` big, written straight into the Images folder.
QString storedPicture(const QString& name, const QSize& size) {
    // The Images folder may not exist yet, and QImage::save does not create it.
    QDir().mkpath(AppPaths::imagesFolder());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    EXPECT_TRUE(image.save(*ImageStore::pathFor(name), "JPEG"));
    return name;
}

}  // namespace

TEST(PortraitCache, EachPictureIsReadOnceAtTheSizeShown) {
    PortraitCache cache;
    const QString name = storedPicture(QStringLiteral("A.jpg"), {1200, 900});
    QSignalSpy ready(&cache, &PortraitCache::portraitReady);

    EXPECT_TRUE(cache.portrait(name, {240, 180}).isNull());  // decoding starts
    EXPECT_TRUE(cache.portrait(name, {240, 180}).isNull());  // and is not started twice
    ASSERT_TRUE(cache.waitForIdle());
    EXPECT_EQ(ready.size(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache.portrait(name, {240, 180}).size(), QSize(240, 180));
    EXPECT_EQ(cache.decodeCount(), 1);

    // Another size is another decode; no name is no picture and no read.
    cache.portrait(name, {74, 74});
    ASSERT_TRUE(cache.waitForIdle());
    // The picture covers the size asked for and keeps its 4:3 shape: 74 high gives 98.67 wide, cut
    // to 98.
    EXPECT_EQ(cache.portrait(name, {74, 74}).size(), QSize(98, 74));
    EXPECT_TRUE(cache.portrait(QString(), {74, 74}).isNull());
    EXPECT_EQ(cache.decodeCount(), 2);
}

TEST(PortraitCache, AMissIsLookedUpAgainAfterTheStoreChanges) {
    PortraitCache cache;
    const QString name = QStringLiteral("LATER.jpg");
    cache.portrait(name, {100, 100});
    ASSERT_TRUE(cache.waitForIdle());
    cache.portrait(name, {100, 100});
    EXPECT_EQ(cache.decodeCount(), 1);  // the miss is remembered

    storedPicture(name, {100, 100});
    ImageStore::noteChanged();
    // The change only makes the name worth looking up again; this call still gets nothing and
    // starts the second decode.
    EXPECT_TRUE(cache.portrait(name, {100, 100}).isNull());
    ASSERT_TRUE(cache.waitForIdle());
    EXPECT_FALSE(cache.portrait(name, {100, 100}).isNull());
    EXPECT_EQ(cache.decodeCount(), 2);
}

TEST(PortraitCache, MemoryStaysWithinItsBound) {
    // Room for about two 100 x 100 pictures.
    PortraitCache cache(2 * 100 * 100 * 4 + 1000);
    // At 4 bytes a pixel a picture takes 40,000 bytes, so two fit in 81,000 and a third does not.
    for (int i = 0; i < 5; ++i) {
        const QString name = storedPicture(QStringLiteral("P%1.jpg").arg(i), {100, 100});
        cache.portrait(name, {100, 100});
        ASSERT_TRUE(cache.waitForIdle());
    }
    int kept = 0;
    for (int i = 0; i < 5; ++i)
        kept += cache.portrait(QStringLiteral("P%1.jpg").arg(i), {100, 100}).isNull() ? 0 : 1;
    EXPECT_EQ(kept, 2);
    // Asking for a dropped picture starts its decode again, so those are waited for before the
    // cache goes.
    cache.waitForIdle();
}
