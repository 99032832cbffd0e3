/*
 * Checks how characters, locations and relationships are created, updated, deleted and generated
 * by AI, comparing the view model's lists with the rows in the database. Plain edits run on the
 * fixture's view model; generation runs on a second one that shares the database and clock but
 * talks to a local HTTP server. Records are usually stored straight through the database and then
 * put into the lists through Internals, so a test can make list and table differ on purpose.
 * Failures come from refused writes, a missing key or unusable replies, and must leave lists and
 * selection as they were.
 */
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>

#include "AIService/ProviderReplies.h"
#include "StoryBibleFixture.h"
#include "Support/FakeHttpServer.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Cast : public StoryBible {
  protected:
    // Saving goes straight to the database, so the view model's list does not show the record
    // until a test sets the list or a reload happens. The returned copy is the one to use, as it
    // carries the id.
    Character storedCharacter(const QString& name) {
        Character c;
        c.name = name;
        return db.saveCharacter(c);
    }
    Location storedLocation(const QString& name) {
        Location l;
        l.name = name;
        return db.saveLocation(l);
    }
    // Each call also stores two new characters, A and B, to supply the ids of both ends. Any count
    // of character rows after it has to allow for them.
    Relationship storedRelationship(const QString& description) {
        const Character a = storedCharacter("A");
        const Character b = storedCharacter("B");
        Relationship r;
        r.characterAId = *a.id;
        r.characterBId = *b.id;
        r.description = description;
        return db.saveRelationship(r);
    }
};

// A second view model whose AI service sends to a local server, with OpenAI selected and keyed.
class CastGeneration : public Cast {
  protected:
    CastGeneration() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(kKey);
        served = std::make_unique<AIService>(aiConfig, customizer, endpointsAt(server.url()));
        // The view model gets only a raw pointer to the service, which this fixture owns. The
        // clock is read through a lambda at each call, so stored creation times can be compared
        // with clockText.
        withAI = std::make_unique<ContentViewModel>(db, served.get(), [this] { return clock; });
    }

    static inline const QString kKey = QStringLiteral("sk-cast-0123456789");

    void reply(const QString& text) { server.respond(200, chatCompletionReply(text)); }

    // Starts the generation and waits until it settles; the flag must have gone up once and down once.
    void generate(const std::function<void()>& start) {
        QList<bool> flags;
        // Connected before start() runs, because the flag goes up inside that call and the first
        // change would otherwise be missed.
        const auto connection = QObject::connect(withAI.get(), &ContentViewModel::changed, [&](Field field) {
            if (field == Field::isLoading) flags.append(withAI->isLoading());
        });
        start();
        // The condition is tested at once, so a generation must raise the flag before start()
        // returns. If it did not, the wait would end immediately and the recorded flags would not
        // match.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !withAI->isLoading(); }, 10000));
        // The lambda refers to the local list of flags, and tests call this helper repeatedly on
        // the same view model, so the connection must not outlive the call.
        QObject::disconnect(connection);
        EXPECT_EQ(flags, QList<bool>({true, false}));
    }

    // Members are destroyed in reverse order: the view model goes first, then the service it
    // points to, and the server last.
    FakeHttpServer server;
    std::unique_ptr<AIService> served;
    std::unique_ptr<ContentViewModel> withAI;
};

const QString kSaltmarket = QStringLiteral(
    R"({"name": "Saltmarket", "description": "Boats lashed together.", "locationType": "Village", "notes": "Moves with the tide."})");

// The suggestions are spliced in as raw JSON, so the argument must be a complete array such as
// ["A", "B"] or [], not a plain string.
QString dossier(const QString& suggestions) {
    return QStringLiteral(
               R"({"name": "Ser Alys", "description": "Tall.", "traits": ["brave", "wry"], "backstory": "Fell from a horse.", "suggestions": )") +
           suggestions + u'}';
}

}  // namespace

TEST_F(Cast, NewRecordsAreStoredWithTheirStartingValues) {
    LogCapture log;
    vm.cast().createNewCharacter();
    // An explicitly empty description is stored as empty; the default sentence is used only when
    // the arguments are left out.
    vm.cast().createNewCharacter("New Character", "");
    ASSERT_EQ(vm.cast().characters().size(), 2);
    // Cells are written as SQL literals, which keeps an empty text ('') apart from a missing value
    // (NULL) and shows that empty lists are stored as '[]'.
    const StoredCells blankCharacter = {{"character_role", "'Supporting Character'"},
                                        {"notes", "''"},
                                        {"image", "NULL"},
                                        {"images", "'[]'"},
                                        {"traits", "'[]'"},
                                        {"age", "NULL"},
                                        {"occupation", "NULL"},
                                        {"background", "NULL"},
                                        {"goals", "NULL"},
                                        {"group", "NULL"},
                                        {"created_at", clockText}};
    StoredCells gallery = blankCharacter, menu = blankCharacter;
    gallery.insert(gallery.begin(),
                   {{"name", "'New Character'"}, {"description", "'A character in your story'"}});
    menu.insert(menu.begin(), {{"name", "'New Character'"}, {"description", "''"}});
    const qint64 first = *vm.cast().characters()[0].id, second = *vm.cast().characters()[1].id;
    expectStored("characters", first, gallery);
    expectStored("characters", second, menu);
    EXPECT_EQ(
        log.lines,
        QStringList({QStringLiteral("✅ Created new character: New Character with ID: %1").arg(first),
                     QStringLiteral("✅ Created new character: New Character with ID: %1").arg(second)}));
    // Creating a character selects nothing, whereas creating a location below selects the new
    // record.
    EXPECT_FALSE(vm.cast().selectedCharacterId());

    vm.cast().createNewLocation("New Location", "");
    ASSERT_EQ(vm.cast().locations().size(), 1);
    const Location& location = vm.cast().locations()[0];
    ASSERT_TRUE(location.id);
    EXPECT_EQ(vm.cast().selectedLocationId(), location.id);
    expectStored("locations", *location.id,
                 {{"name", "'New Location'"},
                  {"description", "''"},
                  {"image", "NULL"},
                  {"images", "'[]'"},
                  {"notes", "''"},
                  {"location_type", "NULL"},
                  {"map_x", "NULL"},
                  {"map_y", "NULL"},
                  {"created_at", clockText}});

    vm.cast().createRelationship(first, second, RelationshipType::friend_, RelationshipStatus::oneSided,
                                 "Owes a debt", 8);
    ASSERT_EQ(vm.cast().relationships().size(), 1);
    ASSERT_TRUE(vm.cast().relationships()[0].id);
    // The type and status are stored as the texts 'Friend/Ally' and 'One-Sided', not as numbers or
    // enumerator names, so a change to either spelling shows up here.
    expectStored("relationships", *vm.cast().relationships()[0].id,
                 {{"character_a_id", QString::number(first)},
                  {"character_b_id", QString::number(second)},
                  {"relationship_type", "'Friend/Ally'"},
                  {"status", "'One-Sided'"},
                  {"description", "'Owes a debt'"},
                  {"tags", "'[]'"},
                  {"intensity", "8"},
                  {"created_at", clockText}});
    EXPECT_EQ(log.lines.size(), 2);  // locations and relationships log nothing
}

TEST_F(Cast, CreatingACharacterReloadsTheListFromTheDatabase) {
    Character ghost;
    ghost.id = 999;
    ghost.name = "Ghost";
    const Character kept = storedCharacter("Kept");
    // The list holds a record the database lacks, and the database holds one the list lacks. Only
    // a full reload drops Ghost and brings in Kept; appending the new character would give Ghost
    // and the new one, also two entries.
    Internals::setCharacters(vm, {ghost});
    vm.cast().createNewCharacter();
    EXPECT_EQ(vm.cast().characters(), db.fetchCharacters());
    ASSERT_EQ(vm.cast().characters().size(), 2);
    EXPECT_EQ(vm.cast().characters()[0], kept);
}

// One kind of library-wide record as the update test reaches it.
template <class R>
struct Listed {
    // Member pointers let one test body drive three record types whose accessors have different
    // names.
    const QList<R>& (CastArea::*list)() const;
    void (*setList)(ContentViewModel&, QList<R>);
    std::optional<R> (CastArea::*update)(const R&);
    QList<R> (DatabaseManager::*fetch)();
    // Gives the exact log lines a successful update must produce; an empty list means the kind
    // logs nothing.
    std::function<QStringList(const R& stored)> successLog;
};

// An update replaces the listed record in place; a record stored but not listed is only stored.
template <class R>
void checkUpdate(ContentViewModel& vm, const Listed<R>& kind, R first, R second) {
    SCOPED_TRACE(R::tableName);
    // Reads the row again by id, so later checks compare with what the database holds and not with
    // the caller's copy. The record must have been stored before.
    const auto stored = [&](const R& record) {
        const QList<R> rows = (Internals::db(vm).*kind.fetch)();
        return *std::find_if(rows.begin(), rows.end(), [&](const R& row) { return row.id == record.id; });
    };
    kind.setList(vm, {first, second});
    second.description = "Edited";
    {
        // The block ends this capture before the second one begins, so each sees only the lines of
        // its own update.
        LogCapture log;
        (vm.cast().*kind.update)(second);
        // The edited record keeps its place behind the first one; moving it, or adding it as a
        // third entry, would fail.
        EXPECT_EQ((vm.cast().*kind.list)(), QList<R>({first, stored(second)}));
        EXPECT_EQ(stored(second).description, "Edited");
        EXPECT_EQ(log.lines, kind.successLog(second));
    }
    // Now only the second record is listed while both are still stored, which sets up the update
    // of an unlisted record.
    const QList<R> listed{stored(second)};
    kind.setList(vm, listed);
    first.description = "Stored only";
    LogCapture log;
    // Created after the list is set, so it counts only signals from the update itself. With no
    // listed record replaced, there must be neither a signal nor a success line.
    QSignalSpy spy(&vm.cast(), &CastArea::changed);
    (vm.cast().*kind.update)(first);
    EXPECT_EQ((vm.cast().*kind.list)(), listed);
    EXPECT_EQ(stored(first).description, "Stored only");
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(Cast, UpdatesReplaceTheListedRecordOrOnlyStoreIt) {
    // Builds the expected log line from a prefix and the stored name, for example "✅ Location
    // updated: The Narrows". The inner lambda is generic so that characters and locations can
    // share it.
    const auto named = [](const char* prefix) {
        return [prefix](const auto& stored) { return QStringList{QString::fromUtf8(prefix) + stored.name}; };
    };
    const Character mara = storedCharacter("Mara"), tom = storedCharacter("Tom");
    const Location port = storedLocation("Greyport"), narrows = storedLocation("The Narrows");
    const Relationship rivals = storedRelationship("Rivals"), siblings = storedRelationship("Siblings");
    checkUpdate<Character>(vm,
                           {&CastArea::characters, &Internals::setCharacters, &CastArea::updateCharacter,
                            &DatabaseManager::fetchCharacters, named("✅ Character updated: ")},
                           mara, tom);
    checkUpdate<Location>(vm,
                          {&CastArea::locations, &Internals::setLocations, &CastArea::updateLocation,
                           &DatabaseManager::fetchLocations, named("✅ Location updated: ")},
                          port, narrows);
    checkUpdate<Relationship>(
        vm,
        {&CastArea::relationships, &Internals::setRelationships, &CastArea::updateRelationship,
         &DatabaseManager::fetchRelationships, [](const Relationship&) { return QStringList{}; }},
        rivals, siblings);
}

TEST_F(Cast, FailedWritesSetErrorLogAndLeaveListsAndSelection) {
    const Character mara = storedCharacter("Mara");
    const Location port = storedLocation("Greyport");
    const Relationship rivals = storedRelationship("Rivals");
    Internals::setCharacters(vm, {mara});
    Internals::setLocations(vm, {port});
    Internals::setRelationships(vm, {rivals});
    vm.cast().setSelectedLocationId(port.id);
    // Writes are refused only after the records are stored, since the helpers above need to write
    // to the same tables.
    for (const char* table : {"characters", "locations", "relationships"}) refuseWrites(table);

    struct Case {
        const char* prefix;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"❌ Failed to create character: ", [&] { vm.cast().createNewCharacter(); }},
        {"❌ Failed to update character: ", [&] { vm.cast().updateCharacter(mara); }},
        {"❌ Failed to create location: ", [&] { vm.cast().createNewLocation("New Location", ""); }},
        {"❌ Failed to update location: ", [&] { vm.cast().updateLocation(port); }},
        {"❌ Failed to create relationship: ",
         [&] {
             vm.cast().createRelationship(1, 2, RelationshipType::enemy, RelationshipStatus::active, "", 5);
         }},
        {"❌ Failed to update relationship: ", [&] { vm.cast().updateRelationship(rivals); }},
        {"❌ Failed to delete relationship: ", [&] { vm.cast().deleteRelationship(rivals); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Cleared for each case, so an error left by the previous operation cannot satisfy the
        // check that this one set its own.
        Internals::setError(vm, {});
        LogCapture log;
        c.run();
        ASSERT_TRUE(vm.error());
        // Comparing the whole list requires exactly one line, made of the prefix and the text of
        // the error just set.
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(vm.error())});
        EXPECT_EQ(vm.cast().characters(), QList<Character>{mara});
        EXPECT_EQ(vm.cast().locations(), QList<Location>{port});
        EXPECT_EQ(vm.cast().relationships(), QList<Relationship>{rivals});
        EXPECT_EQ(vm.cast().selectedLocationId(), port.id);
        // A failed edit only sets the error. The alert is raised by failed generations, as the
        // tests further down check.
        EXPECT_FALSE(vm.showingAlert());
    }
    EXPECT_EQ(count("relationships"), 1);
}

TEST_F(Cast, DeletingARelationshipRemovesEveryListedCopy) {
    const Relationship rivals = storedRelationship("Rivals");
    const Relationship siblings = storedRelationship("Siblings");
    // The same relationship is listed twice with another in between, so removing just the first
    // match would leave a copy behind.
    Internals::setRelationships(vm, {rivals, siblings, rivals});

    Relationship unsaved;
    QSignalSpy spy(&vm.cast(), &CastArea::changed);
    // A relationship without an id has no row to delete, so the call must leave all three entries
    // and send no signal.
    vm.cast().deleteRelationship(unsaved);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(vm.cast().relationships().size(), 3);

    vm.cast().deleteRelationship(rivals);
    EXPECT_EQ(vm.cast().relationships(), QList<Relationship>{siblings});
    EXPECT_EQ(db.fetchRelationships(), QList<Relationship>{siblings});
}

TEST_F(CastGeneration, AGeneratedCharacterIsStoredAndAppendedUnselected) {
    const struct {
        const char* suggestions;
        // The suggestions are joined with "\n- " after the heading, so the first one has no dash:
        // A, B and C become "A\n- B\n- C". An empty array leaves the heading alone.
        const char* notes;
    } cases[] = {
        {R"(["A", "B", "C"])", "AI Suggestions:\nA\n- B\n- C"},
        {"[]", "AI Suggestions:\n"},
    };
    // Rows build up between rounds: after the second the table holds two Maras and two generated
    // knights, while the list must hold only one of each. That shows the new character is appended
    // and the list is not reloaded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggestions);
        const Character mara = storedCharacter("Mara");
        Internals::setCharacters(*withAI, {mara});
        reply(dossier(c.suggestions));
        LogCapture log;
        generate([&] { withAI->cast().generateCharacter("A knight who hates horses"); });

        ASSERT_EQ(withAI->cast().characters().size(), 2);
        EXPECT_EQ(withAI->cast().characters()[0], mara);
        const Character& made = withAI->cast().characters()[1];
        ASSERT_TRUE(made.id);
        // The reply's backstory goes into the background column and its traits are stored as a
        // JSON array. Fields the reply does not give take the starting values of a new character.
        expectStored("characters", *made.id,
                     {{"name", "'Ser Alys'"},
                      {"description", "'Tall.'"},
                      {"traits", R"('["brave","wry"]')"},
                      {"background", "'Fell from a horse.'"},
                      {"notes", quoted(c.notes)},
                      {"character_role", "'Supporting Character'"},
                      {"age", "NULL"},
                      {"group", "NULL"},
                      {"created_at", clockText}});
        EXPECT_FALSE(withAI->cast().selectedCharacterId());
        EXPECT_TRUE(log.contains("✅ AI Character Generated: Ser Alys"));
        EXPECT_FALSE(withAI->error());
    }
}

TEST_F(CastGeneration, AGeneratedLocationIsStoredAppendedAndSelected) {
    const Location port = storedLocation("Greyport");
    Internals::setLocations(*withAI, {port});
    reply(kSaltmarket);
    LogCapture log;
    generate([&] { withAI->cast().generateLocation("A floating market"); });

    ASSERT_EQ(withAI->cast().locations().size(), 2);
    EXPECT_EQ(withAI->cast().locations()[0], port);
    const Location& made = withAI->cast().locations()[1];
    ASSERT_TRUE(made.id);
    // Unlike a generated character, a generated location becomes the selected one, under the id it
    // received when stored.
    EXPECT_EQ(withAI->cast().selectedLocationId(), made.id);
    expectStored("locations", *made.id,
                 {{"name", "'Saltmarket'"},
                  {"description", "'Boats lashed together.'"},
                  {"location_type", "'Village'"},
                  {"notes", "'Moves with the tide.'"},
                  {"map_x", "NULL"},
                  {"images", "'[]'"},
                  {"created_at", clockText}});
    EXPECT_TRUE(log.contains("✅ AI Location Generated: Saltmarket"));
}

TEST_F(CastGeneration, AFailedGenerationChangesNoListAndRaisesTheAlert) {
    const Character mara = storedCharacter("Mara");
    const Location port = storedLocation("Greyport");
    Internals::setCharacters(*withAI, {mara});
    Internals::setLocations(*withAI, {port});
    withAI->cast().setSelectedLocationId(port.id);

    struct Failure {
        const char* name;
        std::function<void()> arrange;
    };
    // The failures strike at different stages: before sending, in the HTTP status, in reading
    // prose as JSON, and in a well-formed reply with an unknown type. The last must fail for
    // characters too; it has no traits, backstory or suggestions.
    const Failure failures[] = {
        {"no key", [&] { aiConfig.setOpenAIAPIKey(QString()); }},
        {"server error", [&] { server.respond(500, R"({"error": {"message": "overloaded"}})"); }},
        {"prose reply", [&] { reply("Sorry, I cannot help with that."); }},
        {"unknown location type", [&] { reply(QString(kSaltmarket).replace("Village", "Castle")); }},
    };
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"character", [&] { withAI->cast().generateCharacter("idea"); }},
        {"location", [&] { withAI->cast().generateLocation("idea"); }},
    };
    for (const Failure& failure : failures) {
        // The first failure empties the key. Without restoring it, the later ones would also fail
        // for want of a key and never reach the reply they are meant to test.
        aiConfig.setOpenAIAPIKey(kKey);
        // Arranged once, then met by both operations, so the server's answer has to hold for two
        // requests in a row.
        failure.arrange();
        for (const auto& [kind, run] : operations) {
            SCOPED_TRACE(std::string(failure.name) + ", " + kind);
            Internals::setError(*withAI, {});
            withAI->setShowingAlert(false);
            LogCapture log;
            // This also checks that the loading flag goes up and comes down again on failure, even
            // when the key is missing and no request can succeed.
            generate(run);

            ASSERT_TRUE(withAI->error());
            const QString text = errorText(withAI->error());
            // Other lines may be logged during a generation, so the failure line only has to be
            // among them.
            EXPECT_TRUE(log.lines.contains("❌ AI Generation Failed: " + text))
                << log.lines.join('\n').toStdString();
            EXPECT_TRUE(withAI->showingAlert());
            EXPECT_EQ(withAI->alertTitle(), "AI Generation Failed");
            EXPECT_EQ(withAI->alertMessage(), text);
            EXPECT_EQ(withAI->cast().characters(), QList<Character>{mara});
            EXPECT_EQ(withAI->cast().locations(), QList<Location>{port});
            EXPECT_EQ(withAI->cast().selectedLocationId(), port.id);
        }
    }
    // After eight failed runs, four failures for each of two operations, only the rows stored at
    // the start remain.
    EXPECT_EQ(count("characters"), 1);
    EXPECT_EQ(count("locations"), 1);
}

TEST_F(CastGeneration, AGeneratedRecordThatCannotBeStoredRaisesTheAlertToo) {
    // The reply is good and only saving fails, so the location must be neither listed nor selected
    // although it was generated.
    refuseWrites("locations");
    reply(kSaltmarket);
    LogCapture log;
    generate([&] { withAI->cast().generateLocation("A floating market"); });
    ASSERT_TRUE(withAI->error());
    EXPECT_TRUE(withAI->cast().locations().isEmpty());
    EXPECT_FALSE(withAI->cast().selectedLocationId());
    EXPECT_TRUE(withAI->showingAlert());
    EXPECT_EQ(withAI->alertMessage(), errorText(withAI->error()));
    // "Generated" occurs in the success line but not in "AI Generation Failed", so the expected
    // failure message does not trip this check.
    EXPECT_FALSE(log.contains("Generated"));
}
