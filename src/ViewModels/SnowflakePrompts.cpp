/*
 * Turns the planner's stored texts into the text and instruction sent to the AI, and supplies what
 * is needed to put a reply back. The functions keep no state and work from their arguments alone.
 * For a text step, textStep builds the request and mergeReply later joins the answer to the draft;
 * for a character step, characterStep builds it, while marker and field say how the answer is set
 * apart and which text it extends. The switches have no default branch, so the return after them
 * covers a value outside the enumerators.
 */
#include "ViewModels/SnowflakePrompts.h"

#include <QStringList>
#include <algorithm>

namespace quillory::SnowflakePrompts {

namespace {

// Sets a stored text off from the instruction's own prose; an empty text still shows as a bare
// pair of quotes.
QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

}  // namespace

namespace {

// The plan's characters as the step's blurb names them, within the budget.
QString characterDetails(TextStep step, const QList<SnowflakeCharacter>& characters) {
    // In step 4 the synopsis entry of the table below becomes a null pointer, which the loop
    // skips.
    const bool withSynopses = step == TextStep::fourPageSynopsis;
    QStringList parts;
    for (const SnowflakeCharacter& c : characters) {
        QString part = QStringLiteral("Name: ") + c.name;
        // Pointers spare a copy of each text, and the order of the table is the order of the lines
        // in the prompt.
        const std::pair<const char*, const QString*> fields[] = {
            {"Role", &c.role},           {"Motivation", &c.motivation},
            {"Goal", &c.goal},           {"Conflict", &c.conflict},
            {"Epiphany", &c.epiphany},   {"Summary", &c.oneParagraphSummary},
            {"POV Synopsis", withSynopses ? &c.onePageSynopsis : nullptr}};
        // Blank fields leave no label behind, though a kept value goes in untrimmed. A character
        // named Ada with just the goal "Escape" gives "Name: Ada", then "Goal: Escape".
        for (const auto& [label, value] : fields)
            if (value && !value->trimmed().isEmpty())
                part += QStringLiteral("\n") + QLatin1String(label) + QStringLiteral(": ") + *value;
        // A character with nothing but a name still adds a part, so the number of parts equals the
        // number of characters.
        parts.append(part);
    }
    // Without characters the heading is dropped too, and the division below cannot meet a zero.
    if (parts.isEmpty()) return {};
    // The budget is split evenly: 5 characters get 2400 each, and a part of 3000 is cut to 2399
    // plus the ellipsis. Room that a short part leaves is not passed on, and the heading and
    // separators are not counted.
    const qsizetype share = characterBudget / parts.size();
    // With more than 12000 characters the share is 0; the lower bound keeps -1 away from left(),
    // which would return the whole string for it.
    for (QString& part : parts)
        if (part.size() > share) part = part.left(std::max<qsizetype>(share - 1, 0)) + QStringLiteral("…");
    return (withSynopses ? QStringLiteral("\n\nCharacter details (Steps 3 and 5):\n\n")
                         : QStringLiteral("\n\nCharacter Summaries (Step 3):\n\n")) +
           parts.join(QStringLiteral("\n\n"));
}

}  // namespace

// The draft is read in step 1 alone and the characters in steps 4 and 6; the other steps ignore
// what is passed for them.
Request textStep(TextStep step, const SnowflakeProject& project, const QString& draft,
                 const QList<SnowflakeCharacter>& characters) {
    switch (step) {
        case TextStep::logline:
            return {
                draft,
                QStringLiteral(
                    "The user is attempting Step 1 of the Snowflake Method: writing a one-sentence "
                    "logline for their novel. Their rough idea is: ") +
                    quoted(draft) +
                    QStringLiteral(". Please provide 3 highly polished, punchy loglines based on this idea. "
                                   "Keep them under 15 words. Do not use character names.")};
        case TextStep::paragraph:
            return {
                project.step1Logline,
                QStringLiteral("The user is doing Step 2 of the Snowflake Method: expanding a logline into a "
                               "one-paragraph summary. Their 1-sentence logline is: ") +
                    quoted(project.step1Logline) +
                    QStringLiteral(
                        ". Please write a 5-sentence paragraph describing the story, one sentence "
                        "each for Setup, Disaster 1, Disaster 2, Disaster 3 and Resolution/Ending. "
                        "Make the disasters escalate. Do not overcomplicate.")};
        // With no characters the details are an empty string, so the instruction ends at the
        // quoted paragraph.
        case TextStep::onePageSynopsis:
            return {
                project.step2Paragraph,
                QStringLiteral("The user is doing Step 4 of the Snowflake Method. They need their 5-sentence "
                               "paragraph expanded into a 5-paragraph synopsis: a full paragraph for EACH "
                               "sentence, the first paragraphs ending in escalating disasters and the final "
                               "one resolved. Paragraph: ") +
                    quoted(project.step2Paragraph) + characterDetails(step, characters)};
        // Here the text is a fixed sentence and the synopsis travels inside the instruction,
        // unlike the earlier steps, which send their source text in both places.
        case TextStep::fourPageSynopsis:
            return {QStringLiteral("Please expand this."),
                    QStringLiteral(
                        "The user is doing Step 6 of the Snowflake Method. They need their 1-page "
                        "synopsis expanded to a 4-page synopsis (highly detailed) by adding connective "
                        "tissue, subplots and logistical details between the major beats. Synopsis: ") +
                        quoted(project.step4Synopsis) + characterDetails(step, characters)};
    }
    return {};
}

// The markers open with an empty line and end with a line break, so the reply starts on a line of
// its own.
QString marker(TextStep step) {
    switch (step) {
        case TextStep::logline:
            return QStringLiteral("\n\n--- AI Suggestions ---\n");
        case TextStep::paragraph:
            return QStringLiteral("\n\n--- AI Suggestion ---\n");
        case TextStep::onePageSynopsis:
            return QStringLiteral("\n\n--- AI Drafted Synopsis ---\n");
        case TextStep::fourPageSynopsis:
            return QStringLiteral("\n\n--- AI Expanded Draft ---\n");
    }
    return {};
}

QString mergeReply(TextStep step, const QString& draft, const QString& reply) {
    // With an empty draft in step 2, the reply "B" is returned as it is; with the draft "A" it
    // follows "A" and the marker. A draft of spaces counts as text, since it is not trimmed here.
    if (step != TextStep::logline && draft.isEmpty()) return reply;
    return draft + marker(step) + reply;
}

// The project is read for steps 3 and 5; the chart step builds its instruction from the character
// alone.
Request characterStep(CharacterStep step, const SnowflakeProject& project,
                      const SnowflakeCharacter& character) {
    switch (step) {
        case CharacterStep::summary:
            return {QStringLiteral("Help me brainstorm this character."),
                    QStringLiteral("The user is writing a novel.\nProject Logline: ") +
                        quoted(project.step1Logline) + QStringLiteral("\nProject Paragraph: ") +
                        quoted(project.step2Paragraph) + QStringLiteral("\n\nCharacter Name: ") +
                        character.name + QStringLiteral("\nCharacter Role: ") + character.role +
                        QStringLiteral(
                            "\n\nPlease propose brief, punchy ideas for the following fields if they "
                            "are empty or sparse:\n1. Motivation\n2. Goal\n3. Conflict\n4. Epiphany\n\n"
                            "Format as plain text with clear headings.")};
        // The synopsis goes in without quotes, between its label and the empty line that starts
        // the task.
        case CharacterStep::synopsis:
            return {
                QStringLiteral("Write a POV synopsis for this character."),
                QStringLiteral("The user is doing Step 5 of the Snowflake Method.\nNovel 1-Page Synopsis: ") +
                    project.step4Synopsis +
                    QStringLiteral("\n\nWrite a 3-4 paragraph summary of the entire novel's plot purely from "
                                   "the perspective of ") +
                    character.name + QStringLiteral(".\nCharacter Goal: ") + character.goal +
                    QStringLiteral("\nCharacter Conflict: ") + character.conflict +
                    QStringLiteral("\nFocus heavily on their emotional arc and what they do in the story.")};
        case CharacterStep::chart:
            return {QStringLiteral("Brainstorm this character's past."),
                    QStringLiteral(
                        "The user is doing Step 7 of the Snowflake Method. They need a deep background "
                        "and list of traits for:\nName: ") +
                        character.name + QStringLiteral("\nGoal: ") + character.goal +
                        QStringLiteral("\nEpiphany: ") + character.epiphany +
                        QStringLiteral(
                            "\n\nPlease provide a bulleted list of suggested traits (Age, Appearance, "
                            "Quirks, Flaws, Greatest Fear, Greatest Desire) and a 2-paragraph backstory "
                            "that explains why they want their current goal.")};
    }
    return {};
}

QString marker(CharacterStep step) {
    switch (step) {
        case CharacterStep::summary:
            return QStringLiteral("\n\n--- AI Brainstorming ---\n");
        case CharacterStep::synopsis:
            return QStringLiteral("\n\n--- AI Drafted POV ---\n");
        case CharacterStep::chart:
            return QStringLiteral("\n\n--- AI Brainstormed Bio ---\n");
    }
    return {};
}

// Returns a pointer to member, used as character.*field(step), so reading the current text and
// writing the extended one can go through the same choice.
QString SnowflakeCharacter::*field(CharacterStep step) {
    switch (step) {
        case CharacterStep::summary:
            return &SnowflakeCharacter::oneParagraphSummary;
        case CharacterStep::synopsis:
            return &SnowflakeCharacter::onePageSynopsis;
        case CharacterStep::chart:
            return &SnowflakeCharacter::fullBackground;
    }
    // Some member has to be returned for a value outside the enumerators, and the summary serves
    // as that fallback.
    return &SnowflakeCharacter::oneParagraphSummary;
}

// The scene's number goes into the prompt as stored, with nothing added, so it reads naturally as
// long as rows are numbered from 1.
Request sceneOutline(const SnowflakeScene& scene) {
    return {
        QStringLiteral("Flesh out this scene."),
        QStringLiteral("The user is outlining Scene ") + QString::number(scene.orderIndex) +
            QStringLiteral(" of their novel.\nShort description: ") + scene.whatHappens +
            QStringLiteral("\n\nPlease expand this into a 3-paragraph outline of the scene, detailing the "
                           "opening, the conflict/escalation and the resolution or disaster at the end. "
                           "Include placeholders for cool dialogue.")};
}

// Takes no step, as scenes have a single kind of request.
QString sceneMarker() {
    return QStringLiteral("\n\n--- AI Brainstorm ---\n");
}

}  // namespace quillory::SnowflakePrompts
