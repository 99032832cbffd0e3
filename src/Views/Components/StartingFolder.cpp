/*
 * Uses the documents path only when it is non-empty and exists, since QDir on an empty path means
 * the working folder.
 */
#include "Views/Components/StartingFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace quillory {

QString startingFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) return documents;
    return QDir::homePath();
}

}  // namespace quillory
