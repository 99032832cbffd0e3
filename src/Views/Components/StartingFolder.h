#pragma once

#include <QString>

namespace quillory {

// Where a file dialog opens when the writer has not chosen a folder yet: their documents folder, else
// their home. Not the program's working folder, which is wherever it happened to be started from.
QString startingFolder();

}  // namespace quillory
