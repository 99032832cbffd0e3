/*
 * Builds fake AI replies as compact JSON: the three reply functions nest the text where their
 * provider puts it and pass the object to compactJson.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// 200 bodies in each provider's shape, carrying one reply text.
namespace quillory::test {

inline QByteArray compactJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The text lands at choices[0].message.content. QJsonDocument escapes quotes and line breaks, so
// callers pass it raw.
inline QByteArray chatCompletionReply(const QString& text) {
    return compactJson({{"choices", QJsonArray{QJsonObject{{"message", QJsonObject{{"content", text}}}}}}});
}

inline QByteArray anthropicReply(const QString& text) {
    return compactJson({{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}});
}

inline QByteArray geminiReply(const QString& text) {
    const QJsonObject content{{"role", "model"}, {"parts", QJsonArray{QJsonObject{{"text", text}}}}};
    return compactJson(
        {{"candidates", QJsonArray{QJsonObject{{"content", content}, {"finishReason", "STOP"}}}}});
}

}  // namespace quillory::test
