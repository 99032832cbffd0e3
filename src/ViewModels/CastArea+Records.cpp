/*
 * Creates, updates, deletes and AI-generates the characters, locations and relationships of the
 * cast area. Each write goes to the database first, and the lists in memory are then brought in
 * line with the copy that the save returned, so a failed save adds nothing to them. Plain
 * operations run to the end before returning and answer with an empty optional when the save
 * fails. The two AI operations share generateRecord, which returns a future at once and does the
 * building, storing and appending when the reply arrives. Errors, the loading flag, alerts, the
 * clock and the database all belong to the view model.
 */
#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel+StoredLists.h"
#include "ViewModels/SettleOnce.h"
#include "ViewModels/Settled.h"

namespace quillory {

// Ties each record type to its list on the cast area, with the getter and setter to use.
// generateRecord knows only the type R and reaches the right list through ListOf<R>, so a further
// kind of generated record needs its own line here.
QUILLORY_LIST_OF(Character, vm.cast(), characters, setCharacters)
QUILLORY_LIST_OF(Location, vm.cast(), locations, setLocations)
QUILLORY_LIST_OF(Relationship, vm.cast(), relationships, setRelationships)
#undef QUILLORY_LIST_OF

namespace {

// Shared by both failure paths of generateRecord, so a failed request and a failed save show the
// same alert title.
const QString kGenerationFailedTitle = QStringLiteral("AI Generation Failed");

// Tells whether a list holds a record with this id. With ids 3 and 7 listed, 7 gives true and 5
// gives false; an empty id matches only an element that has no id either, and an empty list gives
// false.
template <class R>
bool isListed(const QList<R>& list, const std::optional<qint64>& id) {
    return std::any_of(list.cbegin(), list.cend(), [&](const R& element) { return element.id == id; });
}

}  // namespace

// The user asked for the record and waits on the sheet, so a failure is shown, not only logged; a
// record that cannot be stored is reported the same way.
template <class R, class Reply, class Build, class Save, class Done>
QFuture<R> CastArea::generateRecord(QFuture<Reply> reply, Build build, Save save, Done done) {
    viewModel_.setIsLoading(true);
    // Shared with the handler below, which keeps it alive after this function has returned its
    // future.
    auto outcome = std::make_shared<SettleOnce<R>>();
    whenSettled(this, reply, [this, build, save, done, outcome](QFuture<Reply> settled) {
        std::optional<R> record;
        try {
            // result() rethrows the error of a failed request, so a failed request and a reply
            // that cannot be built into a record both end in the catch below.
            record = build(settled.result());
        } catch (...) {
            // This has to come first: it puts the failure into error_, from which both the alert
            // text and the future's error are then taken.
            viewModel_.recordFailure(QStringLiteral("❌ AI Generation Failed: "));
            viewModel_.setIsLoading(false);
            viewModel_.showAlert(kGenerationFailedTitle, errorText(viewModel_.error_));
            outcome->fail(viewModel_.error_);
            return;
        }
        std::optional<R> stored;
        try {
            // save is a pointer to a DatabaseManager member function, which std::invoke calls on
            // the object behind db_. The returned copy is the one to use from here on, as it
            // carries what the save filled in.
            stored = std::invoke(save, viewModel_.db_, *record);
        } catch (...) {
            viewModel_.setError(std::current_exception());
            viewModel_.setIsLoading(false);
            viewModel_.showAlert(kGenerationFailedTitle, errorText(viewModel_.error_));
            outcome->fail(viewModel_.error_);
            return;
        }
        // The list is read only now, not when the request was sent, so records added or removed
        // while the AI was working are kept as they are.
        QList<R> list = ContentViewModel::ListOf<R>::get(viewModel_);
        list.append(*stored);
        ContentViewModel::ListOf<R>::set(viewModel_, std::move(list));
        viewModel_.setIsLoading(false);
        // Runs after the list has been set, so that a location selected by done is already in the
        // list.
        done(*stored);
        // Settled last: code waiting on the future finds the list, the selection and isLoading
        // already up to date.
        outcome->succeed(*stored);
    });
    return outcome->future();
}

std::optional<Character> CastArea::createNewCharacter() {
    return createNewCharacter(QStringLiteral("New Character"), QStringLiteral("A character in your story"));
}

// Two steps with separate failures. If the save fails, nothing was created and the result is
// empty; if only the reload fails, the stored character is still returned while the error is
// recorded, so a result does not mean that error is clear.
std::optional<Character> CastArea::createNewCharacter(const QString& name, const QString& description) {
    Character character;
    character.name = name;
    character.description = description;
    character.characterRole = CharacterRole::supportingCharacter;
    // One reading of the clock serves both fields, so a new record starts with equal times.
    character.createdAt = character.updatedAt = viewModel_.now();
    Character stored;
    try {
        stored = viewModel_.db_->saveCharacter(character);
    } catch (...) {
        viewModel_.recordFailure(QStringLiteral("❌ Failed to create character: "));
        return std::nullopt;
    }
    // The -1 stands in the log line only when the stored copy has no id.
    Log::line(QStringLiteral("✅ Created new character: %1 with ID: %2")
                  .arg(stored.name)
                  .arg(stored.id.value_or(-1)));
    try {
        setCharacters(viewModel_.db_->fetchCharacters());
    } catch (...) {
        // Stored all the same: the list shows it once it can be read.
        viewModel_.recordFailure(QStringLiteral("❌ Failed to create character: "));
    }
    return stored;
}

std::optional<Character> CastArea::updateCharacter(const Character& character) {
    // Taken before the save, so it describes the list as it was when the call came. It decides
    // only whether the success line is logged; an unlisted character is still saved and returned.
    const bool listed = isListed(characters_, character.id);
    const auto stored = viewModel_.replaceSaved(character, &DatabaseManager::saveCharacter,
                                                QStringLiteral("❌ Failed to update character: "));
    if (stored && listed) Log::line(QStringLiteral("✅ Character updated: ") + stored->name);
    return stored;
}

QFuture<Character> CastArea::generateCharacter(const QString& prompt) {
    return generateRecord<Character>(
        viewModel_.ai().generateCharacterDossier(prompt),
        [this](const AIService::CharacterDossierResponse& reply) {
            // Built without an id. generateRecord appends the copy returned by saveCharacter, not
            // this one.
            Character character;
            character.name = reply.name;
            character.description = reply.description;
            character.traits = reply.traits;
            character.background = reply.backstory;
            character.notes =
                QStringLiteral("AI Suggestions:\n") + reply.suggestions.join(QStringLiteral("\n- "));
            character.characterRole = CharacterRole::supportingCharacter;
            // The time is that of the reply, not of the request, since this runs when the AI has
            // answered.
            character.createdAt = character.updatedAt = viewModel_.now();
            return character;
        },
        &DatabaseManager::saveCharacter,
        [](const Character& stored) {
            Log::line(QStringLiteral("✅ AI Character Generated: ") + stored.name);
        });
}

std::optional<Location> CastArea::createNewLocation(const QString& name, const QString& description) {
    Location location;
    location.name = name;
    location.description = description;
    location.createdAt = location.updatedAt = viewModel_.now();
    const auto stored = viewModel_.appendSaved(location, &DatabaseManager::saveLocation,
                                               QStringLiteral("❌ Failed to create location: "));
    // Only a stored location is selected; after a failure the earlier selection stays.
    if (stored) setSelectedLocationId(stored->id);
    return stored;
}

std::optional<Location> CastArea::updateLocation(const Location& location) {
    const bool listed = isListed(locations_, location.id);
    const auto stored = viewModel_.replaceSaved(location, &DatabaseManager::saveLocation,
                                                QStringLiteral("❌ Failed to update location: "));
    if (stored && listed) Log::line(QStringLiteral("✅ Location updated: ") + stored->name);
    return stored;
}

QFuture<Location> CastArea::generateLocation(const QString& prompt) {
    return generateRecord<Location>(
        viewModel_.ai().generateLocation(prompt),
        [this](const AIService::LocationResponse& reply) {
            Location location;
            location.name = reply.name;
            location.description = reply.description;
            location.locationType = reply.locationType;
            location.notes = reply.notes;
            location.createdAt = location.updatedAt = viewModel_.now();
            return location;
        },
        &DatabaseManager::saveLocation,
        [this](const Location& stored) {
            // The id comes from the stored copy, as the record built from the reply had none.
            setSelectedLocationId(stored.id);
            Log::line(QStringLiteral("✅ AI Location Generated: ") + stored.name);
        });
}

std::optional<Relationship> CastArea::createRelationship(qint64 characterAId, qint64 characterBId,
                                                         RelationshipType type, RelationshipStatus status,
                                                         const QString& description, qint64 intensity) {
    Relationship relationship;
    relationship.characterAId = characterAId;
    relationship.characterBId = characterBId;
    // Type and status are kept in the record as raw values, so the enums are converted here and in
    // the status line below.
    relationship.relationshipType = toRaw(type);
    relationship.description = description;
    relationship.intensity = intensity;
    relationship.status = toRaw(status);
    relationship.createdAt = relationship.updatedAt = viewModel_.now();
    return viewModel_.appendSaved(relationship, &DatabaseManager::saveRelationship,
                                  QStringLiteral("❌ Failed to create relationship: "));
}

std::optional<Relationship> CastArea::updateRelationship(const Relationship& relationship) {
    // The same save function serves creating and updating; what differs is whether the list gains
    // an element or has one replaced.
    return viewModel_.replaceSaved(relationship, &DatabaseManager::saveRelationship,
                                   QStringLiteral("❌ Failed to update relationship: "));
}

bool CastArea::deleteRelationship(const Relationship& relationship) {
    return viewModel_.removeDeleted(relationship, &DatabaseManager::deleteRelationship,
                                    QStringLiteral("❌ Failed to delete relationship: "));
}

}  // namespace quillory
