/*
 * Builds the prompts for feedback on a scene or location and for small rewriting jobs, and returns
 * the provider's prose. provideWritingAssistance() chooses the base prompt by the request's mode,
 * lets PromptBuilder combine it with the current style settings, and gives the result to
 * processing::send with a continuation that logs the reply or converts the failure. refineText()
 * and expandText() bypass the modes, the style settings and that wrapper: they put a fixed frame
 * around the caller's text, call generate() directly and trim the reply.
 */
#include "Platform/Graphemes.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Services/AI/ProcessingRequest.h"
#include "Services/AI/PromptBuilder.h"
#include "Services/AI/PromptContext.h"

namespace quillory {

namespace {

// The raw string starts with two line breaks, so the closing stands one blank line below whatever
// is appended before it. The other closings start the same way; prompts are joined without
// separators, so the breaks must stay.
const QString kQuestionClosing = QStringLiteral(R"(

Provide honest, professional feedback. If you see issues such as plot holes, weak motivation or pacing problems, name them clearly, but pair every criticism with a constructive solution.

Structure your response as:
1. Direct answer to the question
2. Specific improvements section (if applicable)
3. Overall assessment

Focus on being genuinely helpful rather than just encouraging.)");

// The bullet on character voices has something to refer to because the polish prompt carries the
// character list; the location list is left out for this mode.
const QString kPolishClosing = QStringLiteral(R"(

Analyze and provide feedback on:
• Word choice effectiveness and precision
• Sentence structure, rhythm, and flow
• Dialogue authenticity and natural speech
• Show vs. tell balance
• Consistency with character voices
• Pacing and narrative momentum
• Prose clarity and readability

Provide specific examples and actionable suggestions for improvement.)");

const QString kPlotClosing = QStringLiteral(R"(

Analyze and provide feedback on:
• Stakes and significance of events
• Conflict depth and character investment
• Character motivation logic and believability
• Pacing effectiveness
• Plot coherence and continuity
• Story momentum and reader engagement
• Cause-and-effect clarity

Identify strengths and weaknesses with specific examples.)");

const QString kCharacterFeedbackClosing = QStringLiteral(R"(

Analyze and provide feedback on:
• Character distinctiveness and depth
• Motivation clarity and authenticity
• Dialogue voice consistency
• Character agency and decision-making
• Internal conflict and growth potential
• Relationship dynamics
• Character believability

Provide specific insights on how characters can be strengthened.)");

// Checking setting descriptions needs the location records, which is why the consistency entry in
// the table below sets withLocations.
const QString kConsistencyClosing = QStringLiteral(R"(

Check for consistency issues in:
• Character behavior and personality
• Plot continuity and logical progression
• Timeline and chronological accuracy
• Character knowledge (what they know and don't know)
• Relationship development tracking
• Setting descriptions
• Speech patterns and dialogue voice
• Previously established facts or rules

Flag any inconsistencies you find with specific references to the text.)");

// Used outside the table, because the location prompt has no manuscript section.
const QString kLocationFeedbackClosing = QStringLiteral(R"(

Provide feedback and suggestions on:
• Physical details and authenticity
• Rich sensory details (sights, sounds, smells, textures)
• Location history and purpose
• Meaningful connections to the world
• Character development potential
• Cultural or social significance
• Atmosphere and mood

Help make this location feel real, vivid, and purposeful to the story.)");

// The four kinds of feedback on the open scene share one shape: opening, scene, lists, closing.
struct FeedbackPrompt {
    AIMode mode;
    QString opening;
    bool withLocations;
    // Refers to one of the constants above instead of holding a copy, so those constants must be
    // declared before the table.
    const QString& closing;
};

// Each opening ends in "MANUSCRIPT:" and a line break, so the scene text can be appended directly.
// Modes are unique here; with a duplicate, the first entry would win. The question and location
// modes have no entry because buildWritingPrompt() handles them before it searches the table.
const FeedbackPrompt kFeedbackPrompts[] = {
    {AIMode::polish,
     QStringLiteral("You are a professional editor analyzing prose quality and style. Review this manuscript "
                    "excerpt:\n\nMANUSCRIPT:\n"),
     false, kPolishClosing},
    {AIMode::plot,
     QStringLiteral("You are a professional story editor analyzing plot development. Review this manuscript "
                    "excerpt:\n\nMANUSCRIPT:\n"),
     true, kPlotClosing},
    {AIMode::character,
     QStringLiteral("You are a professional character development editor. Review this manuscript "
                    "excerpt:\n\nMANUSCRIPT:\n"),
     false, kCharacterFeedbackClosing},
    {AIMode::consistency,
     QStringLiteral("You are a professional continuity editor checking story consistency. Review this "
                    "manuscript:\n\nMANUSCRIPT:\n"),
     true, kConsistencyClosing},
};

// The base prompt of the request's mode, before the style instructions go in front.
QString buildWritingPrompt(const AIService::WritingAssistanceRequest& request) {
    // Location mode returns before the scene and the characters are touched, so those parts of the
    // request have no effect on its prompt. The fallback texts replace only an absent value: a
    // prompt or genre that is present but empty leaves its section empty.
    if (request.mode == AIMode::location)
        return QStringLiteral(
                   "You are a professional worldbuilding consultant. Help develop this location:\n\n"
                   "LOCATION PROMPT:\n") +
               request.locationPrompt.value_or(QStringLiteral("No specific prompt provided")) +
               QStringLiteral("\n\nEXISTING LOCATIONS FOR CONTEXT:\n") +
               buildLocationContext(request.locations) + QStringLiteral("\n\nSTORY GENRE:\n") +
               request.genre.value_or(QStringLiteral("Not specified")) + kLocationFeedbackClosing;

    // The scene may arrive in its stored, encoded form, so it is converted once here for all the
    // modes that follow.
    const QString content = SceneText::plainText(request.content);
    const QString characters =
        QStringLiteral("\n\nCHARACTERS:\n") + buildCharacterContext(request.characters);
    const QString locations = QStringLiteral("\n\nLOCATIONS:\n") + buildLocationContext(request.locations);
    // The question sits between the lists and the closing, a place the table's shape does not
    // have, so this mode is assembled separately.
    if (request.mode == AIMode::question)
        return QStringLiteral(
                   "You are a professional writing assistant helping with a novel manuscript. The writer has "
                   "a "
                   "specific question about their work.\n\nMANUSCRIPT EXCERPT:\n") +
               content + characters + locations + QStringLiteral("\n\nWRITER'S QUESTION:\n") +
               request.question.value_or(QStringLiteral("No question provided")) + kQuestionClosing;

    // For AIMode::plot this joins the opening, the scene, CHARACTERS, LOCATIONS and kPlotClosing.
    // For AIMode::polish the location part becomes an empty string, and the closing follows the
    // characters directly.
    for (const FeedbackPrompt& p : kFeedbackPrompts)
        if (p.mode == request.mode)
            return p.opening + content + characters + (p.withLocations ? locations : QString()) + p.closing;
    // A mode with no branch and no table entry ends here with an empty base prompt, not an
    // exception.
    return QString();
}

// The lambda takes the text, not the future, so it runs only on success; a failed reply skips it
// and its exception reaches the caller unchanged.
QFuture<QString> trimmed(QFuture<QString> reply) {
    return reply.then([](const QString& text) { return text.trimmed(); });
}

}  // namespace

// The whole prompt is put together before anything is sent, and the continuation captures only the
// service, so it never reads the request after this call has returned.
QFuture<QString> AIService::provideWritingAssistance(const WritingAssistanceRequest& request) {
    // A fresh builder per request, so a style change applies to the very next one.
    const QString prompt =
        PromptBuilder(customizer().config()).buildPrompt(request.mode, buildWritingPrompt(request));
    // Taking the future instead of its text lets the continuation see failures as well as replies.
    return processing::send(*this, prompt, [this](QFuture<QString> reply) {
        try {
            // result() rethrows the exception of a failed request, so it has to stay inside the
            // try block.
            const QString text = reply.result();
            // Only the start of the reply is logged. The dots are added whatever its length, so a
            // short reply is followed by them too.
            Log::line(QStringLiteral("✅ Writing assistance response: ") + Graphemes::prefix(text, 100) +
                      QStringLiteral("..."));
            return text;
        } catch (const std::exception& error) {
            // The original error is logged before the next call turns it into the API error that
            // callers receive.
            Log::line(QStringLiteral("❌ Writing assistance error: ") + errorText(error));
            // This branch returns no text, so the call must leave by throwing; the prefix becomes
            // part of the message that is kept and passed on.
            processing::failAsApiError(*this, error, QStringLiteral("API Error: "));
        }
    });
}

// Calls generate() without the processing wrapper, so isProcessing and lastError stay as they
// were. The text is shown to the model in quotes, hence the request not to add any: trimming
// removes outer white space but would leave quotes in place.
QFuture<QString> AIService::refineText(const QString& text, const QString& instruction) {
    return trimmed(generate(
        QStringLiteral("You are an expert editor. Rewrite the following text based on this instruction: \"") +
        instruction + QStringLiteral("\".\n\nTEXT: \"") + text +
        QStringLiteral(
            "\"\n\nReturn ONLY the rewritten text. Do not add quotes, explanations, or conversational "
            "filler.")));
}

// Takes the same direct route as refineText(). The style is fixed in the prompt's own wording, so
// the customizer's settings play no part.
QFuture<QString> AIService::expandText(const QString& prompt) {
    return trimmed(
        generate(QStringLiteral("You are a creative writing assistant. Write a short passage (1-3 "
                                "paragraphs) based on this prompt:\n\nPROMPT: ") +
                 prompt +
                 QStringLiteral("\n\nWrite in a compelling, novelistic style. Return ONLY the story "
                                "text.")));
}

}  // namespace quillory
