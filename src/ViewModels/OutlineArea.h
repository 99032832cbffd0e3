#pragma once

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/Scene.h"
#include "Models/SceneWithChapter.h"
#include "Services/AI/AIReplyRecords.h"
#include "ViewModels/AreaFields.h"

namespace quillory {

class ContentViewModel;

// The outline area's own fields (ViewModels/AreaFields.h), then the view model's fields its screens
// show.
#define QUILLORY_OUTLINE_FIELDS(PUBLISHED, OWNED)                                                          \
    OWNED(QList<OutlineItem>, outlineItems, setOutlineItems, {})                                           \
    PUBLISHED(std::optional<OutlineItem>, editingOutlineItem, setEditingOutlineItem, {})                   \
    PUBLISHED(std::optional<OutlineItem>, draggingOutlineItem, setDraggingOutlineItem, {})                 \
    PUBLISHED(std::optional<StructureTemplate>, selectedLearningTemplate, setSelectedLearningTemplate, {}) \
    OWNED(QList<SceneWithChapter>, timelineItems, setTimelineItems, {})                                    \
    OWNED(bool, isGeneratingOutline, setIsGeneratingOutline, false)
#define QUILLORY_OUTLINE_RELAYED(RELAY) \
    QUILLORY_OUTLINE_FROM_CAST(RELAY) QUILLORY_OUTLINE_FROM_VIEW_MODEL(RELAY)
#define QUILLORY_OUTLINE_FROM_CAST(RELAY) RELAY(characters, characters)
#define QUILLORY_OUTLINE_FROM_VIEW_MODEL(RELAY) \
    RELAY(selectedManuscript, selectedManuscript) RELAY(error, error)

// The outline board, its templates and the timeline of the selected manuscript, reached as
// `ContentViewModel::outline()`. Its screens include this header only. GUI thread only.
class OutlineArea : public QObject {
    Q_OBJECT

  public:
    // A timeline scene carries its text only while untitled: never save such a copy as it is.
    using TimelineItem = SceneWithChapter;

    QUILLORY_AREA_PUBLIC(QUILLORY_OUTLINE_FIELDS, QUILLORY_OUTLINE_RELAYED)

    const QList<Character>& characters() const;
    const std::optional<Manuscript>& selectedManuscript() const;
    // The view model's last failure, which a sheet shows inside itself.
    std::exception_ptr error() const;

    // --- Outline ---

    // The cards without a parent, by orderIndex; equal values keep their order in outlineItems.
    QList<OutlineItem> topLevelItems() const;
    // The cards filed under the card with that id, ordered likewise.
    QList<OutlineItem> childItems(qint64 parentId) const;
    // The scene cards a chapter is drafted from: those linked to it, and the scene cards of a beat
    // linked to it (a converted beat links itself, not its cards), grouped under the beat. Ordered by
    // orderIndex; equal values keep their order in outlineItems. Beat and note cards are left out.
    QList<OutlineItem> chapterBlueprint(qint64 chapterId) const;
    void loadOutlineItems();
    // A new card after the last top-level card, or after the last child of `parentId` when given.
    std::optional<OutlineItem> createNewOutlineItem(const QString& title, const QString& synopsis,
                                                    OutlineItemType type, TensionLevel tension,
                                                    std::optional<qint64> povCharacterId = std::nullopt,
                                                    std::optional<qint64> parentId = std::nullopt);
    // A "New Scene" card after the beat's last child, with the beat's tension.
    std::optional<OutlineItem> addScene(const OutlineItem& beat);
    // Stores the card and puts it in place of the listed one. A parent that would file the card
    // under itself (directly or through its own cards) is refused: such a card shows nowhere.
    std::optional<OutlineItem> updateOutlineItem(const OutlineItem& item);
    // Moves the top-level cards at the `from` positions, in their order, before the card at `to`
    // (positions in topLevelItems(); `to` may be its length) and numbers the top-level cards
    // 0, 1, 2, … in one transaction. A position out of range moves nothing.
    bool reorderTopLevelItems(const QSet<qint64>& from, qint64 to);
    // Deletes the card's descendants, deepest first, then the card. A descendant that cannot be deleted
    // keeps its ancestors and the rest, so nothing is left under a parent that has gone.
    bool deleteOutlineItem(const OutlineItem& item);
    // Deletes every card of the selected manuscript; the list empties only when that worked.
    bool clearAllOutlineItems();
    // Adds the template's built-in beats after every card on the board (custom has none); false when
    // a beat could not be stored (the others are).
    bool applyStructureTemplate(StructureTemplate structureTemplate);
    // A new last chapter from the card with an "Opening Scene", the card linked to it; the chapter
    // is shown after the current event.
    std::optional<Chapter> convertOutlineItemToChapter(const OutlineItem& item);

    // Asks the AI service for the outline of each written chapter, one after the other, and adds
    // the cards whose titles the board does not hold yet. Returns at once; isGeneratingOutline
    // stays up until the last chapter is done; the future then settles with the number of cards
    // added (a chapter whose request failed is skipped). Needs a stored selected manuscript.
    QFuture<qint64> generateRetroactiveOutline();
    // Each helper asks the AI service after the current event (reading the board and characters
    // then). Its future settles with the reply's text, or fails with an error whose text is the
    // helper's fallback text ("Could not generate gap suggestions." …), which the sheet shows.
    QFuture<QString> fillGapBetweenItems(const OutlineItem& cardA, const OutlineItem& cardB);
    QFuture<QString> requestPacingAnalysis();
    QFuture<QString> brainstormBeat(const OutlineItem& item);

    // --- Timeline ---

    // Every scene of the selected manuscript with its chapter, in reading order; empty without a
    // stored manuscript or when the read fails.
    void loadTimeline();
    // Stores the scene's story date (an absent label or key is stored as NULL) and reloads the
    // timeline; the open scene is re-read when it is that scene. A failed store is silent (false); the
    // refused date is kept for the scene (`keptStoryDate`) until it is stored, and every flush request
    // (another scene, the window's close) tries it again, that time with the failure said.
    bool updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                              std::optional<qint64> sortKey);
    struct StoryDate {
        std::optional<QString> label;
        std::optional<qint64> sortKey;
    };
    std::optional<StoryDate> keptStoryDate(qint64 sceneId) const;
    // Shows the scene, as stored now, in the chapters column and the editor.
    void navigateToSceneFromTimeline(const Scene& scene, const Chapter& chapter);
    // A timeline chapter's "+", through the chapters' own operation (ContentViewModel.h).
    std::optional<Scene> createNewScene(const Chapter& chapter);

  Q_SIGNALS:
    void changed(quillory::OutlineArea::Field field);

  private:
    // Stores a new card of the selected manuscript after its last sibling, then reloads the board.
    std::optional<OutlineItem> insertOutlineItem(OutlineItem item, const QString& failurePrefix);
    // Deletes the card after its descendants; false (logged) when a delete failed.
    bool deleteOutlineSubtree(const OutlineItem& item, bool isTop, QSet<qint64>& visited);
    // Inside a catch block: the view model's recordFailure() and an alert with the failure's text.
    void alertOutlineFailure(const QString& prefix, const QString& alertTitle);
    struct OutlineRun;
    void analyzeNextChapter(const std::shared_ptr<OutlineRun>& run);
    void addGeneratedItems(OutlineRun& run,
                           const QList<AIReplies::OutlineGenerationResponse::GeneratedItem>& entries);
    // After the current event: the reply of `ask`, or a failure with `fallback` as its text.
    QFuture<QString> answerOutlineHelper(std::function<QFuture<QString>()> ask, const QString& fallback);

    void storeKeptStoryDates();

    QMap<qint64, StoryDate> keptStoryDates_;
    std::exception_ptr storyDateFailure_;

    QUILLORY_AREA_PRIVATE(OutlineArea, QUILLORY_OUTLINE_FIELDS)
};

}  // namespace quillory
