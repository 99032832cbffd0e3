#pragma once

#include <QTemporaryDir>

namespace quillory::bench {

// Points HOME and the XDG folders at a throwaway folder and creates the Qt application object.
void initHermeticEnvironment(int& argc, char** argv);

}  // namespace quillory::bench
