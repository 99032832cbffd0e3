#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/SnowflakePlanner.h"

namespace quillory {

SnowflakePlanner& ContentViewModel::snowflakePlanner() {
    // A child object: it goes with the view model.
    if (!snowflakePlanner_) snowflakePlanner_ = new SnowflakePlanner(*this);
    return *snowflakePlanner_;
}

std::optional<SnowflakeProject> ContentViewModel::createNewSnowflakeProject() {
    SnowflakeProject project;
    project.createdAt = project.updatedAt = now();
    try {
        const SnowflakeProject stored = db_->saveSnowflakeProject(project);
        QList<SnowflakeProject> list = snowflakeProjects_;
        list.append(stored);
        setSnowflakeProjects(std::move(list));
        setSelectedSnowflakeProjectId(stored.id);
        return stored;
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create snowflake project: "));
        return std::nullopt;
    }
}

std::optional<SnowflakeProject> ContentViewModel::updateSnowflakeProject(const SnowflakeProject& project) {
    try {
        const SnowflakeProject stored = db_->saveSnowflakeProject(project);
        QList<SnowflakeProject> list = snowflakeProjects_;
        // A project saved for the first time joins the list, so that its next save updates this
        // row instead of inserting another.
        if (!RecordLists::replaceFirst(list, stored)) list.append(stored);
        setSnowflakeProjects(std::move(list));
        noteStoredRecord(SnowflakeProject::tableName, stored.id);
        return stored;
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to update snowflake project: "));
        noteFailedRecord(SnowflakeProject::tableName, project.id);
        return std::nullopt;
    }
}

}  // namespace quillory
