/*
 * Puts a set of large JPEG files into the images folder by painting one picture and copying it
 * under the other names; files already there are kept, so later calls cost little.
 */
#include "BenchPhotos.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"

namespace quillory::bench {

QStringList storePhotos(const QString& stem, int count) {
    QDir().mkpath(AppPaths::imagesFolder());
    const QString first = *ImageStore::pathFor(QStringLiteral("PHOTO-0.jpg"));
    if (!QFile::exists(first)) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        QPainter painter(&photo);
        // Thirty bands of 100 rows cover all 3000 rows, with hues from 0 to 348.
        for (int band = 0; band < 30; ++band)
            painter.fillRect(0, band * 100, 4000, 100, QColor::fromHsv(band * 12, 120, 200));
        painter.end();
        photo.save(first, "JPEG", 85);
    }
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(stem + QString::number(i) + QStringLiteral(".jpg"));
        const QString path = *ImageStore::pathFor(names.last());
        // With the default stem, name 0 is the source picture itself and is skipped here.
        if (!QFile::exists(path)) QFile::copy(first, path);
    }
    return names;
}

}  // namespace quillory::bench
