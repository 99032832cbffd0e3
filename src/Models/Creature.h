#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "Models/RecordCoding.h"

namespace quillory {

// One kind of creature of a fantasy bestiary.
struct Creature {
    // Offered for `intelligenceLevel` and `sizeCategory`, which stay free text.
    enum class IntelligenceLevel { mindless, animal, sentient, sapient };
    enum class SizeCategory { tiny, small, medium, large, huge, gargantuan };

    std::optional<qint64> id;
    qint64 manuscriptId = 0;
    QString name;
    QString species;
    QString description;
    QList<qint64> habitatIds;
    QString behavior;
    QString intelligenceLevel = QStringLiteral("Animal");
    qint64 threatLevel = 5;
    QString sizeCategory = QStringLiteral("Medium");
    QStringList abilities;
    QStringList weaknesses;
    QString diet;
    QString lifespan;
    QString appearance;
    QDateTime createdAt = Timestamp::now();
    QDateTime updatedAt = Timestamp::now();

    static auto columns() {
        using C = Creature;
        return std::make_tuple(
            column("id", &C::id), column("manuscript_id", &C::manuscriptId), column("name", &C::name),
            column("species", &C::species), column("description", &C::description),
            column("habitat_ids", &C::habitatIds), column("behavior", &C::behavior),
            column("intelligence_level", &C::intelligenceLevel), column("threat_level", &C::threatLevel),
            column("size_category", &C::sizeCategory), column("abilities", &C::abilities),
            column("weaknesses", &C::weaknesses), column("diet", &C::diet), column("lifespan", &C::lifespan),
            column("appearance", &C::appearance), column("created_at", &C::createdAt),
            column("updated_at", &C::updatedAt));
    }
    QUILLORY_RECORD(Creature, "creatures")
};

QUILLORY_RAW_ENUM(Creature::IntelligenceLevel, {Creature::IntelligenceLevel::mindless, "Mindless"},
                  {Creature::IntelligenceLevel::animal, "Animal"},
                  {Creature::IntelligenceLevel::sentient, "Sentient"},
                  {Creature::IntelligenceLevel::sapient, "Sapient"});
QUILLORY_RAW_ENUM(Creature::SizeCategory, {Creature::SizeCategory::tiny, "Tiny"},
                  {Creature::SizeCategory::small, "Small"}, {Creature::SizeCategory::medium, "Medium"},
                  {Creature::SizeCategory::large, "Large"}, {Creature::SizeCategory::huge, "Huge"},
                  {Creature::SizeCategory::gargantuan, "Gargantuan"});

}  // namespace quillory
