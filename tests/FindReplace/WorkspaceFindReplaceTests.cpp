/*
 * Runs search, navigation and Replace All through the view model on books stored in a test
 * database, then checks the cache of decoded scene texts that serves the search. Most tests store
 * scenes, select a book, act through vm.editor() and compare the view model's state with the rows
 * read back from the database. Selecting the book comes before searching, since the search covers
 * the selected book alone. The cache tests depend on its key, made of scene id, save time and word
 * count, and on saves dropping what is held. The shared cache and the save clock outlive a single
 * test, so the tests that rely on them set them up themselves.
 */
#include "Database/SaveClock.h"
#include "FindReplace/BookTexts.h"
#include "Platform/SceneText.h"
#include "Platform/SceneTextCache.h"
#include "ViewModels/SceneTextWarmUp.h"

using namespace quillory;
using namespace quillory::test;

TEST_F(FindAcrossBook, SearchReadsEveryStoredSceneInReadingOrder) {
    const Manuscript book = manuscript("Book");
    // Created out of order: the second chapter first, its scenes last to first.
    const Chapter second = chapter(book, 2);
    const Chapter first = chapter(book, 1);
    withText(scene(second, 2), "the end", "");
    withText(scene(second, 1), "The start of the second", "B1");
    withText(scene(first, 1), bold("The bold one"), "A1");
    withText(scene(first, 2), "RTF_BASE64:the", "Unreadable");
    withText(scene(chapter(manuscript("Other"), 1), 1), "the other book", "X");
    Internals::setSelectedManuscript(vm, book);

    // Chapter and scene positions decide the order, not creation: A1 comes before the scenes of
    // chapter 2 that were stored earlier. The unreadable scene and the other book contain the term
    // in their stored strings and still give no hit.
    const auto hits = vm.editor().searchManuscript("the", false, true);
    EXPECT_EQ(places(hits),
              (QList<std::pair<QString, qint64>>{{"A1", 0}, {"B1", 0}, {"B1", 13}, {"Untitled Scene", 0}}));
    EXPECT_EQ(hits[0].chapterId, *first.id);
    EXPECT_EQ(hits[0].chapterTitle, first.title);
    EXPECT_EQ(hits[0].matchText, "The");
    EXPECT_EQ(hits[3].chapterTitle, second.title);
    EXPECT_EQ(hits[3].contextSnippet, "the end");

    EXPECT_EQ(vm.editor().searchManuscript("THE", true, false).size(), 0);
    EXPECT_TRUE(vm.editor().searchManuscript("", false, false).isEmpty());
    Internals::setSelectedManuscript(vm, std::nullopt);
    EXPECT_TRUE(vm.editor().searchManuscript("the", false, false).isEmpty());
}

TEST_F(FindAcrossBook, NavigateSelectsTheHitAndCutsAStaleRange) {
    const Manuscript book = manuscript("Book");
    const Chapter ch = chapter(book, 1);
    Scene s = withText(scene(ch, 1), "a lantern glowed", "Night");
    Internals::setSelectedManuscript(vm, book);
    // Starts in another section, so that the switch to the chapters can be seen.
    vm.setMiddleSection(ContentViewModel::MiddleSection::stats);
    SearchMatch hit = vm.editor().searchManuscript("glowed", false, false).value(0);

    // The scene was shortened after the search.
    withText(s, "a lantern", "Night");
    vm.editor().navigateToMatch(hit);
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(vm.selectedChapter(), db.fetchChapter(*ch.id));
    EXPECT_EQ(vm.selectedChapterId(), ch.id);
    EXPECT_TRUE(vm.expandedChapterIds().contains(*ch.id));
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(*s.id));
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{9, 0}));

    // A deleted chapter: the rest still happens.
    hit.chapterId = 9999;
    hit.plainTextRange = {2, 7};
    vm.editor().navigateToMatch(hit);
    EXPECT_EQ(vm.selectedChapterId(), ch.id);
    EXPECT_TRUE(vm.expandedChapterIds().contains(9999));
    EXPECT_EQ(vm.pendingHighlightRange(), (TextRange{2, 7}));
}

TEST_F(FindAcrossBook, ReplaceAllStoresPendingTextFirstAndReloadsTheOpenScene) {
    const Manuscript book = manuscript("Book");
    const Chapter first = chapter(book, 1);
    const Chapter second = chapter(book, 2);
    const Scene plain = withText(scene(first, 1), "the cat and the dog", "Plain");
    const Scene open = withText(scene(second, 1), bold("the lamp"), "Open");
    const Scene none = withText(scene(second, 2), "nothing here", "None");
    const Scene elsewhere = withText(scene(chapter(manuscript("Other"), 1), 1), "the other", "X");
    Internals::setSelectedManuscript(vm, book);
    Internals::setSelectedScene(vm, open);
    // The editor still holds typed text with one more hit.
    int flushes = 0;
    // Plays the editor: asked to flush, it saves its text before the signal returns. Replace All
    // must read the scenes after that; otherwise it would miss the typed hit and count 3 instead
    // of 4.
    QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, [&] {
        ++flushes;
        vm.saveSceneContent(*open.id, bold("the lamp, the wick"));
    });
    const QUuid token = vm.sceneContentReloadToken();

    EXPECT_EQ(vm.editor().replaceAllInManuscript("the", "a", false, true), 4);
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(db.fetchScene(*plain.id)->content, "a cat and a dog");
    const QString stored = db.fetchScene(*open.id)->content;
    EXPECT_TRUE(SceneText::isEncoded(stored));
    EXPECT_EQ(SceneText::plainText(stored), "a lamp, a wick");
    EXPECT_EQ(vm.selectedScene()->content, stored);
    EXPECT_NE(vm.sceneContentReloadToken(), token);
    // The unchanged time shows that a scene without a hit was not written at all.
    EXPECT_EQ(db.fetchScene(*none.id)->updatedAt, none.updatedAt);
    EXPECT_EQ(db.fetchScene(*elsewhere.id)->content, "the other");
    // Lets queued notifications about the saves arrive before the selection is checked.
    drainEvents();
    EXPECT_EQ(vm.selectedScene()->id, open.id);  // saves of other scenes do not take the editor away

    // Nothing replaced in the open scene: its editor is left alone.
    const QUuid after = vm.sceneContentReloadToken();
    // The flush runs again and puts the handler's text back into the open scene. That text has no
    // "cat", so the one hit lies in the other scene and the open editor needs no reload.
    EXPECT_EQ(vm.editor().replaceAllInManuscript("cat", "lion", true, false), 1);
    EXPECT_EQ(vm.sceneContentReloadToken(), after);

    EXPECT_EQ(vm.editor().replaceAllInManuscript("", "x", false, false), 0);
    EXPECT_EQ(flushes, 2);  // an empty term touches nothing, not even the editor
}

// Each changed scene keeps what was overwritten, the open one with its last typing; an untouched one
// gets no version.
TEST_F(FindAcrossBook, ReplaceAllKeepsAVersionOfEachTextItOverwrote) {
    const Manuscript book = manuscript("Book");
    const Chapter ch = chapter(book, 1);
    const Scene open = withText(scene(ch, 1), "the lamp", "Open");
    const Scene other = withText(scene(ch, 2), "the wick", "Other");
    const Scene none = withText(scene(ch, 3), "nothing", "None");
    Internals::setSelectedManuscript(vm, book);
    Internals::setSelectedScene(vm, open);
    QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested,
                     [&] { vm.saveSceneContent(*open.id, "the lamp, typed"); });
    // Shows a version as "label: content", with a dash where there is no label, so the overwritten
    // text and the new one can be told apart.
    const auto kept = [&](const Scene& s) {
        QStringList shown;
        for (const SceneVersion& v : db.fetchSceneVersions(*s.id))
            shown << v.label.value_or("-") + ": " + v.content;
        shown.sort();
        return shown;
    };

    EXPECT_EQ(vm.editor().replaceAllInManuscript("the", "a", false, true), 2);
    EXPECT_TRUE(kept(open).contains("Before Replace All: the lamp, typed"))
        << kept(open).join('|').toStdString();
    EXPECT_TRUE(kept(open).contains("-: a lamp, typed"));
    EXPECT_TRUE(kept(other).contains("Before Replace All: the wick"));
    EXPECT_TRUE(kept(none).isEmpty());
    // The open scene's history shows it at once.
    EXPECT_TRUE(std::any_of(vm.editor().sceneVersions().cbegin(), vm.editor().sceneVersions().cend(),
                            [](const SceneVersion& v) { return v.label == "Before Replace All"; }));
}

TEST_F(FindAcrossBook, ReplaceAllCountsOnlyWhatWasStored) {
    const Manuscript book = manuscript("Book");
    const Scene s = withText(scene(chapter(book, 1), 1), "one one", "S");
    Internals::setSelectedManuscript(vm, book);
    refuseWrites("scenes");
    LogCapture log;
    // The text has two hits, but the count covers what reached the database, so the refused write
    // makes it 0.
    EXPECT_EQ(vm.editor().replaceAllInManuscript("one", "two", false, false), 0);
    EXPECT_EQ(db.fetchScene(*s.id)->content, "one one");
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Failed to save scene: ")));
}

// A failure on a later scene leaves the earlier ones as they were: no half-replaced book, nothing booked.
TEST_F(FindAcrossBook, ReplaceAllFailingOnOneSceneStoresNoScene) {
    const Manuscript book = manuscript("Book");
    const Chapter ch = chapter(book, 1);
    const Scene first = withText(scene(ch, 1), "one one", "A");
    const Scene second = withText(scene(ch, 2), "one", "B");
    Internals::setSelectedManuscript(vm, book);
    Internals::setSelectedScene(vm, first);
    // The trigger aborts updates of the second scene alone and lets the first one's through. The
    // first scene can therefore stay as it was only if both writes stand or fall together.
    execute(QStringLiteral(R"(CREATE TRIGGER "refuse_second" BEFORE UPDATE ON "scenes" WHEN NEW."id" = %1 )"
                           R"(BEGIN SELECT RAISE(ABORT, 'refused'); END)")
                .arg(*second.id));
    const qint64 versions = count("scene_versions");
    const QUuid token = vm.sceneContentReloadToken();
    LogCapture log;

    // "two more" puts two words in place of one, so a partial result would also show in the
    // totals: the first scene alone would grow from 2 words to 4, and the chapter from 3 to 5.
    EXPECT_EQ(vm.editor().replaceAllInManuscript("one", "two more", false, false), 0);
    drainEvents();
    EXPECT_EQ(db.fetchScene(*first.id)->content, "one one");
    EXPECT_EQ(db.fetchChapter(*ch.id)->wordCount, 3);
    EXPECT_EQ(count("scene_versions"), versions);
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 0);
    EXPECT_EQ(vm.editor().todayWordsWritten(), 0);
    EXPECT_EQ(vm.selectedScene()->content, "one one");
    EXPECT_EQ(vm.sceneContentReloadToken(), token);
    EXPECT_EQ(errorText(vm.error()), "refused");
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to save scene: refused"});
}

TEST_F(FindAcrossBook, NavigateRefreshesTheChaptersSceneList) {
    const Manuscript book = manuscript("Book");
    const Chapter ch = chapter(book, 1);
    withText(scene(ch, 1), "a lantern", "First");
    withText(scene(ch, 2), "dark", "Second");
    Internals::setSelectedManuscript(vm, book);
    vm.editor().navigateToMatch(vm.editor().searchManuscript("dark", false, false).value(0));
    // Read from the view model, not the database: after navigating, its list has to hold the
    // chapter's scenes in order. The size is asserted first because the next check indexes into
    // the list.
    ASSERT_EQ(vm.scenes(*ch.id).size(), 2);
    EXPECT_EQ(vm.scenes(*ch.id)[1].title, "Second");
}

TEST_F(FindAcrossBook, SearchSeesTheLastOfTwoSavesInOneMillisecond) {
    // Both saves get the same moment, and the texts have the same word count.
    SaveClock::setForTesting([] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC); });
    const Manuscript book = manuscript("Book");
    Internals::setSelectedManuscript(vm, book);
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted);
        const auto text = [&](const QString& plain) { return formatted ? bold(plain) : plain; };
        Scene s = withText(scene(chapter(book, formatted ? 2 : 1), 1), text("a lantern glowed"), "Night");
        // Gives the cache the chance to hold the first text; without this search the second one
        // could not meet a stale entry.
        ASSERT_EQ(vm.editor().searchManuscript("glowed", false, false).size(), 1);
        // Scene id, save time and word count stay the same here, so the cache key cannot tell the
        // two texts apart. The save itself has to drop the held text, or the search would still
        // find "glowed".
        withText(s, text("a lantern dimmed"), "Night");
        EXPECT_EQ(vm.editor().searchManuscript("dimmed", false, false).size(), 1);
        EXPECT_TRUE(vm.editor().searchManuscript("glowed", false, false).isEmpty());
        // The next round searches the same book and again expects a single hit, so this round's
        // scene has to go.
        db.deleteScene(*s.id);
    }
    // The clock is static and would keep the fixed moment for later tests; nullptr takes it away
    // again.
    SaveClock::setForTesting(nullptr);
}

TEST(SceneTextCacheTest, AWriteDuringADecodeKeepsNothing) {
    SceneTextCache cache;
    const auto key = SceneTextCache::sceneKey(7, 1'700'000'000'000, 3);
    int decodes = 0;
    // The text being decoded may be older than the save, so the caller gets it but the cache must
    // not keep it under the key. forgetScene runs inside the callback, so plainText must not hold
    // a lock that it needs while decoding.
    EXPECT_EQ(cache.plainText(key,
                              [&] {
                                  ++decodes;
                                  cache.forgetScene(7);  // the scene saved while its old text was read
                                  return QStringLiteral("a lantern glowed");
                              }),
              "a lantern glowed");
    EXPECT_FALSE(cache.contains(key));
    EXPECT_EQ(cache.plainText(key,
                              [&] {
                                  ++decodes;
                                  return QStringLiteral("a lantern dimmed");
                              }),
              "a lantern dimmed");
    EXPECT_TRUE(cache.contains(key));
    cache.forgetScene(7);
    EXPECT_FALSE(cache.contains(key));
    // One decode for each plainText call: the first result was not kept, so the second call with
    // the same key had to decode again.
    EXPECT_EQ(decodes, 2);
}

TEST_F(FindAcrossBook, WarmUpDecodesTheOpenBookAndStopsWhenTheBookChanges) {
    const Manuscript first = manuscript("First");
    const Manuscript second = manuscript("Second");
    QList<Scene> firstScenes, secondScenes;
    for (int i = 1; i <= 3; ++i) {
        firstScenes << withText(scene(chapter(first, 1), i), bold("a lantern glowed"), "");
        secondScenes << withText(scene(chapter(second, 1), i), "the river ran", "");
    }
    const auto held = [](const QList<Scene>& scenes) {
        int count = 0;
        for (const Scene& s : scenes)
            count += SceneTextCache::shared().contains(
                SceneTextCache::sceneKey(*s.id, s.updatedAt.toMSecsSinceEpoch(), s.wordCount));
        return count;
    };
    // The cache is shared by the whole process, so texts held from earlier would spoil the counts
    // below.
    SceneTextCache::shared().clear();
    Internals::setSelectedManuscript(vm, first);
    std::unique_ptr<SceneTextWarmUp> warmUp;
    // The library held meanwhile: the run for the first book cannot read a scene before the switch.
    db.queue().read([&](Database&) {
        warmUp = std::make_unique<SceneTextWarmUp>(vm, db);
        Internals::setSelectedManuscript(vm, second);
    });
    warmUp->waitForDone();
    EXPECT_EQ(held(firstScenes), 0);
    EXPECT_EQ(held(secondScenes), 3);

    Internals::setSelectedManuscript(vm, first);
    warmUp->waitForDone();
    EXPECT_EQ(held(firstScenes), 3);
    // The total over both books, 3 scenes each. The first run, overtaken by the switch, adds
    // nothing, and returning to the first book starts a new run that decodes its scenes.
    EXPECT_EQ(warmUp->decoded(), 6);
    // What a search then finds comes from the held texts.
    EXPECT_EQ(vm.editor().searchManuscript("glowed", false, false).size(), 3);
}
