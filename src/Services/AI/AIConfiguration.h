#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

#include "Models/Enumerations.h"
#include "Platform/KeychainStore.h"

namespace quillory {

// The chosen AI service and models (user defaults) and the four API keys (the keyring). Screens
// observe it through `changed`, which is emitted after every assignment of an observable member,
// also when the value stays the same.
class AIConfiguration : public QObject {
    Q_OBJECT

  public:
    enum class AIProvider { google, anthropic, openai, deepseek };
    enum class GeminiModel {
        pro31Preview,
        flash36,
        flash35,
        flash35Lite,
        flash31Lite,
        pro25,
        flash25,
        flash25Lite
    };
    enum class AnthropicModel { fable5, opus5, sonnet5, haiku45 };
    enum class OpenAIModel { sol, terra, luna };
    enum class DeepSeekModel { reasoner, chat };

    // The observable members, as named by `changed`.
    enum class Field {
        selectedProvider,
        geminiAPIKey,
        selectedModel,
        anthropicAPIKey,
        selectedAnthropicModel,
        openaiAPIKey,
        selectedOpenAIModel,
        deepseekAPIKey,
        selectedDeepseekModel,
        isConfigured,
        lastKeyError,
    };

    static inline const QString geminiKeychainService = QStringLiteral("com.quillory.gemini");
    static inline const QString anthropicKeychainService = QStringLiteral("com.quillory.anthropic");
    static inline const QString openaiKeychainService = QStringLiteral("com.quillory.openai");
    static inline const QString deepseekKeychainService = QStringLiteral("com.quillory.deepseek");
    static inline const QString keychainAccount = QStringLiteral("api-key");
    static inline const QString providerDefaultsKey = QStringLiteral("selectedAIProvider");
    static inline const QString geminiModelDefaultsKey = QStringLiteral("selectedGeminiModel");
    static inline const QString anthropicModelDefaultsKey = QStringLiteral("selectedAnthropicModel");
    static inline const QString openaiModelDefaultsKey = QStringLiteral("selectedOpenAIModel");
    static inline const QString deepseekModelDefaultsKey = QStringLiteral("selectedDeepSeekModel");

    // When the keys are read: at construction (loadConfiguration), or only by readKeysInBackground().
    enum class KeyReading { now, inBackground };

    // Starts from the initial values and loads at once from the user defaults, `store` and the
    // environment.
    explicit AIConfiguration(std::shared_ptr<KeychainStore> store, QObject* parent = nullptr);
    // With KeyReading::inBackground, loads the provider and models only; the keys stay empty until
    // readKeysInBackground() has them.
    AIConfiguration(std::shared_ptr<KeychainStore> store, KeyReading keys, QObject* parent = nullptr);

    // The process-wide instance, created on first use and never released, its keys read in the
    // background (the application starts that after the main window's first paint). It uses the
    // store given to setSharedKeychainStore beforehand (tests), else the desktop keyring.
    static AIConfiguration& shared();
    static void setSharedKeychainStore(std::shared_ptr<KeychainStore> store);

    void loadConfiguration();
    // Starts reading the four keys without waiting for the keyring, once; nothing when they were read
    // already. Each key is assigned when its answer comes (the environment as in loadConfiguration)
    // and isConfigured is recomputed and announced with it. A key assigned meanwhile (typed in
    // the settings) is not replaced by the late answer.
    void readKeysInBackground();
    // Writes the provider and the four models to the user defaults (not while loading), then
    // recomputes isConfigured.
    void saveConfiguration();

    AIProvider selectedProvider() const { return selectedProvider_; }
    GeminiModel selectedModel() const { return selectedModel_; }
    AnthropicModel selectedAnthropicModel() const { return selectedAnthropicModel_; }
    OpenAIModel selectedOpenAIModel() const { return selectedOpenAIModel_; }
    DeepSeekModel selectedDeepseekModel() const { return selectedDeepseekModel_; }
    // Each also saves the configuration; the provider first recomputes isConfigured.
    void setSelectedProvider(AIProvider provider);
    void setSelectedModel(GeminiModel model);
    void setSelectedAnthropicModel(AnthropicModel model);
    void setSelectedOpenAIModel(OpenAIModel model);
    void setSelectedDeepseekModel(DeepSeekModel model);
    void updateModel(GeminiModel model) { setSelectedModel(model); }

    const QString& geminiAPIKey() const { return geminiAPIKey_; }
    const QString& anthropicAPIKey() const { return anthropicAPIKey_; }
    const QString& openaiAPIKey() const { return openaiAPIKey_; }
    const QString& deepseekAPIKey() const { return deepseekAPIKey_; }
    const QString& apiKey(AIProvider provider) const;
    // In memory only: neither stored nor reflected in isConfigured until the next save. A key
    // that could break a request header is refused (false) and the field keeps its value.
    bool setGeminiAPIKey(const QString& key) { return setAPIKey(AIProvider::google, key); }
    bool setAnthropicAPIKey(const QString& key) { return setAPIKey(AIProvider::anthropic, key); }
    bool setOpenAIAPIKey(const QString& key) { return setAPIKey(AIProvider::openai, key); }
    bool setDeepSeekAPIKey(const QString& key) { return setAPIKey(AIProvider::deepseek, key); }
    bool setAPIKey(AIProvider provider, const QString& key);

    bool isConfigured() const { return isConfigured_; }
    bool isGeminiConfigured() const { return !geminiAPIKey_.isEmpty(); }
    bool isAnthropicConfigured() const { return !anthropicAPIKey_.isEmpty(); }
    bool isOpenAIConfigured() const { return !openaiAPIKey_.isEmpty(); }
    bool isDeepSeekConfigured() const { return !deepseekAPIKey_.isEmpty(); }

    // Sets the key, stores it in the keyring and saves the configuration. False when the key was
    // refused (nothing changes) or the keyring failed (the key serves this run only); the reason is
    // in lastKeyError.
    bool updateGeminiKey(const QString& key) { return updateKey(AIProvider::google, key); }
    bool updateAnthropicKey(const QString& key) { return updateKey(AIProvider::anthropic, key); }
    bool updateOpenAIKey(const QString& key) { return updateKey(AIProvider::openai, key); }
    bool updateDeepSeekKey(const QString& key) { return updateKey(AIProvider::deepseek, key); }
    bool updateKey(AIProvider provider, const QString& key);

    // Removes the keyring item and empties the key; provider and models stay. False when the
    // keyring failed (the item may still be there); the reason is in lastKeyError.
    bool deleteGeminiKey() { return deleteKey(AIProvider::google); }
    bool deleteAnthropicKey() { return deleteKey(AIProvider::anthropic); }
    bool deleteOpenAIKey() { return deleteKey(AIProvider::openai); }
    bool deleteDeepSeekKey() { return deleteKey(AIProvider::deepseek); }
    bool deleteKey(AIProvider provider);

    // Why the last keyring call or key assignment failed, for the settings screen; empty after a
    // success. Never contains a key.
    const QString& lastKeyError() const { return lastKeyError_; }

    static QString keychainService(AIProvider provider);
    // False for a key holding a line break or another control character.
    static bool isAcceptableKey(const QString& key);

  Q_SIGNALS:
    void changed(quillory::AIConfiguration::Field field);

  private:
    QString& keyField(AIProvider provider);
    void assignKey(AIProvider provider, const QString& key);
    void loadKey(AIProvider provider);
    void applyStoredKey(AIProvider provider, const KeychainReadResult& stored);
    enum class ReadKeys { no, yes };
    void load(ReadKeys readKeys);
    template <class M>
    void loadModel(const QString& defaultsKey, const QString& label, M& model, Field field);
    void updateConfiguredState();
    void setLastKeyError(const QString& error);

    std::shared_ptr<KeychainStore> store_;
    AIProvider selectedProvider_ = AIProvider::google;
    QString geminiAPIKey_;
    GeminiModel selectedModel_ = GeminiModel::flash36;
    QString anthropicAPIKey_;
    AnthropicModel selectedAnthropicModel_ = AnthropicModel::sonnet5;
    QString openaiAPIKey_;
    OpenAIModel selectedOpenAIModel_ = OpenAIModel::terra;
    QString deepseekAPIKey_;
    DeepSeekModel selectedDeepseekModel_ = DeepSeekModel::reasoner;
    bool isConfigured_ = false;
    bool isLoading_ = false;
    QString lastKeyError_;
    bool keysRequested_ = false;
    QSet<AIProvider> keysBeingRead_;
};

QUILLORY_RAW_ENUM(AIConfiguration::AIProvider, {AIConfiguration::AIProvider::google, "google"},
                  {AIConfiguration::AIProvider::anthropic, "anthropic"},
                  {AIConfiguration::AIProvider::openai, "openai"},
                  {AIConfiguration::AIProvider::deepseek, "deepseek"});

QUILLORY_RAW_ENUM(AIConfiguration::GeminiModel,
                  {AIConfiguration::GeminiModel::pro31Preview, "gemini-3.1-pro-preview"},
                  {AIConfiguration::GeminiModel::flash36, "gemini-3.6-flash"},
                  {AIConfiguration::GeminiModel::flash35, "gemini-3.5-flash"},
                  {AIConfiguration::GeminiModel::flash35Lite, "gemini-3.5-flash-lite"},
                  {AIConfiguration::GeminiModel::flash31Lite, "gemini-3.1-flash-lite"},
                  {AIConfiguration::GeminiModel::pro25, "gemini-2.5-pro"},
                  {AIConfiguration::GeminiModel::flash25, "gemini-2.5-flash"},
                  {AIConfiguration::GeminiModel::flash25Lite, "gemini-2.5-flash-lite"});

QUILLORY_RAW_ENUM(AIConfiguration::AnthropicModel,
                  {AIConfiguration::AnthropicModel::fable5, "claude-fable-5"},
                  {AIConfiguration::AnthropicModel::opus5, "claude-opus-5"},
                  {AIConfiguration::AnthropicModel::sonnet5, "claude-sonnet-5"},
                  {AIConfiguration::AnthropicModel::haiku45, "claude-haiku-4-5-20251001"});

QUILLORY_RAW_ENUM(AIConfiguration::OpenAIModel, {AIConfiguration::OpenAIModel::sol, "gpt-5.6-sol"},
                  {AIConfiguration::OpenAIModel::terra, "gpt-5.6-terra"},
                  {AIConfiguration::OpenAIModel::luna, "gpt-5.6-luna"});

QUILLORY_RAW_ENUM(AIConfiguration::DeepSeekModel,
                  {AIConfiguration::DeepSeekModel::reasoner, "deepseek-reasoner"},
                  {AIConfiguration::DeepSeekModel::chat, "deepseek-chat"});

QString displayName(AIConfiguration::AIProvider provider);
QString displayName(AIConfiguration::GeminiModel model);
QString displayName(AIConfiguration::AnthropicModel model);
QString displayName(AIConfiguration::OpenAIModel model);
QString displayName(AIConfiguration::DeepSeekModel model);
QString description(AIConfiguration::GeminiModel model);
QString description(AIConfiguration::AnthropicModel model);
QString description(AIConfiguration::OpenAIModel model);
QString description(AIConfiguration::DeepSeekModel model);

}  // namespace quillory
