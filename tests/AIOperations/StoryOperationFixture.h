#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "PlotChatFixture.h"
#include "Services/AI/AIService.h"
#include "TestDataDir.h"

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
class StoryOperationTest : public PlotChatFixture {
  protected:
    StoryOperationTest() { reply(QStringLiteral("ok")); }

    void removeKey() { config->setOpenAIAPIKey(QString()); }

    // The prompt sent by one operation, once it has settled.
    QString promptOf(const std::function<QFuture<void>(AIService&)>& run) {
        EXPECT_TRUE(finishes(run(*service)));
        return sentPrompt();
    }
};

// A table row: an operation call and the golden prompt it must send.
struct GoldenCase {
    const char* golden;
    std::function<QFuture<void>(AIService&)> run;
};

}  // namespace quillory::test
