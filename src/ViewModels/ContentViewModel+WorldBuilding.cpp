/*
 * Creates, updates and deletes the genre records and world entries. Each genre operation only
 * names its record type and fields, then hands over to one of three templates, which take the log
 * words and database call from GenreKind. Everything ends in appendSaved, replaceSaved or
 * removeDeleted, which go to the database first and touch the published list only after that call
 * succeeded. A database failure lands in `error` and the log, and the caller gets nothing or
 * false.
 */
#include "Database/DatabaseManager.h"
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
// Passed through the macro's variadic part, so a kind listed without it has no `remove` member,
// and deleting such a record does not compile instead of failing at run time.
#define QUILLORY_GENRE_REMOVE(remover) static constexpr auto remove = &DatabaseManager::remover;

// These specializations must stand before the first operation below that instantiates the
// templates with their type.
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

// The prefix ends in ": " because recordFailure appends the error text to it: "create" and "deity"
// give "❌ Failed to create deity: ".
QString failureLine(const char* verb, const char* words) {
    return QStringLiteral("❌ Failed to %1 %2: ").arg(QLatin1String(verb), QLatin1String(words));
}

}  // namespace

// The fields to fill arrive as pointers to members, so one body serves all kinds: a deity passes
// only its title, a starship its class and its designation. A null `third` means the kind has no
// third field to fill, and `thirdValue` is then ignored.
template <class R>
std::optional<R> ContentViewModel::createGenreRecord(const QString& name, QString R::*second,
                                                     const QString& value, QString R::*third,
                                                     const QString& thirdValue) {
    // The record needs the id of its book. With no book open, or one not stored yet, nothing is
    // created and no failure is recorded.
    if (!selectedManuscript_ || !selectedManuscript_->id) return std::nullopt;
    R record;
    record.name = name;
    record.*second = value;
    if (third) record.*third = thirdValue;
    record.manuscriptId = *selectedManuscript_->id;
    // One reading of the clock serves both stamps, so a new record starts with equal times.
    record.createdAt = record.updatedAt = now();
    const auto stored = appendSaved(record, GenreKind<R>::save, failureLine("create", GenreKind<R>::words));
    // Only success is logged here; on a failure recordFailure has already written its line.
    if (stored)
        Log::line(QStringLiteral("✅ Created %1: ").arg(QLatin1String(GenreKind<R>::words)) + stored->name);
    return stored;
}

// The record is passed on as given: its updatedAt is not renewed here. On a failure replaceSaved
// notes the record's table and id, so that a later successful save of the same record can clear
// the error.
template <class R>
std::optional<R> ContentViewModel::updateGenreRecord(const R& record) {
    return replaceSaved(record, GenreKind<R>::save, failureLine("update", GenreKind<R>::words));
}

// A record without an id gives false with no failure recorded; a refused delete gives false and
// sets `error`.
template <class R>
bool ContentViewModel::deleteGenreRecord(const R& record) {
    return removeDeleted(record, GenreKind<R>::remove, failureLine("delete", GenreKind<R>::words));
}

std::optional<MagicSystem> ContentViewModel::createMagicSystem(const QString& name,
                                                               const QString& description) {
    // The member pointer is what tells the compiler which record type to build.
    return createGenreRecord(name, &MagicSystem::description, description);
}

std::optional<MagicSystem> ContentViewModel::updateMagicSystem(const MagicSystem& system) {
    return updateGenreRecord(system);
}

bool ContentViewModel::deleteMagicSystem(const MagicSystem& system) {
    return deleteGenreRecord(system);
}

std::optional<Deity> ContentViewModel::createDeity(const QString& name, const QString& title) {
    return createGenreRecord(name, &Deity::title, title);
}

std::optional<Deity> ContentViewModel::updateDeity(const Deity& deity) {
    return updateGenreRecord(deity);
}

bool ContentViewModel::deleteDeity(const Deity& deity) {
    return deleteGenreRecord(deity);
}

std::optional<Faction> ContentViewModel::createFaction(const QString& name, const QString& factionType) {
    return createGenreRecord(name, &Faction::factionType, factionType);
}

std::optional<Faction> ContentViewModel::updateFaction(const Faction& faction) {
    return updateGenreRecord(faction);
}

bool ContentViewModel::deleteFaction(const Faction& faction) {
    return deleteGenreRecord(faction);
}

std::optional<Creature> ContentViewModel::createCreature(const QString& name, const QString& species) {
    return createGenreRecord(name, &Creature::species, species);
}

std::optional<Creature> ContentViewModel::updateCreature(const Creature& creature) {
    return updateGenreRecord(creature);
}

bool ContentViewModel::deleteCreature(const Creature& creature) {
    return deleteGenreRecord(creature);
}

std::optional<Technology> ContentViewModel::createTechnology(const QString& name, const QString& category) {
    return createGenreRecord(name, &Technology::category, category);
}

std::optional<Starship> ContentViewModel::createStarship(const QString& name, const QString& shipClass,
                                                         const QString& designation) {
    // Each pointer is followed by its own value. Both fields are strings, so a swapped pair would
    // still compile and store the texts in the wrong fields.
    return createGenreRecord(name, &Starship::shipClass, shipClass, &Starship::designation, designation);
}

std::optional<Planet> ContentViewModel::createPlanet(const QString& name, const QString& planetType,
                                                     const QString& systemName) {
    return createGenreRecord(name, &Planet::planetType, planetType, &Planet::systemName, systemName);
}

// A world entry's failed create or update is recorded like any other edit that did not reach the
// database, and its list keeps what is stored.
std::optional<WorldItem> ContentViewModel::createNewWorldItem(const QString& name, WorldCategory category) {
    // Unlike the genre records, no open book is required and no manuscript is set on the entry.
    WorldItem item;
    item.name = name;
    item.category = category;
    // The placeholder definition is "New " followed by the category's raw value.
    item.definition = QStringLiteral("New ") + toRaw(category);
    item.createdAt = item.updatedAt = now();
    return appendSaved(item, &DatabaseManager::saveWorldItem,
                       QStringLiteral("❌ Failed to create world item: "));
}

std::optional<WorldItem> ContentViewModel::updateWorldItem(const WorldItem& item) {
    return replaceSaved(item, &DatabaseManager::saveWorldItem,
                        QStringLiteral("❌ Failed to update world item: "));
}

std::optional<WorldItem> ContentViewModel::updateWorldItemText(const WorldItem& item,
                                                               const QString& definition,
                                                               const QString& content) {
    // Checked first because the save below dereferences the id.
    if (!item.id) return std::nullopt;
    // replaceSaved calls its `save` with the database and the record, so a lambda fits where a
    // member function pointer does. Only the id and the two texts are handed over, not the other
    // fields of the caller's copy. Capturing by reference is enough, as the lambda runs before
    // replaceSaved returns.
    return replaceSaved(
        item,
        [&](DatabaseManager* db, const WorldItem& entry) {
            return db->saveWorldItemText(*entry.id, definition, content);
        },
        QStringLiteral("❌ Failed to update world item: "));
}

// An entry whose row survived stays listed, so the bible never shows less than it will after a restart.
bool ContentViewModel::deleteWorldItem(const WorldItem& item) {
    // Returns before the alert, which would otherwise quote an older error or none.
    if (!item.id) return false;
    // removeDeleted passes the row's id, but this database call takes the whole entry, so the id
    // goes unused.
    const auto remove = [&item](DatabaseManager* db, qint64) { db->deleteWorldItem(item); };
    if (removeDeleted(item, remove, QStringLiteral("❌ Failed to delete world item: "))) return true;
    // With the id present, false means that the delete threw, so `error_` holds the failure just
    // recorded. Both texts go into one arg() call, so a "%2" inside the entry's name is not taken
    // for a placeholder.
    showAlert(QStringLiteral("Delete Failed"),
              QStringLiteral("Could not delete \"%1\": %2").arg(item.name, errorText(error_)));
    return false;
}

}  // namespace quillory
