#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

#include "Models/Character.h"
#include "Models/Foreshadowing.h"
#include "Models/Manuscript.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Scene.h"
#include "Models/SceneWithChapter.h"
#include "Models/Subplot.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/POVCharacterStats.h"
#include "ViewModels/SubplotAnalytics.h"

class QDateTime;

namespace quillory {

class ContentViewModel;
class DatabaseManager;
class OutlineArea;

// The plot-thread area's own fields (ViewModels/AreaFields.h), then the view model's and the
// outline's fields its screens show.
#define QUILLORY_THREADS_FIELDS(PUBLISHED, OWNED)                                                            \
    OWNED(QList<Subplot>, subplots, setSubplots, {})                                                         \
    PUBLISHED(std::optional<Subplot>, selectedSubplot, setSelectedSubplot, {})                               \
    OWNED(QList<SubplotAnalytics>, subplotAnalytics, setSubplotAnalytics, {})                                \
    OWNED(QList<Foreshadowing>, foreshadowing, setForeshadowing, {})                                         \
    PUBLISHED(std::optional<Foreshadowing>, selectedForeshadowing, setSelectedForeshadowing, {})             \
    OWNED(QList<Foreshadowing>, unpaidForeshadowing, setUnpaidForeshadowing, {})                             \
    OWNED(QList<POVKnowledgeEntry>, povKnowledgeEntries, setPovKnowledgeEntries, {})                         \
    PUBLISHED(std::optional<POVKnowledgeEntry>, selectedPOVKnowledgeEntry, setSelectedPOVKnowledgeEntry, {}) \
    OWNED(QList<POVCharacterStats>, povCharacterStats, setPovCharacterStats, {})
#define QUILLORY_THREADS_RELAYED(RELAY) \
    QUILLORY_THREADS_FROM_CAST(RELAY)   \
    QUILLORY_THREADS_FROM_VIEW_MODEL(RELAY) QUILLORY_THREADS_FROM_OUTLINE(RELAY)
#define QUILLORY_THREADS_FROM_CAST(RELAY) RELAY(characters, characters)
#define QUILLORY_THREADS_FROM_VIEW_MODEL(RELAY) RELAY(selectedManuscript, selectedManuscript)
#define QUILLORY_THREADS_FROM_OUTLINE(RELAY) RELAY(timelineItems, timelineItems)

// The plot threads of the selected manuscript (subplots, foreshadowing, point-of-view knowledge and
// screen time), reached as `ContentViewModel::threads()`. Its screens include this header only, so a
// change of the rest of the view model does not rebuild them. GUI thread only.
class ThreadsArea : public QObject {
    Q_OBJECT

  public:
    // A timeline scene carries its text only while untitled: never save such a copy as it is.
    using TimelineItem = SceneWithChapter;

    QUILLORY_AREA_PUBLIC(QUILLORY_THREADS_FIELDS, QUILLORY_THREADS_RELAYED)

    const QList<Character>& characters() const;
    const std::optional<Manuscript>& selectedManuscript() const;
    const QList<SceneWithChapter>& timelineItems() const;

    // The outline area, for the timeline tab of the point-of-view manager.
    OutlineArea& outline() const;
    QDateTime now() const;
    // The view model's last failure, which a sheet shows inside itself.
    std::exception_ptr error() const;
    // The selected manuscript's id; none while no stored one is selected.
    std::optional<qint64> bookId() const;

    // Reads the outline's timeline again (OutlineArea::loadTimeline), which these screens count.
    void loadTimeline();

    // Both hint lists of the selected manuscript (empty without one).
    void loadForeshadowing();
    // Stores the hint, puts the stored one in place of its list element (a new one first) and of a
    // selected copy, and re-reads the unpaid hints of the selected manuscript.
    std::optional<Foreshadowing> saveForeshadowing(const Foreshadowing& hint);
    bool deleteForeshadowing(const Foreshadowing& hint);
    std::optional<Foreshadowing> markForeshadowingAbandoned(const Foreshadowing& hint);
    // Saves the hint as paid off in the given scene, which takes it off the unpaid list.
    std::optional<Foreshadowing> markForeshadowingPaidOff(const Foreshadowing& hint, qint64 payoffSceneId);
    // The hint whose detail the tracker shows (none: the overview).
    void selectForeshadowing(const std::optional<Foreshadowing>& hint);

    // Creates a subplot in the selected manuscript, with those characters, and selects it.
    std::optional<Subplot> createSubplot(const QString& name, const QString& description,
                                         const QString& color, const QList<qint64>& characterIds = {});
    // Stores it and puts the stored one in place of its list element and selection (a subplot
    // missing from the list is not added).
    std::optional<Subplot> updateSubplot(const Subplot& subplot);
    bool deleteSubplot(const Subplot& subplot);
    // One balance entry per subplot, in list order, counted over `timelineItems` as last loaded: a
    // scene carries a subplot when one of its tags equals the subplot's name, both trimmed, case
    // ignored; the "since" counts run over the scenes after the last one carrying it (0 when none).
    void refreshSubplotAnalytics();

    // Screen time per point-of-view character from `timelineItems` as last loaded, most scenes
    // first (equal counts in order of first appearance).
    void refreshPOVStats();
    // Creates an entry in the selected manuscript, with its notes and revealing scene in the same
    // insert, and selects it.
    std::optional<POVKnowledgeEntry> createPOVKnowledgeEntry(const QString& title, KnowledgeCategory category,
                                                             const QString& notes = {},
                                                             std::optional<qint64> sceneId = std::nullopt);
    // Stores it and puts the stored one in place of its list element and selection (an entry
    // missing from the list is not added).
    std::optional<POVKnowledgeEntry> updatePOVKnowledgeEntry(const POVKnowledgeEntry& entry);
    bool deletePOVKnowledgeEntry(const POVKnowledgeEntry& entry);

  Q_SIGNALS:
    void changed(quillory::ThreadsArea::Field field);

  private:
    // saveForeshadowing, giving the stored hint when the save itself succeeded.
    std::optional<Foreshadowing> storeForeshadowing(const Foreshadowing& hint);
    // Deletes the row through `remove`; false without an id or (failure recorded) when it fails.
    bool deleteStored(const std::optional<qint64>& id, void (DatabaseManager::*remove)(qint64),
                      const QString& failurePrefix);

    // The list and selection a record kind is kept in.
    template <class R>
    struct Listing;

    // The book whose unpaid hints were last read whole; saves then keep that list by themselves.
    std::optional<qint64> unpaidReadFor_;

    QUILLORY_AREA_PRIVATE(ThreadsArea, QUILLORY_THREADS_FIELDS)
};

}  // namespace quillory
