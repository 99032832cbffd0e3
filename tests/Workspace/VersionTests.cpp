/*
 * Tests a scene's history: versions kept on saving, manual snapshots, restoring an older text, and
 * rewrites that freeze the original and are later kept or abandoned. One fixture stores a small
 * book and selects its scene; a second builds on it with another view model over the same
 * database, whose AI service talks to a local fake server. Tests usually change text through a
 * view model, run the pending events, and then compare the published history with the one in the
 * database. The clock is moved by hand where versions or saves need different times.
 */
#include <QJsonArray>
#include <functional>

#include "AIService/ProviderReplies.h"
#include "Support/FakeHttpServer.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected book, chapter and four-word scene.
class Versions : public Workspace {
  protected:
    Versions() {
        book = manuscript("Book");
        // Genre and description reach the story context of the comparison prompt, which a later
        // test checks word for word.
        book.genre = QStringLiteral("Fantasy");
        book.description = QStringLiteral("A river tale.");
        book = db.saveManuscript(book);
        ch = chapter(book, 1);
        s = scene(ch, 1);
        // Word counts further down start from these four words: saving six, for example, books two
        // as written.
        s.content = numberedWords(4);
        s = db.saveScene(s);
        select(vm);
    }

    // Takes the model as a parameter because the rewrite fixture selects the same scene in its own
    // view model as well. The chapter's scenes are refreshed too, since tests read the listed
    // copies and not just the selected one.
    void select(ContentViewModel& model) {
        Internals::setSelectedManuscript(model, book);
        Internals::setSelectedChapter(model, ch);
        Internals::setSelectedScene(model, s);
        model.refreshScenes(*ch.id);
    }

    // Reads from the database on each call, so comparing it with sceneVersions() shows whether the
    // view model's published list is up to date.
    QList<SceneVersion> history() { return db.fetchSceneVersions(*s.id); }
    QStringList labels() {
        QStringList list;
        for (const SceneVersion& v : history()) list.append(v.label.value_or(QStringLiteral("(automatic)")));
        list.sort();
        return list;
    }
    // The one version with this label (an automatic one for an absent label).
    std::optional<SceneVersion> versionLabelled(const std::optional<QString>& label) {
        std::optional<SceneVersion> found;
        for (const SceneVersion& v : history()) {
            if (v.label != label) continue;
            // A failed EXPECT does not leave the function, so the search goes on and returns the
            // last match; the duplicate still fails the test.
            EXPECT_FALSE(found) << "two versions labelled " << label.value_or("(automatic)").toStdString();
            found = v;
        }
        return found;
    }

    Manuscript book;
    Chapter ch;
    Scene s;
};

}  // namespace

// Another window on the library stored the scene since this one loaded it: its text is kept as a
// version before this save replaces it; a save over this window's own text keeps none.
TEST_F(Versions, ASaveOverTextStoredElsewhereKeepsThatTextAsAVersionFirst) {
    const auto versionTexts = [&] {
        QStringList texts;
        for (const SceneVersion& v : history()) texts.append(v.content);
        return texts;
    };
    ASSERT_TRUE(vm.saveSceneContent(*s.id, QStringLiteral("Mine first.")));
    drainEvents();
    // Saving through the database directly plays the other window: this view model still knows
    // only the text it stored itself.
    Scene elsewhere = *db.fetchScene(*s.id);
    elsewhere.content = QStringLiteral("Mine first. Theirs last.");
    db.saveScene(elsewhere);

    clock = clock.addSecs(10);
    ASSERT_TRUE(vm.saveSceneContent(*s.id, QStringLiteral("Mine first. Mine again.")));
    drainEvents();
    EXPECT_EQ(db.fetchScene(*s.id)->content, "Mine first. Mine again.");
    // The check looks for the text anywhere in the history because the writer's own version, kept
    // at the same time, comes first.
    EXPECT_TRUE(versionTexts().contains(QStringLiteral("Mine first. Theirs last.")))
        << versionTexts().join(u'|').toStdString();
    // Kept in the same moment, the writer's own text is the newest version: history and scene agree.
    EXPECT_EQ(history().first().content, "Mine first. Mine again.");

    const qsizetype kept = history().size();
    clock = clock.addSecs(10);
    ASSERT_TRUE(vm.saveSceneContent(*s.id, QStringLiteral("Mine first. Mine again, and more.")));
    EXPECT_EQ(history().size(), kept);
}

TEST_F(Versions, ManualSnapshotsKeepTheStoredTextAfterTheFlushAndTheLabel) {
    const struct {
        std::optional<QString> label;
        const char* line;
    } cases[] = {{QStringLiteral("Before the duel"), "✅ Manual snapshot saved: Before the duel"},
                 {std::nullopt, "✅ Manual snapshot saved: unlabeled"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Gives the two snapshots different times, so the newest-first history has this case's
        // snapshot at index 0.
        clock = clock.addSecs(1);
        // The caller's copy is older than what the open editor holds; the editor stores it on the flush.
        Scene passed = s;
        // Two words here against three typed ones, so both the text and the word count show which
        // copy was kept.
        passed.content = QStringLiteral("Passed text");
        passed.wordCount = 2;
        // Plays the open editor. The direct connection runs the save inside the signal, before the
        // snapshot reads the stored scene; a queued one would run only after the snapshot was
        // taken.
        const auto editor = QObject::connect(
            &vm, &ContentViewModel::pendingSaveFlushRequested, &vm,
            [&] { vm.saveSceneContent(*s.id, QStringLiteral("Typed just now")); }, Qt::DirectConnection);
        LogCapture log;
        EXPECT_TRUE(vm.editor().createManualSnapshot(passed, c.label));
        // Without this the next case would save through two handlers, and the failure checks below
        // would still store typed text.
        QObject::disconnect(editor);
        EXPECT_EQ(log.lines.filter("Manual snapshot"), QStringList{QString::fromUtf8(c.line)});
        EXPECT_EQ(vm.editor().sceneVersions(), history());
        const SceneVersion v = history().at(0);
        EXPECT_EQ(
            std::tuple(v.content, v.wordCount, v.label, v.isManualSnapshot, v.revisionNumber, v.createdAt),
            std::tuple(QStringLiteral("Typed just now"), qint64(3), c.label, true, qint64(0), clock));
    }

    // A failure is logged and stored in `error`; the history does not move.
    const QList<SceneVersion> before = vm.editor().sceneVersions();
    refuseWrites("scene_versions");
    LogCapture log;
    EXPECT_FALSE(vm.editor().createManualSnapshot(s, QStringLiteral("lost")));
    Scene unsaved = s;
    // A scene without an id has no history to add to. The call returns false without logging,
    // which is why the log below holds only the line of the refused write.
    unsaved.id.reset();
    EXPECT_FALSE(vm.editor().createManualSnapshot(unsaved, QStringLiteral("never")));
    EXPECT_EQ(log.lines, QStringList{"❌ Failed to create snapshot: refused"});
    EXPECT_EQ(errorText(vm.error()), "refused");
    EXPECT_EQ(vm.editor().sceneVersions(), before);
}

TEST_F(Versions, RestoreKeepsTheTextItOverwritesAndReloadsTheEditor) {
    SceneVersion opening;
    opening.sceneId = *s.id;
    opening.content = numberedWords(2);
    opening.wordCount = 2;
    opening.label = QStringLiteral("Opening");
    opening.isManualSnapshot = true;
    // Two hours before the clock. The clock moves on by ten seconds before the restore, and the
    // log still gives the age as 2 hours.
    opening.createdAt = clock.addSecs(-2 * 3600);
    opening = db.saveSceneVersion(opening);

    // Holds four words while the database will hold six and the editor seven. The safety copy must
    // have seven, so it cannot be made from the scene the caller passes in.
    const Scene callersCopy = s;  // taken before the next save
    vm.saveSceneContent(*s.id, numberedWords(6));
    drainEvents();
    // The editor holds typed text it has not stored yet; it stores it when asked.
    QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, &vm,
                     [&] { vm.saveSceneContent(*s.id, numberedWords(7)); });
    clock = clock.addSecs(10);
    // Kept for comparison: the token has to change on a restore, which tells the editor that its
    // text was replaced from outside.
    const QUuid token = vm.sceneContentReloadToken();
    LogCapture log;

    vm.editor().restoreVersion(opening, callersCopy);
    drainEvents();
    EXPECT_EQ(db.fetchScene(*s.id)->content, numberedWords(2));
    EXPECT_EQ(vm.selectedScene()->content, numberedWords(2));
    EXPECT_NE(vm.sceneContentReloadToken(), token);
    EXPECT_TRUE(log.contains(QStringLiteral("✅ Restored version from 2 hours ago")));

    const std::optional<SceneVersion> copy = versionLabelled(QStringLiteral("Before restore"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::tuple(copy->content, copy->wordCount, copy->isManualSnapshot, copy->revisionNumber),
              std::tuple(numberedWords(7), qint64(7), true, qint64(0)));
    EXPECT_EQ(vm.editor().sceneVersions(), history());
    // Besides the labelled safety copy, the restore leaves an automatic version with the two
    // restored words.
    QStringList automatic;
    for (const SceneVersion& v : history())
        if (!v.isManualSnapshot) automatic.append(v.content);
    EXPECT_TRUE(automatic.contains(numberedWords(2)));
    // Booked like typing: +2, +1, then 7 words down to 2.
    EXPECT_EQ(vm.editor().sessionWordsWritten(), 3);
    EXPECT_EQ(vm.editor().sessionWordsRevised(), 5);
}

TEST_F(Versions, RestoreThatCannotGoAheadKeepsTheText) {
    // The last case offers a version of this scene while restoring the first one. It must be
    // turned down with no log line, no error and no safety copy.
    const Scene other = scene(ch, 2);
    const struct {
        const char* name;
        const char* refused;  // table whose writes fail, or none
        qint64 versionScene;
        QStringList lines;
        bool errorSet;
        // The second case expects 1 because the safety copy is stored before the scene is written,
        // and it stays when that write is refused. If the copy itself cannot be stored, the scene
        // is left alone.
        qint64 copiesKept;
    } cases[] = {
        {"safety copy cannot be stored",
         "scene_versions",
         *s.id,
         {"❌ Failed to restore version: refused"},
         true,
         0},
        {"scene cannot be stored", "scenes", *s.id, {"❌ Failed to save scene: refused"}, true, 1},
        {"version of another scene", nullptr, *other.id, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneVersion old;
        old.sceneId = c.versionScene;
        old.content = QStringLiteral("older text");
        Internals::setError(vm, {});
        if (c.refused) refuseWrites(c.refused);
        const qint64 versionsBefore = count("scene_versions");
        const QUuid token = vm.sceneContentReloadToken();
        LogCapture log;

        vm.editor().restoreVersion(old, s);
        drainEvents();
        EXPECT_EQ(db.fetchScene(*s.id)->content, numberedWords(4));
        EXPECT_EQ(vm.sceneContentReloadToken(), token);
        EXPECT_EQ(log.lines, c.lines);
        EXPECT_EQ(bool(vm.error()), c.errorSet);
        EXPECT_EQ(count("scene_versions") - versionsBefore, c.copiesKept);
        // The next case needs these writes to work again: the scene failure can be reached only
        // once the safety copy has been stored.
        if (c.refused) allowWrites(c.refused);
    }
}

namespace {

const QString kFeedbackJson = QStringLiteral(
    R"({"verdict": "Sharper.", "direction": "better", "improvements": ["pace"], "losses": ["the fog"], "suggestions": ["cut one adverb"]})");

// Rewrite mode through a workspace whose AI service talks to a local fake server.
class Rewrites : public Versions {
  protected:
    Rewrites() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-rewrite-0123456789"));
        server.respond(200, chatCompletionReply(kFeedbackJson));
        select(editor);
    }

    // Runs the event loop until the analysis flag clears and returns false after ten seconds. It
    // also returns true at once if the analysis ended without sending anything.
    bool analysisFinishes() {
        return QTest::qWaitFor([&] { return !editor.editor().isAnalyzingRewrite(); }, 10000);
    }
    // Gives the text of the first message in the latest request. At least one request must have
    // arrived, as last() may not be called on an empty list.
    QString sentPrompt() const {
        return server.requests().last().json()["messages"].toArray().at(0)["content"].toString();
    }
    // Copies the selected scene and swaps the text in memory only, so a test can compare a draft
    // that differs from the stored one. A scene must be selected, because the optional is
    // dereferenced unchecked.
    Scene draftOf(const QString& text) const {
        Scene draft = *editor.selectedScene();
        draft.content = text;
        return draft;
    }

    // The order of these three members matters. The service needs the server's address and the
    // view model needs a pointer to the service, so each is built after what it uses; destruction
    // runs in reverse, and the view model goes before the service it points to.
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    ContentViewModel editor{db, &service, [this] { return clock; }};
};

}  // namespace

TEST_F(Rewrites, KeptRewriteWithTheAIsComparison) {
    LogCapture log;
    editor.editor().beginRewrite(s);
    EXPECT_EQ(log.lines, QStringList{"✅ Rewrite started — original frozen as Draft 1"});
    ASSERT_TRUE(editor.editor().rewriteBaseline());
    EXPECT_EQ(editor.editor().rewriteBaseline()->label, "Draft 1 — original");
    EXPECT_EQ(editor.editor().rewriteBaseline()->content, numberedWords(4));
    // The original is Draft 1, so starting moves the scene to revision 2. That number returns in
    // the labels "Draft 2 — rewrite" and "Draft 2 — abandoned".
    EXPECT_EQ(std::tuple(editor.selectedScene()->revisionNumber, editor.selectedScene()->isRewriting()),
              std::tuple(qint64(2), true));
    EXPECT_EQ(editor.scenes(*ch.id).at(0).updatedAt, db.fetchScene(*s.id)->updatedAt);  // listed again
    EXPECT_EQ(editor.editor().sceneVersions(), history());

    // Starting again, even from a copy taken before the start, would freeze the draft as the original.
    log.lines.clear();
    editor.editor().beginRewrite(s);
    EXPECT_EQ(
        log.lines,
        QStringList{QStringLiteral("⚠️ Refusing to start a rewrite: scene %1 is already being rewritten")
                        .arg(*s.id)});
    EXPECT_EQ(labels(), QStringList{"Draft 1 — original"});
    EXPECT_EQ(db.fetchScene(*s.id)->revisionNumber, 2);

    clock = clock.addSecs(60);
    // Stored as the draft. The text analysed next differs from it, so the prompt shows that the
    // passed draft is compared and not the saved one.
    editor.saveSceneContent(*s.id, QStringLiteral("She rowed hard."));
    drainEvents();
    // The "%1" in the draft must reach the prompt unchanged; filling a template with chained arg()
    // calls could take it for a placeholder and replace it.
    editor.editor().analyzeRewrite(draftOf(QStringLiteral("She rowed hard, 100%1.")));
    EXPECT_TRUE(editor.editor().isAnalyzingRewrite());
    EXPECT_TRUE(editor.showAIPanel());
    EXPECT_EQ(editor.aiPanelMode(), ContentViewModel::AIPanelMode::feedback);
    ASSERT_TRUE(analysisFinishes());
    EXPECT_EQ(editor.editor().rewriteFeedback(),
              (AIService::RewriteFeedbackResponse{
                  "Sharper.", "better", {"pace"}, {"the fog"}, {"cut one adverb"}}));
    EXPECT_TRUE(sentPrompt().contains(
        QStringLiteral("STORY CONTEXT:\nNovel: Book — Fantasy. A river tale.\n\n"
                       "ORIGINAL DRAFT:\n") +
        numberedWords(4) + QStringLiteral("\n\nREVISED DRAFT:\nShe rowed hard, 100%1.\n")));

    // Asking again keeps the feedback panel open instead of toggling it shut.
    editor.editor().analyzeRewrite(draftOf(QStringLiteral("She rowed harder.")));
    EXPECT_TRUE(editor.showAIPanel());
    ASSERT_TRUE(analysisFinishes());
    EXPECT_EQ(server.requests().size(), 2);

    log.lines.clear();
    // Finishing keeps the text last stored, "She rowed hard."; the later drafts were only compared
    // and never saved.
    editor.editor().finishRewrite(*editor.selectedScene());
    EXPECT_EQ(log.lines, QStringList{"✅ Rewrite kept as Draft 2"});
    EXPECT_FALSE(editor.editor().rewriteBaseline());
    // The feedback stays readable after the rewrite is kept, although the baseline is gone.
    // Abandoning, by contrast, clears it.
    EXPECT_TRUE(editor.editor().rewriteFeedback());
    EXPECT_FALSE(editor.selectedScene()->isRewriting());
    EXPECT_EQ(editor.selectedScene()->content, "She rowed hard.");
    EXPECT_EQ(labels(), (QStringList{"(automatic)", "Draft 1 — original", "Draft 2 — rewrite"}));
    EXPECT_EQ(versionLabelled(QStringLiteral("Draft 2 — rewrite"))->content, "She rowed hard.");
    EXPECT_EQ(editor.editor().sceneVersions(), history());
}

// The editor stores its typing and then starts the rewrite: the save's queued follow-up does not
// bring back the copy of the scene from before the start.
TEST_F(Rewrites, AStartRightAfterASaveStaysStarted) {
    ASSERT_TRUE(editor.saveSceneContent(*s.id, QStringLiteral("Typed just now")));
    // Uses the selected scene as it stands after the save, so the frozen original must be the
    // typed text and not the four words the fixture stored.
    ASSERT_TRUE(editor.editor().beginRewrite(*editor.selectedScene()));
    drainEvents();
    EXPECT_EQ(editor.editor().rewriteBaseline()->content, QStringLiteral("Typed just now"));
    ASSERT_TRUE(editor.selectedScene());
    EXPECT_TRUE(editor.selectedScene()->isRewriting());
}

TEST_F(Rewrites, AbandonPutsTheOriginalBackAndLaterSavesCountFromIt) {
    editor.editor().beginRewrite(s);
    clock = clock.addSecs(60);
    editor.saveSceneContent(*s.id, numberedWords(10));
    drainEvents();
    // Planted here so the test can tell them apart later: abandoning must clear the feedback but
    // leave the error message as it was.
    Internals::setRewriteFeedback(editor, AIService::RewriteFeedbackResponse{});
    Internals::setRewriteFeedbackError(editor, QStringLiteral("earlier failure"));
    const QUuid token = editor.sceneContentReloadToken();
    LogCapture log;

    editor.editor().abandonRewrite(*editor.selectedScene());
    EXPECT_EQ(log.lines, QStringList{"✅ Rewrite abandoned — original restored"});
    EXPECT_EQ(std::tuple(editor.selectedScene()->content, editor.selectedScene()->revisionNumber,
                         editor.selectedScene()->isRewriting()),
              std::tuple(numberedWords(4), qint64(1), false));
    // The text in the editor is replaced by the original, so the token must change here just as it
    // does on a restore.
    EXPECT_NE(editor.sceneContentReloadToken(), token);
    EXPECT_FALSE(editor.editor().rewriteBaseline());
    EXPECT_FALSE(editor.editor().rewriteFeedback());
    EXPECT_EQ(editor.editor().rewriteFeedbackError(), "earlier failure");
    // The listed scene and the chapter's stored total must both fall from ten words back to four,
    // not just the selected scene.
    EXPECT_EQ(editor.scenes(*ch.id).at(0).wordCount, 4);
    EXPECT_EQ(db.fetchChapter(*ch.id)->wordCount, 4);
    EXPECT_EQ(versionLabelled(QStringLiteral("Draft 2 — abandoned"))->content, numberedWords(10));
    EXPECT_EQ(editor.editor().sceneVersions(), history());

    // Two words typed into the restored original are two words written, not six revised.
    editor.saveSceneContent(*s.id, numberedWords(6));
    drainEvents();
    // Going from 4 to 10 words books 6 and going from 4 to 6 books 2. Abandoning, which takes the
    // text from 10 back to 4, books nothing as revised.
    EXPECT_EQ(editor.editor().sessionWordsWritten(), 6 + 2);
    EXPECT_EQ(editor.editor().sessionWordsRevised(), 0);
}

TEST_F(Rewrites, FailedRewriteStepsOnlySetTheError) {
    editor.editor().beginRewrite(s);
    // Taken before writes are refused, so the end of the test can show that neither the stored
    // scene nor the baseline changed.
    const Scene rewriting = *editor.selectedScene();
    const std::optional<SceneVersion> baseline = editor.editor().rewriteBaseline();
    refuseWrites("scenes");
    const std::function<void()> steps[] = {[&] { editor.editor().finishRewrite(rewriting); },
                                           [&] { editor.editor().abandonRewrite(rewriting); }};
    for (const auto& step : steps) {
        Internals::setError(editor, {});
        QSignalSpy spy(&editor, &ContentViewModel::changed);
        LogCapture log;
        step();
        EXPECT_TRUE(editor.error());
        // The error must be the only field announced: a change to the scene or the baseline would
        // show a step that was not stored.
        EXPECT_EQ(announced(spy), QList<Field>{Field::error});
        EXPECT_TRUE(log.lines.isEmpty());
    }
    EXPECT_EQ(editor.editor().rewriteBaseline(), baseline);
    EXPECT_EQ(db.fetchScene(*s.id), rewriting);

    allowWrites("scenes");
    // Ends the rewrite for real. Otherwise the start below would be refused because the scene is
    // already being rewritten, and would never get as far as storing a version.
    editor.editor().abandonRewrite(rewriting);
    refuseWrites("scene_versions");
    Internals::setError(editor, {});
    editor.editor().beginRewrite(s);
    EXPECT_TRUE(editor.error());
    EXPECT_FALSE(editor.editor().rewriteBaseline());
    // When the original cannot be stored, the scene must not be marked as rewriting, since there
    // would be no draft to go back to.
    EXPECT_FALSE(db.fetchScene(*s.id)->isRewriting());
}

TEST_F(Rewrites, ComparisonNeedsABaselineADraftAndAnAnswer) {
    // Without a frozen original nothing at all happens.
    QSignalSpy spy(&editor, &ContentViewModel::changed);
    editor.editor().analyzeRewrite(draftOf(QStringLiteral("New text")));
    EXPECT_TRUE(spy.isEmpty());

    editor.editor().beginRewrite(s);
    const struct {
        const char* name;
        QString draft;
        QString error;
        // Requests expected from this case alone. A blank draft is caught before anything is sent,
        // so it expects 0; the failing answer takes one request.
        qsizetype requests;
    } cases[] = {
        {"blank draft", QStringLiteral(" \n\t "),
         QStringLiteral("Write some of the new draft first — there's nothing to compare yet."), 0},
        {"failed request", QStringLiteral("New text"), QStringLiteral("API error: HTTP 500: boom"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Closed before each case, so the check below shows that the comparison opens the panel
        // itself, even if it has only an error to report.
        editor.setShowAIPanel(false);
        server.respond(500, "boom");
        // The server keeps the requests of earlier cases, so the check works on the difference.
        const qsizetype before = server.requests().size();
        editor.editor().analyzeRewrite(draftOf(c.draft));
        ASSERT_TRUE(analysisFinishes());
        EXPECT_TRUE(editor.showAIPanel());
        EXPECT_EQ(editor.aiPanelMode(), ContentViewModel::AIPanelMode::feedback);
        EXPECT_FALSE(editor.editor().rewriteFeedback());
        EXPECT_EQ(editor.editor().rewriteFeedbackError(), c.error);
        EXPECT_EQ(server.requests().size() - before, c.requests);
    }
}
