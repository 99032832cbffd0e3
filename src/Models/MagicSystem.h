/*
 * Holds one magic system of a manuscript and ties its fields to table columns, from which
 * QUILLORY_RECORD derives writing, reading and equality. An unreadable `manuscript_id` fails the
 * row; other damaged columns fall back to a default.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One system of magic of a fantasy world.
struct MagicSystem {
    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString description;
    QString source;
    QString cost;
    QString limitations;
    QString visualEffects;
    QString culturalPerception;
    QStringList rules;
    // The current time serves new records only: on reading, the QDateTime codec turns an
    // unreadable time into the epoch itself.
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using M = MagicSystem;
        return std::make_tuple(
            column("id", &M::id), column("manuscript_id", &M::manuscriptId), column("name", &M::name),
            column("description", &M::description), column("source", &M::source), column("cost", &M::cost),
            column("limitations", &M::limitations), column("visual_effects", &M::visualEffects),
            column("cultural_perception", &M::culturalPerception), column("rules", &M::rules),
            column("created_at", &M::createdAt), column("updated_at", &M::updatedAt));
    }
    QUILLORY_RECORD(MagicSystem, "magic_systems")
};

}  // namespace quillory
