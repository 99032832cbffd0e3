/*
 * Turns numeric style settings into English instructions placed ahead of a prompt. buildPrompt()
 * walks the settings in a fixed order, lets sentence() pick the wording for each level, collects
 * the results in a list and joins them with line feeds. Settings guarded by a "> 0" test add no
 * line at 0, while the unguarded ones add a line whatever their value. The genre line is put
 * together separately by genreInstruction(), which combines the chosen genre with the one depth
 * setting that kGenreDepths ties to it.
 */
#include "Services/AI/PromptBuilder.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

namespace quillory {

namespace {

// The sentence for `value` from sentences listed for the values 1, 2, 3, …; `other` for the rest.
QString sentence(qint64 value, std::initializer_list<const char*> fromOne, const char* other = "") {
    // Levels count from 1 and the list from 0, so level 3 picks index 2. The lower bound is tested
    // first, so 0 and negative values go to the fallback and never index the list; the cast keeps
    // the comparison signed.
    if (value >= 1 && value <= qint64(fromOne.size())) return QString::fromUtf8(fromOne.begin()[value - 1]);
    return QString::fromUtf8(other);
}

// One row of the genre table: the genres it serves, the setting that holds their depth, and three
// texts added step by step as that depth rises. The initializer_list does not own its elements;
// they stay valid because the rows are initialised in place in a table of static lifetime.
struct GenreDepth {
    std::initializer_list<AICustomizerConfig::Genre> genres;
    qint64 AICustomizerConfig::*depth;
    const char* a;
    const char* b;
    const char* c;
};

using G = AICustomizerConfig::Genre;
using C = AICustomizerConfig;

// Texts a and b end in a space because another text may follow them directly; c comes last and has
// none. To tie a further genre to a depth setting, add it to a row here; a genre without a row
// gets just the lead sentence.
const GenreDepth kGenreDepths[] = {
    {{G::fantasy, G::scifi},
     &C::worldBuilding,
     "Pay special attention to worldbuilding consistency and logic. ",
     "Analyze magic systems/technology coherence. ",
     "Deeply analyze world rules, cultural implications, and systemic coherence."},
    {{G::romance},
     &C::romanticTension,
     "Analyze romantic tension and relationship development. ",
     "Evaluate emotional stakes and chemistry. ",
     "Deeply analyze emotional beats, tension/resolution cycles, and intimacy progression."},
    {{G::mysteryThriller},
     &C::suspensePacing,
     "Analyze suspense building and revelation timing. ",
     "Evaluate red herrings and clue placement. ",
     "Deeply analyze tension escalation, plot twists, and reader misdirection."},
    {{G::literaryFiction},
     &C::characterAuthenticity,
     "Analyze character authenticity and thematic depth. ",
     "Evaluate psychological realism and symbolic resonance. ",
     "Deeply analyze character interiority, thematic coherence, and literary techniques."},
    {{G::horror},
     &C::atmosphericElements,
     "Analyze atmosphere and tension building. ",
     "Evaluate fear escalation and sensory details. ",
     "Deeply analyze dread progression, psychological horror, and visceral impact."},
    {{G::historicalFiction},
     &C::historicalAccuracy,
     "Consider historical authenticity and period details. ",
     "Evaluate cultural accuracy and anachronisms. ",
     "Deeply analyze historical plausibility, period language, and cultural nuance."},
};

}  // namespace

QString PromptBuilder::genreInstruction() const {
    if (config_.selectedGenre == G::general) return {};
    QString line =
        QStringLiteral("Analyze this as ") + toRaw(config_.selectedGenre) + QStringLiteral(" fiction. ");
    // Young adult has no depth setting: it returns here with one fixed sentence and does not reach
    // the table.
    if (config_.selectedGenre == G::ya)
        return line +
               QStringLiteral("Consider the young adult audience and appropriate themes, voice, and pacing.");
    // The loop does not stop at a match. Each genre stands in one row at present; listed in two,
    // it would collect the texts of both.
    for (const GenreDepth& g : kGenreDepths) {
        if (std::find(g.genres.begin(), g.genres.end(), config_.selectedGenre) == g.genres.end()) continue;
        // The row names its setting through a pointer to member, so this reads a different field
        // of config_ for each genre. The texts accumulate: horror at depth 2 gives the lead,
        // "Analyze atmosphere and tension building. " and "Evaluate fear escalation and sensory
        // details. ". Depth 0 leaves the lead alone, and the third text needs exactly 3.
        const qint64 v = config_.*g.depth;
        if (v >= 1) line += QString::fromUtf8(g.a);
        if (v >= 2) line += QString::fromUtf8(g.b);
        if (v == 3) line += QString::fromUtf8(g.c);
    }
    return line;
}

QString PromptBuilder::buildPrompt(AIMode /*mode*/, const QString& basePrompt) const {
    const C& c = config_;
    QStringList lines;
    // The order of the strings is the meaning of the levels, here from gentle at 1 to brutal at 5.
    // Any other value, such as 0 or 6, takes the last argument, so this line is never empty.
    lines << sentence(
        c.feedbackIntensity,
        {"Provide gentle, encouraging feedback. Be supportive and highlight positive aspects.",
         "Provide constructive feedback with a supportive tone.", "Provide balanced, honest feedback.",
         "Provide direct, critical feedback. Don't sugarcoat issues.",
         "Provide brutally honest feedback. Identify every weakness clearly."},
        "Provide balanced feedback.");
    lines << sentence(
        c.detailLevel,
        {"Keep responses brief and focused on major points only.",
         "Provide concise responses covering key areas.", "Give moderate detail in your analysis.",
         "Provide detailed analysis with thorough explanations.",
         "Give comprehensive responses with extensive analysis covering all aspects."},
        "Provide moderate detail.");
    // This scale runs the other way in tone from feedbackIntensity: 1 stresses problems and 5
    // stresses strengths.
    lines << sentence(c.positivityBalance,
                      {"Focus primarily on identifying problems and areas for improvement.",
                       "Focus on constructive criticism while noting some strengths.",
                       "Balance criticism and encouragement equally.",
                       "Emphasize strengths while gently addressing weaknesses.",
                       "Emphasize strengths strongly. Frame criticism within encouraging context."},
                      "Balance criticism and encouragement.");
    // Four levels here, not five, so a value of 5 already takes the fallback.
    lines << sentence(
        c.professionalLevel,
        {"Use a casual, friendly mentor tone. Make it conversational.",
         "Use a professional but approachable tone.", "Use a formal editor tone with industry standards.",
         "Use a literary critic tone with academic rigor."},
        "Use a professional tone.");
    // The guard matters because sentence() has no fallback here: at 0 it would return an empty
    // string, and the join would turn that into a blank line inside the block.
    if (c.prosePolish > 0)
        lines << sentence(
            c.prosePolish,
            {"Note obvious prose issues only.",
             "Analyze prose quality including word choice, sentence structure, and flow.",
             "Deeply analyze prose at the sentence and paragraph level. Suggest specific improvements."});
    if (c.dialogueEmphasis > 0)
        lines << sentence(
            c.dialogueEmphasis,
            {"Check for basic dialogue issues.", "Analyze dialogue authenticity and natural speech patterns.",
             "Deeply analyze dialogue for character voice, subtext, and authenticity.",
             "Comprehensively analyze dialogue including subtext, power dynamics, and emotional layers."});
    if (c.showVsTell > 0)
        lines << sentence(
            c.showVsTell,
            {"Note major instances of telling instead of showing.",
             "Identify telling vs showing issues and suggest alternatives.",
             "Aggressively identify and suggest specific replacements for telling with showing."});
    if (c.pacingAnalysis > 0)
        lines << sentence(c.pacingAnalysis,
                          {"Note major pacing issues.", "Analyze pacing and narrative momentum.",
                           "Comprehensively analyze pacing across the full narrative arc."});
    // genreInstruction() returns an empty string for the general genre; testing it here as well
    // keeps that from becoming a blank line.
    if (c.selectedGenre != G::general) lines << genreInstruction();
    // Neither guard nor fallback: levels 1 to 4 pick a sentence, and any other value adds an empty
    // string, which shows up as an empty line between its neighbours. conflictAnalysis below
    // behaves the same way.
    lines << sentence(
        c.developmentDepth,
        {"Note basic character development issues.", "Analyze character motivations and growth.",
         "Deeply analyze character arcs and transformation.",
         "Comprehensively analyze character arcs across the full story with psychological depth."});
    if (c.plotStructure > 0)
        lines << sentence(
            c.plotStructure,
            {"Note major plot structure issues.", "Analyze plot structure and story beats.",
             "Deeply analyze complex plot structure, multiple storylines, and narrative architecture."});
    lines << sentence(c.conflictAnalysis,
                      {"Note surface-level conflicts.", "Analyze conflict depth and stakes.",
                       "Deeply analyze internal and external conflicts.",
                       "Comprehensively analyze conflict layers, thematic resonance, and dramatic tension."});
    if (c.relationshipDynamics > 0)
        lines << sentence(
            c.relationshipDynamics,
            {"Note basic relationship issues.", "Analyze relationship dynamics and chemistry.",
             "Deeply analyze complex relationship webs, power dynamics, and emotional interdependencies."});
    lines << sentence(c.responseLength,
                      {"Keep responses very concise - key points only.", "Provide moderate-length responses.",
                       "Provide detailed responses with full explanations.",
                       "Provide comprehensive responses with extensive analysis."},
                      "Provide moderate responses.");
    if (c.exampleInclusion > 0)
        lines << sentence(c.exampleInclusion,
                          {"Include brief examples when helpful.",
                           "Include specific examples from the text to illustrate points.",
                           "Include before/after comparisons and detailed example rewrites."});
    lines << sentence(
        c.creativityLevel,
        {"Suggest traditional, conventional improvements.", "Suggest standard creative approaches.",
         "Suggest creative but proven techniques.", "Suggest innovative and experimental approaches.",
         "Suggest bold, experimental, boundary-pushing techniques."},
        "Suggest balanced creative approaches.");
    // The fallback has the same wording as level 2, so an out-of-range value reads exactly like
    // that level.
    lines << sentence(
        c.readerFocus,
        {"Focus on technical craft and writing mechanics.", "Balance craft and reader experience.",
         "Consider both craft and reader engagement equally.",
         "Emphasize reader emotional journey and engagement.",
         "Prioritize reader impact, emotional resonance, and visceral experience."},
        "Balance craft and reader experience.");
    // The join puts line feeds between the lines but not after the last one, so the two added here
    // end that line and leave one blank line before basePrompt.
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + basePrompt;
}

}  // namespace quillory
