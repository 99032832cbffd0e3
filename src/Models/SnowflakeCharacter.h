/*
 * Holds one character sheet as plain values and pairs its fields with the columns of
 * "snowflake_characters". A new sheet has a placeholder name and otherwise empty text, and
 * projectId ties it to its plan.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One character sheet of a Snowflake plan.
struct SnowflakeCharacter {
    std::optional<qint64> id;
    // Starts at 0, so the creator of a sheet has to set it to the plan's id.
    qint64 projectId = 0;
    QString name = QStringLiteral("New Character");
    QString role;
    QString motivation;
    QString goal;
    QString conflict;
    QString epiphany;
    QString oneParagraphSummary;
    QString onePageSynopsis;
    QString fullBackground;
    QDateTime createdAt = Timestamp::now();
    // Read from the clock separately from createdAt, so the two may differ slightly on a new
    // sheet; don't test them for equality to detect an unedited one.
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using C = SnowflakeCharacter;
        return std::make_tuple(
            column("id", &C::id), column("project_id", &C::projectId), column("name", &C::name),
            column("role", &C::role), column("motivation", &C::motivation), column("goal", &C::goal),
            column("conflict", &C::conflict), column("epiphany", &C::epiphany),
            column("one_paragraph_summary", &C::oneParagraphSummary),
            column("one_page_synopsis", &C::onePageSynopsis), column("full_background", &C::fullBackground),
            column("created_at", &C::createdAt), column("updated_at", &C::updatedAt));
    }
    QUILLORY_RECORD(SnowflakeCharacter, "snowflake_characters")
};

}  // namespace quillory
