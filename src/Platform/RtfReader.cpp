#include "Platform/RtfReader.h"

namespace quillory::RtfReader {

// Placeholder until the tokenizer lands: only recognises the header.
std::optional<QString> plainText(const QByteArray& rtf) {
    if (!rtf.startsWith("{\\rtf")) return std::nullopt;
    return QString();
}

}  // namespace quillory::RtfReader
