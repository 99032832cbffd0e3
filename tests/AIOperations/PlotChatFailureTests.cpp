/*
 * Puts eight AI operations through three ways a request can fail and checks what the caller is
 * left with. One table lists the operations and says whether a failure is replaced by a fixed text
 * or passed on as an error; another lists the situations, with a step that brings each about and a
 * function that recognises its error. The single test crosses the two, so a new operation needs
 * only a new row.
 */
#include <functional>

#include "PlotChatFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class PlotChatFailures : public PlotChatFixture {};

struct Operation {
    const char* name;
    std::function<QFuture<QString>(AIService&)> call;
    std::optional<QString> fallback;  // what a failure gives instead of an error
    QString logPrefix;                // the line a failure leaves, when it leaves one
};

// Makes one text of a list so that the plot ideas fit the QFuture<QString> of the table. When the
// request fails, then() skips this function and hands the exception on.
QString joined(const QStringList& texts) {
    return texts.join(u'|');
}

const OutlineItem kCard = [] {
    OutlineItem item;
    item.title = "Card";
    return item;
}();

const Operation kOperations[] = {
    {"plot ideas",
     [](AIService& s) { return s.generatePlotIdeas("Story", {}, "Fantasy").then(joined); },
     {},
     {}},
    {"dialogue", [](AIService& s) { return s.generateDialogue({}, "", "Toll"); }, {}, {}},
    {"outline",
     [](AIService& s) {
         return s.generateOutline("Story").then(
             [](const QList<AIService::OutlineGenerationResponse::GeneratedItem>&) { return QString(); });
     },
     {},
     "❌ Outline Gen Error: "},
    {"gap",
     [](AIService& s) { return s.fillGap(kCard, kCard, {}); },
     "Unable to generate gap suggestions.",
     {}},
    {"pacing", [](AIService& s) { return s.analyzePacing({kCard}); }, "Unable to analyze pacing.", {}},
    {"beat",
     [](AIService& s) { return s.brainstormBeat(kCard, {}, {}); },
     "Unable to generate beat ideas.",
     {}},
    {"chat",
     [](AIService& s) {
         return s.chatWithAssistant({AIService::ChatMessage::make(AIService::ChatMessage::Role::user, "Hi")},
                                    {"Untitled", "Unknown Chapter", "", "", {}, {}, {}});
     },
     {},
     {}},
    {"draft", [](AIService& s) { return s.draftChapter("", "", ""); }, {}, {}},
};

}  // namespace

TEST_F(PlotChatFailures, GiveTheFixedTextOrPassTheRequestsErrorOn) {
    // Stays in force for the whole test. An operation that sent a request despite the missing key
    // would therefore end in HTTP 500, which does not match notConfigured().
    server.respond(500, R"({"error": "overloaded"})");
    std::unique_ptr<AIService> unreachable = serviceAt(FakeHttpServer::refusingUrl());
    const struct {
        const char* name;
        std::function<void()> arrange;
        AIService* via;
        std::function<std::optional<QString>(QFuture<QString>)> error;  // the error's text, if of the kind
    } situations[] = {
        {"HTTP 500", [] {}, service.get(),
         [](QFuture<QString> f) -> std::optional<QString> {
             const auto e = failureOf<AIError>(f);
             if (!e || !(*e == AIError::apiError(R"(HTTP 500: {"error": "overloaded"})")))
                 return std::nullopt;
             return e->message();
         }},
        {"refused", [] {}, unreachable.get(),
         [](QFuture<QString> f) -> std::optional<QString> {
             const auto e = failureOf<TransportError>(f);
             if (!e) return std::nullopt;
             return e->message();
         }},
        {"no key", [&] { config->setOpenAIAPIKey(""); }, service.get(),
         [](QFuture<QString> f) -> std::optional<QString> {
             const auto e = failureOf<AIError>(f);
             if (!e || !(*e == AIError::notConfigured())) return std::nullopt;
             return e->message();
         }},
    };
    for (const auto& situation : situations) {
        // Situations run in table order and are not undone: once the key is cleared, later rows
        // would run without it too.
        situation.arrange();
        for (const Operation& op : kOperations) {
            SCOPED_TRACE(std::string(situation.name) + " / " + op.name);
            LogCapture log;
            QFuture<QString> result = op.call(*situation.via);
            ASSERT_TRUE(settles(result));
            EXPECT_FALSE(situation.via->isProcessing());
            // result() rethrows a stored exception, so reading it here also shows that the failure
            // did not reach the caller.
            if (op.fallback) {
                EXPECT_EQ(result.result(), *op.fallback);
                continue;
            }
            const std::optional<QString> error = situation.error(result);
            ASSERT_TRUE(error) << "another error or none";
            // Lines that begin with the robot sign are ignored; the rest must match exactly. The
            // outline leaves one line, its prefix followed by the error's message, and an
            // operation without a prefix must leave none.
            QStringList lines;
            for (const QString& line : log.lines)
                if (!line.startsWith("🤖")) lines.append(line);
            EXPECT_EQ(lines, op.logPrefix.isEmpty() ? QStringList() : QStringList{op.logPrefix + *error});
        }
    }
}
