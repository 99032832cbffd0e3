/*
 * Sends writing requests through the AI service and checks the prompt that goes out, the reply
 * that comes back, the log and the recorded error. The fixture class builds a filled request for a
 * mode and returns the prompt it leads to, which the tests compare with golden texts or with short
 * fragments. Writing assistance keeps the reply as it came and wraps its failures, while refining
 * and expanding text trim the reply and pass their failures on. The tests share the service, the
 * scripted replies and the style settings of the base fixture, so the reply or failure has to be
 * arranged before the call it is meant for.
 */
#include "Services/AI/PromptBuilder.h"
#include "StoryOperationFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class WritingAssistance : public StoryOperationTest {
  protected:
    // The values go in by position, so their order has to follow the request's own fields. The
    // three optional texts start out absent, and a test sets the ones it is about on its own copy.
    static AIService::WritingAssistanceRequest request(AIMode mode) {
        Chapter chapter;
        chapter.title = QStringLiteral("One");
        // The chapters ride along unread: the golden prompts hold none of them.
        return {mode,         kScene,      std::nullopt, kCast, kPlaces, QList<Chapter>{chapter},
                std::nullopt, std::nullopt};
    }

    // Wraps the call in the kind of callable that promptOf takes, the same shape the golden cases
    // further down use.
    QString promptFor(const AIService::WritingAssistanceRequest& r) {
        return promptOf([&](AIService& s) { return settledOutcome(s.provideWritingAssistance(r)); });
    }
};

}  // namespace

TEST_F(WritingAssistance, SendsEachModesPromptBehindTheStyleOfTheMoment) {
    AIService::WritingAssistanceRequest question = request(AIMode::question);
    // The %1 is plain text from the writer. A prompt put together by chained QString::arg calls
    // would take it for a placeholder and no longer match the golden text.
    question.question = QStringLiteral("Is the %1 pacing right?");
    const std::pair<const char*, AIService::WritingAssistanceRequest> modes[] = {
        {"assist-question", question},
        {"assist-polish", request(AIMode::polish)},
        {"assist-plot", request(AIMode::plot)},
        {"assist-character", request(AIMode::character)},
        {"assist-consistency", request(AIMode::consistency)},
        {"assist-location", request(AIMode::location)},
    };
    // The settings are read afresh for every request: an edit applies to the next one.
    for (const AICustomizerConfig& style :
         {customizer->config(),
          AICustomizerManager::presetConfig(AICustomizerManager::Preset::genreExpert)}) {
        // The style has to be set before the prompts are asked for, and the expected text below is
        // built from the same style. Two styles and six modes give twelve comparisons.
        customizer->setConfig(style);
        for (const auto& [golden, r] : modes) {
            SCOPED_TRACE(golden);
            // The golden text holds the mode's part alone. PromptBuilder puts the style in front
            // of it, so one golden text per mode serves both styles.
            EXPECT_EQ(promptFor(r), PromptBuilder(style).buildPrompt(r.mode, goldenPrompt(golden)));
        }
    }
}

TEST_F(WritingAssistance, FillsTheOptionalPartsOnlyWhenAbsent) {
    using Text = std::optional<QString>;
    struct Case {
        const char* name;
        AIMode mode;
        Text question, locationPrompt, genre;
        QString expected;  // a part of the prompt
    };
    // In this table {} means the text is absent and "" means it is present but empty. Only the
    // absent one gets a fallback line. An empty question leaves three line breaks in a row: one
    // after the heading and two before "Provide". The fragments reach into the neighbouring text,
    // so a stray or missing blank line shows up too.
    const Case cases[] = {
        {"no question",
         AIMode::question,
         {},
         {},
         {},
         "\n\nWRITER'S QUESTION:\nNo question provided\n\nProvide"},
        {"an empty question stays empty",
         AIMode::question,
         "",
         {},
         {},
         "\n\nWRITER'S QUESTION:\n\n\nProvide"},
        {"the writer's location idea",
         AIMode::location,
         {},
         "A %1 lighthouse",
         {},
         "LOCATION PROMPT:\nA %1 lighthouse\n\nEXISTING LOCATIONS FOR CONTEXT:\n- Greyport"},
        {"a genre", AIMode::location, {}, {}, "Gothic", "\n\nSTORY GENRE:\nGothic\n\nProvide feedback"},
        {"an empty genre stays empty",
         AIMode::location,
         {},
         {},
         "",
         "\n\nSTORY GENRE:\n\n\nProvide feedback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new request for each case, so nothing set for one case reaches the next.
        AIService::WritingAssistanceRequest r = request(c.mode);
        r.question = c.question;
        r.locationPrompt = c.locationPrompt;
        r.genre = c.genre;
        const QString prompt = promptFor(r);
        EXPECT_TRUE(prompt.contains(c.expected)) << prompt.toStdString();
    }

    // Empty lists do not leave their headings bare: each one is filled with a sentence saying that
    // nothing is defined yet.
    AIService::WritingAssistanceRequest bare = request(AIMode::plot);
    bare.characters.clear();
    bare.locations.clear();
    EXPECT_TRUE(promptFor(bare).contains(
        "\n\nCHARACTERS:\nNo characters defined yet.\n\nLOCATIONS:\nNo locations defined yet.\n\nAnalyze"));
}

TEST_F(WritingAssistance, ReplyComesBackUntouchedAndIsLogged) {
    // The log takes the first 100 characters of the untrimmed reply. The line break, the spaces
    // and the sentence make up 24 of them, so 76 of the 150 x's follow before the dots.
    const QString text = "\n  Tighten the opening. " + QString(150, u'x') + "  \n";
    reply(text);
    LogCapture log;
    QFuture<QString> answer = service->provideWritingAssistance(request(AIMode::polish));
    // The service counts as busy as soon as the call returns, before settled has waited for the
    // answer.
    EXPECT_TRUE(service->isProcessing());
    EXPECT_EQ(settled(answer).result(), text);
    EXPECT_FALSE(service->isProcessing());
    EXPECT_TRUE(log.lines.contains("✅ Writing assistance response: " + text.left(100) + "..."));

    // A reply shorter than 100 characters is logged whole, and the three dots still follow it. The
    // emoji is several code points held together by joiners and has to come through in one piece.
    reply("Short 👩‍👩‍👧 reply");
    log.lines.clear();
    settled(service->provideWritingAssistance(request(AIMode::plot)));
    EXPECT_TRUE(log.lines.contains("✅ Writing assistance response: Short 👩‍👩‍👧 reply..."));
}

TEST_F(WritingAssistance, AssistanceFailsAsAnApiErrorAndRecordsIt) {
    const QString notConfigured = AIError::notConfigured().message();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString error;  // the failure's own text
    };
    // The key is removed in the last case because nothing in the loop puts it back.
    const Case cases[] = {
        {"provider error", [&] { server.respond(503, "busy"); }, "API error: HTTP 503: busy"},
        {"no key", [&] { removeKey(); }, notConfigured},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Created inside the loop, so a line logged in one case cannot satisfy the check of
        // another.
        LogCapture log;
        QFuture<QString> answer = settled(service->provideWritingAssistance(request(AIMode::character)));
        // The service puts "API Error: " before the failure's own text, so the first case ends as
        // "API Error: API error: HTTP 503: busy". The log line carries the text without that added
        // prefix.
        EXPECT_EQ(failureOf<AIError>(answer), AIError::apiError("API Error: " + c.error));
        EXPECT_EQ(service->lastError(), "API Error: " + c.error);
        EXPECT_TRUE(log.lines.contains("❌ Writing assistance error: " + c.error));
        EXPECT_FALSE(service->isProcessing());
    }
}

TEST_F(WritingAssistance, TextOperationsSendTheirPromptsAndTrimTheReply) {
    // Quotes and %1 in the writer's text must reach the prompt unchanged.
    const GoldenCase cases[] = {
        {"refine",
         [](AIService& s) {
             return settledOutcome(s.refineText(R"(She said "no" 100%1.)", R"(Make it "snappier")"));
         }},
        {"expand", [](AIService& s) { return settledOutcome(s.expandText("a storm at %1 sea")); }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(promptOf(c.run), goldenPrompt(c.golden));
    }

    // White space goes from both ends, line breaks and tabs included, and the spaces between the
    // words stay. A reply of nothing but white space becomes an empty string and not an error.
    reply("\n\n  The sea rose.\n \t\n");
    EXPECT_EQ(settled(service->refineText("x", "y")).result(), "The sea rose.");
    EXPECT_EQ(settled(service->expandText("x")).result(), "The sea rose.");
    reply("  \n");
    EXPECT_EQ(settled(service->expandText("x")).result(), "");

    // Their errors pass on as they are, and nothing is recorded.
    removeKey();
    EXPECT_EQ(failureOf<AIError>(settled(service->refineText("x", "y"))), AIError::notConfigured());
    EXPECT_EQ(failureOf<AIError>(settled(service->expandText("x"))), AIError::notConfigured());
    EXPECT_EQ(service->lastError(), std::nullopt);
}
