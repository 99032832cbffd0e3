#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quillory::RtfReader {

// Characters of an RTF document in order, paragraph breaks as "\n"; nullopt when the bytes
// are not a readable RTF document. Never throws, never reads past the buffer.
std::optional<QString> plainText(const QByteArray& rtf);

}  // namespace quillory::RtfReader
