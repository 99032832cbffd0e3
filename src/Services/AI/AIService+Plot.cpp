/*
 * Covers plot work: ideas for what comes next, dialogue, outline extraction, bridging two beats, a
 * pacing critique and brainstorming one beat. Each method turns its arguments into labelled text
 * between a fixed opening and closing, sends it, and shapes the reply in the continuation given to
 * processing::send. Error handling depends on the result. The three advice texts settle with a
 * fixed sentence on failure, plot ideas fall back to the lines of an undecodable reply, and
 * dialogue and outline failures reach the caller.
 */
#include <QRegularExpression>
#include <algorithm>

#include "Platform/Graphemes.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "Services/AI/ProcessingRequest.h"
#include "Services/AI/PromptContext.h"

namespace quillory {

namespace {

using processing::roleText;

// Prompt texts. User texts are joined to them by concatenation only, so a "%1" typed by the writer
// reaches the model as typed.

const QString kPlotIdeasOpening = QStringLiteral(
    "You are a bestselling author and plot consultant. Help the user overcome writer's block by "
    "suggesting 5 specific, actionable plot ideas or scene continuations based on their current "
    "manuscript.\n\nMANUSCRIPT CONTEXT (The story so far):\n");

// IdeasResponse reads the "ideas" key. The number five is only a request to the model;
// generatePlotIdeas returns however many entries the reply holds.
const QString kPlotIdeasClosing = QStringLiteral(
    "\n\n"
    R"(Generate 5 distinct ideas for what could happen next.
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
})");

const QString kDialogueOpening = QStringLiteral(
    "You are a dialogue writing expert. Write a script-format dialogue scene based on the "
    "following:\n\nCHARACTERS:\n");

const QString kDialogueClosing = QStringLiteral(
    "\n\n"
    R"(INSTRUCTIONS:
1. Write ONLY the dialogue, in script format: the speaker's name, a colon, then the line in double quotes (NAME: "Line of dialogue.").
2. Make each character speak distinctly according to their VOICE/SPEECH PATTERNS and TRAITS.
3. Keep it natural and avoid on-the-nose exposition.
4. Focus on subtext and conflict.

Generate the dialogue now.)");

const QString kOutlineOpening = QStringLiteral(
    "You are an expert story analyst. Analyze the following manuscript text and extract a structural "
    "outline.\n\nMANUSCRIPT TEXT:\n");

// The keys have to match OutlineGenerationResponse and its GeneratedItem. The words offered for
// type and tension come back as plain strings, so changing them here also affects the caller that
// maps them.
const QString kOutlineClosing = QStringLiteral(
    "\n\n"
    R"(Identify the key scenes and narrative beats. For each item provide:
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
})");

const QString kGapOpening = QStringLiteral(
    "You are a story structure expert helping to bridge two plot beats in a novel.\n\nBEAT A "
    "(earlier):\nTitle: ");

const QString kGapClosing = QStringLiteral(
    "\n\n"
    R"(Suggest 3 specific scene or beat ideas that naturally bridge these two moments. Each idea should:
- Flow logically from Beat A
- Build tension or emotion toward Beat B
- Keep the narrative momentum going
- Consider the characters listed above

Format as three numbered ideas. Each idea should be 2-3 sentences, written as a brief scene pitch.)");

// Leaves a parenthesis open; analyzePacing adds the item count and closes it.
const QString kPacingOpening = QStringLiteral(
    "You are a story pacing analyst. Review this novel outline and provide a detailed pacing "
    "critique.\n\nOUTLINE BEATS (");

const QString kPacingClosing = QStringLiteral(
    "\n\n"
    R"(Analyze and provide:
1. **Overall Arc Assessment**: Does the tension build and release appropriately?
2. **Pacing Issues**: Point out any saggy middle, rushed ending or slow opening.
3. **Tension Graph Reading**: Comment on the pattern of Low/Medium/High/Extreme beats.
4. **Structural Warnings**: Name the beats where the pacing feels off or a transition is abrupt.
5. **Recommendations**: Give 2-3 specific, actionable suggestions.

Be direct and constructive. Format your response in Markdown.)");

const QString kBeatOpening = QStringLiteral(
    "You are a creative writing consultant helping develop a specific story beat.\n\nTHE BEAT I'M "
    "STUCK ON:\nTitle: ");

const QString kBeatClosing = QStringLiteral(
    "\n\n"
    R"(Generate 3 specific, compelling ideas for this beat. Each idea should:
- Be concrete and immediately usable
- Consider character motivation and conflict
- Feel fresh and avoid clichés
- Advance the plot or deepen character

Format as 3 numbered ideas, each 2-4 sentences. Be imaginative and bold.)");

// Applied from the end of the manuscript, since the next idea has to follow from the latest
// events.
constexpr qsizetype kPlotContextLimit = 100'000;
constexpr qsizetype kOutlineTextLimit = 150'000;
// Typed qsizetype like QList::size(), because std::min needs both arguments to have the same type.
constexpr qsizetype kBeatContextItems = 10;
// The shortest length that is kept: "Here are five ideas:" has 20 characters and is dropped, while
// a line of 21 stays.
constexpr qsizetype kShortestIdeaLine = 21;

// Settles with the reply, or with `fallback` whatever went wrong.
auto replyOr(const QString& fallback) {
    // The text is captured by value because the continuation can run long after the caller's
    // temporary string is gone. Failures are not logged here, and the caller receives the fallback
    // as an ordinary result, not as an exception.
    return [fallback](QFuture<QString> reply) -> QString {
        try {
            return reply.result();
        } catch (...) {
            return fallback;
        }
    };
}

// A prose reply still carries ideas, one per line; short lines are headings or separators.
QStringList longLines(const QString& reply) {
    // The pair \r\n comes first in the pattern so that it counts as one break. The static object
    // is built once and reused by later calls.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\n\v\f\r\u0085\u2028\u2029]"));
    QStringList lines;
    // The length is taken from the untrimmed line, and a kept line is passed on unchanged,
    // including any leading number or bullet. Blank lines fall out through the same test.
    for (const QString& line : reply.split(lineBreak))
        if (Graphemes::count(line) >= kShortestIdeaLine) lines.append(line);
    return lines;
}

// Missing speech patterns are spelled out as "Not specified", because the closing instructions
// tell the model to rely on that label. A pattern set to an empty string is not replaced.
QString speakerDescription(const Character& character) {
    return QStringLiteral("NAME: ") + character.name + QStringLiteral("\nTRAITS: ") +
           character.traits.join(QStringLiteral(", ")) + QStringLiteral("\nVOICE/SPEECH PATTERNS: ") +
           character.speechPatterns.value_or(QStringLiteral("Not specified")) + QStringLiteral("\nROLE: ") +
           roleText(character);
}

// Title, synopsis and tension of a card; the "Title: " label comes before.
QString gapBeat(const OutlineItem& card) {
    // An empty synopsis is named as such, so the model does not meet a label with nothing after
    // it.
    return card.title + QStringLiteral("\nSynopsis: ") +
           (card.synopsis.isEmpty() ? QStringLiteral("No synopsis") : card.synopsis) +
           QStringLiteral("\nTension: ") + toRaw(card.tension);
}

}  // namespace

// The result can be an empty list: either the model returned no ideas, or the reply was not valid
// JSON and had no line long enough to keep.
QFuture<QStringList> AIService::generatePlotIdeas(const QString& fullContext,
                                                  const QList<Character>& characters, const QString& genre) {
    // For a context of 120,000 the first 20,000 are dropped and the most recent 100,000 are sent.
    const QString prompt = kPlotIdeasOpening + Graphemes::suffix(fullContext, kPlotContextLimit) +
                           QStringLiteral("\n\nCHARACTERS:\n") + buildCharacterContext(characters) +
                           QStringLiteral("\n\nGENRE: ") + genre + kPlotIdeasClosing;
    return processing::send(*this, prompt, [](QFuture<QString> reply) {
        // Read outside the try on purpose: a failed request must reach the caller as an error, and
        // only a reply that did arrive may fall back to its lines.
        const QString text = reply.result();
        try {
            // Only AIError leads to the fallback; an exception of another type passes through to
            // the returned future.
            return parseJSON<IdeasResponse>(text).ideas;
        } catch (const AIError& error) {
            Log::line(QStringLiteral("Plot Ideas Parse Error: ") + errorText(error));
            return longLines(text);
        }
    });
}

QFuture<QString> AIService::generateDialogue(const QList<Character>& characters, const QString& context,
                                             const QString& topic) {
    // One block per speaker, set apart by "---" lines so that the traits of one are not read as
    // belonging to the next. An empty list leaves the characters section blank.
    QStringList speakers;
    speakers.reserve(characters.size());
    for (const Character& character : characters) speakers.append(speakerDescription(character));
    const QString prompt = kDialogueOpening + speakers.join(QStringLiteral("\n---\n")) +
                           QStringLiteral("\n\nSCENE CONTEXT:\n") +
                           (context.isEmpty() ? QStringLiteral("No specific context provided.") : context) +
                           QStringLiteral("\n\nTOPIC/GOAL OF CONVERSATION:\n") + topic + kDialogueClosing;
    // Only whitespace at both ends is removed; the script format is left as the model wrote it. An
    // error from result() passes to the caller.
    return processing::send(*this, prompt, [](QFuture<QString> reply) { return reply.result().trimmed(); });
}

QFuture<QList<AIService::OutlineGenerationResponse::GeneratedItem>> AIService::generateOutline(
    const QString& text) {
    const QString prompt = kOutlineOpening +
                           processing::capped(text, kOutlineTextLimit, QStringLiteral("...(truncated)")) +
                           kOutlineClosing;
    return processing::send(*this, prompt, [](QFuture<QString> reply) {
        // The try spans both the request's result and the decoding, so either failure is logged
        // under this label and then rethrown with its type intact.
        try {
            return parseJSON<OutlineGenerationResponse>(reply.result()).items;
        } catch (const std::exception& error) {
            Log::line(QStringLiteral("❌ Outline Gen Error: ") + errorText(error));
            throw;
        }
    });
}

// The order of the cards matters: the first is labelled as the earlier beat and the second as the
// later one, and the ideas are asked to lead from one to the other.
QFuture<QString> AIService::fillGap(const OutlineItem& cardA, const OutlineItem& cardB,
                                    const QList<Character>& characters) {
    const QString prompt = kGapOpening + gapBeat(cardA) + QStringLiteral("\n\nBEAT B (later):\nTitle: ") +
                           gapBeat(cardB) + QStringLiteral("\n\nAVAILABLE CHARACTERS:\n") +
                           buildCharacterContext(characters) + kGapClosing;
    return processing::send(*this, prompt, replyOr(QStringLiteral("Unable to generate gap suggestions.")));
}

QFuture<QString> AIService::analyzePacing(const QList<OutlineItem>& items) {
    // Answers at once without a request, in the same future type, so callers need no special case
    // for an empty outline.
    if (items.isEmpty()) return QtFuture::makeReadyFuture(QStringLiteral("No outline items to analyze."));
    QStringList lines;
    lines.reserve(items.size());
    // Numbering starts at 1 for the reader: the first item without a synopsis becomes "1.
    // [tension] title: (no synopsis)".
    for (qsizetype i = 0; i < items.size(); ++i) {
        const OutlineItem& item = items[i];
        lines.append(QString::number(i + 1) + QStringLiteral(". [") + toRaw(item.tension) +
                     QStringLiteral("] ") + item.title + QStringLiteral(": ") +
                     (item.synopsis.isEmpty() ? QStringLiteral("(no synopsis)") : item.synopsis));
    }
    const QString prompt = kPacingOpening + QString::number(items.size()) + QStringLiteral(" total):\n") +
                           lines.join(u'\n') + kPacingClosing;
    return processing::send(*this, prompt, replyOr(QStringLiteral("Unable to analyze pacing.")));
}

QFuture<QString> AIService::brainstormBeat(const OutlineItem& item, const QList<OutlineItem>& allItems,
                                           const QList<Character>& characters) {
    QStringList beats;
    // QList::first(n) requires n to be within the size, hence the minimum: 12 items give the first
    // 10 in list order, 3 items give all 3.
    for (const OutlineItem& other : allItems.first(std::min(allItems.size(), kBeatContextItems)))
        beats.append(QStringLiteral("- ") + other.title + QStringLiteral(": ") + other.synopsis);
    // The placeholder depends on the list being empty, not on the texts; a beat without a synopsis
    // still contributes its title.
    const QString storyContext =
        beats.isEmpty() ? QStringLiteral("No other beats defined yet.") : beats.join(u'\n');
    // The item's own synopsis gets a placeholder when empty, since this is the beat the model is
    // asked to develop.
    const QString prompt =
        kBeatOpening + item.title + QStringLiteral("\nSynopsis: ") +
        (item.synopsis.isEmpty() ? QStringLiteral("Not yet written") : item.synopsis) +
        QStringLiteral("\nType: ") + toRaw(item.type) + QStringLiteral("\nTension Level: ") +
        toRaw(item.tension) + QStringLiteral("\n\nSTORY CONTEXT (other beats):\n") + storyContext +
        QStringLiteral("\n\nAVAILABLE CHARACTERS:\n") + buildCharacterContext(characters) + kBeatClosing;
    return processing::send(*this, prompt, replyOr(QStringLiteral("Unable to generate beat ideas.")));
}

}  // namespace quillory
