/*
 * Sends a prompt to DeepSeek's chat completions endpoint and reads the reply with
 * chatCompletionText(), as its JSON has the OpenAI shape.
 */
#include "Services/AI/DeepSeekClient.h"

#include "Services/AI/OpenAIClient.h"

namespace quillory {

DeepSeekClient::DeepSeekClient(NetworkAccess network, QUrl baseUrl, std::chrono::milliseconds timeout)
    : ProviderClient(std::move(network), std::move(baseUrl), timeout) {}

QFuture<QString> DeepSeekClient::send(const QString& prompt, const QString& model, const QString& key) const {
    // Streaming is turned off because the continuation expects the complete reply as one JSON
    // value, not a series of pieces.
    QJsonObject body{{QStringLiteral("model"), model},
                     {QStringLiteral("messages"), userMessages(prompt)},
                     {QStringLiteral("stream"), false}};
    return post({QStringLiteral("/chat/completions"), bearerJsonHeaders(key), std::move(body),
                 QStringLiteral("Unknown info"), key})
        .then([](const QJsonValue& reply) {
            return loggedReply(chatCompletionText(reply), QStringLiteral("✅ DeepSeek response: "));
        });
}

}  // namespace quillory
