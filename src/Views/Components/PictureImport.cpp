#include "Views/Components/PictureImport.h"

#include <QtConcurrent/QtConcurrentRun>

#include "ViewModels/Settled.h"

namespace quillory {

void importPictureAsync(QObject* context, const QString& path,
                        std::function<void(ImageStore::Imported)> done) {
    whenSettled(context, QtConcurrent::run(&ImageStore::importPicture, path),
                [done = std::move(done)](QFuture<ImageStore::Imported> settled) { done(settled.result()); });
}

}  // namespace quillory
