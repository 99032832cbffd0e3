#pragma once

#include <QJsonArray>
#include <QString>

#include "Support/FakeHttpServer.h"

namespace quillory::test {

// The prompt of the latest request in the chat-completions shape (OpenAI, DeepSeek); "" when none came.
inline QString latestChatPrompt(const FakeHttpServer& server) {
    if (server.requests().isEmpty()) return QString();
    return server.requests()
        .last()
        .json()
        .value("messages")
        .toArray()
        .at(0)
        .toObject()
        .value("content")
        .toString();
}

// The part of `text` between the first `before` and the next `after`; a marker when either is missing.
inline QString textBetween(const QString& text, const QString& before, const QString& after) {
    const qsizetype start = text.indexOf(before);
    if (start < 0) return QStringLiteral("<missing start>");
    const qsizetype end = text.indexOf(after, start + before.size());
    if (end < 0) return QStringLiteral("<missing end>");
    return text.mid(start + before.size(), end - start - before.size());
}

}  // namespace quillory::test
