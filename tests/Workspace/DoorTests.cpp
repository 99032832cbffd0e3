#include <SQLiteCpp/Statement.h>

#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected book with one chapter of two scenes, every record kind the operations touch stored once.
class Door : public Workspace {
  protected:
    Door() {
        book = manuscript("Book");
        ch = chapter(book, 1);
        first = scene(ch, 1);
        second = scene(ch, 2);
        // The text is stored before anything is selected, and the saved copy is kept, so `first`
        // matches its row when the selection is made through the real operations. Draining at the
        // end keeps their queued work out of the tests' own counts.
        first.content = QStringLiteral("One two three");
        first = db.saveScene(first);
        vm.selectManuscript(book);
        vm.selectChapter(ch);
        vm.selectScene(first);
        drainEvents();
    }

    // Every row of the table, in id order, as text: what "nothing changed" compares.
    QStringList rows(const char* table) {
        // A table name cannot be bound as a parameter, so it is placed in the statement's text;
        // callers pass fixed names. The id order makes two snapshots comparable line by line,
        // whatever order the rows were written in.
        return db.queue().read([&](Database& d) {
            QStringList all;
            const auto statement =
                d.prepare(QStringLiteral(R"(SELECT * FROM "%1" ORDER BY "id")").arg(QLatin1String(table)));
            while (statement->executeStep()) {
                QStringList cells;
                for (int i = 0; i < statement->getColumnCount(); ++i)
                    cells.append(QString::fromStdString(statement->getColumn(i).getString()));
                all.append(cells.join(u'|'));
            }
            return all;
        });
    }

    // The open editor: stores `pending` when asked to flush, answering before the request returns.
    void editorHolds(const QString& pending) {
        QObject::disconnect(editor);
        // The pending text is captured by value because the handler outlives this call. It saves
        // to whichever scene is selected when the request arrives, not to the one selected now.
        editor = QObject::connect(
            &vm, &ContentViewModel::pendingSaveFlushRequested, &vm,
            [this, pending] {
                if (vm.selectedScene()) vm.saveSceneContent(*vm.selectedScene()->id, pending);
            },
            Qt::DirectConnection);
    }

    Manuscript book;
    Chapter ch;
    Scene first, second;
    QMetaObject::Connection editor;
};

// Gives the stored form of a text that carries formatting, so a test can check that an append
// keeps a formatted scene formatted.
QString formatted(const QString& text) {
    QTextDocument document;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor(&document).insertText(text, bold);
    return SceneText::encode(document);
}

// Only the operations of the view model and its areas assign the lists, counters, busy flags,
// tokens, replies and `error`: no area and not the view model has a public setter for them (the tests
// reach them through Internals), and no screen can rewrite a whole scene row.
#define QUILLORY_OPERATIONS_ONLY(Owner, name, setter)                                                      \
    template <class T>                                                                                     \
    concept Public_##setter = requires(T & owner) {                                                        \
        owner.setter(std::declval<std::remove_cvref_t<decltype(std::declval<const T&>().name())>>());      \
    };                                                                                                     \
    template <class A>                                                                                     \
    concept Door_##setter = requires(ContentViewModel & vm) {                                              \
        A::setter(vm, std::declval<std::remove_cvref_t<decltype(std::declval<const Owner&>().name())>>()); \
    };                                                                                                     \
    static_assert(!Public_##setter<Owner> && Door_##setter<Internals>, #setter);
// The field lists call these macros with type, name and setter but not the owner, hence one
// wrapper per owner. The value's type is taken from the getter. Both halves of the assertion
// matter: a setter that was renamed would also count as "not public", and only the call through
// Internals notices that it is gone.
#define QUILLORY_OWNED_BY_VIEW_MODEL(type, name, setter, ...) \
    QUILLORY_OPERATIONS_ONLY(ContentViewModel, name, setter)
#define QUILLORY_OWNED_BY_WORLD(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(WorldArea, name, setter)
#define QUILLORY_OWNED_BY_AI(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(AIArea, name, setter)
#define QUILLORY_OWNED_BY_THREADS(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(ThreadsArea, name, setter)
// The view model's list takes four macros, one per kind of field; QUILLORY_FIELD_NONE fills the
// three kinds that are not checked here. The area lists below take two.
QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_VIEW_MODEL, QUILLORY_FIELD_NONE,
                        QUILLORY_FIELD_NONE)
QUILLORY_WORLD_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_WORLD)
QUILLORY_AI_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_AI)
QUILLORY_THREADS_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_THREADS)
#define QUILLORY_OWNED_BY_OUTLINE(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(OutlineArea, name, setter)
QUILLORY_OUTLINE_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_OUTLINE)
#define QUILLORY_OWNED_BY_CAST(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(CastArea, name, setter)
QUILLORY_CAST_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_CAST)
#undef QUILLORY_OWNED_BY_CAST
#define QUILLORY_OWNED_BY_EDITOR(type, name, setter, ...) QUILLORY_OPERATIONS_ONLY(EditorArea, name, setter)
QUILLORY_EDITOR_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_OWNED_BY_EDITOR)
#undef QUILLORY_OWNED_BY_EDITOR
#undef QUILLORY_OWNED_BY_OUTLINE
#undef QUILLORY_OWNED_BY_THREADS
#undef QUILLORY_OWNED_BY_AI
#undef QUILLORY_OWNED_BY_WORLD
#undef QUILLORY_OWNED_BY_VIEW_MODEL
#undef QUILLORY_OPERATIONS_ONLY
template <class T>
concept WritesWholeSceneRows = requires(T& vm) {
    // Nothing runs here; the concept only asks whether such a call would compile from outside the
    // class. Being a template, it answers false for a missing or private member instead of
    // stopping the build.
    vm.updateSceneMetadata(qint64{}, [](Scene&) {});
};
template <class T>
concept PicksPanels = requires(T& vm) {
    vm.setShowAIPanel(true);
};
// The second half is a control: a setter that screens are meant to use must still be reachable,
// which shows that such a check can come out true.
static_assert(!WritesWholeSceneRows<ContentViewModel> && PicksPanels<ContentViewModel>);

}  // namespace

// With its table's writes refused, every operation a sheet or button waits on says it failed, sets
// `error`, and changes no row.
TEST_F(Door, EveryOperationReportsABlockedWriteAndChangesNothing) {
    // One record of each kind is stored while writes still work, because update and delete need an
    // existing row to be refused on. The returned copies are kept since they carry the ids.
    const Character mara = *vm.cast().createNewCharacter("Mara", "A smuggler");
    const Location port = *vm.cast().createNewLocation("Port", "Harbour");
    const Relationship bond = *vm.cast().createRelationship(*mara.id, *mara.id, RelationshipType::friend_,
                                                            RelationshipStatus::active, "", 5);
    const WorldItem lore = *vm.world().createNewWorldItem("Tide", WorldCategory::magicSystem);
    const MagicSystem magic = *vm.world().createMagicSystem("Runes", "");
    const Subplot thread = *vm.threads().createSubplot("Debt", "", "red");
    Foreshadowing hint;
    hint.manuscriptId = *book.id;
    hint.hintText = "Knife";
    hint.setupSceneId = *first.id;
    hint = *vm.threads().saveForeshadowing(hint);
    const POVKnowledgeEntry secret =
        *vm.threads().createPOVKnowledgeEntry("Secret", KnowledgeCategory::secret);
    const OutlineItem card =
        *vm.outline().createNewOutlineItem("Card", "", OutlineItemType::scene, TensionLevel::low);
    ASSERT_TRUE(vm.editor().addSceneComment(*first.id, {0, 3}, "One", "Note"));
    const SceneComment note = vm.editor().sceneComments().first();
    drainEvents();
    // Clears what the preparation may have left on show before the cases begin.
    vm.setShowingAlert(false);

    // `table` is the one whose writes are refused while `run` executes, and `run` answers true for
    // success. It need not be the table an operation is named after: restoring an older text is
    // stopped at scene_versions. The cases share their records, so one that did write, such as
    // deleting the book, would spoil those after it.
    const struct {
        const char* table;
        std::function<bool()> run;
    } cases[] = {
        {"manuscripts", [&] { return vm.createManuscript(Manuscript()).has_value(); }},
        {"manuscripts", [&] { return vm.updateManuscript(book); }},
        {"manuscripts", [&] { return vm.renameManuscript(book, "Renamed"); }},
        {"manuscripts", [&] { return vm.deleteManuscript(book); }},
        {"chapters", [&] { return vm.createNewChapter(book).has_value(); }},
        {"chapters", [&] { return vm.renameChapter(ch, "Renamed"); }},
        {"scenes", [&] { return vm.createNewScene(ch).has_value(); }},
        {"scenes", [&] { return vm.renameScene(first, "Renamed"); }},
        {"scenes", [&] { return vm.setSceneStatus(first, ContentStatus::complete); }},
        {"scenes", [&] { return vm.deleteScene(second); }},
        {"scenes", [&] { return vm.moveScenes(*ch.id, {1}, 0); }},
        {"scenes",
         [&] { return vm.editor().saveSceneNotes(*first.id, "n", {}, std::nullopt, ContentStatus::draft); }},
        {"scenes",
         [&] { return vm.editor().storeSceneDetails(*first.id, {.purpose = QStringLiteral("p")}); }},
        {"scenes", [&] { return vm.assistant().appendTextToScene(*first.id, "More"); }},
        {"chapters", [&] { return vm.editor().saveChapterNotes(*ch.id, "n", {}); }},
        {"scene_comments",
         [&] {
             return vm.editor().addSceneComment(*first.id, {0, 1}, "O", "b");
         }},
        {"scene_comments", [&] { return vm.editor().updateSceneComment(note, "changed"); }},
        {"scene_comments", [&] { return vm.editor().toggleSceneCommentResolved(note); }},
        {"scene_comments", [&] { return vm.editor().deleteSceneComment(note); }},
        {"scene_versions", [&] { return vm.editor().createManualSnapshot(first, QStringLiteral("snap")); }},
        {"scene_versions",
         [&] {
             // Filled in by hand and not stored: the scene and the text are enough to ask for a
             // restore.
             SceneVersion v;
             v.sceneId = *first.id;
             v.content = "Old";
             return vm.editor().restoreVersion(v, first);
         }},
        {"scenes", [&] { return vm.editor().beginRewrite(first); }},
        {"characters", [&] { return vm.cast().createNewCharacter().has_value(); }},
        {"characters", [&] { return vm.cast().updateCharacter(mara).has_value(); }},
        {"locations", [&] { return vm.cast().createNewLocation("L", "").has_value(); }},
        {"locations", [&] { return vm.cast().updateLocation(port).has_value(); }},
        {"relationships", [&] { return vm.cast().updateRelationship(bond).has_value(); }},
        {"relationships", [&] { return vm.cast().deleteRelationship(bond); }},
        {"world_items", [&] { return vm.world().updateWorldItem(lore).has_value(); }},
        {"world_items", [&] { return vm.world().deleteWorldItem(lore); }},
        {"magic_systems", [&] { return vm.world().createMagicSystem("M", "").has_value(); }},
        {"magic_systems", [&] { return vm.world().updateMagicSystem(magic).has_value(); }},
        {"magic_systems", [&] { return vm.world().deleteMagicSystem(magic); }},
        {"subplots", [&] { return vm.threads().updateSubplot(thread).has_value(); }},
        {"subplots", [&] { return vm.threads().deleteSubplot(thread); }},
        {"foreshadowing", [&] { return vm.threads().markForeshadowingAbandoned(hint).has_value(); }},
        {"foreshadowing", [&] { return vm.threads().deleteForeshadowing(hint); }},
        {"pov_knowledge_entries", [&] { return vm.threads().updatePOVKnowledgeEntry(secret).has_value(); }},
        {"pov_knowledge_entries", [&] { return vm.threads().deletePOVKnowledgeEntry(secret); }},
        {"outline_items", [&] { return vm.outline().addScene(card).has_value(); }},
        {"outline_items", [&] { return vm.outline().updateOutlineItem(card).has_value(); }},
        {"outline_items", [&] { return vm.outline().reorderTopLevelItems({0}, 1); }},
        {"outline_items", [&] { return vm.outline().deleteOutlineItem(card); }},
        {"outline_items", [&] { return vm.outline().clearAllOutlineItems(); }},
        {"outline_items", [&] { return vm.outline().applyStructureTemplate(StructureTemplate::threeAct); }},
        {"snowflake_projects", [&] { return vm.createNewSnowflakeProject().has_value(); }},
    };
    int at = 0;
    for (const auto& c : cases) {
        // The running number tells apart the many cases that share a table, counting from 0 in the
        // order of the list.
        SCOPED_TRACE(std::to_string(at++) + ": " + c.table);
        const QStringList before = rows(c.table);
        Internals::setError(vm, {});
        refuseWrites(c.table);
        EXPECT_FALSE(c.run());
        // Queued work runs while writes are still refused. Allowing them first would let a late
        // write succeed and slip past the refusal being tested.
        drainEvents();
        allowWrites(c.table);
        EXPECT_TRUE(vm.error());
        EXPECT_EQ(rows(c.table), before);
    }
}

TEST_F(Door, AppendingToASceneStoresThePendingTextFirstAndReloadsTheOpenEditor) {
    // The separator goes in even when the scene is empty, so "" plus "More." becomes two line
    // breaks and the word. The expected text is compared after decoding, which lets plain and
    // formatted cases share one check.
    const struct {
        const char* name;
        QString stored;
        QString separator;
        QString expected;  // plain text after the append
    } cases[] = {
        {"plain", "Start.", "\n\n", "Start.\n\nMore."},
        {"empty plain scene keeps the separator", "", "\n\n", "\n\nMore."},
        {"another separator", "Start.", " ", "Start. More."},
        {"formatted", formatted("Bold start."), "\n\n", "Bold start.\n\nMore."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is read again in each round, so only its content is replaced and the other
        // fields stay as the previous append left them.
        Scene s = *db.fetchScene(*second.id);
        s.content = c.stored;
        db.saveScene(s);
        const QUuid closedToken = vm.sceneContentReloadToken();
        ASSERT_TRUE(vm.assistant().appendTextToScene(*second.id, "More.", c.separator));
        EXPECT_EQ(vm.sceneContentReloadToken(), closedToken);  // not the open scene
        const QString stored = db.fetchScene(*second.id)->content;
        EXPECT_EQ(decodePlainText(stored), c.expected);
        // The storage form must survive: plain text stays plain, and formatted text stays encoded.
        EXPECT_EQ(SceneText::isEncoded(stored), SceneText::isEncoded(c.stored));
    }
    // The open scene: the editor's pending text goes first, the selection holds the stored text
    // before the editor is told to reload.
    editorHolds("Typed");
    QString selectedAtReload;
    // The handler runs inside the announcement, so it records the selection at the very moment an
    // editor would reload. If the token changed before the selection, this would catch the text
    // without the appended part.
    QObject::connect(&vm, &ContentViewModel::changed, &vm, [&](ContentViewModel::Field field) {
        if (field == ContentViewModel::Field::sceneContentReloadToken)
            selectedAtReload = vm.selectedScene()->content;
    });
    ASSERT_TRUE(vm.assistant().appendTextToScene(*first.id, "Appended"));
    EXPECT_EQ(db.fetchScene(*first.id)->content, "Typed\n\nAppended");
    EXPECT_EQ(selectedAtReload, "Typed\n\nAppended");

    // Undecodable formatted text is refused: nothing stored, no alert, the reason in `error`.
    Scene broken = *db.fetchScene(*second.id);
    // The prefix claims formatted text but what follows cannot be decoded. Treating it as empty or
    // plain would replace what is stored, so the append has to fail and leave the row exactly as
    // it was.
    broken.content = QStringLiteral("RTF_BASE64:not base64!");
    db.saveScene(broken);
    EXPECT_FALSE(vm.assistant().appendTextToScene(*second.id, "Lost"));
    EXPECT_EQ(db.fetchScene(*second.id)->content, broken.content);
    EXPECT_FALSE(vm.showingAlert());
    EXPECT_TRUE(errorText(vm.error()).contains("could not be read"));
}

// Every operation that reads or replaces the open scene's stored text asks the editor first, and a
// save queued before it never puts an older row back into the selection.
TEST_F(Door, OperationsOnTheOpenSceneFlushFirstAndKeepTheSelectionCurrent) {
    int flushes = 0;
    QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, &vm, [&] { ++flushes; });

    // Starting a rewrite does not ask for a flush, so this text is first stored by the finish. It
    // becomes the scene's text only because the flush comes before the finish reads the row.
    editorHolds("Draft of the rewrite");
    ASSERT_TRUE(vm.editor().beginRewrite(first));
    ASSERT_TRUE(vm.editor().finishRewrite(*vm.selectedScene()));
    drainEvents();  // the flush's save queued its row before the finish
    EXPECT_EQ(db.fetchScene(*first.id)->content, "Draft of the rewrite");
    EXPECT_FALSE(vm.selectedScene()->isRewriting());
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(*first.id));

    ASSERT_TRUE(vm.editor().beginRewrite(*vm.selectedScene()));
    // Set after the rewrite has begun. Abandoning flushes these words into the row first and then
    // puts back the text kept from the start, so they must not return when the queued follow-up of
    // that save runs.
    editorHolds("Abandoned words");
    ASSERT_TRUE(vm.editor().abandonRewrite(*vm.selectedScene()));
    drainEvents();
    EXPECT_EQ(db.fetchScene(*first.id)->content, "Draft of the rewrite");
    EXPECT_FALSE(vm.selectedScene()->isRewriting());
    EXPECT_EQ(vm.selectedScene()->content, "Draft of the rewrite");

    // The export is built from stored rows, so typed words appear in it only if they were saved
    // before the rows were read.
    editorHolds("Exported words");
    const std::optional<ExportDocument> document = vm.gatherExportDocument("Me");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->chapters.first().scenes.first().content, "Exported words");
    EXPECT_EQ(flushes, 3);  // finish, abandon, export
}

TEST_F(Door, TheTimelineOpensTheStoredScene) {
    // Same id, different text, and not stored. Comparing the whole selection with the row shows
    // that only the id of the given copy was relied on.
    Scene stale = first;
    stale.content = "Timeline's old copy";
    vm.outline().navigateToSceneFromTimeline(stale, ch);
    EXPECT_EQ(vm.selectedScene(), db.fetchScene(*first.id));
}

TEST_F(Door, SwitchingOrHidingTheBookLeavesNothingOfTheOldOne) {
    // Fills the lists and selections that belong to one book, so that their being empty later
    // means something. The assertion on the timeline makes sure that it did hold items before the
    // switch.
    Foreshadowing hint;
    hint.manuscriptId = *book.id;
    hint.hintText = "Knife";
    hint.setupSceneId = *first.id;
    vm.threads().saveForeshadowing(hint);
    vm.outline().loadTimeline();
    vm.threads().refreshPOVStats();
    vm.threads().createSubplot("Debt", "", "red");
    vm.world().createMagicSystem("Runes", "");
    vm.world().setSelectedMagicSystem(vm.world().magicSystems().first());
    ASSERT_FALSE(vm.outline().timelineItems().isEmpty());

    // This book has no records of its own, so anything still listed after the switch could only
    // come from the first one.
    const Manuscript other = manuscript("Other");
    vm.selectManuscript(other);
    EXPECT_TRUE(vm.threads().foreshadowing().isEmpty());
    EXPECT_TRUE(vm.threads().unpaidForeshadowing().isEmpty());
    EXPECT_TRUE(vm.outline().timelineItems().isEmpty());
    EXPECT_TRUE(vm.threads().subplotAnalytics().isEmpty());
    EXPECT_FALSE(vm.threads().selectedSubplot());
    EXPECT_FALSE(vm.world().selectedMagicSystem());
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_FALSE(vm.selectedScene());

    // Back to the book, then hidden: the same reset.
    vm.selectManuscript(book);
    // Selecting the book is enough to bring its threads back; no separate load is called for here.
    EXPECT_EQ(vm.threads().foreshadowing().size(), 1);
    EXPECT_EQ(vm.threads().subplotAnalytics().size(), 1);
    // Opens a chapter again, so that hiding the book has something to clear.
    vm.selectChapter(ch);
    vm.hideManuscript(book);
    EXPECT_FALSE(vm.selectedManuscript());
    EXPECT_TRUE(vm.threads().foreshadowing().isEmpty());
    EXPECT_TRUE(vm.threads().subplots().isEmpty());
    EXPECT_FALSE(vm.selectedScene());
}

// Choosing another book stores the typing first, then opens that book's newest chapter and scene: the
// editor never shows (or drafts into) the old book's scene under the new one.
TEST_F(Door, OpeningAnotherBookStoresTheTypingAndOpensItsNewestChapterAndScene) {
    // The older chapter holds the scene with the latest stamp of all, 2012. Picking by scene alone
    // would open that one; the expected path takes the chapter with the latest stamp, 2011, and
    // then the newer of its two scenes.
    const Manuscript other = manuscript("Other");
    const Chapter older = chapter(other, 1);
    scene(older, 1, "2012-01-01 00:00:00.000");
    const Chapter newer = chapter(other, 2);
    scene(newer, 1, "2010-06-01 00:00:00.000");
    const Scene newest = scene(newer, 2, "2011-06-01 00:00:00.000");
    // A scene's save stamps its chapter with the current time: the chapters' stamps are set after.
    stamp("chapters", *older.id, "2010-01-01 00:00:00.000");
    stamp("chapters", *newer.id, "2011-01-01 00:00:00.000");
    OutlineItem card;
    card.manuscriptId = *other.id;
    card.title = "Other's beat";
    db.saveOutlineItem(card);
    const Manuscript empty = manuscript("Empty");

    // Checked before the queue is drained, and against the old book's scene: the typing must be
    // stored during the call, while that scene is still the selected one.
    editorHolds("Typed before leaving");
    vm.openManuscript(other);
    EXPECT_EQ(db.fetchScene(*first.id)->content, "Typed before leaving");
    drainEvents();  // the flushed save's follow-ups leave the new choice alone
    EXPECT_EQ(vm.selectedManuscript()->id, other.id);
    EXPECT_EQ(vm.selectedChapter()->id, newer.id);
    EXPECT_EQ(vm.selectedChapterId(), newer.id);
    EXPECT_EQ(vm.selectedScene()->id, newest.id);
    ASSERT_EQ(vm.outline().outlineItems().size(), 1);
    EXPECT_EQ(vm.outline().outlineItems().first().title, "Other's beat");
    // What drafting reads: the new book with a chapter of its own.
    EXPECT_EQ(vm.selectedChapter()->manuscriptId, *other.id);

    // The chosen book again: no flush, no change.
    int flushes = 0;
    QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, &vm, [&] { ++flushes; });
    // Selecting and draining may ask for flushes of their own, so the counter goes back to zero
    // and the spy is created only afterwards. What remains is the effect of opening the same book.
    vm.selectScene(*db.fetchScene(*newest.id));
    drainEvents();
    flushes = 0;
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.openManuscript(*vm.selectedManuscript());
    EXPECT_EQ(flushes, 0);
    EXPECT_TRUE(spy.isEmpty());

    // A book without chapters opens with nothing selected. Unlike selecting an empty chapter, this
    // does not create anything to write in.
    vm.openManuscript(empty);
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_FALSE(vm.selectedScene());
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());

    // Typing that cannot be stored does not hold the writer: the book opens (the editor keeps the
    // typing with its scene, as the shell's tests show).
    vm.openManuscript(book);
    vm.selectChapter(ch);
    vm.selectScene(*db.fetchScene(*first.id));
    drainEvents();
    // Refused only once the first book and its scene are open again, so the single write that
    // fails is the flush made on leaving. The error is reported and the book changes all the same.
    refuseWrites("scenes");
    editorHolds("Unstorable words");
    vm.openManuscript(other);
    EXPECT_TRUE(errorText(vm.error()).contains("refused"));
    EXPECT_EQ(vm.selectedManuscript()->id, other.id);
}

// A sheet opened before the word total moved writes only what it edits.
TEST_F(Door, ManuscriptEditsStoreOnlyTheirFields) {
    const Manuscript sheetCopy = *db.fetchManuscript(*book.id);
    vm.saveSceneContent(*first.id, "Many more words than before were typed");
    drainEvents();
    const qint64 total = db.fetchManuscript(*book.id)->currentWordCount;
    // Guards the test itself: if the total had not moved, writing the old copy back whole would go
    // unnoticed.
    ASSERT_NE(total, sheetCopy.currentWordCount);

    Manuscript edited = sheetCopy;
    edited.genre = "Noir";
    ASSERT_TRUE(vm.updateManuscript(edited));
    // Renames from the untouched copy, whose genre is older than the one just stored. "Noir"
    // surviving shows that the rename writes the title alone, trimmed of its outer blanks.
    ASSERT_TRUE(vm.renameManuscript(sheetCopy, "  New title "));
    const Manuscript stored = *db.fetchManuscript(*book.id);
    EXPECT_EQ(stored.currentWordCount, total);
    EXPECT_EQ(stored.genre, "Noir");
    EXPECT_EQ(stored.title, "New title");
    EXPECT_EQ(vm.selectedManuscript(), stored);
}

// A preference changed anywhere (Settings writes the store directly) reaches every open screen through
// the view model, once per change.
TEST_F(Door, PreferencesAnnounceEveryChangeWhereverItIsMade) {
    // Covers the ways a value can change: written straight to the store, set through the view
    // model, and removed. The last key belongs to no field, so it must add nothing to the
    // announcements.
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    UserDefaults::standard().set(QStringLiteral("dailyWordGoal"), 900);
    vm.setIsTypewriterModeEnabled(true);
    UserDefaults::standard().remove(QStringLiteral("editorFontFamily"));
    UserDefaults::standard().set(QStringLiteral("unrelatedKey"), 1);
    EXPECT_EQ(announced(spy),
              QList<Field>({Field::dailyWordGoal, Field::isTypewriterModeEnabled, Field::editorFontFamily}));
    // The view model answers with the value written directly to the store, so the announcement is
    // not the only thing that follows the change.
    EXPECT_EQ(vm.dailyWordGoal(), 900);
}
