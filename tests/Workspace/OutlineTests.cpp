/*
 * Checks the outline board: how cards are added, numbered, moved, deleted and turned into
 * chapters, and how the AI service fills the board. Cards are stored behind the view model, so a
 * test loads the board before acting on it; comparing the board with a fresh read afterwards
 * catches a list patched differently from the rows. The second fixture adds a view model of its
 * own, whose service talks to a local fake server. Generation and the helpers run asynchronously,
 * so those tests wait for a flag or an answer before they look at requests and cards.
 */
#include <SQLiteCpp/Statement.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "AIService/ProviderReplies.h"
#include "Support/FakeHttpServer.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/Settled.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A selected manuscript whose board is filled through the database, behind the view model's back.
class OutlineBoard : public Workspace {
  protected:
    // book is a member with an initializer, so it is stored and has its id before this body runs.
    // Its initializer may use the Workspace helpers because the base class is built before the
    // members.
    OutlineBoard() { vm.selectManuscript(book); }

    // Writes the row only. The board does not know the card until loadOutlineItems or a change of
    // book reads it.
    OutlineItem card(const QString& title, qint64 orderIndex, std::optional<qint64> parentId = std::nullopt,
                     TensionLevel tension = TensionLevel::medium) {
        OutlineItem item;
        item.manuscriptId = *book.id;
        item.title = title;
        item.orderIndex = orderIndex;
        item.parentId = parentId;
        item.tension = tension;
        return db.saveOutlineItem(item);
    }

    // The stored cards of the book as "title|type|tension|order_index", in insertion order.
    QStringList storedCards(const Manuscript& m) {
        return db.queue().read([&](Database& d) {
            auto statement = d.prepare(QStringLiteral(R"(SELECT "title", "type", "tension", "order_index"
                FROM "outline_items" WHERE "manuscript_id" = ? ORDER BY "id")"),
                                       {*m.id});
            QStringList rows;
            while (statement->executeStep()) {
                QStringList columns;
                for (int i = 0; i < 4; ++i)
                    columns.append(QString::fromStdString(statement->getColumn(i).getString()));
                rows.append(columns.join(u'|'));
            }
            return rows;
        });
    }
    QStringList storedCards() { return storedCards(book); }

    // The stored cards of the book in insertion order: the order of a board loaded once and then
    // only patched and appended to.
    QList<OutlineItem> storedById() {
        QList<OutlineItem> items = db.fetchOutlineItems(*book.id);
        std::sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return *x.id < *y.id; });
        return items;
    }

    static QStringList titles(const QList<OutlineItem>& items) {
        QStringList result;
        for (const OutlineItem& item : items) result.append(item.title);
        return result;
    }

    Manuscript book = manuscript(QStringLiteral("Book"));
};

}  // namespace

TEST_F(OutlineBoard, EachTemplateAddsItsBeatsInOrderNumberedFromTheCountOfAllCards) {
    struct Case {
        StructureTemplate structure;
        QStringList beats;  // "title|type|tension"
    };
    const Case cases[] = {
        {StructureTemplate::threeAct,
         {"Act 1: Exposition|Scene|Low", "Inciting Incident|Beat|Medium", "Rising Action|Scene|Medium",
          "Act 2: Rising Conflict|Scene|High", "Midpoint|Beat|High", "Crisis|Beat|Extreme",
          "Climax|Beat|Extreme", "Act 3: Falling Action|Scene|High", "Resolution|Scene|Low"}},
        {StructureTemplate::herosJourney,
         {"Ordinary World|Scene|Low", "Call to Adventure|Beat|Low", "Refusal of the Call|Scene|Medium",
          "Meeting the Mentor|Scene|Medium", "Crossing the Threshold|Beat|Medium",
          "Tests, Allies & Enemies|Scene|Medium", "Approach to Inmost Cave|Scene|High",
          "The Ordeal|Beat|Extreme", "Reward|Scene|High", "The Road Back|Scene|High",
          "Resurrection|Beat|Extreme", "Return with the Elixir|Scene|Medium"}},
        {StructureTemplate::saveTheCat,
         {"Opening Image|Beat|Low", "Theme Stated|Note|Low", "Set-Up|Scene|Low", "Catalyst|Beat|Medium",
          "Debate|Scene|Medium", "Break into Two|Beat|Medium", "B Story|Scene|Low",
          "Fun and Games|Scene|Medium", "Midpoint|Beat|High", "Bad Guys Close In|Scene|High",
          "All Is Lost|Beat|Extreme", "Dark Night of the Soul|Scene|High", "Break into Three|Beat|High",
          "Finale|Scene|Extreme", "Final Image|Beat|Medium"}},
        {StructureTemplate::fichteanCurve,
         {"Inciting Incident|Beat|Medium", "First Crisis|Beat|High", "Rising Complication|Scene|High",
          "Major Crisis|Beat|Extreme", "Climax & Resolution|Beat|Extreme"}},
        {StructureTemplate::custom, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toRaw(c.structure).toStdString());
        // One beat with three cards under it: the new beats are numbered from 4, after all four.
        book = manuscript(toRaw(c.structure));
        vm.selectManuscript(book);
        // Index 10 is there to tell two ways of numbering apart. Continuing after the highest
        // index would give 11; the template counts the cards, 1 beat and 3 children, and starts at
        // 4.
        const OutlineItem beat = card(QStringLiteral("Old"), 10);
        for (qint64 i = 0; i < 3; ++i) card(QStringLiteral("Child"), i, beat.id);
        vm.outline().loadOutlineItems();
        const QStringList before = storedCards();

        vm.outline().applyStructureTemplate(c.structure);

        // Position i in the template gets 4 + i. The nine three-act beats thus run from 4, Act 1:
        // Exposition, to 12, Resolution. For custom the list is empty and the stored cards stay as
        // they were.
        QStringList expected = before;
        for (qsizetype i = 0; i < c.beats.size(); ++i)
            expected.append(c.beats[i] + u'|' + QString::number(4 + i));
        EXPECT_EQ(storedCards(), expected);
        EXPECT_EQ(vm.outline().outlineItems(), db.fetchOutlineItems(*book.id));  // reloaded, custom included
    }
}

TEST_F(OutlineBoard, ViewsOrderSiblingsStablyAndNewCardsGoAfterTheLastSibling) {
    // An empty board starts both sequences at 0.
    vm.outline().createNewOutlineItem(QStringLiteral("First"), QStringLiteral("s"), OutlineItemType::beat,
                                      TensionLevel::high);
    const OutlineItem first = vm.outline().outlineItems().at(0);
    EXPECT_EQ(first.orderIndex, 0);
    vm.outline().addScene(first);
    EXPECT_EQ(vm.outline().childItems(*first.id).at(0).orderIndex, 0);

    // Three cards share index 7, so the expected Beat, Tie A, Tie B shows that ties keep the order
    // of insertion. The children are stored as 5, 0, 1 to show that the view sorts them.
    const OutlineItem beat = card(QStringLiteral("Beat"), 7, std::nullopt, TensionLevel::extreme);
    card(QStringLiteral("Tie A"), 7);
    card(QStringLiteral("Tie B"), 7);
    for (qint64 order : {5, 0, 1}) card(QStringLiteral("Child %1").arg(order), order, beat.id);
    vm.outline().loadOutlineItems();
    EXPECT_EQ(titles(vm.outline().topLevelItems()), (QStringList{"First", "Beat", "Tie A", "Tie B"}));
    EXPECT_EQ(titles(vm.outline().childItems(*beat.id)), (QStringList{"Child 0", "Child 1", "Child 5"}));

    // A new scene goes after the highest sibling index, not after the number of siblings: the
    // children hold 0, 1 and 5, so it gets 6. It takes its tension from the beat, which is why the
    // beat is set to extreme.
    vm.outline().addScene(beat);
    const OutlineItem added = vm.outline().childItems(*beat.id).last();
    EXPECT_EQ(added.orderIndex, 6);
    EXPECT_EQ(added.title, "New Scene");
    EXPECT_EQ(added.type, OutlineItemType::scene);
    EXPECT_EQ(added.tension, TensionLevel::extreme);
    EXPECT_EQ(added.manuscriptId, *book.id);

    vm.outline().createNewOutlineItem(QStringLiteral("Top"), {}, OutlineItemType::note, TensionLevel::low,
                                      42);
    // Top-level cards have a sequence of their own. The highest index there is 7, so this card
    // gets 8; the next one goes under the beat, where 6 is now the highest, and gets 7.
    EXPECT_EQ(vm.outline().topLevelItems().last().orderIndex, 8);
    EXPECT_EQ(vm.outline().topLevelItems().last().povCharacterId, 42);
    vm.outline().createNewOutlineItem(QStringLiteral("Under"), {}, OutlineItemType::scene, TensionLevel::low,
                                      {}, beat.id);
    EXPECT_EQ(vm.outline().childItems(*beat.id).last().title, "Under");
    EXPECT_EQ(vm.outline().childItems(*beat.id).last().orderIndex, 7);
    EXPECT_EQ(vm.outline().outlineItems(), db.fetchOutlineItems(*book.id));
}

TEST_F(OutlineBoard, ReorderMovesTopLevelCardsAndRenumbersThemOrRefusesPositionsOutOfRange) {
    struct Case {
        QSet<qint64> from;
        qint64 to;
        QStringList order;  // empty: refused, nothing changes
    };
    // The target is a gap in the order before the move, from 0 to 4 for four cards. Moving
    // position 0 to gap 3 takes A out and puts it in front of D: B, C, A, D. Several cards keep
    // their board order whatever the order in the set, so {2, 1} to 0 puts B, C first. One
    // position out of range refuses the whole move, as with {0, 9}.
    const Case cases[] = {
        {{0}, 3, {"B", "C", "A", "D"}},
        {{3}, 0, {"D", "A", "B", "C"}},
        {{0, 2}, 4, {"B", "D", "A", "C"}},
        {{2, 1}, 0, {"B", "C", "A", "D"}},
        {{1}, 1, {"A", "B", "C", "D"}},
        {{4}, 0, {}},
        {{0}, 5, {}},
        {{-1}, 0, {}},
        {{0}, -1, {}},
        {{0, 9}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from.values()) + " to " + std::to_string(c.to));
        execute(QStringLiteral(R"(DELETE FROM "outline_items")"));
        // B and C share an index and the others leave gaps, so the renumbering to 0 through 3
        // shows even when the order stays the same, as in the case {1} to 1. The child has index
        // 4, which must survive.
        const OutlineItem a = card(QStringLiteral("A"), 3);
        card(QStringLiteral("B"), 5);
        card(QStringLiteral("C"), 5);
        card(QStringLiteral("D"), 9);
        card(QStringLiteral("Child"), 4, a.id);
        vm.outline().loadOutlineItems();
        const QList<OutlineItem> before = vm.outline().outlineItems();

        vm.outline().reorderTopLevelItems(c.from, c.to);

        if (c.order.isEmpty()) {
            EXPECT_EQ(vm.outline().outlineItems(), before);
            EXPECT_EQ(db.fetchOutlineItems(*book.id), before);
            continue;
        }
        EXPECT_EQ(titles(vm.outline().topLevelItems()), c.order);
        for (qsizetype i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(vm.outline().topLevelItems()[i].orderIndex, i);
        EXPECT_EQ(titles(vm.outline().outlineItems()), titles(before));  // patched in place, not re-sorted
        EXPECT_EQ(vm.outline().childItems(*a.id).at(0).orderIndex, 4);
        QList<OutlineItem> listed = vm.outline().outlineItems();
        std::sort(listed.begin(), listed.end(), [](const auto& x, const auto& y) { return *x.id < *y.id; });
        EXPECT_EQ(listed, storedById());
    }
}

TEST_F(OutlineBoard, UpdatesReplaceTheListedCardButNeverFileACardUnderItself) {
    const OutlineItem beat = card(QStringLiteral("Beat"), 0);
    const OutlineItem child = card(QStringLiteral("Child"), 0, beat.id);
    const OutlineItem other = card(QStringLiteral("Other"), 1);
    vm.outline().loadOutlineItems();

    OutlineItem moved = other;
    moved.parentId = beat.id;
    moved.title = QStringLiteral("Moved");
    vm.outline().updateOutlineItem(moved);
    EXPECT_EQ(titles(vm.outline().childItems(*beat.id)), (QStringList{"Child", "Moved"}));
    EXPECT_EQ(vm.outline().outlineItems().size(), 3);
    EXPECT_EQ(storedById().at(2), moved);

    const QList<OutlineItem> before = vm.outline().outlineItems();
    // Two ways of making a loop: the beat as its own parent, and the beat under its own child,
    // which already points back to it. Each is refused with one log line and an alert, and neither
    // the board nor the rows change.
    for (const std::optional<qint64> parent : {beat.id, child.id}) {
        OutlineItem looped = beat;
        looped.parentId = parent;
        LogCapture log;
        vm.setShowingAlert(false);
        vm.outline().updateOutlineItem(looped);
        EXPECT_EQ(vm.outline().outlineItems(), before);
        EXPECT_EQ(db.fetchOutlineItems(*book.id), before);
        EXPECT_TRUE(vm.showingAlert());
        EXPECT_EQ(log.lines.size(), 1);
    }
}

TEST_F(OutlineBoard, DeletingACardTakesItsDescendantsAndClearingEmptiesTheBoard) {
    const OutlineItem beat = card(QStringLiteral("Beat"), 0);
    const OutlineItem child = card(QStringLiteral("Child 1"), 0, beat.id);
    card(QStringLiteral("Child 2"), 1, beat.id);
    // A card two levels down, so the deletion has to follow the tree past the direct children. Of
    // the five cards only Keep remains.
    card(QStringLiteral("Grandchild"), 0, child.id);
    card(QStringLiteral("Keep"), 1);
    vm.outline().loadOutlineItems();

    vm.outline().deleteOutlineItem(beat);
    EXPECT_EQ(titles(vm.outline().outlineItems()), QStringList{"Keep"});
    EXPECT_EQ(db.fetchOutlineItems(*book.id), vm.outline().outlineItems());

    const Manuscript otherBook = manuscript(QStringLiteral("Other"));
    OutlineItem elsewhere;
    elsewhere.manuscriptId = *otherBook.id;
    db.saveOutlineItem(elsewhere);
    vm.outline().clearAllOutlineItems();
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_EQ(count("outline_items"), 1);

    // Without a selected book the board empties and the library is left alone.
    card(QStringLiteral("Stays"), 0);
    vm.outline().loadOutlineItems();
    // selectManuscript with no book would empty the board itself, so the selection is dropped
    // through Internals and clearAllOutlineItems still has a card to remove from view. The two
    // rows left are this card and the one of the other book.
    Internals::setSelectedManuscript(vm, std::nullopt);
    vm.outline().clearAllOutlineItems();
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_EQ(count("outline_items"), 2);
}

TEST_F(OutlineBoard, FailedWritesKeepTheBoardAndReportTheFailure) {
    const OutlineItem beat = card(QStringLiteral("Beat"), 0);
    card(QStringLiteral("Child"), 0, beat.id);
    const OutlineItem other = card(QStringLiteral("Other"), 1);
    vm.outline().loadOutlineItems();
    const QList<OutlineItem> before = vm.outline().outlineItems();
    refuseWrites("outline_items");
    OutlineItem renamed = beat;
    renamed.title = QStringLiteral("Renamed");
    struct Case {
        const char* prefix;
        bool alerts;
        std::function<void()> run;
    };
    // Deleting alerts for the beat, which has a child, and not for the childless card, though both
    // log the same prefix. Clearing the board alerts too; the other failures are only stored as
    // the error and logged.
    const Case cases[] = {
        {"❌ Failed to create outline item: ", false,
         [&] { vm.outline().createNewOutlineItem("New", {}, OutlineItemType::beat, TensionLevel::low); }},
        {"❌ Failed to add scene: ", false, [&] { vm.outline().addScene(beat); }},
        {"❌ Failed to update outline item: ", false, [&] { vm.outline().updateOutlineItem(renamed); }},
        {"❌ Failed to reorder outline items: ", false, [&] { vm.outline().reorderTopLevelItems({1}, 0); }},
        {"❌ Failed to delete outline item: ", true, [&] { vm.outline().deleteOutlineItem(beat); }},
        {"❌ Failed to delete outline item: ", false, [&] { vm.outline().deleteOutlineItem(other); }},
        {"❌ Failed to clear outline items: ", true, [&] { vm.outline().clearAllOutlineItems(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        LogCapture log;
        Internals::setError(vm, {});
        vm.setShowingAlert(false);
        c.run();
        ASSERT_TRUE(vm.error());
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(vm.error())});
        EXPECT_EQ(vm.showingAlert(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(vm.alertMessage(), errorText(vm.error()));
        }
        EXPECT_EQ(vm.outline().outlineItems(), before);
        EXPECT_EQ(db.fetchOutlineItems(*book.id), before);
    }
}

TEST_F(OutlineBoard, ConvertingACardMakesTheNextChapterWithAnOpeningSceneAndShowsIt) {
    chapter(book, 1);
    chapter(book, 4);
    OutlineItem item = card(QStringLiteral("The Heist"), 0);
    item.synopsis = QStringLiteral("They rob the bank.");
    item = db.saveOutlineItem(item);
    vm.outline().loadOutlineItems();
    vm.setMiddleSection(ContentViewModel::MiddleSection::outline);

    vm.outline().convertOutlineItemToChapter(item);

    const QList<Chapter> chapters = db.fetchChapters(*book.id);
    ASSERT_EQ(chapters.size(), 3);
    const Chapter made = chapters.last();
    EXPECT_EQ(made.title, "The Heist");
    EXPECT_EQ(made.summary, "They rob the bank.");
    // The existing chapters are numbered 1 and 4. The next is one past the highest, 5, not one
    // past the count, which would be 3.
    EXPECT_EQ(made.chapterOrder, 5);
    EXPECT_EQ(made.createdAt, clock);
    const QList<Scene> scenes = db.fetchScenes(*made.id);
    ASSERT_EQ(scenes.size(), 1);
    EXPECT_EQ(scenes[0].title, "Opening Scene");
    EXPECT_EQ(scenes[0].sceneOrder, 1);
    EXPECT_EQ(vm.outline().outlineItems().at(0).linkedChapterId, made.id);
    EXPECT_EQ(db.fetchOutlineItems(*book.id).at(0).linkedChapterId, made.id);
    EXPECT_EQ(vm.manuscripts(), db.fetchManuscripts());
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::outline);  // only after the event

    drainEvents();
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::chapters);
    EXPECT_EQ(vm.selectedChapterId(), made.id);
    EXPECT_EQ(vm.selectedScene().value_or(Scene{}).id, scenes[0].id);
    EXPECT_EQ(vm.selectedManuscript().value_or(Manuscript{}).id, book.id);

    // A book without chapters starts at 1; a refused chapter store changes nothing at all.
    const Manuscript empty = manuscript(QStringLiteral("Empty"));
    vm.selectManuscript(empty);
    // item is a card of the first book, but the chapter is made in the selected one.
    vm.outline().convertOutlineItemToChapter(item);
    EXPECT_EQ(db.fetchChapters(*empty.id).value(0).chapterOrder, 1);
    // Lets the section switch of the conversion above happen now. Left pending, it would run after
    // the section is set back to outline and spoil the last check.
    drainEvents();
    refuseWrites("chapters");
    const QList<OutlineItem> board = vm.outline().outlineItems();
    LogCapture log;
    vm.setMiddleSection(ContentViewModel::MiddleSection::outline);
    vm.outline().convertOutlineItemToChapter(item);
    drainEvents();
    EXPECT_EQ(db.fetchChapters(*empty.id).size(), 1);
    EXPECT_EQ(vm.outline().outlineItems(), board);
    EXPECT_EQ(vm.middleSection(), ContentViewModel::MiddleSection::outline);
    EXPECT_TRUE(log.lines.isEmpty());
}

namespace {

// The board's view model with its AI service on a local fake server.
class OutlineAI : public OutlineBoard {
  protected:
    OutlineAI() {
        aiConfig.setSelectedProvider(AIConfiguration::AIProvider::openai);
        aiConfig.setOpenAIAPIKey(QStringLiteral("sk-outline-0123456789"));
        board.selectManuscript(book);
    }

    // Each entry must hold four strings, in the order title, synopsis, type, tension, or an index
    // goes out of range. The items object is turned into text and wrapped as the content of a chat
    // message, so the JSON inside the reply has to be parsed a second time.
    static QByteArray outlineReply(const QList<QStringList>& entries) {
        QJsonArray items;
        for (const QStringList& e : entries)
            items.append(QJsonObject{{"title", e[0]}, {"synopsis", e[1]}, {"type", e[2]}, {"tension", e[3]}});
        return chatCompletionReply(QString::fromUtf8(QJsonDocument(QJsonObject{{"items", items}}).toJson()));
    }
    void enqueue(int status, const QByteArray& body) { server.enqueue({status, body, {}, false}); }
    Scene writtenScene(const Chapter& c, qint64 order, const QString& text) {
        Scene s = scene(c, order);
        s.content = text;
        return db.saveScene(s);
    }
    QString prompt(qsizetype request) const {
        return server.requests().at(request).json()["messages"].toArray().at(0)["content"].toString();
    }
    // True at once when no run is under way, so it means something only after
    // generateRetroactiveOutline has been called, which raises the flag before it returns.
    bool runFinishes() {
        return QTest::qWaitFor([&] { return !board.outline().isGeneratingOutline(); }, 20000);
    }

    // The order of these members matters: the service needs the server's address, and the view
    // model needs the service. They are destroyed in reverse, so the view model goes before the
    // service and the server it uses.
    FakeHttpServer server;
    AIService service{aiConfig, customizer, endpointsAt(server.url())};
    ContentViewModel board{db, &service, [this] { return clock; }};
};

}  // namespace

TEST_F(OutlineAI, GenerationAddsEachChaptersNewTitlesAndGoesOnPastAFailedChapter) {
    const Chapter one = chapter(book, 1);
    // Scene 2 is stored before scene 1, so the prompt shows that scenes are put in by their order
    // number and not by insertion.
    writtenScene(one, 2, QStringLiteral("Second scene."));
    writtenScene(one, 1, QStringLiteral("  Leading blanks stay.\n"));
    writtenScene(chapter(book, 2), 1, QStringLiteral("Chapter two."));
    writtenScene(chapter(book, 3), 1, QStringLiteral(" \n\t "));
    writtenScene(chapter(book, 4), 1, QStringLiteral("Chapter four."));
    card(QStringLiteral("Known"), 0);
    board.outline().loadOutlineItems();
    // Replies are used in request order, so they serve chapters 1, 2 and 4. Known is dropped
    // because the board has it. Both Storm entries of one reply are kept, but the Storm from
    // chapter 4 is dropped, which fits a check against the cards present before the reply. HIGH
    // and Odd match no value exactly and become Medium and Scene.
    enqueue(200, outlineReply({{"Known", "", "Beat", "High"},
                               {"Storm", "s1", "scene", "HIGH"},
                               {"Storm", "s2", "Beat", "Low"},
                               {"Harbor", "s3", "Note", "Extreme"}}));
    enqueue(500, R"({"error":{"message":"overloaded"}})");
    enqueue(200, outlineReply({{"Storm", "", "Beat", "Low"}, {"Dawn", "s4", "Odd", "Medium"}}));
    LogCapture log;

    board.outline().generateRetroactiveOutline();
    EXPECT_TRUE(board.outline().isGeneratingOutline());
    ASSERT_TRUE(runFinishes());

    ASSERT_EQ(server.requests().size(), 3);  // the blank chapter is not sent
    EXPECT_TRUE(
        prompt(0).contains("CHAPTER: Chapter 1\n\nSCENE: Scene 1.1\n  Leading blanks stay.\n\n\nSCENE: Scene "
                           "1.2\nSecond scene.\n"));
    EXPECT_TRUE(prompt(2).contains("CHAPTER: Chapter 4\n"));
    // The order indexes fit the number of cards at that moment plus the entry's position in its
    // reply. The first Storm is entry 1 with 1 card present, giving 2; the second is entry 2 with
    // 2 cards, giving 4; Harbor gives 3 + 3 and Dawn 4 + 1. They are therefore not consecutive.
    EXPECT_EQ(storedCards(), (QStringList{"Known|Scene|Medium|0", "Storm|Scene|Medium|2", "Storm|Beat|Low|4",
                                          "Harbor|Note|Extreme|6", "Dawn|Scene|Medium|5"}));
    EXPECT_EQ(board.outline().outlineItems(), storedById());
    // Progress counts positions among all four chapters, so the skipped chapter 3 leaves a gap and
    // chapter 4 is still 4/4.
    EXPECT_TRUE(log.lines.contains("📝 Analyzing Chapter 1/4: \"Chapter 1\"..."));
    EXPECT_TRUE(log.lines.contains("📝 Analyzing Chapter 4/4: \"Chapter 4\"..."));
    EXPECT_FALSE(log.contains("Analyzing Chapter 3/4"));
    EXPECT_TRUE(log.contains("⚠️ Failed to generate outline for chapter Chapter 2: "));
    EXPECT_EQ(log.lines.last(), "✅ Generation Complete. Added 4 items.");
}

TEST_F(OutlineAI, GenerationStaysWithTheBookItStartedOn) {
    writtenScene(chapter(book, 1), 1, QStringLiteral("Text."));
    server.respond(200, outlineReply({{"Storm", "", "Beat", "Low"}}));
    const Manuscript other = manuscript(QStringLiteral("Other"));
    writtenScene(chapter(other, 1), 1, QStringLiteral("Other text."));

    board.outline().generateRetroactiveOutline();
    board.selectManuscript(other);  // before the run reads any chapter
    ASSERT_TRUE(runFinishes());

    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(storedCards(), QStringList{"Storm|Beat|Low|0"});
    EXPECT_TRUE(storedCards(other).isEmpty());
    EXPECT_TRUE(board.outline().outlineItems().isEmpty());
}

TEST_F(OutlineAI, GenerationWithoutWorkEndsAtOnce) {
    writtenScene(chapter(book, 1), 1, QString());
    {
        LogCapture log;
        board.outline().generateRetroactiveOutline();
        ASSERT_TRUE(runFinishes());
        EXPECT_EQ(log.lines, QStringList{"✅ Generation Complete. Added 0 items."});
    }
    LogCapture log;
    Internals::setSelectedManuscript(board, std::nullopt);
    board.outline().generateRetroactiveOutline();
    EXPECT_FALSE(board.outline().isGeneratingOutline());
    EXPECT_EQ(log.lines, QStringList{"❌ Cannot generate outline: No manuscript selected"});
    // Gives a run started by mistake the chance to send its request before the server is checked.
    // The check covers both parts of the test.
    drainEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OutlineAI, HelpersHandTheServiceTextToTheirCompletionOnceAndReadTheBoardWhenTheyStart) {
    const OutlineItem a = card(QStringLiteral("Alpha"), 0);
    const OutlineItem b = card(QStringLiteral("Omega"), 1);
    struct Case {
        const char* failureText;
        std::function<QFuture<QString>()> run;
    };
    const Case cases[] = {
        {"Unable to generate gap suggestions.", [&] { return board.outline().fillGapBetweenItems(a, b); }},
        {"Unable to analyze pacing.", [&] { return board.outline().requestPacingAnalysis(); }},
        {"Unable to generate beat ideas.", [&] { return board.outline().brainstormBeat(a); }},
    };
    QObject sheet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failureText);
        for (const bool fails : {false, true}) {
            server.respond(fails ? 500 : 200, fails ? QByteArray("{}") : chatCompletionReply("Ideas."));
            // The board is empty when the helper is called and filled right after. For the pacing
            // and beat requests the title Omega can then reach the prompt only if the board is
            // read once the helper starts its work; the gap request is given that card directly.
            Internals::setOutlineItems(board, {});
            QStringList answers;
            // sheet is the context object of the callback and outlives the loop. A failed request
            // also settles with a result, the fixed text of the case, so result() can be read in
            // both rounds.
            whenSettled(&sheet, c.run(), [&](QFuture<QString> settled) { answers.append(settled.result()); });
            board.outline().loadOutlineItems();  // after the call, before the request leaves
            ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 10000));
            // One more pass through the event loop lets a second call of the completion show;
            // answers must hold exactly one text.
            drainEvents();
            EXPECT_EQ(answers,
                      QStringList{fails ? QString::fromUtf8(c.failureText) : QStringLiteral("Ideas.")});
            EXPECT_TRUE(prompt(server.requests().size() - 1).contains("Omega"));
        }
    }
}
