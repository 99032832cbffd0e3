#pragma once

#include <QString>
#include <optional>

#include "Models/SnowflakeProject.h"

namespace quillory {

class SnowflakePlanner;

// A plan's step text that the library refused, once its page has gone: the plan's next page of that
// step opens with it, and every flush request (another page, a reply, the window's close) stores it.
namespace KeptPlanTexts {

using Text = QString SnowflakeProject::*;
void keep(SnowflakePlanner& planner, qint64 projectId, Text field, const QString& text);
// The kept text, no longer kept: the caller stores it.
std::optional<QString> take(SnowflakePlanner& planner, qint64 projectId, Text field);

}  // namespace KeptPlanTexts

}  // namespace quillory
