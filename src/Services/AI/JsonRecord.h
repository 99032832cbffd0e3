#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <tuple>

#include "Models/Enumerations.h"

// Strict decoding of JSON objects into plain structs. A struct lists its members once:
//   static auto jsonFields() { return std::tuple{jsonField("name", &T::name), ...}; }
// Every listed key is required and must hold exactly the member's JSON type (a string for texts
// and enumerations, a number for doubles, an array for lists, an object for nested records);
// keys not listed are ignored. Only std::optional members accept a missing key or null.

namespace quillory {

template <class T, class M>
struct JsonField {
    const char* key;
    M T::*member;
};

template <class T, class M>
constexpr JsonField<T, M> jsonField(const char* key, M T::*member) {
    return {key, member};
}

template <class T>
concept JsonRecord = requires {
    T::jsonFields();
};

namespace json_detail {

bool decodeValue(const QJsonValue& value, QString& out);
bool decodeValue(const QJsonValue& value, double& out);
bool decodeValue(const QJsonValue& value, bool& out);
template <RawEnum E>
bool decodeValue(const QJsonValue& value, E& out);
template <class T>
bool decodeValue(const QJsonValue& value, std::optional<T>& out);
template <class T>
bool decodeValue(const QJsonValue& value, QList<T>& out);
template <JsonRecord T>
bool decodeValue(const QJsonValue& value, T& out);

inline bool decodeValue(const QJsonValue& value, QString& out) {
    if (!value.isString()) return false;
    out = value.toString();
    return true;
}

inline bool decodeValue(const QJsonValue& value, double& out) {
    if (!value.isDouble()) return false;
    out = value.toDouble();
    return true;
}

inline bool decodeValue(const QJsonValue& value, bool& out) {
    if (!value.isBool()) return false;
    out = value.toBool();
    return true;
}

template <RawEnum E>
bool decodeValue(const QJsonValue& value, E& out) {
    if (!value.isString()) return false;
    const std::optional<E> decoded = fromRaw<E>(value.toString());
    if (!decoded) return false;
    out = *decoded;
    return true;
}

template <class T>
bool decodeValue(const QJsonValue& value, std::optional<T>& out) {
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    T decoded{};
    if (!decodeValue(value, decoded)) return false;
    out = std::move(decoded);
    return true;
}

template <class T>
bool decodeValue(const QJsonValue& value, QList<T>& out) {
    if (!value.isArray()) return false;
    const QJsonArray array = value.toArray();
    QList<T> decoded;
    decoded.reserve(array.size());
    for (const QJsonValue& element : array) {
        T item{};
        if (!decodeValue(element, item)) return false;
        decoded.append(std::move(item));
    }
    out = std::move(decoded);
    return true;
}

template <JsonRecord T>
bool decodeValue(const QJsonValue& value, T& out) {
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    return std::apply(
        [&](const auto&... field) {
            return (decodeValue(object.value(QLatin1String(field.key)), out.*(field.member)) && ...);
        },
        T::jsonFields());
}

}  // namespace json_detail

// The record held by `value`, or nullopt when any member is missing or of another type.
template <JsonRecord T>
std::optional<T> decodeJson(const QJsonValue& value) {
    T record{};
    if (!json_detail::decodeValue(value, record)) return std::nullopt;
    return record;
}

}  // namespace quillory
