/*
 * Builds both folder paths from the user's generic data location; it only composes paths and
 * creates no folder.
 */
#include "Platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace quillory::AppPaths {

QString libraryFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Quillory"));
}

QString imagesFolder() {
    return QDir(libraryFolder()).filePath(QStringLiteral("Images"));
}

}  // namespace quillory::AppPaths
