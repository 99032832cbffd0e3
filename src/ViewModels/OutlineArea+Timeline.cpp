#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"

#include "Database/DatabaseManager.h"
namespace quillory {

namespace {
// Apart from the scene's other fields: storing them does not answer a refused date.
constexpr const char* kStoryDate = "story date";
}  // namespace

std::optional<OutlineArea::StoryDate> OutlineArea::keptStoryDate(qint64 sceneId) const {
    const auto kept = keptStoryDates_.find(sceneId);
    return kept == keptStoryDates_.end() ? std::nullopt : std::optional(*kept);
}

void OutlineArea::storeKeptStoryDates() {
    for (const qint64 sceneId : keptStoryDates_.keys()) {
        const StoryDate date = keptStoryDates_.value(sceneId);
        if (updateSceneStoryDate(sceneId, date.label, date.sortKey)) continue;
        // Asked for by a leaving or a close: the refusal is said, so a close asks first.
        try {
            std::rethrow_exception(storyDateFailure_);
        } catch (...) {
            viewModel_.recordFailure(QStringLiteral("❌ Failed to save story date: "));
            viewModel_.noteFailedRecord(kStoryDate, sceneId);
        }
    }
}

void OutlineArea::loadTimeline() {
    QList<TimelineItem> items;
    if (viewModel_.selectedManuscript_ && viewModel_.selectedManuscript_->id) {
        try {
            // Nothing shown from the timeline needs the text of a titled scene; reading a whole
            // book's text would cost most of the load.
            items = viewModel_.db().fetchAllScenesWithChapters(*viewModel_.selectedManuscript_->id,
                                                               DatabaseManager::SceneContent::omitted);
        } catch (...) {
            // An unreadable timeline shows as an empty one.
        }
    }
    setTimelineItems(std::move(items));
}

bool OutlineArea::updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                                       std::optional<qint64> sortKey) {
    bool stored = true;
    try {
        viewModel_.db().updateSceneStoryDate(sceneId, label, sortKey);
        keptStoryDates_.remove(sceneId);
        viewModel_.noteStoredRecord(kStoryDate, sceneId);
    } catch (...) {
        // Silent: the reload below shows the dates that are really stored. The refused one is kept.
        keptStoryDates_.insert(sceneId, {label, sortKey});
        storyDateFailure_ = std::current_exception();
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
    if (!viewModel_.selectedScene_ || viewModel_.selectedScene_->id != sceneId) return stored;
    std::optional<Scene> row;
    try {
        row = viewModel_.db().fetchScene(sceneId);
    } catch (...) {
    }
    viewModel_.setSelectedScene(std::move(row));
    return stored;
}

void OutlineArea::navigateToSceneFromTimeline(const Scene& scene, const Chapter& chapter) {
    viewModel_.setMiddleSection(ContentViewModel::MiddleSection::chapters);
    viewModel_.setSelectedChapter(chapter);
    viewModel_.setSelectedChapterId(chapter.id);
    // The timeline's copy was read when the timeline was; the editor must start from the stored text,
    // or its next save would put the older text back.
    viewModel_.selectListedScene(scene);
}

}  // namespace quillory
