#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTextEdit>
#include <cstdio>

#include "App/RandomWriter.h"
#include "App/ShellFixture.h"
#include "Database/Database.h"
#include "Platform/SceneText.h"
#include "Support/FakeHttpServer.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"

using namespace quillory;
using namespace quillory::test;

// A writer who does anything at all, over the whole application, at random from a fixed seed: the
// program lives, the sanitizers stay silent, the library stays whole and holds what was typed and
// stored. CI runs the seeds below; by hand, QUILLORY_RANDOM_SEED and QUILLORY_RANDOM_EVENTS replace
// the seed and the number of events (QUILLORY_RANDOM_TRACE=1 prints every event as it goes), and
// QUILLORY_RANDOM_FAILURES=0 keeps the library free of another program's lock.

namespace randomwriter {

// Events per CI seed: the seeds together add about a minute and a half to a CI run on two cores.
constexpr int kCiEvents = 300;

// A library as a writer's is: several books of chapters and scenes of several paragraphs, a cast
// with long names in several scripts, places.
void fillLibrary(DatabaseManager& db) {
    const QStringList titles = {QStringLiteral("The Dragon's Quest"),
                                QStringLiteral("Salt & Iron — a Saga of the Northern Reaches"),
                                QStringLiteral("雨の街 / مدينة المطر")};
    const QString paragraph = QStringLiteral(
        "The sun rose over the mountains, casting long shadows across the valley below. Elena stood at the "
        "edge of the cliff, her hand resting on the hilt of her sword. \"Not yet,\" Marcus said.\n");
    for (int b = 0; b < titles.size(); ++b) {
        Manuscript book;
        book.title = titles.at(b);
        book.description = QStringLiteral(
            "A long description of the book, with a web address https://example.org "
            "and a word too long for its line: Donaudampfschifffahrtsgesellschaft.");
        book.genre = QStringLiteral("Fantasy");
        book.targetWordCount = 80000;
        book = db.saveManuscript(book);
        for (int c = 1; c <= 3; ++c) {
            Chapter chapter;
            chapter.manuscriptId = *book.id;
            chapter.title =
                QStringLiteral("Chapter %1: The Long Road Through the Marsh of Forgotten Kings").arg(c);
            chapter.chapterOrder = c;
            chapter = db.saveChapter(chapter);
            for (int s = 1; s <= 3; ++s) {
                Scene scene;
                scene.chapterId = *chapter.id;
                scene.title = QStringLiteral("Scene %1.%2").arg(c).arg(s);
                scene.content =
                    paragraph.repeated(1 + (b + c + s) % 4) + QStringLiteral("शहर की रात, 雨が降っていた。");
                scene.sceneOrder = s;
                db.saveScene(scene);
            }
        }
    }
    const QStringList names = {QStringLiteral("Elena Stormwind"), QStringLiteral("Marcus the Wise"),
                               QStringLiteral("Anaïs O'Brien-Saint-Clair"), QStringLiteral("李 小龍"),
                               QStringLiteral("يوسف")};
    for (const QString& name : names) {
        Character character;
        character.name = name;
        character.description = QStringLiteral("A skilled warrior seeking to avenge her family & friends");
        character.traits = {QStringLiteral("Brave"), QStringLiteral("Hot-headed")};
        character.age = 25;
        character.occupation = QStringLiteral("Knight");
        character.characterRole = CharacterRole::protagonist;
        db.saveCharacter(character);
    }
    for (const QString& name :
         {QStringLiteral("Castle Silverstone"), QStringLiteral("The Drowned Library")}) {
        Location location;
        location.name = name;
        location.description = QStringLiteral("An ancient fortress perched atop a granite mountain");
        location.notes = QStringLiteral("Home of the Stormwind family for 300 years");
        db.saveLocation(location);
    }
}

// Half of a surrogate pair (only a broken clipboard holds one) is no character: stored as UTF-8 it
// becomes the replacement character.
QString withoutLoneSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired =
            i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
        if (paired)
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

quint32 seedOf(quint32 ciSeed) {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("QUILLORY_RANDOM_SEED").toUInt(&ok);
    return ok ? seed : ciSeed;
}

int eventCount() {
    const int events = qEnvironmentVariableIntValue("QUILLORY_RANDOM_EVENTS");
    return events > 0 ? events : kCiEvents;
}

QStringList integrityProblems(DatabaseManager& db) {
    QStringList problems;
    db.queue().read([&](Database& d) {
        auto check = d.prepare(QStringLiteral("PRAGMA integrity_check"));
        while (check->executeStep()) {
            const QString line = QString::fromStdString(check->getColumn(0).getString());
            if (line != QStringLiteral("ok")) problems.append(line);
        }
        auto keys = d.prepare(QStringLiteral("PRAGMA foreign_key_check"));
        while (keys->executeStep())
            problems.append(QStringLiteral("row %1 of %2 names a missing %3")
                                .arg(keys->getColumn(1).getInt64())
                                .arg(QString::fromStdString(keys->getColumn(0).getString()),
                                     QString::fromStdString(keys->getColumn(2).getString())));
    });
    return problems;
}

class RandomWriterRun : public ShellTest, public ::testing::WithParamInterface<quint32> {};

TEST_P(RandomWriterRun, TheProgramLivesAndKeepsEveryWord) {
    fillLibrary(db);
    showLoaded();
    window().resize(1280, 820);
    // Nothing leaves the machine: every request the program makes reaches this server instead.
    FakeHttpServer network;
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), quint16(network.url().port())));

    const quint32 seed = seedOf(GetParam());
    const int events = eventCount();
    std::fprintf(stderr,
                 "random writer: seed %u, %d events (QUILLORY_RANDOM_SEED=%u QUILLORY_RANDOM_EVENTS=%d)\n",
                 seed, events, seed, events);
    QElapsedTimer clock;
    clock.start();
    RandomWriter writer(app, seed, events);
    writer.run();
    std::fprintf(stderr, "random writer: %d events in %lld ms, the library locked %d times\n",
                 writer.eventsSent(), clock.elapsed(), writer.locksTaken());
    const QString replay = u"\nseed " + QString::number(seed) + u"; the last events:\n  " +
                           writer.lastEvents().join(QStringLiteral("\n  "));
    EXPECT_TRUE(writer.problems().isEmpty())
        << writer.problems().join(QStringLiteral("\n")).toStdString() << replay.toStdString();

    // Whatever the editor shows of the open scene is what the library holds once it has stored it.
    vm().flushPendingEditorSave();
    drainEvents();
    for (SceneEditorView* view : window().findChildren<SceneEditorView*>()) {
        if (!view->scene().id || view->editor()->textView()->isReadOnly()) continue;
        const std::optional<Scene> stored = db.fetchScene(*view->scene().id);
        if (!stored) continue;  // deleted while shown
        EXPECT_EQ(SceneText::plainText(stored->content),
                  withoutLoneSurrogates(SceneText::documentText(*view->editor()->textView()->document())))
            << "scene " << *view->scene().id << replay.toStdString();
    }
    // The window closed as the writer closes it: every word typed while the library was locked is
    // in it now that it is free.
    QStringList asked;
    window().setUnsavedQuestion([&](const QString& text) {
        asked.append(text);
        return false;
    });
    EXPECT_TRUE(window().close()) << replay.toStdString();
    drainEvents();
    EXPECT_EQ(asked, QStringList()) << replay.toStdString();
    EXPECT_TRUE(writer.lostWords().isEmpty())
        << writer.lostWords().join(QStringLiteral("\n")).toStdString() << replay.toStdString();
    EXPECT_EQ(integrityProblems(db), QStringList()) << replay.toStdString();
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

INSTANTIATE_TEST_SUITE_P(Ci, RandomWriterRun, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<quint32>& info) {
                             return "seed" + std::to_string(info.param);
                         });

}  // namespace randomwriter
