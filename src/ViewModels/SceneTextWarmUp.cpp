/*
 * Follows the view model's selected manuscript and keeps at most one useful background run going
 * for it: a change of selection leads to follow(), which raises the old run's stop flag and queues
 * warmBook() on a one-thread pool. The flag and the count are shared with the worker, and each run
 * has a flag of its own.
 */
#include "ViewModels/SceneTextWarmUp.h"

#include "Database/DatabaseManager.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/FindReplaceEngine.h"

namespace quillory {

SceneTextWarmUp::SceneTextWarmUp(ContentViewModel& viewModel, DatabaseManager& library, QObject* parent)
    : QObject(parent), viewModel_(viewModel), library_(library) {
    worker_.setMaxThreadCount(1);
    worker_.setThreadPriority(QThread::IdlePriority);
    connect(&viewModel_, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
        if (field == ContentViewModel::Field::selectedManuscript) follow();
    });
    follow();
}

SceneTextWarmUp::~SceneTextWarmUp() {
    stop();
    // The worker uses library_ by reference, so the run must end before this object goes; stopping
    // first spares waiting for the rest of the book.
    worker_.waitForDone();
}

void SceneTextWarmUp::waitForDone() {
    worker_.waitForDone();
}

void SceneTextWarmUp::stop() {
    if (stop_) stop_->store(true);
    stop_.reset();
}

void SceneTextWarmUp::follow() {
    const auto& selected = viewModel_.selectedManuscript();
    const std::optional<qint64> book = selected ? selected->id : std::nullopt;
    if (book == book_) return;
    book_ = book;
    stop();
    if (!book) return;
    // A fresh flag per run: resetting the old one could revive a run that has not seen it yet.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    stop_ = stopped;
    worker_.start([&library = library_, id = *book, stopped, decoded = decoded_] {
        *decoded += warmBook(library, id, *stopped);
    });
}

int SceneTextWarmUp::warmBook(DatabaseManager& library, qint64 manuscriptId, const std::atomic<bool>& stop) {
    QList<DatabaseManager::SceneHeading> headings;
    try {
        headings = library.fetchSceneHeadings(manuscriptId);
    } catch (const std::exception&) {
        return 0;
    }
    SceneTextCache& cache = SceneTextCache::shared();
    int decoded = 0;
    for (const DatabaseManager::SceneHeading& heading : headings) {
        if (stop.load()) break;
        // Asked before the read below, which may itself put the text into the cache.
        const bool held = cache.contains(
            SceneTextCache::sceneKey(heading.id, heading.updatedAt.toMSecsSinceEpoch(), heading.wordCount));
        // As a search without regard to case reads it (the sheet's first setting).
        FindReplace::heldSceneText(library, heading, CanonicalText::Case::Insensitive);
        if (!held) ++decoded;
    }
    return decoded;
}

}  // namespace quillory

#include "moc_SceneTextWarmUp.cpp"
