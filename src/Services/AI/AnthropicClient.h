#pragma once

#include "Services/AI/ProviderClient.h"

namespace quillory {

// Anthropic messages API (version 2023-06-01): one user turn, at most 8192 output tokens.
class AnthropicClient : public ProviderClient {
  public:
    explicit AnthropicClient(NetworkAccess network,
                             QUrl baseUrl = QUrl(QStringLiteral("https://api.anthropic.com")),
                             std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The text of the first "text" block, unchanged. Fails with AIError::emptyResponse when there is
    // none, and with ReplyFormatError when any block lacks a text.
    QFuture<QString> send(const QString& prompt, const QString& model, const QString& key) const;
};

}  // namespace quillory
