/*
 * Holds the selected AI provider and, for each provider, a model and an API key. Provider and
 * models are kept in UserDefaults, keys in the keyring, with an environment variable as the second
 * source. Keys are read either at once through loadKey or later through readKeysInBackground, and
 * both paths end in applyStoredKey. Fields are set before changed() announces them, and
 * isConfigured follows the key of the selected provider alone. keysBeingRead_ decides whether a
 * late background result still counts, and isLoading_ keeps a load from saving half-read settings.
 */
#include "Services/AI/AIConfiguration.h"

#include "Platform/Log.h"
#include "Platform/UserDefaults.h"

namespace quillory {

namespace {

using Provider = AIConfiguration::AIProvider;
using Field = AIConfiguration::Field;

// The name a provider goes by in console lines.
QString label(Provider provider) {
    // Also opens the message refusedKeyText builds for lastKeyError; the longer names of
    // displayName are separate.
    switch (provider) {
        case Provider::google:
            return QStringLiteral("Gemini");
        case Provider::anthropic:
            return QStringLiteral("Anthropic");
        case Provider::openai:
            return QStringLiteral("OpenAI");
        case Provider::deepseek:
            return QStringLiteral("DeepSeek");
    }
    return {};
}

const char* environmentVariable(Provider provider) {
    switch (provider) {
        case Provider::google:
            return "GEMINI_API_KEY";
        case Provider::anthropic:
            return "ANTHROPIC_API_KEY";
        case Provider::openai:
            return "OPENAI_API_KEY";
        case Provider::deepseek:
            return "DEEPSEEK_API_KEY";
    }
    return "";
}

// Must pair each provider with the same key as keyField does: assignKey writes through that one
// and announces this one, so a mismatch would make listeners refresh the wrong key.
Field keyFieldName(Provider provider) {
    switch (provider) {
        case Provider::google:
            return Field::geminiAPIKey;
        case Provider::anthropic:
            return Field::anthropicAPIKey;
        case Provider::openai:
            return Field::openaiAPIKey;
        case Provider::deepseek:
            return Field::deepseekAPIKey;
    }
    return Field::geminiAPIKey;
}

// Names the provider and the cause but does not quote the key.
QString refusedKeyText(Provider provider) {
    return label(provider) +
           QStringLiteral(" API key refused: it contains a line break or another control character.");
}

// Null until setSharedKeychainStore fills it; shared() then uses a QtKeychainStore instead.
std::shared_ptr<KeychainStore>& sharedStore() {
    static std::shared_ptr<KeychainStore> store;
    return store;
}

}  // namespace

// Reads the keys from the store before the constructor returns.
AIConfiguration::AIConfiguration(std::shared_ptr<KeychainStore> store, QObject* parent)
    : AIConfiguration(std::move(store), KeyReading::now, parent) {}

// With KeyReading::inBackground the keys stay empty after construction; the reading starts only
// when readKeysInBackground is called. Signals sent while constructing go out before anyone can
// connect, so the first state has to be taken from the getters.
AIConfiguration::AIConfiguration(std::shared_ptr<KeychainStore> store, KeyReading keys, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
    load(keys == KeyReading::now ? ReadKeys::yes : ReadKeys::no);
}

AIConfiguration& AIConfiguration::shared() {
    // Created on the first call and not deleted, so no destructor runs for it at exit.
    static AIConfiguration* const instance = [] {
        std::shared_ptr<KeychainStore> store = sharedStore();
        if (!store) store = std::make_shared<QtKeychainStore>();
        return new AIConfiguration(std::move(store), KeyReading::inBackground);
    }();
    return *instance;
}

// Has to come before the first call of shared(): the instance takes its store once, and a later
// replacement does not reach it.
void AIConfiguration::setSharedKeychainStore(std::shared_ptr<KeychainStore> store) {
    sharedStore() = std::move(store);
}

// Each provider has its own service name, while the account is the same for all. Keys already
// stored are found under these names only, so a changed name would leave them behind.
QString AIConfiguration::keychainService(AIProvider provider) {
    switch (provider) {
        case AIProvider::google:
            return geminiKeychainService;
        case AIProvider::anthropic:
            return anthropicKeychainService;
        case AIProvider::openai:
            return openaiKeychainService;
        case AIProvider::deepseek:
            return deepseekKeychainService;
    }
    return {};
}

// Refuses control characters and the Unicode line and paragraph separators anywhere in the key.
// Callers trim first, so a line break at the end is gone by now and only one inside is caught:
// "abc\n" arrives as "abc" and passes, "ab\nc" is refused. An empty key passes, and so does a
// plain space inside.
bool AIConfiguration::isAcceptableKey(const QString& key) {
    for (const QChar c : key) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}

// --- Loading and saving ---

void AIConfiguration::loadConfiguration() {
    // Reads the keys again even when they were read before, waiting for each one.
    load(ReadKeys::yes);
}

void AIConfiguration::load(ReadKeys readKeys) {
    // setSelectedProvider below ends in saveConfiguration. Without this flag that save would write
    // the models still in memory over the stored ones before loadModel has read them.
    isLoading_ = true;
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.contains(providerDefaultsKey))
        if (const auto provider = fromRaw<AIProvider>(defaults.string(providerDefaultsKey)))
            setSelectedProvider(*provider);

    if (readKeys == ReadKeys::yes) {
        // Set here too, so that a later readKeysInBackground does not ask the keyring a second
        // time.
        keysRequested_ = true;
        for (const AIProvider provider : allCases<AIProvider>()) loadKey(provider);
    }

    loadModel(geminiModelDefaultsKey, QStringLiteral("Gemini"), selectedModel_, Field::selectedModel);
    loadModel(anthropicModelDefaultsKey, QStringLiteral("Anthropic"), selectedAnthropicModel_,
              Field::selectedAnthropicModel);
    loadModel(openaiModelDefaultsKey, QStringLiteral("OpenAI"), selectedOpenAIModel_,
              Field::selectedOpenAIModel);
    loadModel(deepseekModelDefaultsKey, QStringLiteral("DeepSeek"), selectedDeepseekModel_,
              Field::selectedDeepseekModel);

    // Needed at the end: setSelectedProvider worked out the state before the keys were read, and
    // assignKey does not touch it.
    updateConfiguredState();
    isLoading_ = false;
}

// Works once per object: a second call, or one after a load that read the keys, returns at once.
void AIConfiguration::readKeysInBackground() {
    if (keysRequested_) return;
    keysRequested_ = true;
    for (const AIProvider provider : allCases<AIProvider>()) {
        // Entered before the request goes out, so the callback finds its entry however soon it
        // runs.
        keysBeingRead_.insert(provider);
        store_->readLater(keychainService(provider), keychainAccount, this,
                          [this, provider](const KeychainReadResult& stored) {
                              // The entry is gone when a key was assigned, deleted or loaded in
                              // the meantime, and the late result is dropped. If the writer saves
                              // a new key while the old one is still being read, updateKey removes
                              // the entry through assignKey, and the old key cannot replace the
                              // new one.
                              if (!keysBeingRead_.remove(provider)) return;
                              applyStoredKey(provider, stored);
                              // The selected provider's key may be the one that has just arrived;
                              // assignKey announced only the key itself.
                              updateConfiguredState();
                          });
    }
}

void AIConfiguration::loadKey(AIProvider provider) {
    // Cancels a background read of this key, whose result would otherwise be applied a second
    // time.
    keysBeingRead_.remove(provider);
    applyStoredKey(provider, store_->read(keychainService(provider), keychainAccount));
}

// The keyring wins; the environment is consulted only when it yields no usable key, and its value
// is then copied into the keyring so that later starts need the variable no more.
void AIConfiguration::applyStoredKey(AIProvider provider, const KeychainReadResult& stored) {
    const QString service = keychainService(provider);
    // Loading only adds failures, so one provider's success does not hide another's trouble.
    const auto noteFailure = [this](const QString& error) {
        if (!error.isEmpty()) setLastKeyError(error);
    };
    // A read error does not end the attempt: the environment variable may still supply the key,
    // and the error stays in lastKeyError even then.
    noteFailure(stored.error);
    // White space around a key is never part of it (a key stored before keys were trimmed).
    const QString storedKey = stored.value ? stored.value->trimmed() : QString();
    if (!storedKey.isEmpty()) {
        if (isAcceptableKey(storedKey)) {
            assignKey(provider, storedKey);
            Log::line(QStringLiteral("🔑 ") + label(provider) + QStringLiteral(" key loaded from Keychain"));
            return;
        }
        noteFailure(refusedKeyText(provider));
    }
    const char* variable = environmentVariable(provider);
    // With no variable either, the key in memory stays as it was and nothing is announced.
    if (!qEnvironmentVariableIsSet(variable)) return;
    const QString key = qEnvironmentVariable(variable).trimmed();
    if (!isAcceptableKey(key)) {
        noteFailure(refusedKeyText(provider));
        return;
    }
    assignKey(provider, key);
    // The key is already in use here; a failed write is only noted, and the next start needs the
    // variable again.
    noteFailure(store_->write(service, keychainAccount, key).error);
    Log::line(QStringLiteral("🔑 ") + label(provider) + QStringLiteral(" key loaded from env"));
}

// Sets the model field directly and announces it itself, once for each provider's model type. With
// nothing stored, or a stored name that fromRaw does not recognise, the model keeps its present
// value.
template <class M>
void AIConfiguration::loadModel(const QString& defaultsKey, const QString& modelLabel, M& model,
                                Field field) {
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.contains(defaultsKey)) return;
    const QString stored = defaults.string(defaultsKey);
    if (const auto known = fromRaw<M>(stored)) {
        model = *known;
        Q_EMIT changed(field);
        saveConfiguration();
        return;
    }
    // The unknown name stays in the preferences until the next saveConfiguration writes the model
    // in use over it.
    Log::line(QStringLiteral("⚠️ ") + modelLabel + QStringLiteral(" model '") + stored +
              QStringLiteral("' is no longer available — falling back to the current default"));
}

// Writes the provider and all four models on every call, whichever of them changed. Keys are not
// among them; they go to the keyring through updateKey and applyStoredKey.
void AIConfiguration::saveConfiguration() {
    if (isLoading_) return;
    UserDefaults& defaults = UserDefaults::standard();
    defaults.set(providerDefaultsKey, toRaw(selectedProvider_));
    defaults.set(geminiModelDefaultsKey, toRaw(selectedModel_));
    defaults.set(anthropicModelDefaultsKey, toRaw(selectedAnthropicModel_));
    defaults.set(openaiModelDefaultsKey, toRaw(selectedOpenAIModel_));
    defaults.set(deepseekModelDefaultsKey, toRaw(selectedDeepseekModel_));
    updateConfiguredState();
}

void AIConfiguration::updateConfiguredState() {
    // Only the selected provider counts: with Anthropic selected and only a Gemini key present
    // this is false. The signal follows even when the value is the same as before.
    isConfigured_ = !apiKey(selectedProvider_).isEmpty();
    Q_EMIT changed(Field::isConfigured);
}

// --- Provider and models ---

void AIConfiguration::setSelectedProvider(AIProvider provider) {
    selectedProvider_ = provider;
    Q_EMIT changed(Field::selectedProvider);
    // saveConfiguration updates this state as well, but returns before doing so while a load is
    // running.
    updateConfiguredState();
    saveConfiguration();
}

void AIConfiguration::setSelectedModel(GeminiModel model) {
    selectedModel_ = model;
    Q_EMIT changed(Field::selectedModel);
    saveConfiguration();
}

void AIConfiguration::setSelectedAnthropicModel(AnthropicModel model) {
    selectedAnthropicModel_ = model;
    Q_EMIT changed(Field::selectedAnthropicModel);
    saveConfiguration();
}

void AIConfiguration::setSelectedOpenAIModel(OpenAIModel model) {
    selectedOpenAIModel_ = model;
    Q_EMIT changed(Field::selectedOpenAIModel);
    saveConfiguration();
}

void AIConfiguration::setSelectedDeepseekModel(DeepSeekModel model) {
    selectedDeepseekModel_ = model;
    Q_EMIT changed(Field::selectedDeepseekModel);
    saveConfiguration();
}

// --- Keys ---

QString& AIConfiguration::keyField(AIProvider provider) {
    // The one place that ties a provider to its key member; reading through apiKey and writing
    // through assignKey both come here.
    switch (provider) {
        case AIProvider::google:
            return geminiAPIKey_;
        case AIProvider::anthropic:
            return anthropicAPIKey_;
        case AIProvider::openai:
            return openaiAPIKey_;
        case AIProvider::deepseek:
            return deepseekAPIKey_;
    }
    return geminiAPIKey_;
}

// The cast lets the const getter share keyField's switch; nothing is written through it. The
// result refers to the member itself, so it shows a later key once one is assigned; copy it to
// keep the present one.
const QString& AIConfiguration::apiKey(AIProvider provider) const {
    return const_cast<AIConfiguration*>(this)->keyField(provider);
}

// Every change of a key goes through here. It does not update isConfigured, which is left to the
// callers.
void AIConfiguration::assignKey(AIProvider provider, const QString& key) {
    // Whatever is assigned now is newer than a read still on its way.
    keysBeingRead_.remove(provider);
    keyField(provider) = key;
    Q_EMIT changed(keyFieldName(provider));
}

// Changes the key in memory only and writes nothing to the keyring; updateKey does both. A refused
// key leaves the previous one in place.
bool AIConfiguration::setAPIKey(AIProvider provider, const QString& typed) {
    const QString key = typed.trimmed();
    if (!isAcceptableKey(key)) {
        setLastKeyError(refusedKeyText(provider));
        return false;
    }
    assignKey(provider, key);
    return true;
}

// A pasted key often brings a space or a line break along; servers echo the trimmed form, which
// the masking of the sent key would then miss.
bool AIConfiguration::updateKey(AIProvider provider, const QString& typed) {
    const QString key = typed.trimmed();
    if (!isAcceptableKey(key)) {
        setLastKeyError(refusedKeyText(provider));
        return false;
    }
    // Assigned before the keyring is asked, so the new key is in use for this run even when the
    // write fails and the result is false.
    assignKey(provider, key);
    const KeychainStatus stored = store_->write(keychainService(provider), keychainAccount, key);
    // Set on success as well: an empty error clears the message of an earlier failure.
    setLastKeyError(stored.error);
    // Called for the isConfigured update at its end; the provider and models it writes have not
    // changed here.
    saveConfiguration();
    // Only a key that reached the keyring counts as saved.
    if (stored.ok()) Log::line(QStringLiteral("✅ ") + label(provider) + QStringLiteral(" API key saved"));
    return stored.ok();
}

bool AIConfiguration::deleteKey(AIProvider provider) {
    const KeychainStatus removed = store_->remove(keychainService(provider), keychainAccount);
    setLastKeyError(removed.error);
    // Cleared even when the keyring refused the removal, so the key is out of use for this run
    // while the result is false. This also drops a background read still on its way, which could
    // otherwise bring the key back.
    assignKey(provider, QString());
    updateConfiguredState();
    return removed.ok();
}

void AIConfiguration::setLastKeyError(const QString& error) {
    // Unlike the other fields, an unchanged text is not announced, so the same failure twice in a
    // row sends one signal.
    if (error == lastKeyError_) return;
    lastKeyError_ = error;
    Q_EMIT changed(Field::lastKeyError);
}

// --- Catalogue texts ---

QString displayName(AIConfiguration::AIProvider provider) {
    // Names for display only; what is stored is the toRaw form, so these texts can change without
    // touching saved settings.
    switch (provider) {
        case Provider::google:
            return QStringLiteral("Google Gemini");
        case Provider::anthropic:
            return QStringLiteral("Anthropic Claude");
        case Provider::openai:
            return QStringLiteral("OpenAI ChatGPT");
        case Provider::deepseek:
            return QStringLiteral("DeepSeek R1/V3");
    }
    return {};
}

QString displayName(AIConfiguration::GeminiModel model) {
    using M = AIConfiguration::GeminiModel;
    // Marks such as "(Recommended)" are plain text and select nothing. A value outside the cases
    // gives an empty string, as in the other overloads below.
    switch (model) {
        case M::pro31Preview:
            return QStringLiteral("Gemini 3.1 Pro (Preview)");
        case M::flash36:
            return QStringLiteral("Gemini 3.6 Flash (Recommended)");
        case M::flash35:
            return QStringLiteral("Gemini 3.5 Flash");
        case M::flash35Lite:
            return QStringLiteral("Gemini 3.5 Flash-Lite (Fastest)");
        case M::flash31Lite:
            return QStringLiteral("Gemini 3.1 Flash-Lite");
        case M::pro25:
            return QStringLiteral("Gemini 2.5 Pro");
        case M::flash25:
            return QStringLiteral("Gemini 2.5 Flash");
        case M::flash25Lite:
            return QStringLiteral("Gemini 2.5 Flash-Lite");
    }
    return {};
}

QString description(AIConfiguration::GeminiModel model) {
    using M = AIConfiguration::GeminiModel;
    switch (model) {
        case M::pro31Preview:
            return QStringLiteral("Most advanced reasoning; preview release");
        case M::flash36:
            return QStringLiteral("Balances speed and intelligence — good default for drafting");
        case M::flash35:
            return QStringLiteral("Sustained frontier performance on long, complex tasks");
        case M::flash35Lite:
            return QStringLiteral("Fastest, most cost-effective 3.5 model");
        case M::flash31Lite:
            return QStringLiteral("Frontier-class quality at a fraction of the cost");
        case M::pro25:
            return QStringLiteral("Previous-generation Pro; deep reasoning");
        case M::flash25:
            return QStringLiteral("Previous-generation Flash; low latency, high volume");
        case M::flash25Lite:
            return QStringLiteral("Previous-generation budget option");
    }
    return {};
}

QString displayName(AIConfiguration::AnthropicModel model) {
    using M = AIConfiguration::AnthropicModel;
    switch (model) {
        case M::fable5:
            return QStringLiteral("Claude Fable 5 (Most Capable)");
        case M::opus5:
            return QStringLiteral("Claude Opus 5");
        case M::sonnet5:
            return QStringLiteral("Claude Sonnet 5 (Recommended)");
        case M::haiku45:
            return QStringLiteral("Claude Haiku 4.5 (Fastest)");
    }
    return {};
}

QString description(AIConfiguration::AnthropicModel model) {
    using M = AIConfiguration::AnthropicModel;
    // The prices are fixed text inside the description; nothing here calculates with them, so a
    // new price means editing the string.
    switch (model) {
        case M::fable5:
            return QStringLiteral("Next-generation intelligence; slowest and priciest ($10/$50 per Mtok)");
        case M::opus5:
            return QStringLiteral("Frontier capability for complex, long-form work ($5/$25 per Mtok)");
        case M::sonnet5:
            return QStringLiteral("Best combination of speed and intelligence ($3/$15 per Mtok)");
        case M::haiku45:
            return QStringLiteral("Fastest, near-frontier quality; ideal for quick edits ($1/$5 per Mtok)");
    }
    return {};
}

QString displayName(AIConfiguration::OpenAIModel model) {
    using M = AIConfiguration::OpenAIModel;
    switch (model) {
        case M::sol:
            return QStringLiteral("GPT-5.6 Sol (Most Capable)");
        case M::terra:
            return QStringLiteral("GPT-5.6 Terra (Recommended)");
        case M::luna:
            return QStringLiteral("GPT-5.6 Luna (Fastest)");
    }
    return {};
}

QString description(AIConfiguration::OpenAIModel model) {
    using M = AIConfiguration::OpenAIModel;
    switch (model) {
        case M::sol:
            return QStringLiteral("Frontier model for complex professional work");
        case M::terra:
            return QStringLiteral("Balances capability with cost efficiency");
        case M::luna:
            return QStringLiteral("Budget option for high-volume, simpler tasks");
    }
    return {};
}

QString displayName(AIConfiguration::DeepSeekModel model) {
    using M = AIConfiguration::DeepSeekModel;
    switch (model) {
        case M::reasoner:
            return QStringLiteral("DeepSeek R1 (Reasoner)");
        case M::chat:
            return QStringLiteral("DeepSeek V3 (Chat)");
    }
    return {};
}

QString description(AIConfiguration::DeepSeekModel model) {
    using M = AIConfiguration::DeepSeekModel;
    switch (model) {
        case M::reasoner:
            return QStringLiteral("State-of-the-art reasoning model");
        case M::chat:
            return QStringLiteral("High-performance general chat model");
    }
    return {};
}

}  // namespace quillory

#include "moc_AIConfiguration.cpp"
