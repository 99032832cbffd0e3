#pragma once

#include <QString>
#include <optional>

#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"

namespace quillory {

class SnowflakePlanner;

// A plan's text that the library refused, once its page has gone or moved on to another record: the
// next page showing that text opens with it, and every flush request (another page, a reply, the
// window's close) stores it.
namespace KeptPlanTexts {

using Text = QString SnowflakeProject::*;
using CharacterText = QString SnowflakeCharacter::*;
using SceneText = QString SnowflakeScene::*;

void keep(SnowflakePlanner& planner, qint64 projectId, Text field, const QString& text);
// The kept text, no longer kept: the caller stores it.
std::optional<QString> take(SnowflakePlanner& planner, qint64 projectId, Text field);

// A character's or a scene's text, kept by its plan and record.
void keep(SnowflakePlanner& planner, qint64 projectId, qint64 characterId, CharacterText field,
          const QString& text);
void keep(SnowflakePlanner& planner, qint64 projectId, qint64 sceneId, SceneText field, const QString& text);
std::optional<QString> take(SnowflakePlanner& planner, qint64 characterId, CharacterText field);
std::optional<QString> take(SnowflakePlanner& planner, qint64 sceneId, SceneText field);

}  // namespace KeptPlanTexts

}  // namespace quillory
