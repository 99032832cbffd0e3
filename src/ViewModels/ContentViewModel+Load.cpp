/*
 * Fills the view model's lists from the database and chooses what is open after a load. The
 * deferred load reads the lists one by one, may create sample records for an empty library, then
 * selects the most recently updated book with its newest chapter and scene. Switching books goes
 * through selectManuscript, which changes the selection first, then replaces the per-book lists
 * and resets what belonged to the old book. Reads that fail are either reported, keeping the old
 * list, or give an empty list, depending on the caller.
 */
#include <QPromise>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ReadOrEmpty.h"
#include "ViewModels/ThreadsArea.h"

namespace quillory {

namespace {

const QString kSampleDataKey = QStringLiteral("QuilloryCreateSampleData");

// The most recently updated element; of equal stamps the earlier one in the list.
template <class R>
const R* newestByUpdatedAt(const QList<R>& list) {
    // max_element moves on only for a strictly later stamp: of 10:00, 12:00 and 12:00 it returns
    // the second element.
    const auto it = std::max_element(list.cbegin(), list.cend(),
                                     [](const R& a, const R& b) { return b.updatedAt > a.updatedAt; });
    // The pointer leads into the caller's list, so it is valid only while that list lives
    // unchanged.
    return it == list.cend() ? nullptr : &*it;
}

}  // namespace

QFuture<void> ContentViewModel::loadInitialData() {
    // QPromise can only be moved, so a shared pointer lets the timer's callback hold it after this
    // function has returned.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    // Gives the window a moment to appear before the reads occupy the GUI thread.
    QTimer::singleShot(100, Qt::PreciseTimer, this, [this, promise] {
        // Lists that cannot be read are reported inside, so the future still finishes normally.
        loadInitialDataNow();
        promise->finish();
    });
    // Returned before anything is read. If this object is destroyed within the 100 ms, the
    // callback never runs and the dropped promise cancels the future.
    return done;
}

void ContentViewModel::loadData() {
    // The future is dropped, so a caller that must wait for the lists needs loadInitialData
    // instead.
    loadInitialData();
}

// Each list is read on its own: one that cannot be read (a row this version cannot decode) is
// reported and keeps its value, and the other lists and the selection still load.
bool ContentViewModel::loadReported(const std::function<void()>& read) {
    try {
        // In the callers' lambdas the fetch is the setter's argument, so when it throws the setter
        // is not reached and the old list stays.
        read();
        return true;
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to load data: "));
        return false;
    }
}

void ContentViewModel::loadInitialDataNow() {
    setIsLoading(true);
    loadReported([&] { setManuscripts(db_->fetchManuscripts()); });
    setHiddenManuscriptIDs(loadHiddenIDs());
    loadReported([&] { cast().setCharacters(db_->fetchCharacters()); });
    loadReported([&] { cast().setLocations(db_->fetchLocations()); });
    loadReported([&] { loadWorldItems(); });
    loadReported([&] { cast().setRelationships(db_->fetchRelationships()); });
    // A reload can find a book already selected; its lists are then read again, and a failed
    // outline or subplot read keeps what is shown. With no book selected the per-book lists are
    // emptied.
    loadManuscriptLists(selectedManuscript_ ? selectedManuscript_->id : std::nullopt,
                        ListReadFailure::reported);
    loadReported([&] { setSnowflakeProjects(db_->fetchSnowflakeProjects()); });
    Log::line(QStringLiteral("✅ Loaded %1 manuscripts, %2 characters")
                  .arg(manuscripts_.size())
                  .arg(cast().characters().size()));

    // Both conditions are needed: the setting alone adds nothing to a library that already shows
    // books.
    if (manuscripts_.isEmpty() && UserDefaults::standard().boolValue(kSampleDataKey)) {
        if (!loadReported([&] { createSampleData(); })) {
            // This early exit skips the final reset, so it must clear the loading flag itself.
            setIsLoading(false);
            return;
        }
        loadReported([&] { setManuscripts(db_->fetchManuscripts()); });
        loadReported([&] { cast().setCharacters(db_->fetchCharacters()); });
        loadReported([&] { cast().setLocations(db_->fetchLocations()); });
    }

    if (const Manuscript* newest = newestByUpdatedAt(manuscripts_)) {
        // A copy, because newest points into manuscripts_ and would dangle if that list were
        // replaced while the selection runs.
        const Manuscript manuscript = *newest;
        // This also runs on a reload, so the selection moves to the newest book even if another
        // one was open.
        loadReported([&] {
            selectManuscript(manuscript);
            selectNewestChapterAndScene(manuscript);
        });
    }
    setIsLoading(false);
}

void ContentViewModel::selectManuscript(const std::optional<Manuscript>& manuscript) {
    // Read before the selection changes: resetBookState compares it with the new id to tell a real
    // switch from selecting the same book again.
    const std::optional<qint64> previousId = selectedManuscript_ ? selectedManuscript_->id : std::nullopt;
    setSelectedManuscript(manuscript);
    // Here a failed read must give an empty list, since keeping the old value would show the
    // previous book's outline under the new one.
    loadManuscriptLists(manuscript ? manuscript->id : std::nullopt, ListReadFailure::empties);
    resetBookState(previousId);
    // The editor's "today" is this book's: read it now, not only when the statistics are opened.
    editor().loadWritingStats();
}

void ContentViewModel::openManuscript(const Manuscript& manuscript) {
    if (selectedManuscript_ && selectedManuscript_->id == manuscript.id) return;
    // Asked for while the old book's scene is still selected, before the switch can clear it.
    flushPendingEditorSave();
    selectManuscript(manuscript);
    selectNewestChapterAndScene(manuscript);
}

void ContentViewModel::loadManuscriptLists(std::optional<qint64> manuscriptId,
                                           ListReadFailure outlineAndSubplots) {
    if (!manuscriptId) {
        clearManuscriptLists();
        return;
    }
    const qint64 id = *manuscriptId;
    // The mode governs only the outline and subplots; the knowledge entries below are read through
    // orEmpty either way.
    if (outlineAndSubplots == ListReadFailure::reported) {
        loadReported([&] { outline().setOutlineItems(db_->fetchOutlineItems(id)); });
        loadReported([&] { threads().setSubplots(db_->fetchSubplots(id)); });
    } else {
        outline().setOutlineItems(orEmpty([&] { return db_->fetchOutlineItems(id); }));
        threads().setSubplots(orEmpty([&] { return db_->fetchSubplots(id); }));
    }
    threads().setPovKnowledgeEntries(orEmpty([&] { return db_->fetchPOVKnowledgeEntries(id); }));
    loadWorldLists(id);
}

void ContentViewModel::clearManuscriptLists() {
    outline().setOutlineItems({});
    threads().setSubplots({});
    threads().setPovKnowledgeEntries({});
    clearWorldLists();
}

// Selects nothing unless the newest chapter has a scene; a failed read ends the selection quietly.
void ContentViewModel::selectNewestChapterAndScene(const Manuscript& manuscript) {
    // A book that has not been stored has no id and so no chapters to look up.
    if (!manuscript.id) return;
    try {
        const QList<Chapter> chapters = db_->fetchChapters(*manuscript.id);
        const Chapter* chapter = newestByUpdatedAt(chapters);
        if (!chapter || !chapter->id) return;
        // Stamps only: the chapter's other scenes' text is not needed to choose.
        const QList<DatabaseManager::SceneStamp> stamps = db_->fetchSceneStamps(*chapter->id);
        const DatabaseManager::SceneStamp* newest = newestByUpdatedAt(stamps);
        if (!newest) return;
        const std::optional<Scene> scene = db_->fetchScene(newest->id);
        if (!scene) return;
        // The selection is touched only after the chapter, stamp and scene reads have all
        // succeeded, so a failed read or a vanished scene leaves it as it was.
        setSelectedScene(scene);
        setSelectedChapter(*chapter);
        setSelectedChapterId(chapter->id);
        // The list shows which scene is open: its chapter is unfolded.
        if (!expandedChapterIds_.contains(*chapter->id)) {
            // The set is copied, extended and handed over whole, so the change goes through the
            // setter.
            QSet<qint64> expanded = expandedChapterIds_;
            expanded.insert(*chapter->id);
            setExpandedChapterIds(std::move(expanded));
            // A list read while it was folded lacks its untitled scenes' first words.
            if (scenesByChapter_.contains(*chapter->id)) refreshScenes(*chapter->id);
        }
    } catch (...) {
    }
}

void ContentViewModel::createSampleData() {
    Log::line(QStringLiteral("📝 Creating sample data..."));
    // One stamp for all sample rows, so none counts as newer than another through the time taken
    // to create them.
    const QDateTime stamp = now();

    Manuscript manuscript;
    manuscript.title = QStringLiteral("The Dragon's Quest");
    manuscript.description = QStringLiteral("An epic fantasy adventure");
    manuscript.genre = QStringLiteral("Fantasy");
    manuscript.targetWordCount = 80000;
    manuscript.createdAt = manuscript.updatedAt = stamp;
    // The returned row carries the id the chapter needs, so the saves must run from book to
    // chapter to scene.
    manuscript = db_->saveManuscript(manuscript);

    Chapter chapter;
    // value() throws if the stored row has no id, which ends the creation and is reported by the
    // caller's loadReported.
    chapter.manuscriptId = manuscript.id.value();
    chapter.title = QStringLiteral("Chapter 1: The Beginning");
    chapter.chapterOrder = 1;
    chapter.createdAt = chapter.updatedAt = stamp;
    chapter = db_->saveChapter(chapter);

    Scene scene;
    scene.chapterId = chapter.id.value();
    scene.title = QStringLiteral("Opening Scene");
    scene.content = QStringLiteral(
        "The sun rose over the mountains, casting long shadows across the valley below. Elena stood at "
        "the edge of the cliff, her hand resting on the hilt of her sword.");
    scene.sceneOrder = 1;
    scene.createdAt = scene.updatedAt = stamp;
    db_->saveScene(scene);

    const auto character = [&](const QString& name, const QString& description, const QStringList& traits,
                               qint64 age, const QString& occupation, CharacterRole role) {
        Character c;
        c.name = name;
        c.description = description;
        c.traits = traits;
        c.age = age;
        c.occupation = occupation;
        c.characterRole = role;
        c.createdAt = c.updatedAt = stamp;
        db_->saveCharacter(c);
    };
    character(QStringLiteral("Elena Stormwind"),
              QStringLiteral("A skilled warrior seeking to avenge her family"),
              {QStringLiteral("Brave"), QStringLiteral("Determined"), QStringLiteral("Hot-headed")}, 25,
              QStringLiteral("Knight"), CharacterRole::protagonist);
    character(QStringLiteral("Marcus the Wise"),
              QStringLiteral("An old wizard with knowledge of ancient magic"),
              {QStringLiteral("Wise"), QStringLiteral("Patient"), QStringLiteral("Mysterious")}, 156,
              QStringLiteral("Wizard"), CharacterRole::supportingCharacter);

    Location location;
    location.name = QStringLiteral("Castle Silverstone");
    location.description = QStringLiteral("A ancient fortress perched atop a granite mountain");
    location.notes = QStringLiteral("Home of the Stormwind family for 300 years");
    location.createdAt = location.updatedAt = stamp;
    db_->saveLocation(location);

    // Read back from the database instead of built from the local copies, so the lists hold the
    // rows as stored.
    setManuscripts(db_->fetchManuscripts());
    cast().setCharacters(db_->fetchCharacters());
    cast().setLocations(db_->fetchLocations());
    Log::line(QStringLiteral("✅ Sample data created successfully"));
}

}  // namespace quillory
