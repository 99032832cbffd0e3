/*
 * Creates, updates, deletes and loads the world-bible entries and genre records, with the work
 * split between WorldArea, which screens call, and members of ContentViewModel defined here. A
 * genre call passes through a thin WorldArea method to one of three templates, which take their
 * log words and database functions from GenreKind and hand the record to appendSaved, replaceSaved
 * or removeDeleted. World-bible entries go to those helpers directly. The lists and selections are
 * fields of the area, and the loaders and clearers assign them through its setters, so listeners
 * hear of each assignment.
 */
#include "ViewModels/WorldArea.h"

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "ViewModels/ContentViewModel+StoredLists.h"
#include "ViewModels/ReadOrEmpty.h"

namespace quillory {

QUILLORY_LIST_OF(WorldItem, (*vm.world_), worldItems, setWorldItems)
QUILLORY_LIST_OF(MagicSystem, (*vm.world_), magicSystems, setMagicSystems)
QUILLORY_LIST_OF(Deity, (*vm.world_), deities, setDeities)
QUILLORY_LIST_OF(Faction, (*vm.world_), factions, setFactions)
QUILLORY_LIST_OF(Creature, (*vm.world_), creatures, setCreatures)
QUILLORY_LIST_OF(Technology, (*vm.world_), technologies, setTechnologies)
QUILLORY_LIST_OF(Starship, (*vm.world_), starships, setStarships)
QUILLORY_LIST_OF(Planet, (*vm.world_), planets, setPlanets)
#undef QUILLORY_LIST_OF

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

WorldArea::WorldArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    QUILLORY_AREA_RELAY(viewModel, QUILLORY_WORLD_RELAYED);
    // Signal to signal and direct, so the pages' slots run inside the view model's own emit. A
    // queued hop would let the emitter go on before typed text is stored.
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &WorldArea::pendingSaveFlushRequested, Qt::DirectConnection);
}

QUILLORY_AREA_FIELD_NAMES(WorldArea, QUILLORY_WORLD_FIELDS, QUILLORY_WORLD_RELAYED)

std::optional<qint64> WorldArea::bookId() const {
    // No selection and a selected manuscript without an id both give nullopt, because the book's
    // own optional id is returned as it is.
    const std::optional<Manuscript>& book = viewModel_.selectedManuscript();
    return book ? book->id : std::nullopt;
}

std::exception_ptr WorldArea::error() const {
    return viewModel_.error();
}

namespace {

// Ends in a colon and a space so that the reason can follow: "create" and "magic system" give "❌
// Failed to create magic system: ". Both arguments are read as Latin-1, so keep them plain ASCII.
QString failureLine(const char* verb, const char* words) {
    return QStringLiteral("❌ Failed to %1 %2: ").arg(QLatin1String(verb), QLatin1String(words));
}

}  // namespace

// The member pointers say which fields take the values, and R is deduced from them, so callers
// name no type. A null `third` means the kind has one extra field and `thirdValue` is ignored. The
// definition is visible in this file only, so calls that instantiate it belong here.
template <class R>
std::optional<R> ContentViewModel::createGenreRecord(const QString& name, QString R::*second,
                                                     const QString& value, QString R::*third,
                                                     const QString& thirdValue) {
    // Checked before anything is built: the id is dereferenced below for the record's
    // manuscriptId.
    if (!selectedManuscript_ || !selectedManuscript_->id) return std::nullopt;
    R record;
    record.name = name;
    record.*second = value;
    if (third) record.*third = thirdValue;
    record.manuscriptId = *selectedManuscript_->id;
    // One clock reading serves both stamps, so a new record starts with createdAt equal to
    // updatedAt.
    record.createdAt = record.updatedAt = now();
    const auto stored = appendSaved(record, GenreKind<R>::save, failureLine("create", GenreKind<R>::words));
    if (stored)
        Log::line(QStringLiteral("✅ Created %1: ").arg(QLatin1String(GenreKind<R>::words)) + stored->name);
    return stored;
}

// Does not look at the selected manuscript: the record goes to the save with the manuscriptId it
// already carries.
template <class R>
std::optional<R> ContentViewModel::updateGenreRecord(const R& record) {
    return replaceSaved(record, GenreKind<R>::save, failureLine("update", GenreKind<R>::words));
}

// Compiles only for kinds whose GenreKind has a `remove`. Deleting a technology, starship or
// planet needs a QUILLORY_GENRE_REMOVE entry above first.
template <class R>
bool ContentViewModel::deleteGenreRecord(const R& record) {
    return removeDeleted(record, GenreKind<R>::remove, failureLine("delete", GenreKind<R>::words));
}

std::optional<MagicSystem> WorldArea::createMagicSystem(const QString& name, const QString& description) {
    return viewModel_.createGenreRecord(name, &MagicSystem::description, description);
}

std::optional<MagicSystem> WorldArea::updateMagicSystem(const MagicSystem& system) {
    return viewModel_.updateGenreRecord(system);
}

bool WorldArea::deleteMagicSystem(const MagicSystem& system) {
    return viewModel_.deleteGenreRecord(system);
}

std::optional<Deity> WorldArea::createDeity(const QString& name, const QString& title) {
    return viewModel_.createGenreRecord(name, &Deity::title, title);
}

std::optional<Deity> WorldArea::updateDeity(const Deity& deity) {
    return viewModel_.updateGenreRecord(deity);
}

bool WorldArea::deleteDeity(const Deity& deity) {
    return viewModel_.deleteGenreRecord(deity);
}

std::optional<Faction> WorldArea::createFaction(const QString& name, const QString& factionType) {
    return viewModel_.createGenreRecord(name, &Faction::factionType, factionType);
}

std::optional<Faction> WorldArea::updateFaction(const Faction& faction) {
    return viewModel_.updateGenreRecord(faction);
}

bool WorldArea::deleteFaction(const Faction& faction) {
    return viewModel_.deleteGenreRecord(faction);
}

std::optional<Creature> WorldArea::createCreature(const QString& name, const QString& species) {
    return viewModel_.createGenreRecord(name, &Creature::species, species);
}

std::optional<Creature> WorldArea::updateCreature(const Creature& creature) {
    return viewModel_.updateGenreRecord(creature);
}

bool WorldArea::deleteCreature(const Creature& creature) {
    return viewModel_.deleteGenreRecord(creature);
}

std::optional<Technology> WorldArea::createTechnology(const QString& name, const QString& category) {
    return viewModel_.createGenreRecord(name, &Technology::category, category);
}

std::optional<Starship> WorldArea::createStarship(const QString& name, const QString& shipClass,
                                                  const QString& designation) {
    // Both member pointers are given, so the designation is assigned even when it is left at its
    // empty default.
    return viewModel_.createGenreRecord(name, &Starship::shipClass, shipClass, &Starship::designation,
                                        designation);
}

std::optional<Planet> WorldArea::createPlanet(const QString& name, const QString& planetType,
                                              const QString& systemName) {
    return viewModel_.createGenreRecord(name, &Planet::planetType, planetType, &Planet::systemName,
                                        systemName);
}

// The constructor makes the view model the QObject parent, so the area is deleted along with it at
// the latest.
WorldArea* ContentViewModel::makeWorldArea() {
    return new WorldArea(*this);
}

// Reads the entries of the whole library, since they carry no manuscript id here. The read is not
// wrapped in orEmpty: if it throws, the exception reaches the caller and the old list stays in
// place.
void ContentViewModel::loadWorldItems() {
    world_->setWorldItems(db_->getAllWorldItems());
}

// Each list is assigned before the next is read, so a slot run directly on `changed` may see new
// deities beside the previous factions.
void ContentViewModel::loadWorldLists(qint64 id) {
    world_->setMagicSystems(orEmpty([&] { return db_->fetchMagicSystems(id); }));
    world_->setDeities(orEmpty([&] { return db_->fetchDeities(id); }));
    world_->setFactions(orEmpty([&] { return db_->fetchFactions(id); }));
    world_->setCreatures(orEmpty([&] { return db_->fetchCreatures(id); }));
    world_->setTechnologies(orEmpty([&] { return db_->fetchTechnologies(id); }));
    world_->setStarships(orEmpty([&] { return db_->fetchStarships(id); }));
    world_->setPlanets(orEmpty([&] { return db_->fetchPlanets(id); }));
}

// The world-bible entries are left alone because they do not depend on the manuscript. Selections
// are not touched either: clearWorldSelections does that.
void ContentViewModel::clearWorldLists() {
    world_->setMagicSystems({});
    world_->setDeities({});
    world_->setFactions({});
    world_->setCreatures({});
    world_->setTechnologies({});
    world_->setStarships({});
    world_->setPlanets({});
}

// The setters announce even equal values, so each one is called only when something is selected.
// With just a deity selected, only that selection is announced.
void ContentViewModel::clearWorldSelections() {
    WorldArea& w = *world_;
    if (w.selectedMagicSystem_) w.setSelectedMagicSystem(std::nullopt);
    if (w.selectedDeity_) w.setSelectedDeity(std::nullopt);
    if (w.selectedFaction_) w.setSelectedFaction(std::nullopt);
    if (w.selectedCreature_) w.setSelectedCreature(std::nullopt);
    if (w.selectedTechnology_) w.setSelectedTechnology(std::nullopt);
    if (w.selectedStarship_) w.setSelectedStarship(std::nullopt);
    if (w.selectedPlanet_) w.setSelectedPlanet(std::nullopt);
}

const QList<WorldItem>& ContentViewModel::worldBible() const {
    return world_->worldItems();
}

// A world entry's failed create or update is recorded like any other edit that did not reach the
// database, and its list keeps what is stored.
std::optional<WorldItem> WorldArea::createNewWorldItem(const QString& name, WorldCategory category) {
    // Needs no selected manuscript, unlike the genre creates: no manuscriptId is set.
    WorldItem item;
    item.name = name;
    item.category = category;
    item.definition = QStringLiteral("New ") + toRaw(category);
    item.createdAt = item.updatedAt = viewModel_.now();
    return viewModel_.appendSaved(item, &DatabaseManager::saveWorldItem,
                                  QStringLiteral("❌ Failed to create world item: "));
}

std::optional<WorldItem> WorldArea::updateWorldItem(const WorldItem& item) {
    return viewModel_.replaceSaved(item, &DatabaseManager::saveWorldItem,
                                   QStringLiteral("❌ Failed to update world item: "));
}

std::optional<WorldItem> WorldArea::updateWorldItemText(const WorldItem& item, const QString& definition,
                                                        const QString& content) {
    // The save below dereferences the id, so an entry that was never stored is turned away first,
    // with no error recorded.
    if (!item.id) return std::nullopt;
    return viewModel_.replaceSaved(
        item,
        [&](DatabaseManager* db, const WorldItem& entry) {
            // Only the id comes from the entry. The text comes from the parameters, so a
            // definition or content held in `item` is not what gets written.
            return db->saveWorldItemText(*entry.id, definition, content);
        },
        QStringLiteral("❌ Failed to update world item: "));
}

// An entry whose row survived stays listed, so the bible never shows less than it will after a restart.
bool WorldArea::deleteWorldItem(const WorldItem& item) {
    // An entry without an id has no row to delete: the answer is false, without an alert.
    if (!item.id) return false;
    // removeDeleted calls with an id, while deleteWorldItem takes the whole entry, so the lambda
    // ignores the id and passes the captured item.
    const auto remove = [&item](DatabaseManager* db, qint64) { db->deleteWorldItem(item); };
    if (viewModel_.removeDeleted(item, remove, QStringLiteral("❌ Failed to delete world item: ")))
        return true;
    // Runs after removeDeleted has recorded the failure, because the alert takes its reason from
    // error().
    viewModel_.showAlert(
        QStringLiteral("Delete Failed"),
        barFailureText(QStringLiteral("Could not delete \"%1\"").arg(item.name), viewModel_.error()));
    return false;
}

// Call it straight after the refused save: the reason is read from error(), which this method then
// replaces with its own message. A later failure in between would be quoted instead.
void WorldArea::reportLoreEditsNotStored(const WorldItem& item, bool entryOpen) {
    QStringList said = {QStringLiteral("Your changes to \"%1\" were not stored.").arg(item.name)};
    // A full stop is added only where missing, so "Disk full" and "Disk full." both join up as one
    // sentence. An empty reason is left out.
    if (const QString reason = errorText(viewModel_.error()); !reason.isEmpty())
        said.append(reason.endsWith(u'.') ? reason : reason + u'.');
    said.append(entryOpen ? QStringLiteral("The entry stays open with them: save it again once the library "
                                           "can be written.")
                          : QStringLiteral("They are kept until you open the World Bible again: save them "
                                           "there once the library can be written."));
    viewModel_.setError(std::make_exception_ptr(FormNotStoredError(said.join(u' '))));
    viewModel_.noteFailedRecord(WorldItem::tableName, item.id);
}

}  // namespace quillory

#include "moc_WorldArea.cpp"
