#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace quillory {

// Every enumeration stored by its raw text specialises this with one table of (case, raw text)
// in declaration order; use QUILLORY_RAW_ENUM.
template <class E>
struct EnumTraits;

template <class E>
concept RawEnum = requires {
    EnumTraits<E>::cases();
};

template <RawEnum E>
QString toRaw(E value) {
    for (const auto& [c, raw] : EnumTraits<E>::cases())
        if (c == value) return raw;
    return QString();
}

// Exact match: whole text, same case, no trimming.
template <RawEnum E>
std::optional<E> fromRaw(QStringView raw) {
    for (const auto& [c, text] : EnumTraits<E>::cases())
        if (text == raw) return c;
    return std::nullopt;
}

template <RawEnum E>
QList<E> allCases() {
    QList<E> out;
    for (const auto& entry : EnumTraits<E>::cases()) out.append(entry.first);
    return out;
}

}  // namespace quillory

// QUILLORY_RAW_ENUM(ContentStatus, {ContentStatus::draft, "Draft"}, ...) — at namespace quillory scope.
#define QUILLORY_RAW_ENUM(E, ...)                                                  \
    template <>                                                                    \
    struct EnumTraits<E> {                                                         \
        static const std::vector<std::pair<E, QString>>& cases() {                 \
            static const std::vector<std::pair<E, QString>> table = {__VA_ARGS__}; \
            return table;                                                          \
        }                                                                          \
    }
