#pragma once

#include "Services/AI/ProviderClient.h"

namespace quillory {

// OpenAI chat completions: one user turn, temperature 0.7, at most 8192 output tokens.
class OpenAIClient : public ProviderClient {
  public:
    explicit OpenAIClient(NetworkAccess network,
                          QUrl baseUrl = QUrl(QStringLiteral("https://api.openai.com")),
                          std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The text of the first choice, unchanged. Fails with AIError::emptyResponse when there is none.
    QFuture<QString> send(const QString& prompt, const QString& model, const QString& key) const;
};

// The text of an OpenAI-style chat-completion reply: the first choice's message content, if any.
// Throws ReplyFormatError when the reply does not have that shape.
std::optional<QString> chatCompletionText(const QJsonValue& reply);

// "Authorization: Bearer <key>" and the JSON content type.
HttpHeaders bearerJsonHeaders(const QString& key);

}  // namespace quillory
