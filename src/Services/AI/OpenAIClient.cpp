/*
 * Sends a prompt as an OpenAI-style chat completion and pulls the answer text out of the JSON
 * reply. send() builds the body and hands it to the base class's post(); the reply then passes
 * through chatCompletionText() and loggedReply(). What either throws, like a failed request,
 * reaches the caller through the returned future.
 */
#include "Services/AI/OpenAIClient.h"

#include "Services/AI/AIError.h"
#include "Services/AI/JsonRecord.h"

namespace quillory {

namespace {

struct ChatCompletionResponse {
    struct Message {
        // Optional, so a null or missing content decodes as no text instead of failing the whole
        // reply.
        std::optional<QString> content;
        static auto jsonFields() { return std::tuple{jsonField("content", &Message::content)}; }
    };
    struct Choice {
        Message message;
        static auto jsonFields() { return std::tuple{jsonField("message", &Choice::message)}; }
    };
    QList<Choice> choices;
    static auto jsonFields() { return std::tuple{jsonField("choices", &ChatCompletionResponse::choices)}; }
};

}  // namespace

std::optional<QString> chatCompletionText(const QJsonValue& reply) {
    // Later choices must decode too, though just the first is used; an empty array is valid and
    // yields nullopt.
    const std::optional<ChatCompletionResponse> decoded = decodeJson<ChatCompletionResponse>(reply);
    if (!decoded) throw ReplyFormatError();
    if (decoded->choices.isEmpty()) return std::nullopt;
    return decoded->choices.first().message.content;
}

HttpHeaders bearerJsonHeaders(const QString& key) {
    return {{"Authorization", "Bearer " + key.toUtf8()}, {"Content-Type", "application/json"}};
}

OpenAIClient::OpenAIClient(NetworkAccess network, QUrl baseUrl, std::chrono::milliseconds timeout)
    : ProviderClient(std::move(network), std::move(baseUrl), timeout) {}

QFuture<QString> OpenAIClient::send(const QString& prompt, const QString& model, const QString& key) const {
    QJsonObject body{{QStringLiteral("model"), model},
                     {QStringLiteral("messages"), userMessages(prompt)},
                     {QStringLiteral("temperature"), 0.7},
                     {QStringLiteral("max_tokens"), 8192}};
    // The key goes in twice: in the header, and last so that post() can mask it in error texts.
    return post({QStringLiteral("/v1/chat/completions"), bearerJsonHeaders(key), std::move(body),
                 QStringLiteral("Unknown info"), key})
        .then([](const QJsonValue& reply) {
            return loggedReply(chatCompletionText(reply), QStringLiteral("✅ OpenAI response: "));
        });
}

}  // namespace quillory
