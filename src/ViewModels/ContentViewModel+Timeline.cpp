#include "ViewModels/ContentViewModel.h"

namespace quillory {

void ContentViewModel::loadTimeline() {
    QList<TimelineItem> items;
    if (selectedManuscript_ && selectedManuscript_->id) {
        try {
            items = db_->fetchAllScenesWithChapters(*selectedManuscript_->id);
        } catch (...) {
            // An unreadable timeline shows as an empty one.
        }
    }
    setTimelineItems(std::move(items));
}

void ContentViewModel::updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                                            std::optional<qint64> sortKey) {
    try {
        db_->updateSceneStoryDate(sceneId, label, sortKey);
    } catch (...) {
        // The reload below shows the dates that are really stored.
    }
    loadTimeline();
    if (!selectedScene_ || selectedScene_->id != sceneId) return;
    std::optional<Scene> stored;
    try {
        stored = db_->fetchScene(sceneId);
    } catch (...) {
    }
    setSelectedScene(std::move(stored));
}

void ContentViewModel::navigateToSceneFromTimeline(const Scene& scene, const Chapter& chapter) {
    setMiddleSection(MiddleSection::chapters);
    setSelectedChapter(chapter);
    setSelectedChapterId(chapter.id);
    setSelectedScene(scene);
}

}  // namespace quillory
