#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Enumerations.h"
#include "Models/Scene.h"
#include "Models/SceneWithChapter.h"
#include "Views/Components/SortKeyInput.h"

namespace quillory {

// The two orders of the story timeline; the raw value is also the title shown.
enum class TimelineMode { narrative, storyTime };

QUILLORY_RAW_ENUM(TimelineMode, {TimelineMode::narrative, QStringLiteral("Narrative Order")},
                  {TimelineMode::storyTime, QStringLiteral("Story Time")});

// One chapter of the timeline with its scenes in display order; `id` is the chapter's (0 without).
struct TimelineColumn {
    qint64 id = 0;
    Chapter chapter;
    QList<Scene> scenes;
};

// The columns for the loaded items: one per chapter that has scenes, sorted stably by the mode's keys
// (story time: a missing key sorts as the largest 64-bit value). Items whose chapter has no id are
// left out.
QList<TimelineColumn> deriveColumns(const QList<SceneWithChapter>& items, TimelineMode mode);

// The paging of the timeline: at most `pageSize` columns from `pageStart`.
struct TimelinePage {
    static constexpr int pageSize = 5;

    int columnCount = 0;
    int pageStart = 0;

    int end() const { return std::min(pageStart + pageSize, columnCount); }
    int visibleCount() const { return std::max(0, end() - pageStart); }
    bool hasPrevious() const { return pageStart > 0; }
    bool hasNext() const { return pageStart + pageSize < columnCount; }
    int previousStart() const { return std::max(0, pageStart - pageSize); }
    int nextStart() const { return std::min(columnCount - 1, pageStart + pageSize); }
};

// The header's status: the page when there is more than one, else how many scenes have story dates,
// else the count of scenes and chapters.
QString timelineStatusText(const TimelinePage& page, const QList<SceneWithChapter>& items);

}  // namespace quillory
