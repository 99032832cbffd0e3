#pragma once

// The shared roads of the story-bible operations (characters, locations, relationships, world
// entries and genre records): included only by the files that define those operations.

#include <functional>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordLists.h"

namespace quillory {

#define QUILLORY_LIST_OF(Type, getter, setter)                 \
    template <>                                                \
    struct ContentViewModel::ListOf<Type> {                    \
        static constexpr auto get = &ContentViewModel::getter; \
        static constexpr auto set = &ContentViewModel::setter; \
    };

QUILLORY_LIST_OF(Character, characters, setCharacters)
QUILLORY_LIST_OF(Location, locations, setLocations)
QUILLORY_LIST_OF(Relationship, relationships, setRelationships)
QUILLORY_LIST_OF(WorldItem, worldItems, setWorldItems)
QUILLORY_LIST_OF(MagicSystem, magicSystems, setMagicSystems)
QUILLORY_LIST_OF(Deity, deities, setDeities)
QUILLORY_LIST_OF(Faction, factions, setFactions)
QUILLORY_LIST_OF(Creature, creatures, setCreatures)
QUILLORY_LIST_OF(Technology, technologies, setTechnologies)
QUILLORY_LIST_OF(Starship, starships, setStarships)
QUILLORY_LIST_OF(Planet, planets, setPlanets)

#undef QUILLORY_LIST_OF

template <class R, class Save>
std::optional<R> ContentViewModel::trySave(const R& record, Save save, const QString& failurePrefix) {
    try {
        return std::invoke(save, db_, record);
    } catch (...) {
        recordFailure(failurePrefix);
        return std::nullopt;
    }
}

template <class R, class Save>
std::optional<R> ContentViewModel::appendSaved(const R& record, Save save, const QString& failurePrefix) {
    const std::optional<R> stored = trySave(record, save, failurePrefix);
    if (!stored) return std::nullopt;
    QList<R> list = (this->*ListOf<R>::get)();
    list.append(*stored);
    (this->*ListOf<R>::set)(std::move(list));
    return stored;
}

template <class R, class Save>
std::optional<R> ContentViewModel::replaceSaved(const R& record, Save save, const QString& failurePrefix) {
    const std::optional<R> stored = trySave(record, save, failurePrefix);
    if (!stored) return std::nullopt;
    QList<R> list = (this->*ListOf<R>::get)();
    if (RecordLists::replaceFirst(list, *stored)) (this->*ListOf<R>::set)(std::move(list));
    return stored;
}

template <class R, class Remove>
bool ContentViewModel::removeDeleted(const R& record, Remove remove, const QString& failurePrefix) {
    if (!record.id) return false;
    try {
        std::invoke(remove, db_, *record.id);
    } catch (...) {
        recordFailure(failurePrefix);
        return false;
    }
    QList<R> list = (this->*ListOf<R>::get)();
    RecordLists::removeAll(list, record.id);
    (this->*ListOf<R>::set)(std::move(list));
    return true;
}

}  // namespace quillory
