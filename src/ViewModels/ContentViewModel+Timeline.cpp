#include "ViewModels/ContentViewModel.h"

#include "Database/DatabaseManager.h"
namespace quillory {

void ContentViewModel::loadTimeline() {
    QList<TimelineItem> items;
    if (selectedManuscript_ && selectedManuscript_->id) {
        try {
            // Nothing shown from the timeline needs the text of a titled scene; reading a whole
            // book's text would cost most of the load.
            items = db_->fetchAllScenesWithChapters(*selectedManuscript_->id,
                                                    DatabaseManager::SceneContent::omitted);
        } catch (...) {
            // An unreadable timeline shows as an empty one.
        }
    }
    setTimelineItems(std::move(items));
}

bool ContentViewModel::updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                                            std::optional<qint64> sortKey) {
    bool stored = true;
    try {
        db_->updateSceneStoryDate(sceneId, label, sortKey);
    } catch (...) {
        // Silent: the reload below shows the dates that are really stored.
        stored = false;
    }
    // Only the two date columns changed: the listed scene takes them, without reading the book again.
    QList<TimelineItem> items = stored ? timelineItems() : QList<TimelineItem>();
    const auto listed = std::find_if(
        items.begin(), items.end(), [sceneId](const TimelineItem& item) { return item.scene.id == sceneId; });
    if (listed != items.end()) {
        listed->scene.storyDateLabel = label;
        listed->scene.storySortKey = sortKey;
        setTimelineItems(std::move(items));
    } else {
        loadTimeline();
    }
    if (!selectedScene_ || selectedScene_->id != sceneId) return stored;
    std::optional<Scene> row;
    try {
        row = db_->fetchScene(sceneId);
    } catch (...) {
    }
    setSelectedScene(std::move(row));
    return stored;
}

void ContentViewModel::navigateToSceneFromTimeline(const Scene& scene, const Chapter& chapter) {
    setMiddleSection(MiddleSection::chapters);
    setSelectedChapter(chapter);
    setSelectedChapterId(chapter.id);
    // The timeline's copy was read when the timeline was; the editor must start from the stored text,
    // or its next save would put the older text back.
    selectListedScene(scene);
}

}  // namespace quillory
