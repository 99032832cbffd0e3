/*
 * Keeps the foreshadowing hints, subplots and point-of-view knowledge entries of the selected book
 * in step with the library, and derives balance figures from the timeline. A save or delete goes
 * to the database first; after it succeeds, the published lists and the selection are replaced
 * through their setters, while a failure is recorded on the view model and leaves them as they
 * were. The book, the cast and the timeline are read from the view model and its other areas. The
 * unpaid hints have a list of their own, and unpaidReadFor_ tells which book it was read for.
 */
#include "ViewModels/ThreadsArea.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "Database/DatabaseManager.h"

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

// The area is created on first use, even from a const view model, which is why the constness is
// cast away for the constructor.
ThreadsArea& ContentViewModel::threads() const {
    if (!threads_) threads_ = new ThreadsArea(const_cast<ContentViewModel&>(*this));
    return *threads_;
}

// The view model becomes the QObject parent and so deletes the area; nothing else needs to.
ThreadsArea::ThreadsArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    QUILLORY_AREA_RELAY_FROM(viewModel.cast(), QUILLORY_THREADS_FROM_CAST);
    QUILLORY_AREA_RELAY(viewModel, QUILLORY_THREADS_FROM_VIEW_MODEL);
    QUILLORY_AREA_RELAY_FROM(viewModel.outline(), QUILLORY_THREADS_FROM_OUTLINE);
}

QUILLORY_AREA_FIELD_NAMES(ThreadsArea, QUILLORY_THREADS_FIELDS, QUILLORY_THREADS_RELAYED)

const QList<Character>& ThreadsArea::characters() const {
    // This accessor and those after it read through to the owner on every call, so the area holds
    // no copy that could go stale.
    return viewModel_.cast().characters();
}

const std::optional<Manuscript>& ThreadsArea::selectedManuscript() const {
    return viewModel_.selectedManuscript();
}

const QList<SceneWithChapter>& ThreadsArea::timelineItems() const {
    return viewModel_.outline().timelineItems();
}

OutlineArea& ThreadsArea::outline() const {
    return viewModel_.outline();
}

QDateTime ThreadsArea::now() const {
    return viewModel_.now();
}

std::exception_ptr ThreadsArea::error() const {
    return viewModel_.error();
}

// Empty in two cases: no book is selected, or the selected one has no id yet.
std::optional<qint64> ThreadsArea::bookId() const {
    const std::optional<Manuscript>& book = viewModel_.selectedManuscript();
    return book ? book->id : std::nullopt;
}

void ThreadsArea::loadTimeline() {
    viewModel_.outline().loadTimeline();
}

namespace {

// Folds a missing book and a book without an id into one empty result, so callers need a single
// test.
std::optional<qint64> idOf(const std::optional<Manuscript>& manuscript) {
    return manuscript ? manuscript->id : std::nullopt;
}

// A published list and the selection taken from it.
template <class R>
struct Listed {
    // Pointers to the accessors let the helpers below serve several record types, and keep changes
    // going through the area's setters instead of touching its fields.
    const QList<R>& (ThreadsArea::*list)() const;
    void (ThreadsArea::*setList)(QList<R>);
    const std::optional<R>& (ThreadsArea::*selection)() const;
    void (ThreadsArea::*setSelection)(std::optional<R>);
};

// Puts the stored record in place of its list element and of the selection; a record the list
// does not hold is not added.
template <class R>
void replaceListed(ThreadsArea& area, const Listed<R>& at, const R& stored) {
    // The getter hands out a const reference, so the change is made on a copy that the setter then
    // takes over.
    QList<R> list = (area.*at.list)();
    // A record missing from the list leaves the list setter uncalled, but the selection is still
    // checked afterwards, as it may hold that record.
    if (RecordLists::replaceFirst(list, stored)) (area.*at.setList)(std::move(list));
    const std::optional<R>& selected = (area.*at.selection)();
    if (selected && selected->id == stored.id) (area.*at.setSelection)(stored);
}

// A new record joins the end of the list and becomes the selection.
template <class R>
void appendSelected(ThreadsArea& area, const Listed<R>& at, const R& stored) {
    // The list is published before the selection, so the selected record is already in the list
    // when the selection changes.
    QList<R> list = (area.*at.list)();
    list.append(stored);
    (area.*at.setList)(std::move(list));
    (area.*at.setSelection)(stored);
}

// Takes the id by value, so it stays valid even when it was read from an element of the list
// replaced here.
template <class R>
void removeListed(ThreadsArea& area, const Listed<R>& at, qint64 id) {
    QList<R> list = (area.*at.list)();
    RecordLists::removeAll(list, id);
    (area.*at.setList)(std::move(list));
    // The selection is dropped just when it is the removed record; another selected record stays.
    const std::optional<R>& selected = (area.*at.selection)();
    if (selected && selected->id == id) (area.*at.setSelection)(std::nullopt);
}

}  // namespace

// Ties the record type to its four accessors, so a call names Listing<Subplot>::at instead of
// repeating them.
template <>
struct ThreadsArea::Listing<Subplot> {
    static constexpr Listed<Subplot> at = {&ThreadsArea::subplots, &ThreadsArea::setSubplots,
                                           &ThreadsArea::selectedSubplot, &ThreadsArea::setSelectedSubplot};
};

template <>
struct ThreadsArea::Listing<POVKnowledgeEntry> {
    static constexpr Listed<POVKnowledgeEntry> at = {
        &ThreadsArea::povKnowledgeEntries, &ThreadsArea::setPovKnowledgeEntries,
        &ThreadsArea::selectedPOVKnowledgeEntry, &ThreadsArea::setSelectedPOVKnowledgeEntry};
};

// Runs the given delete method and turns an exception into a recorded failure and false. True
// means that the call did not throw, not that a row was there.
bool ThreadsArea::deleteStored(const std::optional<qint64>& id, void (DatabaseManager::*remove)(qint64),
                               const QString& failurePrefix) {
    // A record without an id was not stored, so there is nothing to delete; false is returned
    // without recording a failure.
    if (!id) return false;
    DatabaseManager& db = viewModel_.db();
    try {
        (db.*remove)(*id);
        return true;
    } catch (...) {
        viewModel_.recordFailure(failurePrefix);
        return false;
    }
}

// Foreshadowing

void ThreadsArea::loadForeshadowing() {
    const std::optional<qint64> manuscriptId = idOf(viewModel_.selectedManuscript_);
    // Cleared before the reads: if one of them throws, the unpaid list stays unmarked and the next
    // save reads it again instead of patching an old list.
    unpaidReadFor_.reset();
    // Without a book both lists are emptied, so hints of the book shown before do not linger.
    if (!manuscriptId) {
        setForeshadowing({});
        setUnpaidForeshadowing({});
        return;
    }
    try {
        setForeshadowing(viewModel_.db_->fetchForeshadowing(*manuscriptId));
        setUnpaidForeshadowing(viewModel_.db_->getUnpaidForeshadowing(*manuscriptId));
        // Set last, once both reads have succeeded. If the second throws, the full list is already
        // the new one but the unpaid list is not.
        unpaidReadFor_ = manuscriptId;
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to load foreshadowing: "));
    }
}

std::optional<Foreshadowing> ThreadsArea::saveForeshadowing(const Foreshadowing& hint) {
    return storeForeshadowing(hint);
}

// The common path for new, edited, abandoned and paid-off hints. It returns the stored record, or
// nothing when the save itself failed.
std::optional<Foreshadowing> ThreadsArea::storeForeshadowing(const Foreshadowing& hint) {
    Foreshadowing stored;
    try {
        // The record handed back by the library is used from here on instead of the caller's, and
        // its id is what the lists are matched by.
        stored = viewModel_.db_->saveForeshadowing(hint);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to save foreshadowing: "));
        return std::nullopt;
    }
    // Newest first, where the next load would put a new hint.
    QList<Foreshadowing> list = foreshadowing_;
    // An edited hint keeps its place; one that the list does not hold goes to the front.
    if (!RecordLists::replaceFirst(list, stored)) list.prepend(stored);
    setForeshadowing(std::move(list));
    // The detail shows what is stored, and the list keeps its row lit.
    if (selectedForeshadowing_ && selectedForeshadowing_->id == stored.id) setSelectedForeshadowing(stored);
    const std::optional<qint64> manuscriptId = idOf(viewModel_.selectedManuscript_);
    if (manuscriptId && unpaidReadFor_ == manuscriptId) {
        // The list read for this book changes only by this hint: reading every unpaid hint again
        // would cost most of a save in a book of hundreds.
        QList<Foreshadowing> unpaid = unpaidForeshadowing_;
        // The old entry is taken out whatever the change was. A hint that is still unpaid is put
        // back below, and one that was paid off or abandoned simply stays out.
        RecordLists::removeAll(unpaid, stored.id);
        // Unpaid means that the hint belongs to this book, is still planted and has no payoff
        // scene; failing one of these keeps it out.
        if (stored.manuscriptId == *manuscriptId && stored.status == ForeshadowingStatus::planted &&
            !stored.payoffSceneId) {
            // In the order the library lists them.
            const auto at = std::find_if(unpaid.begin(), unpaid.end(),
                                         [&](const Foreshadowing& hint) { return hint.id > stored.id; });
            // The list runs by ascending id: with 3, 7 and 9 present, 8 goes before 9, while 12
            // finds no larger id and lands at the end.
            unpaid.insert(at, stored);
        }
        setUnpaidForeshadowing(std::move(unpaid));
        return stored;
    }
    // Reached when the unpaid list was not read for the selected book, for example after a failed
    // load. With no book selected nothing is read.
    try {
        if (manuscriptId) {
            setUnpaidForeshadowing(viewModel_.db_->getUnpaidForeshadowing(*manuscriptId));
            unpaidReadFor_ = manuscriptId;
        }
    } catch (...) {
        // The hint is stored; only the warning list could not be read again.
        viewModel_.recordFailure(QStringLiteral("❌ Failed to save foreshadowing: "));
    }
    return stored;
}

bool ThreadsArea::deleteForeshadowing(const Foreshadowing& given) {
    // The caller's hint may be an element of the list replaced below.
    const Foreshadowing hint = given;
    // A hint without an id stops here as well, before the lists are touched.
    if (!deleteStored(hint.id, &DatabaseManager::deleteForeshadowing,
                      QStringLiteral("❌ Failed to delete foreshadowing: ")))
        return false;
    // A hint already gone from the library still leaves the lists.
    QList<Foreshadowing> all = foreshadowing_;
    RecordLists::removeAll(all, hint.id);
    setForeshadowing(std::move(all));
    // Removing the one hint keeps this list accurate, so unpaidReadFor_ can stay as it is.
    QList<Foreshadowing> unpaid = unpaidForeshadowing_;
    RecordLists::removeAll(unpaid, hint.id);
    setUnpaidForeshadowing(std::move(unpaid));
    if (selectedForeshadowing_ && selectedForeshadowing_->id == hint.id)
        setSelectedForeshadowing(std::nullopt);
    return true;
}

std::optional<Foreshadowing> ThreadsArea::markForeshadowingAbandoned(const Foreshadowing& hint) {
    Foreshadowing abandoned = hint;
    // The changed status is enough for the store step to drop the hint from the unpaid list; a
    // payoff scene already set is kept.
    abandoned.status = ForeshadowingStatus::abandoned;
    return saveForeshadowing(abandoned);
}

std::optional<Foreshadowing> ThreadsArea::markForeshadowingPaidOff(const Foreshadowing& hint,
                                                                   qint64 payoffSceneId) {
    // Works on a copy, so the caller's hint is unchanged if the save fails.
    Foreshadowing paid = hint;
    paid.status = ForeshadowingStatus::paidOff;
    paid.payoffSceneId = payoffSceneId;
    return storeForeshadowing(paid);
}

void ThreadsArea::selectForeshadowing(const std::optional<Foreshadowing>& hint) {
    setSelectedForeshadowing(hint);
}

// Subplots

std::optional<Subplot> ThreadsArea::createSubplot(const QString& name, const QString& description,
                                                  const QString& color, const QList<qint64>& characterIds) {
    const std::optional<qint64> manuscriptId = idOf(viewModel_.selectedManuscript_);
    // With no book there is nothing to attach the subplot to; the result is empty and no failure
    // is recorded.
    if (!manuscriptId) return std::nullopt;
    Subplot subplot;
    subplot.manuscriptId = *manuscriptId;
    subplot.name = name;
    subplot.description = description;
    subplot.color = color;
    subplot.characterIds = characterIds;
    // One reading of the clock serves both fields, so a new subplot starts with equal times.
    subplot.createdAt = subplot.updatedAt = viewModel_.now();
    Subplot stored;
    try {
        stored = viewModel_.db_->saveSubplot(subplot);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to create subplot: "));
        return std::nullopt;
    }
    // Must come before the analytics, which are built from the current list and would otherwise
    // miss the new subplot.
    appendSelected(*this, Listing<Subplot>::at, stored);
    refreshSubplotAnalytics();
    return stored;
}

std::optional<Subplot> ThreadsArea::updateSubplot(const Subplot& subplot) {
    Subplot stored;
    try {
        stored = viewModel_.db_->saveSubplot(subplot);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to update subplot: "));
        return std::nullopt;
    }
    replaceListed(*this, Listing<Subplot>::at, stored);
    // A new name can match different scene tags, so the counts are rebuilt after an edit too.
    refreshSubplotAnalytics();
    return stored;
}

bool ThreadsArea::deleteSubplot(const Subplot& subplot) {
    if (!deleteStored(subplot.id, &DatabaseManager::deleteSubplot,
                      QStringLiteral("❌ Failed to delete subplot: ")))
        return false;
    // The id can be dereferenced here because deleteStored returned false for an empty one.
    removeListed(*this, Listing<Subplot>::at, *subplot.id);
    refreshSubplotAnalytics();
    return true;
}

// Matches scene tags to subplot names in one pass over the timeline, noting the last position of
// each subplot, then works out the "since" counts from running word totals. The result keeps the
// order of the subplot list.
void ThreadsArea::refreshSubplotAnalytics() {
    // Names and tags are compared trimmed and without regard to case, so the tag " Heist " matches
    // the subplot "heist".
    const auto key = [](const QString& text) { return text.trimmed().toCaseFolded(); };
    QList<SubplotAnalytics> analytics;
    analytics.reserve(subplots_.size());
    // Two subplots may share a name; each counts the scenes carrying it.
    QHash<QString, QList<qsizetype>> byName;
    for (const Subplot& subplot : subplots_) {
        // The size before the append is the index that the new entry is about to get; swapping
        // these two lines would shift every index by one.
        byName[key(subplot.name)].append(analytics.size());
        analytics.append(SubplotAnalytics{subplot});
    }
    const qsizetype total = viewModel_.outline().timelineItems().size();
    // Holds the latest timeline position per subplot; -1 means that no scene has carried it so
    // far.
    QList<qsizetype> lastScene(analytics.size(), -1);
    if (!byName.isEmpty()) {
        for (qsizetype position = 0; position < total; ++position) {
            const Scene& scene = viewModel_.outline().timelineItems()[position].scene;
            for (const QString& tag : scene.tags) {
                const auto found = byName.constFind(key(tag));
                if (found == byName.cend()) continue;
                for (const qsizetype at : *found) {
                    // A scene tagged twice with one name counts once.
                    if (lastScene[at] == position) continue;
                    lastScene[at] = position;
                    ++analytics[at].sceneCount;
                    analytics[at].wordCount += scene.wordCount;
                }
            }
        }
    }
    // Words of the scenes after each position, for the "since" counts.
    QList<qint64> wordsAfter(total + 1, 0);
    // Filled from the back. Scenes of 100, 200 and 300 words give 600, 500, 300 and 0; the extra
    // last slot lets the lookup below go one past the final scene.
    for (qsizetype position = total - 1; position >= 0; --position)
        wordsAfter[position] =
            wordsAfter[position + 1] + viewModel_.outline().timelineItems()[position].scene.wordCount;
    for (qsizetype at = 0; at < analytics.size(); ++at) {
        // A subplot that no scene carries keeps zeros in all its counts.
        if (lastScene[at] < 0) continue;
        // With three scenes of 100, 200 and 300 words and the last mention at position 0, this
        // gives 2 scenes and, from slot 1, 500 words.
        analytics[at].scenesSinceLastMention = total - 1 - lastScene[at];
        analytics[at].wordsSinceLastMention = wordsAfter[lastScene[at] + 1];
    }
    setSubplotAnalytics(std::move(analytics));
}

// Point of view

void ThreadsArea::refreshPOVStats() {
    // Scenes without a point-of-view character are skipped below but still count in this total,
    // and so in the distance since a character's last appearance.
    const qint64 total = viewModel_.outline().timelineItems().size();
    QList<POVCharacterStats> stats;  // in order of first appearance
    // Maps a character to an index in stats, not to an address, because the list may move its
    // elements as it grows.
    QHash<qint64, qsizetype> statsByCharacter;
    for (qint64 position = 0; position < total; ++position) {
        const Scene& scene = viewModel_.outline().timelineItems()[position].scene;
        if (!scene.povCharacterId) continue;
        const qint64 characterId = *scene.povCharacterId;
        auto known = statsByCharacter.constFind(characterId);
        // The cast is searched when the character has no entry yet; later scenes find the entry
        // through the map.
        if (known == statsByCharacter.cend()) {
            const auto character =
                std::find_if(viewModel_.cast().characters().cbegin(), viewModel_.cast().characters().cend(),
                             [&](const Character& c) { return c.id == characterId; });
            // A deleted or unloaded character counts for nobody.
            if (character == viewModel_.cast().characters().cend()) continue;
            // The index is taken before the append, while the size still equals the position of
            // the new entry.
            known = statsByCharacter.insert(characterId, stats.size());
            stats.append(POVCharacterStats());
            stats.last().character = *character;
        }
        POVCharacterStats& entry = stats[*known];
        // Positions are visited in ascending order, so the last index stored is the latest
        // appearance.
        entry.sceneIndices.append(position);
        entry.wordCount += scene.wordCount;
    }
    for (POVCharacterStats& entry : stats) {
        entry.sceneCount = entry.sceneIndices.size();
        // An entry is created just before its first index is added, so last() has an element to
        // return. With 10 scenes and a last appearance at position 6 the result is 3.
        entry.scenesSinceLastAppearance = total - 1 - entry.sceneIndices.last();
    }
    // Most scenes first; the stable sort keeps characters with equal counts in order of first
    // appearance.
    std::stable_sort(stats.begin(), stats.end(), [](const POVCharacterStats& a, const POVCharacterStats& b) {
        return a.sceneCount > b.sceneCount;
    });
    setPovCharacterStats(std::move(stats));
}

std::optional<POVKnowledgeEntry> ThreadsArea::createPOVKnowledgeEntry(const QString& title,
                                                                      KnowledgeCategory category,
                                                                      const QString& notes,
                                                                      std::optional<qint64> sceneId) {
    const std::optional<qint64> manuscriptId = idOf(viewModel_.selectedManuscript_);
    // As with subplots, no selected book means an empty result and no recorded failure.
    if (!manuscriptId) return std::nullopt;
    POVKnowledgeEntry entry;
    entry.manuscriptId = *manuscriptId;
    entry.title = title;
    entry.category = category;
    entry.notes = notes;
    entry.sceneId = sceneId;
    entry.createdAt = entry.updatedAt = viewModel_.now();
    POVKnowledgeEntry stored;
    try {
        stored = viewModel_.db_->savePOVKnowledgeEntry(entry);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to create POV knowledge entry: "));
        return std::nullopt;
    }
    // No figures are rebuilt here, since the point-of-view statistics come from the timeline's
    // scenes and not from these entries.
    appendSelected(*this, Listing<POVKnowledgeEntry>::at, stored);
    return stored;
}

std::optional<POVKnowledgeEntry> ThreadsArea::updatePOVKnowledgeEntry(const POVKnowledgeEntry& entry) {
    POVKnowledgeEntry stored;
    try {
        stored = viewModel_.db_->savePOVKnowledgeEntry(entry);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to update POV knowledge entry: "));
        return std::nullopt;
    }
    // An entry that the list does not hold is stored all the same but not added to the list.
    replaceListed(*this, Listing<POVKnowledgeEntry>::at, stored);
    return stored;
}

bool ThreadsArea::deletePOVKnowledgeEntry(const POVKnowledgeEntry& entry) {
    if (!deleteStored(entry.id, &DatabaseManager::deletePOVKnowledgeEntry,
                      QStringLiteral("❌ Failed to delete POV knowledge entry: ")))
        return false;
    // Reached after a successful delete, which needs an id, so there is a value to read.
    removeListed(*this, Listing<POVKnowledgeEntry>::at, *entry.id);
    return true;
}

}  // namespace quillory

#include "moc_ThreadsArea.cpp"
