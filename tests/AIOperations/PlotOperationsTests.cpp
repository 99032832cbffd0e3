/*
 * Checks the plot and outline operations from input to result: the exact prompt sent, the limits
 * on long input, and how a reply is decoded, trimmed or handed on. A test that sends requests
 * first sets the fake server's reply, runs the operation through settled(), and then looks at the
 * future or at the latest prompt the server received. That reply holds until another is set, so
 * one may serve several requests. Sample texts carry %1 and %2 to show that inserted text is not
 * mistaken for a placeholder.
 */
#include <functional>

#include "Platform/Graphemes.h"
#include "PlotChatFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Adds nothing to the fixture; the name of its own only groups these tests.
class PlotOperations : public PlotChatFixture {};

Character mira() {
    Character character;
    character.name = "Mira";
    character.description = "A cartographer who maps %1 rivers.";
    character.traits = {"brave", "loyal"};
    character.speechPatterns = "Clipped, dry humour";
    character.characterRole = CharacterRole::protagonist;
    return character;
}

// No traits, no voice, no role.
Character tobin() {
    // In the dialogue prompt the missing voice and role become "Not specified" and "Unknown",
    // while missing traits leave their label with nothing but a space after it.
    Character character;
    character.name = "Tobin";
    character.description = "Ferryman";
    return character;
}

OutlineItem card(const QString& title, const QString& synopsis, TensionLevel tension,
                 OutlineItemType type = OutlineItemType::beat) {
    OutlineItem item;
    item.title = title;
    item.synopsis = synopsis;
    item.tension = tension;
    item.type = type;
    return item;
}

const OutlineItem kLetter = card("The Letter", "Mira finds %1 in the desk.", TensionLevel::high);
// The empty synopsis is worded differently by each prompt: "No synopsis" for the gap, "(no
// synopsis)" for the pacing, "Not yet written" for the beat being developed, and nothing at all in
// that beat's context list.
const OutlineItem kCrossing = card("Crossing", "", TensionLevel::extreme, OutlineItemType::scene);
const OutlineItem kStorm = card("Storm", "The dam breaks.", TensionLevel::low);

}  // namespace

TEST_F(PlotOperations, SendsEachPromptAsWritten) {
    // The object holds a list under both "ideas", which the plot ideas read, and "items", which
    // the outline reads, so one reply serves every row. The other operations return plain text and
    // need no structure.
    reply(R"({"ideas": [], "items": []})");
    const struct {
        const char* name;
        // A QFuture<void> made from a typed future shares its state but drops the result type,
        // which lets operations with different results stand in one table. Only the prompt is
        // compared here, not the result.
        std::function<QFuture<void>()> send;
        QString prompt;
    } cases[] = {
        {"plot ideas",
         [&] {
             // Chained QString::arg() calls fill the lowest-numbered marker in the text, including
             // one that an earlier argument brought in. The story's %1 would then swallow a later
             // argument, and the prompt would no longer match.
             return QFuture<void>(service->generatePlotIdeas("The river rose 100% and %1 fled.",
                                                             {mira(), tobin()}, "Fantasy %2"));
         },
         R"P(You are a bestselling author and plot consultant. Help the user overcome writer's block by suggesting 5 specific, actionable plot ideas or scene continuations based on their current manuscript.

MANUSCRIPT CONTEXT (The story so far):
The river rose 100% and %1 fled.

CHARACTERS:
- Mira: A cartographer who maps %1 rivers.
  Traits: brave, loyal
- Tobin: Ferryman
  Traits: 

GENRE: Fantasy %2

Generate 5 distinct ideas for what could happen next.
Focus on conflict, character development, and genre conventions.
Each idea should be a single paragraph.

Return ONLY a valid JSON object with this structure:
{
  "ideas": [
    "Idea 1 text...",
    "Idea 2 text...",
    "Idea 3 text...",
    "Idea 4 text...",
    "Idea 5 text..."
  ]
})P"},
        {"dialogue",
         [&] {
             return QFuture<void>(service->generateDialogue({mira(), tobin()}, "Night, on the %1 ferry.",
                                                            "Who pays the toll"));
         },
         R"P(You are a dialogue writing expert. Write a script-format dialogue scene based on the following:

CHARACTERS:
NAME: Mira
TRAITS: brave, loyal
VOICE/SPEECH PATTERNS: Clipped, dry humour
ROLE: Protagonist
---
NAME: Tobin
TRAITS: 
VOICE/SPEECH PATTERNS: Not specified
ROLE: Unknown

SCENE CONTEXT:
Night, on the %1 ferry.

TOPIC/GOAL OF CONVERSATION:
Who pays the toll

INSTRUCTIONS:
1. Write ONLY the dialogue, in script format: the speaker's name, a colon, then the line in double quotes (NAME: "Line of dialogue.").
2. Make each character speak distinctly according to their VOICE/SPEECH PATTERNS and TRAITS.
3. Keep it natural and avoid on-the-nose exposition.
4. Focus on subtext and conflict.

Generate the dialogue now.)P"},
        {"outline", [&] { return QFuture<void>(service->generateOutline("Chapter 1.\n%1 happened.")); },
         R"P(You are an expert story analyst. Analyze the following manuscript text and extract a structural outline.

MANUSCRIPT TEXT:
Chapter 1.
%1 happened.

Identify the key scenes and narrative beats. For each item provide:
- title: A short, descriptive title (UNIQUE).
- synopsis: A 1-2 sentence summary of what happens.
- type: One of "Scene" (for full scenes), "Beat" (for smaller moments), or "Note".
- tension: One of "Low", "Medium", "High" or "Extreme".

IMPORTANT rules:
1. Do NOT duplicate items. Each event should appear only once.
2. Cover the ENTIRE provided text chronologically.
3. Do not loop or repeat the same scene.

Return ONLY a valid JSON object with this structure:
{
  "items": [
    {
      "title": "Scene title",
      "synopsis": "What happens.",
      "type": "Scene",
      "tension": "High"
    }
  ]
})P"},
        {"gap", [&] { return QFuture<void>(service->fillGap(kLetter, kCrossing, {mira()})); },
         R"P(You are a story structure expert helping to bridge two plot beats in a novel.

BEAT A (earlier):
Title: The Letter
Synopsis: Mira finds %1 in the desk.
Tension: High

BEAT B (later):
Title: Crossing
Synopsis: No synopsis
Tension: Extreme

AVAILABLE CHARACTERS:
- Mira: A cartographer who maps %1 rivers.
  Traits: brave, loyal

Suggest 3 specific scene or beat ideas that naturally bridge these two moments. Each idea should:
- Flow logically from Beat A
- Build tension or emotion toward Beat B
- Keep the narrative momentum going
- Consider the characters listed above

Format as three numbered ideas. Each idea should be 2-3 sentences, written as a brief scene pitch.)P"},
        {"pacing",
         [&] {
             // The total of 3 and the numbering come from the list passed in, and the beats keep
             // its order although their tension goes from High to Extreme to Low.
             return QFuture<void>(service->analyzePacing({kLetter, kCrossing, kStorm}));
         },
         R"P(You are a story pacing analyst. Review this novel outline and provide a detailed pacing critique.

OUTLINE BEATS (3 total):
1. [High] The Letter: Mira finds %1 in the desk.
2. [Extreme] Crossing: (no synopsis)
3. [Low] Storm: The dam breaks.

Analyze and provide:
1. **Overall Arc Assessment**: Does the tension build and release appropriately?
2. **Pacing Issues**: Point out any saggy middle, rushed ending or slow opening.
3. **Tension Graph Reading**: Comment on the pattern of Low/Medium/High/Extreme beats.
4. **Structural Warnings**: Name the beats where the pacing feels off or a transition is abrupt.
5. **Recommendations**: Give 2-3 specific, actionable suggestions.

Be direct and constructive. Format your response in Markdown.)P"},
        {"beat",
         [&] {
             // The beat being developed is also in the context list, and the prompt is expected to
             // show it in both places. The empty character list gives a sentence of its own
             // instead of a blank section.
             return QFuture<void>(service->brainstormBeat(kCrossing, {kLetter, kCrossing}, {}));
         },
         R"P(You are a creative writing consultant helping develop a specific story beat.

THE BEAT I'M STUCK ON:
Title: Crossing
Synopsis: Not yet written
Type: Scene
Tension Level: Extreme

STORY CONTEXT (other beats):
- The Letter: Mira finds %1 in the desk.
- Crossing: 

AVAILABLE CHARACTERS:
No characters defined yet.

Generate 3 specific, compelling ideas for this beat. Each idea should:
- Be concrete and immediately usable
- Consider character motivation and conflict
- Feel fresh and avoid clichés
- Advance the plot or deepen character

Format as 3 numbered ideas, each 2-4 sentences. Be imaginative and bold.)P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFuture<void> sent = c.send();
        // The flag must be up as soon as the call returns, before any event has been handled.
        // settled() then checks that it is down again, so each row starts from an idle service.
        EXPECT_TRUE(service->isProcessing());
        settled(sent);
        EXPECT_EQ(sentPrompt(), c.prompt);
    }
}

TEST_F(PlotOperations, CutsLongTextsAtTheirLimits) {
    reply(R"({"ideas": [], "items": []})");
    // The story so far keeps its end; the outline text keeps its beginning and says it was cut.
    for (const qsizetype n : {99'999, 100'000, 100'001}) {
        SCOPED_TRACE(n);
        // The limit counts user-perceived characters. A text of n characters has n + 2 code units
        // because of its two combining accents, so at 100'000 it holds 100'002 units and must
        // still go in whole; a limit on code units would cut it.
        const QString text = accentedText(n);
        settled(service->generatePlotIdeas(text, {}, "Fantasy"));
        // At 100'001 exactly one character is too many and the opening "[" goes, hence mid(1). The
        // accented letter that follows must keep its accent.
        EXPECT_TRUE(sameText(sentBetween("(The story so far):\n", "\n\nCHARACTERS:\n"),
                             n > 100'000 ? text.mid(1) : text));
    }
    for (const qsizetype n : {149'999, 150'000, 150'001}) {
        SCOPED_TRACE(n);
        const QString text = accentedText(n);
        settled(service->generateOutline(text));
        // At 150'001 the closing "]" is dropped and the mark is added after the 150'000 characters
        // kept, so the mark does not count towards the limit.
        EXPECT_TRUE(sameText(sentBetween("MANUSCRIPT TEXT:\n", "\n\nIdentify the key scenes"),
                             n > 150'000 ? text.chopped(1) + "...(truncated)" : text));
    }
}

TEST_F(PlotOperations, BrainstormsABeatAgainstTheFirstTenItems) {
    reply("Three ideas.");
    QList<OutlineItem> items;
    for (int i = 1; i <= 15; ++i)
        items.append(card(QStringLiteral("Beat %1").arg(i), QStringLiteral("s%1").arg(i), TensionLevel::low));
    // The counts lie around the limit of ten: 9 and 10 items are listed whole, while 11 and 15
    // must give the same text as 10. An empty list gets a sentence instead of a blank section.
    const struct {
        qsizetype count;
        QString context;
    } cases[] = {
        {0, "No other beats defined yet."},
        {1, "- Beat 1: s1"},
        {9,
         "- Beat 1: s1\n- Beat 2: s2\n- Beat 3: s3\n- Beat 4: s4\n- Beat 5: s5\n- Beat 6: s6\n- Beat 7: s7\n"
         "- Beat 8: s8\n- Beat 9: s9"},
        {10,
         "- Beat 1: s1\n- Beat 2: s2\n- Beat 3: s3\n- Beat 4: s4\n- Beat 5: s5\n- Beat 6: s6\n- Beat 7: s7\n"
         "- Beat 8: s8\n- Beat 9: s9\n- Beat 10: s10"},
        {11,
         "- Beat 1: s1\n- Beat 2: s2\n- Beat 3: s3\n- Beat 4: s4\n- Beat 5: s5\n- Beat 6: s6\n- Beat 7: s7\n"
         "- Beat 8: s8\n- Beat 9: s9\n- Beat 10: s10"},
        {15,
         "- Beat 1: s1\n- Beat 2: s2\n- Beat 3: s3\n- Beat 4: s4\n- Beat 5: s5\n- Beat 6: s6\n- Beat 7: s7\n"
         "- Beat 8: s8\n- Beat 9: s9\n- Beat 10: s10"},
    };
    for (const auto& c : cases) {
        // items[2] is developed even when the count is 0 or 1, so the beat need not be among the
        // context items. From 9 upwards it is, and shows there as Beat 3.
        SCOPED_TRACE(c.count);
        // The developed beat is the third item; it stays in the list.
        QFuture<QString> ideas = settled(service->brainstormBeat(items[2], items.first(c.count), {}));
        EXPECT_EQ(ideas.result(), "Three ideas.");
        EXPECT_EQ(sentBetween("STORY CONTEXT (other beats):\n", "\n\nAVAILABLE CHARACTERS:\n"), c.context);
    }
}

TEST_F(PlotOperations, ReadsPlotIdeasFromJsonOrFromTheLongLinesOfProse) {
    // Prose is split into lines, and only those longer than 20 characters count as ideas. This
    // line has exactly 20, in 40 code units, and must be dropped; the next has 21 and must stay. A
    // length measured in code units would keep both.
    const QString accented20 = QStringLiteral("e\u0301").repeated(20);  // 40 code units
    const QString accented21 = QStringLiteral("e\u0301").repeated(21);
    const struct {
        const char* name;
        QString reply;
        QStringList ideas;
        // Whether the reply could not be read as JSON, so that the error was logged and the lines
        // were used. "empty list" and "only short lines" both give no ideas; only this flag tells
        // them apart.
        bool fellBack;
    } cases[] = {
        {"object", R"({"ideas": ["Stay", "Go"], "mood": "grim"})", {"Stay", "Go"}, false},
        {"fenced", "Here you go:\n```json\n{\"ideas\": [\"Flee\"]}\n```\nEnjoy.", {"Flee"}, false},
        {"empty list", R"({"ideas": []})", {}, false},
        {"prose",
         "Ideas:\nTwenty characters ok\nTwenty-one characters\r\n" + accented20 + "\n" + accented21 +
             "\n   The ferry sinks at dawn.   \n",
         {"Twenty-one characters", accented21, "   The ferry sinks at dawn.   "},
         true},
        {"only short lines", "Short.\nAlso short.", {}, true},
        {"ideas not texts",
         R"({"ideas": [1, 2, 3], "note": "numbers are not ideas"})",
         {R"({"ideas": [1, 2, 3], "note": "numbers are not ideas"})"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        LogCapture log;
        QFuture<QStringList> ideas = settled(service->generatePlotIdeas("Story.", {}, "Fantasy"));
        // Kept lines are not trimmed, so the ferry line retains its spaces, but a carriage return
        // before the line feed is removed. In the last row the whole reply is one long line and so
        // becomes the single idea.
        EXPECT_EQ(ideas.result(), c.ideas);
        // The error quotes at most the first 100 characters of the reply and adds the dots even
        // when nothing was cut: "Short.\nAlso short." is quoted whole and still ends in "...".
        const QString parseLine =
            "Plot Ideas Parse Error: " +
            errorText(AIError::invalidResponse(
                "Failed to parse JSON response. Raw text: " + Graphemes::prefix(c.reply, 100) + "..."));
        // Compared both ways: the line must be there after a fallback and must be absent when the
        // JSON was read, even if its list was empty.
        EXPECT_EQ(log.lines.contains(parseLine), c.fellBack);
    }
}

TEST_F(PlotOperations, ReturnsOutlineItemsAsTheModelWroteThem) {
    reply(
        "```json\n{\"items\": [{\"title\": \"Arrival\", \"synopsis\": \"Mira lands.\", \"type\": \"scene\", "
        "\"tension\": \"Calm\"}, {\"title\": \"Toll\", \"synopsis\": \"\", \"type\": \"Beat\", \"tension\": "
        "\"High\"}]}\n```");
    QFuture<QList<AIService::OutlineGenerationResponse::GeneratedItem>> items =
        settled(service->generateOutline("Text."));
    // Type and tension stay plain texts here. "scene" in lower case and "Calm" are not among the
    // values the prompt offers, yet both come back unaltered, so a caller has to map them itself.
    EXPECT_EQ(items.result(),
              (QList<AIService::OutlineGenerationResponse::GeneratedItem>{
                  {"Arrival", "Mira lands.", "scene", "Calm"}, {"Toll", "", "Beat", "High"}}));

    // The second reply is valid JSON, but its item lacks "tension", and that fails the whole
    // outline. Unlike the plot ideas, the outline has no fallback to lines of prose.
    for (const QString& unreadable :
         {QStringLiteral("Sorry, no outline today."),
          QStringLiteral(
              R"({"items": [{"title": "Arrival", "synopsis": "Mira lands.", "type": "Scene"}]})")}) {
        SCOPED_TRACE(unreadable.toStdString());
        reply(unreadable);
        LogCapture log;
        const AIError expected = AIError::invalidResponse(
            "Failed to parse JSON response. Raw text: " + Graphemes::prefix(unreadable, 100) + "...");
        EXPECT_EQ(failureOf<AIError>(settled(service->generateOutline("Text."))), expected);
        // The log carries the same message as the error in the future, behind the outline's own
        // prefix.
        EXPECT_TRUE(log.lines.contains("❌ Outline Gen Error: " + expected.message()));
    }
}

TEST_F(PlotOperations, TrimsTheDialogueAndNamesAMissingContext) {
    // Only the outer white space may go; the line break between the two speeches has to stay.
    reply("\n  MIRA: \"Pay up.\"\nTOBIN: \"Never.\"  \n\n");
    QFuture<QString> dialogue = settled(service->generateDialogue({mira()}, "", "The toll"));
    EXPECT_EQ(dialogue.result(), "MIRA: \"Pay up.\"\nTOBIN: \"Never.\"");
    EXPECT_EQ(sentBetween("SCENE CONTEXT:\n", "\n\nTOPIC/GOAL"), "No specific context provided.");
}

TEST_F(PlotOperations, AnswersAnEmptyBoardWithoutARequest) {
    int flagChanges = 0;
    // Connected before the call so that a change during it is counted too. The handler ignores
    // which field changed, so a change to another field would also fail the test.
    QObject::connect(service.get(), &AIService::changed, [&](AIService::Field) { ++flagChanges; });
    QFuture<QString> critique = service->analyzePacing({});
    // Finished when the call returns, without the event loop having run, so the answer cannot come
    // from the server.
    ASSERT_TRUE(critique.isFinished());
    EXPECT_EQ(critique.result(), "No outline items to analyze.");
    // A request or signal queued for later would show only once events are handled, so this has to
    // come before the two checks below.
    drainEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(flagChanges, 0);
}

TEST_F(PlotOperations, HandsTheFreeTextRepliesOnUnchanged) {
    // White space at both ends would reveal the trimming that the dialogue gets, and the %1 a text
    // substitution. The three operations below must do neither.
    const QString text = "\n  1. **Idea** %1\n\n";
    reply(text);
    EXPECT_EQ(settled(service->fillGap(kLetter, kStorm, {})).result(), text);
    EXPECT_EQ(settled(service->analyzePacing({kLetter})).result(), text);
    EXPECT_EQ(settled(service->brainstormBeat(kLetter, {}, {})).result(), text);
}
