#include "Platform/SceneText.h"

#include <array>
#include <cstdint>

#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

namespace quillory::SceneText {

bool isEncoded(const QString& stored) {
    return stored.startsWith(QStringView(kPrefix));
}

namespace {

// Every unit outside the alphabet stays -1, '=' included, so padding anywhere but in the last
// places is rejected like any other stray character.
constexpr std::array<std::int8_t, 128> makeBase64Values() {
    std::array<std::int8_t, 128> values{};
    for (auto& v : values) v = -1;
    for (int i = 0; i < 26; ++i) {
        values[std::size_t('A' + i)] = std::int8_t(i);
        values[std::size_t('a' + i)] = std::int8_t(26 + i);
    }
    for (int i = 0; i < 10; ++i) values[std::size_t('0' + i)] = std::int8_t(52 + i);
    values['+'] = 62;
    values['/'] = 63;
    return values;
}
constexpr std::array<std::int8_t, 128> kBase64Values = makeBase64Values();

// The range test comes before the look-up because the table ends at 127, while a UTF-16 unit can
// be far larger.
inline int base64Value(char16_t c) {
    return c < 128 ? kBase64Values[c] : -1;
}

}  // namespace

// One pass without an intermediate copy: stored scenes run to hundreds of kilobytes.
std::optional<QByteArray> decodeBase64Strict(QStringView payload) {
    const qsizetype n = payload.size();
    // Also guards the reads below: a non-empty payload has at least four units, so in[n - 2]
    // exists.
    if (n % 4 != 0) return std::nullopt;
    const char16_t* in = payload.utf16();
    // Padding only at the end, at most two.
    const qsizetype padding = n == 0 || in[n - 1] != u'=' ? 0 : in[n - 2] == u'=' ? 2 : 1;
    // The exact size, which the writes below fill completely: 8 units with one '=' give 8 / 4 * 3
    // - 1 = 5 bytes, three from the loop and two from the tail.
    QByteArray out(n / 4 * 3 - padding, Qt::Uninitialized);
    char* o = out.data();
    const qsizetype whole = padding ? n - 4 : n;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = base64Value(in[i]), b = base64Value(in[i + 1]), c = base64Value(in[i + 2]),
                  d = base64Value(in[i + 3]);
        // One test for four values: -1 has its sign bit set and 0 to 63 do not, so the OR is
        // negative as soon as one unit is invalid.
        if ((a | b | c | d) < 0) return std::nullopt;
        const std::uint32_t v =
            std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        *o++ = char(v >> 16);
        *o++ = char(v >> 8);
        *o++ = char(v);
    }
    if (padding) {
        const int a = base64Value(in[whole]), b = base64Value(in[whole + 1]);
        // With two '=' the third place is padding, so it counts as 0 instead of being looked up
        // and rejected. "TQ==" has the values 19 and 16, which give the single byte 77, 'M'.
        const int c = padding == 1 ? base64Value(in[whole + 2]) : 0;
        if ((a | b | c) < 0) return std::nullopt;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6;
        *o++ = char(v >> 16);
        if (padding == 1) *o++ = char(v >> 8);
    }
    return out;
}

namespace {

// Expects a string that passed isEncoded. The size of kPrefix includes its terminating zero, hence
// the - 1.
std::optional<QByteArray> payload(const QString& stored) {
    return decodeBase64Strict(QStringView(stored).mid(qsizetype(std::size(kPrefix) - 1)));
}

}  // namespace

QString plainText(const QString& stored) {
    if (!isEncoded(stored)) return stored;
    const auto bytes = payload(stored);
    if (!bytes) return QString();
    return RtfReader::plainText(*bytes).value_or(QString());
}

QString documentText(const QTextDocument& document) {
    QString text = document.toRawText();
    // Each replacement is one unit for one, which keeps positions equal to the document's.
    for (QChar& c : text) {
        switch (c.unicode()) {
            case 0xFDD0:  // frame start
            case 0xFDD1:  // frame end
            case QChar::ParagraphSeparator:
                c = u'\n';
                break;
            default:
                break;
        }
    }
    return text;
}

// Base64 written straight into the stored text, without an intermediate byte array.
QString encode(const QTextDocument& document) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const QByteArray rtf = RtfWriter::write(document);
    const auto* in = reinterpret_cast<const unsigned char*>(rtf.constData());
    const qsizetype n = rtf.size();
    const qsizetype prefix = qsizetype(std::size(kPrefix) - 1);
    // Rounds up to whole groups of four: 4 bytes of RTF take (4 + 2) / 3 * 4 = 8 units after the
    // prefix.
    QString out(prefix + (n + 2) / 3 * 4, Qt::Uninitialized);
    auto* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < prefix; ++i) *o++ = kPrefix[i];
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | std::uint32_t(in[i + 1]) << 8 | in[i + 2];
        *o++ = char16_t(kAlphabet[v >> 18]);
        *o++ = char16_t(kAlphabet[(v >> 12) & 63]);
        *o++ = char16_t(kAlphabet[(v >> 6) & 63]);
        *o++ = char16_t(kAlphabet[v & 63]);
    }
    // One or two bytes are left over. The single byte 77 gives the values 19 and 16, then two '=':
    // "TQ==".
    if (i < n) {
        const bool two = i + 1 < n;
        const std::uint32_t v = std::uint32_t(in[i]) << 16 | (two ? std::uint32_t(in[i + 1]) << 8 : 0u);
        *o++ = char16_t(kAlphabet[v >> 18]);
        *o++ = char16_t(kAlphabet[(v >> 12) & 63]);
        *o++ = two ? char16_t(kAlphabet[(v >> 6) & 63]) : u'=';
        *o++ = u'=';
    }
    return out;
}

std::unique_ptr<QTextDocument> toDocument(const QString& stored) {
    if (!isEncoded(stored)) {
        auto document = std::make_unique<QTextDocument>();
        document->setPlainText(stored);
        return document;
    }
    const auto bytes = payload(stored);
    if (!bytes) return nullptr;
    return RtfReader::read(*bytes);
}

}  // namespace quillory::SceneText
