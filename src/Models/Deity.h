#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One god or goddess of a fantasy pantheon.
struct Deity {
    // Offered for `alignment`, which stays free text (its starting "Neutral" is none of these).
    enum class AlignmentType {
        lawfulGood,
        neutralGood,
        chaoticGood,
        lawfulNeutral,
        trueNeutral,
        chaoticNeutral,
        lawfulEvil,
        neutralEvil,
        chaoticEvil
    };

    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString title;
    QString domain;
    QString alignment = QStringLiteral("Neutral");
    QString description;
    QStringList symbols;
    QList<qint64> holySites;
    QList<qint64> followers;
    QString myths;
    QString powers;
    QString appearance;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using D = Deity;
        return std::make_tuple(
            column("id", &D::id), column("manuscript_id", &D::manuscriptId), column("name", &D::name),
            column("title", &D::title), column("domain", &D::domain), column("alignment", &D::alignment),
            column("description", &D::description), column("symbols", &D::symbols),
            column("holy_sites", &D::holySites), column("followers", &D::followers),
            column("myths", &D::myths), column("powers", &D::powers), column("appearance", &D::appearance),
            column("created_at", &D::createdAt), column("updated_at", &D::updatedAt));
    }
    QUILLORY_RECORD(Deity, "deities")
};

QUILLORY_RAW_ENUM(Deity::AlignmentType, {Deity::AlignmentType::lawfulGood, "Lawful Good"},
                  {Deity::AlignmentType::neutralGood, "Neutral Good"},
                  {Deity::AlignmentType::chaoticGood, "Chaotic Good"},
                  {Deity::AlignmentType::lawfulNeutral, "Lawful Neutral"},
                  {Deity::AlignmentType::trueNeutral, "True Neutral"},
                  {Deity::AlignmentType::chaoticNeutral, "Chaotic Neutral"},
                  {Deity::AlignmentType::lawfulEvil, "Lawful Evil"},
                  {Deity::AlignmentType::neutralEvil, "Neutral Evil"},
                  {Deity::AlignmentType::chaoticEvil, "Chaotic Evil"});

}  // namespace quillory
