#include "PlotChatFixture.h"

using namespace quillory;
using namespace quillory::test;
using Role = AIService::ChatMessage::Role;

namespace {

class ChatDrafting : public PlotChatFixture {};

Character character(const QString& name, std::optional<CharacterRole> role) {
    Character c;
    c.name = name;
    c.description = "Not sent to the chat.";
    c.characterRole = role;
    return c;
}

Location location(const QString& name) {
    Location l;
    l.name = name;
    l.description = "Not sent either.";
    return l;
}

WorldItem lore(const QString& name, WorldCategory category, const QString& definition) {
    WorldItem item;
    item.name = name;
    item.category = category;
    item.definition = definition;
    item.content = "Long lore, not sent.";
    return item;
}

AIService::AppContext emptyContext() {
    return {"Untitled", "Unknown Chapter", "", "", {}, {}, {}};
}

}  // namespace

TEST_F(ChatDrafting, SendsTheWholeConversationWithTheProjectContext) {
    reply(" Start with the mill scene.\n");
    const AIService::AppContext context{
        "The Salt %1 Road",
        "Ch 3: Tides",
        "Mira counted the coins.",
        "Chapter 1\nIt began with salt.",
        {character("Mira", CharacterRole::protagonist), character("Tobin", std::nullopt)},
        {location("Harbor"), location("Old Mill")},
        {lore("Tide Magic", WorldCategory::magicSystem, "Water obeys the moon."),
         lore("Salt Guild", WorldCategory::faction, "Merchants who own the roads.")}};
    const QList<AIService::ChatMessage> history{
        AIService::ChatMessage::make(Role::user, "Is chapter 3 slow?"),
        AIService::ChatMessage::make(Role::assistant, "A little. Try %1 cutting."),
        AIService::ChatMessage::make(Role::user, "Which scene?")};

    QFuture<QString> answer = service->chatWithAssistant(history, context);
    EXPECT_TRUE(service->isProcessing());
    EXPECT_EQ(settled(answer).result(), " Start with the mill scene.\n");
    EXPECT_EQ(
        sentPrompt(),
        R"P(You are the "Quillory," a friendly, professional, and highly capable editor and writing coach.
Your persona is encouraging, insightful, and precise. You are talking to the author of the manuscript.

YOUR KNOWLEDGE BASE:
You have access to the following project context:

Current Manuscript Title: The Salt %1 Road
Current Chapter: Ch 3: Tides

CHARACTERS:
- Mira: Protagonist
- Tobin: Unknown

LOCATIONS:
- Harbor
- Old Mill

WORLD RULES & LORE:
- [Magic System] Tide Magic: Water obeys the moon.
- [Faction/Group] Salt Guild: Merchants who own the roads.

FULL MANUSCRIPT TEXT:
---
Chapter 1
It began with salt.
---

CURRENT SCENE TEXT (The user is currently working on this specifically):
---
Mira counted the coins.
---

INSTRUCTIONS:
1. Answer the user's questions about their story based on the context above.
2. Reference specific details from the OUTLINE or FULL MANUSCRIPT TEXT when applicable.
3. Be concise. Do not ramble.
4. Be supportive and collaborative; the author should feel "we're in this together".

CHAT HISTORY:
AUTHOR: Is chapter 3 slow?
ASSISTANT: A little. Try %1 cutting.
AUTHOR: Which scene?
ASSISTANT:)P");
}

TEST_F(ChatDrafting, FillsTheGapsOfAnEmptyProject) {
    reply("");
    QFuture<QString> answer = settled(
        service->chatWithAssistant({AIService::ChatMessage::make(Role::user, "Hello")}, emptyContext()));
    EXPECT_EQ(answer.result(), "");
    EXPECT_EQ(sentBetween("Current Manuscript Title: ", "\n---\n\nINSTRUCTIONS:"),
              R"(Untitled
Current Chapter: Unknown Chapter

CHARACTERS:


LOCATIONS:


WORLD RULES & LORE:
None defined.

FULL MANUSCRIPT TEXT:
---
None provided.
---

CURRENT SCENE TEXT (The user is currently working on this specifically):
---
)");
    EXPECT_TRUE(sentPrompt().endsWith("\n\nCHAT HISTORY:\nAUTHOR: Hello\nASSISTANT:"));
}

TEST_F(ChatDrafting, CutsTheManuscriptAndTheSceneAtTheirLimits) {
    reply("ok");
    const struct {
        qsizetype manuscript;
        qsizetype scene;
    } cases[] = {{999'999, 4'999}, {1'000'000, 5'000}, {1'000'001, 5'001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manuscript);
        AIService::AppContext context = emptyContext();
        context.fullManuscriptText = accentedText(c.manuscript);
        context.currentSceneText = accentedText(c.scene);
        settled(service->chatWithAssistant({AIService::ChatMessage::make(Role::user, "Hi")}, context));
        EXPECT_TRUE(sameText(sentBetween("FULL MANUSCRIPT TEXT:\n---\n", "\n---\n\nCURRENT SCENE TEXT"),
                             c.manuscript > 1'000'000
                                 ? context.fullManuscriptText.chopped(1) + "...(truncated)"
                                 : context.fullManuscriptText));
        EXPECT_TRUE(sameText(
            sentBetween("specifically):\n---\n", "\n---\n\nINSTRUCTIONS:"),
            c.scene > 5'000 ? context.currentSceneText.chopped(1) + "..." : context.currentSceneText));

        const QString prior = accentedText(c.manuscript);
        settled(service->draftChapter(prior, "Blueprint", ""));
        EXPECT_TRUE(sameText(sentBetween("(The story so far):\n---\n", "\n---\n\nCHAPTER BLUEPRINT"),
                             c.manuscript > 1'000'000 ? prior.chopped(1) + "...(truncated)" : prior));
    }
}

TEST_F(ChatDrafting, AsksForTheNextChapter) {
    reply("  The mill wheel turned.\n");
    QFuture<QString> chapter =
        service->draftChapter("Chapter 1\nSalt %1.", "1. Mira reaches the mill.", "Keep it under %2 words.");
    EXPECT_TRUE(service->isProcessing());
    EXPECT_EQ(settled(chapter).result(), "  The mill wheel turned.\n");
    EXPECT_EQ(
        sentPrompt(),
        R"P(You are the "Quillory", an expert ghostwriter and novelist. Your task is to write the NEXT chapter of the author's work-in-progress novel.

CRITICAL RULES:
1. **MATCH THE PROSE**: Analyze and closely imitate the author's style, tone, sentence structure, and vocabulary as seen in the Prior Context.
2. **STRICTLY AVOID AI-ISMS**: Never use flowery summaries, "a tapestry of", "testament to", or any other telltale phrase of generated text.
3. **NO EM DASHES**: Do not use em dashes under any circumstances.
4. **SHOW, DON'T TELL**: Use sensory details, active voice, and grounded character reactions. Do not summarize emotions or skip over time with a quick summary.
5. **NO CONCLUSION SUMMARIES**: End the chapter where the action or dialogue ends, without a closing paragraph about what was learned or what lies ahead.

PRIOR CONTEXT (The story so far):
---
Chapter 1
Salt %1.
---

CHAPTER BLUEPRINT (Scenes to include):
---
1. Mira reaches the mill.
---

AUTHOR'S ADDITIONAL INSTRUCTIONS:
---
Keep it under %2 words.
---

Write the full chapter text now based on the Blueprint and Instructions, continuing logically from the Prior Context. Output ONLY the story text. Do not include markdown headers like '### Chapter'.)P");

    settled(service->draftChapter("", "", ""));
    EXPECT_EQ(
        sentBetween("(The story so far):\n---\n", "\n\nWrite the full chapter"),
        "None yet. This is the first chapter.\n---\n\nCHAPTER BLUEPRINT (Scenes to include):\n---\n\n---\n\n"
        "AUTHOR'S ADDITIONAL INSTRUCTIONS:\n---\nNone.\n---");
}
