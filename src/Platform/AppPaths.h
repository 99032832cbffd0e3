#pragma once

#include <QString>

namespace quillory::AppPaths {

// The library folder: $XDG_DATA_HOME/Quillory (the counterpart of Application Support/Quillory).
QString libraryFolder();
// Character, location and world-map pictures.
QString imagesFolder();

}  // namespace quillory::AppPaths
