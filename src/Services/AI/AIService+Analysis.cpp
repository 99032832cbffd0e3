/*
 * Builds four editorial prompts, for continuity, chapter critique, rewrite comparison and
 * character voice, and turns the replies into records or plain text. Each method joins a fixed
 * opening, the writer's material and a fixed closing, starts the request and returns a future. The
 * JSON shapes spelled out in the closing texts have to agree with the keys in the records'
 * jsonFields(), because parseJSON decodes into those records. Failures take different routes: two
 * methods add no handling, one logs and rethrows, and one converts the error through the service.
 */
#include "Platform/Graphemes.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"
#include "Services/AI/AIService.h"
#include "Services/AI/ProcessingRequest.h"
#include "Services/AI/PromptContext.h"

namespace quillory {

namespace {

const QString kContinuityOpening = QStringLiteral(
    R"(You are a continuity editor. Check the following text for inconsistencies against the provided world bible.

TEXT TO CHECK:
)");

// The keys issues, segment, issueDescription and severity are read back by name, so a key renamed
// here needs the same change in ContinuityAnalysisResponse or ContinuityIssue. The empty-list form
// gives the model a valid JSON answer when it finds nothing.
const QString kContinuityClosing = QStringLiteral(R"(

Identify specific contradictions between the text and the bible (e.g., a character's eye color described differently, a character who died appearing alive, a location placed on the wrong side of a river).
Do NOT flag style issues or lack of information, ONLY contradictions.

Return ONLY a valid JSON object with this structure:
{
  "issues": [
    {
      "segment": "Exact quote from text",
      "issueDescription": "Explanation of contradiction",
      "severity": "High/Medium/Low"
    }
  ]
}
If there are no issues, return { "issues": [] }.)");

const QString kCritiqueOpening =
    QStringLiteral(R"(You are a senior book editor. Provide a high-level critique of this chapter.

CHAPTER CONTENT:
)");

const QString kCritiqueClosing = QStringLiteral(R"(

Provide feedback on:
1. Pacing & Flow
2. Character Consistency
3. Plot Progression
4. Strengths & Weaknesses

Format your response in Markdown. Be constructive but honest.)");

// Ends inside an open quotation mark, which analyzeRewrite closes right after the scene title.
const QString kRewriteOpening =
    QStringLiteral("You are a developmental editor comparing two drafts of the same scene, titled \"");

const QString kRewriteClosing = QStringLiteral(R"(

Compare the two drafts as an experienced editor would. Be specific, and quote short phrases where useful.
If the revision is weaker, say so plainly: the author needs the truth, not encouragement.
Judge only what changed; do not restate the plot.

Respond with ONLY valid JSON in exactly this shape:
{
  "verdict": "one sentence on whether the revision is stronger, and why",
  "direction": "better | mixed | worse",
  "improvements": ["specific things the revision does better"],
  "losses": ["things the original did better, or that the revision dropped"],
  "suggestions": ["concrete, actionable next revisions"]
})");

// What the workspace passes when the writer gave no sample; it counts as none.
const QString kNoSample = QStringLiteral("No sample provided. Please infer from traits.");
// Bounds the manuscript context only, in the units Graphemes::prefix counts; a dialogue sample is
// sent whole.
constexpr qsizetype kVoiceContextLimit = 30000;

const QString kVoiceOpening = QStringLiteral(
    R"(You are a dialogue and character voice expert. Analyze this character's speech patterns:

CHARACTER: )");

// The 0.0 to 1.0 range is requested in words here, while the record holds the score as a plain
// double.
const QString kVoiceClosing = QStringLiteral(R"(

Analyze the character's unique voice. Return ONLY a valid JSON object:
{
  "analysis": "Detailed analysis of speech patterns, vocabulary, tone",
  "consistency_score": 0.85,
  "voice_traits": ["trait1", "trait2", "trait3", "trait4"],
  "suggestions": ["suggestion1", "suggestion2", "suggestion3"]
}

Voice traits should describe HOW the character speaks (e.g., formal, casual, verbose, terse).
The consistency score is between 0.0 and 1.0, according to how well the dialogue matches the personality.
IMPORTANT: Return ONLY raw JSON. Do not use Markdown formatting and do not wrap the reply in ```json blocks.)");

// Picks the strongest evidence at hand: a real sample, then the manuscript context, then the
// traits alone. The placeholder is matched exactly, so passing it together with a non-empty
// context leads to the second branch.
QString voiceSampleSection(const Character& character, const QString& sample, const QString& context) {
    if (!sample.isEmpty() && sample != kNoSample)
        return QStringLiteral("DIALOGUE SAMPLE:\n") + sample +
               QStringLiteral("\n\nINSTRUCTION: Analyze the speech patterns in the sample above.");
    // With a context of 40,000 the first 30,000 go out. The model has to find the spoken lines
    // itself, so the instruction names the character again.
    if (!context.isEmpty())
        // The marker is written even when nothing was cut.
        return QStringLiteral("MANUSCRIPT CONTEXT:\n") + Graphemes::prefix(context, kVoiceContextLimit) +
               QStringLiteral(
                   " ... (truncated)\n\nINSTRUCTION: Search the text above for dialogue spoken by ") +
               character.name +
               QStringLiteral(". Analyze their speech patterns based on the extracted lines.");
    return QStringLiteral(
        "INSTRUCTION: infer the likely voice based purely on the traits below, as no sample was provided.");
}

}  // namespace

// The future carries the bare list of issues. An empty list means the model reported none; a
// failed request or an undecodable reply arrives as an exception instead.
QFuture<QList<AIService::ContinuityIssue>> AIService::analyzeContinuity(const QString& text,
                                                                        const QList<Character>& characters,
                                                                        const QList<Location>& locations) {
    const QString prompt = kContinuityOpening + SceneText::plainText(text) +
                           QStringLiteral("\n\nCHARACTER BIBLE:\n") + buildCharacterContext(characters) +
                           QStringLiteral("\n\nLOCATION BIBLE:\n") + buildLocationContext(locations) +
                           kContinuityClosing;
    // Taking the future rather than the string makes this run after a failure too, and result()
    // then rethrows the request's error inside the try. The context argument runs the continuation
    // in the service's thread and cancels it if the service is destroyed first.
    return generate(prompt).then(this, [](QFuture<QString> reply) {
        try {
            return parseJSON<ContinuityAnalysisResponse>(reply.result()).issues;
        } catch (const std::exception& error) {
            Log::line(QStringLiteral("Continuity Parse Error: ") + errorText(error));
            throw;
        }
    });
}

// The prompt asks for Markdown, so the reply is handed on as generate() delivers it, with no
// decoding step.
QFuture<QString> AIService::critiqueChapter(const QString& content) {
    return generate(kCritiqueOpening + SceneText::plainText(content) + kCritiqueClosing);
}

QFuture<AIService::RewriteFeedbackResponse> AIService::analyzeRewrite(const QString& sceneTitle,
                                                                      const QString& original,
                                                                      const QString& revised,
                                                                      const QString& context) {
    QString prompt = kRewriteOpening + sceneTitle + QStringLiteral("\".\n");
    // The heading belongs to the optional block, so an empty context leaves no empty section
    // behind.
    if (!context.isEmpty()) prompt += QStringLiteral("\nSTORY CONTEXT:\n") + context + QStringLiteral("\n");
    prompt += QStringLiteral("\nORIGINAL DRAFT:\n") + SceneText::plainText(original) +
              QStringLiteral("\n\nREVISED DRAFT:\n") + SceneText::plainText(revised) + kRewriteClosing;
    // Nothing is caught here: a request error from result() and a decoding error from parseJSON
    // both reach the caller through the returned future.
    return processing::send(*this, prompt, [](QFuture<QString> reply) {
        return parseJSON<RewriteFeedbackResponse>(reply.result());
    });
}

QFuture<AIService::VoiceAnalysisResponse> AIService::analyzeCharacterVoice(const Character& character,
                                                                           const QString& dialogueSample,
                                                                           const QString& context) {
    // value_or covers only a background that is not set; one set to an empty string goes out as an
    // empty line.
    const QString prompt = kVoiceOpening + character.name + QStringLiteral("\nPERSONALITY TRAITS: ") +
                           character.traits.join(QStringLiteral(", ")) + QStringLiteral("\nBACKGROUND: ") +
                           character.background.value_or(QStringLiteral("Not specified")) +
                           QStringLiteral("\n\n") + voiceSampleSection(character, dialogueSample, context) +
                           kVoiceClosing;
    return processing::send(*this, prompt, [this](QFuture<QString> reply) {
        try {
            const QString text = reply.result();
            // Logged before decoding, so a reply that fails to parse can still be read in the log.
            Log::line(QStringLiteral("AI Voice Response: ") + text);
            return parseJSON<VoiceAnalysisResponse>(text);
        } catch (const std::exception& error) {
            // This path has no return statement, so the helper must leave by throwing. Because
            // result() is called inside the try, failed requests come through here as well as bad
            // JSON.
            processing::failAsApiError(*this, error);
        }
    });
}

}  // namespace quillory
