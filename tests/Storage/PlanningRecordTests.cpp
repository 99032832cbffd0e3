/*
 * Feeds planning records damaged, missing or unusual column values and checks what decoding makes
 * of them, then pins the exact text their lists, maps and flags are stored as. A record is broken
 * down with toRow(), some columns are swapped for SQL expressions or left out, and the rest is
 * bound to a SELECT that names no table, so nothing has to be saved first. The decoded record
 * shows the fallback value, while a log capture held around the same read shows whether the column
 * was reported. Encoding is checked without the database, by looking a column up in the row that
 * toRow() returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Models/AICharacterTraits.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A column replaced by an SQL expression, or dropped from the row when `sql` is null.
struct Override {
    // Has to equal a name produced by toRow(); readBack compares the two exactly, and a name that
    // matches nothing leaves the row unchanged.
    const char* column;
    // Pasted into the statement as SQL, so text needs its own quotes: "'5'" would be text, while
    // "5" is an integer.
    const char* sql;
};

// Decodes the record's own row, with some columns replaced, through a plain SELECT.
template <class R>
R readBack(DatabaseManager& db, const R& record, std::initializer_list<Override> overrides = {}) {
    // Placeholders and arguments grow together, and an overridden column adds no argument, so the
    // bindings stay aligned. For columns a, b, c with b set to NULL the statement is SELECT ? AS
    // "a", NULL AS "b", ? AS "c" with two arguments.
    QStringList parts;
    std::vector<SqlValue> arguments;
    for (const ColumnValue& v : record.toRow()) {
        const Override* o = std::find_if(overrides.begin(), overrides.end(),
                                         [&](const Override& x) { return qstrcmp(x.column, v.name) == 0; });
        const QString name = Database::quoted(QString::fromLatin1(v.name));
        if (o == overrides.end()) {
            parts << "? AS " + name;
            arguments.push_back(v.value);
        } else if (o->sql) {
            // A null `sql` reaches neither branch, so the column is absent from the result, which
            // is a different case from a column that is present and holds NULL.
            parts << QString::fromLatin1(o->sql) + " AS " + name;
        }
    }
    return db.queue().read([&](Database& d) {
        // value(0) yields a default-constructed record when the row was left out, so damage to a
        // key column can be read back without indexing into an empty list.
        return Persistence::fetchRows<R>(d, "SELECT " + parts.join(", "), arguments).value(0);
    });
}

// A damaged column no longer hides its record: it reads as the field's default, or, for a key, the
// row is left out; either way the log names the column.
template <class R>
void expectDamageNoted(DatabaseManager& db, const R& record, Override damage) {
    // The capture has to exist before the read, because the message is logged while the row is
    // being decoded. The decoded record itself is ignored here.
    LogCapture log;
    readBack(db, record, {damage});
    // The surrounding quotes are part of the search, so looking for "name" is not satisfied by a
    // longer column name that merely contains it.
    EXPECT_TRUE(log.contains(u'"' + QString::fromLatin1(damage.column) + u'"'))
        << damage.column << " = " << (damage.sql ? damage.sql : "(missing)");
}

SqlValue storedValue(const RowValues& row, const char* column) {
    for (const ColumnValue& v : row)
        if (qstrcmp(v.name, column) == 0) return v.value;
    // The failure is recorded explicitly because the empty value returned next equals SqlValue();
    // without it, a misspelt column would pass wherever SqlValue() is the expected result.
    ADD_FAILURE() << "no column " << column;
    return {};
}

// GoogleTest builds a new fixture for each test. `db` refers into `lib`, so `lib` has to stay
// declared first.
struct PlanningRecords : ::testing::Test {
    TempLibrary lib{DatabaseMigrator()};
    DatabaseManager& db = lib.db();
};

}  // namespace

TEST_F(PlanningRecords, KnowledgeEntryReadsDamagedColumnsWithFallbacks) {
    POVKnowledgeEntry entry;
    entry.id = 3;
    entry.manuscriptId = 1;
    entry.title = "The heir lives";
    entry.notes = "note";
    entry.knownByCharacterIds = {4, 9};
    entry.unknownToCharacterIds = {7};
    entry.category = KnowledgeCategory::clue;
    // The intact row must round-trip first; otherwise the differences below could not be put down
    // to the overrides.
    EXPECT_EQ(readBack(db, entry), entry);

    // Category text is matched with its case, so 'Secret' is found and 'secret' falls back to
    // other. The entry itself holds clue, which shows that the fallback does not come from the
    // original value.
    const struct {
        const char* sql;
        KnowledgeCategory category;
    } categories[] = {{"'Secret'", KnowledgeCategory::secret},
                      {"'secret'", KnowledgeCategory::other},
                      {"''", KnowledgeCategory::other},
                      {"NULL", KnowledgeCategory::other},
                      {nullptr, KnowledgeCategory::other}};
    for (const auto& c : categories)
        EXPECT_EQ(readBack(db, entry, {{"category", c.sql}}).category, c.category)
            << (c.sql ? c.sql : "missing");

    // The cast gives both list elements the same type, which the braced range needs in order to be
    // deduced.
    for (const char* sql : {"NULL", static_cast<const char*>(nullptr)})
        EXPECT_EQ(readBack(db, entry, {{"notes", sql}}).notes, "");

    // A list is accepted whole or not at all: [4,"a"] gives an empty list, not {4}. Valid JSON of
    // another shape, such as null, an object or a bare number, also ends up empty, and [9,4] keeps
    // its order.
    const struct {
        const char* sql;
        QList<qint64> ids;
    } lists[] = {{"'[9,4]'", {9, 4}}, {"'null'", {}}, {"''", {}},   {"'4, 9'", {}}, {"'[4,\"a\"]'", {}},
                 {"'{\"a\":1}'", {}}, {"5", {}},      {"NULL", {}}, {nullptr, {}}};
    for (const auto& c : lists) {
        const POVKnowledgeEntry back = readBack(db, entry, {{"known_by_character_ids", c.sql}});
        EXPECT_EQ(back.knownByCharacterIds, c.ids) << (c.sql ? c.sql : "missing");
        // Damage to one list must not spill over into its neighbour.
        EXPECT_EQ(back.unknownToCharacterIds, QList<qint64>{7});
    }

    expectDamageNoted(db, entry, {"title", "NULL"});
    expectDamageNoted(db, entry, {"manuscript_id", nullptr});
}

TEST_F(PlanningRecords, ScienceFictionAndTraitListsFallBackOnlyForUnparsableText) {
    Planet planet;
    planet.manuscriptId = 1;
    planet.name = "Kepler";
    planet.moons = {"Io"};
    planet.hazards = {"Radiation"};
    // Comma-separated text is not split into items: 'Io, Europa' is no JSON, so the moons come
    // back empty while the other fields survive.
    const Planet commaMoons = readBack(db, planet, {{"moons", "'Io, Europa'"}});
    EXPECT_TRUE(commaMoons.moons.isEmpty());
    EXPECT_EQ(commaMoons.hazards, QStringList{"Radiation"});
    EXPECT_EQ(commaMoons.name, "Kepler");
    expectDamageNoted(db, planet, {"hazards", "NULL"});
    expectDamageNoted(db, planet, {"notable_locations", nullptr});

    Technology technology;
    technology.relatedTechIds = {2};
    // Ids must be JSON numbers; the string "2" is not converted to 2.
    EXPECT_TRUE(readBack(db, technology, {{"related_tech_ids", "'[\"2\"]'"}}).relatedTechIds.isEmpty());
    expectDamageNoted(db, technology, {"related_tech_ids", "NULL"});

    Starship starship;
    starship.armament = {"Railgun"};
    starship.crewMemberIds = {5};
    // Item types are checked in both directions: numbers are refused in a text list, and 5.5 is
    // refused as an id instead of being rounded.
    const Starship numbers =
        readBack(db, starship, {{"armament", "'[1,2]'"}, {"crew_member_ids", "'[5.5]'"}});
    EXPECT_TRUE(numbers.armament.isEmpty());
    EXPECT_TRUE(numbers.crewMemberIds.isEmpty());
    expectDamageNoted(db, starship, {"crew_member_ids", "NULL"});

    AICharacterTraits traits;
    traits.ethicalConstraints = {"Obey"};
    traits.weaknesses = {"EMP"};
    // The activation date is plain text, so a date from an invented calendar has to survive
    // unchanged.
    traits.activationDate = "3rd of Frostmonth, Year of the Wyrm";
    EXPECT_EQ(readBack(db, traits), traits);
    for (const char* damaged : {"'Never harm a human.'", "'[1,2]'"}) {
        const AICharacterTraits back = readBack(db, traits, {{"ethical_constraints", damaged}});
        EXPECT_TRUE(back.ethicalConstraints.isEmpty()) << damaged;
        EXPECT_EQ(back.weaknesses, QStringList{"EMP"});
    }
    expectDamageNoted(db, traits, {"weaknesses", "NULL"});
}

TEST_F(PlanningRecords, DamagedColumnsOfStrictRecordsAreNoted) {
    MagicSystem magic;
    expectDamageNoted(db, magic, {"rules", "'Blood for power'"});
    expectDamageNoted(db, magic, {"name", "NULL"});
    Deity deity;
    expectDamageNoted(db, deity, {"holy_sites", "'[\"temple\"]'"});
    Faction faction;
    // An empty array is valid JSON, but relationships are stored as an object, so the wrong shape
    // counts as damage.
    expectDamageNoted(db, faction, {"relationships", "'[]'"});
    Creature creature;
    expectDamageNoted(db, creature, {"habitat_ids", "'forest'"});
    expectDamageNoted(db, creature, {"threat_level", "NULL"});
    SnowflakeCharacter character;
    expectDamageNoted(db, character, {"role", "NULL"});
    Foreshadowing hint;
    // Neither the display name nor the enumerator's spelling is the stored form, which is
    // paid_off.
    for (const char* status : {"'Paid Off'", "'paidOff'"}) expectDamageNoted(db, hint, {"status", status});

    // NULL is a legitimate value for an optional reference and reads as no scene.
    const Foreshadowing paid = readBack(db, hint, {{"status", "'paid_off'"}, {"payoff_scene_id", "NULL"}});
    EXPECT_EQ(paid.status, ForeshadowingStatus::paidOff);
    EXPECT_EQ(displayName(paid.status), "Paid Off");
    EXPECT_FALSE(paid.payoffSceneId);
    SnowflakeScene scene;
    EXPECT_FALSE(readBack(db, scene, {{"pov_character_id", nullptr}}).povCharacterId);
}

TEST_F(PlanningRecords, ChoiceFieldsAreFreeTextReadBackUnchanged) {
    Deity deity;
    EXPECT_FALSE(fromRaw<Deity::AlignmentType>(deity.alignment));  // its starting "Neutral" is no case
    EXPECT_EQ(fromRaw<Deity::AlignmentType>(u"True Neutral"), Deity::AlignmentType::trueNeutral);
    Faction faction;
    EXPECT_EQ(fromRaw<Faction::FactionTypeEnum>(u"Military Force"), Faction::FactionTypeEnum::military);
    Creature creature;
    EXPECT_EQ(fromRaw<Creature::IntelligenceLevel>(creature.intelligenceLevel),
              Creature::IntelligenceLevel::animal);
    EXPECT_EQ(fromRaw<Creature::SizeCategory>(creature.sizeCategory), Creature::SizeCategory::medium);
    EXPECT_EQ(fromRaw<Foreshadowing::Category>(u"Chekhov's Gun"), Foreshadowing::Category::chekovsGun);

    // These values match no case through differing capitals, shortened text, an unknown word or
    // emptiness, yet each must be read back as written, since the fields hold text and not an
    // enum.
    deity.alignment = "lawful good";
    faction.factionType = "Military";
    creature.intelligenceLevel = "Godlike";
    creature.sizeCategory = "";
    Foreshadowing hint;
    hint.category = "general";
    EXPECT_FALSE(fromRaw<Deity::AlignmentType>(deity.alignment));
    EXPECT_FALSE(fromRaw<Faction::FactionTypeEnum>(faction.factionType));
    EXPECT_FALSE(fromRaw<Foreshadowing::Category>(hint.category));
    EXPECT_EQ(readBack(db, deity).alignment, "lawful good");
    EXPECT_EQ(readBack(db, faction).factionType, "Military");
    EXPECT_EQ(readBack(db, creature), creature);
    EXPECT_EQ(readBack(db, hint).category, "general");

    // The counts and last elements pin the case lists, so adding or reordering cases means
    // updating these lines.
    EXPECT_EQ(allCases<Deity::AlignmentType>().size(), 9);
    EXPECT_EQ(allCases<Faction::FactionTypeEnum>().size(), 10);
    EXPECT_EQ(allCases<Creature::SizeCategory>().last(), Creature::SizeCategory::gargantuan);
    EXPECT_EQ(allCases<Foreshadowing::Category>().last(), Foreshadowing::Category::general);
    EXPECT_EQ(toRaw(ForeshadowingStatus::paidOff), "paid_off");
    EXPECT_EQ(color(ForeshadowingStatus::abandoned), "gray");
    EXPECT_EQ(icon(KnowledgeCategory::misdirection), "arrow.triangle.2.circlepath");
    EXPECT_EQ(color(KnowledgeCategory::other), "#10B981");
}

TEST_F(PlanningRecords, ListsAndMapsAreWrittenAsCompactJson) {
    Faction faction;
    EXPECT_EQ(storedValue(faction.toRow(), "relationships"), SqlValue(QString("{}")));
    EXPECT_EQ(storedValue(faction.toRow(), "leader_ids"), SqlValue(QString("[]")));
    // Inserted as b then a but expected as a then b: the keys are written in sorted order, and the
    // slash is escaped as \/.
    faction.relationships.insert("b", "war");
    faction.relationships.insert("a", "trade/alliance");
    EXPECT_EQ(storedValue(faction.toRow(), "relationships"),
              SqlValue(QString(R"({"a":"trade\/alliance","b":"war"})")));
    EXPECT_EQ(readBack(db, faction).relationships, faction.relationships);

    Deity deity;
    deity.holySites = {3, 9};
    EXPECT_EQ(storedValue(deity.toRow(), "holy_sites"), SqlValue(QString("[3,9]")));

    Starship starship;
    EXPECT_EQ(storedValue(starship.toRow(), "armament"), SqlValue(QString("[]")));
    starship.armament = {"laser/maser"};
    starship.ftlCapable = true;
    EXPECT_EQ(storedValue(starship.toRow(), "armament"), SqlValue(QString(R"(["laser\/maser"])")));
    EXPECT_EQ(storedValue(starship.toRow(), "ftl_capable"), SqlValue(qint64(1)));
    EXPECT_EQ(readBack(db, starship).armament, starship.armament);
    Planet planet;
    EXPECT_EQ(storedValue(planet.toRow(), "atmosphere_breathable"), SqlValue(qint64(0)));

    POVKnowledgeEntry entry;
    EXPECT_EQ(storedValue(entry.toRow(), "known_by_character_ids"), SqlValue(QString("[]")));
    // An unset optional is stored as an empty SqlValue, unlike an empty list, which is stored as
    // the text [].
    EXPECT_EQ(storedValue(entry.toRow(), "scene_id"), SqlValue());
}
