/*
 * Checks that saving, moving and deleting scenes keeps the stored word totals of chapters and
 * manuscripts right, and which stamps an operation moves. The usual path is to build a book with
 * the fixture, age the stamps, run one operation and read totals and stamps back. The ageing has
 * to follow the building, because scene saves stamp rows too. The remaining tests cover the order
 * of fetched records, the fetch that omits text, unknown enumeration texts, refused saves, and
 * updates limited to notes or story dates.
 */
#include <gtest/gtest.h>

#include "BookFixture.h"

using namespace quillory;
using namespace quillory::test;

TEST_F(BookStorage, SaveSceneCountsWordsAndReSumsItsChapterAndManuscript) {
    const Manuscript m = manuscript("Book");
    const Chapter first = chapter(m, 0), second = chapter(m, 1);
    // The book starts at 100 + 50 words. The draft adds 30 to the second chapter, which gives 80
    // there and 180 in the manuscript, while the first stays at 100.
    scene(first, 0, words(100));
    scene(second, 0, words(50));
    ageStamps();

    Scene draft;
    draft.chapterId = *second.id;
    draft.sceneOrder = 1;
    draft.content = words(30);
    draft.wordCount = 999;  // replaced by the count of the content
    const Scene saved = db.saveScene(draft);

    ASSERT_TRUE(saved.id);
    EXPECT_EQ(saved.wordCount, 30);
    // The returned scene has to equal a fresh read, so a caller can go on with it without fetching
    // again.
    EXPECT_EQ(db.fetchScene(*saved.id), saved);
    EXPECT_EQ(chapterTotal(second), 80);
    EXPECT_EQ(chapterTotal(first), 100);
    EXPECT_EQ(manuscriptTotal(m), 180);
    EXPECT_NE(stampOf("chapters", *second.id), kOldStamp);
    EXPECT_NE(stampOf("manuscripts", *m.id), kOldStamp);
    // A chapter that the save did not touch keeps its stamp, even though its manuscript gets a new
    // one.
    EXPECT_EQ(stampOf("chapters", *first.id), kOldStamp);

    // Saving the returned scene again updates its row, and an unchanged text still stamps the totals.
    ageStamps();
    // The scene now carries an id, so this is an update: the chapter still has two scenes, not
    // three.
    db.saveScene(saved);
    EXPECT_EQ(db.fetchScenes(*second.id).size(), 2);
    EXPECT_EQ(manuscriptTotal(m), 180);
    EXPECT_NE(stampOf("manuscripts", *m.id), kOldStamp);
}

TEST_F(BookStorage, MovingOrDeletingAScenePutsTheTotalsRight) {
    const Manuscript m = manuscript("Book"), other = manuscript("Other");
    const Chapter first = chapter(m, 0), second = chapter(m, 1), elsewhere = chapter(other, 0);
    const Scene big = scene(first, 0, words(100));
    scene(second, 0, words(50));
    Scene moving = scene(second, 1, words(30));
    ageStamps();

    // The record now names just its new chapter, so the old chapter's total can only be put right
    // from what the database still holds. The 30 words go from 80 to leave 50, and join 100 to
    // make 130; the manuscript stays at 180.
    moving.chapterId = *first.id;
    moving = db.saveScene(moving);
    EXPECT_EQ(chapterTotal(first), 130);
    EXPECT_EQ(chapterTotal(second), 50);
    EXPECT_EQ(manuscriptTotal(m), 180);
    EXPECT_EQ(stampOf("chapters", *second.id), kOldStamp);  // the chapter left behind is re-summed only

    // This move crosses manuscripts, so both must be re-summed: 180 - 30 = 150 in the first and 0
    // + 30 = 30 in the other.
    moving.chapterId = *elsewhere.id;
    db.saveScene(moving);
    EXPECT_EQ(chapterTotal(first), 100);
    EXPECT_EQ(manuscriptTotal(m), 150);
    EXPECT_EQ(manuscriptTotal(other), 30);

    // The moves above stamped these rows, so they are aged again before the deletion is judged.
    ageStamps();
    db.deleteScene(*big.id);
    db.deleteScene(*big.id);  // a second delete finds nothing and succeeds
    // Without its last scene the chapter's total is 0. The manuscript keeps the 50 words of the
    // second chapter.
    EXPECT_EQ(chapterTotal(first), 0);
    EXPECT_EQ(manuscriptTotal(m), 50);
    // Unlike a save, a deletion corrects the totals without moving a stamp.
    EXPECT_EQ(stampOf("chapters", *first.id), kOldStamp);
    EXPECT_EQ(stampOf("manuscripts", *m.id), kOldStamp);
}

TEST_F(BookStorage, UpdateWordCountsFixesStaleTotalsAndKeepsStamps) {
    const Manuscript m = manuscript("Book"), empty = manuscript("Empty");
    // The chapter without scenes and the manuscript without chapters show that an empty sum is
    // written as 0 and does not leave the stale number in place.
    const Chapter first = chapter(m, 0), second = chapter(m, 1), bare = chapter(m, 2);
    scene(first, 0, words(12));
    scene(first, 1, words(3));
    scene(second, 0, words(7));
    ageStamps();
    // Raw SQL makes every total wrong while the scenes keep their counts. The repair has to arrive
    // at 12 + 3 = 15, 7 and 0 for the chapters, and 22 for the manuscript.
    execute(QStringLiteral(R"(UPDATE "chapters" SET "word_count" = 5)"));
    execute(QStringLiteral(R"(UPDATE "manuscripts" SET "current_word_count" = 9)"));

    db.updateWordCounts();

    EXPECT_EQ(chapterTotal(first), 15);
    EXPECT_EQ(chapterTotal(second), 7);
    EXPECT_EQ(chapterTotal(bare), 0);
    EXPECT_EQ(manuscriptTotal(m), 22);
    EXPECT_EQ(manuscriptTotal(empty), 0);
    // DISTINCT folds equal stamps into one, so the result equals the old stamp just when no row
    // moved; a single new stamp would add a second value after a comma.
    EXPECT_EQ(textOf(QStringLiteral(R"(SELECT group_concat(DISTINCT "updated_at") FROM "chapters")")),
              kOldStamp);
    EXPECT_EQ(textOf(QStringLiteral(R"(SELECT group_concat(DISTINCT "updated_at") FROM "manuscripts")")),
              kOldStamp);
}

TEST_F(BookStorage, ChaptersAndScenesComeInTheirOrder) {
    const Manuscript m = manuscript("Book"), other = manuscript("Other");
    // Saved out of order on purpose, so that a fetch sorted by id would give C, A, empty, B and
    // fail.
    const Chapter c = chapter(m, 2, "C"), a = chapter(m, 0, "A"), empty = chapter(m, 3, "empty"),
                  b = chapter(m, 1, "B");
    scene(a, 1, "", "a1");
    scene(c, 0, "", "c0");
    scene(b, 2, "", "b2");
    scene(a, 0, "", "a0");
    scene(b, 1, "", "b1");
    // A scene of another manuscript, which must not turn up in the lists below.
    scene(chapter(other, 0, "X"), 0, "", "x0");

    QStringList chapters;
    for (const Chapter& ch : db.fetchChapters(*m.id)) chapters.append(ch.title);
    EXPECT_EQ(chapters, QStringList({"A", "B", "C", "empty"}));
    QStringList scenesOfA;
    for (const Scene& s : db.fetchScenes(*a.id)) scenesOfA.append(s.title);
    EXPECT_EQ(scenesOfA, QStringList({"a0", "a1"}));

    QStringList pairs;
    for (const auto& [s, ch] : db.fetchAllScenesWithChapters(*m.id)) {
        pairs.append(ch.title + u'/' + s.title);
        // The chapter in a pair must match one fetched alone, which would fail if the joined read
        // mixed up columns that both tables have.
        EXPECT_EQ(ch, *db.fetchChapter(s.chapterId));
    }
    // Pairs are sorted by chapter and then by scene. The chapter without scenes yields no pair,
    // and scene orders need not start at 0, as B shows.
    EXPECT_EQ(pairs, QStringList({"A/a0", "A/a1", "B/b1", "B/b2", "C/c0"}));

    const Manuscript none = manuscript("No chapters");
    EXPECT_TRUE(db.fetchChapters(*none.id).isEmpty());
    EXPECT_TRUE(db.fetchAllScenesWithChapters(*none.id).isEmpty());
    EXPECT_TRUE(db.fetchScenes(*empty.id).isEmpty());
}

TEST_F(BookStorage, TheReadWithoutTextKeepsEveryOtherFieldAndTheTextOfUntitledScenes) {
    const Manuscript m = manuscript("Book");
    const Chapter a = chapter(m, 0, "A");
    scene(a, 0, words(40), "Titled");
    // A title of blanks counts as untitled, so this scene keeps its text just like the one with an
    // empty title.
    scene(a, 1, words(8), " \t");
    scene(a, 2, words(5), "");
    const auto full = db.fetchAllScenesWithChapters(*m.id);
    const auto light = db.fetchAllScenesWithChapters(*m.id, DatabaseManager::SceneContent::omitted);
    ASSERT_EQ(light.size(), full.size());
    for (qsizetype i = 0; i < full.size(); ++i) {
        // The expectation is the full record with its text cleared where there is a title, so any
        // other field lost by the lighter read shows as a difference.
        Scene expected = full[i].scene;
        if (!expected.title.trimmed().isEmpty()) expected.content.clear();
        EXPECT_EQ(light[i].scene, expected) << i;
        EXPECT_EQ(light[i].chapter, full[i].chapter);
    }
    EXPECT_TRUE(light[0].scene.content.isEmpty());
    // The count comes from the row, so it survives although the text was left out.
    EXPECT_EQ(light[0].scene.wordCount, 40);
    EXPECT_FALSE(light[2].scene.content.isEmpty());
}

TEST_F(BookStorage, AnUnknownEnumerationTextIsReadAsItsDefaultNamingItsColumn) {
    const Manuscript m = manuscript("Book");
    const Chapter c = chapter(m, 0);
    scene(c, 0, "text");
    // The SQL that spoils a value, the column the log must name, and the fetch that has to run
    // into it.
    struct Case {
        const char* damage;
        const char* column;
        std::function<void()> fetch;
    };
    // 'Draft' differs from the valid 'draft' by its capital alone, so these texts are matched by
    // case. Scenes come up twice because two different fetches read them.
    const Case cases[] = {
        {R"(UPDATE "scenes" SET "status" = 'Draft')", "status", [&] { db.fetchScenes(*c.id); }},
        {R"(UPDATE "scenes" SET "status" = 'Draft')", "status",
         [&] { db.fetchAllScenesWithChapters(*m.id); }},
        {R"(UPDATE "chapters" SET "status" = 'Draft')", "status", [&] { db.fetchChapters(*m.id); }},
        {R"(UPDATE "manuscripts" SET "structure_template" = '3-Act Structure')", "structure_template",
         [&] { db.fetchManuscripts(); }},
    };
    for (const Case& k : cases) {
        execute(QString::fromLatin1(k.damage));
        // A new capture for each round, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        k.fetch();
        EXPECT_TRUE(log.contains(u'"' + QString::fromLatin1(k.column) + u'"')) << k.damage;
        // All three columns are put back, whichever was spoiled, so the next round meets just its
        // own damage.
        execute(QStringLiteral(R"(UPDATE "scenes" SET "status" = 'draft')"));
        execute(QStringLiteral(R"(UPDATE "chapters" SET "status" = 'draft')"));
        execute(QStringLiteral(R"(UPDATE "manuscripts" SET "structure_template" = 'three_act')"));
    }
}

TEST_F(BookStorage, RejectedSceneSavesWriteNothing) {
    const Manuscript m = manuscript("Book");
    const Chapter c = chapter(m, 0);
    // This record keeps its id after the row is deleted. Saving it must therefore fail as an
    // update without a row, and not insert the scene anew.
    Scene gone = scene(c, 0, words(4));
    db.deleteScene(*gone.id);

    Scene orphan;
    // The library holds one chapter, so an id 100 higher belongs to none.
    orphan.chapterId = *c.id + 100;
    orphan.content = words(3);
    EXPECT_THROW(db.saveScene(orphan), SQLiteError);  // the chapter's foreign key
    EXPECT_THROW(db.saveScene(gone), RecordNotFoundError);
    // Neither failed save left a row behind, and the total is back at 0 after the four-word scene
    // was deleted.
    EXPECT_EQ(numberOf(R"(SELECT COUNT(*) FROM "scenes")"), 0);
    EXPECT_EQ(manuscriptTotal(m), 0);
}

TEST_F(BookStorage, NotesAndStoryDateUpdatesTouchOnlyTheirFields) {
    const Manuscript m = manuscript("Book");
    const Chapter c = chapter(m, 0);
    execute(QStringLiteral(
                R"(INSERT INTO "characters" ("name", "description", "notes", "created_at", "updated_at") )"
                R"(VALUES ('Ann', '', '', ?, ?))"),
            {kOldStamp, kOldStamp});
    Scene s = scene(c, 0, words(6));
    // Gives the scene a character, so that the notes save below has something to clear.
    s.povCharacterId = numberOf(R"(SELECT MAX("id") FROM "characters")");
    s = db.saveScene(s);
    execute(QStringLiteral(R"(UPDATE "scenes" SET "updated_at" = ?)"), {kOldStamp});

    db.updateSceneStoryDate(*s.id, QStringLiteral("Day 3"), 30);
    // A story date leaves the scene's stamp alone; the notes save further down moves it.
    EXPECT_EQ(stampOf("scenes", *s.id), kOldStamp);
    const std::optional<Scene> noted =
        db.saveSceneNotes(*s.id, "n", {"t1", "t2"}, std::nullopt, ContentStatus::complete);
    ASSERT_TRUE(noted);
    EXPECT_EQ(db.fetchScene(*s.id), noted);
    // Passing no character clears the one set earlier; it does not mean "leave as it is".
    EXPECT_EQ(noted->povCharacterId, std::nullopt);
    // The label, the sort key and the word count are not arguments of the notes save, so they must
    // come through it unchanged.
    EXPECT_EQ(noted->storyDateLabel, QStringLiteral("Day 3"));
    EXPECT_EQ(noted->storySortKey, 30);
    EXPECT_EQ(noted->wordCount, 6);
    EXPECT_NE(stampOf("scenes", *s.id), kOldStamp);

    db.updateSceneStoryDate(*s.id, std::nullopt, std::nullopt);
    EXPECT_EQ(db.fetchScene(*s.id)->storyDateLabel, std::nullopt);
    // One past the only scene's id, so no row matches. The notes saves report that with an empty
    // result, where saveScene throws.
    EXPECT_EQ(db.saveSceneNotes(*s.id + 1, "x", {}, std::nullopt, ContentStatus::cut), std::nullopt);
    EXPECT_EQ(db.saveChapterNotes(*c.id + 1, "x", {}), std::nullopt);
    EXPECT_EQ(db.saveChapterNotes(*c.id, "chapter notes", {"a/b"})->tags, QStringList{"a/b"});
    EXPECT_EQ(db.fetchChapter(*c.id)->notes, QStringLiteral("chapter notes"));
}
