/*
 * Keeps a manuscript's outline cards in step between the database and the in-memory list
 * outlineItems_. Board, child and blueprint views are sorted copies computed from that list on
 * demand. A change is written to the database first, and only then is the list reloaded or
 * replaced by a patched copy, so a refused write leaves the cards on show as they were. Structure
 * templates add ready-made beats, and a card can be turned into a chapter with a first scene.
 */
#include <QSet>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/AIArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

namespace {

struct TemplateBeat {
    // Only the pointer is kept, so it must point to a string literal; the text is read as UTF-8
    // when the beat becomes a card.
    const char* title;
    OutlineItemType type;
    TensionLevel tension;
};

using T = OutlineItemType;
using L = TensionLevel;

// The order of the entries is the order on the board: applyStructureTemplate numbers them by their
// place in the list.
const QList<TemplateBeat> kThreeAct{
    {"Act 1: Exposition", T::scene, L::low}, {"Inciting Incident", T::beat, L::medium},
    {"Rising Action", T::scene, L::medium},  {"Act 2: Rising Conflict", T::scene, L::high},
    {"Midpoint", T::beat, L::high},          {"Crisis", T::beat, L::extreme},
    {"Climax", T::beat, L::extreme},         {"Act 3: Falling Action", T::scene, L::high},
    {"Resolution", T::scene, L::low},
};

const QList<TemplateBeat> kHerosJourney{
    {"Ordinary World", T::scene, L::low},
    {"Call to Adventure", T::beat, L::low},
    {"Refusal of the Call", T::scene, L::medium},
    {"Meeting the Mentor", T::scene, L::medium},
    {"Crossing the Threshold", T::beat, L::medium},
    {"Tests, Allies & Enemies", T::scene, L::medium},
    {"Approach to Inmost Cave", T::scene, L::high},
    {"The Ordeal", T::beat, L::extreme},
    {"Reward", T::scene, L::high},
    {"The Road Back", T::scene, L::high},
    {"Resurrection", T::beat, L::extreme},
    {"Return with the Elixir", T::scene, L::medium},
};

const QList<TemplateBeat> kSaveTheCat{
    {"Opening Image", T::beat, L::low},     {"Theme Stated", T::note, L::low},
    {"Set-Up", T::scene, L::low},           {"Catalyst", T::beat, L::medium},
    {"Debate", T::scene, L::medium},        {"Break into Two", T::beat, L::medium},
    {"B Story", T::scene, L::low},          {"Fun and Games", T::scene, L::medium},
    {"Midpoint", T::beat, L::high},         {"Bad Guys Close In", T::scene, L::high},
    {"All Is Lost", T::beat, L::extreme},   {"Dark Night of the Soul", T::scene, L::high},
    {"Break into Three", T::beat, L::high}, {"Finale", T::scene, L::extreme},
    {"Final Image", T::beat, L::medium},
};

const QList<TemplateBeat> kFichteanCurve{
    {"Inciting Incident", T::beat, L::medium},    {"First Crisis", T::beat, L::high},
    {"Rising Complication", T::scene, L::high},   {"Major Crisis", T::beat, L::extreme},
    {"Climax & Resolution", T::beat, L::extreme},
};

const QList<TemplateBeat>& templateBeats(StructureTemplate structureTemplate) {
    // Static because the function returns a reference, which would dangle if it named a local
    // list.
    static const QList<TemplateBeat> none;
    switch (structureTemplate) {
        case StructureTemplate::threeAct:
            return kThreeAct;
        case StructureTemplate::herosJourney:
            return kHerosJourney;
        case StructureTemplate::saveTheCat:
            return kSaveTheCat;
        case StructureTemplate::fichteanCurve:
            return kFichteanCurve;
        // No beats of its own: applying it to a selected manuscript stores nothing and still
        // reports success.
        case StructureTemplate::custom:
            break;
    }
    return none;
}

// The items passing `keep`, in list order, stable-sorted by orderIndex.
template <class Keep>
QList<OutlineItem> siblings(const QList<OutlineItem>& items, Keep keep) {
    QList<OutlineItem> result;
    for (const OutlineItem& item : items)
        if (keep(item)) result.append(item);
    std::stable_sort(result.begin(), result.end(),
                     [](const OutlineItem& a, const OutlineItem& b) { return a.orderIndex < b.orderIndex; });
    return result;
}

// Expects the sorted result of siblings(), since it looks only at the last card. Indexes 0, 1, 5
// give 6; gaps are not filled.
qint64 nextOrderIndex(const QList<OutlineItem>& siblings) {
    return siblings.isEmpty() ? 0 : siblings.last().orderIndex + 1;
}

// True when filing `item` under `parentId` would make it its own ancestor.
bool filesUnderItself(const QList<OutlineItem>& items, const OutlineItem& item,
                      std::optional<qint64> parentId) {
    // A card not stored yet has no id that another card could name as its parent, so it cannot
    // close a loop.
    if (!item.id) return false;
    QSet<qint64> visited;
    // Climbs from the proposed parent through the parents held in the list. With 2 under 1 and 3
    // under 2, filing 1 under 3 visits 3, 2, 1 and is refused; filing 3 under 1 visits 1, finds no
    // further parent and is allowed.
    while (parentId) {
        if (parentId == item.id) return true;
        if (visited.contains(*parentId)) return false;  // a loop already stored elsewhere
        visited.insert(*parentId);
        const auto parent = std::find_if(items.cbegin(), items.cend(),
                                         [&](const OutlineItem& other) { return other.id == parentId; });
        // A parent that is not in the list ends the climb: nothing above it can be followed.
        if (parent == items.cend()) return false;
        parentId = parent->parentId;
    }
    return false;
}

}  // namespace

QList<OutlineItem> OutlineArea::topLevelItems() const {
    // Goes by the parent id alone, so a card whose parent has gone from the list does not move up
    // to the board.
    return siblings(outlineItems_, [](const OutlineItem& item) { return !item.parentId; });
}

QList<OutlineItem> OutlineArea::childItems(qint64 parentId) const {
    return siblings(outlineItems_, [&](const OutlineItem& item) { return item.parentId == parentId; });
}

// Collects the scene cards planned for a chapter in two steps: first the cards linked to it, then,
// for each linked top-level card that is not a scene, the scenes directly beneath it, which need
// no link of their own. Deeper levels are not searched, and a linked non-scene card that has a
// parent is passed over.
QList<OutlineItem> OutlineArea::chapterBlueprint(qint64 chapterId) const {
    QList<OutlineItem> linked;
    for (const OutlineItem& item : outlineItems_)
        if (item.linkedChapterId == chapterId && (item.type == OutlineItemType::scene || !item.parentId))
            linked.append(item);
    std::stable_sort(linked.begin(), linked.end(),
                     [](const OutlineItem& a, const OutlineItem& b) { return a.orderIndex < b.orderIndex; });
    QList<OutlineItem> blueprint;
    QSet<qint64> taken;
    // Keeps a scene that is reachable twice at its first place only. If beat A (index 0) and its
    // child s2 (index 1) are both linked, A brings in s1 and s2, and the later direct visit to s2
    // adds nothing. Cards without an id cannot be told apart this way and are all kept.
    const auto take = [&](const OutlineItem& item) {
        if (item.type != OutlineItemType::scene || (item.id && taken.contains(*item.id))) return;
        if (item.id) taken.insert(*item.id);
        blueprint.append(item);
    };
    for (const OutlineItem& item : linked) {
        if (item.type == OutlineItemType::scene) {
            take(item);
        } else if (item.id) {
            for (const OutlineItem& card : childItems(*item.id)) take(card);
        }
    }
    return blueprint;
}

// Beside the blueprint it hands on, so that the AI area's own files need not include this area.
QList<OutlineItem> AIArea::chapterBlueprint(qint64 chapterId) const {
    return viewModel_.outline().chapterBlueprint(chapterId);
}

void OutlineArea::loadOutlineItems() {
    // Without a stored manuscript there are no cards to show, so those of an earlier selection are
    // cleared.
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) {
        setOutlineItems({});
        return;
    }
    try {
        setOutlineItems(viewModel_.db().fetchOutlineItems(*viewModel_.selectedManuscript_->id));
    } catch (...) {
        // The list loaded before stays in place when the read fails.
        viewModel_.recordFailure(QStringLiteral("❌ Failed to load outline items: "));
    }
}

std::optional<OutlineItem> OutlineArea::createNewOutlineItem(const QString& title, const QString& synopsis,
                                                             OutlineItemType type, TensionLevel tension,
                                                             std::optional<qint64> povCharacterId,
                                                             std::optional<qint64> parentId) {
    // Manuscript and position are left unset here; insertOutlineItem fills in both.
    OutlineItem item;
    item.title = title;
    item.synopsis = synopsis;
    item.type = type;
    item.tension = tension;
    item.povCharacterId = povCharacterId;
    item.parentId = parentId;
    return insertOutlineItem(item, QStringLiteral("❌ Failed to create outline item: "));
}

std::optional<OutlineItem> OutlineArea::addScene(const OutlineItem& beat) {
    // The new scene is filed by the beat's id, so the beat has to be stored first.
    if (!beat.id) return std::nullopt;
    OutlineItem item;
    item.title = QStringLiteral("New Scene");
    item.type = OutlineItemType::scene;
    item.tension = beat.tension;
    item.parentId = beat.id;
    return insertOutlineItem(item, QStringLiteral("❌ Failed to add scene: "));
}

// Puts a new card last among its siblings: children of the same parent, or the top level when it
// has none. The position is worked out from outlineItems_, so that list must hold the selected
// manuscript's cards when this is called.
std::optional<OutlineItem> OutlineArea::insertOutlineItem(OutlineItem item, const QString& failurePrefix) {
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) return std::nullopt;
    item.manuscriptId = *viewModel_.selectedManuscript_->id;
    item.orderIndex = nextOrderIndex(item.parentId ? childItems(*item.parentId) : topLevelItems());
    OutlineItem stored;
    try {
        stored = viewModel_.db().saveOutlineItem(item);
    } catch (...) {
        viewModel_.recordFailure(failurePrefix);
        return std::nullopt;
    }
    // The stored card is returned even if this reload fails; that failure is reported by itself
    // and the list then lacks the card.
    loadOutlineItems();
    return stored;
}

// Stores a changed card and swaps it into the list. The loop check comes before the write because
// a card filed beneath itself would no longer be reachable from the top level.
std::optional<OutlineItem> OutlineArea::updateOutlineItem(const OutlineItem& item) {
    if (filesUnderItself(outlineItems_, item, item.parentId)) {
        Log::line(QStringLiteral("⚠️ Cannot file an outline item under itself or one of its own cards"));
        viewModel_.showAlert(QStringLiteral("Cannot Move Card"),
                             QStringLiteral("A card cannot be filed under itself or one of its own cards."));
        return std::nullopt;
    }
    OutlineItem stored;
    try {
        stored = viewModel_.db().saveOutlineItem(item);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to update outline item: "));
        return std::nullopt;
    }
    QList<OutlineItem> list = outlineItems_;
    // The list is published only when a card in it was replaced; otherwise the row is stored and
    // the list on show stays as it is.
    if (RecordLists::replaceFirst(list, stored)) setOutlineItems(std::move(list));
    return stored;
}

// Moves the cards at the positions `from` to the gap `to`. Both are counted on the board before
// the move, so `to` may equal the board's size, meaning the end. A position out of range refuses
// the whole move before anything changes.
bool OutlineArea::reorderTopLevelItems(const QSet<qint64>& from, qint64 to) {
    const QList<OutlineItem> board = topLevelItems();
    const auto outside = [&](qint64 at) { return at < 0 || at >= board.size(); };
    if (to < 0 || to > board.size() || std::any_of(from.cbegin(), from.cend(), outside)) return false;

    QList<OutlineItem> moved;
    QList<OutlineItem> order;
    qsizetype insertAt = 0;
    // Splits the board into moved and staying cards; insertAt counts the staying ones before the
    // gap. For A B C D with from {0, 2} and to 3, the staying cards are B D and insertAt is 1,
    // which gives B A C D. Moved cards keep their board order whatever the order of the set.
    for (qint64 at = 0; at < board.size(); ++at) {
        if (from.contains(at)) {
            moved.append(board[at]);
        } else {
            order.append(board[at]);
            if (at < to) ++insertAt;
        }
    }
    for (qsizetype i = 0; i < moved.size(); ++i) order.insert(insertAt + i, moved[i]);

    QList<OutlineItem> list = outlineItems_;
    // Renumbers the whole board from 0, which also removes earlier gaps and duplicates. The
    // changes go into a copy of the list, so a failed save below leaves outlineItems_ with the old
    // positions.
    for (qsizetype i = 0; i < order.size(); ++i) {
        order[i].orderIndex = i;
        RecordLists::replaceFirst(list, order[i]);
    }
    // All positions or none: a partly stored renumbering would give duplicate positions on reload.
    try {
        viewModel_.db().saveOutlineItems(order);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to reorder outline items: "));
        return false;
    }
    setOutlineItems(std::move(list));
    return true;
}

bool OutlineArea::deleteOutlineItem(const OutlineItem& item) {
    if (!item.id) return false;
    // Shared by the whole recursion, so parents stored in a loop cannot make it run forever.
    QSet<qint64> visited;
    return deleteOutlineSubtree(item, true, visited);
}

bool OutlineArea::deleteOutlineSubtree(const OutlineItem& item, bool isTop, QSet<qint64>& visited) {
    // Grandchildren go too, deepest first: a card left under a deleted parent shows nowhere.
    visited.insert(*item.id);
    // childItems returns a copy, so the loop is not disturbed when the recursive calls replace
    // outlineItems_.
    for (const OutlineItem& child : childItems(*item.id)) {
        if (!child.id || visited.contains(*child.id)) continue;
        // The first failure ends the deletion at every level above, so all ancestors of the
        // refused card stay. Cards already deleted are not brought back.
        if (!deleteOutlineSubtree(child, false, visited)) return false;
    }
    try {
        viewModel_.db().deleteOutlineItem(*item.id);
    } catch (...) {
        // The card stays, and so does its parent: deleting that would strand this card.
        if (isTop)
            viewModel_.recordFailure(QStringLiteral("❌ Failed to delete outline item: "));
        else
            alertOutlineFailure(QStringLiteral("❌ Failed to delete outline item: "),
                                QStringLiteral("Delete Failed"));
        return false;
    }
    // Each card leaves the list right after its row is deleted, so the list still matches the
    // database when a later card fails.
    QList<OutlineItem> list = outlineItems_;
    RecordLists::removeAll(list, item.id);
    setOutlineItems(std::move(list));
    return true;
}

bool OutlineArea::clearAllOutlineItems() {
    // With no stored manuscript there are no rows to delete; the list is emptied all the same and
    // the call succeeds.
    if (viewModel_.selectedManuscript_ && viewModel_.selectedManuscript_->id) {
        try {
            viewModel_.db().deleteAllOutlineItems(*viewModel_.selectedManuscript_->id);
        } catch (...) {
            alertOutlineFailure(QStringLiteral("❌ Failed to clear outline items: "),
                                QStringLiteral("Clear Failed"));
            return false;
        }
    }
    setOutlineItems({});
    return true;
}

void OutlineArea::alertOutlineFailure(const QString& prefix, const QString& alertTitle) {
    // Comes before the alert, whose text is taken from error_ as it stands after this call.
    viewModel_.recordFailure(prefix);
    viewModel_.showAlert(alertTitle, errorText(viewModel_.error_));
}

// Adds a template's beats as top-level cards behind those already there; nothing is replaced. Each
// beat is saved on its own, so some can be stored while others fail, and the result is true only
// if all were.
bool OutlineArea::applyStructureTemplate(StructureTemplate structureTemplate) {
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) return false;
    bool allStored = true;
    const QList<TemplateBeat>& beats = templateBeats(structureTemplate);
    // With 5 cards in the list, nested ones included, the 9 three-act beats take the indexes 5 to
    // 13.
    const qint64 base = outlineItems_.size();
    for (qsizetype i = 0; i < beats.size(); ++i) {
        OutlineItem item;
        item.manuscriptId = *viewModel_.selectedManuscript_->id;
        item.title = QString::fromUtf8(beats[i].title);
        item.type = beats[i].type;
        item.tension = beats[i].tension;
        item.orderIndex = base + i;
        try {
            viewModel_.db().saveOutlineItem(item);
        } catch (...) {
            // The other beats still go on the board; the reload shows which ones did.
            viewModel_.setError(std::current_exception());
            allStored = false;
        }
    }
    loadOutlineItems();
    return allStored;
}

// Makes a chapter from a card's title and synopsis, links the card to it, adds a first scene and
// then opens the chapter. Only a failure to store the chapter gives up; the later steps may fail
// one by one and the chapter is still returned.
std::optional<Chapter> OutlineArea::convertOutlineItemToChapter(const OutlineItem& item) {
    if (!viewModel_.selectedManuscript_ || !viewModel_.selectedManuscript_->id) return std::nullopt;
    const Manuscript manuscript = *viewModel_.selectedManuscript_;
    QList<Chapter> existing;
    try {
        existing = viewModel_.db().fetchChapters(*manuscript.id);
    } catch (...) {
    }
    qint64 position = 1;
    // One past the highest order: chapters at 1, 2, 5 give 6, and the first chapter of a
    // manuscript gets 1.
    for (const Chapter& c : existing) position = std::max(position, c.chapterOrder + 1);

    const QDateTime stamp = viewModel_.now();
    Chapter chapter;
    chapter.manuscriptId = *manuscript.id;
    chapter.title = item.title;
    chapter.summary = item.synopsis;
    chapter.chapterOrder = position;
    chapter.createdAt = chapter.updatedAt = stamp;
    try {
        // The stored record replaces the local one because the link and the scene below need its
        // id.
        chapter = viewModel_.db().saveChapter(chapter);
    } catch (...) {
        viewModel_.setError(std::current_exception());
        return std::nullopt;
    }

    // A copy carries the link, as the caller's card is const. The result is not looked at:
    // updateOutlineItem reports its own failures, and the chapter stands without the link.
    OutlineItem linked = item;
    linked.linkedChapterId = chapter.id;
    updateOutlineItem(linked);

    Scene scene;
    scene.chapterId = *chapter.id;
    scene.title = QStringLiteral("Opening Scene");
    scene.sceneOrder = 1;
    scene.createdAt = scene.updatedAt = stamp;
    try {
        viewModel_.db().saveScene(scene);
    } catch (...) {
        // selectChapter() makes a first scene for a chapter without one.
    }
    try {
        viewModel_.setManuscripts(viewModel_.db().fetchManuscripts());
    } catch (...) {
    }
    // Manuscript and chapter are captured by value, so the callback does not depend on this call's
    // locals. The manuscript is selected before the chapter that belongs to it, and the switch to
    // the chapters section comes last.
    viewModel_.post([this, manuscript, chapter] {
        viewModel_.setSelectedManuscript(manuscript);
        viewModel_.setSelectedChapter(chapter);
        viewModel_.selectChapter(chapter);
        viewModel_.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    });
    return chapter;
}

}  // namespace quillory
