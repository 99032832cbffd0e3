#pragma once

#include <QList>
#include <QString>

#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"

namespace quillory::SnowflakePrompts {

// What one planner step sends to the AI: the text to refine and the instruction around it.
struct Request {
    QString text;
    QString instruction;
    bool operator==(const Request&) const = default;
};

// The four steps that edit one text of the project.
enum class TextStep { logline = 1, paragraph = 2, onePageSynopsis = 4, fourPageSynopsis = 6 };
// The three steps that edit one text of a character.
enum class CharacterStep { summary = 3, synopsis = 5, chart = 7 };

// The request of a text step: the draft (step 1) or the project's earlier text (steps 2, 4, 6). Steps
// 4 and 6 also send what their blurbs promise from the plan's characters, in reading order: step 4
// the summaries of step 3, step 6 those and the synopses of step 5; at most `characterBudget`
// characters of them, each character's part shortened alike when they run over.
inline constexpr qsizetype characterBudget = 12000;
Request textStep(TextStep step, const SnowflakeProject& project, const QString& draft,
                 const QList<SnowflakeCharacter>& characters = {});
// The line that sets an appended reply apart in the step's text.
QString marker(TextStep step);
// The draft after the reply arrived: step 1 always appends after its marker; the others take the
// reply alone into an empty draft.
QString mergeReply(TextStep step, const QString& draft, const QString& reply);

Request characterStep(CharacterStep step, const SnowflakeProject& project,
                      const SnowflakeCharacter& character);
QString marker(CharacterStep step);
// The character's text that a step edits and its reply extends.
QString SnowflakeCharacter::*field(CharacterStep step);

Request sceneOutline(const SnowflakeScene& scene);
QString sceneMarker();

}  // namespace quillory::SnowflakePrompts
