/*
 * Checks chapter drafting: which text goes into the prompt, which statuses and failures the caller
 * gets, where the finished draft is stored, and which outline cards make up a blueprint. A typical
 * test selects a chapter, and perhaps a scene, on the model, sets the reply, runs a request until
 * its future settles, and compares the recorded prompt, the future and the database rows. The
 * selection has to come before the request, because the request takes its chapter and scene from
 * the model and not from its arguments. Tables of cases share one model, so a case begins in the
 * state the previous one left.
 */
#include <QTextBlock>

#include "AIRequestFixture.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/SceneTexts.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// These headings are matched literally, dashes and line breaks included, so a new wording of the
// prompt has to be repeated here. The second and third begin with the dashes that close the
// section before them, which makes the text between two headings exactly one section's content.
const QString kPriorStart = QStringLiteral("PRIOR CONTEXT (The story so far):\n---\n");
const QString kBlueprintStart = QStringLiteral("\n---\n\nCHAPTER BLUEPRINT (Scenes to include):\n---\n");
const QString kInstructionsStart = QStringLiteral("\n---\n\nAUTHOR'S ADDITIONAL INSTRUCTIONS:\n---\n");

// Sets no id, order or chapter link: the cards go straight into a request or into blueprintText(),
// which prints title, synopsis and tension.
OutlineItem card(const QString& title, const QString& synopsis, TensionLevel tension) {
    OutlineItem item;
    item.title = title;
    item.synopsis = synopsis;
    item.tension = tension;
    item.type = OutlineItemType::scene;
    return item;
}

// The constructor selects the book but no chapter. A test that drafts without calling
// setSelectedChapter() therefore gets the "No manuscript or chapter selected." failure.
class Drafting : public AIRequestTest {
  protected:
    Drafting() { selectBook(); }

    // Drafts and waits; the statuses reported on the way are kept in `statuses`.
    QFuture<QString> draft(const QList<OutlineItem>& blueprint = {}, const QString& instructions = {}) {
        // Emptied so that repeated drafts in one test, as in the loop over failures, see their own
        // statuses and not the earlier ones.
        statuses.clear();
        QFuture<QString> result = model.assistant().draftChapter(
            blueprint, instructions, [this](const QString& s) { statuses.append(s); });
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns a future.
        EXPECT_TRUE(settles(result));
        return result;
    }
    QFuture<QString> draftIntoScene() {
        // The target scene is the one selected at the time of this call. A test that must change
        // something while the request is under way calls the assistant itself, since this helper
        // waits.
        QFuture<QString> result = model.assistant().draftChapterIntoSelectedScene({}, {}, {});
        EXPECT_TRUE(settles(result));
        return result;
    }

    QStringList statuses;
};

// In the order of reporting. A failure while reading the chapters leaves just the first, whereas a
// missing key shows up after both.
const QStringList kBothStatuses{"Reading previous chapters for context...", "Drafting chapter..."};

}  // namespace

TEST_F(Drafting, SendsTheEarlierChaptersTheBlueprintAndTheInstructions) {
    // Stored before chapter Two with the same number: not earlier, so not sent.
    const Chapter twin = titledChapter(2, QStringLiteral("Twin"));
    sceneWithText(twin, 1, QStringLiteral("Twin text."));
    const Chapter three = titledChapter(3, QStringLiteral("Three"));
    sceneWithText(three, 1, QStringLiteral("Later text."));
    // Number 0 puts the Prologue ahead of chapter One although it is stored last, so its scene has
    // to open the context.
    const Chapter emptyEarlier = titledChapter(0, QStringLiteral("Prologue"));
    // A scene without text is not skipped; it keeps its own separator in the expected prompt.
    const Scene blank = sceneWithText(emptyEarlier, 1, QString());
    Internals::setSelectedChapter(model, two);
    // The leading space and the final line break show that the reply is handed back untrimmed.
    reply(QStringLiteral(" The port was loud.\n"));

    // The %1 in the instructions would be taken for a placeholder if the prompt were put together
    // with chained QString::arg() calls. It has to arrive as typed.
    const QFuture<QString> result = draft({card("Arrival", "She reaches the port.", TensionLevel::low),
                                           card("The Offer", "A stranger makes a deal.", TensionLevel::high)},
                                          QStringLiteral("Darker, %1."));

    EXPECT_EQ(result.result(), " The port was loud.\n");
    EXPECT_EQ(statuses, kBothStatuses);
    // Two line breaks precede each scene, the first included. Fog's text, which appears once
    // chapter Three is selected in a later test, is missing here because the chapter being drafted
    // is not part of its own context.
    EXPECT_EQ(sentBetween(kPriorStart, kBlueprintStart),
              "\n\n" + plain(blank) + "\n\n" + plain(mara) + "\n\n" + plain(tom));
    EXPECT_EQ(sentBetween(kBlueprintStart, kInstructionsStart),
              "Scene 1: Arrival\nSynopsis: She reaches the port.\nTension: Low\n\n"
              "Scene 2: The Offer\nSynopsis: A stranger makes a deal.\nTension: High\n\n");
    EXPECT_TRUE(sentPrompt().contains(kInstructionsStart + "Darker, %1.\n---"));
    // Formatted scenes are stored behind this prefix, so finding it in the prompt would mean that
    // stored content was sent without decoding.
    EXPECT_FALSE(sentPrompt().contains(QStringLiteral("RTF_BASE64")));
}

TEST_F(Drafting, BlueprintTextNumbersTheCardsInTheOrderGiven) {
    EXPECT_EQ(ManuscriptText::blueprintText({}), "None provided via Outline.");
    OutlineItem late = card("Storm", "", TensionLevel::extreme);
    // If blueprintText() sorted, 9 would move Storm to the end. It stays Scene 1, so the caller
    // has to sort first. Its empty synopsis still gets a line.
    late.orderIndex = 9;
    EXPECT_EQ(ManuscriptText::blueprintText({late, card("Calm", "Rest.", TensionLevel::medium),
                                             card("Dawn", "Light.", TensionLevel::low)}),
              "Scene 1: Storm\nSynopsis: \nTension: Extreme\n\n"
              "Scene 2: Calm\nSynopsis: Rest.\nTension: Medium\n\n"
              "Scene 3: Dawn\nSynopsis: Light.\nTension: Low\n\n");
}

// Both sections fall back to a sentence when there is nothing to list, without the line breaks
// that lead scene texts.
TEST_F(Drafting, TheFirstChapterHasNoPriorContext) {
    Internals::setSelectedChapter(model, one);
    draft();
    EXPECT_EQ(sentBetween(kPriorStart, kBlueprintStart), "None yet. This is the first chapter.");
    EXPECT_EQ(sentBetween(kBlueprintStart, kInstructionsStart), "None provided via Outline.");
}

// A value this version cannot read hides neither the scene nor its chapter.
TEST_F(Drafting, AnEarlierChapterWhoseSceneHoldsADamagedValueIsStillDraftedFrom) {
    const Chapter three = titledChapter(3, QStringLiteral("Three"));
    Internals::setSelectedChapter(model, three);
    execute(QStringLiteral(R"(UPDATE "scenes" SET "revision_number" = 'unreadable' WHERE "id" = ?)"),
            {*tom.id});
    // No reply is set in this test, so "ok" is the fixture's own answer.
    EXPECT_EQ(draft().result(), "ok");
    // Tom stands between Mara and Fog: the damaged row may cost neither its own text nor that of
    // the scenes after it.
    EXPECT_EQ(sentBetween(kPriorStart, kBlueprintStart),
              "\n\n" + plain(mara) + "\n\n" + plain(tom) + "\n\n" + plain(fog));
}

TEST_F(Drafting, FailuresReachTheCallerAfterTheStatusesReportedSoFar) {
    Manuscript unsaved;
    unsaved.title = QStringLiteral("Not stored");
    const struct {
        const char* name;
        // Runs on the model as the previous case left it, which is why the later cases select the
        // chapter and the book again before breaking one thing.
        std::function<void()> arrange;
        // Empty where the wording comes from the database; the loop then looks just for the word
        // "chapters".
        QString failure;
        QStringList statuses;
    } cases[] = {
        {"no chapter", [] {}, "No manuscript or chapter selected.", {}},
        {"no manuscript",
         [&] {
             Internals::setSelectedChapter(model, two);
             selectBook();
             Internals::setSelectedManuscript(model, std::nullopt);
         },
         "No manuscript or chapter selected.",
         {}},
        {"a manuscript never stored",
         [&] {
             Internals::setSelectedChapter(model, two);
             selectBook();
             Internals::setSelectedManuscript(model, unsaved);
         },
         "No manuscript or chapter selected.",
         {}},
        {"no key",
         [&] {
             Internals::setSelectedChapter(model, two);
             selectBook();
             // The key stays empty for the last case too. That does no harm there, as reading the
             // chapters fails earlier.
             aiConfig.setOpenAIAPIKey(QString());
         },
         AIError::notConfigured().message(), kBothStatuses},
        {"the chapters cannot be read",
         [&] {
             Internals::setSelectedChapter(model, two);
             selectBook();
             // The table stays renamed for the rest of the test, so this case has to come last.
             execute(QStringLiteral(R"(ALTER TABLE "chapters" RENAME TO "gone")"));
         },
         "",
         {"Reading previous chapters for context..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QFuture<QString> result = draft();
        const QString failure = failureText(result);
        if (c.failure.isEmpty())
            EXPECT_TRUE(failure.contains(QStringLiteral("chapters"))) << failure.toStdString();
        else
            EXPECT_EQ(failure, c.failure);
        // A DraftingError is expected exactly when no status was reported: it belongs to the
        // checks made before the work starts. A missing key or a database fault arrives as another
        // error type.
        EXPECT_EQ(failureOf<AIArea::DraftingError>(result).has_value(), c.statuses.isEmpty());
        EXPECT_EQ(statuses, c.statuses);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(Drafting, TheDraftGoesIntoTheSceneItWasRequestedFor) {
    Internals::setSelectedChapter(model, one);
    reply(QStringLiteral("Draft text."));
    const Scene empty = sceneWithText(one, 3, QString());
    const struct {
        const char* name;
        Scene scene;
        bool leaveTheScene;  // another scene is opened before the draft arrives
        // The first two cases both write to Tom's scene, so the second begins with one draft
        // already stored and ends with two.
        QString stored;
    } cases[] = {
        {"plain scene, still open", tom, false, "Tom waits by the ferry.\n\nDraft text."},
        {"plain scene, left meanwhile", tom, true, "Tom waits by the ferry.\n\nDraft text.\n\nDraft text."},
        {"empty scene", empty, false, "Draft text."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched again because `tom` still holds the text from before the first case, and the
        // model would otherwise start from outdated content.
        Internals::setSelectedScene(model, *db.fetchScene(*c.scene.id));
        const QString fogBefore = db.fetchScene(*fog.id)->content;
        QFuture<QString> result = model.assistant().draftChapterIntoSelectedScene({}, {}, {});
        if (c.leaveTheScene) Internals::setSelectedScene(model, fog);
        // Read after the possible switch of scene, so that a new token can come only from the
        // draft's arrival. The token must change if the scene is still open, and stay if another
        // one is shown.
        const QUuid token = model.sceneContentReloadToken();
        ASSERT_TRUE(settles(result));
        EXPECT_EQ(result.result(), "Draft text.");
        EXPECT_EQ(db.fetchScene(*c.scene.id)->content, c.stored);
        EXPECT_EQ(db.fetchScene(*fog.id)->content, fogBefore);
        EXPECT_EQ(model.sceneContentReloadToken() != token, !c.leaveTheScene);
        if (!c.leaveTheScene) {
            EXPECT_EQ(model.selectedScene()->content, c.stored);
        }
        drainEvents();
    }
}

TEST_F(Drafting, AFormattedSceneTakesTheDraftInItsLastFormat) {
    Internals::setSelectedChapter(model, one);
    Internals::setSelectedScene(model, mara);
    reply(QStringLiteral("Draft text."));
    ASSERT_EQ(draftIntoScene().result(), "Draft text.");

    const QString stored = db.fetchScene(*mara.id)->content;
    EXPECT_EQ(decodePlainText(stored), plain(mara) + "\n\nDraft text.");
    const auto document = SceneText::toDocument(stored);
    ASSERT_TRUE(document);
    const QTextBlock last = document->lastBlock();
    // Asserted before the format is read: an empty last block would have no fragment to ask, and
    // an older block would prove nothing about the draft.
    ASSERT_EQ(last.text(), "Draft text.");
    EXPECT_TRUE(last.begin().fragment().charFormat().fontItalic());
}

TEST_F(Drafting, TextTypedButNotYetStoredStaysBeforeTheDraft) {
    Internals::setSelectedChapter(model, one);
    Internals::setSelectedScene(model, tom);
    reply(QStringLiteral("Draft text."));
    // Plays the editor's part: when the model asks for pending text, the newer wording is stored.
    // The draft has to be appended to that wording, not to the one held when the scene was
    // selected.
    QObject::connect(&model, &ContentViewModel::pendingSaveFlushRequested, &model,
                     [&] { model.saveSceneContent(*tom.id, QStringLiteral("Tom waits. He whistles.")); });
    draftIntoScene();
    EXPECT_EQ(db.fetchScene(*tom.id)->content, "Tom waits. He whistles.\n\nDraft text.");
}

TEST_F(Drafting, ADraftThatCannotBeStoredFailsAndChangesNothing) {
    Internals::setSelectedChapter(model, one);
    // The prefix announces encoded text, but "!" is not in the Base64 alphabet, so the content
    // cannot be decoded.
    const Scene unreadable = sceneWithText(one, 3, QStringLiteral("RTF_BASE64:!!!"));
    const Scene deleted = sceneWithText(one, 4, QStringLiteral("Soon gone."));
    const struct {
        const char* name;
        Scene scene;
        std::function<void()> meanwhile;
        QString failure;
    } cases[] = {
        {"unreadable text", unreadable, [] {},
         "The scene's text could not be read, so the draft was not added."},
        {"scene deleted meanwhile", deleted, [&] { db.deleteScene(*deleted.id); },
         QStringLiteral("Scene %1 could not be found.").arg(*deleted.id)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Internals::setSelectedScene(model, c.scene);
        QFuture<QString> result = model.assistant().draftChapterIntoSelectedScene({}, {}, {});
        // Runs after the request has started and before its result is awaited, so the scene
        // disappears between the two.
        c.meanwhile();
        ASSERT_TRUE(settles(result));
        EXPECT_EQ(failureText(result),
                  c.failure +
                      " The draft is kept in this panel; \"Add Draft to Scene\" stores it without a new "
                      "request.");
    }
    // Unreadable content has to stay exactly as it was, and storing must not bring a deleted scene
    // back.
    EXPECT_EQ(db.fetchScene(*unreadable.id)->content, "RTF_BASE64:!!!");
    EXPECT_FALSE(db.fetchScene(*deleted.id));
}

// A missing scene is no failure here: the future still delivers the text. Tom's scene is in the
// selected chapter and shows that none was picked in its place.
TEST_F(Drafting, WithNoSceneOpenTheDraftIsOnlyReturned) {
    Internals::setSelectedChapter(model, one);
    reply(QStringLiteral("Draft text."));
    const QString before = db.fetchScene(*tom.id)->content;
    EXPECT_EQ(draftIntoScene().result(), "Draft text.");
    EXPECT_EQ(db.fetchScene(*tom.id)->content, before);
}

TEST_F(Drafting, TheBlueprintHoldsTheChaptersSceneCardsAndThoseOfItsBeats) {
    // The ids are free to choose, since the items go into the model's list and not into the
    // database. They matter where a parent refers to them.
    const auto item = [](qint64 id, const char* title, OutlineItemType type, qint64 order,
                         std::optional<qint64> chapter, std::optional<qint64> parent = std::nullopt) {
        OutlineItem o;
        o.id = id;
        o.title = QString::fromUtf8(title);
        o.type = type;
        o.orderIndex = order;
        o.linkedChapterId = chapter;
        o.parentId = parent;
        return o;
    };
    using T = OutlineItemType;
    const qint64 here = *one.id, other = *two.id;
    const struct {
        const char* name;
        QList<OutlineItem> outline;
        QStringList blueprint;
    } cases[] = {
        {"scene cards by orderIndex, ties in list order",
         {item(1, "A", T::scene, 3, here), item(2, "B", T::scene, 1, here), item(3, "C", T::scene, 1, here)},
         {"B", "C", "A"}},
        {"beats, notes and other chapters' cards left out",
         {item(1, "Beat", T::beat, 0, here), item(2, "Note", T::note, 1, here, 9),
          item(3, "Elsewhere", T::scene, 2, other), item(4, "Unlinked", T::scene, 3, {}),
          item(5, "Kept", T::scene, 4, here)},
         {"Kept"}},
        {"a linked beat brings its scene cards, in their order, at the beat's place",
         {item(1, "Beat", T::beat, 2, here), item(2, "Second", T::scene, 1, {}, 1),
          item(3, "First", T::scene, 0, {}, 1), item(4, "Aside", T::note, 2, {}, 1),
          item(5, "Early", T::scene, 0, here), item(6, "Late", T::scene, 5, here),
          item(7, "Other beat's", T::scene, 0, {}, 8)},
         {"Early", "First", "Second", "Late"}},
        {"a card both linked and under a linked beat comes once",
         {item(1, "Beat", T::beat, 0, here), item(2, "Both", T::scene, 1, here, 1)},
         {"Both"}},
    };
    // In the beat case, Early (0), Beat (2) and Late (5) are ordered first, then First (0) and
    // Second (1) take the beat's place, giving Early, First, Second, Late. One flat sort by
    // orderIndex would give First, Early, Second, Late instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Internals::setOutlineItems(model, c.outline);
        QStringList titles;
        for (const OutlineItem& o : model.outline().chapterBlueprint(here)) titles.append(o.title);
        EXPECT_EQ(titles, c.blueprint);
    }
}
