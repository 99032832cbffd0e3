#include "Platform/SceneText.h"

#include "Platform/RtfReader.h"
#include "Platform/RtfWriter.h"

namespace quillory::SceneText {

bool isEncoded(const QString& stored) {
    return stored.startsWith(QStringView(kPrefix));
}

std::optional<QByteArray> decodeBase64Strict(QStringView payload) {
    const qsizetype n = payload.size();
    if (n % 4 != 0) return std::nullopt;
    QByteArray ascii;
    ascii.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = payload[i].unicode();
        const bool alpha = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                           c == u'+' || c == u'/';
        if (c == u'=') {
            // Padding only at the end, at most two.
            if (i < n - 2) return std::nullopt;
            if (i == n - 2 && payload[n - 1] != u'=') return std::nullopt;
        } else if (!alpha) {
            return std::nullopt;
        }
        ascii.append(char(c));
    }
    auto result = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return *result;
}

namespace {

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

QString encode(const QTextDocument& document) {
    const QByteArray base64 = RtfWriter::write(document).toBase64();
    QString out;
    out.reserve(qsizetype(std::size(kPrefix) - 1) + base64.size());
    out.append(QStringView(kPrefix));
    out.append(QLatin1String(base64));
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
