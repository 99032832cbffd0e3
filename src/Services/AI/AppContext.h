#pragma once

#include <QList>
#include <QString>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/WorldItem.h"

namespace quillory::AIRequests {

// What the assistant chat knows about the open project. AIService re-exports it as
// AIService::AppContext.
struct AppContext {
    QString manuscriptTitle;   // "Untitled" when no manuscript is selected
    QString chapterTitle;      // "Unknown Chapter" when no chapter is selected
    QString currentSceneText;  // empty when no scene is selected
    QString fullManuscriptText;
    QList<Character> characters;
    QList<Location> locations;
    QList<WorldItem> worldItems;
};

}  // namespace quillory::AIRequests
