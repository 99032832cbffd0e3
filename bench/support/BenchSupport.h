#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace quillory::bench {

// Points HOME and the XDG folders at a throwaway folder and creates the Qt application object.
void initHermeticEnvironment(int& argc, char** argv);

// Words to build prose from: accented letters, curly quotes and dashes among plain words.
const QStringList& proseWords();

}  // namespace quillory::bench

// The main of a benchmark program: the hermetic environment, then the registered benchmarks.
#define QUILLORY_BENCHMARK_MAIN()                               \
    int main(int argc, char** argv) {                           \
        ::quillory::bench::initHermeticEnvironment(argc, argv); \
        ::benchmark::Initialize(&argc, argv);                   \
        ::benchmark::RunSpecifiedBenchmarks();                  \
        return 0;                                               \
    }
