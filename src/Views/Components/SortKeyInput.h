#pragma once

#include <QString>
#include <optional>

namespace quillory {

// What a typed sort key means: a whole number, no key (an empty field) or text that is neither.
struct SortKeyInput {
    enum class Kind { number, noKey, invalid };
    Kind kind = Kind::noKey;
    qint64 value = 0;

    bool isValid() const { return kind != Kind::invalid; }
    std::optional<qint64> key() const { return kind == Kind::number ? std::optional(value) : std::nullopt; }
};

// Reads a base-10 64-bit key with an optional sign; surrounding spaces are ignored.
SortKeyInput parseSortKey(const QString& text);

}  // namespace quillory
