#pragma once

#include <QString>

#include "Models/Scene.h"

namespace quillory {

// The plain characters of a stored scene text; "" when it is encoded but undecodable.
QString decodePlainText(const QString& stored);
// The title, or the first six words of the text followed by "…", or "Untitled Scene".
QString sceneDisplayTitle(const Scene& scene);

}  // namespace quillory
