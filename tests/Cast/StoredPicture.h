#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include "Platform/AppPaths.h"
#include "Platform/ImageStore.h"

namespace quillory::test {

// A picture written straight into the Images folder under `name`.
inline QString storedPicture(const QString& name, QColor color = Qt::darkCyan) {
    QDir().mkpath(AppPaths::imagesFolder());
    QImage image(QSize(300, 200), QImage::Format_RGB32);
    image.fill(color);
    image.save(*ImageStore::pathFor(name), "PNG");
    return name;
}

}  // namespace quillory::test
