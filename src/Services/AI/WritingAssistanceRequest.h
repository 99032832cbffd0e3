#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Location.h"
#include "Services/AI/AIMode.h"

namespace quillory::AIRequests {

// One request of the writing-assistant panel. AIService re-exports it as
// AIService::WritingAssistanceRequest.
struct WritingAssistanceRequest {
    AIMode mode = AIMode::question;
    QString content;  // the open scene's text
    std::optional<QString> question;
    QList<Character> characters;
    QList<Location> locations;
    std::optional<QList<Chapter>> allChapters;  // carried along; no prompt reads it
    std::optional<QString> genre;
    std::optional<QString> locationPrompt;
};

}  // namespace quillory::AIRequests
