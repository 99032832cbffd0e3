/*
 * Fills a library database with generated manuscripts, so that benchmarks run on content of a
 * known size. A LibraryShape gives the counts and, if set, the function that makes each scene's
 * text; buildLibrary walks it from cast to manuscript, chapters, scenes and versions, passing each
 * new row's id down to the rows that refer to it. Text depends on a word count and a seed alone,
 * so the same shape gives the same prose on each run.
 */
#include "BenchLibrary.h"

#include "BenchSupport.h"
#include "Platform/Log.h"
#include "Platform/SceneText.h"

namespace quillory::bench {

LibraryShape formattedChapter(int scenes, int words) {
    LibraryShape shape;
    shape.chapters = 1;
    shape.scenesPerChapter = scenes;
    shape.wordsPerScene = words;
    shape.sceneContent = [](int length, int seed) {
        // Reducing the seed to 0 or 1 makes scenes 0, 2, 4… share one text and 1, 3, 5… the other;
        // each call still formats and encodes a fresh document.
        return SceneText::encode(*formattedProse(length, seed % 2));
    };
    return shape;
}

// Steps through the 20 words by 7, which shares no factor with 20, so any 20 words in a row use
// the whole vocabulary. Seed 0 starts "the and Nobody lantern" (indices 0, 7, 14, 1). Seeds 20
// apart give the same text, and a seed must not be negative, since it goes into an array index.
QString prose(int words, int seed) {
    static const char16_t* const vocabulary[] = {u"the",    u"lantern",  u"swung", u"“Wait,”", u"she",
                                                 u"said",   u"quietly",  u"and",   u"river—",  u"night",
                                                 u"of",     u"harbour",  u"a",     u"stone.",  u"Nobody",
                                                 u"answer", u"beneath,", u"café",  u"old",     u"windows"};
    constexpr int n = int(std::size(vocabulary));
    QString text;
    text.reserve(words * 7);
    for (int i = 0; i < words; ++i) {
        if (i > 0) text += (i % 120 == 0) ? u'\n' : u' ';
        text += QString::fromUtf16(vocabulary[(i * 7 + seed) % n]);
    }
    return text;
}

std::unique_ptr<DatabaseManager> openLibrary(const QString& folder) {
    Log::setSink([](const QString&) {});
    auto library = DatabaseManager::openAt(folder);
    Log::setSink({});
    return library;
}

void setSynchronous(DatabaseManager& library, bool on) {
    library.queue().withoutTransaction([&](Database& d) {
        d.execute(on ? QStringLiteral("PRAGMA synchronous = FULL")
                     : QStringLiteral("PRAGMA synchronous = OFF"));
    });
}

namespace {

void addCast(Database& db, int size) {
    QList<qint64> characterIds;
    for (int i = 0; i < size; ++i) {
        Character character;
        character.name = QStringLiteral("Character %1").arg(i);
        character.description = prose(40, i);
        character.traits = {QStringLiteral("brave"), QStringLiteral("stubborn")};
        character.group = QStringLiteral("Guild %1").arg(i % 7);
        characterIds.append(insert(db, character));
        Location location;
        location.name = QStringLiteral("Location %1").arg(i);
        location.description = prose(40, i + 1);
        insert(db, location);
        WorldItem entry;
        entry.name = QStringLiteral("Entry %1").arg(i);
        entry.content = prose(60, i + 2);
        insert(db, entry);
    }
    // A second pass, because each relationship needs the ids of two stored characters. The modulo
    // closes a ring: with size 3 the pairs are 0-1, 1-2 and 2-0. With size 0 the loop never runs,
    // so nothing is divided by zero.
    for (int i = 0; i < size; ++i) {
        Relationship relationship;
        relationship.characterAId = characterIds[i];
        relationship.characterBId = characterIds[(i + 1) % size];
        insert(db, relationship);
    }
}

}  // namespace

BuiltBook buildLibrary(DatabaseManager& library, const LibraryShape& shape) {
    BuiltBook book;
    library.writeTransaction([&](Database& db) {
        addCast(db, shape.castSize);
        book.manuscript.title = QStringLiteral("Benchmark");
        book.manuscript.id = insert(db, book.manuscript);
        for (int c = 0; c < shape.chapters; ++c) {
            Chapter chapter;
            chapter.manuscriptId = *book.manuscript.id;
            chapter.chapterOrder = c;
            chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            chapter.id = insert(db, chapter);
            book.chapters.append(chapter);
            book.sceneIds.append(QList<qint64>());
            for (int s = 0; s < shape.scenesPerChapter; ++s) {
                Scene scene;
                scene.chapterId = *chapter.id;
                scene.sceneOrder = s;
                // Numbers the scenes through the whole book: with 20 scenes per chapter, scene 3
                // of chapter 2 gets 43.
                const int seed = c * shape.scenesPerChapter + s;
                scene.content = shape.sceneContent ? shape.sceneContent(shape.wordsPerScene, seed)
                                                   : prose(shape.wordsPerScene, seed);
                // Takes the requested count without counting, so a custom sceneContent has to
                // deliver that many words.
                scene.wordCount = shape.wordsPerScene;
                const qint64 id = insert(db, scene);
                book.sceneIds.last().append(id);
                for (int v = 0; v < shape.versionsPerScene; ++v) {
                    SceneVersion version;
                    version.sceneId = id;
                    version.content = scene.content;
                    version.wordCount = shape.wordsPerScene;
                    // Spreads the versions over the seconds before the default time, oldest first:
                    // three versions get offsets of -3, -2 and -1.
                    version.createdAt = version.createdAt.addSecs(v - shape.versionsPerScene);
                    insert(db, version);
                }
            }
        }
    });
    library.updateWordCounts();
    return book;
}

}  // namespace quillory::bench
