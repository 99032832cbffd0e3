#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "Platform/ImageStore.h"

class QWidget;

namespace quillory {

// The file dialog that picks a picture; gives its path, or nothing when cancelled.
QString pickPictureFile(QWidget* parent);

// The dialog's filter: every file name ending the installed image readers decode.
QString pictureFileFilter();

// Imports a picked file through `ImageStore::importPicture` on a worker thread (a large photo is
// read and copied there, never on the GUI thread); `done` runs on the GUI thread with the stored
// name or the refusal, and not at all when `context` is gone by then.
void importPictureAsync(QObject* context, const QString& path,
                        std::function<void(ImageStore::Imported)> done);

}  // namespace quillory
