#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace quillory::ImageStore {

// Image names come from records and from merged libraries, and are joined to the Images folder:
// only a bare file name is an image. Anything that could reach another folder ("/", "\\", ".",
// "..") or is empty or holds NUL is no image.
std::optional<QString> safeFileName(const QString& name);

// The file of a picture in the Images folder; absent when the name is not a bare file name.
std::optional<QString> pathFor(const QString& name);

// Limits on what a picture may be, so that nothing stored costs more to show than a photo.
inline constexpr qint64 maxFileBytes = 50LL * 1024 * 1024;
inline constexpr qint64 maxPixels = 64LL * 1000 * 1000;

// The stored name of an imported picture, or the user text saying why the file was refused.
struct Imported {
    std::optional<QString> name;
    QString refusal;
};

// Copies a picked file into the Images folder under a new "<UUID>.jpg" name, bytes unchanged,
// written whole or not at all. Refused: anything but a regular file, files over `maxFileBytes`,
// content no image reader recognises, pictures over `maxPixels`, and failed writes (which also log
// "Failed to save image: …").
Imported importPicture(const QString& path);

// Advances whenever pictures may have been added to the Images folder (an import, a merged
// library's pictures), so that a reader that found a name missing knows to look again.
quint64 changeCount();
void noteChanged();

// The stored picture decoded at about `bound` (covering it, aspect kept; never enlarged), or a null
// image when the name is unsafe, the file is missing or does not decode. An empty bound decodes at
// full size. Thread-safe.
QImage readPicture(const QString& name, const QSize& bound);

}  // namespace quillory::ImageStore
