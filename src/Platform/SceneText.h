#pragma once

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace quillory::SceneText {

// Stored scene text is plain text, or this prefix followed by the Base64 of an RTF document.
inline constexpr char16_t kPrefix[] = u"RTF_BASE64:";

// True when the stored text starts with exactly the prefix (case-sensitive).
bool isEncoded(const QString& stored);

// Strict standard Base64: alphabet with padding, no white space, length a multiple of 4.
std::optional<QByteArray> decodeBase64Strict(QStringView payload);

// The characters of a stored scene text without formatting, paragraphs separated by "\n"; no-break
// spaces and line breaks (U+2028) are kept. Never fails: an undecodable payload or unreadable
// document gives "". Equals documentText(*toDocument(stored)) for every readable encoded text.
QString plainText(const QString& stored);

// A document's characters, positions as in the document: paragraphs separated by "\n", no-break
// spaces and line breaks kept (QTextDocument::toPlainText turns them into spaces and newlines).
QString documentText(const QTextDocument& document);

// The stored form of a formatted document: the prefix followed by the Base64 of its RTF.
QString encode(const QTextDocument& document);

// The document a stored text stands for: plain text becomes a document holding exactly that text
// (unformatted), an encoded text its formatted document. nullptr when the text is encoded but cannot be
// decoded or read, so that callers can keep an unreadable scene instead of overwriting it.
std::unique_ptr<QTextDocument> toDocument(const QString& stored);

}  // namespace quillory::SceneText
