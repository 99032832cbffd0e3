/*
 * Sends a prompt to Anthropic's messages endpoint and picks the answer out of the reply's content
 * blocks. send() prepares the body and headers and leaves the request to post(); its continuation
 * reads the JSON with messageText(). An exception thrown there reaches the caller as a failed
 * future.
 */
#include "Services/AI/AnthropicClient.h"

#include "Services/AI/AIError.h"
#include "Services/AI/JsonRecord.h"

namespace quillory {

namespace {

struct AnthropicResponse {
    struct Block {
        QString type;
        // Not optional, so one block without this field makes the decoding of the whole reply
        // fail.
        QString text;
        static auto jsonFields() {
            return std::tuple{jsonField("type", &Block::type), jsonField("text", &Block::text)};
        }
    };
    QList<Block> content;
    static auto jsonFields() { return std::tuple{jsonField("content", &AnthropicResponse::content)}; }
};

std::optional<QString> messageText(const QJsonValue& reply) {
    const std::optional<AnthropicResponse> decoded = decodeJson<AnthropicResponse>(reply);
    if (!decoded) throw ReplyFormatError();
    // The first match wins: text blocks "A" and "B" give "A", and nothing is joined.
    for (const AnthropicResponse::Block& block : decoded->content)
        if (block.type == u"text") return block.text;
    return std::nullopt;
}

}  // namespace

AnthropicClient::AnthropicClient(NetworkAccess network, QUrl baseUrl, std::chrono::milliseconds timeout)
    : ProviderClient(std::move(network), std::move(baseUrl), timeout) {}

QFuture<QString> AnthropicClient::send(const QString& prompt, const QString& model,
                                       const QString& key) const {
    // The messages API requires max_tokens, so it cannot simply be dropped from the body.
    QJsonObject body{{QStringLiteral("model"), model},
                     {QStringLiteral("max_tokens"), 8192},
                     {QStringLiteral("messages"), userMessages(prompt)}};
    HttpHeaders headers{{"x-api-key", key.toUtf8()},
                        {"anthropic-version", "2023-06-01"},
                        {"content-type", "application/json"}};
    return post({QStringLiteral("/v1/messages"), std::move(headers), std::move(body),
                 QStringLiteral("Unknown error"), key})
        .then([](const QJsonValue& reply) {
            return loggedReply(messageText(reply), QStringLiteral("✅ Anthropic response: "));
        });
}

}  // namespace quillory
