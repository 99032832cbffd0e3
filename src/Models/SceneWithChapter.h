#pragma once

#include "Models/Chapter.h"
#include "Models/Scene.h"

namespace quillory {

// A scene read together with its chapter (the timeline's rows).
struct SceneWithChapter {
    Scene scene;
    Chapter chapter;
};

}  // namespace quillory
