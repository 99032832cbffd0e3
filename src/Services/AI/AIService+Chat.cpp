/*
 * Composes the two longest prompts, one for the assistant chat and one for drafting the next
 * chapter, and delivers the reply as plain text. Both concatenate fixed texts with project
 * material, cap the manuscript at the same limit and pass processing::replyText to
 * processing::send. No conversation state is kept here: the caller supplies the whole history on
 * each call. The fixed texts open and close the "---" fences around the inserted material, so a
 * change to one end needs a matching change at the other.
 */
#include "Services/AI/AIService.h"
#include "Services/AI/ProcessingRequest.h"

namespace quillory {

namespace {

// Prompt texts. User texts are joined to them by concatenation only, so a "%1" typed by the writer
// reaches the model as typed.

const QString kChatPersona = QStringLiteral(
    R"(You are the "Quillory," a friendly, professional, and highly capable editor and writing coach.
Your persona is encouraging, insightful, and precise. You are talking to the author of the manuscript.

YOUR KNOWLEDGE BASE:
You have access to the following project context:

Current Manuscript Title: )");

// Starts with the fence that closes the current scene block and ends with the history heading, so
// it has to stand between the scene text and the turns.
const QString kChatInstructions = QStringLiteral(
    "\n---\n\nINSTRUCTIONS:\n"
    R"(1. Answer the user's questions about their story based on the context above.
2. Reference specific details from the OUTLINE or FULL MANUSCRIPT TEXT when applicable.
3. Be concise. Do not ramble.
4. Be supportive and collaborative; the author should feel "we're in this together".)"
    "\n\nCHAT HISTORY:\n");

// Ends with an open fence; draftChapter closes it after the prior context.
const QString kGhostwriter = QStringLiteral(
    R"(You are the "Quillory", an expert ghostwriter and novelist. Your task is to write the NEXT chapter of the author's work-in-progress novel.

CRITICAL RULES:
1. **MATCH THE PROSE**: Analyze and closely imitate the author's style, tone, sentence structure, and vocabulary as seen in the Prior Context.
2. **STRICTLY AVOID AI-ISMS**: Never use flowery summaries, "a tapestry of", "testament to", or any other telltale phrase of generated text.
3. **NO EM DASHES**: Do not use em dashes under any circumstances.
4. **SHOW, DON'T TELL**: Use sensory details, active voice, and grounded character reactions. Do not summarize emotions or skip over time with a quick summary.
5. **NO CONCLUSION SUMMARIES**: End the chapter where the action or dialogue ends, without a closing paragraph about what was learned or what lies ahead.

PRIOR CONTEXT (The story so far):
---
)");

const QString kDraftClosing = QStringLiteral(
    "\n---\n\nWrite the full chapter text now based on the Blueprint and Instructions, continuing "
    "logically from the Prior Context. Output ONLY the story text. Do not include markdown headers "
    "like '### Chapter'.");

// Shared by the chat and the chapter draft through manuscriptBlock.
constexpr qsizetype kManuscriptLimit = 1'000'000;
// Limits only the separate scene block of the chat; the manuscript block has its own, larger
// limit.
constexpr qsizetype kSceneLimit = 5'000;

// The fallback comes from the caller because an empty manuscript means different things: nothing
// provided in the chat, a first chapter when drafting.
QString manuscriptBlock(const QString& text, const QString& whenEmpty) {
    return text.isEmpty() ? whenEmpty
                          : processing::capped(text, kManuscriptLimit, QStringLiteral("...(truncated)"));
}

// Keeps the order of the list and puts line breaks only between records. An empty list gives an
// empty string, so a caller that wants a placeholder has to test for that itself, as the world
// section does.
template <class T, class Line>
QString lines(const QList<T>& records, Line line) {
    QStringList out;
    out.reserve(records.size());
    for (const T& record : records) out.append(line(record));
    return out.join(u'\n');
}

}  // namespace

// There is no separate parameter for the new question, so the author's latest message must already
// be the last turn in the history.
QFuture<QString> AIService::chatWithAssistant(const QList<ChatMessage>& history, const AppContext& context) {
    // The explicit QString return type makes each line a finished string. Where QStringBuilder is
    // enabled, a deduced type would be a proxy that can refer to temporaries already gone.
    const QString characters = lines(context.characters, [](const Character& character) -> QString {
        return QStringLiteral("- ") + character.name + QStringLiteral(": ") + processing::roleText(character);
    });
    const QString locations = lines(context.locations, [](const Location& location) -> QString {
        return QStringLiteral("- ") + location.name;
    });
    const QString world = context.worldItems.isEmpty()
                              ? QStringLiteral("None defined.")
                              : lines(context.worldItems, [](const WorldItem& item) -> QString {
                                    return QStringLiteral("- [") + toRaw(item.category) +
                                           QStringLiteral("] ") + item.name + QStringLiteral(": ") +
                                           item.definition;
                                });
    const QString scene =
        context.currentSceneText.isEmpty()
            ? QString()
            : processing::capped(context.currentSceneText, kSceneLimit, QStringLiteral("..."));
    // Turns follow the order of the list, each closed by a line break. One question gives "AUTHOR:
    // Who is Ann?" and a newline, so the closing "ASSISTANT:" starts its own line.
    QString turns;
    for (const ChatMessage& turn : history)
        turns +=
            (turn.role == ChatMessage::Role::user ? QStringLiteral("AUTHOR") : QStringLiteral("ASSISTANT")) +
            QStringLiteral(": ") + turn.content + QStringLiteral("\n");

    // That final "ASSISTANT:" label leaves the next turn open for the model to continue.
    const QString prompt =
        kChatPersona + context.manuscriptTitle + QStringLiteral("\nCurrent Chapter: ") +
        context.chapterTitle + QStringLiteral("\n\nCHARACTERS:\n") + characters +
        QStringLiteral("\n\nLOCATIONS:\n") + locations + QStringLiteral("\n\nWORLD RULES & LORE:\n") + world +
        QStringLiteral("\n\nFULL MANUSCRIPT TEXT:\n---\n") +
        manuscriptBlock(context.fullManuscriptText, QStringLiteral("None provided.")) +
        QStringLiteral(
            "\n---\n\nCURRENT SCENE TEXT (The user is currently working on this specifically):\n---\n") +
        scene + kChatInstructions + turns + QStringLiteral("ASSISTANT:");
    return processing::send(*this, prompt, processing::replyText);
}

QFuture<QString> AIService::draftChapter(const QString& priorContext, const QString& blueprintText,
                                         const QString& customPrompt) {
    // Only the prior context is capped; the blueprint and the instructions go in at full length.
    // Empty instructions become "None." so that their fenced block is not blank.
    const QString prompt =
        kGhostwriter + manuscriptBlock(priorContext, QStringLiteral("None yet. This is the first chapter.")) +
        QStringLiteral("\n---\n\nCHAPTER BLUEPRINT (Scenes to include):\n---\n") + blueprintText +
        QStringLiteral("\n---\n\nAUTHOR'S ADDITIONAL INSTRUCTIONS:\n---\n") +
        (customPrompt.isEmpty() ? QStringLiteral("None.") : customPrompt) + kDraftClosing;
    return processing::send(*this, prompt, processing::replyText);
}

}  // namespace quillory
