/*
 * Drives the view model's chapter and scene operations against the fixture's database and compares
 * up to three places afterwards: the cached lists (vm.scenes, vm.chapters), the selection, and the
 * stored rows read through db. Test data is written with the fixture helpers or straight through
 * db, so a test can make the view model's copies stale on purpose and see which one an operation
 * trusts. Part of the view model's work is queued, so checks on its results come after
 * drainEvents(). A stored updated_at that still equals kOldStamp shows that a row was not written
 * again. The last test checks display titles alone, without a view model.
 */
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Book list and selection are set through Internals instead of the view model's own operations, so
// a test starts with a selected book but no chapter, scene or expansion chosen for it.
class Chapters : public Workspace {
  protected:
    Chapters() {
        book = manuscript("Book");
        Internals::setManuscripts(vm, {book});
        Internals::setSelectedManuscript(vm, book);
    }

    // A chapter with `n` scenes numbered 1..n, cached and shown.
    Chapter chapterWithScenes(qint64 order, int n) {
        // With n = 0 the loop does nothing and the cached list is empty. The refresh has to come
        // after the loop, since the cache is a snapshot: a scene stored later is missing from it
        // until something reads the chapter again.
        const Chapter c = chapter(book, order);
        for (int i = 1; i <= n; ++i) scene(c, i);
        vm.refreshScenes(*c.id);
        return c;
    }

    // Reads the cached list in its shown order, while orders() below reads the database. Checking
    // both after an operation catches a list that was updated without a write, and the reverse.
    QStringList titles(qint64 chapterId) {
        QStringList list;
        for (const Scene& s : vm.scenes(chapterId)) list.append(s.title);
        return list;
    }
    // Sorted, so the result tells which numbers are in use (gaps and duplicates show) but not
    // which scene holds which. The tests take that second half from titles().
    QList<qint64> orders(qint64 chapterId) {
        QList<qint64> list;
        for (const Scene& s : db.fetchScenes(chapterId)) list.append(s.sceneOrder);
        std::sort(list.begin(), list.end());
        return list;
    }
    // Reads the raw column instead of going through Scene, so it compares exactly the text that is
    // stored.
    QString storedUpdatedAt(qint64 sceneId) {
        return db.queue().read([&](Database& d) {
            return std::get<QString>(
                d.scalar(QStringLiteral(R"(SELECT "updated_at" FROM "scenes" WHERE "id" = ?)"), {sceneId}));
        });
    }

    // A copy from the start of the test. Its word totals do not follow later writes, so tests that
    // need them fetch the manuscript again.
    Manuscript book;
};

}  // namespace

TEST_F(Chapters, FirstChapterComesWithItsSceneAndBothAreSelected) {
    vm.createNewChapter(book);
    EXPECT_FALSE(vm.selectedChapter());  // the selection follows after the current event
    drainEvents();

    const QList<Chapter> list = vm.chapters(book);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].title, "New Chapter 1");
    EXPECT_EQ(list[0].chapterOrder, 1);
    EXPECT_EQ(vm.selectedChapter()->id, list[0].id);
    EXPECT_EQ(vm.selectedChapterId(), list[0].id);
    EXPECT_TRUE(vm.isChapterExpanded(*list[0].id));
    ASSERT_EQ(vm.scenes(*list[0].id).size(), 1);
    const Scene first = vm.scenes(*list[0].id)[0];
    EXPECT_EQ(first.sceneOrder, 1);
    EXPECT_TRUE(first.title.isEmpty());
    EXPECT_TRUE(first.content.isEmpty());
    // Compares the whole stored row, not only the id: the selection has to carry what the editor
    // would load.
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(*first.id));
}

TEST_F(Chapters, NewNumbersFollowTheGreatestStoredOne) {
    // The gap is deliberate: numbering by count would give 4 for the new chapter, while the
    // greatest stored number plus one gives 8.
    for (const qint64 order : {1, 2, 7}) chapter(book, order);
    vm.createNewChapter(book);
    drainEvents();
    const QList<Chapter> list = vm.chapters(book);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list.last().chapterOrder, 8);
    EXPECT_EQ(list.last().title, "New Chapter 8");

    // Scene 4 is stored after the empty list was cached. A number taken from the cache would be 1,
    // one taken from the count would be 2; the expected 5 needs the stored maximum.
    const Chapter c = chapterWithScenes(9, 0);
    scene(c, 4);
    vm.createNewScene(c);
    drainEvents();
    EXPECT_EQ(orders(*c.id), QList<qint64>({4, 5}));
    EXPECT_EQ(vm.selectedScene()->sceneOrder, 5);
}

TEST_F(Chapters, CreateFailuresAreLoggedAndChangeNothing) {
    LogCapture log;
    vm.createNewChapter(Manuscript{});
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Cannot create chapter: Manuscript has no ID")));
    vm.createNewScene(Chapter{});
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Cannot create scene: Chapter has no ID")));
    // A new chapter brings a scene with it. Refusing only the chapter's insert shows that the pair
    // fails together: no scene is left behind without its chapter, and nothing becomes selected.
    refuseWrites("chapters");
    vm.createNewChapter(book);
    drainEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to create chapter: ")));
    EXPECT_TRUE(vm.error());
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_EQ(count("scenes"), 0);
}

TEST_F(Chapters, DeletingTheSelectedSceneSelectsTheOneThatFollowed) {
    const Chapter c = chapterWithScenes(1, 5);
    // Copied before the deletion, so the ids of all five stay at hand. Deleting index 2 removes
    // number 3; scenes 4 and 5 move down to 3 and 4, and the selection goes to the old five[3],
    // now number 3.
    const QList<Scene> five = vm.scenes(*c.id);
    Internals::setSelectedScene(vm, five[2]);
    vm.deleteScene(five[2]);
    EXPECT_EQ(titles(*c.id), QStringList({"Scene 1.1", "Scene 1.2", "Scene 1.4", "Scene 1.5"}));
    EXPECT_EQ(orders(*c.id), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(vm.selectedScene()->id, five[3].id);
    EXPECT_EQ(vm.selectedScene()->sceneOrder, 3);
    // Scenes before the gap keep their numbers and are not stored again.
    EXPECT_EQ(storedUpdatedAt(*five[0].id), kOldStamp);

    // Nothing follows the last scene, so the selection falls back to the one before it: 1.5 goes,
    // 1.4 is selected.
    Internals::setSelectedScene(vm, vm.scenes(*c.id).last());
    vm.deleteScene(vm.scenes(*c.id).last());
    EXPECT_EQ(vm.selectedScene()->title, "Scene 1.4");

    // Deleting a scene that is not selected leaves the selection where it is.
    vm.deleteScene(vm.scenes(*c.id).first());
    EXPECT_EQ(vm.selectedScene()->title, "Scene 1.4");
    EXPECT_EQ(titles(*c.id), QStringList({"Scene 1.2", "Scene 1.4"}));
}

TEST_F(Chapters, DeletingTheLastSceneOfAChapterIsRefused) {
    const Chapter one = chapterWithScenes(1, 1);
    // This chapter has two stored scenes but its list was not loaded. The expected refusal covers
    // it as well, so all three rows (1 + 2) remain.
    const Chapter uncached = chapter(book, 2);
    const Scene a = scene(uncached, 1);
    scene(uncached, 2);
    LogCapture log;
    vm.deleteScene(vm.scenes(*one.id)[0]);
    vm.deleteScene(a);
    EXPECT_EQ(count("scenes"), 3);
    EXPECT_TRUE(
        log.contains(QStringLiteral("⚠️ Refusing to delete the only scene in chapter %1").arg(*one.id)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("⚠️ Refusing to delete the only scene in chapter %1").arg(*uncached.id)));
}

TEST_F(Chapters, TotalsShownAfterADeletionAreTheNewOnes) {
    const Chapter c = chapterWithScenes(1, 2);
    QList<Scene> two = vm.scenes(*c.id);
    // Both scenes get three words by a direct database write, which the view model does not see.
    // The reloads below bring its selected book, book list, chapter and scene list up to the
    // stored totals, so that the drop from 6 to 3 is the deletion's own work.
    for (Scene& s : two) {
        s.content = QStringLiteral("three words here");
        db.saveScene(s);
    }
    vm.selectManuscript(*db.fetchManuscript(*book.id));
    Internals::setManuscripts(vm, {*db.fetchManuscript(*book.id)});
    Internals::setSelectedChapter(vm, *db.fetchChapter(*c.id));
    vm.refreshScenes(*c.id);
    vm.deleteScene(two[0]);
    EXPECT_EQ(vm.selectedChapter()->wordCount, 3);
    EXPECT_EQ(vm.selectedManuscript()->currentWordCount, 3);
    EXPECT_EQ(vm.manuscripts()[0].currentWordCount, 3);
}

TEST_F(Chapters, MovingScenesRenumbersOnlyThoseThatChange) {
    const Chapter c = chapterWithScenes(1, 4);
    const QList<Scene> four = vm.scenes(*c.id);
    Internals::setSelectedScene(vm, four[0]);
    // The destination is an insertion point in the list as it was before the move. Index 0 going
    // to 3 lands in front of the old index 3, so scene 1.1 ends at index 2 with number 3, and
    // scene 1.4 keeps both its place and its stamp.
    vm.moveScenes(*c.id, {0}, 3);
    EXPECT_EQ(titles(*c.id), QStringList({"Scene 1.2", "Scene 1.3", "Scene 1.1", "Scene 1.4"}));
    EXPECT_EQ(orders(*c.id), QList<qint64>({1, 2, 3, 4}));
    EXPECT_EQ(storedUpdatedAt(*four[3].id), kOldStamp);
    EXPECT_EQ(vm.selectedScene()->sceneOrder, 3);

    // The list is now 1.2, 1.3, 1.1, 1.4, so the set names 1.2 and 1.4. The only entry in front of
    // destination 1 is itself moving, hence the pair goes in at the very start.
    vm.moveScenes(*c.id, {3, 0}, 1);  // relative order kept, to the front of the old second
    EXPECT_EQ(titles(*c.id), QStringList({"Scene 1.2", "Scene 1.4", "Scene 1.3", "Scene 1.1"}));
    vm.moveScenes(*c.id, {0}, 4);  // to the end
    EXPECT_EQ(titles(*c.id), QStringList({"Scene 1.4", "Scene 1.3", "Scene 1.1", "Scene 1.2"}));
}

TEST_F(Chapters, OutOfRangeMovesWriteNothing) {
    const Chapter c = chapterWithScenes(1, 3);
    const QStringList before = titles(*c.id);
    // With three scenes, sources run from 0 to 2 and destinations from 0 to 3, where 3 means the
    // end. Four cases step one past a limit; the last has a valid destination but nothing to move.
    const struct {
        QSet<qint64> source;
        qint64 destination;
    } cases[] = {{{3}, 0}, {{-1}, 0}, {{0}, 4}, {{0}, -1}, {{}, 1}};
    for (const auto& m : cases) vm.moveScenes(*c.id, m.source, m.destination);
    EXPECT_EQ(titles(*c.id), before);
    for (const Scene& s : vm.scenes(*c.id)) EXPECT_EQ(storedUpdatedAt(*s.id), kOldStamp);
}

TEST_F(Chapters, MetadataChangesNeverBringBackOlderText) {
    const Chapter c = chapterWithScenes(1, 2);
    // A list copy without text, taken before the save below. Storing it whole would wipe "newer
    // text", so rename and status have to be applied to the row as it stands.
    const Scene cached = vm.scenes(*c.id)[0];
    Internals::setSelectedScene(vm, cached);
    vm.saveSceneContent(*cached.id, QStringLiteral("newer text"));
    drainEvents();

    vm.renameScene(cached, QStringLiteral("  Renamed \n"));
    vm.setSceneStatus(cached, ContentStatus::revision);
    const std::optional<Scene> row = db.fetchScene(*cached.id);
    EXPECT_EQ(row->content, "newer text");
    EXPECT_EQ(row->title, "Renamed");
    EXPECT_EQ(row->status, ContentStatus::revision);
    EXPECT_EQ(vm.selectedScene(), row);
    const Scene listed = vm.scenes(*c.id)[0];
    EXPECT_EQ(std::tuple(listed.title, listed.status, listed.wordCount, listed.content),
              std::tuple(row->title, row->status, row->wordCount, QString()));  // lists hold no text

    // Moving a stale copy keeps the stored text as well.
    const Scene second = vm.scenes(*c.id)[1];
    vm.saveSceneContent(*second.id, QStringLiteral("second newer"));
    vm.moveScenes(*c.id, {1}, 0);
    EXPECT_EQ(db.fetchScene(*second.id)->content, "second newer");

    // A blank scene title is trimmed and stored as empty, because an untitled scene is allowed and
    // gets its display title elsewhere. Chapters differ: a blank title is ignored there.
    vm.renameScene(cached, QStringLiteral(" \t"));
    EXPECT_EQ(db.fetchScene(*cached.id)->title, "");
}

TEST_F(Chapters, RenamingAChapterKeepsItsBlanksAndIgnoresABlankTitle) {
    const Chapter c = chapterWithScenes(1, 1);
    Internals::setSelectedChapter(vm, c);
    vm.renameChapter(c, QStringLiteral("   "));
    EXPECT_EQ(db.fetchChapter(*c.id)->title, "Chapter 1");
    vm.renameChapter(c, QStringLiteral(" The Storm "));
    EXPECT_EQ(db.fetchChapter(*c.id)->title, " The Storm ");
    EXPECT_EQ(vm.selectedChapter()->title, " The Storm ");

    refuseWrites("chapters");
    LogCapture log;
    // The selection is expected to change only once the write has gone through, so a refused
    // rename leaves the earlier title on show.
    vm.renameChapter(c, QStringLiteral("Other"));
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to rename chapter: ")));
    EXPECT_EQ(vm.selectedChapter()->title, " The Storm ");
}

TEST_F(Chapters, SelectingAChapterOrASceneFollowsTheirRules) {
    // This chapter has no scene at all, yet one is selected afterwards: selecting an empty chapter
    // gives it a scene to write in.
    const Chapter empty = chapter(book, 1);
    vm.selectChapter(empty);
    drainEvents();
    ASSERT_TRUE(vm.selectedScene());
    EXPECT_EQ(vm.selectedScene()->chapterId, *empty.id);
    EXPECT_TRUE(vm.isChapterExpanded(*empty.id));

    const Chapter full = chapterWithScenes(2, 3);
    vm.selectScene(vm.scenes(*full.id)[1]);
    EXPECT_EQ(vm.selectedChapter()->id, full.id);  // fetched for the scene of another chapter
    vm.selectChapter(full);
    EXPECT_EQ(vm.selectedScene()->title, "Scene 2.2");  // already in the chapter: kept
    // Compared as a whole afterwards: choosing another scene of the same chapter must not replace
    // the selected chapter with a different copy.
    const Chapter held = *vm.selectedChapter();
    vm.selectScene(vm.scenes(*full.id)[0]);
    EXPECT_EQ(vm.selectedChapter(), held);

    vm.selectChapter(empty);
    EXPECT_EQ(vm.selectedScene()->chapterId, *empty.id);

    // A stale list copy opens with the stored text.
    const Scene stale = vm.scenes(*full.id)[2];
    Scene newer = *db.fetchScene(*stale.id);
    newer.content = QStringLiteral("stored later");
    db.saveScene(newer);
    vm.selectScene(stale);
    EXPECT_EQ(vm.selectedScene()->content, "stored later");

    vm.toggleChapterExpansion(*full.id);
    EXPECT_FALSE(vm.isChapterExpanded(*full.id));
    EXPECT_EQ(vm.scenes(*full.id).size(), 3);  // collapsing keeps the cache
}

TEST_F(Chapters, ListsHoldNoTextAndEveryWayOfOpeningFromThemOpensTheStoredText) {
    const Chapter c = chapter(book, 1);
    for (int i = 1; i <= 3; ++i) {
        Scene s = scene(c, i);
        s.content = QStringLiteral("Words of scene %1.").arg(i);
        db.saveScene(s);
    }
    Scene untitled = scene(c, 4);
    untitled.title.clear();
    untitled.content = QStringLiteral("An untitled opening.");
    db.saveScene(untitled);
    // Folded, a chapter's untitled scenes are listed without their first words; unfolded, with them.
    vm.refreshAllScenes(book);
    EXPECT_EQ(vm.scenes(*c.id).at(3).content, "");
    vm.toggleChapterExpansion(*c.id);
    vm.refreshAllScenes(book);
    const QList<Scene> listed = vm.scenes(*c.id);
    ASSERT_EQ(listed.size(), 4);
    EXPECT_EQ(std::tuple(listed[0].title, listed[0].wordCount, listed[0].content),
              std::tuple(QStringLiteral("Scene 1.1"), qint64(4), QString()));
    EXPECT_EQ(listed[3].content, "An untitled opening.");  // its display title is made from it

    // Answers "none" without a selection, which keeps "nothing open" apart from "a scene with
    // empty text open".
    const auto opened = [&] {
        return vm.selectedScene() ? vm.selectedScene()->content : QStringLiteral("none");
    };
    vm.selectChapter(c);
    EXPECT_EQ(opened(), "Words of scene 1.");
    vm.selectScene(listed[1]);
    EXPECT_EQ(opened(), "Words of scene 2.");
    // After the move the list runs 2, 1, 3, 4 with scene 2 still open. Deleting index 0 therefore
    // removes the open scene, and its follower, scene 1, opens from the database.
    vm.moveScenes(*c.id, {1}, 0);
    EXPECT_EQ(opened(), "Words of scene 2.");
    vm.deleteScene(vm.scenes(*c.id)[0]);
    EXPECT_EQ(opened(), "Words of scene 1.");
    vm.outline().navigateToSceneFromTimeline(listed[2], c);
    EXPECT_EQ(opened(), "Words of scene 3.");

    // Opening the book unfolds the newest chapter: a list read while it was folded is read again.
    Internals::setExpandedChapterIds(vm, {});
    vm.refreshAllScenes(book);
    Internals::setSelectedManuscript(vm, std::nullopt);
    vm.openManuscript(*db.fetchManuscript(*book.id));
    ASSERT_TRUE(vm.isChapterExpanded(*c.id));
    EXPECT_EQ(sceneDisplayTitle(vm.scenes(*c.id).at(2)), "An untitled opening.…");

    // A copy whose row is gone opens nothing rather than an empty text a save would store.
    db.deleteScene(*listed[0].id);
    vm.selectScene(listed[0]);
    EXPECT_EQ(opened(), "none");
}

TEST_F(Chapters, DisplayTitles) {
    const QString rtf =
        QStringLiteral("RTF_BASE64:") +
        QString::fromLatin1(QByteArray(R"({\rtf1\ansi One two\par three four five six seven})").toBase64());
    // A title wins once trimmed and not empty. Otherwise up to six words of the decoded text are
    // shown, with an ellipsis even when there are only three, and a paragraph break separates
    // words like a blank. Text that is blank or cannot be decoded gives the fixed title.
    const struct {
        QString title;
        QString content;
        QString shown;
    } cases[] = {
        {QStringLiteral("  Storm "), QStringLiteral("ignored"), QStringLiteral("Storm")},
        {QStringLiteral(" \n"), QStringLiteral("  Only three words\n"), QStringLiteral("Only three words…")},
        {QString(), rtf, QStringLiteral("One two three four five six…")},
        {QString(), QStringLiteral("\t \n"), QStringLiteral("Untitled Scene")},
        {QString(), QStringLiteral("RTF_BASE64:%%%"), QStringLiteral("Untitled Scene")},
    };
    for (const auto& c : cases) {
        Scene s;
        s.title = c.title;
        s.content = c.content;
        EXPECT_EQ(sceneDisplayTitle(s), c.shown);
    }
}
