#pragma once

#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "AIService/ProviderReplies.h"
#include "Platform/SceneText.h"
#include "Support/FakeHttpServer.h"
#include "Support/SentPrompt.h"
#include "ViewModels/SceneTexts.h"
#include "ViewModels/Settled.h"
#include "WorkspaceFixture.h"

namespace quillory::test {

// A workspace whose AI service sends to OpenAI on a local fake server, with a key in memory, over a
// small book: chapter "One" (a formatted scene naming Mara, then a plain one) and chapter "Two" (one
// formatted scene), stored in the opposite order so that reading order has to be restored.
class AIRequestTest : public Workspace {
  protected:
    AIRequestTest() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-workspace-0123456789"));
        reply(QStringLiteral("ok"));

        book = manuscript(QStringLiteral("Book"));
        book.genre = QStringLiteral("Noir");
        book = db.saveManuscript(book);
        two = titledChapter(2, QStringLiteral("Two"));
        one = titledChapter(1, QStringLiteral("One"));
        fog = sceneWithText(two, 1, formatted(QStringLiteral("The fog lifts over Greyport.")));
        tom = sceneWithText(one, 2, QStringLiteral("Tom waits by the ferry."));
        mara = sceneWithText(one, 1, formatted(QStringLiteral("Mara rows north, \"fast\".")));

        Character m;
        m.name = QStringLiteral("Mara");
        m.description = QStringLiteral("A smuggler.");
        m.traits = {QStringLiteral("brave")};
        maraCharacter = db.saveCharacter(m);
        Location l;
        l.name = QStringLiteral("Greyport");
        l.description = QStringLiteral("A harbour town.");
        Internals::setCharacters(model, {maraCharacter});
        Internals::setLocations(model, {db.saveLocation(l)});
    }

    // The stored form of a formatted scene: the text in bold, then " end." in italics.
    static QString formatted(const QString& text) {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(text, bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.insertText(QStringLiteral(" end."), italic);
        return SceneText::encode(document);
    }
    static QString plain(const Scene& scene) { return decodePlainText(scene.content); }

    Chapter titledChapter(qint64 order, const QString& title) {
        Chapter c = chapter(book, order);
        c.title = title;
        return db.saveChapter(c);
    }
    Scene sceneWithText(const Chapter& c, qint64 order, const QString& content) {
        Scene s = scene(c, order);
        s.content = content;
        return db.saveScene(s);
    }

    // Every later request is answered with this reply text.
    void reply(const QString& text) { server.respond(200, chatCompletionReply(text)); }
    void failWith(int status, const QByteArray& body) { server.respond(status, body); }

    // Runs events until `done` holds (false after ten seconds).
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }
    // Sends one more request and waits for its reply: a request started before it has arrived by then.
    void sendMarker() {
        const auto answered = settlements(model.editor().expandText(QStringLiteral("marker")));
        ASSERT_TRUE(waitFor([&] { return !answered->isEmpty(); }));
    }

    // Every settlement of the request as a screen sees it through whenSettled: the value as text
    // (`show`), a failure as "failed: " and its text.
    template <class T, class Show>
    std::shared_ptr<QStringList> settlements(QFuture<T> request, Show show) {
        auto seen = std::make_shared<QStringList>();
        whenSettled(&screen, request, [seen, show](QFuture<T> settled) {
            try {
                seen->append(show(settled.result()));
            } catch (...) {
                seen->append(QStringLiteral("failed: ") + errorText(std::current_exception()));
            }
        });
        return seen;
    }
    std::shared_ptr<QStringList> settlements(QFuture<QString> request) {
        return settlements(request, [](const QString& text) { return text; });
    }

    // The prompt of the latest request.
    QString sentPrompt() const { return latestChatPrompt(server); }

    // The part of the latest prompt between two texts around it.
    QString sentBetween(const QString& before, const QString& after) const {
        return textBetween(sentPrompt(), before, after);
    }

    void selectBook() { Internals::setSelectedManuscript(model, book); }

    QObject screen;
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    ContentViewModel model{db, &service, [this] { return clock; }};
    Manuscript book;
    Chapter one, two;
    Scene mara, tom, fog;
    Character maraCharacter;
};

// The text of a settled future's error; "<none>" when it holds a value.
inline QString failureText(QFuture<QString> future) {
    try {
        future.waitForFinished();
    } catch (const std::exception& e) {
        return errorText(e);
    }
    return QStringLiteral("<none>");
}

}  // namespace quillory::test
