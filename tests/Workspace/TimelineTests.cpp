/*
 * Exercises the timeline, a list of the selected book's scenes in reading order, each paired with
 * its chapter. The fixture stores chapters and scenes out of order and keeps the ids in the order
 * expected. The tests select a book, load the list, then change story dates, open a scene from it
 * or add one, and compare the view model with the stored rows. Selection comes before loading
 * because the list is built from the selected book.
 */
#include <QSignalSpy>

#include "ViewModels/OutlineArea.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Timeline : public Workspace {
  protected:
    // A book whose chapters and scenes were created out of reading order, beside another book.
    Timeline() {
        book = manuscript("Book");
        const Chapter second = chapter(book, 2);
        const Chapter first = chapter(book, 1);
        chapter(book, 3);  // no scenes
        const Scene s22 = scene(second, 2);
        const Scene s21 = scene(second, 1);
        const Scene s11 = scene(first, 1);
        // Ordered by chapter and then by scene within it: chapter 1 scene 1, chapter 2 scene 1,
        // chapter 2 scene 2. This is the reverse of the order of creation, so a list sorted by id
        // would fail.
        readingOrder = {*s11.id, *s21.id, *s22.id};
        // A scene in another book, which must not turn up in the selected book's list.
        scene(chapter(manuscript("Other"), 1), 1);
    }

    QList<qint64> timelineSceneIds() const {
        QList<qint64> ids;
        for (const auto& item : vm.outline().timelineItems()) ids.append(*item.scene.id);
        return ids;
    }
    // Reads the cell straight from the table, so that NULL can be told from an empty label or a
    // zero key. The column name is put into the SQL text because an identifier cannot be bound;
    // the id is a bound parameter.
    SqlValue storedColumn(qint64 sceneId, const char* column) {
        return db.queue().read([&](Database& d) {
            return d.scalar(
                QStringLiteral(R"(SELECT "%1" FROM "scenes" WHERE "id" = ?)").arg(QLatin1String(column)),
                {sceneId});
        });
    }

    Manuscript book;
    QList<qint64> readingOrder;
};

}  // namespace

TEST_F(Timeline, ListsTheSelectedBooksScenesInReadingOrderWithTheirChapters) {
    Internals::setSelectedManuscript(vm, book);
    vm.outline().loadTimeline();
    EXPECT_EQ(timelineSceneIds(), readingOrder);
    for (const auto& item : vm.outline().timelineItems()) {
        EXPECT_EQ(item.chapter.id, item.scene.chapterId);
        EXPECT_EQ(item.chapter, *db.fetchChapter(item.scene.chapterId));
    }

    // No book with an id, or a book with chapters but no scenes: nothing, even after a full list.
    Manuscript unsaved;
    const Manuscript empty = manuscript("Empty");
    chapter(empty, 1);
    for (const std::optional<Manuscript>& selected :
         {std::optional<Manuscript>(), std::optional(unsaved), std::optional(empty)}) {
        Internals::setSelectedManuscript(vm, book);
        vm.outline().loadTimeline();
        Internals::setSelectedManuscript(vm, selected);
        // Created after the selection has changed, so it records only what the load itself
        // announces. The load must announce the list even though the result is empty.
        QSignalSpy spy(&vm.outline(), &OutlineArea::changed);
        vm.outline().loadTimeline();
        EXPECT_TRUE(vm.outline().timelineItems().isEmpty());
        EXPECT_EQ(announced<OutlineArea>(spy), QList<OutlineArea::Field>{OutlineArea::Field::timelineItems});
    }
}

TEST_F(Timeline, StoryDatesAreStoredAndClearedAsNullWithoutTouchingTheRest) {
    Internals::setSelectedManuscript(vm, book);
    const qint64 id = readingOrder[1];
    const Scene before = *db.fetchScene(id);
    struct Case {
        std::optional<QString> label;
        std::optional<qint64> key;
    };
    // Each case overwrites the one before, so a missing value has to clear what was stored: the
    // second case removes key 30, the third removes the label. An empty label and a key of 0 are
    // values of their own and must not be stored as NULL.
    const Case cases[] = {{"Day 3", 30},
                          {"The long winter", std::nullopt},
                          {std::nullopt, -5},
                          {"", 0},
                          {std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        LogCapture log;
        vm.outline().updateSceneStoryDate(id, c.label, c.key);
        EXPECT_EQ(storedColumn(id, "story_date_label"), c.label ? SqlValue(*c.label) : SqlValue());
        EXPECT_EQ(storedColumn(id, "story_sort_key"), c.key ? SqlValue(*c.key) : SqlValue());
        // The reloaded list shows the stored date.
        ASSERT_EQ(timelineSceneIds(), readingOrder);
        EXPECT_EQ(vm.outline().timelineItems()[1].scene.storyDateLabel, c.label);
        EXPECT_EQ(vm.outline().timelineItems()[1].scene.storySortKey, c.key);
        EXPECT_TRUE(log.lines.isEmpty());
    }
    Scene after = *db.fetchScene(id);
    // Dating a scene does not count as editing it, so its time of change stays the same.
    EXPECT_EQ(after.updatedAt, before.updatedAt);
    // Puts the two date fields back, so that comparing whole scenes shows that no other field
    // moved.
    after.storyDateLabel = before.storyDateLabel;
    after.storySortKey = before.storySortKey;
    EXPECT_EQ(after, before);
}

TEST_F(Timeline, TheOpenSceneIsReReadOnlyWhenItsOwnDateChanges) {
    Internals::setSelectedManuscript(vm, book);
    Scene open = *db.fetchScene(readingOrder[0]);
    // This title differs from the stored one and serves as a marker: it survives as long as the
    // scene is not read again and disappears once it is.
    open.title = "Unsaved title in memory";
    Internals::setSelectedScene(vm, open);

    vm.outline().updateSceneStoryDate(readingOrder[2], "Elsewhere", 1);
    EXPECT_EQ(vm.selectedScene(), open);

    vm.outline().updateSceneStoryDate(readingOrder[0], "Dawn", 7);
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(readingOrder[0]));
    EXPECT_EQ(vm.selectedScene()->storyDateLabel, "Dawn");

    // A scene that has gone since it was opened leaves nothing selected.
    Scene gone = open;
    gone.id = 999999;
    Internals::setSelectedScene(vm, gone);
    // The id matches the open scene, so the scene is read again; as no such row exists, the
    // selection becomes empty instead of keeping the old copy.
    vm.outline().updateSceneStoryDate(999999, "Never", 1);
    EXPECT_FALSE(vm.selectedScene());
}

TEST_F(Timeline, AFailedDateStoreIsSilentAndTheListShowsTheStoredDate) {
    Internals::setSelectedManuscript(vm, book);
    vm.outline().updateSceneStoryDate(readingOrder[0], "Kept", 1);
    refuseWrites("scenes");
    LogCapture log;
    // Empties the list, so that what it holds afterwards can only come from a reload made despite
    // the refused write.
    Internals::setTimelineItems(vm, {});
    vm.outline().updateSceneStoryDate(readingOrder[0], "Lost", 2);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(vm.error());
    ASSERT_EQ(timelineSceneIds(), readingOrder);
    EXPECT_EQ(vm.outline().timelineItems()[0].scene.storyDateLabel, "Kept");
    EXPECT_EQ(storedColumn(readingOrder[0], "story_sort_key"), SqlValue(qint64(1)));
}

TEST_F(Timeline, OpeningASceneSwitchesToTheChaptersWithoutExpanding) {
    Internals::setSelectedManuscript(vm, book);
    vm.outline().loadTimeline();
    vm.setMiddleSection(ContentViewModel::MiddleSection::outline);
    Internals::setExpandedChapterIds(vm, {});
    // Takes the last scene in reading order. Its text is then stored directly in the database,
    // after the list was loaded, so the list's copy cannot supply it.
    const auto item = vm.outline().timelineItems()[2];
    Scene written = *db.fetchScene(*item.scene.id);
    written.content = QStringLiteral("The stored text.");
    db.saveScene(written);

    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.outline().navigateToSceneFromTimeline(item.scene, item.chapter);
    // The order matters here as well: the section changes before the chapter and scene are
    // selected, and no change of the expanded chapters is announced.
    EXPECT_EQ(announced(spy), QList<Field>({Field::middleSection, Field::selectedChapter,
                                            Field::selectedChapterId, Field::selectedScene}));
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(vm.selectedChapter(), item.chapter);
    EXPECT_EQ(vm.selectedChapterId(), item.chapter.id);
    EXPECT_EQ(vm.selectedScene()->content, "The stored text.");  // the timeline's copy has none
    EXPECT_TRUE(vm.expandedChapterIds().isEmpty());

    // A scene that has gone opens nothing: its timeline copy has no text to show or save.
    execute(R"(DELETE FROM "scenes" WHERE "id" = ?)", {*item.scene.id});
    vm.outline().navigateToSceneFromTimeline(item.scene, item.chapter);
    EXPECT_EQ(vm.selectedScene(), std::nullopt);

    // A chapter without an id leaves no chapter id selected.
    vm.outline().navigateToSceneFromTimeline(item.scene, Chapter());
    EXPECT_EQ(vm.selectedChapterId(), std::nullopt);
}

TEST_F(Timeline, ASceneAddedToAColumnJoinsTheEndOfItsChapter) {
    Internals::setSelectedManuscript(vm, book);
    vm.outline().loadTimeline();
    const Chapter first = vm.outline().timelineItems()[0].chapter;
    vm.createNewScene(first);
    vm.outline().loadTimeline();
    // Three scenes and the new one make 4. Chapter 1 held a single scene, so the new one lands at
    // index 1, ahead of both scenes of chapter 2.
    ASSERT_EQ(vm.outline().timelineItems().size(), 4);
    const Scene added = vm.outline().timelineItems()[1].scene;
    EXPECT_FALSE(readingOrder.contains(*added.id));
    EXPECT_EQ(vm.outline().timelineItems()[1].chapter.id, first.id);
    // Work queued by the creation runs first; the new scene must still be the selected one
    // afterwards.
    drainEvents();
    EXPECT_EQ(vm.selectedScene(), added);
}
