#include "Platform/Log.h"
#include "ViewModels/ContentViewModel+StoredLists.h"

namespace quillory {

// The log words and database calls of one kind; the science-fiction kinds are only created.
#define QUILLORY_GENRE_KIND(Type, kindWords, saver, ...)      \
    template <>                                               \
    struct ContentViewModel::GenreKind<Type> {                \
        static constexpr const char* words = kindWords;       \
        static constexpr auto save = &DatabaseManager::saver; \
        __VA_ARGS__                                           \
    };
#define QUILLORY_GENRE_REMOVE(remover) static constexpr auto remove = &DatabaseManager::remover;

QUILLORY_GENRE_KIND(MagicSystem, "magic system", saveMagicSystem, QUILLORY_GENRE_REMOVE(deleteMagicSystem))
QUILLORY_GENRE_KIND(Deity, "deity", saveDeity, QUILLORY_GENRE_REMOVE(deleteDeity))
QUILLORY_GENRE_KIND(Faction, "faction", saveFaction, QUILLORY_GENRE_REMOVE(deleteFaction))
QUILLORY_GENRE_KIND(Creature, "creature", saveCreature, QUILLORY_GENRE_REMOVE(deleteCreature))
QUILLORY_GENRE_KIND(Technology, "technology", saveTechnology)
QUILLORY_GENRE_KIND(Starship, "starship", saveStarship)
QUILLORY_GENRE_KIND(Planet, "planet", savePlanet)

#undef QUILLORY_GENRE_REMOVE
#undef QUILLORY_GENRE_KIND

namespace {

QString failureLine(const char* verb, const char* words) {
    return QStringLiteral("❌ Failed to %1 %2: ").arg(QLatin1String(verb), QLatin1String(words));
}

}  // namespace

template <class R>
void ContentViewModel::createGenreRecord(const QString& name, QString R::*second, const QString& value) {
    if (!selectedManuscript_ || !selectedManuscript_->id) return;
    R record;
    record.name = name;
    record.*second = value;
    record.manuscriptId = *selectedManuscript_->id;
    record.createdAt = record.updatedAt = now();
    if (const auto stored =
            appendSaved(record, GenreKind<R>::save, failureLine("create", GenreKind<R>::words)))
        Log::line(QStringLiteral("✅ Created %1: ").arg(QLatin1String(GenreKind<R>::words)) + stored->name);
}

template <class R>
void ContentViewModel::updateGenreRecord(const R& record) {
    replaceSaved(record, GenreKind<R>::save, failureLine("update", GenreKind<R>::words));
}

template <class R>
void ContentViewModel::deleteGenreRecord(const R& record) {
    removeDeleted(record, GenreKind<R>::remove, failureLine("delete", GenreKind<R>::words));
}

void ContentViewModel::createMagicSystem(const QString& name, const QString& description) {
    createGenreRecord(name, &MagicSystem::description, description);
}

void ContentViewModel::updateMagicSystem(const MagicSystem& system) {
    updateGenreRecord(system);
}

void ContentViewModel::deleteMagicSystem(const MagicSystem& system) {
    deleteGenreRecord(system);
}

void ContentViewModel::createDeity(const QString& name, const QString& title) {
    createGenreRecord(name, &Deity::title, title);
}

void ContentViewModel::updateDeity(const Deity& deity) {
    updateGenreRecord(deity);
}

void ContentViewModel::deleteDeity(const Deity& deity) {
    deleteGenreRecord(deity);
}

void ContentViewModel::createFaction(const QString& name, const QString& factionType) {
    createGenreRecord(name, &Faction::factionType, factionType);
}

void ContentViewModel::updateFaction(const Faction& faction) {
    updateGenreRecord(faction);
}

void ContentViewModel::deleteFaction(const Faction& faction) {
    deleteGenreRecord(faction);
}

void ContentViewModel::createCreature(const QString& name, const QString& species) {
    createGenreRecord(name, &Creature::species, species);
}

void ContentViewModel::updateCreature(const Creature& creature) {
    updateGenreRecord(creature);
}

void ContentViewModel::deleteCreature(const Creature& creature) {
    deleteGenreRecord(creature);
}

void ContentViewModel::createTechnology(const QString& name, const QString& category) {
    createGenreRecord(name, &Technology::category, category);
}

void ContentViewModel::createStarship(const QString& name, const QString& shipClass) {
    createGenreRecord(name, &Starship::shipClass, shipClass);
}

void ContentViewModel::createPlanet(const QString& name, const QString& planetType) {
    createGenreRecord(name, &Planet::planetType, planetType);
}

// A world entry's failed create or update is recorded like any other edit that did not reach the
// database, and its list keeps what is stored.
void ContentViewModel::createNewWorldItem(const QString& name, WorldCategory category) {
    WorldItem item;
    item.name = name;
    item.category = category;
    item.definition = QStringLiteral("New ") + toRaw(category);
    item.createdAt = item.updatedAt = now();
    appendSaved(item, &DatabaseManager::saveWorldItem, QStringLiteral("❌ Failed to create world item: "));
}

void ContentViewModel::updateWorldItem(const WorldItem& item) {
    replaceSaved(item, &DatabaseManager::saveWorldItem, QStringLiteral("❌ Failed to update world item: "));
}

// An entry whose row survived stays listed, so the bible never shows less than it will after a restart.
void ContentViewModel::deleteWorldItem(const WorldItem& item) {
    if (!item.id) return;
    const auto remove = [&item](DatabaseManager* db, qint64) { db->deleteWorldItem(item); };
    if (!removeDeleted(item, remove, QStringLiteral("❌ Failed to delete world item: ")))
        showAlert(QStringLiteral("Delete Failed"),
                  QStringLiteral("Could not delete \"%1\": %2").arg(item.name, errorText(error_)));
}

}  // namespace quillory
