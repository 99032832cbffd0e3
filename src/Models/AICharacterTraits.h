#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// The extra sheet of a character who is a machine mind; at most one per character. Its lists are
// written last and read leniently: text that does not parse gives [], a NULL column fails the row.
struct AICharacterTraits {
    std::optional<qint64> id;
    qint64 characterId = 0;
    QString aiType = QStringLiteral("Android");
    qint64 processingSpeed = 5;
    QString memoryCapacity;
    bool emotionCapability = false;
    bool selfAwareness = true;
    qint64 learningRate = 5;
    QStringList ethicalConstraints;
    QString physicalForm;
    QString powerSource;
    QStringList weaknesses;
    QStringList specialAbilities;
    QString origin;
    // A date of the story's own calendar, never parsed.
    QString activationDate;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using A = AICharacterTraits;
        return std::make_tuple(
            column("id", &A::id), column("character_id", &A::characterId), column("ai_type", &A::aiType),
            column("processing_speed", &A::processingSpeed), column("memory_capacity", &A::memoryCapacity),
            column("emotion_capability", &A::emotionCapability), column("self_awareness", &A::selfAwareness),
            column("learning_rate", &A::learningRate), column("physical_form", &A::physicalForm),
            column("power_source", &A::powerSource), column("origin", &A::origin),
            column("activation_date", &A::activationDate), column("created_at", &A::createdAt),
            column("updated_at", &A::updatedAt),
            column("ethical_constraints", &A::ethicalConstraints, RequiredLenientStringList{}),
            column("weaknesses", &A::weaknesses, RequiredLenientStringList{}),
            column("special_abilities", &A::specialAbilities, RequiredLenientStringList{}));
    }
    QUILLORY_RECORD(AICharacterTraits, "ai_character_traits")
};

}  // namespace quillory
