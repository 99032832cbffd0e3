/*
 * Checks the world-building side of the view model by comparing its published lists, log lines,
 * errors and signals with the rows in the database. A table of cases drives creation for seven
 * genre kinds through one loop. A typed suite then repeats the update, delete and failure tests
 * for the four fantasy kinds, reaching their differently named methods through a traits struct.
 * Plain tests cover world entries, which need no selected manuscript. Failures are provoked by
 * triggers that refuse writes, or by removing a row behind the view model's back.
 */
#include <QSignalSpy>
#include <functional>

#include "StoryBibleFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class WorldBuilding : public StoryBible {
  protected:
    // The query has no WHERE, so the answer means something just when the table holds a single
    // row; the caller asserts that count first.
    qint64 onlyId(const char* table) {
        return db.queue().read([&](Database& d) {
            return std::get<qint64>(
                d.scalar(QStringLiteral(R"(SELECT "id" FROM "%1")").arg(QLatin1String(table))));
        });
    }
};

// A published list as "id name" lines.
template <class R>
std::function<QStringList(const ContentViewModel&)> listing(const QList<R>& (WorldArea::*list)() const) {
    // The returned function reads the list when it is called, so the same one serves before and
    // after a reload. It also hides the record type, which lets kinds with different types share
    // one case table. A record with id 3 named Orun gives "3 Orun"; one without an id would show
    // as -1.
    return [list](const ContentViewModel& vm) {
        QStringList lines;
        for (const R& r : (vm.world().*list)())
            lines.append(QString::number(r.id.value_or(-1)) + u' ' + r.name);
        return lines;
    };
}

// One kind of genre record: how to create it, how to read its published list, and what a new row
// must hold. createdLine contains an emoji as UTF-8 bytes and has to be decoded with fromUtf8
// before it is compared.
struct GenreCase {
    const char* table;
    const char* createdLine;
    std::function<void(ContentViewModel&)> create;
    std::function<QStringList(const ContentViewModel&)> listed;
    StoredCells stored;  // besides the manuscript and the timestamps
    bool stampedOnSave;  // the fantasy saves stamp updated_at; the science-fiction ones keep it
};

// Expected cells are written as SQL literals: text carries its own single quotes, '[]' and '{}'
// are empty JSON stored as text, and 0.0 is distinct from the integer 0. The defaults are not
// uniformly blank: a planet starts with gravity 1.0 and a 24.0 hour day, a creature with threat
// level 5. The spaces around the starship's designation are deliberate input and are expected back
// untrimmed. A changed default in a record type has to be changed here as well.
const GenreCase kGenreCases[] = {
    {"magic_systems",
     "✅ Created magic system: Leyfire",
     [](ContentViewModel& vm) { vm.world().createMagicSystem("Leyfire", "Drawn from ley lines"); },
     listing(&WorldArea::magicSystems),
     {{"name", "'Leyfire'"},
      {"description", "'Drawn from ley lines'"},
      {"source", "''"},
      {"cost", "''"},
      {"limitations", "''"},
      {"visual_effects", "''"},
      {"cultural_perception", "''"},
      {"rules", "'[]'"}},
     true},
    {"deities",
     "✅ Created deity: Orun",
     [](ContentViewModel& vm) { vm.world().createDeity("Orun", "the Smith"); },
     listing(&WorldArea::deities),
     {{"name", "'Orun'"},
      {"title", "'the Smith'"},
      {"domain", "''"},
      {"description", "''"},
      {"myths", "''"},
      {"powers", "''"},
      {"appearance", "''"},
      {"alignment", "'Neutral'"},
      {"symbols", "'[]'"},
      {"holy_sites", "'[]'"},
      {"followers", "'[]'"}},
     true},
    {"factions",
     "✅ Created faction: Iron Hand",
     [](ContentViewModel& vm) { vm.world().createFaction("Iron Hand", "Guild"); },
     listing(&WorldArea::factions),
     {{"name", "'Iron Hand'"},
      {"faction_type", "'Guild'"},
      {"description", "''"},
      {"government_type", "''"},
      {"resources", "''"},
      {"goals", "''"},
      {"secrets", "''"},
      {"leader_ids", "'[]'"},
      {"territory_ids", "'[]'"},
      {"symbols", "'[]'"},
      {"military_strength", "5"},
      {"wealth_level", "5"},
      {"relationships", "'{}'"}},
     true},
    {"creatures",
     "✅ Created creature: Marsh Wyrm",
     [](ContentViewModel& vm) { vm.world().createCreature("Marsh Wyrm", "Wyrm"); },
     listing(&WorldArea::creatures),
     {{"name", "'Marsh Wyrm'"},
      {"species", "'Wyrm'"},
      {"description", "''"},
      {"behavior", "''"},
      {"diet", "''"},
      {"lifespan", "''"},
      {"appearance", "''"},
      {"habitat_ids", "'[]'"},
      {"abilities", "'[]'"},
      {"weaknesses", "'[]'"},
      {"intelligence_level", "'Animal'"},
      {"threat_level", "5"},
      {"size_category", "'Medium'"}},
     true},
    {"technologies",
     "✅ Created technology: Fold Drive",
     [](ContentViewModel& vm) { vm.world().createTechnology("Fold Drive", "Propulsion"); },
     listing(&WorldArea::technologies),
     {{"name", "'Fold Drive'"},
      {"category", "'Propulsion'"},
      {"description", "''"},
      {"scientific_principle", "''"},
      {"limitations", "''"},
      {"energy_requirements", "''"},
      {"side_effects", "''"},
      {"inventor", "''"},
      {"year_invented", "''"},
      {"tech_level", "5"},
      {"availability", "'Common'"},
      {"related_tech_ids", "'[]'"}},
     false},
    {"starships",
     "✅ Created starship: Kestrel",
     [](ContentViewModel& vm) { vm.world().createStarship("Kestrel", "Frigate", " NCC-1701 "); },
     listing(&WorldArea::starships),
     {{"name", "'Kestrel'"},
      {"ship_class", "'Frigate'"},
      {"designation", "' NCC-1701 '"},
      {"description", "''"},
      {"max_speed", "''"},
      {"ftl_type", "''"},
      {"current_location", "''"},
      {"affiliation", "''"},
      {"length_meters", "0.0"},
      {"crew_capacity", "0"},
      {"passenger_capacity", "0"},
      {"cargo_capacity_tons", "0.0"},
      {"ftl_capable", "0"},
      {"armament", "'[]'"},
      {"defensive_systems", "'[]'"},
      {"special_features", "'[]'"},
      {"crew_member_ids", "'[]'"},
      {"status", "'Active'"}},
     false},
    {"planets",
     "✅ Created planet: Tessaly",
     [](ContentViewModel& vm) { vm.world().createPlanet("Tessaly", "Ocean World", "Kepler-22"); },
     listing(&WorldArea::planets),
     {{"name", "'Tessaly'"},
      {"planet_type", "'Ocean World'"},
      {"system_name", "'Kepler-22'"},
      {"description", "''"},
      {"atmosphere", "''"},
      {"temperature_range", "''"},
      {"dominant_species", "''"},
      {"government_type", "''"},
      {"affiliation", "''"},
      {"coordinates", "''"},
      {"diameter_km", "0.0"},
      {"gravity", "1.0"},
      {"atmosphere_breathable", "0"},
      {"day_length_hours", "24.0"},
      {"year_length_days", "365.0"},
      {"moons", "'[]'"},
      {"resources", "'[]'"},
      {"hazards", "'[]'"},
      {"notable_locations", "'[]'"},
      {"population", "0"},
      {"tech_level", "5"}},
     false},
};

}  // namespace

// Each kind goes through three rounds: no manuscript selected, a selected manuscript that has no
// id, and a stored one. The first two must leave no trace at all, neither row, signal nor log
// line.
TEST_F(WorldBuilding, GenreRecordsNeedAStoredManuscriptAndStartWithTheirDefaults) {
    const Manuscript book = manuscript("Book");
    for (const GenreCase& c : kGenreCases) {
        SCOPED_TRACE(c.table);
        for (const std::optional<Manuscript>& missing :
             {std::optional<Manuscript>(), std::optional(Manuscript())}) {
            // The selection comes before the spies and the log are made, so nothing it announces
            // is counted against the create that follows.
            Internals::setSelectedManuscript(vm, missing);
            LogCapture log;
            QSignalSpy spy(&vm, &ContentViewModel::changed);
            QSignalSpy worldSpy(&vm.world(), &WorldArea::changed);
            c.create(vm);
            EXPECT_EQ(count(c.table), 0);
            EXPECT_TRUE(spy.isEmpty());
            EXPECT_TRUE(worldSpy.isEmpty());
            EXPECT_TRUE(log.lines.isEmpty());
        }

        Internals::setSelectedManuscript(vm, book);
        LogCapture log;
        c.create(vm);
        ASSERT_EQ(count(c.table), 1);
        const qint64 id = onlyId(c.table);
        // Kept as plain text so that it can be compared with the list after the reload at the end
        // of the round.
        const QStringList listed = c.listed(vm);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_TRUE(listed[0].startsWith(QString::number(id) + u' '));
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.createdLine)});

        // These cells depend on the run and so cannot stand in the static table. updated_at is
        // expected to match the clock just for kinds whose save keeps the view model's value; a
        // save that stamps its own time leaves no fixed value to compare with.
        StoredCells expected = c.stored;
        expected.push_back({"manuscript_id", QString::number(*book.id)});
        expected.push_back({"created_at", clockText});
        if (!c.stampedOnSave) expected.push_back({"updated_at", clockText});
        expectStored(c.table, id, expected);

        // What the create listed is what a reload of the manuscript's lists reads.
        vm.selectManuscript(book);
        EXPECT_EQ(c.listed(vm), listed);
    }
}

// Update and delete of the fantasy kinds, which share one road.
template <class R>
struct Fantasy;
// Maps a record type to its WorldArea methods, so a typed test can be written once. The WorldArea
// entries are member pointers and are called as (vm.world().*Kind::update)(record), while setList
// is called directly with the view model as its first argument. words is the kind as it reads in
// log lines, "magic system" with a space, and not the table name.
#define QUILLORY_FANTASY_KIND(Type, kindWords, getter, setter, creator, updater, deleter) \
    template <>                                                                           \
    struct Fantasy<Type> {                                                                \
        static constexpr const char* words = kindWords;                                   \
        static constexpr auto list = &WorldArea::getter;                                  \
        static constexpr auto setList = &Internals::setter;                               \
        static constexpr auto create = &WorldArea::creator;                               \
        static constexpr auto update = &WorldArea::updater;                               \
        static constexpr auto remove = &WorldArea::deleter;                               \
    };
// A further kind needs an entry here and a place in FantasyKinds; without the entry, Fantasy is an
// incomplete type and the suite does not compile.
QUILLORY_FANTASY_KIND(MagicSystem, "magic system", magicSystems, setMagicSystems, createMagicSystem,
                      updateMagicSystem, deleteMagicSystem)
QUILLORY_FANTASY_KIND(Deity, "deity", deities, setDeities, createDeity, updateDeity, deleteDeity)
QUILLORY_FANTASY_KIND(Faction, "faction", factions, setFactions, createFaction, updateFaction, deleteFaction)
QUILLORY_FANTASY_KIND(Creature, "creature", creatures, setCreatures, createCreature, updateCreature,
                      deleteCreature)
#undef QUILLORY_FANTASY_KIND

template <class R>
class FantasyRecords : public WorldBuilding {
  protected:
    using Kind = Fantasy<R>;
    // Refers to the live list, so its contents follow later operations. A test that needs the
    // earlier state has to copy it.
    const QList<R>& listed() { return (vm.world().*Kind::list)(); }
    // Two records of the selected manuscript, as listed.
    std::pair<R, R> createTwo() {
        // Creates do nothing without a stored manuscript, so the selection must come first.
        Internals::setSelectedManuscript(vm, manuscript("Book"));
        (vm.world().*Kind::create)("One", "");
        (vm.world().*Kind::create)("Two", "");
        // A fatal ASSERT cannot be used in a function that returns a value. value() makes up for
        // it: with too few records it returns a default one where operator[] would be out of
        // range.
        EXPECT_EQ(listed().size(), 2);
        return {listed().value(0), listed().value(1)};
    }
    QString storedName(const R& record) {
        return db.queue().read([&](Database& d) {
            return std::get<QString>(d.scalar(
                QStringLiteral(R"(SELECT "name" FROM "%1" WHERE "id" = ?)").arg(QLatin1String(R::tableName)),
                {*record.id}));
        });
    }
};
using FantasyKinds = ::testing::Types<MagicSystem, Deity, Faction, Creature>;
// Runs each typed test once per kind. The fixture is a dependent base class in those tests, which
// is why inherited members are reached through this->.
TYPED_TEST_SUITE(FantasyRecords, FantasyKinds);

TYPED_TEST(FantasyRecords, UpdatesReplaceInPlaceAndDeletesRemoveEveryCopy) {
    using Kind = typename TestFixture::Kind;
    ContentViewModel& vm = this->vm;
    auto [one, two] = this->createTwo();
    // Started after createTwo(), so the "Created" lines are not captured. The final check then
    // shows that successful updates and deletes log nothing.
    LogCapture log;

    two.name = "Renamed";
    (vm.world().*Kind::update)(two);
    ASSERT_EQ(this->listed().size(), 2);
    EXPECT_EQ(this->listed()[0], one);
    // Name and id are compared separately, not the whole record, because the save stamps a new
    // updated_at that the local copy lacks.
    EXPECT_EQ(this->listed()[1].name, "Renamed");
    EXPECT_EQ(this->listed()[1].id, two.id);

    // Stored but not listed: the list stays as it is.
    Kind::setList(vm, {two});
    // With the list cut down to two, updating one must still write its row but must not append it:
    // the stored name becomes "Quiet" while the list keeps its single entry.
    one.name = "Quiet";
    (vm.world().*Kind::update)(one);
    EXPECT_EQ(this->storedName(one), "Quiet");
    EXPECT_EQ(this->listed().size(), 1);
    EXPECT_EQ(this->listed()[0].name, "Renamed");

    // Lists the same record twice to show that a delete drops all entries with its id: [one, two,
    // one] becomes [two], and the table goes from two rows to one.
    Kind::setList(vm, {one, two, one});
    {
        // A default record has no id, so deleting it must change nothing and announce nothing. The
        // block ends the spies before the real delete.
        QSignalSpy spy(&vm, &ContentViewModel::changed);
        QSignalSpy worldSpy(&vm.world(), &WorldArea::changed);
        (vm.world().*Kind::remove)(TypeParam{});
        EXPECT_TRUE(spy.isEmpty());
        EXPECT_TRUE(worldSpy.isEmpty());
    }
    (vm.world().*Kind::remove)(one);
    ASSERT_EQ(this->listed().size(), 1);
    EXPECT_EQ(this->listed()[0].id, two.id);
    EXPECT_EQ(this->count(TypeParam::tableName), 1);
    EXPECT_TRUE(log.lines.isEmpty());
}

// Refuses writes once both records exist, then tries each operation. The published list must match
// the stored rows afterwards, so a change to it may not survive a failed write.
TYPED_TEST(FantasyRecords, FailedWritesSetErrorLogTheirLineAndKeepTheList) {
    using Kind = typename TestFixture::Kind;
    ContentViewModel& vm = this->vm;
    const auto [one, two] = this->createTwo();
    // A copy, not a reference, as the comparison below would otherwise check the list against
    // itself.
    const QList<TypeParam> before = this->listed();
    this->refuseWrites(TypeParam::tableName);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"create", [&] { (vm.world().*Kind::create)("Three", ""); }},
        {"update", [&] { (vm.world().*Kind::update)(two); }},
        {"delete", [&] { (vm.world().*Kind::remove)(one); }},
    };
    for (const auto& [verb, run] : cases) {
        SCOPED_TRACE(verb);
        // Clears the error left by the previous case, so the assertion below proves that this
        // operation set one.
        Internals::setError(vm, {});
        LogCapture log;
        run();
        ASSERT_TRUE(vm.error());
        // The whole log is compared, so a second line would fail too. For a failed create of a
        // deity the line is "❌ Failed to create deity: " followed by the error's text.
        EXPECT_EQ(
            log.lines,
            QStringList{
                QStringLiteral("❌ Failed to %1 %2: ").arg(QLatin1String(verb), QLatin1String(Kind::words)) +
                errorText(vm.error())});
        EXPECT_EQ(this->listed(), before);
    }
    EXPECT_EQ(this->count(TypeParam::tableName), 2);
}

// No manuscript is selected here, yet the creates succeed. Each definition is "New " plus the
// category's wording, which can differ from the enumerator: species gives "New Species/Race" and
// history gives "New History/Timeline".
TEST_F(WorldBuilding, WorldEntriesAreDefinedByTheirCategoryWithoutAManuscript) {
    const std::pair<WorldCategory, const char*> cases[] = {
        {WorldCategory::species, "'New Species/Race'"},
        {WorldCategory::other, "'New Other'"},
        {WorldCategory::magicSystem, "'New Magic System'"},
        {WorldCategory::history, "'New History/Timeline'"},
    };
    LogCapture log;
    for (const auto& [category, definition] : cases) {
        SCOPED_TRACE(definition);
        vm.world().createNewWorldItem("Lore", category);
        // New entries are expected at the end of the list. The reference points into that list, so
        // it is used before the next create can change it.
        const WorldItem& made = vm.world().worldItems().last();
        ASSERT_TRUE(made.id);
        expectStored("world_items", *made.id,
                     {{"name", "'Lore'"},
                      {"category", quoted(toRaw(category))},
                      {"definition", definition},
                      {"content", "''"},
                      {"tags", "'[]'"},
                      {"related_items", "'[]'"},
                      {"created_at", clockText}});
    }
    // Compares order as well as content: the entries added one by one must equal what a fresh read
    // of the table returns.
    EXPECT_EQ(vm.world().worldItems(), db.getAllWorldItems());
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(WorldBuilding, WorldEntryUpdatesReplaceAndDeletesRemoveTheEntry) {
    vm.world().createNewWorldItem("Tides", WorldCategory::history);
    vm.world().createNewWorldItem("Salt Guild", WorldCategory::faction);
    // A copy, so editing its content leaves the published list alone until the update replaces the
    // entry.
    WorldItem guild = vm.world().worldItems()[1];
    guild.content = "They own the harbour.";
    vm.world().updateWorldItem(guild);
    EXPECT_EQ(vm.world().worldItems()[1].content, "They own the harbour.");
    EXPECT_EQ(vm.world().worldItems(), db.getAllWorldItems());

    vm.world().deleteWorldItem(vm.world().worldItems()[0]);
    EXPECT_EQ(vm.world().worldItems(), db.getAllWorldItems());
    ASSERT_EQ(vm.world().worldItems().size(), 1);
    EXPECT_EQ(vm.world().worldItems()[0].name, "Salt Guild");
}

// The row is altered behind the view model's back, so the listed entry still says history while
// the row says 'Lore'. Saving the whole listed record would overwrite that category and the
// unreadable tags; finding both intact after each save shows that just definition and content were
// written.
TEST_F(WorldBuilding, AnEntrysTextSaveWritesItsTwoTextsOnlyAndAGoneRowIsAFailure) {
    vm.world().createNewWorldItem("Tides", WorldCategory::history);
    const WorldItem listed = vm.world().worldItems()[0];
    // Written by another build: a category and tags this one cannot read.
    execute(QStringLiteral(R"(UPDATE "world_items" SET "category" = 'Lore', "tags" = 'not json')"));
    // Covers both texts being blank in turn, and spaces and a trailing newline that must be stored
    // as given. The second round also shows that an empty definition replaces "  d  " and is not
    // taken as "leave unchanged".
    const std::pair<QString, QString> texts[] = {{"  d  ", ""}, {"", "**kept** \n"}};
    for (const auto& [definition, content] : texts) {
        const std::optional<WorldItem> stored = vm.world().updateWorldItemText(listed, definition, content);
        ASSERT_TRUE(stored);
        expectStored("world_items", *listed.id,
                     {{"name", "'Tides'"},
                      {"category", "'Lore'"},
                      {"definition", quoted(definition)},
                      {"content", quoted(content)},
                      {"tags", "'not json'"},
                      {"related_items", "'[]'"},
                      {"created_at", clockText}});
        EXPECT_EQ(stored->definition, definition);
        EXPECT_EQ(vm.world().worldItems(), QList<WorldItem>{*stored});
    }

    // With the row gone, the update has nothing to match. That must count as a failure with an
    // empty result, an error and a log line; the entry is not inserted again, and the list keeps
    // it.
    execute(QStringLiteral(R"(DELETE FROM "world_items")"));
    const QList<WorldItem> before = vm.world().worldItems();
    LogCapture log;
    EXPECT_FALSE(vm.world().updateWorldItemText(listed, "x", "y"));
    ASSERT_TRUE(vm.error());
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to update world item: " + errorText(vm.error())});
    EXPECT_EQ(count("world_items"), 0);
    EXPECT_EQ(vm.world().worldItems(), before);
}

// Creates and updates that fail report through the error and the log alone, whereas a failed
// delete also raises an alert. In all three cases the list stays as it was.
TEST_F(WorldBuilding, AFailedWorldEntryWriteIsReportedAndABlockedDeleteKeepsTheEntry) {
    vm.world().createNewWorldItem("Tides", WorldCategory::history);
    const QList<WorldItem> before = vm.world().worldItems();
    refuseWrites("world_items");
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"❌ Failed to create world item: ",
         [&] { vm.world().createNewWorldItem("Salt Guild", WorldCategory::faction); }},
        {"❌ Failed to update world item: ", [&] { vm.world().updateWorldItem(before[0]); }},
    };
    for (const auto& [prefix, run] : writes) {
        SCOPED_TRACE(prefix);
        Internals::setError(vm, {});
        LogCapture log;
        run();
        ASSERT_TRUE(vm.error());
        EXPECT_EQ(log.lines, QStringList{prefix + errorText(vm.error())});
        EXPECT_EQ(vm.world().worldItems(), before);
        EXPECT_FALSE(vm.showingAlert());
    }

    LogCapture log;
    vm.world().deleteWorldItem(before[0]);
    ASSERT_TRUE(vm.error());
    // The same error text is expected in two places: at the end of the log line and in the alert,
    // after the quoted name of the entry.
    const QString text = errorText(vm.error());
    EXPECT_EQ(vm.world().worldItems(), before);
    EXPECT_EQ(count("world_items"), 1);
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to delete world item: " + text});
    EXPECT_TRUE(vm.showingAlert());
    EXPECT_EQ(vm.alertTitle(), "Delete Failed");
    EXPECT_EQ(vm.alertMessage(), "Could not delete \"Tides\". " + text);
}
