/*
 * Holds how many scenes and words carry a subplot, and how much of the book has passed since the
 * last one.
 */
#pragma once

#include "Models/Subplot.h"

namespace quillory {

// One balance entry per subplot.
struct SubplotAnalytics {
    Subplot subplot;
    qint64 sceneCount = 0;
    qint64 wordCount = 0;
    // Also 0 when no scene carries the subplot; sceneCount tells the two cases apart.
    qint64 scenesSinceLastMention = 0;
    qint64 wordsSinceLastMention = 0;

    qint64 id() const { return subplot.id.value_or(-1); }
    bool needsAttention() const { return scenesSinceLastMention >= 6; }
};

}  // namespace quillory
