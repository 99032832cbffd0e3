/*
 * Offers a file dialog limited to readable formats and imports a chosen path in the background.
 * The outcome comes back through whenSettled, tied to the context object, and is handed to the
 * callback.
 */
#include "Views/Components/PictureImport.h"

#include <QFileDialog>
#include <QImageReader>

#include "Platform/BackgroundWork.h"
#include "ViewModels/Settled.h"
#include "Views/Components/StartingFolder.h"

namespace quillory {

QString pickPictureFile(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Choose Picture"), startingFolder(),
                                        pictureFileFilter());
}

QString pictureFileFilter() {
    // Only what the installed readers decode: a format offered here is one the store accepts.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // With the formats png and jpg this gives "Images (*.png *.jpg)": QFileDialog takes its
    // patterns from the brackets, parted by spaces.
    return QStringLiteral("Images (%1)").arg(patterns.join(u' '));
}

void importPictureAsync(QObject* context, const QString& path,
                        std::function<void(ImageStore::Imported)> done) {
    whenSettled(context, BackgroundWork::run(&ImageStore::importPicture, path),
                [done = std::move(done)](QFuture<ImageStore::Imported> settled) { done(settled.result()); });
}

}  // namespace quillory
