#include "Views/Components/HexColor.h"

#include <QChar>
#include <algorithm>
#include <cmath>

#include "Platform/Graphemes.h"

namespace quillory {

namespace {

bool isAlphanumeric(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The text without the characters that are not letters, marks or digits at either end.
QStringView trimmedToAlphanumerics(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const bool pair =
            start + 1 < end && text[start].isHighSurrogate() && text[start + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[start], text[start + 1]) : text[start].unicode();
        if (isAlphanumeric(c)) break;
        start += pair ? 2 : 1;
    }
    while (end > start) {
        const bool pair =
            end - 2 >= start && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[end - 2], text[end - 1]) : text[end - 1].unicode();
        if (isAlphanumeric(c)) break;
        end -= pair ? 2 : 1;
    }
    return text.sliced(start, end - start);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// An optional "0x", then the longest run of hexadecimal digits; 0 when there is none.
quint64 scanHex(QStringView text) {
    qsizetype i = 0;
    if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        i = 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) break;
        if (value > (~quint64(0) >> 4)) return ~quint64(0);  // saturates like the platform's scanner
        value = (value << 4) | quint64(digit);
    }
    return value;
}

int channel(float component) {
    const long rounded = std::lround(component * 255.0f);
    return int(std::clamp(rounded, 0L, 255L));
}

}  // namespace

QColor colorFromHex(const QString& text) {
    const QStringView digits = trimmedToAlphanumerics(text);
    if (Graphemes::count(digits) != 6) return QColor(107, 114, 128);
    const quint64 value = scanHex(digits);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QString> colorToHex(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    // Another spec (HSV, extended RGB beyond 0–1) would otherwise give channels that read back grey.
    const QColor rgb = color.toRgb();
    return QString::asprintf("#%02X%02X%02X", channel(rgb.redF()), channel(rgb.greenF()),
                             channel(rgb.blueF()));
}

}  // namespace quillory
