/*
 * Describes one planet of a manuscript and ties its fields to table columns; QUILLORY_RECORD
 * builds writing, reading and equality on that table. Reading starts from a default-made record,
 * so the initialisers below are also what damaged number, flag and text columns read as. An
 * unreadable `manuscript_id` is the exception and fails the whole row.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// A world of a science-fiction setting. Lists as for Technology: written last, unparsable text
// reads as [], NULL fails the row.
struct Planet {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString systemName;
    QString planetType;
    QString description;
    double diameterKm = 0.0;
    // A NULL here reads as 1.0, not 0, because decodeColumn() leaves the member as it was made.
    // Changing such an initialiser thus also changes how damaged rows read.
    double gravity = 1.0;
    QString atmosphere;
    // Stored as 1 or 0; on reading, any number other than 0 counts as true.
    bool atmosphereBreathable = false;
    QString temperatureRange;
    double dayLengthHours = 24.0;
    double yearLengthDays = 365.0;
    QStringList moons;
    qint64 population = 0;
    QString dominantSpecies;
    QString governmentType;
    qint64 techLevel = 5;
    QStringList resources;
    QStringList hazards;
    QStringList notableLocations;
    QString affiliation;
    QString coordinates;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    // encodeRow() emits the values in this order. A field left out here would be neither stored
    // nor read, and operator== would ignore it.
    static auto columns() {
        using P = Planet;
        return std::make_tuple(
            column("id", &P::id), column("manuscript_id", &P::manuscriptId), column("name", &P::name),
            column("system_name", &P::systemName), column("planet_type", &P::planetType),
            column("description", &P::description), column("diameter_km", &P::diameterKm),
            column("gravity", &P::gravity), column("atmosphere", &P::atmosphere),
            column("atmosphere_breathable", &P::atmosphereBreathable),
            column("temperature_range", &P::temperatureRange), column("day_length_hours", &P::dayLengthHours),
            column("year_length_days", &P::yearLengthDays), column("population", &P::population),
            column("dominant_species", &P::dominantSpecies), column("government_type", &P::governmentType),
            column("tech_level", &P::techLevel), column("affiliation", &P::affiliation),
            column("coordinates", &P::coordinates), column("created_at", &P::createdAt),
            column("updated_at", &P::updatedAt), column("moons", &P::moons, RequiredLenientStringList{}),
            column("resources", &P::resources, RequiredLenientStringList{}),
            column("hazards", &P::hazards, RequiredLenientStringList{}),
            column("notable_locations", &P::notableLocations, RequiredLenientStringList{}));
    }
    QUILLORY_RECORD(Planet, "planets")
};

}  // namespace quillory
