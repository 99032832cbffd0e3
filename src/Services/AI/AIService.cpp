/*
 * Routes each prompt to the provider selected in the configuration and returns the reply as a
 * future. The constructor builds the web clients once and listens for configuration changes,
 * because the Gemini client holds its key and model and must be rebuilt when they change.
 * generate() reads the provider at the time of the call, then goes through send() with a freshly
 * read key and model, or through callGemini() with the prebuilt client. A missing key gives an
 * already failed future, so callers handle it like a failed request.
 */
#include "Services/AI/AIService.h"

#include <QPromise>

#include "Platform/Graphemes.h"
#include "Platform/Log.h"
#include "Services/AI/AICustomizerManager.h"

namespace quillory {

namespace {

// Gives back a future that has already finished with the error. The error is copied into the
// exception pointer, and the future keeps the shared state alive after the local promise is gone.
QFuture<QString> failed(const AIError& error) {
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    promise.setException(std::make_exception_ptr(error));
    promise.finish();
    return future;
}

// Logs the prompt's length, not its text, so the manuscript stays out of this line.
void logRequest(const QString& provider, const QString& model, const QString& prompt) {
    Log::line(QStringLiteral("🤖 ") + provider + QStringLiteral(" [") + model + QStringLiteral("] — ") +
              QString::number(Graphemes::count(prompt)) + QStringLiteral(" chars"));
}

// The web providers read key and model afresh for every request.
template <class Client>
QFuture<QString> send(const Client& client, const QString& provider, const QString& model, const QString& key,
                      const QString& prompt) {
    // Tested before logging, so a provider without a key leaves neither a request line in the log
    // nor any network traffic.
    if (key.isEmpty()) return failed(AIError::notConfigured());
    logRequest(provider, model, prompt);
    return client.send(prompt, model, key);
}

}  // namespace

AIService& AIService::shared() {
    // A static local is initialised once, even if first calls coincide. As the object is never
    // deleted, its destructor does not run during program exit.
    static AIService* const instance =
        new AIService(AIConfiguration::shared(), AICustomizerManager::shared());
    return *instance;
}

// Members are initialised in the order of their declaration: endpoints_ must stay ahead of the
// clients, which read it after the parameter has been moved from. network_ is also declared before
// the clients, so it is destroyed after them.
AIService::AIService(AIConfiguration& config, AICustomizerManager& customizer, AIEndpoints endpoints,
                     QObject* parent)
    : QObject(parent),
      config_(&config),
      customizer_(&customizer),
      endpoints_(std::move(endpoints)),
      openAI_(lazyNetwork(), endpoints_.openAI, endpoints_.webTimeout),
      deepSeek_(lazyNetwork(), endpoints_.deepSeek, endpoints_.webTimeout),
      anthropic_(lazyNetwork(), endpoints_.anthropic, endpoints_.webTimeout) {
    // The signal reports only later changes, so the first build has to be made by hand.
    initializeModel();
    // Whoever changes the configuration (the settings screen, a key read late) need not know the
    // service: the Gemini client follows what it is built from.
    connect(config_, &AIConfiguration::changed, this, [this](AIConfiguration::Field field) {
        using F = AIConfiguration::Field;
        // Other fields need no rebuild, since the web providers' keys and models are read for each
        // request.
        if (field == F::selectedProvider || field == F::geminiAPIKey || field == F::selectedModel)
            initializeModel();
    });
}

// There is no lock here; creating the manager on demand relies on the service being used from a
// single thread.
QNetworkAccessManager& AIService::network() {
    if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
    return *network_;
}

// The callback captures this service, so a NetworkAccess must not be used after the service is
// gone; the clients holding one are its own members.
NetworkAccess AIService::lazyNetwork() {
    return NetworkAccess([this]() -> QNetworkAccessManager& { return network(); });
}

// The value is stored before the signal goes out, so a slot that reads it back sees the new state.
// The signal is sent even when the value has not changed.
void AIService::setIsProcessing(bool processing) {
    isProcessing_ = processing;
    Q_EMIT changed(Field::isProcessing);
}

void AIService::setLastError(const std::optional<QString>& error) {
    lastError_ = error;
    Q_EMIT changed(Field::lastError);
}

void AIService::initializeModel() {
    // The provider is checked before the key, so the warning about a missing Gemini key is not
    // logged while another provider is selected.
    if (config_->selectedProvider() != AIConfiguration::AIProvider::google) {
        geminiModel_.reset();
        return;
    }
    if (config_->geminiAPIKey().isEmpty()) {
        geminiModel_.reset();
        Log::line(QStringLiteral("⚠️ AI Service: No Gemini API key configured"));
        return;
    }
    Log::line(QStringLiteral("✅ AI Service: Initializing Gemini model ") +
              displayName(config_->selectedModel()));
    const QString threshold = QStringLiteral("BLOCK_MEDIUM_AND_ABOVE");
    // emplace() destroys the previous client before building the new one. The numeric settings are
    // positional and must keep the order of the struct's members.
    geminiModel_.emplace(
        lazyNetwork(), toRaw(config_->selectedModel()), config_->geminiAPIKey(),
        GeminiGenerationConfig{0.7, 0.95, 40, 8192},
        QList<GeminiSafetySetting>{{QStringLiteral("HARM_CATEGORY_HARASSMENT"), threshold},
                                   {QStringLiteral("HARM_CATEGORY_HATE_SPEECH"), threshold},
                                   {QStringLiteral("HARM_CATEGORY_SEXUALLY_EXPLICIT"), threshold},
                                   {QStringLiteral("HARM_CATEGORY_DANGEROUS_CONTENT"), threshold}},
        GeminiRequestOptions{endpoints_.geminiTimeout, QStringLiteral("v1beta")}, endpoints_.gemini);
}

// Writes only to the configuration; the rebuild comes through the connection made in the
// constructor.
void AIService::updateModel(AIConfiguration::GeminiModel model) {
    config_->updateModel(model);
}

QFuture<QString> AIService::generate(const QString& prompt) {
    switch (config_->selectedProvider()) {
        case AIConfiguration::AIProvider::google:
            return callGemini(prompt);
        case AIConfiguration::AIProvider::anthropic:
            return send(anthropic_, QStringLiteral("Anthropic"), toRaw(config_->selectedAnthropicModel()),
                        config_->anthropicAPIKey(), prompt);
        case AIConfiguration::AIProvider::openai:
            return send(openAI_, QStringLiteral("OpenAI"), toRaw(config_->selectedOpenAIModel()),
                        config_->openaiAPIKey(), prompt);
        case AIConfiguration::AIProvider::deepseek:
            return send(deepSeek_, QStringLiteral("DeepSeek"), toRaw(config_->selectedDeepseekModel()),
                        config_->deepseekAPIKey(), prompt);
    }
    // Reached only if the stored provider is none of the values handled above.
    return failed(AIError::notConfigured());
}

QFuture<QString> AIService::callGemini(const QString& prompt) {
    // A missing client covers every reason for not having one, including an empty key.
    if (!geminiModel_) return failed(AIError::notConfigured());
    logRequest(QStringLiteral("Gemini"), toRaw(config_->selectedModel()), prompt);
    // Only an absent text counts as an empty response; a text that is present but has no
    // characters is returned as it is.
    return geminiModel_->generateContent(prompt).then([](const std::optional<QString>& text) {
        if (!text) throw AIError::emptyResponse();
        return *text;
    });
}

}  // namespace quillory

#include "moc_AIService.cpp"
