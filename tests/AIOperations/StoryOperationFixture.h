#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>

#include "AIService/ProviderReplies.h"
#include "Platform/KeychainStore.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestSupport.h"

namespace quillory::test {

// A small story the prompts are built from. Texts hold "%1", quotes and a line break, which must all
// reach the prompt as they are.
inline Character storyCharacter(const QString& name, const QString& description, const QStringList& traits,
                                std::optional<QString> background = std::nullopt) {
    Character c;
    c.name = name;
    c.description = description;
    c.traits = traits;
    c.background = std::move(background);
    return c;
}

inline Location storyLocation(const QString& name, const QString& description) {
    Location l;
    l.name = name;
    l.description = description;
    return l;
}

inline const Character kMara = storyCharacter(
    QStringLiteral("Mara Vell"), QStringLiteral(R"(Smuggler, 100%1 honest, "retired".)"),
    {QStringLiteral("brave"), QStringLiteral("loyal")}, QStringLiteral("Grew up on the river docks."));
inline const Character kTom = storyCharacter(
    QStringLiteral("Old Tom"), QStringLiteral("Ferryman.\nSays little."), {QStringLiteral("patient")});
inline const QList<Character> kCast{kMara, kTom};
inline const QList<Location> kPlaces{
    storyLocation(QStringLiteral("Greyport"), QStringLiteral("Fog-bound harbour town.")),
    storyLocation(QStringLiteral("The Narrows"), QStringLiteral("A strait east of the river."))};
inline const QString kScene =
    QStringLiteral(R"(Mara's green eyes met Tom's. "Row," she said. 50%2 of the fog lifted.)");

// The stored form of a scene's text: the prefix and the Base64 of an RTF document.
inline QString storedRtf(const QByteArray& rtf) {
    return QStringLiteral("RTF_BASE64:") + QString::fromLatin1(rtf.toBase64());
}

// The expected prompt kept in prompts/<name>.txt (the file's final line feed is not part of it).
inline QString goldenPrompt(const QString& name) {
    QFile file(QStringLiteral(QUILLORY_TEST_DATA_DIR "/prompts/") + name + QStringLiteral(".txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n')) text.chop(1);
    return text;
}

// Waits for any future and forgets its outcome.
template <class T>
QFuture<void> settledOutcome(QFuture<T> future) {
    return future.then([](QFuture<T>) {});
}

// The real service against a local server, with OpenAI selected and a key in memory.
class StoryOperationTest : public ::testing::Test {
  protected:
    using Provider = AIConfiguration::AIProvider;

    StoryOperationTest() {
        for (const char* name : {"GEMINI_API_KEY", "ANTHROPIC_API_KEY", "OPENAI_API_KEY", "DEEPSEEK_API_KEY"})
            qunsetenv(name);
        config = std::make_unique<AIConfiguration>(std::make_shared<InMemoryKeychainStore>());
        customizer = std::make_unique<AICustomizerManager>(folder.path());
        config->setSelectedProvider(Provider::openai);
        config->setOpenAIAPIKey(QStringLiteral("sk-operations-0123456789"));
        AIEndpoints endpoints;
        endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = server.url();
        endpoints.webTimeout = endpoints.geminiTimeout = std::chrono::seconds(5);
        service = std::make_unique<AIService>(*config, *customizer, endpoints);
        reply(QStringLiteral("ok"));
    }

    // Every request from now on is answered with this reply text.
    void reply(const QString& text) { server.respond(200, chatCompletionReply(text)); }
    void removeKey() { config->setOpenAIAPIKey(QString()); }

    // Waits until the future settles and hands it back.
    template <class T>
    QFuture<T> settled(QFuture<T> future) {
        EXPECT_TRUE(settles(future));
        return future;
    }

    // The prompt of the latest request.
    QString lastPrompt() const {
        if (server.requests().isEmpty()) return QString();
        return server.requests()
            .last()
            .json()
            .value("messages")
            .toArray()
            .at(0)
            .toObject()
            .value("content")
            .toString();
    }

    // The prompt sent by one operation, once it has settled.
    QString promptOf(const std::function<QFuture<void>(AIService&)>& run) {
        EXPECT_TRUE(settles(run(*service)));
        return lastPrompt();
    }

    QTemporaryDir folder;
    std::unique_ptr<AIConfiguration> config;
    std::unique_ptr<AICustomizerManager> customizer;
    FakeHttpServer server;
    std::unique_ptr<AIService> service;
};

// A table row: an operation call and the golden prompt it must send.
struct GoldenCase {
    const char* golden;
    std::function<QFuture<void>(AIService&)> run;
};

}  // namespace quillory::test
