#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <exception>
#include <optional>

#include "Models/Character.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Models/Relationship.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

class AIConfiguration;
class ContentViewModel;

// The view model's fields the cast screens show, in the view model's declaration order:
// PUBLISHED(type, name, setter) the screens also assign, SHOWN(type, name, setter) only the view
// model's operations assign.
#define QUILLORY_CAST_FIELDS(PUBLISHED, SHOWN)                                     \
    SHOWN(QList<Character>, characters, setCharacters)                             \
    SHOWN(QList<Location>, locations, setLocations)                                \
    SHOWN(QList<Relationship>, relationships, setRelationships)                    \
    SHOWN(std::optional<Manuscript>, selectedManuscript, setSelectedManuscript)    \
    PUBLISHED(std::optional<qint64>, selectedCharacterId, setSelectedCharacterId)  \
    PUBLISHED(std::optional<qint64>, selectedLocationId, setSelectedLocationId)    \
    SHOWN(QUuid, locationsResetToken, setLocationsResetToken)                      \
    PUBLISHED(bool, relationshipShowGroups, setRelationshipShowGroups)             \
    PUBLISHED(bool, relationshipShowConflictOnly, setRelationshipShowConflictOnly) \
    PUBLISHED(bool, relationshipShowOrphansOnly, setRelationshipShowOrphansOnly)   \
    PUBLISHED(std::optional<QString>, selectedGroupFilter, setSelectedGroupFilter)

// The door of the cast screens (characters, locations, their map and the relationship graph),
// reached as `ContentViewModel::cast()`. It holds nothing: the fields stay the view model's, so these
// screens include this header only and a change of the rest of the view model does not rebuild them.
// GUI thread only; `changed` relays the view model's announcements of the fields listed above.
class CastArea : public QObject {
    Q_OBJECT

  public:
#define QUILLORY_CAST_ENUM(type, name, ...) name,
    enum class Field { QUILLORY_CAST_FIELDS(QUILLORY_CAST_ENUM, QUILLORY_CAST_ENUM) };
#undef QUILLORY_CAST_ENUM
    static QString fieldName(Field field);
    static QList<Field> allFields();

#define QUILLORY_CAST_GETTER(type, name, ...) const type& name() const;
#define QUILLORY_CAST_ACCESSORS(type, name, setter) \
    QUILLORY_CAST_GETTER(type, name)                \
    void setter(type value);
    QUILLORY_CAST_FIELDS(QUILLORY_CAST_ACCESSORS, QUILLORY_CAST_GETTER)
#undef QUILLORY_CAST_ACCESSORS
#undef QUILLORY_CAST_GETTER

    // The view model's last failure, which a sheet or form shows inside itself.
    std::exception_ptr error() const;
    // The AI service's settings, for screens that show or follow them (whether a key is configured).
    AIConfiguration& aiConfiguration() const;

    // The primary groups of the characters, each once, in code-point order (case-sensitive).
    QStringList availableGroups() const;

    // Failures met by a screen, not by an operation: each goes into `error` for the message bar.
    // The picture store refused a new map; the old one stays.
    void reportMapRefused(const QString& refusal);
    // A location's form was left while invalid; nothing of it was stored.
    void reportLocationEditsRefused(const QString& locationName, const QString& reason);
    // A character's age could not be read as a number and stays as stored.
    void reportAgeNotStored(const QString& characterName);

    // Library-wide records: no selected manuscript is needed. Failures set `error` and log a line.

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
    friend class ContentViewModel;

    explicit CastArea(ContentViewModel& viewModel);

    ContentViewModel& viewModel_;
};

}  // namespace quillory
