#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <exception>
#include <optional>

#include "Models/Creature.h"
#include "Models/Deity.h"
#include "Models/Faction.h"
#include "Models/MagicSystem.h"
#include "Models/Planet.h"
#include "Models/Starship.h"
#include "Models/Technology.h"
#include "Models/WorldItem.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

class ContentViewModel;

// The fields of the world-building area, in declaration order (ViewModels/AreaFields.h).
#define QUILLORY_WORLD_FIELDS(PUBLISHED, OWNED)                                            \
    OWNED(QList<WorldItem>, worldItems, setWorldItems, {})                                 \
    OWNED(QList<MagicSystem>, magicSystems, setMagicSystems, {})                           \
    PUBLISHED(std::optional<MagicSystem>, selectedMagicSystem, setSelectedMagicSystem, {}) \
    OWNED(QList<Deity>, deities, setDeities, {})                                           \
    PUBLISHED(std::optional<Deity>, selectedDeity, setSelectedDeity, {})                   \
    OWNED(QList<Faction>, factions, setFactions, {})                                       \
    PUBLISHED(std::optional<Faction>, selectedFaction, setSelectedFaction, {})             \
    OWNED(QList<Creature>, creatures, setCreatures, {})                                    \
    PUBLISHED(std::optional<Creature>, selectedCreature, setSelectedCreature, {})          \
    OWNED(QList<Technology>, technologies, setTechnologies, {})                            \
    PUBLISHED(std::optional<Technology>, selectedTechnology, setSelectedTechnology, {})    \
    OWNED(QList<Starship>, starships, setStarships, {})                                    \
    PUBLISHED(std::optional<Starship>, selectedStarship, setSelectedStarship, {})          \
    OWNED(QList<Planet>, planets, setPlanets, {})                                          \
    PUBLISHED(std::optional<Planet>, selectedPlanet, setSelectedPlanet, {})
#define QUILLORY_WORLD_RELAYED(RELAY) RELAY(book, selectedManuscript)

// The world-building part of the view model (the world bible, fantasy and science-fiction records and
// their selections), reached as `ContentViewModel::world()`. Its screens include this header only, so
// a change of the rest of the view model does not rebuild them. GUI thread only; every assignment
// announces itself through `changed`, equal values included.
class WorldArea : public QObject {
    Q_OBJECT

  public:
    // `book`: the selected manuscript was assigned.
    QUILLORY_AREA_PUBLIC(QUILLORY_WORLD_FIELDS, QUILLORY_WORLD_RELAYED)

    // The stored manuscript new genre records go into; none while no stored one is selected.
    std::optional<qint64> bookId() const;
    // The view model's last failure, which a sheet shows inside itself.
    std::exception_ptr error() const;

    // Fantasy and science-fiction records belong to the manuscript selected when they are made:
    // without a stored one selected their creates do nothing. Updates and deletes leave the
    // selections to the caller. Failures set `error` and log a line.

    std::optional<MagicSystem> createMagicSystem(const QString& name, const QString& description);
    std::optional<MagicSystem> updateMagicSystem(const MagicSystem& system);
    bool deleteMagicSystem(const MagicSystem& system);
    std::optional<Deity> createDeity(const QString& name, const QString& title);
    std::optional<Deity> updateDeity(const Deity& deity);
    bool deleteDeity(const Deity& deity);
    std::optional<Faction> createFaction(const QString& name, const QString& factionType);
    std::optional<Faction> updateFaction(const Faction& faction);
    bool deleteFaction(const Faction& faction);
    std::optional<Creature> createCreature(const QString& name, const QString& species);
    std::optional<Creature> updateCreature(const Creature& creature);
    bool deleteCreature(const Creature& creature);
    // A world-bible entry, defined "New <category>" until the user writes one.
    std::optional<WorldItem> createNewWorldItem(const QString& name, WorldCategory category);
    std::optional<WorldItem> updateWorldItem(const WorldItem& item);
    // Stores only the entry's definition and content (and its `updatedAt`): the rest of the row stays
    // as stored, also what this build cannot read. The stored entry replaces the listed one.
    std::optional<WorldItem> updateWorldItemText(const WorldItem& item, const QString& definition,
                                                 const QString& content);
    // The entry leaves the list only once its row is gone; a failed delete raises an alert.
    bool deleteWorldItem(const WorldItem& item);
    // An entry's typed changes were refused by the last updateWorldItemText: says which entry and where
    // the typing waits, on its open page (`entryOpen`) or held until the bible opens again.
    void reportLoreEditsNotStored(const WorldItem& item, bool entryOpen);
    std::optional<Technology> createTechnology(const QString& name, const QString& category);
    // The designation and the system name typed in the create sheets are stored with the record.
    std::optional<Starship> createStarship(const QString& name, const QString& shipClass,
                                           const QString& designation = {});
    std::optional<Planet> createPlanet(const QString& name, const QString& planetType,
                                       const QString& systemName = {});

  Q_SIGNALS:
    void changed(quillory::WorldArea::Field field);
    // ContentViewModel::pendingSaveFlushRequested, relayed at once: a page holding typed text stores it
    // before returning (connect with Qt::DirectConnection).
    void pendingSaveFlushRequested();

  private:
    QUILLORY_AREA_PRIVATE(WorldArea, QUILLORY_WORLD_FIELDS)
};

}  // namespace quillory
