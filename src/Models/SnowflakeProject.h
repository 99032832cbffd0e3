/*
 * Holds one plan as plain values and pairs its fields with the columns of "snowflake_projects".
 * Text for steps 1, 2, 4 and 6 lives here, while character sheets and scene rows are records of
 * their own that point back by project id.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One plan of the Snowflake planner; it belongs to no manuscript until it is converted into one.
struct SnowflakeProject {
    std::optional<qint64> id;
    QString title = QStringLiteral("New Brainstorm");
    QString step1Logline;
    QString step2Paragraph;
    QString step4Synopsis;
    QString step6Synopsis;
    // Counts from 1, and the struct sets no upper bound, so code that changes it must keep it in
    // range.
    qint64 currentStep = 1;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using P = SnowflakeProject;
        return std::make_tuple(
            column("id", &P::id), column("title", &P::title), column("step1_logline", &P::step1Logline),
            column("step2_paragraph", &P::step2Paragraph), column("step4_synopsis", &P::step4Synopsis),
            column("step6_synopsis", &P::step6Synopsis), column("current_step", &P::currentStep),
            column("created_at", &P::createdAt), column("updated_at", &P::updatedAt));
    }
    QUILLORY_RECORD(SnowflakeProject, "snowflake_projects")
};

}  // namespace quillory
