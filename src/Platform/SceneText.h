#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillory::SceneText {

// Stored scene text is plain text, or this prefix followed by the Base64 of an RTF document.
inline constexpr char16_t kPrefix[] = u"RTF_BASE64:";

// True when the stored text starts with exactly the prefix (case-sensitive).
bool isEncoded(const QString& stored);

// Strict standard Base64: alphabet with padding, no white space, length a multiple of 4.
std::optional<QByteArray> decodeBase64Strict(QStringView payload);

// The characters of a stored scene text without formatting, paragraphs separated by "\n".
// Never fails: an undecodable payload or unreadable document gives "".
QString plainText(const QString& stored);

}  // namespace quillory::SceneText
