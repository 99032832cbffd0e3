#pragma once

#include <QFuture>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/OutlineItem.h"
#include "Services/AI/AIConfiguration.h"
#include "Services/AI/AIError.h"
#include "Services/AI/AIMode.h"
#include "Services/AI/AIReplyParsing.h"
#include "Services/AI/AIReplyRecords.h"
#include "Services/AI/AnthropicClient.h"
#include "Services/AI/AppContext.h"
#include "Services/AI/DeepSeekClient.h"
#include "Services/AI/GeminiClient.h"
#include "Services/AI/OpenAIClient.h"
#include "Services/AI/WritingAssistanceRequest.h"

namespace quillory {

class AICustomizerManager;

// Where the service sends its requests and how long it waits; tests point it at a local server.
struct AIEndpoints {
    QUrl gemini = GeminiClient::defaultBaseUrl();
    QUrl anthropic = QUrl(QStringLiteral("https://api.anthropic.com"));
    QUrl openAI = QUrl(QStringLiteral("https://api.openai.com"));
    QUrl deepSeek = QUrl(QStringLiteral("https://api.deepseek.com"));
    std::chrono::milliseconds webTimeout = std::chrono::seconds(60);
    std::chrono::milliseconds geminiTimeout = std::chrono::seconds(300);
};

// The one gateway to the AI services: sends each prompt to the selected provider as one
// non-streaming request and hands back the reply text. Lives on the GUI thread; every operation
// returns at once with a future, and callers chain `.then(context, …)` / `.onFailed(context, …)`.
// Failures arrive as exceptions: AIError, ReplyFormatError (a 200 reply of the wrong shape) or
// TransportError (no answer at all).
class AIService : public QObject {
    Q_OBJECT

  public:
    using ContinuityIssue = AIReplies::ContinuityIssue;
    using ContinuityAnalysisResponse = AIReplies::ContinuityAnalysisResponse;
    using CharacterDossierResponse = AIReplies::CharacterDossierResponse;
    using VoiceAnalysisResponse = AIReplies::VoiceAnalysisResponse;
    using RewriteFeedbackResponse = AIReplies::RewriteFeedbackResponse;
    using OutlineGenerationResponse = AIReplies::OutlineGenerationResponse;
    using IdeasResponse = AIReplies::IdeasResponse;
    using ChatMessage = AIReplies::ChatMessage;

    // The observable members, as named by `changed`.
    enum class Field { isProcessing, lastError };

    // The process-wide service over AIConfiguration::shared() and AICustomizerManager::shared(),
    // created on first use and never released.
    static AIService& shared();

    AIService(AIConfiguration& config, AICustomizerManager& customizer, AIEndpoints endpoints = {},
              QObject* parent = nullptr);

    // Set and cleared by the AI operations, never by the dispatch itself.
    bool isProcessing() const { return isProcessing_; }
    void setIsProcessing(bool processing);
    const std::optional<QString>& lastError() const { return lastError_; }
    void setLastError(const std::optional<QString>& error);

    // Rebuilds the Gemini client from the configuration, or clears it when another provider is
    // selected or Gemini has no key. Runs by itself whenever the configuration's provider, Gemini key
    // or Gemini model changes.
    void initializeModel();
    // Selects and stores the Gemini model; the client follows.
    void updateModel(AIConfiguration::GeminiModel model);

    // Sends the prompt to the selected provider and settles with the reply text, unchanged. Fails
    // with AIError::notConfigured before any request when the provider has no key (for Gemini: when
    // no client is built), with AIError::emptyResponse when the reply has no text. Never retried.
    QFuture<QString> generate(const QString& prompt);

    // generate(), then the reply decoded as T (see parseJSON).
    template <JsonRecord T>
    QFuture<T> generateJSON(const QString& prompt) {
        return generate(prompt).then([](const QString& reply) { return parseJSON<T>(reply); });
    }

    // The reply decoded as T: the whole text, else a fenced block, else the first "{" to the last "}".
    // Throws AIError::invalidResponse.
    template <JsonRecord T>
    static T parseJSON(const QString& reply) {
        return quillory::parseJSON<T>(reply);
    }

    AIConfiguration& config() const { return *config_; }
    AICustomizerManager& customizer() const { return *customizer_; }

    // --- Story records, analysis and writing assistance ---
    // Texts of a stored scene may be passed as stored (plain or encoded): prompts get the plain text.

    using LocationResponse = AIReplies::LocationResponse;

    using WritingAssistanceRequest = AIRequests::WritingAssistanceRequest;

    // A location invented from the user's idea. While it runs isProcessing is set; any failure is
    // kept in lastError and fails as AIError::apiError carrying that text.
    QFuture<LocationResponse> generateLocation(const QString& prompt);
    // A character invented from the user's idea; runs and fails like generateLocation.
    QFuture<CharacterDossierResponse> generateCharacterDossier(const QString& prompt);

    // Contradictions between the text and the character and location records, in the reply's order.
    // A failed request or an unreadable reply is logged ("Continuity Parse Error: …") and fails: an
    // empty list always means the check ran and found nothing.
    QFuture<QList<ContinuityIssue>> analyzeContinuity(const QString& text, const QList<Character>& characters,
                                                      const QList<Location>& locations);
    // A Markdown critique of the chapter, as the model wrote it. A failed request fails.
    QFuture<QString> critiqueChapter(const QString& content);
    // The revised draft judged against the original; `context` may be empty. Sets isProcessing while it
    // runs; errors of the request and of the reply pass on unchanged.
    QFuture<RewriteFeedbackResponse> analyzeRewrite(const QString& sceneTitle, const QString& original,
                                                    const QString& revised, const QString& context);
    // How the character speaks, from the sample, else from dialogue found in `context` (its first
    // 30,000 characters), else from the traits alone. Runs and fails like generateLocation.
    QFuture<VoiceAnalysisResponse> analyzeCharacterVoice(const Character& character,
                                                         const QString& dialogueSample,
                                                         const QString& context);

    // Feedback of the requested kind, with the response-style settings of the moment in front of the
    // prompt; the reply comes back untrimmed. Sets isProcessing while it runs; any failure is kept in
    // lastError as "API Error: …" and fails as AIError::apiError carrying that text.
    QFuture<QString> provideWritingAssistance(const WritingAssistanceRequest& request);
    // The text rewritten by the instruction, trimmed; errors of the request pass on unchanged.
    QFuture<QString> refineText(const QString& text, const QString& instruction);
    // A short passage written from the prompt, trimmed; errors of the request pass on unchanged.
    QFuture<QString> expandText(const QString& prompt);

    // --- Plot, dialogue, outline, chat and drafting ---
    // Each raises isProcessing while its request runs and lowers it on every way out.

    using AppContext = AIRequests::AppContext;

    // Five ideas for what could happen next, from the end of the story so far (the last 100,000
    // characters). A reply that is not the JSON asked for yields its lines of more than 20
    // characters. Fails with the request's error.
    QFuture<QStringList> generatePlotIdeas(const QString& fullContext, const QList<Character>& characters,
                                           const QString& genre);
    // A script-format dialogue between the characters, trimmed. Fails with the request's error.
    QFuture<QString> generateDialogue(const QList<Character>& characters, const QString& context,
                                      const QString& topic);
    // The outline items the model reads in the text (its first 150,000 characters). Fails with the
    // request's error or AIError::invalidResponse.
    QFuture<QList<OutlineGenerationResponse::GeneratedItem>> generateOutline(const QString& text);
    // Scene pitches bridging two plot-board cards. Never fails: a failure gives a fixed text.
    QFuture<QString> fillGap(const OutlineItem& cardA, const OutlineItem& cardB,
                             const QList<Character>& characters);
    // A Markdown critique of the board's pacing, items in board order. Never fails; an empty board
    // is answered without a request and without touching isProcessing.
    QFuture<QString> analyzePacing(const QList<OutlineItem>& items);
    // Ideas for one beat, seen against the first ten items of the board. Never fails.
    QFuture<QString> brainstormBeat(const OutlineItem& item, const QList<OutlineItem>& allItems,
                                    const QList<Character>& characters);

    // The assistant's next turn in the conversation (the writer's newest turn last), as received.
    // Fails with the request's error.
    QFuture<QString> chatWithAssistant(const QList<ChatMessage>& history, const AppContext& context);
    // The next chapter of the manuscript, as received. Fails with the request's error.
    QFuture<QString> draftChapter(const QString& priorContext, const QString& blueprintText,
                                  const QString& customPrompt);

  Q_SIGNALS:
    void changed(quillory::AIService::Field field);

  private:
    QFuture<QString> callGemini(const QString& prompt);

    bool isProcessing_ = false;
    std::optional<QString> lastError_;
    AIConfiguration* config_;
    AICustomizerManager* customizer_;
    AIEndpoints endpoints_;
    // Made by the first request: building one loads the network's plugins.
    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkAccessManager& network();
    NetworkAccess lazyNetwork();
    std::optional<GeminiClient> geminiModel_;
    OpenAIClient openAI_;
    DeepSeekClient deepSeek_;
    AnthropicClient anthropic_;
};

}  // namespace quillory
