/*
 * Supplies the fixed texts and beat counts for the plot structures a book can be planned on. The
 * short texts come from lists matched to the cases by order, while the counts and learning guides
 * are chosen by switch. The same facts appear in several places, so a change to one structure
 * usually means editing more than one function here.
 */
#include "Models/Manuscript.h"

#include "Models/CaseTexts.h"

namespace quillory {

// The texts stand in the order in which StructureTemplate declares its cases, and no label ties a
// text to its case. Inserting or moving a case means the same change here and in description().
// These names are not always the titles in learningGuide(): "Custom" here is "Custom Structure"
// there, so neither can be used to look up the other.
QString displayName(StructureTemplate structure) {
    return caseText(structure,
                    {"3-Act Structure", "Hero's Journey", "Save the Cat", "Fichtean Curve", "Custom"});
}

QString description(StructureTemplate structure) {
    return caseText(structure,
                    {"Classic setup, confrontation, and resolution. 9 key beats.",
                     "Campbell's universal adventure cycle. 12 stages.",
                     "Blake Snyder's precise beat sheet for any genre. 15 beats.",
                     "Series of crises building to a single climax. 5 beats.", "Start with a blank board."});
}

// These numbers are repeated in the prose of description(), such as 15 for Save the Cat, and must
// be changed together with it.
qint64 beatCount(StructureTemplate structure) {
    switch (structure) {
        case StructureTemplate::threeAct:
            return 9;
        case StructureTemplate::herosJourney:
            return 12;
        case StructureTemplate::saveTheCat:
            return 15;
        case StructureTemplate::fichteanCurve:
            return 5;
        case StructureTemplate::custom:
            break;
    }
    return 0;
}

// Each guide is filled by position: title, summary, whyUseIt, howToUseIt, then the lists of pros
// and cons. The first four are all QString and the last two both QStringList, so swapped entries
// would still compile and show under the wrong heading. Where a text is split over several
// literals, they are joined without a separator, so the space at the end of a piece is needed.
StructureLearningGuide learningGuide(StructureTemplate structure) {
    switch (structure) {
        case StructureTemplate::threeAct:
            return {
                QStringLiteral("3-Act Structure"),
                QStringLiteral("Classic setup, confrontation, and resolution."),
                QStringLiteral("It provides a clear beginning, middle, and end, ensuring your story hits the "
                               "necessary emotional and plot beats."),
                QStringLiteral(
                    "Divide your story into Setup (25%), Confrontation (50%), and Resolution (25%)."),
                {QStringLiteral("Easy to understand"), QStringLiteral("Universally recognized rhythm")},
                {QStringLiteral("Can feel formulaic if strictly followed")}};
        case StructureTemplate::herosJourney:
            return {QStringLiteral("Hero's Journey"),
                    QStringLiteral("Campbell's universal adventure cycle."),
                    QStringLiteral(
                        "Excellent for epic stories, fantasy, and sci-fi where the protagonist undergoes "
                        "a significant transformation."),
                    QStringLiteral(
                        "Follow the 12 stages, from the Ordinary World through the Ordeal to the Return "
                        "with the Elixir."),
                    {QStringLiteral("Deeply resonant mythical structure"),
                     QStringLiteral("Great for character growth")},
                    {QStringLiteral("Not suited for all genres (e.g., quiet dramas)")}};
        case StructureTemplate::saveTheCat:
            return {
                QStringLiteral("Save the Cat!"),
                QStringLiteral("Blake Snyder's precise beat sheet for any genre."),
                QStringLiteral(
                    "Provides specific plot milestones with percentage targets, keeping pacing tight."),
                QStringLiteral("Map your story to the 15 beats, paying special attention to the Catalyst, "
                               "Midpoint, and All Is Lost moments."),
                {QStringLiteral("Highly actionable"), QStringLiteral("Excellent for pacing pacing")},
                {QStringLiteral("Can be overly restrictive"),
                 QStringLiteral("Originally designed for screenplays")}};
        case StructureTemplate::fichteanCurve:
            return {
                QStringLiteral("Fichtean Curve"),
                QStringLiteral("Series of crises building to a single climax."),
                QStringLiteral("Focuses heavily on rising action and continuous tension without long setup "
                               "phases."),
                QStringLiteral(
                    "Start with an inciting incident immediately, then drop the protagonist into a "
                    "series of escalating crises leading to the climax."),
                {QStringLiteral("Keeps readers hooked from page one"),
                 QStringLiteral("Great for thrillers and mysteries")},
                {QStringLiteral("Less focus on early character development")}};
        // Unlike in beatCount(), the custom structure has an entry of its own here.
        case StructureTemplate::custom:
            return {QStringLiteral("Custom Structure"),
                    QStringLiteral("Start with a blank board."),
                    QStringLiteral("You know your story best or you have a unique structural approach."),
                    QStringLiteral("Add beats and scenes organically as they come to you."),
                    {QStringLiteral("Total freedom"), QStringLiteral("No constraints")},
                    {QStringLiteral("Easy to lose the plot thread or pacing")}};
    }
    // Reached only by a value outside the enum, which gets a guide with empty texts and lists.
    return {};
}

}  // namespace quillory
