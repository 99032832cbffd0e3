/*
 * Holds one ship as plain values and pairs its fields with the columns of "starships". Single
 * values use the plain column form, while the four lists name their coding explicitly, which
 * decides how stored text is read back. The struct checks nothing itself, so related fields can
 * disagree unless the code that fills them prevents it.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// A ship of a science-fiction world. Lists as for Technology: written last, unparsable text reads
// as [], NULL fails the row.
struct Starship {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString designation;
    QString shipClass;
    QString description;
    double lengthMeters = 0.0;
    qint64 crewCapacity = 0;
    qint64 passengerCapacity = 0;
    double cargoCapacityTons = 0.0;
    // Free text, so unlike the length and cargo figures it can't be compared or sorted as a
    // number.
    QString maxSpeed;
    bool ftlCapable = false;
    // Independent of ftlCapable: clearing the flag leaves this text in place.
    QString ftlType;
    QStringList armament;
    QStringList defensiveSystems;
    QStringList specialFeatures;
    QString currentLocation;
    // Holds ids, not names, so its column takes the id list coding where the other three lists
    // take the string one.
    QList<qint64> crewMemberIds;
    QString affiliation;
    QString status = QStringLiteral("Active");
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using S = Starship;
        // The order here differs from the declarations above, because the lists are moved to the
        // end. A new list field belongs in that last group with its own coding argument.
        return std::make_tuple(
            column("id", &S::id), column("manuscript_id", &S::manuscriptId), column("name", &S::name),
            column("designation", &S::designation), column("ship_class", &S::shipClass),
            column("description", &S::description), column("length_meters", &S::lengthMeters),
            column("crew_capacity", &S::crewCapacity), column("passenger_capacity", &S::passengerCapacity),
            column("cargo_capacity_tons", &S::cargoCapacityTons), column("max_speed", &S::maxSpeed),
            column("ftl_capable", &S::ftlCapable), column("ftl_type", &S::ftlType),
            column("current_location", &S::currentLocation), column("affiliation", &S::affiliation),
            column("status", &S::status), column("created_at", &S::createdAt),
            column("updated_at", &S::updatedAt),
            column("armament", &S::armament, RequiredLenientStringList{}),
            column("defensive_systems", &S::defensiveSystems, RequiredLenientStringList{}),
            column("special_features", &S::specialFeatures, RequiredLenientStringList{}),
            column("crew_member_ids", &S::crewMemberIds, RequiredLenientIdList{}));
    }
    QUILLORY_RECORD(Starship, "starships")
};

}  // namespace quillory
