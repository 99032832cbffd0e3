#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "AIService/ProviderReplies.h"
#include "Platform/KeychainStore.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Support/FakeHttpServer.h"
#include "Support/SentPrompt.h"
#include "Support/TestSupport.h"

namespace quillory::test {

// Like settles(), without the pauses between rounds of events that make megabyte requests crawl.
template <class T>
bool finishes(const QFuture<T>& future, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QEventLoop loop;
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished()) loop.exec();
    return future.isFinished();
}

// A service that sends to OpenAI on the fake server, with a key in memory.
class PlotChatFixture : public ::testing::Test {
  protected:
    PlotChatFixture() {
        for (const char* name : {"GEMINI_API_KEY", "ANTHROPIC_API_KEY", "OPENAI_API_KEY", "DEEPSEEK_API_KEY"})
            qunsetenv(name);
        config = std::make_unique<AIConfiguration>(std::make_shared<InMemoryKeychainStore>());
        config->setSelectedProvider(AIConfiguration::AIProvider::openai);
        config->setOpenAIAPIKey(QStringLiteral("sk-operations-0123456789"));
        customizer = std::make_unique<AICustomizerManager>(folder.path());
        service = serviceAt(server.url());
    }

    std::unique_ptr<AIService> serviceAt(const QUrl& url) {
        AIEndpoints endpoints;
        endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = url;
        endpoints.webTimeout = endpoints.geminiTimeout = std::chrono::seconds(10);
        return std::make_unique<AIService>(*config, *customizer, endpoints);
    }

    // Every later request is answered with this reply text.
    void reply(const QString& text) { server.respond(200, chatCompletionReply(text)); }

    // Waits for the operation; the flag is down once it has settled.
    template <class T>
    QFuture<T> settled(QFuture<T> future) {
        EXPECT_TRUE(finishes(future));
        EXPECT_FALSE(service->isProcessing());
        return future;
    }

    // The prompt of the latest request.
    QString sentPrompt() const { return latestChatPrompt(server); }

    // The part of the latest prompt between two texts around it.
    QString sentBetween(const QString& before, const QString& after) const {
        return textBetween(sentPrompt(), before, after);
    }

    QTemporaryDir folder;
    std::unique_ptr<AIConfiguration> config;
    std::unique_ptr<AICustomizerManager> customizer;
    FakeHttpServer server;
    std::unique_ptr<AIService> service;
};

// Equality of long texts, reported as the first difference and a little around it.
inline ::testing::AssertionResult sameText(const QString& actual, const QString& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure()
           << "lengths " << actual.size() << " and " << expected.size() << ", first difference at " << at
           << ": \"" << actual.mid(std::max<qsizetype>(0, at - 10), 30).toStdString() << "\" where \""
           << expected.mid(std::max<qsizetype>(0, at - 10), 30).toStdString() << "\" was expected";
}

// `n` user-perceived characters between "[" and "]", with a letter and its combining accent (two
// code units) at either end: a cut that counts code units, or parts a letter from its accent, shows.
inline QString accentedText(qsizetype n) {
    const QString accented = QStringLiteral("e\u0301");
    return QStringLiteral("[") + accented + QString(n - 4, u'a') + accented + QStringLiteral("]");
}

}  // namespace quillory::test
