/*
 * Checks how the content view model fills itself from the library: which lists it reads and in
 * what order, which book, chapter and scene it selects, and what remains when a read fails. Tests
 * store rows through the database or raw SQL, run a load or change the selected book, and compare
 * the view model's lists with what was stored. Log lines and announced field names are compared as
 * exact sequences, so capture starts just before the call under test. Two fixture helpers work as
 * a pair: one stores records for a book, the other names the lists that do not match them.
 */
#include <QSignalSpy>
#include <QTest>

#include "Platform/UserDefaults.h"
#include "ViewModels/OutlineArea.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Load : public Workspace {
  protected:
    // One record of every kind that belongs to a manuscript.
    void fillBook(const Manuscript& m) {
        // The manuscript must already be stored, since an empty id would be dereferenced here. The
        // other fields keep their defaults, because listsNotOf looks only at the count and the
        // owning id.
        const qint64 id = *m.id;
        OutlineItem outline;
        outline.manuscriptId = id;
        db.saveOutlineItem(outline);
        Subplot subplot;
        subplot.manuscriptId = id;
        db.saveSubplot(subplot);
        POVKnowledgeEntry entry;
        entry.manuscriptId = id;
        db.savePOVKnowledgeEntry(entry);
        MagicSystem magic;
        magic.manuscriptId = id;
        db.saveMagicSystem(magic);
        Deity deity;
        deity.manuscriptId = id;
        db.saveDeity(deity);
        Faction faction;
        faction.manuscriptId = id;
        db.saveFaction(faction);
        Creature creature;
        creature.manuscriptId = id;
        db.saveCreature(creature);
        Technology technology;
        technology.manuscriptId = id;
        db.saveTechnology(technology);
        Starship starship;
        starship.manuscriptId = id;
        db.saveStarship(starship);
        Planet planet;
        planet.manuscriptId = id;
        db.savePlanet(planet);
    }

    // The per-manuscript lists that do not hold exactly the one record of `m` (nothing when absent).
    QStringList listsNotOf(const std::optional<Manuscript>& m) {
        QStringList wrong;
        // The conditional binds looser than ||, so with a book the list is wrong if it has other
        // than one record or that record belongs elsewhere; without a book, any record is wrong.
        // Size is tested first, which keeps first() off an empty list. For book 2, two records of
        // book 2 fail on size, and one record of book 1 fails on the id.
        const auto check = [&](const char* name, const auto& list) {
            if (m ? list.size() != 1 || list.first().manuscriptId != *m->id : !list.isEmpty())
                wrong.append(name);
        };
        check("outlineItems", vm.outline().outlineItems());
        check("subplots", vm.threads().subplots());
        check("povKnowledgeEntries", vm.threads().povKnowledgeEntries());
        check("magicSystems", vm.world().magicSystems());
        check("deities", vm.world().deities());
        check("factions", vm.world().factions());
        check("creatures", vm.world().creatures());
        check("technologies", vm.world().technologies());
        check("starships", vm.world().starships());
        check("planets", vm.world().planets());
        return wrong;
    }

    static inline const QStringList kBookLists = {
        "outlineItems", "subplots",  "povKnowledgeEntries", "magicSystems", "deities",
        "factions",     "creatures", "technologies",        "starships",    "planets"};
    // What a change of book resets besides its lists: the lists filled on demand, the hints and
    // subplot balance of the new book.
    static inline const QStringList kBookReset = {"timelineItems", "povCharacterStats", "foreshadowing",
                                                  "unpaidForeshadowing", "subplotAnalytics"};
};

}  // namespace

TEST_F(Load, EmptyLibraryWritesEveryListInOrderAndSelectsNothing) {
    LogCapture log;
    FieldLog announced(vm);
    vm.loadInitialDataNow();

    // isLoading comes twice because it is announced when the load begins and again when it ends.
    // The book lists are in between although no book is selected, so they are written even when
    // there is nothing to read.
    const QStringList expected = QStringList{"isLoading", "manuscripts", "hiddenManuscriptIDs", "characters",
                                             "locations", "worldItems",  "relationships"} +
                                 kBookLists + QStringList{"snowflakeProjects", "isLoading"};
    EXPECT_EQ(announced.names(), expected);
    EXPECT_EQ(log.lines, QStringList{"✅ Loaded 0 manuscripts, 0 characters"});
    EXPECT_FALSE(vm.selectedManuscript());
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_FALSE(vm.error());
    EXPECT_FALSE(vm.isLoading());
    EXPECT_EQ(count("manuscripts"), 0);
}

TEST_F(Load, EmptyLibraryWithThePreferenceGetsTheSampleBookSelected) {
    UserDefaults::standard().set("QuilloryCreateSampleData", true);
    LogCapture log;
    vm.loadInitialDataNow();

    // The summary is logged before the sample is made, so it reports 0 manuscripts although one is
    // selected when the call returns.
    EXPECT_EQ(log.lines, QStringList({"✅ Loaded 0 manuscripts, 0 characters", "📝 Creating sample data...",
                                      "✅ Sample data created successfully"}));
    ASSERT_TRUE(vm.selectedManuscript());
    EXPECT_EQ(vm.selectedManuscript()->title, "The Dragon's Quest");
    EXPECT_EQ(vm.selectedManuscript()->currentWordCount, 30);
    EXPECT_EQ(vm.selectedManuscript()->createdAt, clock);
    ASSERT_TRUE(vm.selectedChapter());
    EXPECT_EQ(vm.selectedChapter()->title, "Chapter 1: The Beginning");
    EXPECT_EQ(vm.selectedChapter()->wordCount, 30);
    EXPECT_EQ(vm.selectedChapterId(), vm.selectedChapter()->id);
    ASSERT_TRUE(vm.selectedScene());
    EXPECT_EQ(vm.selectedScene()->title, "Opening Scene");
    EXPECT_EQ(vm.selectedScene()->wordCount, 30);
    EXPECT_EQ(vm.selectedScene()->content.size(), 159);

    EXPECT_EQ(vm.manuscripts().size(), 1);
    ASSERT_EQ(vm.cast().characters().size(), 2);
    // The order of the characters is not assumed, so the one wanted is found by name. If the first
    // is not Elena the second is taken, and a wrong record then fails on its traits. The size
    // assertion before it keeps both indexes valid.
    const Character& elena = vm.cast().characters()[0].name == "Elena Stormwind" ? vm.cast().characters()[0]
                                                                                 : vm.cast().characters()[1];
    EXPECT_EQ(elena.traits, QStringList({"Brave", "Determined", "Hot-headed"}));
    EXPECT_EQ(elena.age, 25);
    EXPECT_EQ(elena.characterRole, CharacterRole::protagonist);
    ASSERT_EQ(vm.cast().locations().size(), 1);
    EXPECT_EQ(vm.cast().locations()[0].description, "A ancient fortress perched atop a granite mountain");
    EXPECT_EQ(vm.cast().locations()[0].notes, "Home of the Stormwind family for 300 years");
    for (const char* table : {"manuscripts", "chapters", "scenes", "locations"})
        EXPECT_EQ(count(table), 1) << table;
    EXPECT_EQ(count("characters"), 2);
    EXPECT_EQ(count("relationships") + count("outline_items") + count("world_items"), 0);

    vm.loadInitialDataNow();  // the library is no longer empty: no second sample
    EXPECT_EQ(count("manuscripts"), 1);
}

TEST_F(Load, NewestManuscriptIsSelectedEvenWhenHidden) {
    const Manuscript older = manuscript("A", "2024-01-01 10:00:00.000");
    const Manuscript newer = manuscript("B", "2024-01-02 10:00:00.000");
    UserDefaults::standard().set("HiddenManuscriptIDs", QVariantList{*newer.id});
    UserDefaults::standard().set("QuilloryCreateSampleData", true);
    vm.loadInitialDataNow();

    ASSERT_TRUE(vm.selectedManuscript());
    EXPECT_EQ(vm.selectedManuscript()->id, newer.id);
    EXPECT_EQ(vm.hiddenManuscriptIDs(), QSet<qint64>{*newer.id});
    EXPECT_EQ(vm.manuscripts(), QList<Manuscript>({older, newer}));  // as the database returned them
    EXPECT_EQ(count("manuscripts"), 2) << "no sample book in a library that has one";
}

TEST_F(Load, SelectsTheNewestChapterAndItsNewestSceneOnlyWhenThatChapterHasScenes) {
    struct Case {
        const char* name;
        QString chapterStamps[2];
        QStringList sceneStamps[2];
        int chapter;  // index of the selected chapter, -1 for none
        // Position within the selected chapter, not within the book. The value for a case without
        // a selection is not read, as the loop goes on before using it.
        int scene;
    };
    // The chapter is chosen first, and scene stamps are compared only inside it. In the first case
    // chapter 0 holds the latest scene, of 9 January, but chapter 1 is newer (2 January against 1
    // January), so its scene with index 1, of 3 January, is opened. In the last case the newest
    // chapter is empty, and the load does not fall back to the older chapter that has a scene.
    const Case cases[] = {
        {"newest by stamp, not by order",
         {"2024-01-01 00:00:00.000", "2024-01-02 00:00:00.000"},
         {{"2024-01-09 00:00:00.000"}, {"2024-01-01 00:00:00.000", "2024-01-03 00:00:00.000"}},
         1,
         1},
        {"equal stamps keep chapter and scene order",
         {"2024-01-02 00:00:00.000", "2024-01-02 00:00:00.000"},
         {{"2024-01-01 00:00:00.000", "2024-01-01 00:00:00.000"}, {"2024-01-09 00:00:00.000"}},
         0,
         0},
        {"newest chapter without scenes",
         {"2024-01-01 00:00:00.000", "2024-01-02 00:00:00.000"},
         {{"2024-01-01 00:00:00.000"}, {}},
         -1,
         -1},
    };
    int book = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's book is newer than the previous ones, so it is the one selected.
        const Manuscript m = manuscript(c.name, QStringLiteral("2030-01-0%1 00:00:00.000").arg(++book));
        QList<Chapter> chapters;
        QList<QList<Scene>> scenes;
        for (int i = 0; i < 2; ++i) {
            chapters.append(chapter(m, i + 1));
            scenes.append(QList<Scene>());
            for (const QString& s : c.sceneStamps[i])
                scenes[i].append(scene(chapters[i], scenes[i].size() + 1, s));
        }
        // The dates are written straight into the rows once the chapters and scenes are stored, so
        // those saves have no say in which chapter is newest. The book's own date follows for the
        // same reason; book still holds the number used above, so the first case writes 2030-01-01
        // again.
        for (int i = 0; i < 2; ++i) stamp("chapters", *chapters[i].id, c.chapterStamps[i]);
        stamp("manuscripts", *m.id, QStringLiteral("2030-01-0%1 00:00:00.000").arg(book));
        // Stale state from another book: a scene and a chapter id with no matching chapter object.
        // The load has to replace or clear these, so a correct result cannot come from what was
        // selected before.
        const Scene before = scene(chapter(manuscript("elsewhere"), 1), 1);
        Internals::setSelectedScene(vm, before);
        Internals::setSelectedChapterId(vm, before.chapterId);
        Internals::setSelectedChapter(vm, std::nullopt);

        vm.loadInitialDataNow();
        ASSERT_TRUE(vm.selectedManuscript());
        EXPECT_EQ(vm.selectedManuscript()->id, m.id);
        if (c.chapter < 0) {
            // Nothing of the newly selected book is chosen, and nothing of the other book stays.
            EXPECT_FALSE(vm.selectedScene());
            EXPECT_FALSE(vm.selectedChapterId());
            EXPECT_FALSE(vm.selectedChapter());
            continue;
        }
        ASSERT_TRUE(vm.selectedChapter());
        EXPECT_EQ(vm.selectedChapter()->id, chapters[c.chapter].id);
        EXPECT_EQ(vm.selectedChapterId(), chapters[c.chapter].id);
        EXPECT_EQ(vm.selectedScene(), scenes[c.chapter][c.scene]);
        // The list shows where the open scene is.
        EXPECT_TRUE(vm.expandedChapterIds().contains(*chapters[c.chapter].id));
        EXPECT_FALSE(vm.expandedChapterIds().contains(*chapters[1 - c.chapter].id));
    }
}

TEST_F(Load, OpeningABookUnfoldsTheChapterOfItsOpenScene) {
    const Manuscript first = manuscript("First"), second = manuscript("Second");
    const Chapter one = chapter(first, 1), two = chapter(second, 1);
    scene(one, 1);
    scene(two, 1);
    for (const Manuscript& m : {first, second}) {
        vm.openManuscript(m);
        ASSERT_TRUE(vm.selectedScene());
        const qint64 open = vm.selectedScene()->chapterId;
        EXPECT_EQ(open, m.id == first.id ? *one.id : *two.id);
        EXPECT_TRUE(vm.expandedChapterIds().contains(open));
    }
}

TEST_F(Load, AFailingListIsReportedWhileTheOtherListsAndTheSelectionStillLoad) {
    const Manuscript m = manuscript("Kept");
    Character character;
    character.name = "Ada";
    db.saveCharacter(character);
    // Renaming the table makes its read fail but keeps its rows, and lets the later part of the
    // test put it back.
    execute(R"(ALTER TABLE "relationships" RENAME TO "relationships_away")");
    // One unsaved record is planted in each of three lists. The relationships read fails and
    // leaves its record; the other two reads succeed, find nothing and drop theirs. Both come
    // after relationships in the load order, so their being empty shows that the load went on past
    // the failure.
    Internals::setRelationships(vm, {Relationship{}});
    Internals::setOutlineItems(vm, {OutlineItem{}});
    Internals::setSnowflakeProjects(vm, {SnowflakeProject{}});

    LogCapture log;
    vm.loadInitialDataNow();

    EXPECT_EQ(vm.manuscripts(), QList<Manuscript>{m});
    EXPECT_EQ(vm.cast().characters().size(), 1);
    EXPECT_EQ(vm.cast().relationships().size(), 1);  // the failed list keeps what it held
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_TRUE(vm.snowflakeProjects().isEmpty());
    ASSERT_TRUE(vm.selectedManuscript());
    EXPECT_EQ(vm.selectedManuscript()->id, m.id);
    ASSERT_TRUE(vm.error());
    const QString text = errorText(vm.error());
    EXPECT_TRUE(text.contains("relationships")) << text.toStdString();
    EXPECT_EQ(log.lines,
              (QStringList{"❌ Failed to load data: " + text, "✅ Loaded 1 manuscripts, 1 characters"}));
    EXPECT_FALSE(vm.isLoading());

    // A value this version cannot read loads as its field's default, noted in the log.
    execute(R"(ALTER TABLE "relationships_away" RENAME TO "relationships")");
    execute(R"(UPDATE "characters" SET "created_at" = 'yesterday')");
    log.lines.clear();
    vm.loadInitialDataNow();
    EXPECT_EQ(vm.manuscripts(), QList<Manuscript>{m});
    EXPECT_TRUE(vm.selectedManuscript());
    EXPECT_EQ(vm.cast().characters().size(), 1);
    // One damaged character row gives one note, and the summary is the second line. The lines of
    // the earlier load were cleared so that they do not count.
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_TRUE(log.lines.first().startsWith("⚠️ Read \"created_at\" of row "))
        << log.lines.first().toStdString();
    // Removes the damaged row, so that the next load has nothing to report.
    execute(R"(DELETE FROM "characters")");

    // A later run that succeeds does not clear the stored failure.
    const QString last = errorText(vm.error());
    vm.loadInitialDataNow();
    EXPECT_TRUE(vm.selectedManuscript());
    EXPECT_EQ(errorText(vm.error()), last);
}

// A library whose rows hold what this version does not write (dates in no known form, NULL where a
// list belongs) opens, and every section shows its records.
TEST_F(Load, ALibraryWithDamagedRowsOpensWithEveryRecord) {
    const Manuscript m = manuscript("Kept");
    fillBook(m);
    Character a;
    a.name = "Ada";
    a = db.saveCharacter(a);
    Character b;
    b.name = "Bo";
    b = db.saveCharacter(b);
    Location place;
    place.name = "Vale";
    db.saveLocation(place);
    Relationship bond;
    bond.characterAId = *a.id;
    bond.characterBId = *b.id;
    db.saveRelationship(bond);
    WorldItem lore;
    lore.name = "Tides";
    db.saveWorldItem(lore);
    const QStringList tables = db.queue().read([](Database& d) {
        QStringList names;
        auto rows = d.prepare(QStringLiteral(
            R"(SELECT "m"."name" FROM "sqlite_master" AS "m" WHERE "m"."type" = 'table' AND EXISTS )"
            R"((SELECT 1 FROM pragma_table_info("m"."name") WHERE "name" = 'created_at'))"));
        while (rows->executeStep()) names.append(QString::fromUtf8(rows->getColumn(0).getText()));
        return names;
    });
    for (const QString& table : tables)
        execute(QStringLiteral(R"(UPDATE %1 SET "created_at" = 'yesterday')").arg(Database::quoted(table)));
    execute(R"(UPDATE "relationships" SET "tags" = NULL)");

    vm.loadInitialDataNow();
    // An unreadable value is not a load failure, unlike the missing table in the test before.
    EXPECT_FALSE(vm.error()) << errorText(vm.error()).toStdString();
    EXPECT_EQ(vm.manuscripts().size(), 1);
    EXPECT_EQ(listsNotOf(m), QStringList{});
    EXPECT_EQ(vm.cast().characters().size(), 2);
    EXPECT_EQ(vm.cast().locations().size(), 1);
    EXPECT_EQ(vm.cast().relationships().size(), 1);
    EXPECT_EQ(vm.world().worldItems().size(), 1);
}

TEST_F(Load, EveryListOfOneBookFollowsTheSelectedManuscript) {
    const Manuscript a = manuscript("A", "2024-01-01 00:00:00.000");
    const Manuscript b = manuscript("B", "2024-01-02 00:00:00.000");
    fillBook(a);
    fillBook(b);

    Internals::setSelectedManuscript(vm, a);  // a reload reads A's lists first, then the newest book's
    vm.loadInitialDataNow();
    EXPECT_EQ(vm.selectedManuscript()->id, b.id);
    EXPECT_EQ(listsNotOf(b), QStringList{});

    FieldLog announced(vm);
    vm.selectManuscript(a);
    // The world area relays the new book from inside the view model's own announcement.
    EXPECT_EQ(announced.names(), (QStringList{"book", "selectedManuscript"} + kBookLists + kBookReset));
    EXPECT_EQ(listsNotOf(a), QStringList{});

    // A list that cannot be read is emptied rather than left holding the other book's records.
    execute(R"(DROP TABLE "outline_items")");
    vm.selectManuscript(b);
    // The outline held one record of A up to this point. On a change of book a failed read empties
    // the list, while in the initial load a failed list keeps its content. The subplots check
    // shows that another list still moved on to B.
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_EQ(vm.threads().subplots().first().manuscriptId, *b.id);

    vm.selectManuscript(std::nullopt);
    EXPECT_EQ(listsNotOf(std::nullopt), QStringList{});
}

TEST_F(Load, LoadInitialDataReturnsAtOnceAndLoadsAfterThePause) {
    LogCapture log;
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    // The future follows this call only. loadData starts a load of its own, whose end is seen
    // through the log.
    QFuture<void> done = vm.loadInitialData();
    vm.loadData();
    drainEvents();
    // Draining the event queue is not enough to start the load: nothing is announced until the
    // pause is over.
    EXPECT_FALSE(done.isFinished());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 5000));
    // Each run logs one summary line, so two lines mean two runs; merged calls would stop at one
    // and time out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.lines.size() == 2; }, 5000))
        << "each call runs the whole load";
    EXPECT_EQ(log.lines.first(), "✅ Loaded 0 manuscripts, 0 characters");
}
