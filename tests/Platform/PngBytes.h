/*
 * Builds PNG byte arrays for tests: plain ones encoded by Qt, and one whose header is patched to a
 * false size with a matching checksum.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace quillory::test {

inline QByteArray pngOf(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims `side` × `side` pixels: readers see the size without the pixels.
inline QByteArray pngClaiming(quint32 side) {
    QByteArray png = pngOf({1, 1});
    // IHDR data starts at byte 16 with the big-endian width; the height follows at 20.
    for (int i = 0; i < 4; ++i) png[16 + i] = png[20 + i] = char((side >> (24 - 8 * i)) & 0xFF);
    // The IHDR checksum covers type and data, 4 + 13 bytes from offset 12, so it must be computed
    // after the size patch.
    const quint32 crc = crc32(png.mid(12, 17));
    for (int i = 0; i < 4; ++i) png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

}  // namespace quillory::test
