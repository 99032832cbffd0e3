#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillory::Json {

// Compact JSON with object keys ascending and "/" written as "\/" — the stored form of list,
// map and sub-record columns. Empty containers give "[]" / "{}".
QByteArray encode(const QJsonValue& value);
QString encodeText(const QJsonValue& value);

QJsonArray fromStrings(const QStringList& list);
QJsonArray fromIds(const QList<qint64>& list);
QJsonObject fromMap(const QMap<QString, QString>& map);

// Strict parsing: nullopt when the text is not JSON of the shape asked for.
std::optional<QJsonValue> parse(const QByteArray& bytes);
std::optional<QStringList> parseStrings(const QByteArray& bytes);
std::optional<QList<qint64>> parseIds(const QByteArray& bytes);
std::optional<QMap<QString, QString>> parseMap(const QByteArray& bytes);

// Element conversion used by lenient readers of sub-records.
std::optional<QStringList> toStrings(const QJsonValue& value);
std::optional<QMap<QString, QString>> toMap(const QJsonValue& value);
// A JSON number without a fraction.
std::optional<qint64> toInteger(const QJsonValue& value);

}  // namespace quillory::Json
