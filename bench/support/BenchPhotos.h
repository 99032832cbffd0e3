#pragma once

#include <QStringList>

namespace quillory::bench {

// `count` distinct files of one 12-megapixel phone photo (4000 × 3000 JPEG) in the Images folder,
// named `stem` + "<n>.jpg" from 0; the photo is made once, then copied.
QStringList storePhotos(const QString& stem = QStringLiteral("PHOTO-"), int count = 10);

}  // namespace quillory::bench
