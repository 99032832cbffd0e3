#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel+StoredLists.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

const QString kGenerationFailedTitle = QStringLiteral("AI Generation Failed");

}  // namespace

// The user asked for the record and waits on the sheet, so a failure is shown, not only logged; a
// record that cannot be stored is reported the same way.
template <class R, class Reply, class Build, class Save, class Done>
void ContentViewModel::generateRecord(QFuture<Reply> reply, Build build, Save save, Done done) {
    setIsLoading(true);
    whenSettled(this, reply, [this, build, save, done](QFuture<Reply> settled) {
        std::optional<R> record;
        try {
            record = build(settled.result());
        } catch (...) {
            recordFailure(QStringLiteral("❌ AI Generation Failed: "));
            setIsLoading(false);
            showAlert(kGenerationFailedTitle, errorText(error_));
            return;
        }
        std::optional<R> stored;
        try {
            stored = std::invoke(save, db_, *record);
        } catch (...) {
            setError(std::current_exception());
            setIsLoading(false);
            showAlert(kGenerationFailedTitle, errorText(error_));
            return;
        }
        QList<R> list = (this->*ListOf<R>::get)();
        list.append(*stored);
        (this->*ListOf<R>::set)(std::move(list));
        setIsLoading(false);
        done(*stored);
    });
}

void ContentViewModel::createNewCharacter() {
    createNewCharacter(QStringLiteral("New Character"), QStringLiteral("A character in your story"));
}

void ContentViewModel::createNewCharacter(const QString& name, const QString& description) {
    Character character;
    character.name = name;
    character.description = description;
    character.characterRole = CharacterRole::supportingCharacter;
    character.createdAt = character.updatedAt = now();
    try {
        const Character stored = db_->saveCharacter(character);
        Log::line(QStringLiteral("✅ Created new character: %1 with ID: %2")
                      .arg(stored.name)
                      .arg(stored.id.value_or(-1)));
        setCharacters(db_->fetchCharacters());
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create character: "));
    }
}

void ContentViewModel::updateCharacter(const Character& character) {
    if (const auto stored = replaceSaved(character, &DatabaseManager::saveCharacter,
                                         QStringLiteral("❌ Failed to update character: ")))
        Log::line(QStringLiteral("✅ Character updated: ") + stored->name);
}

void ContentViewModel::generateCharacter(const QString& prompt) {
    generateRecord<Character>(
        ai().generateCharacterDossier(prompt),
        [this](const AIService::CharacterDossierResponse& reply) {
            Character character;
            character.name = reply.name;
            character.description = reply.description;
            character.traits = reply.traits;
            character.background = reply.backstory;
            character.notes =
                QStringLiteral("AI Suggestions:\n") + reply.suggestions.join(QStringLiteral("\n- "));
            character.characterRole = CharacterRole::supportingCharacter;
            character.createdAt = character.updatedAt = now();
            return character;
        },
        &DatabaseManager::saveCharacter,
        [](const Character& stored) {
            Log::line(QStringLiteral("✅ AI Character Generated: ") + stored.name);
        });
}

void ContentViewModel::createNewLocation(const QString& name, const QString& description) {
    Location location;
    location.name = name;
    location.description = description;
    location.createdAt = location.updatedAt = now();
    if (const auto stored = appendSaved(location, &DatabaseManager::saveLocation,
                                        QStringLiteral("❌ Failed to create location: ")))
        setSelectedLocationId(stored->id);
}

void ContentViewModel::updateLocation(const Location& location) {
    if (const auto stored = replaceSaved(location, &DatabaseManager::saveLocation,
                                         QStringLiteral("❌ Failed to update location: ")))
        Log::line(QStringLiteral("✅ Location updated: ") + stored->name);
}

void ContentViewModel::generateLocation(const QString& prompt) {
    generateRecord<Location>(
        ai().generateLocation(prompt),
        [this](const AIService::LocationResponse& reply) {
            Location location;
            location.name = reply.name;
            location.description = reply.description;
            location.locationType = reply.locationType;
            location.notes = reply.notes;
            location.createdAt = location.updatedAt = now();
            return location;
        },
        &DatabaseManager::saveLocation,
        [this](const Location& stored) {
            setSelectedLocationId(stored.id);
            Log::line(QStringLiteral("✅ AI Location Generated: ") + stored.name);
        });
}

void ContentViewModel::createRelationship(qint64 characterAId, qint64 characterBId, RelationshipType type,
                                          RelationshipStatus status, const QString& description,
                                          qint64 intensity) {
    Relationship relationship;
    relationship.characterAId = characterAId;
    relationship.characterBId = characterBId;
    relationship.relationshipType = toRaw(type);
    relationship.description = description;
    relationship.intensity = intensity;
    relationship.status = toRaw(status);
    relationship.createdAt = relationship.updatedAt = now();
    appendSaved(relationship, &DatabaseManager::saveRelationship,
                QStringLiteral("❌ Failed to create relationship: "));
}

void ContentViewModel::updateRelationship(const Relationship& relationship) {
    replaceSaved(relationship, &DatabaseManager::saveRelationship,
                 QStringLiteral("❌ Failed to update relationship: "));
}

void ContentViewModel::deleteRelationship(const Relationship& relationship) {
    removeDeleted(relationship, &DatabaseManager::deleteRelationship,
                  QStringLiteral("❌ Failed to delete relationship: "));
}

}  // namespace quillory
