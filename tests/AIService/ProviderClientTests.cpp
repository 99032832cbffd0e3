/*
 * Holds four provider clients to one set of rules by describing each as a table entry and running
 * the same tests over the table. An entry says how to send a prompt, what request must arrive at
 * the fake server, and how that provider words a reply or a failure. The tests cover the exact
 * request, the log, the choice of reply text, HTTP errors, masking of the key and transport
 * failures. Tests that count requests or need special connection behaviour may use a server of
 * their own instead of the fixture's.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <functional>

#include "ProviderReplies.h"
#include "Services/AI/AIError.h"
#include "Services/AI/AnthropicClient.h"
#include "Services/AI/DeepSeekClient.h"
#include "Services/AI/GeminiClient.h"
#include "Services/AI/OpenAIClient.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;
using namespace std::chrono_literals;

namespace {

const QString kModel = QStringLiteral("model-x");
const QString kClientKey = QStringLiteral("sk-test-0123456789");

// A conversation with a single user message, in the form shared by the OpenAI, DeepSeek and
// Anthropic bodies.
QJsonArray userTurn(const QString& prompt) {
    return {QJsonObject{{"role", "user"}, {"content", prompt}}};
}

// One provider as the tests see it: how to call it, what it must send, how it answers.
struct ProviderCase {
    const char* name;
    std::function<QFuture<QString>(QNetworkAccessManager&, const QUrl&, std::chrono::milliseconds,
                                   const QString& prompt, const QString& key)>
        send;
    QByteArray path;
    // The header that carries the key must come first: the request test takes the first entry as
    // the one place where the key may appear.
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::function<QJsonObject(const QString& prompt)> body;
    std::function<QByteArray(const QString& text)> reply;
    // Stands in the error when the response body is not valid UTF-8. The wording differs between
    // providers.
    QString undecodableText;
    QString successPrefix;  // empty: the client logs nothing
};

// The list is built once, on the first call, and the same one is returned from then on, so
// references to its entries stay valid. The client made inside a send function is gone before the
// reply arrives, so a request in flight must not depend on it. The network manager, which comes
// from the caller, does live on.
const QList<ProviderCase>& providers() {
    static const QList<ProviderCase> list = {
        {"OpenAI",
         [](QNetworkAccessManager& n, const QUrl& url, std::chrono::milliseconds t, const QString& p,
            const QString& key) { return OpenAIClient(n, url, t).send(p, kModel, key); },
         "/v1/chat/completions",
         {{"Authorization", "Bearer " + kClientKey.toUtf8()}, {"Content-Type", "application/json"}},
         [](const QString& p) {
             return QJsonObject{
                 {"model", kModel}, {"messages", userTurn(p)}, {"temperature", 0.7}, {"max_tokens", 8192}};
         },
         chatCompletionReply,
         "Unknown info",
         "✅ OpenAI response: "},
        {"DeepSeek",
         [](QNetworkAccessManager& n, const QUrl& url, std::chrono::milliseconds t, const QString& p,
            const QString& key) { return DeepSeekClient(n, url, t).send(p, kModel, key); },
         "/chat/completions",
         {{"Authorization", "Bearer " + kClientKey.toUtf8()}, {"Content-Type", "application/json"}},
         [](const QString& p) {
             // DeepSeek gets neither a temperature nor a token limit, but it is told explicitly
             // not to stream. The bodies are compared whole, so an added field would fail the
             // test.
             return QJsonObject{{"model", kModel}, {"messages", userTurn(p)}, {"stream", false}};
         },
         chatCompletionReply,
         "Unknown info",
         "✅ DeepSeek response: "},
        {"Anthropic",
         [](QNetworkAccessManager& n, const QUrl& url, std::chrono::milliseconds t, const QString& p,
            const QString& key) { return AnthropicClient(n, url, t).send(p, kModel, key); },
         "/v1/messages",
         {{"x-api-key", kClientKey.toUtf8()},
          {"anthropic-version", "2023-06-01"},
          {"content-type", "application/json"}},
         [](const QString& p) {
             // A token limit is sent here but no temperature, unlike in the OpenAI body.
             return QJsonObject{{"model", kModel}, {"max_tokens", 8192}, {"messages", userTurn(p)}};
         },
         anthropicReply,
         "Unknown error",
         "✅ Anthropic response: "},
        {"Gemini",
         [](QNetworkAccessManager& n, const QUrl& url, std::chrono::milliseconds t, const QString& p,
            const QString& key) {
             // The model, key, generation settings and safety settings are fixed when this client
             // is built, whereas the other clients take model and key with each send.
             GeminiClient client(n, kModel, key, {0.7, 0.95, 40, 8192},
                                 {{"HARM_CATEGORY_HARASSMENT", "BLOCK_MEDIUM_AND_ABOVE"},
                                  {"HARM_CATEGORY_DANGEROUS_CONTENT", "BLOCK_MEDIUM_AND_ABOVE"}},
                                 {t, "v1beta"}, url);
             // This client reports a reply without text as an empty optional. Throwing here stores
             // the error in the returned future, so the tests can expect emptyResponse() from all
             // providers. If the request itself fails, the continuation is skipped and the
             // original error passes through.
             return client.generateContent(p).then([](const std::optional<QString>& text) {
                 if (!text) throw AIError::emptyResponse();
                 return *text;
             });
         },
         "/v1beta/models/model-x:generateContent",
         {{"x-goog-api-key", kClientKey.toUtf8()}, {"Content-Type", "application/json"}},
         [](const QString& p) {
             // The model is missing here because it is part of the path. The safety settings are
             // an array, so they must be in the order given to the client above.
             return QJsonObject{
                 {"contents",
                  QJsonArray{QJsonObject{{"role", "user"}, {"parts", QJsonArray{QJsonObject{{"text", p}}}}}}},
                 {"generationConfig",
                  QJsonObject{{"temperature", 0.7}, {"topP", 0.95}, {"topK", 40}, {"maxOutputTokens", 8192}}},
                 {"safetySettings", QJsonArray{QJsonObject{{"category", "HARM_CATEGORY_HARASSMENT"},
                                                           {"threshold", "BLOCK_MEDIUM_AND_ABOVE"}},
                                               QJsonObject{{"category", "HARM_CATEGORY_DANGEROUS_CONTENT"},
                                                           {"threshold", "BLOCK_MEDIUM_AND_ABOVE"}}}}};
         },
         geminiReply,
         "Unknown error",
         ""},
    };
    return list;
}

class ProviderClients : public ::testing::Test {
  protected:
    // Sends to the fixture's server. A test with its own server calls provider.send() directly and
    // passes that server's address.
    QFuture<QString> send(const ProviderCase& provider, const QString& prompt = QStringLiteral("Hi"),
                          std::chrono::milliseconds timeout = 10s, const QString& key = kClientKey) {
        return provider.send(network, server.url(), timeout, prompt, key);
    }

    // The settled future's error, or a failed expectation when it succeeded.
    template <class E>
    std::optional<E> failure(const QFuture<QString>& future) {
        // This does not stop the test when the future fails to settle, so callers assert on the
        // returned optional before they look inside it.
        EXPECT_TRUE(settles(future));
        return failureOf<E>(future);
    }

    QNetworkAccessManager network;
    FakeHttpServer server;
};

}  // namespace

TEST_F(ProviderClients, SendExactlyTheirRequestAndReturnTheTextUnchanged) {
    const QString prompt = QStringLiteral("Write \"one\" line 👋🏽\n");
    const QString text = QStringLiteral("  Once upon a time — ✨\n");
    for (const ProviderCase& provider : providers()) {
        SCOPED_TRACE(provider.name);
        // A new server for each provider, so the request count below can be exactly 1.
        FakeHttpServer fresh;
        fresh.respond(200, provider.reply(text));
        LogCapture log;
        QFuture<QString> reply = provider.send(network, fresh.url(), 10s, prompt, kClientKey);
        ASSERT_TRUE(settles(reply));
        // The leading spaces and the final newline must survive, so a client may not trim what the
        // model wrote.
        EXPECT_EQ(reply.result(), text);

        ASSERT_EQ(fresh.requests().size(), 1);
        const RecordedRequest& request = fresh.requests().first();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, provider.path);
        EXPECT_EQ(request.json(), provider.body(prompt));
        for (const auto& [name, value] : provider.headers)
            EXPECT_EQ(request.header(name), value) << name.constData();
        // The key travels in its one header only.
        for (const auto& [name, value] : request.headers)
            if (!value.contains(kClientKey.toUtf8()))
                continue;
            else
                EXPECT_TRUE(name.compare(provider.headers.first().first, Qt::CaseInsensitive) == 0)
                    << name.constData();
        // An address can end up in logs along the way, so the key must not be part of the path or
        // query either.
        EXPECT_FALSE(request.target.contains(kClientKey.toUtf8()));

        // The dots follow even a short reply that was logged in full. A provider with no prefix
        // must log nothing at all.
        const QStringList expectedLog = provider.successPrefix.isEmpty()
                                            ? QStringList()
                                            : QStringList{provider.successPrefix + text + "..."};
        EXPECT_EQ(log.lines, expectedLog);
    }
}

TEST_F(ProviderClients, LogOnlyTheFirstHundredCharactersOfAReply) {
    // Each family emoji is one character of eight code units, so the 120 take 960 units. The log
    // may keep 100 of them, which is left(800), and a limit counted in code units would stop after
    // 12 and a half.
    QString text;
    for (int i = 0; i < 120; ++i) text += QStringLiteral("👩‍👩‍👧");
    for (const ProviderCase& provider : providers()) {
        if (provider.successPrefix.isEmpty()) continue;
        SCOPED_TRACE(provider.name);
        server.respond(200, provider.reply(text));
        LogCapture log;
        QFuture<QString> reply = send(provider);
        ASSERT_TRUE(settles(reply));
        // The limit is for the log only: the caller still gets all 120.
        EXPECT_EQ(reply.result(), text);
        EXPECT_EQ(log.lines, QStringList{provider.successPrefix + text.left(100 * 8) + "..."});
    }
}

TEST_F(ProviderClients, PickTheReplyTextOrReportItsAbsence) {
    // A reply can hold a text, be well formed but without one, or not have the expected shape. The
    // last two raise different error types.
    enum Outcome { text, empty, malformed };
    struct Case {
        const char* provider;
        QByteArray body;
        Outcome outcome;
        QString expected = {};
    };
    // For OpenAI a null or absent content counts as empty, an empty string is a valid text, and a
    // number is malformed. Only the first choice is read. For Anthropic a thinking block is passed
    // over and the type must match in its capitals, but a tool_use block without a text makes the
    // whole reply malformed, even with a good text after it. For Gemini the parts are joined, "a"
    // and "b" giving "ab", and parts marked as thoughts are left out.
    const Case cases[] = {
        {"OpenAI", R"({"choices": []})", empty},
        {"OpenAI", R"({"choices": [{"message": {"content": null}}]})", empty},
        {"OpenAI", R"({"choices": [{"message": {"role": "assistant"}}]})", empty},
        {"OpenAI", R"({"choices": [{"message": {"content": ""}}]})", text, ""},
        {"OpenAI", R"({"choices": [{"message": {"content": "a"}}, {"message": {"content": "b"}}]})", text,
         "a"},
        {"OpenAI", R"({"choices": [{"message": {"content": 3}}]})", malformed},
        {"OpenAI", R"({"choices": [{"text": "a"}]})", malformed},
        {"OpenAI", R"({"id": "x"})", malformed},
        {"DeepSeek", R"({"choices": []})", empty},
        {"DeepSeek", R"({"choices": [{"message": {"content": null, "reasoning_content": "hm"}}]})", empty},
        {"DeepSeek", "<html>busy</html>", malformed},
        {"Anthropic", R"({"content": []})", empty},
        {"Anthropic", R"({"content": [{"type": "thinking", "text": "hm"}]})", empty},
        {"Anthropic", R"({"content": [{"type": "thinking", "text": "hm"}, {"type": "text", "text": "yes"}]})",
         text, "yes"},
        {"Anthropic", R"({"content": [{"type": "tool_use", "id": "t"}, {"type": "text", "text": "yes"}]})",
         malformed},
        {"Anthropic", R"({"content": [{"type": "TEXT", "text": "no"}]})", empty},
        {"Gemini", R"({})", empty},
        {"Gemini", R"({"candidates": [], "promptFeedback": {"blockReason": "SAFETY"}})", empty},
        {"Gemini", R"({"candidates": [{"finishReason": "SAFETY"}]})", empty},
        {"Gemini", R"({"candidates": [{"content": {"parts": [{"text": "a"}, {"text": "b"}]}}]})", text, "ab"},
        {"Gemini",
         R"({"candidates": [{"content": {"parts": [{"text": "plan", "thought": true}, {"text": "b"}]}}]})",
         text, "b"},
        {"Gemini", R"({"candidates": "none"})", malformed},
        {"Gemini", "", malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + " " + c.body.toStdString());
        // The result of the search is used at once, so each case must name an entry of providers()
        // exactly. The names are compared as strings, not as pointers.
        const ProviderCase& provider =
            *std::find_if(providers().begin(), providers().end(),
                          [&](const ProviderCase& p) { return p.name == std::string(c.provider); });
        server.respond(200, c.body);
        QFuture<QString> reply = send(provider);
        ASSERT_TRUE(settles(reply));
        switch (c.outcome) {
            case text:
                EXPECT_EQ(reply.result(), c.expected);
                break;
            case empty:
                EXPECT_EQ(failureOf<AIError>(reply), AIError::emptyResponse());
                break;
            case malformed:
                EXPECT_TRUE(failureOf<ReplyFormatError>(reply));
                break;
        }
    }
}

TEST_F(ProviderClients, TurnEveryStatusButOkIntoAnApiError) {
    // The opening takes 11 characters and the x's 287, which makes 298. The emoji is number 299
    // and one y completes 300. In code units that is 298 + 4 + 1 = 303, while a cut at 300 units
    // would separate the thumb from its skin tone.
    QByteArray longBody = "{\"error\": \"" + QByteArray(287, 'x') + "👍🏽" + QByteArray(300, 'y') + "\"}";
    const QString longText = QString::fromUtf8(longBody);
    struct Case {
        int status;
        QByteArray body;
        QString expectedBodyText;  // empty: the provider's fallback text
    };
    // An empty 401 body leaves nothing after "HTTP 401: ". The fallback text is used for the 500
    // case alone, whose first bytes are not valid UTF-8.
    const Case cases[] = {
        {201, "", ""},
        {429, longBody, longText.left(299 + 4)},  // 299 characters and the emoji (4 code units)
        {500, "\xff\xfe broken", {}},
        {401, "", ""},
    };
    for (const ProviderCase& provider : providers()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(provider.name) + " " + std::to_string(c.status));
            QByteArray body = c.body;
            // The body is one the client could read perfectly well, so the status alone must turn
            // it into an error. 201 is a success in HTTP, but only 200 is accepted here.
            if (c.status == 201) body = provider.reply(QStringLiteral("fine"));
            server.respond(c.status, body);
            // The body sent with 201 is short enough to be quoted in full.
            QString bodyText = c.status == 201 ? QString::fromUtf8(body) : c.expectedBodyText;
            if (c.status == 500) bodyText = provider.undecodableText;
            LogCapture log;
            const auto error = failure<AIError>(send(provider));
            EXPECT_EQ(error, AIError::apiError(QStringLiteral("HTTP %1: ").arg(c.status) + bodyText));
            // The success line belongs to a 200 reply, so a failure must not write one.
            EXPECT_TRUE(log.lines.isEmpty());
        }
    }
}

TEST_F(ProviderClients, KeepTheKeyOutOfErrorsAndNeverFollowRedirects) {
    // The target of the redirect. It must stay without requests for all providers, so one server
    // serves the whole loop.
    FakeHttpServer elsewhere;
    for (const ProviderCase& provider : providers()) {
        SCOPED_TRACE(provider.name);
        server.respond(401, "{\"error\": \"Incorrect API key provided: " + kClientKey.toUtf8() + "\"}");
        const auto rejected = failure<AIError>(send(provider));
        ASSERT_TRUE(rejected);
        EXPECT_FALSE(rejected->message().contains(kClientKey));
        // The status has to remain readable, so masking may not replace the whole message.
        EXPECT_TRUE(rejected->message().startsWith("API error: HTTP 401: "));

        // Counted after the rejected request above, so the difference covers the redirected one
        // alone.
        const int before = server.requests().size();
        // A 307 asks the client to repeat the same method and body at the new address, so
        // following it would hand the prompt to another server.
        server.respond({307, "", {{"Location", elsewhere.url().toEncoded() + provider.path}}, false});
        const auto redirected = failure<AIError>(send(provider));
        // The redirect is reported like any other status, and its empty body leaves nothing after
        // the colon.
        EXPECT_EQ(redirected, AIError::apiError("HTTP 307: "));
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_TRUE(elsewhere.requests().isEmpty());
    }
}

TEST_F(ProviderClients, MaskKeysOfEveryLengthInTheFormsTheServerEchoes) {
    // The last one as a client given an untrimmed key would send it; servers echo it trimmed.
    for (const QString key : {"Q", "Z9", "QZ7X", "sk-QZ7X9W2V4", " QZ7X9 "}) {
        for (const ProviderCase& provider : providers()) {
            SCOPED_TRACE(std::string(provider.name) + " " + key.toStdString());
            // The body quotes the trimmed key. With " QZ7X9 " the text to be masked is therefore
            // not the string that was passed to the client, and a search for the untrimmed key
            // would miss it.
            server.respond(401, "{\"error\": \"bad key '" + key.trimmed().toUtf8() + "'\"}");
            const auto rejected = failure<AIError>(send(provider, "Hi", 10s, key));
            ASSERT_TRUE(rejected);
            // message() shows only the value of the "error" field, not the JSON around it. The
            // placeholder is the same for a key of one letter and a long one, so it does not give
            // away the length.
            EXPECT_EQ(rejected->message(), "API error: HTTP 401: bad key '[API key]'");
        }
    }
}

// A gateway that drops a long generation reads the request and closes the connection: the
// prompt must reach the server once, however the network stack handles the closed connection.
TEST_F(ProviderClients, SendTheRequestOnceWhenTheServerClosesWithoutAnswering) {
    for (const ProviderCase& provider : providers()) {
        SCOPED_TRACE(provider.name);
        // A server for each provider, so a repeated request would show up as a count of 2.
        FakeHttpServer closing;
        // The last flag makes the server close the connection without an answer; the status of 200
        // is not sent.
        closing.respond({200, "", {}, false, true});
        const auto lost = failure<TransportError>(
            provider.send(network, closing.url(), 10s, "Write a chapter", kClientKey));
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->message(), "The network connection was lost.");
        EXPECT_EQ(closing.requests().size(), 1);
        // The count above does not stop the test when it fails, so this guards the call to first()
        // on an empty list.
        ASSERT_FALSE(closing.requests().isEmpty());
        EXPECT_EQ(closing.requests().first().json(), provider.body("Write a chapter"));
    }
}

TEST_F(ProviderClients, PassTransportFailuresOn) {
    // With this flag the server accepts the request and stays silent, which the timeout check at
    // the end of the loop needs.
    server.respond({200, "", {}, true});
    for (const ProviderCase& provider : providers()) {
        SCOPED_TRACE(provider.name);
        // Nothing accepts a connection at this address, so the failure comes at once and the 10
        // seconds are not used up.
        const auto refused = failure<TransportError>(
            provider.send(network, FakeHttpServer::refusingUrl(), 10s, "Hi", kClientKey));
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->message(), "Could not connect to the server.");

        // The server will not answer, so the test waits out the full timeout for each provider;
        // 300 ms keeps that short.
        const auto silent = failure<TransportError>(send(provider, "Hi", 300ms));
        ASSERT_TRUE(silent);
        EXPECT_EQ(silent->message(), "The request timed out.");
    }
}
