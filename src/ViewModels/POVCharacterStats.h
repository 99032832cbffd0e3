/*
 * Holds one character's scene and word counts and tells from them whether the character has been
 * away too long.
 */
#pragma once

#include <QList>

#include "Models/Character.h"

namespace quillory {

// Screen time of one point-of-view character.
struct POVCharacterStats {
    Character character;
    qint64 sceneCount = 0;
    qint64 wordCount = 0;
    QList<qint64> sceneIndices;
    qint64 scenesSinceLastAppearance = 0;

    qint64 id() const { return character.id.value_or(-1); }
    // Away for 6 scenes counts, 5 does not; a character without a single scene is not flagged.
    bool needsAttention() const { return sceneCount >= 1 && scenesSinceLastAppearance >= 6; }
};

}  // namespace quillory
