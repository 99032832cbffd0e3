/*
 * Checks how AIConfiguration gathers API keys, models and the selected provider from a keychain
 * store, the environment and the user defaults, and what it writes back. A test seeds those
 * sources first and then calls start(), because construction is what loads them; a second start()
 * on the same store plays the next launch. Results are read through the getters, in the in-memory
 * store and in the captured log. The log gathers lines for the whole test, so it is cleared before
 * steps whose exact lines matter. The last test has the keys read on request instead, with the
 * answers arriving through the event loop.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>

#include "Platform/UserDefaults.h"
#include "Services/AI/AIConfiguration.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;
using Provider = AIConfiguration::AIProvider;

namespace {

// The fresh-start test expects none of these to exist after construction, so a setting missing
// from this list is not covered by it.
const QStringList kDefaultsKeys = {"selectedAIProvider", "selectedGeminiModel", "selectedAnthropicModel",
                                   "selectedOpenAIModel", "selectedDeepSeekModel"};

// `label` is pasted into the expected log lines, so it has to match their spelling exactly. The
// keychain account is not a member because `item` uses "api-key" for all four providers.
struct ProviderCase {
    Provider provider;
    const char* variable;
    QString service;
    QString label;
};

const std::vector<ProviderCase> kProviders = {
    {Provider::google, "GEMINI_API_KEY", "com.quillory.gemini", "Gemini"},
    {Provider::anthropic, "ANTHROPIC_API_KEY", "com.quillory.anthropic", "Anthropic"},
    {Provider::openai, "OPENAI_API_KEY", "com.quillory.openai", "OpenAI"},
    {Provider::deepseek, "DEEPSEEK_API_KEY", "com.quillory.deepseek", "DeepSeek"},
};

// True when the user-defaults file holds `text`: keys must never land there.
bool defaultsFileContains(const QString& text) {
    // Syncing first lets the search below see values that were set but not yet written to disk.
    UserDefaults::standard().sync();
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QDir::Files,
                    QDirIterator::Subdirectories);
    // Going through the whole configuration folder avoids depending on the name of the defaults
    // file. A file that cannot be opened counts as not holding the text.
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8())) return true;
    }
    return false;
}

// GoogleTest builds a new fixture for each test, so the store and the log start empty. The
// environment belongs to the process, so SetUp clears variables that an earlier test or the shell
// left set.
class AIConfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const ProviderCase& p : kProviders) qunsetenv(p.variable);
    }
    // The configuration shares `store` with the fixture, so a test can look into it while the
    // configuration lives and start another one on the same items.
    std::unique_ptr<AIConfiguration> start() { return std::make_unique<AIConfiguration>(store); }
    // Keeps a missing item (nullopt) apart from one stored as an empty string; the tests for empty
    // and deleted keys depend on that difference.
    std::optional<QString> item(const QString& service) const {
        const auto it = store->items().constFind({service, QStringLiteral("api-key")});
        return it == store->items().cend() ? std::nullopt : std::optional<QString>(*it);
    }

    std::shared_ptr<InMemoryKeychainStore> store = std::make_shared<InMemoryKeychainStore>();
    LogCapture log;
};

}  // namespace

TEST_F(AIConfigurationTest, FreshStartHasTheInitialValuesAndWritesNothing) {
    const auto config = start();
    EXPECT_EQ(config->selectedProvider(), Provider::google);
    EXPECT_EQ(config->selectedModel(), AIConfiguration::GeminiModel::flash36);
    EXPECT_EQ(config->selectedAnthropicModel(), AIConfiguration::AnthropicModel::sonnet5);
    EXPECT_EQ(config->selectedOpenAIModel(), AIConfiguration::OpenAIModel::terra);
    EXPECT_EQ(config->selectedDeepseekModel(), AIConfiguration::DeepSeekModel::reasoner);
    for (const ProviderCase& p : kProviders) EXPECT_TRUE(config->apiKey(p.provider).isEmpty());
    EXPECT_FALSE(config->isConfigured());
    EXPECT_TRUE(config->lastKeyError().isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(store->items().isEmpty());
    for (const QString& key : kDefaultsKeys)
        EXPECT_FALSE(UserDefaults::standard().contains(key)) << key.toStdString();
}

// Starts twice per provider: once with the variable set and an empty store, then with the variable
// gone, so that the second key can only have come from the copy in the store.
TEST_F(AIConfigurationTest, EnvironmentKeyIsCopiedIntoTheKeyringAndReadFromThereNextTime) {
    for (const ProviderCase& p : kProviders) {
        SCOPED_TRACE(p.variable);
        // With a store kept from the previous provider, that provider's key would add its own
        // "loaded from Keychain" line and break the exact log comparison.
        store = std::make_shared<InMemoryKeychainStore>();
        const QString key = p.label + QStringLiteral("-env-key-42");
        qputenv(p.variable, key.toUtf8());
        log.lines.clear();
        EXPECT_EQ(start()->apiKey(p.provider), key);
        EXPECT_EQ(item(p.service), key);
        EXPECT_EQ(log.lines, QStringList{"🔑 " + p.label + " key loaded from env"});

        // This removes the environment as a source for the second start and also keeps the
        // variable out of the next provider's turn.
        qunsetenv(p.variable);
        log.lines.clear();
        EXPECT_EQ(start()->apiKey(p.provider), key);
        EXPECT_EQ(log.lines, QStringList{"🔑 " + p.label + " key loaded from Keychain"});
        EXPECT_FALSE(defaultsFileContains(key));
    }
}

// Anthropic has both sources and the stored key wins; OpenAI has an empty item, which the
// environment replaces in memory and in the store; DeepSeek has only an empty variable.
TEST_F(AIConfigurationTest, KeyringKeyWinsOverTheEnvironmentUnlessItIsEmpty) {
    store->write("com.quillory.anthropic", "api-key", "stored-key");
    qputenv("ANTHROPIC_API_KEY", "env-key");
    store->write("com.quillory.openai", "api-key", "");
    qputenv("OPENAI_API_KEY", "env-openai");
    // A variable that is set but empty still counts as set.
    qputenv("DEEPSEEK_API_KEY", "");

    const auto config = start();
    EXPECT_EQ(config->anthropicAPIKey(), "stored-key");
    EXPECT_EQ(item("com.quillory.anthropic"), "stored-key");
    EXPECT_EQ(config->openaiAPIKey(), "env-openai");
    EXPECT_EQ(item("com.quillory.openai"), "env-openai");
    // The empty variable was copied too: the item exists and holds "", yet the provider does not
    // count as configured.
    EXPECT_EQ(item("com.quillory.deepseek"), "");
    EXPECT_FALSE(config->isDeepSeekConfigured());
    // Gemini had neither an item nor a variable, so it leaves no line.
    EXPECT_EQ(log.lines, (QStringList{"🔑 Anthropic key loaded from Keychain", "🔑 OpenAI key loaded from env",
                                      "🔑 DeepSeek key loaded from env"}));
}

// The first half stores model names that are no longer offered, the second half names that are, to
// show that the warning comes only with the fallback.
TEST_F(AIConfigurationTest, StoredModelsAreAdoptedAndRetiredOnesFallBackWithAWarning) {
    struct Case {
        QString defaultsKey, stored, label;
    };
    const std::vector<Case> retired = {
        {"selectedGeminiModel", "gemini-1.5-pro", "Gemini"},
        {"selectedAnthropicModel", "claude-3-opus", "Anthropic"},
        {"selectedOpenAIModel", "gpt-4o", "OpenAI"},
        {"selectedDeepSeekModel", "deepseek-coder", "DeepSeek"},
    };
    for (const Case& c : retired) UserDefaults::standard().set(c.defaultsKey, c.stored);
    auto config = start();
    EXPECT_EQ(config->selectedModel(), AIConfiguration::GeminiModel::flash36);
    EXPECT_EQ(config->selectedAnthropicModel(), AIConfiguration::AnthropicModel::sonnet5);
    EXPECT_EQ(config->selectedOpenAIModel(), AIConfiguration::OpenAIModel::terra);
    EXPECT_EQ(config->selectedDeepseekModel(), AIConfiguration::DeepSeekModel::reasoner);
    // The warnings are compared as a whole list, so `retired` has to stay in the order in which
    // the models are loaded.
    QStringList expected;
    for (const Case& c : retired) {
        expected << "⚠️ " + c.label + " model '" + c.stored +
                        "' is no longer available — falling back to the current default";
        // Loading leaves the stale text in place; only the next save replaces it.
        EXPECT_EQ(UserDefaults::standard().string(c.defaultsKey), c.stored);
    }
    EXPECT_EQ(log.lines, expected);
    // Saving writes the model now in use over the stale text: "gpt-4o" becomes "gpt-5.6-terra".
    config->saveConfiguration();
    EXPECT_EQ(UserDefaults::standard().string("selectedOpenAIModel"), "gpt-5.6-terra");

    // These values differ from the defaults flash36, reasoner and google, so finding them after
    // the restart proves they were read.
    UserDefaults::standard().set("selectedGeminiModel", "gemini-2.5-pro");
    UserDefaults::standard().set("selectedDeepSeekModel", "deepseek-chat");
    UserDefaults::standard().set("selectedAIProvider", "deepseek");
    log.lines.clear();
    config = start();
    EXPECT_EQ(config->selectedModel(), AIConfiguration::GeminiModel::pro25);
    EXPECT_EQ(config->selectedDeepseekModel(), AIConfiguration::DeepSeekModel::chat);
    EXPECT_EQ(config->selectedProvider(), Provider::deepseek);
    EXPECT_TRUE(log.lines.isEmpty());
}

// Provider names are matched exactly: a capital letter or a trailing space is enough to fall back
// to google. Unlike a retired model, this gives no warning, and the stored text stays.
TEST_F(AIConfigurationTest, UnknownStoredProviderIsIgnoredSilently) {
    for (const QString stored : {"mistral", "Google", "google ", ""}) {
        UserDefaults::standard().set("selectedAIProvider", stored);
        log.lines.clear();
        const auto config = start();
        EXPECT_EQ(config->selectedProvider(), Provider::google) << stored.toStdString();
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_EQ(UserDefaults::standard().string("selectedAIProvider"), stored);
    }
}

// Walks one configuration through saving, switching, deleting and assigning keys. The steps build
// on each other, so their order matters.
TEST_F(AIConfigurationTest, UpdatingAndDeletingKeysFollowsTheSelectedProvider) {
    const auto config = start();
    QList<AIConfiguration::Field> fields;
    QObject::connect(config.get(), &AIConfiguration::changed, [&](AIConfiguration::Field f) { fields << f; });

    EXPECT_TRUE(config->updateGeminiKey("gem-key"));
    EXPECT_EQ(item("com.quillory.gemini"), "gem-key");
    EXPECT_TRUE(config->isConfigured());
    EXPECT_EQ(log.lines.last(), "✅ Gemini API key saved");
    // No provider was ever chosen here; saving a key also writes the current selection to the
    // defaults.
    EXPECT_EQ(UserDefaults::standard().string("selectedAIProvider"), "google");

    // An empty key is stored as an empty item and does not count as configured.
    EXPECT_TRUE(config->updateAnthropicKey(""));
    EXPECT_EQ(item("com.quillory.anthropic"), "");
    EXPECT_FALSE(config->isAnthropicConfigured());
    EXPECT_EQ(log.lines.last(), "✅ Anthropic API key saved");

    // isConfigured looks at the selected provider's key only: the empty Anthropic key makes it
    // false, and going back to google makes it true again because "gem-key" is still held.
    config->setSelectedProvider(Provider::anthropic);
    EXPECT_FALSE(config->isConfigured());
    EXPECT_EQ(UserDefaults::standard().string("selectedAIProvider"), "anthropic");
    config->setSelectedProvider(Provider::google);
    EXPECT_TRUE(config->isConfigured());

    // Re-assigning the same provider still notifies observers.
    fields.clear();
    config->setSelectedProvider(Provider::google);
    EXPECT_TRUE(fields.contains(AIConfiguration::Field::selectedProvider));
    EXPECT_TRUE(fields.contains(AIConfiguration::Field::isConfigured));

    config->setSelectedProvider(Provider::openai);
    EXPECT_TRUE(config->updateOpenAIKey("sk-open"));
    EXPECT_TRUE(config->isConfigured());
    // The count is taken here so that the check below can show that deleting a key logs nothing.
    const qsizetype linesBefore = log.lines.size();
    EXPECT_TRUE(config->deleteOpenAIKey());
    // Deleting removes the item itself, where saving an empty key would leave "" behind. The
    // provider and the model stay as chosen.
    EXPECT_FALSE(item("com.quillory.openai").has_value());
    EXPECT_TRUE(config->openaiAPIKey().isEmpty());
    EXPECT_FALSE(config->isConfigured());
    EXPECT_EQ(config->selectedProvider(), Provider::openai);
    EXPECT_EQ(config->selectedOpenAIModel(), AIConfiguration::OpenAIModel::terra);
    EXPECT_EQ(log.lines.size(), linesBefore);

    // A key assigned directly lives in memory only until something saves.
    EXPECT_TRUE(config->setOpenAIAPIKey("typed"));
    EXPECT_FALSE(config->isConfigured());
    EXPECT_FALSE(item("com.quillory.openai").has_value());
    // Choosing a model brings isConfigured up to date with the typed key, which the assignment
    // alone had not done, but still puts no item in the store.
    config->setSelectedOpenAIModel(AIConfiguration::OpenAIModel::luna);
    EXPECT_TRUE(config->isConfigured());
    EXPECT_FALSE(item("com.quillory.openai").has_value());

    // Covers a saved key, a deleted one and one that was only assigned: none may show up in the
    // defaults or in a log line.
    for (const QString key : {"gem-key", "sk-open", "typed"}) {
        EXPECT_FALSE(defaultsFileContains(key));
        for (const QString& line : log.lines) EXPECT_FALSE(line.contains(key));
    }
}

TEST_F(AIConfigurationTest, KeysThatCouldBreakARequestHeaderAreRefused) {
    const auto config = start();
    // A good key goes in first, so that a refusal can be seen to leave both the memory and the
    // store as they were.
    ASSERT_TRUE(config->updateGeminiKey("good-key"));
    log.lines.clear();
    // The characters given by number are the line separator U+2028, delete, next line U+0085 and a
    // lone NUL.
    const QStringList bad = {"abc\r\nX-Injected: 1",
                             "a\tb",
                             QString("a") + QChar(0x2028) + "b",
                             QString("a") + QChar(0x7f),
                             QString("a") + QChar(0x85) + "b",
                             QString(QChar(0))};
    for (const QString& key : bad) {
        // Hex makes the failing key readable, since several of these characters do not print.
        SCOPED_TRACE(key.toUtf8().toHex().toStdString());
        EXPECT_FALSE(config->updateGeminiKey(key));
        EXPECT_FALSE(config->setGeminiAPIKey(key));
        EXPECT_EQ(config->geminiAPIKey(), "good-key");
        EXPECT_EQ(item("com.quillory.gemini"), "good-key");
        EXPECT_FALSE(config->lastKeyError().isEmpty());
    }
    // A refusal is reported by the return value and lastKeyError, not by the log.
    EXPECT_TRUE(log.lines.isEmpty());
    // Letters beyond ASCII and inner spaces are taken as typed; white space around a key is not
    // part of it.
    EXPECT_TRUE(config->updateGeminiKey(" clé ✓ "));
    EXPECT_EQ(item("com.quillory.gemini"), "clé ✓");
    EXPECT_TRUE(config->lastKeyError().isEmpty());
    // The line feed at the end is trimmed before the key is checked, so this passes, while the
    // same character between letters is refused.
    EXPECT_TRUE(config->updateGeminiKey("abc\n"));
    EXPECT_EQ(item("com.quillory.gemini"), "abc");

    // Neither the keyring nor the environment can smuggle one in at start-up.
    store->write("com.quillory.openai", "api-key", "stored\nkey");
    qputenv("OPENAI_API_KEY", "env\r\nkey");
    const auto next = start();
    EXPECT_TRUE(next->openaiAPIKey().isEmpty());
    // The refused item is left in the store untouched; neither source supplies a key.
    EXPECT_EQ(item("com.quillory.openai"), "stored\nkey");
    EXPECT_FALSE(next->lastKeyError().isEmpty());
}

TEST_F(AIConfigurationTest, KeysAreKeptWithoutTheWhiteSpaceAroundThem) {
    const auto config = start();
    EXPECT_TRUE(config->updateGeminiKey("  sk-gem-123\t\n"));
    EXPECT_EQ(config->geminiAPIKey(), "sk-gem-123");
    EXPECT_EQ(item("com.quillory.gemini"), "sk-gem-123");
    EXPECT_TRUE(config->setGeminiAPIKey(" typed "));
    EXPECT_EQ(config->geminiAPIKey(), "typed");
    // White space alone is no key.
    EXPECT_TRUE(config->updateGeminiKey("   "));
    EXPECT_FALSE(config->isConfigured());

    // Items stored before keys were trimmed, and the environment, are read trimmed; an item of
    // white space alone yields to the environment.
    store->write("com.quillory.gemini", "api-key", " old-key \n");
    store->write("com.quillory.openai", "api-key", "  ");
    qputenv("OPENAI_API_KEY", " env-key ");
    const auto next = start();
    EXPECT_EQ(next->geminiAPIKey(), "old-key");
    EXPECT_EQ(next->openaiAPIKey(), "env-key");
    // The trimmed environment key has replaced the item of two spaces.
    EXPECT_EQ(item("com.quillory.openai"), "env-key");
}

// A failing store differs from a refused key: the update returns false but the new key is still
// used in memory, whereas a refusal keeps the old one.
TEST_F(AIConfigurationTest, AFailingKeyringIsReportedAndTheKeyServesThisRunOnly) {
    store->setFailure("The system keyring is locked.");
    qputenv("DEEPSEEK_API_KEY", "env-deep");
    const auto config = start();
    EXPECT_EQ(config->deepseekAPIKey(), "env-deep");
    EXPECT_EQ(config->lastKeyError(), "The system keyring is locked.");
    // The line names where the key came from, so it appears although the copy into the store
    // failed.
    EXPECT_EQ(log.lines, QStringList{"🔑 DeepSeek key loaded from env"});

    log.lines.clear();
    EXPECT_FALSE(config->updateGeminiKey("gem-key"));
    EXPECT_EQ(config->geminiAPIKey(), "gem-key");
    EXPECT_TRUE(config->isConfigured());
    EXPECT_TRUE(log.lines.isEmpty());  // nothing claims it was saved
    // The store cannot delete either, yet the key is dropped from memory.
    EXPECT_FALSE(config->deleteGeminiKey());
    EXPECT_TRUE(config->geminiAPIKey().isEmpty());

    // An empty message ends the failure, and the next successful save clears lastKeyError.
    store->setFailure({});
    EXPECT_TRUE(config->updateGeminiKey("gem-key"));
    EXPECT_TRUE(config->lastKeyError().isEmpty());
    // Only the Gemini key is stored: saving it does not retry the DeepSeek key whose copy failed
    // at the start.
    EXPECT_TRUE(store->items().size() == 1);
}

TEST_F(AIConfigurationTest, KeysReadInTheBackgroundArriveWhenTheKeyringAnswersAndNeverReplaceATypedKey) {
    store->write("com.quillory.gemini", "api-key", "stored-gem");
    store->write("com.quillory.anthropic", "api-key", "stored-ant");
    qputenv("OPENAI_API_KEY", "env-open");
    // Reads now wait in the store until release(), which leaves time to type a key while they are
    // outstanding.
    store->hold();
    AIConfiguration config(store, AIConfiguration::KeyReading::inBackground);
    EXPECT_TRUE(config.geminiAPIKey().isEmpty());
    EXPECT_EQ(store->heldReads(), 0);  // nothing is asked before the application asks for it
    config.readKeysInBackground();
    // The second call must not ask again: four reads are held, one per provider, not eight.
    config.readKeysInBackground();
    EXPECT_EQ(store->heldReads(), 4);
    drainEvents();
    EXPECT_FALSE(config.isConfigured());

    ASSERT_TRUE(config.setAnthropicAPIKey("typed-ant"));  // typed in the settings meanwhile
    // The spy is attached after the typed key, so that key's own change is not recorded and the
    // last check can expect no Anthropic announcement at all.
    QSignalSpy spy(&config, &AIConfiguration::changed);
    store->release();
    EXPECT_TRUE(config.geminiAPIKey().isEmpty()) << "answers come after the current event";
    drainEvents();
    EXPECT_EQ(config.geminiAPIKey(), "stored-gem");
    EXPECT_EQ(config.anthropicAPIKey(), "typed-ant");
    EXPECT_EQ(config.openaiAPIKey(), "env-open");
    // The fallback to the environment and the copy into the store work in the background as well.
    EXPECT_EQ(item("com.quillory.openai"), "env-open");
    EXPECT_TRUE(config.isConfigured());
    EXPECT_TRUE(config.lastKeyError().isEmpty());
    QList<AIConfiguration::Field> announced;
    for (const QList<QVariant>& call : spy) announced.append(call.at(0).value<AIConfiguration::Field>());
    EXPECT_TRUE(announced.contains(AIConfiguration::Field::geminiAPIKey));
    // isConfigured is announced after the keys, so an observer reacting to it finds them already
    // in place.
    EXPECT_EQ(announced.last(), AIConfiguration::Field::isConfigured);
    EXPECT_FALSE(announced.contains(AIConfiguration::Field::anthropicAPIKey));
}
