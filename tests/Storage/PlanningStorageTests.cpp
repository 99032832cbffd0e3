/*
 * Runs the planning records through DatabaseManager's save, fetch and delete calls against a
 * migrated library. The fixture first inserts the manuscripts, scenes and character that the
 * records refer to, and the tests use the ids it keeps. One shared helper takes a record type
 * through its life cycle, with flags for the two points on which the types differ: whether saving
 * refreshes `updatedAt`, and what happens to an id that is not in the table. The other tests cover
 * filtering by owner, sort order, references cleared by deletions, and the limit of one traits row
 * per character.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QTimeZone>

#include "Database/DatabaseManager.h"
#include "Models/AICharacterTraits.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

// Records are built with designated initializers; the fields left out take their starting values.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Old enough that a time stamped during the test is later, so comparing `updatedAt` with it tells
// a refreshed stamp from one that was kept.
const QDateTime longAgo(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc());

// A migrated library with two manuscripts, two scenes of the first and one story character, made
// with plain SQL so that only the records under test go through their own coding.
struct PlanningStorage : ::testing::Test {
    // Declared before `db`, which is a reference into it.
    TempLibrary lib;
    DatabaseManager& db = lib.db();
    // Filled by SetUp() before each test body runs; zero is only a placeholder until then.
    qint64 manuscript = 0, otherManuscript = 0, setupScene = 0, payoffScene = 0, character = 0;

    void SetUp() override {
        db.writeTransaction([&](Database& d) {
            // Returns the id of the row just inserted, so it has to be read on the same connection
            // before another insert replaces it.
            const auto add = [&](const char* sql, std::vector<SqlValue> args) {
                d.execute(QString::fromLatin1(sql), args);
                return d.lastInsertedRowId();
            };
            const char* book =
                "INSERT INTO \"manuscripts\" (\"title\", \"description\", \"genre\", \"target_word_count\", "
                "\"structure_template\", \"status\", \"created_at\", \"updated_at\") "
                "VALUES (?, '', 'Fantasy', 80000, 'Three Act', 'Draft', '2024-01-01', '2024-01-01')";
            // Parents go in before children: the chapter needs the manuscript's id, and the scenes
            // need the chapter's.
            manuscript = add(book, {QString("Book")});
            otherManuscript = add(book, {QString("Other")});
            const qint64 chapter =
                add("INSERT INTO \"chapters\" (\"manuscript_id\", \"title\", \"summary\", \"chapter_order\", "
                    "\"status\", "
                    "\"created_at\", \"updated_at\") VALUES (?, 'One', '', 1, 'Draft', '2024-01-01', "
                    "'2024-01-01')",
                    {manuscript});
            const char* scene =
                "INSERT INTO \"scenes\" (\"chapter_id\", \"title\", \"content\", \"summary\", \"purpose\", "
                "\"conflict\", \"scene_order\", \"status\", \"created_at\", \"updated_at\") "
                "VALUES (?, ?, '', '', '', '', 1, 'Draft', '2024-01-01', '2024-01-01')";
            setupScene = add(scene, {chapter, QString("Setup")});
            payoffScene = add(scene, {chapter, QString("Payoff")});
            character =
                add("INSERT INTO \"characters\" (\"name\", \"description\", \"notes\", \"created_at\", "
                    "\"updated_at\") "
                    "VALUES ('Unit 7', '', '', '2024-01-01', '2024-01-01')",
                    {});
        });
    }

    // Counts rows across all manuscripts. The table name is quoted into the statement because SQL
    // cannot bind an identifier as a parameter.
    qint64 count(const char* table) {
        return db.queue().read([&](Database& d) {
            return std::get<qint64>(d.scalar("SELECT COUNT(*) FROM " + Database::quoted(table)));
        });
    }

    // Saves under the first manuscript and returns the stored record, id included, so that callers
    // can compare it with fetched rows or change it and save it again.
    Foreshadowing hint(const QString& text, ForeshadowingStatus status, std::optional<qint64> payoff) {
        Foreshadowing h;
        h.manuscriptId = manuscript;
        h.setupSceneId = setupScene;
        h.payoffSceneId = payoff;
        h.hintText = text;
        h.status = status;
        return db.saveForeshadowing(h);
    }
};

// Keeps the order of the records, which is what the sorting tests compare.
template <class R>
QStringList namesOf(const QList<R>& records) {
    QStringList out;
    for (const R& r : records) out << r.name;
    return out;
}

// Tells checkSaveAndDelete whether saving replaces `updatedAt` or leaves the caller's value in
// place.
enum class Stamps { yes, no };
// Tells checkSaveAndDelete what saving a record does when its id is set but no such row exists:
// throw RecordNotFoundError, or insert the row under that id.
enum class UnknownId { fails, inserted };

// One save operation's pattern: a new record gets an id (and a fresh `updatedAt` when it stamps),
// saving it again updates that row, an id missing from the table either fails or is inserted under
// that id, and the delete removes the row and is silent the second time.
template <class R, class Save, class Delete>
void checkSaveAndDelete(PlanningStorage& t, R record, Save save, Delete remove, Stamps stamps,
                        UnknownId unknown) {
    // The helper runs for many record types, so the table name in the trace shows which one a
    // failure belongs to.
    SCOPED_TRACE(R::tableName);
    // Reads the row afresh, so the checks cover what was stored and not just what the save
    // returned.
    const auto stored = [&](qint64 id) {
        return t.db.queue().read([&](Database& d) { return fetchOne<R>(d, id); });
    };
    // Set before the first save so that both outcomes are visible: a stamping save moves past this
    // time, the others return exactly it.
    record.updatedAt = longAgo;
    const R first = save(record);
    // Has to be an assertion that stops the helper, since the id is dereferenced from here on. It
    // leaves only this call; the test goes on with the next record type.
    ASSERT_TRUE(first.id);
    EXPECT_EQ(first.createdAt, record.createdAt);
    if (stamps == Stamps::yes) {
        EXPECT_GT(first.updatedAt, longAgo);
    } else {
        EXPECT_EQ(first.updatedAt, longAgo);
    }
    // The returned record must equal the stored row in full, including the id and whichever
    // timestamp was kept.
    EXPECT_EQ(stored(*first.id), first);
    EXPECT_EQ(save(first).id, first.id);
    // One row after two saves proves the second was an update. This holds only if the table was
    // empty when the helper was called.
    EXPECT_EQ(t.count(R::tableName), 1);

    R stray = first;
    // The table holds a single row at this point, so an id 100 higher cannot exist yet.
    stray.id = *first.id + 100;
    if (unknown == UnknownId::fails) {
        EXPECT_THROW(save(stray), RecordNotFoundError);
        EXPECT_EQ(t.count(R::tableName), 1);
    } else {
        EXPECT_EQ(save(stray).id, stray.id);
        EXPECT_TRUE(stored(*stray.id));
        // Removes the extra row so that the final count of zero is about the first record alone.
        remove(*stray.id);
    }

    remove(*first.id);
    // Repeated on purpose: deleting an id that is already gone must not throw.
    remove(*first.id);
    EXPECT_FALSE(stored(*first.id));
    EXPECT_EQ(t.count(R::tableName), 0);
}

}  // namespace

TEST_F(PlanningStorage, EverySaveFollowsItsPatternAndEveryDeleteRemovesItsRow) {
    // Saved first because the Snowflake characters and scenes below need its id as their project.
    const SnowflakeProject project = db.saveSnowflakeProject(SnowflakeProject{});
    checkSaveAndDelete(
        *this, SnowflakeCharacter{.projectId = *project.id},
        [&](const SnowflakeCharacter& r) { return db.saveSnowflakeCharacter(r); },
        [&](qint64 id) { db.deleteSnowflakeCharacter(id); }, Stamps::yes, UnknownId::fails);
    checkSaveAndDelete(
        *this, SnowflakeScene{.projectId = *project.id},
        [&](const SnowflakeScene& r) { return db.saveSnowflakeScene(r); },
        [&](qint64 id) { db.deleteSnowflakeScene(id); }, Stamps::yes, UnknownId::fails);
    checkSaveAndDelete(
        *this, POVKnowledgeEntry{.manuscriptId = manuscript, .title = "Heir"},
        [&](const POVKnowledgeEntry& r) { return db.savePOVKnowledgeEntry(r); },
        [&](qint64 id) { db.deletePOVKnowledgeEntry(id); }, Stamps::yes, UnknownId::fails);
    checkSaveAndDelete(
        *this, Foreshadowing{.manuscriptId = manuscript, .setupSceneId = setupScene, .hintText = "A gun"},
        [&](const Foreshadowing& r) { return db.saveForeshadowing(r); },
        [&](qint64 id) { db.deleteForeshadowing(id); }, Stamps::yes, UnknownId::inserted);
    // The slash in the rule is escaped in the stored JSON, so the helper's comparison also checks
    // that it is unescaped on reading.
    checkSaveAndDelete(
        *this, MagicSystem{.manuscriptId = manuscript, .name = "Runes", .rules = {"a/b"}},
        [&](const MagicSystem& r) { return db.saveMagicSystem(r); },
        [&](qint64 id) { db.deleteMagicSystem(id); }, Stamps::yes, UnknownId::inserted);
    checkSaveAndDelete(
        *this, Deity{.manuscriptId = manuscript, .name = "Ash", .holySites = {3, 9}},
        [&](const Deity& r) { return db.saveDeity(r); }, [&](qint64 id) { db.deleteDeity(id); }, Stamps::yes,
        UnknownId::inserted);
    checkSaveAndDelete(
        *this,
        Faction{.manuscriptId = manuscript, .name = "Guild", .relationships = {{"b", "x"}, {"a", "y"}}},
        [&](const Faction& r) { return db.saveFaction(r); }, [&](qint64 id) { db.deleteFaction(id); },
        Stamps::yes, UnknownId::inserted);
    checkSaveAndDelete(
        *this, Creature{.manuscriptId = manuscript, .name = "Wyrm", .species = "Dragon"},
        [&](const Creature& r) { return db.saveCreature(r); }, [&](qint64 id) { db.deleteCreature(id); },
        Stamps::yes, UnknownId::inserted);
    // Technology, Starship and Planet keep the caller's `updatedAt`, unlike the types above, and
    // insert a record whose id is unknown.
    checkSaveAndDelete(
        *this, Technology{.manuscriptId = manuscript, .name = "Warp"},
        [&](const Technology& r) { return db.saveTechnology(r); },
        [&](qint64 id) { db.deleteTechnology(id); }, Stamps::no, UnknownId::inserted);
    checkSaveAndDelete(
        *this, Starship{.manuscriptId = manuscript, .name = "Nomad"},
        [&](const Starship& r) { return db.saveStarship(r); }, [&](qint64 id) { db.deleteStarship(id); },
        Stamps::no, UnknownId::inserted);
    checkSaveAndDelete(
        *this, Planet{.manuscriptId = manuscript, .name = "Kepler"},
        [&](const Planet& r) { return db.savePlanet(r); }, [&](qint64 id) { db.deletePlanet(id); },
        Stamps::no, UnknownId::inserted);
    // The project itself last: deleting it would have taken the characters and scenes along.
    EXPECT_GT(db.saveSnowflakeProject(project).updatedAt, longAgo);
    // An unknown project id is refused, and the count on the next line confirms that the failed
    // save left no second row.
    EXPECT_THROW(db.saveSnowflakeProject(SnowflakeProject{.id = *project.id + 100}), RecordNotFoundError);
    EXPECT_EQ(count("snowflake_projects"), 1);
}

TEST_F(PlanningStorage, ScienceFictionRecordsComeBackAsSaved) {
    Technology technology{.manuscriptId = manuscript, .name = "Warp drive", .description = "Folds space"};
    technology.techLevel = 9;
    // Deliberately unsorted: the ids must come back in the order given, not in numeric order.
    technology.relatedTechIds = {4, 2};
    technology.updatedAt = longAgo;
    Starship starship{.manuscriptId = manuscript, .name = "Nomad", .shipClass = "Frigate"};
    // 312.5 and 1.25 have exact binary forms, so comparing the records for equality involves no
    // rounding.
    starship.lengthMeters = 312.5;
    starship.cargoCapacityTons = 1e4;
    starship.ftlCapable = true;
    starship.armament = {"Rail/coil gun", "Torpedo"};
    starship.crewMemberIds = {7};
    Planet planet{.manuscriptId = manuscript, .name = "Kepler-22b", .planetType = "Ocean"};
    planet.gravity = 1.25;
    planet.atmosphereBreathable = true;
    // Above 4294967295, the largest unsigned 32-bit value, so a narrower integer anywhere on the
    // way would change it.
    planet.population = 9000000000LL;
    planet.moons = {"Io", "Europa"};
    planet.hazards = {"Storms"};

    // The returned records replace the originals because they carry the new ids, without which the
    // comparisons below would fail.
    technology = db.saveTechnology(technology);
    starship = db.saveStarship(starship);
    planet = db.savePlanet(planet);
    EXPECT_EQ(db.fetchTechnologies(manuscript), QList<Technology>{technology});
    EXPECT_EQ(db.fetchStarships(manuscript), QList<Starship>{starship});
    EXPECT_EQ(db.fetchPlanets(manuscript), QList<Planet>{planet});
    EXPECT_EQ(db.fetchTechnologies(manuscript).value(0).updatedAt, longAgo);
    EXPECT_TRUE(db.fetchPlanets(otherManuscript).isEmpty());
}

TEST_F(PlanningStorage, NamedFetchesListTheManuscriptsRowsInBinaryNameOrder) {
    const QStringList names = {"beta", "Zed", "alpha", "Alpha"};
    // Binary order compares character codes, so capitals precede small letters: Z (90) sorts
    // before a (97), which puts Zed ahead of alpha.
    const QStringList sorted = {"Alpha", "Zed", "alpha", "beta"};
    for (const QString& name : names + QStringList{"Elsewhere"}) {
        // Elsewhere goes to the other manuscript; if a fetch ignored the owner, it would turn up
        // between Alpha and Zed.
        const qint64 owner = name == "Elsewhere" ? otherManuscript : manuscript;
        db.saveMagicSystem({.manuscriptId = owner, .name = name});
        db.saveDeity({.manuscriptId = owner, .name = name});
        db.saveFaction({.manuscriptId = owner, .name = name});
        db.saveTechnology({.manuscriptId = owner, .name = name});
        db.saveStarship({.manuscriptId = owner, .name = name});
        db.savePlanet({.manuscriptId = owner, .name = name});
    }
    EXPECT_EQ(namesOf(db.fetchMagicSystems(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchDeities(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchFactions(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchTechnologies(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchStarships(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchPlanets(manuscript)), sorted);
    EXPECT_EQ(namesOf(db.fetchDeities(otherManuscript)), QStringList{"Elsewhere"});
}

// Threat runs from high to low and names break ties in binary order: mouse (9) leads, Zed and abe
// share 3 with the capital first, and Aardvark (1) is last despite its name.
TEST_F(PlanningStorage, CreaturesSortByThreatThenName) {
    const struct {
        const char* name;
        qint64 threat;
    } creatures[] = {{"abe", 3}, {"mouse", 9}, {"Zed", 3}, {"Aardvark", 1}};
    for (const auto& c : creatures)
        db.saveCreature({.manuscriptId = manuscript, .name = c.name, .threatLevel = c.threat});
    // With threat 10 this one would head the list if the fetch did not filter by manuscript.
    db.saveCreature({.manuscriptId = otherManuscript, .name = "Kraken", .threatLevel = 10});
    EXPECT_EQ(namesOf(db.fetchCreatures(manuscript)), (QStringList{"mouse", "Zed", "abe", "Aardvark"}));
}

TEST_F(PlanningStorage, OnlyAPlantedHintWithoutPayoffIsUnpaid) {
    const Foreshadowing open = hint("open", ForeshadowingStatus::planted, std::nullopt);
    const Foreshadowing answered = hint("answered", ForeshadowingStatus::planted, payoffScene);
    hint("paid", ForeshadowingStatus::paidOff, payoffScene);
    hint("dropped", ForeshadowingStatus::abandoned, std::nullopt);
    // hint() saves under the first manuscript, so the record is changed and saved again; its id is
    // set, which makes that an update that moves the row to the other manuscript.
    Foreshadowing elsewhere = hint("elsewhere", ForeshadowingStatus::planted, std::nullopt);
    elsewhere.manuscriptId = otherManuscript;
    db.saveForeshadowing(elsewhere);
    EXPECT_EQ(db.getUnpaidForeshadowing(manuscript), QList<Foreshadowing>{open});

    // Deleting the payoff scene leaves the planted hint unpaid again; the paid-off one stays out.
    db.writeTransaction(
        [&](Database& d) { d.execute("DELETE FROM \"scenes\" WHERE \"id\" = ?", {payoffScene}); });
    // Only membership matters here, so the texts are sorted before comparing and the test does not
    // depend on the fetch order.
    QStringList unpaid;
    for (const Foreshadowing& h : db.getUnpaidForeshadowing(manuscript)) unpaid << h.hintText;
    unpaid.sort();
    EXPECT_EQ(unpaid, (QStringList{answered.hintText, open.hintText}));
}

// Of two stamped in the same millisecond, the one stored later counts as the newer.
TEST_F(PlanningStorage, HintsComeNewestFirstAndKnowledgeOldestFirst) {
    const QDateTime t0(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());
    // Saved in the day order 1, 2, 0, 2 so that saving order and creation order differ. Sorting
    // hints by when they were saved would give "2 later", "0", "2", "1" instead of the expected
    // list.
    const std::pair<int, const char*> made[] = {{1, "1"}, {2, "2"}, {0, "0"}, {2, "2 later"}};
    for (const auto& [day, title] : made) {
        db.saveForeshadowing({.manuscriptId = manuscript,
                              .setupSceneId = setupScene,
                              .hintText = QString::fromLatin1(title),
                              .createdAt = t0.addDays(day)});
        db.savePOVKnowledgeEntry(
            {.manuscriptId = manuscript, .title = QString::fromLatin1(title), .createdAt = t0.addDays(day)});
    }
    QStringList hints, entries;
    for (const Foreshadowing& h : db.fetchForeshadowing(manuscript)) hints << h.hintText;
    for (const POVKnowledgeEntry& e : db.fetchPOVKnowledgeEntries(manuscript)) entries << e.title;
    EXPECT_EQ(hints, (QStringList{"2 later", "2", "1", "0"}));
    EXPECT_EQ(entries, (QStringList{"0", "1", "2", "2 later"}));
    EXPECT_TRUE(db.fetchForeshadowing(otherManuscript).isEmpty());
    EXPECT_TRUE(db.fetchPOVKnowledgeEntries(otherManuscript).isEmpty());
}

TEST_F(PlanningStorage, SnowflakeScenesFollowTheirOrderAndLosePovWithTheirCharacter) {
    const SnowflakeProject plan = db.saveSnowflakeProject({});
    const SnowflakeProject otherPlan = db.saveSnowflakeProject({.title = "Other"});
    const SnowflakeCharacter hero = db.saveSnowflakeCharacter({.projectId = *plan.id, .name = "Hero"});
    // Stored out of order, so a fetch that merely followed insertion would return 3, 1, 2.
    for (qint64 order : {3, 1, 2})
        db.saveSnowflakeScene({.projectId = *plan.id, .orderIndex = order, .povCharacterId = hero.id});
    // Index 0 would put this scene first if scenes of another project leaked into the fetch; the
    // character on the next line plays the same part for the character list.
    db.saveSnowflakeScene({.projectId = *otherPlan.id, .orderIndex = 0});
    db.saveSnowflakeCharacter({.projectId = *otherPlan.id});

    QList<qint64> orders;
    for (const SnowflakeScene& s : db.fetchSnowflakeScenes(*plan.id)) orders << s.orderIndex;
    EXPECT_EQ(orders, (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(db.fetchSnowflakeCharacters(*plan.id), QList<SnowflakeCharacter>{hero});

    db.deleteSnowflakeCharacter(*hero.id);
    // Fetched again because the reference is cleared in the database; scene records read earlier
    // would still hold the old id.
    for (const SnowflakeScene& s : db.fetchSnowflakeScenes(*plan.id)) EXPECT_FALSE(s.povCharacterId);
    EXPECT_EQ(db.fetchSnowflakeProjects().size(), 2);
}

TEST_F(PlanningStorage, ACharacterHasAtMostOneTraitsRow) {
    AICharacterTraits traits{.characterId = character, .ethicalConstraints = {"Obey/serve"}};
    // Goes through the generic insert inside a write transaction, and the id it returns is put
    // into `traits` so that the fetched row can be compared as a whole.
    traits.id = db.writeTransaction([&](Database& d) { return insert(d, traits); });
    EXPECT_EQ(db.queue().read([&](Database& d) { return fetchOne<AICharacterTraits>(d, *traits.id); }),
              traits);

    // Names the same character but a different `aiType`, so the refusal cannot be down to two
    // identical rows.
    AICharacterTraits second{.characterId = character, .aiType = "Hologram"};
    try {
        db.writeTransaction([&](Database& d) { insert(d, second); });
        // Reached only when the insert does not throw, which turns silent acceptance into a
        // failure.
        ADD_FAILURE() << "a second traits row was accepted";
    } catch (const SQLiteError& e) {
        // The extended code separates a uniqueness violation from other constraint errors, such as
        // a missing character, which would share the same primary code. That is why the exception
        // is caught and examined, not just expected.
        EXPECT_EQ(e.extendedCode(), SQLITE_CONSTRAINT_UNIQUE) << e.what();
    }
    EXPECT_EQ(count("ai_character_traits"), 1);
}
