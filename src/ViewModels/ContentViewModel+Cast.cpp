/*
 * Carries out the view model's own operations on characters, locations and relationships, by hand
 * or from an AI reply. The database is written first and the lists follow from the stored copy, so
 * a failed save leaves no unsaved record in them. Hand-made changes finish within the call, and an
 * empty optional reports a failed save. AI generation goes through generateRecord, which returns a
 * future and completes the work in a handler once the reply has settled. Failures go into error_,
 * and those of a generation also raise an alert.
 */
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel+StoredLists.h"
#include "ViewModels/SettleOnce.h"
#include "ViewModels/Settled.h"

namespace quillory {

namespace {

// One title for both ways a generation can fail, in the request or in the save.
const QString kGenerationFailedTitle = QStringLiteral("AI Generation Failed");

// A linear search by id alone, so a record whose other fields were edited still counts as listed.
// An empty id matches only an element without one.
template <class R>
bool isListed(const QList<R>& list, const std::optional<qint64>& id) {
    return std::any_of(list.cbegin(), list.cend(), [&](const R& element) { return element.id == id; });
}

}  // namespace

// The user asked for the record and waits on the sheet, so a failure is shown, not only logged; a
// record that cannot be stored is reported the same way.
template <class R, class Reply, class Build, class Save, class Done>
QFuture<R> ContentViewModel::generateRecord(QFuture<Reply> reply, Build build, Save save, Done done) {
    // Raised before the handler is attached; each way out of the handler lowers it again, and a
    // new early return there must do the same or the screens stay in the loading state.
    setIsLoading(true);
    auto outcome = std::make_shared<SettleOnce<R>>();
    whenSettled(this, reply, [this, build, save, done, outcome](QFuture<Reply> settled) {
        // An optional lets the record be built inside the try and used after it.
        std::optional<R> record;
        try {
            // A failed request throws here from result(), before build is called, so build only
            // ever sees a real reply.
            record = build(settled.result());
        } catch (...) {
            recordFailure(QStringLiteral("❌ AI Generation Failed: "));
            // Lowered before the alert and before the future fails, so neither is met while the
            // view model still counts as loading.
            setIsLoading(false);
            showAlert(kGenerationFailedTitle, errorText(error_));
            outcome->fail(error_);
            return;
        }
        std::optional<R> stored;
        try {
            // The save is kept apart from the build because its failure is recorded differently,
            // though the user sees the same kind of alert.
            stored = std::invoke(save, db_, *record);
        } catch (...) {
            setError(std::current_exception());
            setIsLoading(false);
            showAlert(kGenerationFailedTitle, errorText(error_));
            outcome->fail(error_);
            return;
        }
        // A copy of the current list is extended and handed back through the setter as a whole.
        // Fetching it at this point keeps changes made during the request; a copy taken before the
        // request would undo them.
        QList<R> list = ListOf<R>::get(*this);
        list.append(*stored);
        ListOf<R>::set(*this, std::move(list));
        setIsLoading(false);
        // The order matters: done may select the new record, which must be in the list by then,
        // and the future settles only after that.
        done(*stored);
        outcome->succeed(*stored);
    });
    return outcome->future();
}

std::optional<Character> ContentViewModel::createNewCharacter() {
    return createNewCharacter(QStringLiteral("New Character"), QStringLiteral("A character in your story"));
}

std::optional<Character> ContentViewModel::createNewCharacter(const QString& name,
                                                              const QString& description) {
    // The role is fixed to supporting character here; callers who want another role change it
    // afterwards through updateCharacter.
    Character character;
    character.name = name;
    character.description = description;
    character.characterRole = CharacterRole::supportingCharacter;
    character.createdAt = character.updatedAt = now();
    Character stored;
    try {
        stored = db_->saveCharacter(character);
    } catch (...) {
        recordFailure(QStringLiteral("❌ Failed to create character: "));
        // Leaves before the reload, so the list stays as it was.
        return std::nullopt;
    }
    Log::line(QStringLiteral("✅ Created new character: %1 with ID: %2")
                  .arg(stored.name)
                  .arg(stored.id.value_or(-1)));
    try {
        // Replaces the whole list with what the database holds instead of appending one element,
        // so the list takes the order in which the database returns the characters.
        setCharacters(db_->fetchCharacters());
    } catch (...) {
        // Stored all the same: the list shows it once it can be read.
        recordFailure(QStringLiteral("❌ Failed to create character: "));
    }
    return stored;
}

// Also called when a voice analysis has been answered, with a freshly read character, so it can
// run without any form being open.
std::optional<Character> ContentViewModel::updateCharacter(const Character& character) {
    // Checked before the save and used only for the log: a character missing from the list is
    // stored and returned without the success line.
    const bool listed = isListed(characters_, character.id);
    const auto stored = replaceSaved(character, &DatabaseManager::saveCharacter,
                                     QStringLiteral("❌ Failed to update character: "));
    if (stored && listed) Log::line(QStringLiteral("✅ Character updated: ") + stored->name);
    return stored;
}

QFuture<Character> ContentViewModel::generateCharacter(const QString& prompt) {
    return generateRecord<Character>(
        ai().generateCharacterDossier(prompt),
        [this](const AIService::CharacterDossierResponse& reply) {
            // Only these fields come from the reply. The id is left unset, and the appended record
            // is the copy that the save returns.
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

std::optional<Location> ContentViewModel::createNewLocation(const QString& name, const QString& description) {
    Location location;
    location.name = name;
    location.description = description;
    location.createdAt = location.updatedAt = now();
    const auto stored = appendSaved(location, &DatabaseManager::saveLocation,
                                    QStringLiteral("❌ Failed to create location: "));
    // Selection needs the id from the stored copy, as the local location was built without one.
    if (stored) setSelectedLocationId(stored->id);
    return stored;
}

std::optional<Location> ContentViewModel::updateLocation(const Location& location) {
    // As in updateCharacter, being listed affects the log line and not the result.
    const bool listed = isListed(locations_, location.id);
    const auto stored = replaceSaved(location, &DatabaseManager::saveLocation,
                                     QStringLiteral("❌ Failed to update location: "));
    if (stored && listed) Log::line(QStringLiteral("✅ Location updated: ") + stored->name);
    return stored;
}

QFuture<Location> ContentViewModel::generateLocation(const QString& prompt) {
    return generateRecord<Location>(
        ai().generateLocation(prompt),
        [this](const AIService::LocationResponse& reply) {
            Location location;
            location.name = reply.name;
            location.description = reply.description;
            location.locationType = reply.locationType;
            location.notes = reply.notes;
            // Read when the reply is handled, so a request that took a minute gives the later
            // time.
            location.createdAt = location.updatedAt = now();
            return location;
        },
        &DatabaseManager::saveLocation,
        [this](const Location& stored) {
            // Called by generateRecord after the location has joined the list and before the
            // future settles, so a waiting sheet finds it selected.
            setSelectedLocationId(stored.id);
            Log::line(QStringLiteral("✅ AI Location Generated: ") + stored.name);
        });
}

std::optional<Relationship> ContentViewModel::createRelationship(qint64 characterAId, qint64 characterBId,
                                                                 RelationshipType type,
                                                                 RelationshipStatus status,
                                                                 const QString& description,
                                                                 qint64 intensity) {
    // The ids, description and intensity are taken as given, with no range check on intensity; a
    // caller that needs limits must apply them first.
    Relationship relationship;
    relationship.characterAId = characterAId;
    relationship.characterBId = characterBId;
    relationship.relationshipType = toRaw(type);
    relationship.description = description;
    relationship.intensity = intensity;
    relationship.status = toRaw(status);
    relationship.createdAt = relationship.updatedAt = now();
    return appendSaved(relationship, &DatabaseManager::saveRelationship,
                       QStringLiteral("❌ Failed to create relationship: "));
}

std::optional<Relationship> ContentViewModel::updateRelationship(const Relationship& relationship) {
    // Uses the same saveRelationship as createRelationship, but replaces the record in the list
    // instead of appending one.
    return replaceSaved(relationship, &DatabaseManager::saveRelationship,
                        QStringLiteral("❌ Failed to update relationship: "));
}

bool ContentViewModel::deleteRelationship(const Relationship& relationship) {
    return removeDeleted(relationship, &DatabaseManager::deleteRelationship,
                         QStringLiteral("❌ Failed to delete relationship: "));
}

}  // namespace quillory
