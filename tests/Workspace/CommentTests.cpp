/*
 * Exercises the editor area's comments, scene details and notes, checking the database, the loaded
 * lists and the selection side by side. Comment operations store first and then load the comments
 * of the scene they touched, so the list can switch scenes as a side effect. Scene details reach
 * the selection at once, whereas notes reach it only when the event queue runs, hence the
 * drainEvents() calls in the last test. Refused writes must leave lists and selection as they were
 * and set the error, while ids without a record are passed over in silence.
 */
#include <functional>

#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Two scenes in one chapter let a test tell the effect on the touched scene from the effect on its
// neighbour. No chapter or scene is selected here; the tests that need a selection set it
// themselves.
class CommentsAndNotes : public Workspace {
  protected:
    CommentsAndNotes() {
        book = manuscript("Book");
        ch = chapter(book, 1);
        first = scene(ch, 1);
        second = scene(ch, 2);
        Internals::setSelectedManuscript(vm, book);
    }

    // Reads the list the editor has loaded, not the database, so it also tells which scene's
    // comments are on show.
    QStringList bodies() const {
        QStringList list;
        for (const SceneComment& c : vm.editor().sceneComments()) list.append(c.body);
        return list;
    }

    Manuscript book;
    Chapter ch;
    Scene first, second;
};

}  // namespace

TEST_F(CommentsAndNotes, CommentLifecycleReloadsTheCommentsOfTheTouchedScene) {
    // Added in reverse order of place, at 40 and then at 3. The expected list starts with the one
    // at 3, so it cannot come from the order of insertion.
    vm.editor().addSceneComment(*first.id, {40, 5}, QStringLiteral("storm"), QString());
    vm.editor().addSceneComment(*first.id, {3, 4}, QStringLiteral("dawn"), QStringLiteral("Too early?"));
    ASSERT_EQ(vm.editor().sceneComments().size(), 2);
    // Listed by place in the text; an empty body is kept as it is.
    EXPECT_EQ(bodies(), (QStringList{"Too early?", ""}));
    const SceneComment storm = vm.editor().sceneComments().at(1);
    EXPECT_EQ(std::tuple(storm.sceneId, storm.range(), storm.quotedText, storm.isResolved, storm.createdAt),
              std::tuple(*first.id, TextRange{40, 5}, QStringLiteral("storm"), false, clock));

    vm.editor().addSceneComment(*second.id, {0, 1}, QStringLiteral("A"), QStringLiteral("other scene"));
    EXPECT_EQ(bodies(), QStringList{"other scene"});

    // Working on a comment of the first scene brings its comments back.
    vm.editor().updateSceneComment(storm, QStringLiteral("Foreshadow this"));
    EXPECT_EQ(bodies(), (QStringList{"Too early?", "Foreshadow this"}));

    // Attached only now, so the earlier adds and the update are not counted. Two toggles are
    // expected to give exactly two announcements. The second toggle takes its comment from the
    // list again, because the first one reloaded it with the new state.
    QSignalSpy spy(&vm.editor(), &EditorArea::changed);
    vm.editor().toggleSceneCommentResolved(vm.editor().sceneComments().at(1));
    EXPECT_TRUE(vm.editor().sceneComments().at(1).isResolved);
    vm.editor().toggleSceneCommentResolved(vm.editor().sceneComments().at(1));
    EXPECT_FALSE(db.fetchSceneComments(*first.id).at(1).isResolved);
    EXPECT_EQ(announced<EditorArea>(spy),
              (QList<EditorArea::Field>{EditorArea::Field::sceneComments, EditorArea::Field::sceneComments}));

    vm.editor().deleteSceneComment(vm.editor().sceneComments().at(0));
    EXPECT_EQ(bodies(), QStringList{"Foreshadow this"});
    EXPECT_EQ(db.fetchSceneComments(*first.id), vm.editor().sceneComments());

    // A comment that was never stored is not deleted, and nothing is reloaded.
    spy.clear();
    SceneComment unsaved = vm.editor().sceneComments().at(0);
    // Without an id there is no row to name. The stored total stays at two: three were added, one
    // in the second scene, and one was deleted.
    unsaved.id.reset();
    vm.editor().deleteSceneComment(unsaved);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(count("scene_comments"), 2);
}

TEST_F(CommentsAndNotes, FailedCommentWritesAreLoggedAndLeaveTheList) {
    vm.editor().addSceneComment(*first.id, {0, 4}, QStringLiteral("Dawn"), QStringLiteral("kept"));
    const QList<SceneComment> before = vm.editor().sceneComments();
    const SceneComment kept = before.at(0);
    refuseWrites("scene_comments");
    // The expected line is compared with everything captured, so an additional log line fails a
    // case as surely as a missing one. Toggling shares the update's message.
    const struct {
        const char* line;
        std::function<void()> write;
    } cases[] = {
        {"❌ Failed to add comment: refused",
         [&] {
             vm.editor().addSceneComment(*first.id, {1, 1}, QStringLiteral("a"), QStringLiteral("lost"));
         }},
        {"❌ Failed to update comment: refused",
         [&] { vm.editor().updateSceneComment(kept, QStringLiteral("lost")); }},
        {"❌ Failed to update comment: refused", [&] { vm.editor().toggleSceneCommentResolved(kept); }},
        {"❌ Failed to delete comment: refused", [&] { vm.editor().deleteSceneComment(kept); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Error and log start afresh for each case; otherwise the error left by the first refusal
        // would satisfy the check for those after it.
        Internals::setError(vm, {});
        LogCapture log;
        c.write();
        EXPECT_EQ(log.lines, QStringList{QString::fromUtf8(c.line)});
        EXPECT_TRUE(vm.error());
        EXPECT_EQ(vm.editor().sceneComments(), before);
        EXPECT_EQ(db.fetchSceneComments(*first.id), before);
    }
}

TEST_F(CommentsAndNotes, MetadataIsAppliedToTheStoredSceneAndRefreshesItsChapter) {
    // Loads the chapter's list first, so the checks below can see that it is read again after a
    // change.
    vm.refreshScenes(*ch.id);
    Internals::setSelectedScene(vm, first);
    // Text stored after the caller's copy was taken survives the metadata change.
    Scene newer = first;
    newer.content = QStringLiteral("Three new words");
    db.saveScene(newer);

    // Time moves on so that stamps written from here on differ from the earlier ones. The
    // updatedAt comparison further down then tells a freshly read list from an old one.
    clock = clock.addSecs(60);
    // Only the title is given. Fields left unset mean "keep what is stored", which is how the new
    // words survive.
    vm.editor().storeSceneDetails(*first.id, {.title = QStringLiteral("Arrival")});
    EXPECT_EQ(vm.selectedScene()->title, "Arrival");
    EXPECT_EQ(vm.selectedScene()->content, "Three new words");
    EXPECT_EQ(vm.scenes(*ch.id).at(0).title, "Arrival");

    // Another scene is stored and listed, but the editor stays where it is.
    vm.editor().storeSceneDetails(*second.id, {.tags = QStringList{QStringLiteral("storm")}});
    EXPECT_EQ(vm.selectedScene()->id, first.id);
    EXPECT_EQ(db.fetchScene(*second.id)->tags, QStringList{"storm"});
    EXPECT_EQ(vm.scenes(*ch.id).at(1).updatedAt, db.fetchScene(*second.id)->updatedAt);  // listed again

    LogCapture log;
    // No scene has this id, so there is nothing to update, and that is not treated as a failure.
    vm.editor().storeSceneDetails(999, {.title = QStringLiteral("ghost")});
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(vm.error());

    refuseWrites("scenes");
    // The whole scene is kept for comparison, so a title that reached the selection despite the
    // refused write would show.
    const Scene shown = *vm.selectedScene();
    vm.editor().storeSceneDetails(*first.id, {.title = QStringLiteral("lost")});
    EXPECT_TRUE(vm.error());
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to update scene metadata: refused"});
    EXPECT_EQ(vm.selectedScene(), shown);
}

TEST_F(CommentsAndNotes, NotesReachTheSelectionAfterTheCurrentEvent) {
    Internals::setSelectedScene(vm, first);
    Internals::setSelectedChapter(vm, ch);
    vm.editor().saveSceneNotes(*first.id, QStringLiteral("Rain all day"), {QStringLiteral("weather")},
                               std::nullopt, ContentStatus::complete);
    vm.editor().saveChapterNotes(*ch.id, QStringLiteral("Act one"), {QStringLiteral("setup")});
    // The saves have returned, but the selection still holds the old notes until the queue is
    // drained. Code that reads it right after saving sees the earlier values.
    EXPECT_EQ(vm.selectedScene()->notes, "");
    EXPECT_EQ(vm.selectedChapter()->notes, "");
    drainEvents();
    EXPECT_EQ(std::tuple(vm.selectedScene()->notes, vm.selectedScene()->tags, vm.selectedScene()->status),
              std::tuple(QStringLiteral("Rain all day"), QStringList{"weather"}, ContentStatus::complete));
    EXPECT_EQ(std::tuple(vm.selectedChapter()->notes, vm.selectedChapter()->tags),
              std::tuple(QStringLiteral("Act one"), QStringList{"setup"}));

    // Notes of a scene not shown, or of records that are gone, leave the selection alone.
    LogCapture log;
    // Created after the drain above, so the two announced updates before it are not counted. The
    // second drain, before the checks, gives any late change the chance to show up.
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.editor().saveSceneNotes(*second.id, QStringLiteral("elsewhere"), {}, std::nullopt,
                               ContentStatus::draft);
    vm.editor().saveSceneNotes(999, QStringLiteral("ghost"), {}, std::nullopt, ContentStatus::draft);
    vm.editor().saveChapterNotes(999, QStringLiteral("ghost"), {});
    drainEvents();
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(db.fetchScene(*second.id)->notes, "elsewhere");
}
