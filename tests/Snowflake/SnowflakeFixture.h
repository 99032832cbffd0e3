/*
 * Gives tests a workspace database with one stored plan and an AI service whose requests go to a
 * local server. A test sets the next answer with reply() or failAI(), starts a request, wraps its
 * future in outcome() and lets waitFor() run the event loop until the string fills. The record
 * helpers store rows under projectId, and the reading helpers return stored values in a form that
 * is easy to compare.
 */
#pragma once

#include <QTest>
#include <memory>

#include "AIService/ProviderReplies.h"
#include "Support/FakeHttpServer.h"
#include "Support/SentPrompt.h"
#include "ViewModels/Settled.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Workspace/WorkspaceFixture.h"

namespace quillory::test {

// A workspace whose AI service answers from a local fake server, with one stored plan.
class SnowflakeTest : public Workspace {
  protected:
    SnowflakeTest() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-snowflake-0123456789"));
        // Gives the server an answer from the start, so a test that doesn't care about the reply
        // text can skip reply().
        reply(QStringLiteral("ok"));
        project = *model.createNewSnowflakeProject();
        projectId = *project.id;
    }

    void reply(const QString& text) { server.respond(200, chatCompletionReply(text)); }
    void failAI() { server.respond(500, R"({"error":{"message":"overloaded"}})"); }
    QString sentPrompt() const { return latestChatPrompt(server); }
    // Events are handled while waiting, which the replies need in order to arrive. It gives up
    // after ten seconds and returns false.
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10000); }

    // The outcome of a request as a screen sees it: "ok" or "failed: <text>"; empty until settled.
    template <class T>
    std::shared_ptr<QString> outcome(QFuture<T> future) {
        // Shared with the callback, so the string outlives this call whenever the future settles.
        auto seen = std::make_shared<QString>();
        whenSettled(&screen, future, [seen](QFuture<T> settled) {
            try {
                // Rethrows the exception a failed future carries; without this call a failure
                // would read as "ok".
                settled.waitForFinished();
                *seen = QStringLiteral("ok");
            } catch (...) {
                *seen = QStringLiteral("failed: ") + errorText(std::current_exception());
            }
        });
        return seen;
    }

    SnowflakeCharacter character(const QString& name) {
        SnowflakeCharacter c;
        c.projectId = projectId;
        c.name = name;
        return db.saveSnowflakeCharacter(c);
    }
    SnowflakeScene scene(qint64 order, const QString& whatHappens = {}) {
        SnowflakeScene s;
        s.projectId = projectId;
        s.orderIndex = order;
        s.whatHappens = whatHappens;
        return db.saveSnowflakeScene(s);
    }
    QList<qint64> sceneOrders() {
        QList<qint64> orders;
        for (const SnowflakeScene& s : db.fetchSnowflakeScenes(projectId)) orders.append(s.orderIndex);
        return orders;
    }
    QStringList sceneTexts() {
        QStringList texts;
        for (const SnowflakeScene& s : db.fetchSnowflakeScenes(projectId)) texts.append(s.whatHappens);
        return texts;
    }
    // One column of a query, as text, row by row.
    QStringList column(const QString& sql) {
        return db.queue().read([&](Database& d) {
            QStringList values;
            auto statement = d.prepare(sql);
            while (statement->executeStep())
                values.append(statement->getColumn(0).isNull()
                                  ? QStringLiteral("NULL")
                                  : QString::fromStdString(statement->getColumn(0).getString()));
            return values;
        });
    }

    QObject screen;
    FakeHttpServer server;
    // Must come after server, whose address is read here, and before model, which keeps a pointer
    // to it.
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    ContentViewModel model{db, &service, [this] { return clock; }};
    SnowflakePlanner& planner = model.snowflakePlanner();
    SnowflakeProject project;
    qint64 projectId = 0;
};

}  // namespace quillory::test
