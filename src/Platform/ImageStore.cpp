#include "Platform/ImageStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QUuid>
#include <atomic>
#include <cmath>

#include "Platform/AppPaths.h"
#include "Platform/Log.h"

namespace quillory::ImageStore {

std::optional<QString> safeFileName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return std::nullopt;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) return std::nullopt;
    return name;
}

std::optional<QString> pathFor(const QString& name) {
    const auto safe = safeFileName(name);
    if (!safe) return std::nullopt;
    return QDir(AppPaths::imagesFolder()).filePath(*safe);
}

namespace {

std::atomic<quint64> changes{0};

bool withinPixelLimit(const QSize& size) {
    return size.isValid() && qint64(size.width()) * qint64(size.height()) <= maxPixels;
}

Imported refused(const QString& text) {
    return Imported{std::nullopt, text};
}

}  // namespace

quint64 changeCount() {
    return changes.load();
}
void noteChanged() {
    ++changes;
}

namespace {

// Reads a picked file into `bytes`, or says why it cannot be a picture: missing, not a regular file
// (`notAFile`), over `maxFileBytes`, or unreadable.
std::optional<QString> readPicked(const QString& path, const QString& notAFile, QByteArray& bytes) {
    // stat only: opening a FIFO or a device would block or never end.
    const QFileInfo info(path);
    if (!info.exists()) return QStringLiteral("The file could not be found.");
    if (!info.isFile()) return notAFile;
    if (info.size() > maxFileBytes) return QStringLiteral("The picture is larger than 50 MB.");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("The file could not be read.");
    // The file may have grown since it was measured.
    bytes = file.read(maxFileBytes + 1);
    if (bytes.size() > maxFileBytes) return QStringLiteral("The picture is larger than 50 MB.");
    if (file.error() != QFileDevice::NoError) return QStringLiteral("The file could not be read.");
    return std::nullopt;
}

// Why the reader cannot read the picked file at `path`, naming the file.
QString unreadable(const QString& path, const QImageReader& reader) {
    const QString why = reader.error() == QImageReader::UnsupportedFormatError
                            ? QStringLiteral("its format is not one this computer can read")
                        : reader.error() == QImageReader::InvalidDataError
                            ? QStringLiteral("the file is damaged or incomplete")
                            : reader.errorString();
    return QStringLiteral("“%1” is not a picture that can be shown: %2.")
        .arg(QFileInfo(path).fileName(), why);
}

}  // namespace

Imported importPicture(const QString& path) {
    QByteArray bytes;
    if (const auto why = readPicked(path, QStringLiteral("Only a picture file can be added."), bytes))
        return refused(*why);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return refused(unreadable(path, reader));
    if (!withinPixelLimit(reader.size()))
        return refused(QStringLiteral("The picture is larger than 64 megapixels."));

    const QString name =
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
    QDir().mkpath(AppPaths::imagesFolder());
    QSaveFile out(*pathFor(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        const QString why = out.errorString();
        out.cancelWriting();
        Log::line(QStringLiteral("Failed to save image: ") + why);
        return refused(QStringLiteral("The picture could not be saved: ") + why);
    }
    noteChanged();
    return Imported{name, {}};
}

QImage readPicture(const QString& name, const QSize& bound) {
    const auto path = pathFor(name);
    if (!path) return {};
    QImageReader reader(*path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (!withinPixelLimit(full)) return {};
    if (!bound.isEmpty()) {
        // Decode straight to the shown size where the format allows (JPEG does), never enlarging.
        const QSize scaled = full.scaled(bound, Qt::KeepAspectRatioByExpanding);
        if (scaled.width() < full.width()) reader.setScaledSize(scaled);
    }
    return reader.read();
}

QString worldMapPath(qint64 manuscriptId) {
    return QDir(AppPaths::imagesFolder()).filePath(QStringLiteral("world_map_%1.jpg").arg(manuscriptId));
}

QSize fitWithin(const QSize& size, qint64 pixelLimit) {
    if (!size.isValid() || qint64(size.width()) * size.height() <= pixelLimit) return size;
    double factor = std::sqrt(double(pixelLimit) / (double(size.width()) * size.height()));
    QSize fitted;
    // Rounding may overshoot by a row; shrink until it holds.
    do {
        fitted = QSize(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
        factor *= 0.999;
    } while (qint64(fitted.width()) * fitted.height() > pixelLimit && factor > 0);
    return fitted;
}

namespace {

// Qt refuses to decode more than its allocation limit (128 MB in Qt 6.4: about 33.5 MP at four bytes
// a pixel). A map larger than `maxPixels` is decoded whole (or, for a JPEG, at a power-of-two fraction)
// before it is scaled to fit, so a map read may use what 128 MP take at four bytes, and no more: a
// deeper format or a larger picture is refused before anything is decoded.
constexpr qint64 mapDecodePixels = 128LL * 1000 * 1000;
constexpr int mapAllocationMB = int((mapDecodePixels * 4) / (1024 * 1024)) + 1;

// Longer than this many times its other side, a picture is a strip, not a map.
constexpr int maxMapAspect = 20;

// Whether the reader's picture, decoded at `size`, stays within what a map read may allocate.
bool fitsMapAllocation(const QImageReader& reader, const QSize& size) {
    const int depth = std::max(32, int(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
    return qint64(size.width()) * size.height() * (depth / 8) <= qint64(mapAllocationMB) * 1024 * 1024;
}

// What the reader decodes before scaling to `target`: the JPEG reader decodes at 1/1, 1/2, 1/4 or 1/8
// of the full size (the largest fraction still covering the target); every other format decodes whole.
QSize decodedSize(const QImageReader& reader, const QSize& full, const QSize& target) {
    if (reader.format() != "jpeg" || target == full) return full;
    const int ratio = std::min(full.width() / target.width(), full.height() / target.height());
    const int denominator = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    return QSize((full.width() + denominator - 1) / denominator,
                 (full.height() + denominator - 1) / denominator);
}

// A JPEG whose last scan has no end marker after it was cut short; its reader would fill the rest grey.
bool isCutShortJpeg(const QByteArray& bytes) {
    const qsizetype scan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return scan >= 0 && bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2)) < scan;
}

}  // namespace

StoredMap storeWorldMap(qint64 manuscriptId, const QString& file, qint64 pixelLimit) {
    const auto refuse = [](const QString& text) { return StoredMap{{}, text, false}; };
    QByteArray bytes;
    if (const auto why = readPicked(file, QStringLiteral("Only a picture file can be a map."), bytes))
        return refuse(*why);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(mapAllocationMB);
    if (!reader.canRead()) return refuse(unreadable(file, reader));
    const QSize full = reader.size();
    if (!full.isValid()) return refuse(QStringLiteral("The file is not a picture that can be shown."));
    if (std::max(full.width(), full.height()) > qint64(maxMapAspect) * std::min(full.width(), full.height()))
        return refuse(
            QStringLiteral("The picture is %1 × %2 pixels: a map's sides may differ at most %3 to 1.")
                .arg(full.width())
                .arg(full.height())
                .arg(maxMapAspect));
    QSize fitted = fitWithin(full, pixelLimit);
    // A JPEG too large to decode at the fitted size's fraction is read at a smaller fraction instead.
    while (reader.format() == "jpeg" && !fitsMapAllocation(reader, decodedSize(reader, full, fitted)) &&
           fitted.width() > 1 && fitted.height() > 1)
        fitted = QSize(std::max(1, fitted.width() / 2), std::max(1, fitted.height() / 2));
    if (!fitsMapAllocation(reader, decodedSize(reader, full, fitted)))
        return refuse(QStringLiteral("The picture is %1 × %2 pixels, too large to read as a map. Save it "
                                     "as a JPEG, or scale it to at most 64 megapixels.")
                          .arg(full.width())
                          .arg(full.height()));
    if (reader.format() == "jpeg" && isCutShortJpeg(bytes))
        return refuse(QStringLiteral("The picture file is incomplete."));
    if (fitted != full) reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(
            reader.error() == QImageReader::InvalidDataError
                ? QStringLiteral("The picture could not be read: the file is damaged or incomplete.")
                : QStringLiteral("The picture could not be read: ") + reader.errorString());

    QDir().mkpath(AppPaths::imagesFolder());
    QSaveFile out(worldMapPath(manuscriptId));
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "JPEG", 85) || !out.commit()) {
        const QString why = out.errorString();
        out.cancelWriting();
        Log::line(QStringLiteral("Failed to save image: ") + why);
        return refuse(QStringLiteral("The map could not be saved: ") + why);
    }
    noteChanged();
    return StoredMap{std::move(image), {}, fitted != full};
}

QImage readWorldMap(qint64 manuscriptId) {
    QImageReader reader(worldMapPath(manuscriptId));
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(mapAllocationMB);
    if (!withinPixelLimit(reader.size()) || !fitsMapAllocation(reader, reader.size())) return {};
    return reader.read();
}

}  // namespace quillory::ImageStore
