#pragma once

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <exception>
#include <optional>

#include "Models/AICharacterTraits.h"
#include "Models/Character.h"
#include "Models/Enumerations.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Models/Relationship.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

class AIConfiguration;
class ContentViewModel;

// The cast area's own fields (ViewModels/AreaFields.h), then the view model's fields its screens show.
#define QUILLORY_CAST_FIELDS(PUBLISHED, OWNED)                                            \
    OWNED(QList<Character>, characters, setCharacters, {})                                \
    OWNED(QList<Location>, locations, setLocations, {})                                   \
    OWNED(QList<Relationship>, relationships, setRelationships, {})                       \
    OWNED(AITraitsMap, aiTraitsMap, setAiTraitsMap, {})                                   \
    PUBLISHED(std::optional<qint64>, selectedCharacterId, setSelectedCharacterId, {})     \
    PUBLISHED(std::optional<qint64>, selectedLocationId, setSelectedLocationId, {})       \
    PUBLISHED(QUuid, locationsResetToken, setLocationsResetToken, QUuid::createUuid())    \
    PUBLISHED(bool, relationshipShowGroups, setRelationshipShowGroups, false)             \
    PUBLISHED(bool, relationshipShowConflictOnly, setRelationshipShowConflictOnly, false) \
    PUBLISHED(bool, relationshipShowOrphansOnly, setRelationshipShowOrphansOnly, false)   \
    PUBLISHED(std::optional<QString>, selectedGroupFilter, setSelectedGroupFilter, {})    \
    PUBLISHED(RelationshipLayoutMode, relationshipLayoutMode, setRelationshipLayoutMode,  \
              RelationshipLayoutMode::role)
#define QUILLORY_CAST_RELAYED(RELAY) RELAY(selectedManuscript, selectedManuscript) RELAY(error, error)

// Characters, locations, their map and the relationship graph, reached as `ContentViewModel::cast()`.
// The records are the whole library's: no selected manuscript is needed. Its screens include this
// header only. GUI thread only.
class CastArea : public QObject {
    Q_OBJECT

  public:
    // How the relationship graph arranges characters.
    enum class RelationshipLayoutMode { role, group };
    using AITraitsMap = QMap<qint64, AICharacterTraits>;

    QUILLORY_AREA_PUBLIC(QUILLORY_CAST_FIELDS, QUILLORY_CAST_RELAYED)

    const std::optional<Manuscript>& selectedManuscript() const;
    // The view model's last failure, which a sheet or form shows inside itself.
    std::exception_ptr error() const;
    // The AI service's settings, for screens that show or follow them (whether a key is configured).
    AIConfiguration& aiConfiguration() const;

    // The primary groups of the characters, each once, in code-point order (case-sensitive).
    QStringList availableGroups() const;

    // Failures met by a screen, not by an operation: each goes into `error` for the message bar.
    // The picture store refused a new map; the old one stays.
    void reportMapRefused(const QString& refusal);
    // A map was stored: the refusal of an earlier file no longer stands, unless something failed since.
    void reportMapStored();
    // A location's form was left while invalid; nothing of it was stored.
    void reportLocationEditsRefused(const QString& locationName, const QString& reason);
    // A character's age could not be read as a number and stays as stored.
    void reportAgeNotStored(const QString& characterName);

    // Failures set `error` and log a line.

    // "New Character", described "A character in your story".
    std::optional<Character> createNewCharacter();
    // Stores a new supporting character and reloads the whole list; the new one is not selected.
    std::optional<Character> createNewCharacter(const QString& name, const QString& description);
    // The stored record, also when the list does not hold it.
    std::optional<Character> updateCharacter(const Character& character);
    // Starts the AI generation of a character from the user's idea and returns at once; the stored
    // character joins the end of the list and settles the future. `isLoading` while it runs; a
    // failure raises an alert.
    QFuture<Character> generateCharacter(const QString& prompt);
    // Stores a new location at the end of the list and selects it.
    std::optional<Location> createNewLocation(const QString& name, const QString& description);
    std::optional<Location> updateLocation(const Location& location);
    // As generateCharacter; the generated location becomes selected.
    QFuture<Location> generateLocation(const QString& prompt);
    // No check that the characters exist, differ or are already related.
    std::optional<Relationship> createRelationship(qint64 characterAId, qint64 characterBId,
                                                   RelationshipType type, RelationshipStatus status,
                                                   const QString& description, qint64 intensity);
    std::optional<Relationship> updateRelationship(const Relationship& relationship);
    bool deleteRelationship(const Relationship& relationship);

  Q_SIGNALS:
    void changed(quillory::CastArea::Field field);
    // ContentViewModel::pendingSaveFlushRequested, relayed at once: a page holding typed text stores it
    // before returning (connect with Qt::DirectConnection).
    void pendingSaveFlushRequested();

  private:
    // Runs one AI generation: `isLoading` until it settles, the record built from the reply stored
    // and appended, then `done` with the stored record, which settles the future; a failure raises an
    // alert.
    template <class R, class Reply, class Build, class Save, class Done>
    QFuture<R> generateRecord(QFuture<Reply> reply, Build build, Save save, Done done);

    std::exception_ptr mapRefusal_;  // the last refused map file, while it is `error`

    QUILLORY_AREA_PRIVATE(CastArea, QUILLORY_CAST_FIELDS)
};

QUILLORY_RAW_ENUM(CastArea::RelationshipLayoutMode,
                  {CastArea::RelationshipLayoutMode::role, QStringLiteral("role")},
                  {CastArea::RelationshipLayoutMode::group, QStringLiteral("group")});

// The graph's layout picker texts and system symbol names.
QString title(CastArea::RelationshipLayoutMode mode);
QString icon(CastArea::RelationshipLayoutMode mode);

}  // namespace quillory
