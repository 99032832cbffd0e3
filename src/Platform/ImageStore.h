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

// A manuscript's world map: "world_map_<id>.jpg" in the Images folder.
QString worldMapPath(qint64 manuscriptId);

// What became of a chosen world map: the picture as stored, or the user text saying why nothing was.
struct StoredMap {
    QImage image;  // null when refused
    QString refusal;
    // Larger than the pixel limit: scaled down (aspect kept) to fit it.
    bool scaledDown = false;
};

// Decodes `file` and writes it as a JPEG (quality 85) over the manuscript's map, whole or not at all:
// a failed write keeps the old map. Refused: what `importPicture` refuses for its file, except that a
// picture over `pixelLimit` is scaled down to fit rather than refused (world maps are often large);
// also a strip (one side over 20 times the other), a JPEG cut short, and a picture that would take
// more memory to decode than 128 megapixels at four bytes a pixel (only JPEGs decode straight to a
// smaller size, so a larger picture of another format is refused before it is decoded).
StoredMap storeWorldMap(qint64 manuscriptId, const QString& file, qint64 pixelLimit = maxPixels);

// The largest size of `size`'s proportions holding at most `pixelLimit` pixels.
QSize fitWithin(const QSize& size, qint64 pixelLimit);

// The manuscript's stored map, or a null image; maps up to `maxPixels` read whole. Thread-safe; slow for
// large maps, so not on the GUI thread.
QImage readWorldMap(qint64 manuscriptId);

}  // namespace quillory::ImageStore
