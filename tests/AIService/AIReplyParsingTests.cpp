/*
 * Feeds raw model replies to parseJSON() and checks which ones decode into typed records and what
 * error the others raise. The first test is about finding the JSON object among prose and code
 * fences, the next two about how strictly its fields are read, and the last about the failure
 * text. A reply that cannot be used is expected to throw AIError, and the tests rely on that
 * exception to tell the outcomes apart.
 */
#include <gtest/gtest.h>

#include "Services/AI/AIReplyParsing.h"
#include "Services/AI/AIReplyRecords.h"

using namespace quillory;
using AIReplies::ContinuityAnalysisResponse;
using AIReplies::IdeasResponse;
using AIReplies::RewriteFeedbackResponse;
using AIReplies::VoiceAnalysisResponse;

namespace {

// One idea contains braces of its own, so a search that stops at the first closing brace would cut
// the object short.
const QString kIdeas = QStringLiteral(R"({"ideas": ["a storm", "a {braced} twist"]})");
const QStringList kIdeaList{QStringLiteral("a storm"), QStringLiteral("a {braced} twist")};

// Turns the exception into an empty optional, so the table below can treat success and failure
// alike. Another type of exception would pass through and fail the test.
std::optional<QStringList> ideasOf(const QString& reply) {
    try {
        return parseJSON<IdeasResponse>(reply).ideas;
    } catch (const AIError&) {
        return std::nullopt;
    }
}

}  // namespace

TEST(AIReplyParsing, FindsTheObjectWhereverTheModelPutIt) {
    struct Case {
        const char* name;
        QString reply;
        bool decodes;
    };
    const QString fence = QStringLiteral("```");
    // The refused cases mark the limits of the search. Taking everything from the first opening
    // brace to the last closing one copes with nested objects, but with "(see {note})" or a second
    // object behind the first it takes in the prose between, which is not JSON. A broken first
    // fence fails the reply even though a good one follows, so later fences are not tried.
    const Case cases[] = {
        {"whole reply", kIdeas, true},
        {"blank lines around", QStringLiteral("\n\n") + kIdeas + QStringLiteral("\n \n"), true},
        {"json fence with prose", "Here you go:\n" + fence + "json\n" + kIdeas + "\n" + fence + "\nEnjoy!",
         true},
        {"untagged fence", "Sure.\n" + fence + "\n" + kIdeas + "\n" + fence, true},
        {"capitalised tag falls to the brace span", "Sure.\n" + fence + "JSON\n" + kIdeas + "\n" + fence,
         true},
        {"prose around an unfenced object", "The ideas are " + kIdeas + " — good luck.", true},
        {"nested braces inside the object",
         QStringLiteral(R"(x {"ideas": ["a storm", "a {braced} twist"], "meta": {"n": {"m": 1}}} y)"), true},
        {"first fence broken, second fine",
         fence + "json\n{\"ideas\": [}\n" + fence + "\n" + fence + "json\n" + kIdeas + "\n" + fence, false},
        {"a closing brace in the prose after", kIdeas + QStringLiteral(" (see {note})"), false},
        {"two objects", kIdeas + QStringLiteral(" and ") + kIdeas, false},
        {"no JSON at all", QStringLiteral("I cannot help with that."), false},
        {"closing brace before opening", QStringLiteral("} nothing here {"), false},
        {"empty reply", QString(), false},
        {"trailing comma", QStringLiteral(R"({"ideas": ["a storm", "a {braced} twist"],})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QStringList> ideas = ideasOf(c.reply);
        EXPECT_EQ(ideas.has_value(), c.decodes);
        // The list is compared only when there is one. A missing list has already been reported by
        // the check above, and reading it would be invalid.
        if (c.decodes && ideas) {
            EXPECT_EQ(*ideas, kIdeaList);
        }
    }
}

TEST(AIReplyParsing, DecodesRecordsStrictly) {
    struct Case {
        const char* name;
        QString reply;
        bool decodes;
    };
    // Extra keys do no harm, but a key that is missing, null, spelled in another style or of the
    // wrong type fails the whole record. A score may be written as 0.8 or as 7, but not as "7".
    const Case cases[] = {
        {"extra key ignored",
         R"({"analysis": "ok", "consistency_score": 0.8, "voice_traits": [], "suggestions": ["x"], "extra": 1})",
         true},
        {"integer score",
         R"({"analysis": "ok", "consistency_score": 7, "voice_traits": [], "suggestions": []})", true},
        {"score in quotes",
         R"({"analysis": "ok", "consistency_score": "7", "voice_traits": [], "suggestions": []})", false},
        {"missing key", R"({"analysis": "ok", "consistency_score": 7, "voice_traits": []})", false},
        {"null text", R"({"analysis": null, "consistency_score": 7, "voice_traits": [], "suggestions": []})",
         false},
        {"list holding a number",
         R"({"analysis": "ok", "consistency_score": 7, "voice_traits": [1], "suggestions": []})", false},
        {"camel-cased key",
         R"({"analysis": "ok", "consistencyScore": 7, "voice_traits": [], "suggestions": []})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.decodes) {
            EXPECT_NO_THROW(parseJSON<VoiceAnalysisResponse>(c.reply));
        } else {
            EXPECT_THROW(parseJSON<VoiceAnalysisResponse>(c.reply), AIError);
        }
    }
    // Index 1 is the "integer score" case, so a case inserted above it would shift this check to
    // another reply.
    EXPECT_EQ(parseJSON<VoiceAnalysisResponse>(cases[1].reply).consistency_score, 7.0);
}

TEST(AIReplyParsing, NestedRecordsFailTheirEnvelope) {
    const auto issues = parseJSON<ContinuityAnalysisResponse>(QStringLiteral(
        R"({"issues": [{"segment": "Ch 2", "issueDescription": "Eyes change colour", "severity": "kinda bad"}]})"));
    ASSERT_EQ(issues.issues.size(), 1);
    // The severity is free text: an unexpected wording is kept as it came and does not fail the
    // reply.
    EXPECT_EQ(issues.issues[0].severity, QStringLiteral("kinda bad"));
    // Two calls on the same issue give different ids, so an id has to be stored by whoever wants
    // to recognise the issue again.
    EXPECT_NE(issues.issues[0].id(), issues.issues[0].id());
    EXPECT_EQ(parseJSON<ContinuityAnalysisResponse>(QStringLiteral(R"({"issues": []})")).issues.size(), 0);
    // The only issue lacks its severity, and that fails the envelope; the issue is not silently
    // dropped to leave an empty list.
    EXPECT_THROW(parseJSON<ContinuityAnalysisResponse>(
                     QStringLiteral(R"({"issues": [{"segment": "Ch 2", "issueDescription": "x"}]})")),
                 AIError);
}

TEST(AIReplyParsing, FailureNamesTheStartOfTheReply) {
    // 250 user-perceived characters, each a letter with a combining mark (two code units).
    QString longReply;
    for (int i = 0; i < 250; ++i) longReply += QStringLiteral("e\u0301");
    struct Case {
        QString reply;
        QString message;
    };
    const QString head = QStringLiteral("Failed to parse JSON response. Raw text: ");
    // The dots are added even when nothing was cut, so an empty reply gives "..." alone. left(200)
    // counts code units, which here is 100 letters with their marks, so the cut does not separate
    // a letter from its mark.
    const Case cases[] = {
        {QString(), head + "..."},
        {QStringLiteral("nope"), head + "nope..."},
        {longReply, head + longReply.left(200) + "..."},
    };
    for (const Case& c : cases) {
        try {
            parseJSON<RewriteFeedbackResponse>(c.reply);
            // Reached only when parsing did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const AIError& e) {
            // Equality covers the full text with the start of the reply in it, while message() is
            // the shorter form for display.
            EXPECT_EQ(e, AIError::invalidResponse(c.message));
            // The writer reads no raw reply.
            EXPECT_EQ(e.message(), "Invalid response format: Failed to parse JSON response.");
        }
    }
}
