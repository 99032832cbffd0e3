#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One organised power of a fantasy world.
struct Faction {
    // Offered for `factionType`, which stays free text.
    enum class FactionTypeEnum {
        kingdom,
        empire,
        guild,
        religiousOrder,
        criminalOrganization,
        merchantCompany,
        military,
        rebellion,
        tribe,
        academy
    };

    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString factionType;
    QString description;
    QString governmentType;
    QList<qint64> leaderIds;
    QList<qint64> territoryIds;
    QString resources;
    qint64 militaryStrength = 5;
    qint64 wealthLevel = 5;
    // Stored as one JSON object with its keys sorted.
    QMap<QString, QString> relationships;
    QString goals;
    QString secrets;
    QStringList symbols;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using F = Faction;
        return std::make_tuple(
            column("id", &F::id), column("manuscript_id", &F::manuscriptId), column("name", &F::name),
            column("faction_type", &F::factionType), column("description", &F::description),
            column("government_type", &F::governmentType), column("leader_ids", &F::leaderIds),
            column("territory_ids", &F::territoryIds), column("resources", &F::resources),
            column("military_strength", &F::militaryStrength), column("wealth_level", &F::wealthLevel),
            column("relationships", &F::relationships), column("goals", &F::goals),
            column("secrets", &F::secrets), column("symbols", &F::symbols),
            column("created_at", &F::createdAt), column("updated_at", &F::updatedAt));
    }
    QUILLORY_RECORD(Faction, "factions")
};

QUILLORY_RAW_ENUM(Faction::FactionTypeEnum, {Faction::FactionTypeEnum::kingdom, "Kingdom"},
                  {Faction::FactionTypeEnum::empire, "Empire"}, {Faction::FactionTypeEnum::guild, "Guild"},
                  {Faction::FactionTypeEnum::religiousOrder, "Religious Order"},
                  {Faction::FactionTypeEnum::criminalOrganization, "Criminal Organization"},
                  {Faction::FactionTypeEnum::merchantCompany, "Merchant Company"},
                  {Faction::FactionTypeEnum::military, "Military Force"},
                  {Faction::FactionTypeEnum::rebellion, "Rebellion"},
                  {Faction::FactionTypeEnum::tribe, "Tribe"}, {Faction::FactionTypeEnum::academy, "Academy"});

}  // namespace quillory
