/*
 * Exercises the hints, subplots, screen-time figures and knowledge entries that vm.threads()
 * manages for the selected book. Each test acts through vm.threads(), then compares its lists and
 * selections with expected values or with fresh reads through db, and some also count the changed
 * signals. The view model, the database and the clock come from Workspace, and GoogleTest builds a
 * new PlotThreads for each test. Internals puts state straight into the view model, which sets up
 * situations such as a list that lacks a stored row. The selected book decides what a load reads
 * and whether a create does anything, so the constructor selects one first.
 */
#include <QSignalSpy>

#include "ViewModels/OutlineArea.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected book of one chapter with three scenes, and another book.
class PlotThreads : public Workspace {
  protected:
    // Selecting the book comes last because its chapter and scenes must already be stored. The
    // other book stays unselected, so its rows can show up in a list only if a query ignores the
    // manuscript.
    PlotThreads() {
        book = manuscript("Book");
        const Chapter c = chapter(book, 1);
        for (int i = 1; i <= 3; ++i) sceneIds.append(*scene(c, i).id);
        other = manuscript("Other");
        otherScene = *scene(chapter(other, 1), 1).id;
        Internals::setSelectedManuscript(vm, book);
    }

    // A stored hint of the book, created `daysAgo` days before the clock.
    Foreshadowing hint(const QString& text, int daysAgo,
                       ForeshadowingStatus status = ForeshadowingStatus::planted,
                       std::optional<qint64> payoff = {}) {
        // Every hint is set up in the first scene and differs only in text, age, status and
        // payoff. The explicit createdAt gives the ordering checks distinct dates, and the
        // returned copy is the stored one, whose id later edits and deletions need.
        Foreshadowing h;
        h.manuscriptId = *book.id;
        h.setupSceneId = sceneIds[0];
        h.payoffSceneId = payoff;
        h.hintText = text;
        h.status = status;
        h.createdAt = clock.addDays(-daysAgo);
        return db.saveForeshadowing(h);
    }
    static QStringList texts(const QList<Foreshadowing>& hints) {
        QStringList out;
        for (const Foreshadowing& h : hints) out.append(h.hintText);
        return out;
    }
    Character character(const QString& name) {
        Character c;
        c.name = name;
        return db.saveCharacter(c);
    }
    // Reads the database anew instead of the view model's list, so a test sees what was really
    // written. An unknown id records a failure without stopping the test, and the empty entry
    // returned then lets the caller carry on.
    POVKnowledgeEntry storedEntry(qint64 id) {
        for (const POVKnowledgeEntry& e : db.fetchPOVKnowledgeEntries(*book.id))
            if (e.id == id) return e;
        ADD_FAILURE() << "no entry " << id;
        return {};
    }

    Manuscript book;
    Manuscript other;
    // Ids in scene order: sceneIds[0] is scene 1 and sceneIds[2] is scene 3 of the book's first
    // chapter.
    QList<qint64> sceneIds;
    qint64 otherScene = 0;
};

}  // namespace

// Foreshadowing

TEST_F(PlotThreads, HintsLoadNewestFirstBesideTheUnpaidOnes) {
    // Creation dates 3, 2, 1 and 0 days back make the expected list the exact reverse of the
    // insertion order. "paid" is still planted but has a payoff scene, while "abandoned" has no
    // payoff scene but another status: either one is enough to keep a hint off the unpaid list.
    hint("old unpaid", 3);
    hint("paid", 2, ForeshadowingStatus::planted, sceneIds[2]);
    hint("abandoned", 1, ForeshadowingStatus::abandoned);
    hint("new unpaid", 0);
    // Built by hand because hint() always writes to the selected book.
    Foreshadowing elsewhere;
    elsewhere.manuscriptId = *other.id;
    elsewhere.setupSceneId = otherScene;
    elsewhere.hintText = "other book";
    db.saveForeshadowing(elsewhere);

    QSignalSpy spy(&vm.threads(), &ThreadsArea::changed);
    vm.threads().loadForeshadowing();
    EXPECT_EQ(texts(vm.threads().foreshadowing()),
              QStringList({"new unpaid", "abandoned", "paid", "old unpaid"}));
    QStringList unpaid = texts(vm.threads().unpaidForeshadowing());
    // Sorted so that this check is about membership only, not about the order of the unpaid list.
    unpaid.sort();
    EXPECT_EQ(unpaid, QStringList({"new unpaid", "old unpaid"}));
    EXPECT_EQ(announced<ThreadsArea>(spy),
              QList<ThreadsArea::Field>(
                  {ThreadsArea::Field::foreshadowing, ThreadsArea::Field::unpaidForeshadowing}));

    // Without a stored book both lists empty, even when they held hints.
    for (const std::optional<Manuscript>& selected :
         {std::optional<Manuscript>(), std::optional(Manuscript())}) {
        // Reloading the real book in each round fills both lists again. Without it the second
        // round would start with lists already emptied by the first and would prove nothing.
        Internals::setSelectedManuscript(vm, book);
        vm.threads().loadForeshadowing();
        Internals::setSelectedManuscript(vm, selected);
        vm.threads().loadForeshadowing();
        EXPECT_TRUE(vm.threads().foreshadowing().isEmpty());
        EXPECT_TRUE(vm.threads().unpaidForeshadowing().isEmpty());
    }
}

TEST_F(PlotThreads, SavesKeepTheUnpaidListAsTheLibraryHasIt) {
    const Foreshadowing a = hint("a", 4), b = hint("b", 3), c = hint("c", 2);
    const Foreshadowing paid = hint("paid", 1, ForeshadowingStatus::planted, sceneIds[2]);
    vm.threads().loadForeshadowing();
    // Sorting the ids lets the two lists be compared by content, whatever order each one has.
    const auto ids = [](const QList<Foreshadowing>& hints) {
        QList<std::optional<qint64>> out;
        for (const Foreshadowing& h : hints) out.append(h.id);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Edits a copy, saves it and at once compares the view model's unpaid list with the database's
    // own answer, so every single step is checked and not just the end state. The returned copy
    // carries the id that a new hint gets on its first save.
    const auto save = [&](Foreshadowing h, auto edit) {
        edit(h);
        const std::optional<Foreshadowing> stored = vm.threads().saveForeshadowing(h);
        EXPECT_TRUE(stored);
        EXPECT_EQ(ids(vm.threads().unpaidForeshadowing()), ids(db.getUnpaidForeshadowing(*book.id)))
            << h.hintText.toStdString();
        return stored.value_or(h);
    };
    // The constants a, b, c and paid keep their original values, since save() takes its hint by
    // value. The next call therefore starts again from the planted b, not from the abandoned one.
    save(b, [](Foreshadowing& h) { h.status = ForeshadowingStatus::abandoned; });
    save(b, [](Foreshadowing& h) { h.status = ForeshadowingStatus::planted; });  // back in its place
    save(a, [&](Foreshadowing& h) { h.payoffSceneId = sceneIds[1]; });           // planted but paid off
    // Its status was planted all along, so dropping the payoff scene is enough to bring it onto
    // the unpaid list.
    save(paid, [](Foreshadowing& h) { h.payoffSceneId.reset(); });
    save(c, [](Foreshadowing& h) { h.hintText = "c, reworded"; });
    Foreshadowing fresh;
    fresh.manuscriptId = *book.id;
    fresh.setupSceneId = sceneIds[0];
    // Keeping the result matters: without the new id, the next save would add another hint instead
    // of moving this one.
    fresh = save(fresh, [](Foreshadowing& h) { h.hintText = "new"; });
    save(fresh, [&](Foreshadowing& h) {  // another book's hint never lists here
        h.manuscriptId = *other.id;
        h.setupSceneId = otherScene;
        h.hintText = "moved";
    });
    // What is left after the edits: a is paid off and the new hint went to the other book, while
    // b, c and paid remain. They were created 3, 2 and 1 days ago, so here the older hint comes
    // first, the reverse of the full list.
    EXPECT_EQ(texts(vm.threads().unpaidForeshadowing()), QStringList({"b", "c, reworded", "paid"}));
}

TEST_F(PlotThreads, SavingAHintPutsANewOneFirstReplacesAnOldOneAndItsSelectedCopy) {
    hint("older", 2);
    hint("newer", 1);
    vm.threads().loadForeshadowing();
    // Index 1 is "older", since the list runs from newest to oldest.
    vm.threads().setSelectedForeshadowing(vm.threads().foreshadowing()[1]);
    // Hides the fixture's other book for the rest of this test. It is a copy of the optional
    // selection, kept to prove later that saves of different hints leave this one alone.
    const auto other = vm.threads().selectedForeshadowing();

    Foreshadowing planted;
    planted.manuscriptId = *book.id;
    planted.setupSceneId = sceneIds[0];
    planted.hintText = "the locked drawer";
    // The clock's own time is later than both existing hints, so the front of the list is also
    // where a load sorts it. The order is checked before and after a reload for that reason.
    planted.createdAt = clock;
    vm.threads().saveForeshadowing(planted);
    // Where the next load puts it.
    ASSERT_EQ(texts(vm.threads().foreshadowing()), QStringList({"the locked drawer", "newer", "older"}));
    vm.threads().loadForeshadowing();
    ASSERT_EQ(texts(vm.threads().foreshadowing()), QStringList({"the locked drawer", "newer", "older"}));
    const Foreshadowing stored = vm.threads().foreshadowing()[0];
    ASSERT_TRUE(stored.id);
    EXPECT_EQ(vm.threads().unpaidForeshadowing().size(), 3);
    EXPECT_EQ(vm.threads().selectedForeshadowing(), other);

    vm.threads().selectForeshadowing(stored);
    // Copied from the stored hint so that the id goes along; the save then replaces the entry at
    // the front instead of adding a fourth.
    Foreshadowing edited = stored;
    edited.hintText = "the locked drawer, again";
    vm.threads().saveForeshadowing(edited);
    EXPECT_EQ(texts(vm.threads().foreshadowing()),
              QStringList({"the locked drawer, again", "newer", "older"}));
    EXPECT_EQ(vm.threads().selectedForeshadowing(), vm.threads().foreshadowing()[0]);

    // Paying off or abandoning keeps the hint in the list, takes it off the unpaid one and the
    // selected copy follows; another selected hint stays as it was.
    struct Mark {
        std::function<void(const Foreshadowing&)> run;
        ForeshadowingStatus status;
        std::optional<qint64> payoff;
    };
    // Each mark is listed with the status and payoff scene it must leave in the database.
    // Abandoning sets no payoff scene.
    const Mark marks[] = {
        {[&](const Foreshadowing& h) { vm.threads().markForeshadowingPaidOff(h, sceneIds[2]); },
         ForeshadowingStatus::paidOff, sceneIds[2]},
        {[&](const Foreshadowing& h) { vm.threads().markForeshadowingAbandoned(h); },
         ForeshadowingStatus::abandoned, std::nullopt},
    };
    for (const Mark& m : marks) {
        for (const bool selected : {true, false}) {
            // Five days makes the target the oldest hint, so constLast() finds it both in the
            // database read and in the view model's list.
            const Foreshadowing target = hint("target", 5);
            vm.threads().loadForeshadowing();
            // Runs each mark once with the target selected and once with "older" selected, to tell
            // a selection that follows its hint from one that is overwritten by any saved hint.
            vm.threads().selectForeshadowing(selected ? target : *other);
            m.run(target);
            const Foreshadowing saved = db.fetchForeshadowing(*book.id).constLast();
            EXPECT_EQ(saved.id, target.id);
            EXPECT_EQ(saved.status, m.status);
            EXPECT_EQ(saved.payoffSceneId, m.payoff);
            EXPECT_EQ(saved.hintText, "target");
            EXPECT_EQ(vm.threads().foreshadowing().constLast(), saved);
            EXPECT_FALSE(texts(vm.threads().unpaidForeshadowing()).contains("target"));
            // Compares whole hints in order, so a stale copy or a wrong position fails as well as
            // a missing one.
            EXPECT_EQ(vm.threads().unpaidForeshadowing(), db.getUnpaidForeshadowing(*book.id));
            EXPECT_EQ(vm.threads().selectedForeshadowing(), selected ? saved : *other);
            // Removes the target so that the next round again has exactly one hint of that name,
            // at the end of the list.
            vm.threads().deleteForeshadowing(saved);
        }
    }

    // Without a selected book the hint is stored but the unpaid list is not read.
    const QList<Foreshadowing> unpaidBefore = vm.threads().unpaidForeshadowing();
    Internals::setSelectedManuscript(vm, std::nullopt);
    // The variable planted never received an id, because the stored copy was read back separately.
    // This save therefore adds a new hint, which explains both the new first entry and the extra
    // unpaid row in the database.
    Foreshadowing loose = planted;
    loose.hintText = "loose";
    vm.threads().saveForeshadowing(loose);
    EXPECT_EQ(vm.threads().foreshadowing().constFirst().hintText, "loose");
    EXPECT_EQ(vm.threads().unpaidForeshadowing(), unpaidBefore);
    EXPECT_EQ(db.getUnpaidForeshadowing(*book.id).size(), unpaidBefore.size() + 1);
}

TEST_F(PlotThreads, DeletingAHintTakesItOutOfBothListsAndClearsOnlyItsOwnSelection) {
    const Foreshadowing a = hint("a", 2);
    const Foreshadowing b = hint("b", 1);
    vm.threads().loadForeshadowing();
    vm.threads().setSelectedForeshadowing(a);

    // Deletes the hint that is not selected first, so the selection of a has to survive.
    vm.threads().deleteForeshadowing(b);
    EXPECT_EQ(texts(vm.threads().foreshadowing()), QStringList{"a"});
    EXPECT_EQ(texts(vm.threads().unpaidForeshadowing()), QStringList{"a"});
    EXPECT_EQ(vm.threads().selectedForeshadowing(), a);

    // A hint already gone from the library still leaves the lists; one without an id does nothing.
    execute(R"(DELETE FROM "foreshadowing")");
    vm.threads().deleteForeshadowing(a);
    EXPECT_TRUE(vm.threads().foreshadowing().isEmpty());
    EXPECT_TRUE(vm.threads().unpaidForeshadowing().isEmpty());
    EXPECT_FALSE(vm.threads().selectedForeshadowing());

    // The listed hint and the one to delete both lack an id. Matching two empty ids as equal would
    // remove the entry and announce a change, which the two spies would catch.
    Internals::setForeshadowing(vm, {Foreshadowing()});
    QSignalSpy spy(&vm, &ContentViewModel::changed), threadSpy(&vm.threads(), &ThreadsArea::changed);
    vm.threads().deleteForeshadowing(Foreshadowing());
    EXPECT_TRUE(spy.isEmpty() && threadSpy.isEmpty());
}

// Subplots

TEST_F(PlotThreads, ANewSubplotTakesItsDefaultsAndIsSelected) {
    vm.threads().createSubplot("The heist", "Who took the map", "#AA3300");
    // The colour text is kept as given, without validation or a fallback; the check on the second
    // subplot relies on this.
    vm.threads().createSubplot("Romance", "", "not a colour");
    ASSERT_EQ(vm.threads().subplots().size(), 2);
    const Subplot& first = vm.threads().subplots()[0];
    ASSERT_TRUE(first.id);
    EXPECT_EQ(first.manuscriptId, *book.id);
    EXPECT_EQ(first.name, "The heist");
    EXPECT_EQ(first.description, "Who took the map");
    EXPECT_EQ(first.color, "#AA3300");
    EXPECT_EQ(first.arcPosition, ArcPosition::setup);
    EXPECT_TRUE(first.characterIds.isEmpty());
    EXPECT_EQ(first.priority, 3);
    EXPECT_FALSE(first.targetSceneCount);
    EXPECT_TRUE(first.tags.isEmpty());
    EXPECT_EQ(first.createdAt, clock);
    EXPECT_EQ(vm.threads().subplots()[1].color, "not a colour");
    // Creating moves the selection each time, so it ends on the second subplot.
    EXPECT_EQ(vm.threads().selectedSubplot(), vm.threads().subplots()[1]);
    // Compares every compared field and the order, so the list must equal what a fresh read would
    // give.
    EXPECT_EQ(db.fetchSubplots(*book.id), vm.threads().subplots());

    // Without a stored book nothing happens.
    for (const std::optional<Manuscript>& selected :
         {std::optional<Manuscript>(), std::optional(Manuscript())}) {
        Internals::setSelectedManuscript(vm, selected);
        QSignalSpy spy(&vm, &ContentViewModel::changed), threadSpy(&vm.threads(), &ThreadsArea::changed);
        vm.threads().createSubplot("Lost", "", "#000000");
        EXPECT_TRUE(spy.isEmpty() && threadSpy.isEmpty());
    }
    // Still the two rows from the start: neither attempt without a stored book wrote anything.
    EXPECT_EQ(count("subplots"), 2);
}

TEST_F(PlotThreads, SubplotChangesKeepTheListSelectionAndBalanceEntriesInStep) {
    // Returns the subplot ids of the balance entries in order and checks on the way that all
    // figures are zero, which holds because this test loads no timeline. Each call thus also
    // checks the figures.
    const auto analyticsIds = [&] {
        QList<qint64> ids;
        for (const auto& entry : vm.threads().subplotAnalytics()) {
            ids.append(entry.id());
            EXPECT_EQ(entry.sceneCount, 0);
            EXPECT_EQ(entry.wordCount, 0);
            EXPECT_EQ(entry.scenesSinceLastMention, 0);
            EXPECT_EQ(entry.wordsSinceLastMention, 0);
            EXPECT_FALSE(entry.needsAttention());
        }
        return ids;
    };
    vm.threads().createSubplot("A", "", "#111111");
    vm.threads().createSubplot("B", "", "#222222");
    const Subplot a = vm.threads().subplots()[0];
    const Subplot b = vm.threads().subplots()[1];
    EXPECT_EQ(analyticsIds(), QList<qint64>({*a.id, *b.id}));

    // Editing the unselected one replaces it in the list only.
    Subplot edited = a;
    edited.arcPosition = ArcPosition::climax;
    vm.threads().updateSubplot(edited);
    EXPECT_EQ(vm.threads().subplots()[0].arcPosition, ArcPosition::climax);
    // Allows equality, since the clock need not have moved between creating and updating.
    EXPECT_GE(vm.threads().subplots()[0].updatedAt, a.updatedAt);
    EXPECT_EQ(vm.threads().selectedSubplot(), b);
    // A balance entry carries its own copy of the subplot, which has to be renewed with the list.
    EXPECT_EQ(vm.threads().subplotAnalytics()[0].subplot, vm.threads().subplots()[0]);

    // The selected one follows its stored copy.
    Subplot renamed = b;
    renamed.name = "B2";
    vm.threads().updateSubplot(renamed);
    EXPECT_EQ(vm.threads().selectedSubplot()->name, "B2");

    // A subplot missing from the list is stored but not listed; the balance is still rebuilt.
    Internals::setSubplots(vm, {vm.threads().subplots()[0]});
    // Emptied so that the entry found below can only come from a rebuild during the update. That
    // rebuild follows the list: b is stored but gets no entry.
    Internals::setSubplotAnalytics(vm, {});
    vm.threads().updateSubplot(renamed);
    EXPECT_EQ(vm.threads().subplots().size(), 1);
    EXPECT_EQ(analyticsIds(), QList<qint64>({*a.id}));
    // Puts b back on the list so that the deletion below starts from a list that matches the
    // database.
    Internals::setSubplots(vm, db.fetchSubplots(*book.id));

    // Passes the copy from before the renaming while the selected one is called "B2". The
    // selection is cleared all the same, so it is the id that decides.
    vm.threads().deleteSubplot(b);
    EXPECT_FALSE(vm.threads().selectedSubplot());
    EXPECT_EQ(analyticsIds(), QList<qint64>({*a.id}));
    EXPECT_EQ(count("subplots"), 1);

    QSignalSpy spy(&vm, &ContentViewModel::changed), threadSpy(&vm.threads(), &ThreadsArea::changed);
    vm.threads().deleteSubplot(Subplot());
    EXPECT_TRUE(spy.isEmpty() && threadSpy.isEmpty());
}

TEST_F(PlotThreads, SubplotBalanceCountsTheScenesTaggedWithItsName) {
    // Ten scenes of 10, 20 … 100 words; the book is timed by `tags`.
    const auto timeline = [&](const QMap<int, QStringList>& tags) {
        // The items are made up and placed straight into the view model; their scenes are not
        // stored. Only the word count and tags differ in ways the balance depends on, and a scene
        // missing from the map gets no tags.
        QList<OutlineArea::TimelineItem> items;
        for (int i = 1; i <= 10; ++i) {
            OutlineArea::TimelineItem item;
            item.scene.id = i;
            item.scene.wordCount = 10 * i;
            item.scene.tags = tags.value(i);
            items.append(item);
        }
        Internals::setTimelineItems(vm, items);
    };
    struct Case {
        const char* name;
        QMap<int, QStringList> tags;
        // The figures expected for the subplot: tagged scenes, their words, the scenes after the
        // last tagged one and the words in those.
        qint64 scenes, words, since, wordsSince;
    };
    // In the first case scenes 2 and 4 give 20 + 40 = 60 words, and six scenes follow scene 4.
    // Tags match regardless of case and outer spaces, a scene counts once however often it is
    // tagged, and "heist plan" or "heis" does not match because the whole tag must. A subplot
    // without any tagged scene gets zeros, not a gap of ten.
    const Case cases[] = {
        {"two tagged", {{2, {"heist"}}, {4, {"x", " Heist "}}}, 2, 60, 6, 50 + 60 + 70 + 80 + 90 + 100},
        {"tagged twice in one scene", {{9, {"HEIST", "heist", "heist "}}}, 1, 90, 1, 100},
        {"last scene", {{10, {"Heist"}}}, 1, 100, 0, 0},
        {"untagged", {{3, {"heist plan", "heis"}}}, 0, 0, 0, 0},
    };
    vm.threads().createSubplot("Heist", "", "#111111");
    vm.threads().createSubplot("Other", "", "#222222");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        timeline(c.tags);
        vm.threads().refreshSubplotAnalytics();
        ASSERT_EQ(vm.threads().subplotAnalytics().size(), 2);
        const auto& heist = vm.threads().subplotAnalytics()[0];
        EXPECT_EQ(heist.subplot, vm.threads().subplots()[0]);
        EXPECT_EQ(QList<qint64>({heist.sceneCount, heist.wordCount, heist.scenesSinceLastMention,
                                 heist.wordsSinceLastMention}),
                  QList<qint64>({c.scenes, c.words, c.since, c.wordsSince}));
        // Only the first case reaches a gap of six scenes; an untagged subplot has a gap of zero
        // and so asks for no attention.
        EXPECT_EQ(heist.needsAttention(), c.since >= 6);
        EXPECT_EQ(vm.threads().subplotAnalytics()[1].sceneCount, 0);
    }

    // Every change rebuilds from the loaded timeline, under the stored name.
    timeline({{5, {"Vault"}}, {6, {"heist"}}});
    // The timeline has just changed and refreshSubplotAnalytics() is not called again, so the
    // figures below depend on each change rebuilding the balance by itself.
    Subplot renamed = vm.threads().subplots()[0];
    // The leading space is ignored in matching just as it is in a tag: " vault" finds "Vault" in
    // scene 5, which leaves five scenes after it.
    renamed.name = " vault";
    vm.threads().updateSubplot(renamed);
    EXPECT_EQ(vm.threads().subplotAnalytics()[0].sceneCount, 1);
    EXPECT_EQ(vm.threads().subplotAnalytics()[0].scenesSinceLastMention, 5);
    // Matches the tag in scene 6, hence the 60 words.
    vm.threads().createSubplot("HEIST", "", "#333333");
    ASSERT_EQ(vm.threads().subplotAnalytics().size(), 3);
    EXPECT_EQ(vm.threads().subplotAnalytics()[2].wordCount, 60);
    // Index 1 is "Other"; its removal moves the entry for "HEIST" from index 2 to index 1.
    vm.threads().deleteSubplot(vm.threads().subplots()[1]);
    EXPECT_EQ(vm.threads().subplotAnalytics().size(), 2);
    EXPECT_EQ(vm.threads().subplotAnalytics()[1].wordCount, 60);
}

TEST_F(PlotThreads, ANewSubplotStoresItsCharactersInOneInsert) {
    // The repeated 42 and the unsorted order show that the list is stored as given, neither sorted
    // nor freed of duplicates.
    const QList<qint64> ids{42, 7, 42};
    const std::optional<Subplot> stored = vm.threads().createSubplot("Debt", "", "#6B7280", ids);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->characterIds, ids);
    // value(0) yields an empty subplot if nothing was stored, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(db.fetchSubplots(*book.id).value(0).characterIds, ids);
}

// Point of view

TEST_F(PlotThreads, ScreenTimeOfASmallBookMatchesAHandCount) {
    const Character a = character("A");
    const Character b = character("B");
    // Stored but left out of the loaded characters, so the scene told by this character must not
    // produce a row.
    const Character unloaded = character("Unloaded");
    const Character c = character("C");
    Internals::setCharacters(vm, {a, b, c});

    // Ten scenes over two chapters; scene i has i + 1 words.
    const Chapter one = chapter(book, 10);
    const Chapter two = chapter(book, 11);
    const std::optional<qint64> pov[10] = {a.id,        b.id, b.id,         a.id,         std::nullopt,
                                           unloaded.id, c.id, std::nullopt, std::nullopt, b.id};
    // Removes the fixture's three scenes, so that the timeline holds just the ten made below and
    // their positions run from 0 to 9.
    execute(R"(DELETE FROM "scenes" WHERE "id" IN (?, ?, ?))", {sceneIds[0], sceneIds[1], sceneIds[2]});
    for (int i = 0; i < 10; ++i) {
        Scene s;
        // Scenes 0 to 3 go to the first chapter and 4 to 9 to the second; scene indices must run
        // on across the chapter border.
        s.chapterId = *(i < 4 ? one : two).id;
        s.sceneOrder = i;
        s.povCharacterId = pov[i];
        s.content = QStringLiteral("word ").repeated(i + 1);
        db.saveScene(s);
    }
    vm.outline().loadTimeline();
    ASSERT_EQ(vm.outline().timelineItems().size(), 10);
    // An edit after the load does not count until the next load.
    Scene edited = vm.outline().timelineItems()[9].scene;
    // Five words in place of the ten in B's last scene. If the statistics read the database, B
    // would have 2 + 3 + 5 = 10 words instead of 15.
    edited.content = "many more words than before";
    db.saveScene(edited);

    vm.threads().refreshPOVStats();
    struct Expected {
        QString name;
        qint64 sceneCount;
        qint64 wordCount;
        QList<qint64> sceneIndices;
        qint64 scenesSinceLastAppearance;
        bool needsAttention;
    };
    // Rows come by falling scene count: A with 5 words precedes C with 7 because A has two scenes.
    // The gap is the last index, 9, minus the character's last scene: 9 - 3 = 6 for A and 9 - 6 =
    // 3 for C. Scenes without a narrator, or with one not loaded, give no row but still widen the
    // gap.
    const Expected expected[] = {
        {"B", 3, 2 + 3 + 10, {1, 2, 9}, 0, false},
        {"A", 2, 1 + 4, {0, 3}, 6, true},
        {"C", 1, 7, {6}, 3, false},
    };
    const auto& stats = vm.threads().povCharacterStats();
    // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(stats.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(stats[i].character.name, e.name);
        EXPECT_EQ(stats[i].id(), *stats[i].character.id);
        EXPECT_EQ(stats[i].sceneCount, e.sceneCount);
        EXPECT_EQ(stats[i].wordCount, e.wordCount);
        EXPECT_EQ(stats[i].sceneIndices, e.sceneIndices);
        EXPECT_EQ(stats[i].scenesSinceLastAppearance, e.scenesSinceLastAppearance);
        EXPECT_EQ(stats[i].needsAttention(), e.needsAttention);
    }

    Internals::setTimelineItems(vm, {});
    vm.threads().refreshPOVStats();
    EXPECT_TRUE(vm.threads().povCharacterStats().isEmpty());
}

TEST_F(PlotThreads, KnowledgeEntriesAreCreatedSelectedToggledAndDeleted) {
    vm.threads().createPOVKnowledgeEntry("The will is forged", KnowledgeCategory::secret);
    vm.threads().createPOVKnowledgeEntry("The butler's past", KnowledgeCategory::backstory);
    ASSERT_EQ(vm.threads().povKnowledgeEntries().size(), 2);
    const POVKnowledgeEntry secret = vm.threads().povKnowledgeEntries()[0];
    const POVKnowledgeEntry past = vm.threads().povKnowledgeEntries()[1];
    EXPECT_EQ(secret.manuscriptId, *book.id);
    EXPECT_EQ(secret.category, KnowledgeCategory::secret);
    EXPECT_TRUE(secret.notes.isEmpty());
    EXPECT_FALSE(secret.sceneId);
    EXPECT_TRUE(secret.knownByCharacterIds.isEmpty());
    EXPECT_TRUE(secret.unknownToCharacterIds.isEmpty());
    EXPECT_EQ(secret.createdAt, clock);
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry(), past);
    EXPECT_EQ(db.fetchPOVKnowledgeEntries(*book.id), vm.threads().povKnowledgeEntries());

    // Awareness changes as the knowledge map makes them, one character at a time.
    vm.threads().setSelectedPOVKnowledgeEntry(secret);
    struct Toggle {
        qint64 character;
        bool knows;
        QList<qint64> known;
        QList<qint64> unknown;
    };
    // Each row gives the lists after its step, which builds on the one before. Character 1 first
    // knows, then does not, and so lands behind 2 in the unknown list. The last row repeats the
    // one before it and must change nothing.
    const Toggle toggles[] = {
        {1, true, {1}, {}},  {2, false, {1}, {2}}, {1, false, {}, {2, 1}},
        {2, true, {2}, {1}}, {2, true, {2}, {1}},
    };
    for (const Toggle& t : toggles) {
        // Starts from the selected copy, so a step sees the earlier ones only if each update also
        // renews the selection.
        POVKnowledgeEntry entry = *vm.threads().selectedPOVKnowledgeEntry();
        QList<qint64>& add = t.knows ? entry.knownByCharacterIds : entry.unknownToCharacterIds;
        QList<qint64>& drop = t.knows ? entry.unknownToCharacterIds : entry.knownByCharacterIds;
        // Without this check the repeated toggle would list the character twice. Removing it from
        // the opposite list keeps a character from being in both.
        if (!add.contains(t.character)) add.append(t.character);
        drop.removeAll(t.character);
        vm.threads().updatePOVKnowledgeEntry(entry);
        const POVKnowledgeEntry stored = storedEntry(*secret.id);
        EXPECT_EQ(stored.knownByCharacterIds, t.known);
        EXPECT_EQ(stored.unknownToCharacterIds, t.unknown);
        EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry(), stored);
        EXPECT_EQ(vm.threads().povKnowledgeEntries()[0], stored);
    }
    EXPECT_EQ(vm.threads().povKnowledgeEntries()[1], past);

    // An entry missing from the list is stored but not listed, and the selection stays.
    POVKnowledgeEntry unlisted = past;
    unlisted.notes = "stored only";
    Internals::setPovKnowledgeEntries(vm, {vm.threads().povKnowledgeEntries()[0]});
    vm.threads().updatePOVKnowledgeEntry(unlisted);
    EXPECT_EQ(vm.threads().povKnowledgeEntries().size(), 1);
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry()->id, secret.id);
    EXPECT_EQ(storedEntry(*past.id).notes, "stored only");

    // Deletes a row that is no longer listed; the selected entry must stay untouched.
    vm.threads().deletePOVKnowledgeEntry(past);
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry()->id, secret.id);
    vm.threads().deletePOVKnowledgeEntry(*vm.threads().selectedPOVKnowledgeEntry());
    EXPECT_FALSE(vm.threads().selectedPOVKnowledgeEntry());
    EXPECT_TRUE(vm.threads().povKnowledgeEntries().isEmpty());
    // Zero rows shows that the unlisted entry was deleted from the database too.
    EXPECT_EQ(count("pov_knowledge_entries"), 0);

    // Without a stored book nothing is created.
    Internals::setSelectedManuscript(vm, std::nullopt);
    vm.threads().createPOVKnowledgeEntry("Lost", KnowledgeCategory::clue);
    EXPECT_EQ(count("pov_knowledge_entries"), 0);
    EXPECT_FALSE(vm.threads().selectedPOVKnowledgeEntry());
}

TEST_F(PlotThreads, AKnowledgeEntryIsCreatedWithItsNotesAndSceneInOneInsert) {
    // Any update of the table fails: the entry must be whole after its insert alone.
    execute(R"(CREATE TRIGGER refuse_update BEFORE UPDATE ON pov_knowledge_entries
               BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    // The notes have outer blanks and a line break on purpose: they must be stored exactly as
    // given, not trimmed.
    const std::optional<POVKnowledgeEntry> created =
        vm.threads().createPOVKnowledgeEntry("Elara", KnowledgeCategory::clue, " n \n", sceneIds[1]);
    ASSERT_TRUE(created);
    // Rules out an entry that was inserted while a follow-up update was refused and reported.
    EXPECT_FALSE(vm.error());
    const POVKnowledgeEntry stored = storedEntry(*created->id);
    EXPECT_EQ(stored, *created);
    EXPECT_EQ(stored.notes, " n \n");
    EXPECT_EQ(stored.sceneId, sceneIds[1]);
    EXPECT_EQ(vm.threads().selectedPOVKnowledgeEntry(), stored);
    EXPECT_EQ(vm.threads().povKnowledgeEntries(), QList<POVKnowledgeEntry>{stored});
}

// Failures

TEST_F(PlotThreads, FailedWritesSetErrorLogAndLeaveTheListsAndSelections) {
    // All entries are created before writes are refused, since the setup needs to write too.
    const Foreshadowing h = hint("kept", 1);
    vm.threads().loadForeshadowing();
    vm.threads().setSelectedForeshadowing(h);
    vm.threads().createSubplot("Kept", "", "#123456");
    vm.threads().createPOVKnowledgeEntry("Kept", KnowledgeCategory::clue);
    const Subplot subplot = vm.threads().subplots()[0];
    const POVKnowledgeEntry entry = vm.threads().povKnowledgeEntries()[0];
    Internals::setSubplotAnalytics(vm, {});  // as after the start-up load: a failure must not build it
    for (const char* table : {"foreshadowing", "subplots", "pov_knowledge_entries"}) refuseWrites(table);

    struct Case {
        const char* prefix;
        std::function<void()> run;
    };
    // Both ways of marking a hint report a failure with the same words as a plain save.
    const Case cases[] = {
        {"❌ Failed to save foreshadowing: ", [&] { vm.threads().saveForeshadowing(h); }},
        {"❌ Failed to save foreshadowing: ", [&] { vm.threads().markForeshadowingAbandoned(h); }},
        {"❌ Failed to save foreshadowing: ", [&] { vm.threads().markForeshadowingPaidOff(h, sceneIds[1]); }},
        {"❌ Failed to delete foreshadowing: ", [&] { vm.threads().deleteForeshadowing(h); }},
        {"❌ Failed to create subplot: ", [&] { vm.threads().createSubplot("New", "", "#000000"); }},
        {"❌ Failed to update subplot: ", [&] { vm.threads().updateSubplot(subplot); }},
        {"❌ Failed to delete subplot: ", [&] { vm.threads().deleteSubplot(subplot); }},
        {"❌ Failed to create POV knowledge entry: ",
         [&] { vm.threads().createPOVKnowledgeEntry("New", KnowledgeCategory::other); }},
        {"❌ Failed to update POV knowledge entry: ", [&] { vm.threads().updatePOVKnowledgeEntry(entry); }},
        {"❌ Failed to delete POV knowledge entry: ", [&] { vm.threads().deletePOVKnowledgeEntry(entry); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        LogCapture log;
        // Cleared before the spies exist, so that this change is not recorded and the error
        // checked below can only come from the case itself.
        Internals::setError(vm, {});
        QSignalSpy spy(&vm, &ContentViewModel::changed), threadSpy(&vm.threads(), &ThreadsArea::changed);
        c.run();
        ASSERT_TRUE(vm.error());
        // Exactly one log line is allowed, with the same error text that the view model shows.
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(vm.error())});
        EXPECT_EQ(announced(spy), QList<Field>{Field::error});
        // No signal from the threads area means that no change of a list, selection or balance was
        // announced.
        EXPECT_TRUE(threadSpy.isEmpty());
    }

    // A failed read keeps both hint lists.
    execute(R"(ALTER TABLE "foreshadowing" RENAME TO "gone")");
    // A new capture holds only the load's line. The error of the last case is still set at this
    // point, so the comparison passes only if the load replaces it with its own.
    LogCapture log;
    QSignalSpy spy(&vm, &ContentViewModel::changed), threadSpy(&vm.threads(), &ThreadsArea::changed);
    vm.threads().loadForeshadowing();
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to load foreshadowing: " + errorText(vm.error())});
    EXPECT_EQ(announced(spy), QList<Field>{Field::error});
    EXPECT_TRUE(threadSpy.isEmpty());
}
