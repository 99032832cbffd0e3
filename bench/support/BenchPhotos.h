#pragma once

#include <QStringList>

namespace quillory::bench {

// Ten distinct files of one 12-megapixel phone photo (4000 × 3000 JPEG) in the Images folder, named
// `prefix` + "PHOTO-<n>.jpg"; made once, copied after.
QStringList storePhotos(const QString& prefix = QString());

}  // namespace quillory::bench
