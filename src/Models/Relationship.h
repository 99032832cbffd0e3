#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The vocabulary offered by the relationship screens. Records keep the raw text as plain text,
// so a text that matches no case still reads back; each user decides what to do with it.
enum class RelationshipType {
    friend_,
    enemy,
    family,
    romantic,
    mentor,
    student,
    professional,
    acquaintance,
    other
};
QUILLORY_RAW_ENUM(RelationshipType, {RelationshipType::friend_, "Friend/Ally"},
                  {RelationshipType::enemy, "Enemy/Rival"}, {RelationshipType::family, "Family"},
                  {RelationshipType::romantic, "Romantic"}, {RelationshipType::mentor, "Mentor"},
                  {RelationshipType::student, "Student"}, {RelationshipType::professional, "Professional"},
                  {RelationshipType::acquaintance, "Acquaintance"}, {RelationshipType::other, "Other"});

enum class RelationshipStatus { active, broken, estranged, complicated, oneSided };
QUILLORY_RAW_ENUM(RelationshipStatus, {RelationshipStatus::active, "Active"},
                  {RelationshipStatus::broken, "Broken"}, {RelationshipStatus::estranged, "Estranged"},
                  {RelationshipStatus::complicated, "Complicated"},
                  {RelationshipStatus::oneSided, "One-Sided"});

QColor color(RelationshipType type);
QString icon(RelationshipType type);
QColor color(RelationshipStatus status);
QString icon(RelationshipStatus status);
// Line style of an edge; neither means solid.
bool isDashed(RelationshipStatus status);
bool isDotted(RelationshipStatus status);

struct Relationship {
    std::optional<qint64> id;
    qint64 characterAId = 0;
    qint64 characterBId = 0;
    QString relationshipType;  // raw text of a RelationshipType
    QString description;
    QStringList tags;
    qint64 intensity = 5;  // out of 10
    QString status;        // raw text of a RelationshipStatus
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using R = Relationship;
        return std::make_tuple(column("id", &R::id), column("character_a_id", &R::characterAId),
                               column("character_b_id", &R::characterBId),
                               column("relationship_type", &R::relationshipType),
                               column("description", &R::description), column("tags", &R::tags),
                               column("intensity", &R::intensity), column("status", &R::status),
                               column("created_at", &R::createdAt), column("updated_at", &R::updatedAt));
    }
    QUILLORY_RECORD(Relationship, "relationships")
};

}  // namespace quillory
