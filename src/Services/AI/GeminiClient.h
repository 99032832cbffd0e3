#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Services/AI/ProviderClient.h"

namespace quillory {

struct GeminiGenerationConfig {
    std::optional<double> temperature;
    std::optional<double> topP;
    std::optional<int> topK;
    std::optional<int> maxOutputTokens;
};

struct GeminiSafetySetting {
    QString category;   // e.g. "HARM_CATEGORY_HARASSMENT"
    QString threshold;  // e.g. "BLOCK_MEDIUM_AND_ABOVE"
};

struct GeminiRequestOptions {
    std::chrono::milliseconds timeout = std::chrono::seconds(300);
    QString apiVersion = QStringLiteral("v1beta");
};

// A small client for Google's generative-language REST API (models/<model>:generateContent).
// Like a model object of Google's own client libraries, it is built for one model and key with
// fixed settings; rebuild it to change any of them.
class GeminiClient : public ProviderClient {
  public:
    using GenerationConfig = GeminiGenerationConfig;
    using SafetySetting = GeminiSafetySetting;
    using RequestOptions = GeminiRequestOptions;

    static QUrl defaultBaseUrl() { return QUrl(QStringLiteral("https://generativelanguage.googleapis.com")); }

    GeminiClient(NetworkAccess network, QString modelName, QString apiKey, GenerationConfig generationConfig,
                 QList<SafetySetting> safetySettings, RequestOptions requestOptions = {},
                 QUrl baseUrl = defaultBaseUrl());

    const QString& modelName() const { return modelName_; }

    // Sends the prompt as the only content. The future holds the text parts of the first candidate
    // joined together, or nullopt when the reply has no text (no candidate, or a blocked prompt).
    QFuture<std::optional<QString>> generateContent(const QString& prompt) const;

  private:
    QString modelName_;
    QString apiKey_;
    GenerationConfig generationConfig_;
    QList<SafetySetting> safetySettings_;
    QString apiVersion_;
};

}  // namespace quillory
