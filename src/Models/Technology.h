/*
 * Holds one technology and its mapping to a table row. columns() pairs each column name with the
 * member that carries its value, and the record macro at the end names the table. A new object
 * starts with no id, manuscript 0 and level 5.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// An invention of a science-fiction world. Its list is written last and read leniently: text that
// does not parse gives [], a NULL column still fails the row.
struct Technology {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString description;
    QString category;
    qint64 techLevel = 5;
    QString scientificPrinciple;
    QString limitations;
    QString energyRequirements;
    QString sideEffects;
    QString inventor;
    QString yearInvented;
    QString availability = QStringLiteral("Common");
    QList<qint64> relatedTechIds;
    // The two defaults are separate clock readings, taken in this order, so they can differ: under
    // a pinned clock updatedAt is at least one millisecond later than createdAt.
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    // A new field needs an entry here as well, since a member without one is absent from the
    // mapping.
    static auto columns() {
        using T = Technology;
        return std::make_tuple(
            column("id", &T::id), column("manuscript_id", &T::manuscriptId), column("name", &T::name),
            column("description", &T::description), column("category", &T::category),
            column("tech_level", &T::techLevel), column("scientific_principle", &T::scientificPrinciple),
            column("limitations", &T::limitations), column("energy_requirements", &T::energyRequirements),
            column("side_effects", &T::sideEffects), column("inventor", &T::inventor),
            column("year_invented", &T::yearInvented), column("availability", &T::availability),
            column("created_at", &T::createdAt), column("updated_at", &T::updatedAt),
            column("related_tech_ids", &T::relatedTechIds, RequiredLenientIdList{}));
    }
    QUILLORY_RECORD(Technology, "technologies")
};

}  // namespace quillory
