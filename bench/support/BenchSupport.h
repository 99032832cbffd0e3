#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace quillory::bench {

// Points HOME and the XDG folders at a throwaway folder and creates the Qt application object.
void initHermeticEnvironment(int& argc, char** argv);

// Words to build prose from: accented letters, curly quotes and dashes among plain words.
const QStringList& proseWords();

}  // namespace quillory::bench
