#include "Views/Components/PictureImport.h"

#include <QFileDialog>

#include "Platform/BackgroundWork.h"
#include "ViewModels/Settled.h"

namespace quillory {

QString pickPictureFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Choose Picture"), QString(),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp *.tif *.tiff *.heic)"));
}

void importPictureAsync(QObject* context, const QString& path,
                        std::function<void(ImageStore::Imported)> done) {
    whenSettled(context, BackgroundWork::run(&ImageStore::importPicture, path),
                [done = std::move(done)](QFuture<ImageStore::Imported> settled) { done(settled.result()); });
}

}  // namespace quillory
