#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Database/DatabaseManager.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory::bench {

// Prose-like text: mixed word lengths, curly quotes, an em dash now and then, paragraph breaks.
QString prose(int words, int seed);

struct LibraryShape {
    int chapters = 50;
    int scenesPerChapter = 20;
    int wordsPerScene = 500;
    int versionsPerScene = 0;  // automatic versions of every scene, one second apart
    int castSize = 0;          // characters, and as many locations, relationships and world entries
    // The stored text of a scene of `words` words; prose(words, seed) when empty.
    std::function<QString(int words, int seed)> sceneContent;
};

// One chapter of `scenes` formatted scenes of `words` words each, as the editor stores them; the
// scenes alternate between two texts.
LibraryShape formattedChapter(int scenes, int words);

struct BuiltBook {
    Manuscript manuscript;
    QList<Chapter> chapters;
    QList<QList<qint64>> sceneIds;  // per chapter, in scene order
};

// An empty library in a folder of its own, with its view model.
struct ScratchLibrary {
    ScratchLibrary() : manager(DatabaseManager::openAt(dir.path())), model(*manager) {}
    QTemporaryDir dir;
    std::unique_ptr<DatabaseManager> manager;
    ContentViewModel model;
};

// Opens (creating) a library in `folder` without the opening's log lines.
std::unique_ptr<DatabaseManager> openLibrary(const QString& folder);

// Turns the disk syncs of commits on (the application's setting) or off.
void setSynchronous(DatabaseManager& library, bool on);

// Adds one manuscript of the given shape (500,000 words by default) and the cast in one
// transaction, then rolls the word totals up.
BuiltBook buildLibrary(DatabaseManager& library, const LibraryShape& shape = {});

}  // namespace quillory::bench
