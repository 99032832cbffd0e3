/*
 * Sends a prompt to Gemini's generateContent method and joins the text parts of the first
 * candidate. Model, key and generation settings are fixed when the client is built, so a change of
 * any of them needs a new client. generateContent() builds the body from the settings that are
 * present, and candidateText() reduces the reply to a text or to nothing.
 */
#include "Services/AI/GeminiClient.h"

#include "Services/AI/AIError.h"
#include "Services/AI/JsonRecord.h"

namespace quillory {

namespace {

// Every member optional: a blocked prompt comes back without candidates, a stopped candidate
// without content.
struct GenerateContentResponse {
    struct Fragment {
        std::optional<QString> text;
        std::optional<bool> thought;
        static auto jsonFields() {
            return std::tuple{jsonField("text", &Fragment::text), jsonField("thought", &Fragment::thought)};
        }
    };
    struct Content {
        std::optional<QList<Fragment>> parts;
        static auto jsonFields() { return std::tuple{jsonField("parts", &Content::parts)}; }
    };
    struct Candidate {
        std::optional<Content> content;
        static auto jsonFields() { return std::tuple{jsonField("content", &Candidate::content)}; }
    };
    std::optional<QList<Candidate>> candidates;
    static auto jsonFields() {
        return std::tuple{jsonField("candidates", &GenerateContentResponse::candidates)};
    }
};

// Separates two outcomes: a reply of the wrong shape throws, while a well-formed reply without an
// answer gives nullopt.
std::optional<QString> candidateText(const QJsonValue& reply) {
    const std::optional<GenerateContentResponse> decoded = decodeJson<GenerateContentResponse>(reply);
    if (!decoded) throw ReplyFormatError();
    // The emptiness test must come before first(), which may not be called on an empty list.
    if (!decoded->candidates || decoded->candidates->isEmpty()) return std::nullopt;
    const auto& content = decoded->candidates->first().content;
    if (!content || !content->parts) return std::nullopt;
    // Starts absent, not empty, so a reply with no usable part can be told from one whose text is
    // empty.
    std::optional<QString> text;
    for (const auto& part : *content->parts) {
        // Thought summaries are the model's notes, not its answer.
        if (!part.text || part.thought.value_or(false)) continue;
        // Parts "Once " and "upon" with a thought between them give "Once upon"; no separator is
        // added.
        text = text.value_or(QString()) + *part.text;
    }
    return text;
}

}  // namespace

GeminiClient::GeminiClient(NetworkAccess network, QString modelName, QString apiKey,
                           GenerationConfig generationConfig, QList<SafetySetting> safetySettings,
                           RequestOptions requestOptions, QUrl baseUrl)
    : ProviderClient(std::move(network), std::move(baseUrl), requestOptions.timeout),
      modelName_(std::move(modelName)),
      apiKey_(std::move(apiKey)),
      generationConfig_(generationConfig),
      safetySettings_(std::move(safetySettings)),
      apiVersion_(std::move(requestOptions.apiVersion)) {}

QFuture<std::optional<QString>> GeminiClient::generateContent(const QString& prompt) const {
    QJsonObject generation;
    // Options that are not set are left out of the body, which leaves the choice to the service.
    if (generationConfig_.temperature) generation.insert(u"temperature", *generationConfig_.temperature);
    if (generationConfig_.topP) generation.insert(u"topP", *generationConfig_.topP);
    if (generationConfig_.topK) generation.insert(u"topK", *generationConfig_.topK);
    if (generationConfig_.maxOutputTokens)
        generation.insert(u"maxOutputTokens", *generationConfig_.maxOutputTokens);

    QJsonArray safety;
    for (const SafetySetting& setting : safetySettings_)
        safety.append(QJsonObject{{QStringLiteral("category"), setting.category},
                                  {QStringLiteral("threshold"), setting.threshold}});

    const QJsonObject userText{{QStringLiteral("text"), prompt}};
    QJsonObject body{{QStringLiteral("contents"),
                      QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                             {QStringLiteral("parts"), QJsonArray{userText}}}}}};
    // With no option set, the whole section is omitted instead of being sent as an empty object.
    if (!generation.isEmpty()) body.insert(u"generationConfig", generation);
    if (!safety.isEmpty()) body.insert(u"safetySettings", safety);

    // The key goes in a header: URLs end up in proxy logs and error texts.
    HttpHeaders headers{{"x-goog-api-key", apiKey_.toUtf8()}, {"Content-Type", "application/json"}};
    // With version "v1beta" the path starts "/v1beta/models/", followed by the model name and
    // ":generateContent".
    const QString path =
        u'/' + apiVersion_ + QStringLiteral("/models/") + modelName_ + QStringLiteral(":generateContent");
    // An absent text is passed on as nullopt, not as an error; AIService::callGemini() turns it
    // into AIError::emptyResponse.
    return post({path, std::move(headers), std::move(body), QStringLiteral("Unknown error"), apiKey_})
        .then([](const QJsonValue& reply) { return candidateText(reply); });
}

}  // namespace quillory
