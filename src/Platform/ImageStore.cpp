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

}  // namespace

Imported importPicture(const QString& path) {
    QByteArray bytes;
    if (const auto why = readPicked(path, QStringLiteral("Only a picture file can be added."), bytes))
        return refused(*why);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return refused(QStringLiteral("The file is not a picture that can be shown."));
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
    if (!reader.canRead()) return refuse(QStringLiteral("The file is not a picture that can be shown."));
    const QSize full = reader.size();
    const QSize fitted = fitWithin(full, pixelLimit);
    if (fitted != full) reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull())
        return refuse(QStringLiteral("The picture could not be read: ") + reader.errorString());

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
    if (!withinPixelLimit(reader.size())) return {};
    return reader.read();
}

}  // namespace quillory::ImageStore
