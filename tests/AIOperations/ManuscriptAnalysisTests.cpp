#include "Platform/SceneText.h"
#include "StoryOperationFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class ManuscriptAnalysis : public StoryOperationTest {};

const QString kNoSample = QStringLiteral("No sample provided. Please infer from traits.");

const QString kVoiceJson = QStringLiteral(
    R"({"analysis": "Clipped.", "consistency_score": 0.9, "voice_traits": ["terse"], "suggestions": ["More nautical slang"]})");

const QString kFeedbackJson = QStringLiteral(
    R"({"verdict": "Stronger.", "direction": "better", "improvements": ["tension"], "losses": [], "suggestions": ["cut the adverb"]})");

}  // namespace

TEST_F(ManuscriptAnalysis, SendsTheGoldenPrompts) {
    const GoldenCase cases[] = {
        {"continuity",
         [](AIService& s) { return settledOutcome(s.analyzeContinuity(kScene, kCast, kPlaces)); }},
        {"critique", [](AIService& s) { return settledOutcome(s.critiqueChapter(kScene)); }},
        {"rewrite",
         [](AIService& s) {
             return settledOutcome(s.analyzeRewrite(R"(The "Crossing")", "She rowed.",
                                                    "She rowed hard, 100%1.",
                                                    "Novel: Fogbound — Fantasy. A river tale."));
         }},
        {"voice-sample",
         [](AIService& s) {
             return settledOutcome(s.analyzeCharacterVoice(kMara, R"("Row," she said.)", "ignored context"));
         }},
        {"voice-context",
         [](AIService& s) { return settledOutcome(s.analyzeCharacterVoice(kTom, kNoSample, "Tom: Aye.")); }},
        {"voice-traits", [](AIService& s) { return settledOutcome(s.analyzeCharacterVoice(kTom, "", "")); }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(promptOf(c.run), goldenPrompt(c.golden));
    }
}

TEST_F(ManuscriptAnalysis, PromptsFollowWhatTheCallerGave) {
    const QString a30k(30000, u'a');
    // 30,000 user-perceived characters of two code units each.
    QString accented;
    for (int i = 0; i < 30000; ++i) accented += QStringLiteral("e\u0301");
    auto voice = [](const Character& who, const QString& sample, const QString& context) {
        return [=](AIService& s) { return settledOutcome(s.analyzeCharacterVoice(who, sample, context)); };
    };
    struct Case {
        const char* name;
        std::function<QFuture<void>(AIService&)> run;
        QString expected;  // a part of the prompt
    };
    const Case cases[] = {
        {"rewrite without context goes straight to the original",
         [](AIService& s) { return settledOutcome(s.analyzeRewrite("Dawn", "old", "new", "")); },
         "titled \"Dawn\".\n\nORIGINAL DRAFT:\nold\n\nREVISED DRAFT:\nnew\n\n"},
        {"context cut after 30,000 characters", voice(kTom, "", a30k + "b"),
         "MANUSCRIPT CONTEXT:\n" + a30k + " ... (truncated)\n\nINSTRUCTION: Search"},
        {"characters counted as the reader sees them", voice(kTom, "", accented + "b"),
         "MANUSCRIPT CONTEXT:\n" + accented + " ... (truncated)\n\n"},
        {"another placeholder sample counts as a sample",
         voice(kTom, "No specific dialogue found. Please infer from traits.", ""),
         "DIALOGUE SAMPLE:\nNo specific dialogue found. Please infer from traits.\n\nINSTRUCTION: Analyze"},
        {"a sample of spaces counts as a sample", voice(kTom, "  ", "Tom: Aye."), "DIALOGUE SAMPLE:\n  \n\n"},
        {"no traits and no background", voice(storyCharacter("Nobody", "", {}), "", ""),
         "CHARACTER: Nobody\nPERSONALITY TRAITS: \nBACKGROUND: Not specified\n\nINSTRUCTION: infer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prompt = promptOf(c.run);
        EXPECT_TRUE(prompt.contains(c.expected)) << prompt.left(300).toStdString();
        EXPECT_FALSE(prompt.contains("aaab") || prompt.contains("\u0301b"));
    }
}

TEST_F(ManuscriptAnalysis, StoredSceneTextReachesThePromptAsPlainText) {
    const QString stored = storedRtf(R"({\rtf1\ansi Mara rowed {\b hard}.\par})");
    const QString payload = stored.mid(QStringLiteral("RTF_BASE64:").size());
    auto sends = [&](const std::function<QFuture<void>(AIService&, const QString&)>& run) {
        const QString fromStored = promptOf([&](AIService& s) { return run(s, stored); });
        const QString fromPlain =
            promptOf([&](AIService& s) { return run(s, SceneText::plainText(stored)); });
        EXPECT_FALSE(fromStored.contains("RTF_BASE64:") || fromStored.contains(payload));
        EXPECT_TRUE(fromStored.contains("Mara rowed hard."));
        EXPECT_EQ(fromStored, fromPlain);
    };
    sends([](AIService& s, const QString& t) { return settledOutcome(s.analyzeContinuity(t, {}, {})); });
    sends([](AIService& s, const QString& t) { return settledOutcome(s.critiqueChapter(t)); });
    sends([](AIService& s, const QString& t) { return settledOutcome(s.analyzeRewrite("T", t, "new", "")); });
    sends([](AIService& s, const QString& t) { return settledOutcome(s.analyzeRewrite("T", "old", t, "")); });
    for (AIMode mode :
         {AIMode::question, AIMode::polish, AIMode::plot, AIMode::character, AIMode::consistency})
        sends([mode](AIService& s, const QString& t) {
            return settledOutcome(s.provideWritingAssistance({mode, t, std::nullopt, {}, {}, {}, {}, {}}));
        });
}

TEST_F(ManuscriptAnalysis, ContinuityReturnsTheIssuesOrFails) {
    reply(R"(Found two:
```json
{"issues": [{"segment": "green eyes", "issueDescription": "Mara's eyes are grey.", "severity": "High"},
            {"segment": "Row", "issueDescription": "Tom is dead.", "severity": "sort of"}]}
```)");
    LogCapture log;
    QFuture<QList<AIService::ContinuityIssue>> issues =
        settled(service->analyzeContinuity(kScene, kCast, kPlaces));
    ASSERT_EQ(issues.result().size(), 2);
    EXPECT_EQ(issues.result()[0].issueDescription, "Mara's eyes are grey.");
    EXPECT_EQ(issues.result()[1].severity, "sort of");

    reply(R"({"issues": []})");
    EXPECT_TRUE(settled(service->analyzeContinuity(kScene, kCast, kPlaces)).result().isEmpty());
    EXPECT_EQ(log.lines.filter("Continuity").size(), 0);

    // A check that did not run is a failure, not an empty list.
    reply("No contradictions that I can see.");
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeContinuity(kScene, kCast, kPlaces))),
              AIError::invalidResponse(
                  "Failed to parse JSON response. Raw text: No contradictions that I can see...."));
    removeKey();
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeContinuity(kScene, kCast, kPlaces))),
              AIError::notConfigured());
    EXPECT_EQ(log.lines.filter("Continuity").size(), 2);
    EXPECT_EQ(log.lines.filter("Continuity").last(),
              "Continuity Parse Error: AI service is not configured. Please add an API key in AI Settings.");
    EXPECT_FALSE(service->isProcessing());
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(ManuscriptAnalysis, CritiqueComesBackAsWrittenOrFails) {
    for (const QString& text : {QStringLiteral("\n## Pacing\nBrisk.  \n"), QString()}) {
        reply(text);
        EXPECT_EQ(settled(service->critiqueChapter(kScene)).result(), text);
    }
    removeKey();
    EXPECT_EQ(failureOf<AIError>(settled(service->critiqueChapter(kScene))), AIError::notConfigured());
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(ManuscriptAnalysis, RewriteFeedbackIsDecodedAndErrorsPassOnUnchanged) {
    reply(kFeedbackJson);
    QFuture<AIService::RewriteFeedbackResponse> feedback = service->analyzeRewrite("Dawn", "old", "new", "");
    EXPECT_TRUE(service->isProcessing());
    EXPECT_EQ(settled(feedback).result(), (AIService::RewriteFeedbackResponse{
                                              "Stronger.", "better", {"tension"}, {}, {"cut the adverb"}}));
    EXPECT_FALSE(service->isProcessing());

    reply("Better, mostly.");
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeRewrite("Dawn", "old", "new", ""))),
              AIError::invalidResponse("Failed to parse JSON response. Raw text: Better, mostly...."));
    server.respond(401, "bad key");
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeRewrite("Dawn", "old", "new", ""))),
              AIError::apiError("HTTP 401: bad key"));
    EXPECT_FALSE(service->isProcessing());
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(ManuscriptAnalysis, VoiceAnalysisIsLoggedDecodedAndFailsAsAnApiError) {
    reply(kVoiceJson);
    LogCapture log;
    QFuture<AIService::VoiceAnalysisResponse> voice = service->analyzeCharacterVoice(kMara, "Aye.", "");
    EXPECT_TRUE(service->isProcessing());
    EXPECT_EQ(settled(voice).result(),
              (AIService::VoiceAnalysisResponse{"Clipped.", 0.9, {"terse"}, {"More nautical slang"}}));
    EXPECT_TRUE(log.lines.contains("AI Voice Response: " + kVoiceJson));
    EXPECT_FALSE(service->isProcessing());

    QString quotedScore = kVoiceJson;
    quotedScore.replace("0.9", "\"0.9\"");
    // The writer reads no raw reply.
    const QString unreadable = "Invalid response format: Failed to parse JSON response.";
    reply(quotedScore);
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeCharacterVoice(kMara, "Aye.", ""))),
              AIError::apiError(unreadable));
    EXPECT_EQ(service->lastError(), unreadable);
    EXPECT_FALSE(service->isProcessing());

    removeKey();
    EXPECT_EQ(failureOf<AIError>(settled(service->analyzeCharacterVoice(kMara, "Aye.", ""))),
              AIError::apiError(AIError::notConfigured().message()));
    EXPECT_EQ(service->lastError(), AIError::notConfigured().message());
}
