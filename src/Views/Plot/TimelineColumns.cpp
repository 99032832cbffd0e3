/*
 * Groups a flat list of scenes into chapter columns, orders them for the chosen mode and words the
 * status line. Grouping comes first, then the scenes within each column are sorted, then the
 * columns. Every sort is stable, so ties keep the order of the input.
 */
#include "Views/Plot/TimelineColumns.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace quillory {

namespace {

// The largest value puts scenes without a key last; a real key of this value would tie with them.
constexpr qint64 kNoKey = std::numeric_limits<qint64>::max();

qint64 storyKey(const Scene& scene) {
    return scene.storySortKey.value_or(kNoKey);
}

qint64 earliestKey(const TimelineColumn& column) {
    qint64 earliest = kNoKey;
    for (const Scene& scene : column.scenes)
        if (scene.storySortKey) earliest = std::min(earliest, *scene.storySortKey);
    return earliest;
}

}  // namespace

QList<TimelineColumn> deriveColumns(const QList<SceneWithChapter>& items, TimelineMode mode) {
    QList<TimelineColumn> columns;
    // Holds positions, not pointers, since appending may move the columns in memory.
    QHash<qint64, qsizetype> indexById;
    for (const auto& item : items) {
        if (!item.chapter.id) continue;
        const qint64 id = *item.chapter.id;
        auto found = indexById.constFind(id);
        if (found == indexById.constEnd()) {
            // The size before the append is the new column's index.
            found = indexById.insert(id, columns.size());
            columns.append(TimelineColumn{id, item.chapter, {}});
        }
        columns[*found].scenes.append(item.scene);
    }
    const bool story = mode == TimelineMode::storyTime;
    for (TimelineColumn& column : columns)
        std::stable_sort(column.scenes.begin(), column.scenes.end(), [story](const Scene& a, const Scene& b) {
            // In story time, keys 5, none and -2 come out as -2, 5, none.
            return story ? storyKey(a) < storyKey(b) : a.sceneOrder < b.sceneOrder;
        });
    if (story) {
        // Each key is worked out once instead of at every comparison. A chapter with keys -3 and
        // 50 goes before one with 10 and 20.
        QList<std::pair<qint64, TimelineColumn>> keyed;
        keyed.reserve(columns.size());
        for (TimelineColumn& column : columns) keyed.append({earliestKey(column), std::move(column)});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        columns.clear();
        for (auto& entry : keyed) columns.append(std::move(entry.second));
    } else {
        std::stable_sort(columns.begin(), columns.end(),
                         [](const TimelineColumn& a, const TimelineColumn& b) {
                             return a.chapter.chapterOrder < b.chapter.chapterOrder;
                         });
    }
    return columns;
}

QString timelineStatusText(const TimelinePage& page, const QList<SceneWithChapter>& items) {
    // These are positions in the row, not chapter numbers: 12 columns from start 5 read "Ch. 6–10
    // of 12".
    if (page.columnCount > TimelinePage::pageSize)
        return QStringLiteral("Ch. %1–%2 of %3")
            .arg(page.pageStart + 1)
            .arg(page.end())
            .arg(page.columnCount);
    const qsizetype tagged = std::count_if(
        items.begin(), items.end(), [](const auto& item) { return item.scene.storySortKey.has_value(); });
    if (tagged > 0) return QStringLiteral("%1 of %2 scenes have story dates").arg(tagged).arg(items.size());
    return QStringLiteral("%1 scenes · %2 chapters").arg(items.size()).arg(page.columnCount);
}

}  // namespace quillory
