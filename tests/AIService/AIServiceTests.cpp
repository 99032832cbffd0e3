/*
 * Runs the AI service against a local HTTP server and checks which provider receives a prompt,
 * with which model and key, and what is logged or reported on failure. The fixture points all four
 * provider addresses at that one server and keeps the keys in memory. A test usually selects a
 * provider, sets the server's reply, starts a LogCapture and then generates. The capture comes
 * after the selection because preparing the Gemini client writes log lines of its own.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Platform/UserDefaults.h"
#include "ProviderReplies.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;
using namespace std::chrono_literals;
using Provider = AIConfiguration::AIProvider;

namespace {

const QString kKey = QStringLiteral("sk-service-0123456789");

// What a prompt should lead to for one provider. The reply function wraps a text in that
// provider's response format, so one test body serves all of them.
struct Route {
    Provider provider;
    QString name;
    QString model;  // raw value of the provider's initial model
    QByteArray path;
    QByteArray (*reply)(const QString&);
};

// Gemini has its model in the path while the others send it in the body. The models must equal the
// configuration's initial ones, since the tests that use this table do not choose a model.
const Route kRoutes[] = {
    {Provider::google, "Gemini", "gemini-3.6-flash", "/v1beta/models/gemini-3.6-flash:generateContent",
     geminiReply},
    {Provider::anthropic, "Anthropic", "claude-sonnet-5", "/v1/messages", anthropicReply},
    {Provider::openai, "OpenAI", "gpt-5.6-terra", "/v1/chat/completions", chatCompletionReply},
    {Provider::deepseek, "DeepSeek", "deepseek-reasoner", "/chat/completions", chatCompletionReply},
};

class AIServiceTest : public ::testing::Test {
  protected:
    AIServiceTest() {
        // Keys set in the environment of whoever runs the tests could make a provider look
        // configured. The variables are removed for the whole process and not put back.
        for (const char* name : {"GEMINI_API_KEY", "ANTHROPIC_API_KEY", "OPENAI_API_KEY", "DEEPSEEK_API_KEY"})
            qunsetenv(name);
        config = std::make_unique<AIConfiguration>(std::make_shared<InMemoryKeychainStore>());
        customizer = std::make_unique<AICustomizerManager>(folder.path());
    }

    AIService& service() {
        // Built on first use, so a test can start capturing the log or change the configuration
        // before the service exists. Later calls return the same object.
        if (!service_) {
            AIEndpoints endpoints;
            // One server stands in for all providers, so only the request path and headers show
            // which client was used.
            endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = server.url();
            endpoints.webTimeout = endpoints.geminiTimeout = 5s;
            service_ = std::make_unique<AIService>(*config, *customizer, endpoints);
        }
        return *service_;
    }

    // Selects the provider with a key (in memory) and builds the Gemini client when it is Gemini.
    void select(Provider provider, const QString& key = kKey) {
        config->setSelectedProvider(provider);
        config->setAPIKey(provider, key);
        service().initializeModel();
    }

    QFuture<QString> generate(const QString& prompt) {
        QFuture<QString> reply = service().generate(prompt);
        // The wait ends before the future is returned, so callers can read the result or the
        // failure at once.
        EXPECT_TRUE(settles(reply));
        return reply;
    }

    // Members are destroyed in reverse order: the service goes first, before the server,
    // customizer and configuration it was built with, and the temporary folder goes last.
    QTemporaryDir folder;
    std::unique_ptr<AIConfiguration> config;
    std::unique_ptr<AICustomizerManager> customizer;
    FakeHttpServer server;
    std::unique_ptr<AIService> service_;
};

}  // namespace

TEST_F(AIServiceTest, SendsEachPromptToTheSelectedProvider) {
    const QString prompt = QStringLiteral("Name a 👩‍👩‍👧 café");  // 13 user-perceived characters
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name.toStdString());
        select(route.provider);
        server.respond(200, route.reply(QStringLiteral(" Le Chat Noir\n")));
        // The server is shared by all rounds of the loop, so the new request is measured against
        // the count before it.
        const qsizetype before = server.requests().size();
        LogCapture log;
        QFuture<QString> reply = generate(prompt);
        EXPECT_EQ(reply.result(), QStringLiteral(" Le Chat Noir\n"));

        ASSERT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(server.requests().last().target, route.path);
        ASSERT_FALSE(log.lines.isEmpty());
        // Only the first line is compared, as a client may log its response after it. The family
        // emoji counts as one character although it takes eight code units.
        EXPECT_EQ(log.lines.first(), "🤖 " + route.name + " [" + route.model + "] — 13 chars");
        for (const QString& line : log.lines) EXPECT_FALSE(line.contains(kKey)) << line.toStdString();
    }
}

TEST_F(AIServiceTest, CountsUserPerceivedCharactersInTheRequestLine) {
    select(Provider::openai);
    server.respond(200, chatCompletionReply("ok"));
    // The thumb with a skin tone and the flag take four code units each and the accented letter
    // two, yet each counts as one. An empty prompt is still sent and logged as 0.
    const std::pair<QString, int> cases[] = {{"Hello world!", 12}, {"👍🏽", 1}, {"🇫🇷", 1},
                                             {"e\u0301", 1},       {"", 0},         {"a\nb", 3}};
    for (const auto& [prompt, count] : cases) {
        LogCapture log;
        generate(prompt);
        ASSERT_FALSE(log.lines.isEmpty());
        EXPECT_EQ(log.lines.first(), QStringLiteral("🤖 OpenAI [gpt-5.6-terra] — %1 chars").arg(count));
    }
}

TEST_F(AIServiceTest, RefusesAProviderWithoutAKeyBeforeAnyRequest) {
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name.toStdString());
        select(route.provider, QString());
        LogCapture log;
        // The refusal must come before the line that announces a request, so both the log and the
        // server stay empty.
        EXPECT_EQ(failureOf<AIError>(generate("Hi")), AIError::notConfigured());
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_EQ(log.lines, QStringList());
    }
}

// Nobody tells the service: it rebuilds its Gemini client whenever the provider, the Gemini key or
// the Gemini model changes.
TEST_F(AIServiceTest, GeminiClientFollowsTheConfiguration) {
    // Started before the service is built, because the warning about the missing key is logged
    // during construction.
    LogCapture log;
    service();
    EXPECT_EQ(log.lines, QStringList{"⚠️ AI Service: No Gemini API key configured"});
    EXPECT_EQ(failureOf<AIError>(generate("Hi")), AIError::notConfigured());

    // A key that arrives after start-up serves at once.
    server.respond(200, geminiReply("hello"));
    log.lines.clear();
    // Neither initializeModel() nor any other service call follows, so the log line must come from
    // the service noticing the change.
    config->setGeminiAPIKey(kKey);
    EXPECT_EQ(log.lines,
              QStringList{"✅ AI Service: Initializing Gemini model Gemini 3.6 Flash (Recommended)"});
    EXPECT_EQ(generate("Hi").result(), "hello");

    // Another provider clears the client without a word, and its models rebuild nothing; coming back
    // rebuilds it.
    log.lines.clear();
    config->setSelectedProvider(Provider::anthropic);
    // The Gemini model changes while Anthropic is selected. Nothing is rebuilt now, but the choice
    // is kept, and the client built on return uses Gemini 2.5 Flash.
    config->setSelectedModel(AIConfiguration::GeminiModel::flash25);
    config->setSelectedAnthropicModel(AIConfiguration::AnthropicModel::opus5);
    EXPECT_EQ(log.lines, QStringList());
    config->setSelectedProvider(Provider::google);
    EXPECT_EQ(log.lines, QStringList{"✅ AI Service: Initializing Gemini model Gemini 2.5 Flash"});

    // Removing the key clears the client.
    ASSERT_TRUE(config->deleteGeminiKey());
    EXPECT_EQ(failureOf<AIError>(generate("Hi")), AIError::notConfigured());
    config->setGeminiAPIKey(kKey);

    // Restoring the key has just rebuilt the client, so that line is cleared to leave only the one
    // from updateModel().
    log.lines.clear();
    service().updateModel(AIConfiguration::GeminiModel::pro25);
    EXPECT_EQ(log.lines, QStringList{"✅ AI Service: Initializing Gemini model Gemini 2.5 Pro"});
    // The model passed to the service is also written to the stored settings, not just used for
    // the current client.
    EXPECT_EQ(UserDefaults::standard().string("selectedGeminiModel"), "gemini-2.5-pro");
    EXPECT_EQ(generate("Hi").result(), "hello");
    EXPECT_EQ(server.requests().last().target, "/v1beta/models/gemini-2.5-pro:generateContent");
    // JSON arrays compare in order, so the categories must stand here in the order in which the
    // service sends them. The order of keys within an object does not matter.
    QJsonArray safety;
    for (const char* category : {"HARM_CATEGORY_HARASSMENT", "HARM_CATEGORY_HATE_SPEECH",
                                 "HARM_CATEGORY_SEXUALLY_EXPLICIT", "HARM_CATEGORY_DANGEROUS_CONTENT"})
        safety.append(QJsonObject{{"category", category}, {"threshold", "BLOCK_MEDIUM_AND_ABOVE"}});
    const QJsonObject expected{
        {"contents",
         QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{QJsonObject{{"text", "Hi"}}}}}}},
        {"generationConfig",
         QJsonObject{{"temperature", 0.7}, {"topP", 0.95}, {"topK", 40}, {"maxOutputTokens", 8192}}},
        {"safetySettings", safety}};
    EXPECT_EQ(server.requests().last().json(), expected);
    EXPECT_EQ(server.requests().last().header("x-goog-api-key"), kKey.toUtf8());
}

TEST_F(AIServiceTest, ReadsTheWebProvidersModelAndKeyForEveryRequest) {
    select(Provider::openai);
    server.respond(200, chatCompletionReply("ok"));
    for (AIConfiguration::OpenAIModel model : allCases<AIConfiguration::OpenAIModel>()) {
        // No initializeModel() follows the change: the next request alone must pick up the new
        // model, and further down the new key.
        config->setSelectedOpenAIModel(model);
        generate("Hi");
        const QJsonObject body = server.requests().last().json();
        EXPECT_EQ(body.value("model").toString(), toRaw(model));
        EXPECT_EQ(body.value("temperature").toDouble(), 0.7);
        EXPECT_EQ(body.value("max_tokens").toInt(), 8192);
    }
    config->setOpenAIAPIKey("sk-other-0123456789");
    generate("Hi");
    EXPECT_EQ(server.requests().last().header("Authorization"), "Bearer sk-other-0123456789");
}

TEST_F(AIServiceTest, KeepsSeveralRequestsInFlight) {
    select(Provider::anthropic);
    server.enqueue({200, anthropicReply("first"), {}, false});
    server.enqueue({200, anthropicReply("second"), {}, false});
    QFuture<QString> a = service().generate("one");
    QFuture<QString> b = service().generate("two");
    ASSERT_TRUE(settles(a) && settles(b));
    // Either request may reach the server first, so the answers are compared as a set. If both
    // futures held the same answer, the set would have one element and the test would fail.
    EXPECT_EQ(QSet<QString>({a.result(), b.result()}), QSet<QString>({"first", "second"}));
}

TEST_F(AIServiceTest, DecodesJsonReplies) {
    select(Provider::deepseek);
    // Prose and a fence surround the object, so this also shows that the reply goes through the
    // tolerant search and not straight to a JSON parser.
    server.respond(200, chatCompletionReply("Sure!\n```json\n{\"ideas\": [\"a\", \"b\"]}\n```"));
    QFuture<AIService::IdeasResponse> ideas = service().generateJSON<AIService::IdeasResponse>("Ideas?");
    ASSERT_TRUE(settles(ideas));
    EXPECT_EQ(ideas.result().ideas, QStringList({"a", "b"}));

    server.respond(200, chatCompletionReply("No ideas today."));
    QFuture<AIService::IdeasResponse> none = service().generateJSON<AIService::IdeasResponse>("Ideas?");
    ASSERT_TRUE(settles(none));
    // The four dots are the reply's own full stop followed by the three that are added to the
    // quoted text.
    EXPECT_EQ(failureOf<AIError>(none),
              AIError::invalidResponse("Failed to parse JSON response. Raw text: No ideas today...."));
}

TEST_F(AIServiceTest, AKeySavedWithSpacesAroundItIsStoredTrimmedAndNeverEchoedBack) {
    // Spaces and a newline surround the key, as after a careless paste. The trimmed form is what
    // must be stored, and what must not appear in any output.
    const QString typed = QStringLiteral("  sk-QZXJ7731KQVW \n");
    const QString key = typed.trimmed();
    server.respond({401, {}, {}, false, false, true});
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name.toStdString());
        config->setSelectedProvider(route.provider);
        ASSERT_TRUE(config->updateKey(route.provider, typed));
        EXPECT_EQ(config->apiKey(route.provider), key);
        service().initializeModel();
        LogCapture log;
        const auto error = failureOf<AIError>(generate(QStringLiteral("Hi")));
        ASSERT_TRUE(error);
        // The placeholder has to be present, so the search below cannot pass merely because the
        // error mentioned no key.
        EXPECT_TRUE(error->text().contains("[API key]")) << error->text().toStdString();
        // No piece of the key, in the error or in any line logged.
        const QString traces = error->message() + u'\n' + error->text() + u'\n' + log.lines.join(u'\n');
        // Slides a window of four over the key. Its 15 characters give 12 pieces, from "sk-Q" to
        // "KQVW", so a partly masked key is caught as well. A replacement key must not share four
        // characters in a row with ordinary log text.
        for (qsizetype i = 0; i + 4 <= key.size(); ++i)
            EXPECT_FALSE(traces.contains(key.mid(i, 4))) << traces.toStdString();
    }
}
