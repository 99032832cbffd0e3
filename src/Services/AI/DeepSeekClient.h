#pragma once

#include "Services/AI/ProviderClient.h"

namespace quillory {

// DeepSeek chat completions (the OpenAI reply shape): one user turn, not streamed, no token limit.
class DeepSeekClient : public ProviderClient {
  public:
    explicit DeepSeekClient(NetworkAccess network,
                            QUrl baseUrl = QUrl(QStringLiteral("https://api.deepseek.com")),
                            std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // The text of the first choice, unchanged. Fails with AIError::emptyResponse when there is none.
    QFuture<QString> send(const QString& prompt, const QString& model, const QString& key) const;
};

}  // namespace quillory
