/*
 * Exercises the model's assistant from both ends: the request and context objects it builds from
 * the current selection, and the answers or failures its futures deliver. The building tests read
 * the returned object directly. The sending tests queue a server reply first, then ask, wait for
 * the future to settle, and only then read the result and the prompt that was sent. Selection is
 * shared state on the model and is written through Internals, so it has to be in place before the
 * call under test.
 */
#include "AIRequestFixture.h"
#include "ViewModels/SettleOnce.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Role = AIReplies::ChatMessage::Role;

class Assistant : public AIRequestTest {
  protected:
    void selectScene(const Scene& s) { Internals::setSelectedScene(model, s); }
};

}  // namespace

TEST_F(Assistant, TheWritingRequestCarriesWhatTheModeAndSelectionGive) {
    // The content keeps the prefix that marks encoded rich text, but what follows is not valid
    // base64. The expected text is empty, so the raw marker string must not reach the request.
    Scene broken = mara;
    broken.content = QStringLiteral("RTF_BASE64:%%%not base64");
    struct Case {
        const char* name;
        AIMode mode;
        std::optional<QString> question;
        bool withBook;
        std::optional<Scene> scene;
        // An absent value means the request must carry no question at all, which differs from the
        // blank " " that question mode passes on untrimmed.
        std::optional<QString> sentQuestion;
        std::optional<QString> genre;
        QString content;
    };
    const QList<Case> cases{
        {"no question outside question mode", AIMode::polish, QStringLiteral("Why?"), true, tom, std::nullopt,
         QStringLiteral("Noir"), QStringLiteral("Tom waits by the ferry.")},
        {"a blank question is sent as typed", AIMode::question, QStringLiteral(" "), true, tom,
         QStringLiteral(" "), QStringLiteral("Noir"), QStringLiteral("Tom waits by the ferry.")},
        {"no genre without a manuscript", AIMode::location, std::nullopt, false, tom, std::nullopt,
         std::nullopt, QStringLiteral("Tom waits by the ferry.")},
        {"formatted text goes as plain text", AIMode::plot, std::nullopt, true, mara, std::nullopt,
         QStringLiteral("Noir"), QStringLiteral("Mara rows north, \"fast\". end.")},
        {"undecodable text goes as nothing", AIMode::character, std::nullopt, true, broken, std::nullopt,
         QStringLiteral("Noir"), QString()},
        {"no scene, no text", AIMode::consistency, std::nullopt, true, std::nullopt, std::nullopt,
         QStringLiteral("Noir"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so both selections are written every time, even when empty;
        // otherwise a case would inherit the book or scene of the one before it.
        Internals::setSelectedManuscript(model, c.withBook ? std::optional<Manuscript>(book) : std::nullopt);
        Internals::setSelectedScene(model, c.scene);
        const AIRequests::WritingAssistanceRequest request =
            model.assistant().writingAssistanceRequest(c.mode, c.question);
        EXPECT_TRUE(request.mode == c.mode);
        EXPECT_EQ(request.question, c.sentQuestion);
        EXPECT_EQ(request.genre, c.genre);
        EXPECT_EQ(request.content, c.content);
        EXPECT_TRUE(request.characters == model.cast().characters());
        EXPECT_TRUE(request.locations == model.cast().locations());
        // These two fields stay unset in every case, including the consistency and location modes.
        EXPECT_FALSE(request.allChapters.has_value());
        EXPECT_FALSE(request.locationPrompt.has_value());
    }
}

TEST_F(Assistant, TheWritingAssistantAnswersOrFailsWithTheCauseAlone) {
    selectBook();
    // A selected book is not enough: without a scene the call fails before anything is sent, which
    // the empty request list confirms.
    EXPECT_EQ(failureText(model.assistant().askWritingAssistant(AIMode::polish, std::nullopt)),
              "No scene selected.");
    EXPECT_TRUE(server.requests().isEmpty());

    selectScene(mara);
    reply(QStringLiteral("**Tighter** verbs."));
    QFuture<QString> answer =
        model.assistant().askWritingAssistant(AIMode::question, QStringLiteral("Is it tense?"));
    // This must stop the test on failure, because result() on an unfinished future would block.
    ASSERT_TRUE(settles(answer));
    EXPECT_EQ(answer.result(), "**Tighter** verbs.");
    EXPECT_TRUE(sentPrompt().contains("Is it tense?"));
    EXPECT_TRUE(sentPrompt().contains(plain(mara)));

    // The service wraps its failures twice ("API error: API Error: …"); the panel gets the cause.
    aiConfig.setOpenAIAPIKey(QString());
    QFuture<QString> failed = model.assistant().askWritingAssistant(AIMode::polish, std::nullopt);
    ASSERT_TRUE(settles(failed));
    // Comparing the whole text, not just a part of it, makes any leftover "API error: " prefix
    // fail the test.
    EXPECT_EQ(failureText(failed), AIError::notConfigured().message());
}

TEST_F(Assistant, TheChatContextIsTheWholeBookInReadingOrder) {
    // Chapter orders stored 2, 1, 3; in chapter Three two scenes share their order and keep the
    // order of the read.
    const Chapter three = titledChapter(3, QStringLiteral("Three"));
    // A and B both have order 1, so only the order in which they are read can put A first.
    sceneWithText(three, 1, QStringLiteral("A"));
    sceneWithText(three, 1, QStringLiteral("B"));
    selectBook();
    Internals::setSelectedChapter(model, two);
    selectScene(fog);
    Internals::setWorldItems(model, {WorldItem{}});

    const AIRequests::AppContext context = model.assistant().chatContext();
    EXPECT_EQ(context.manuscriptTitle, "Book");
    EXPECT_EQ(context.chapterTitle, "Two");
    EXPECT_EQ(context.currentSceneText, plain(fog));
    // The text covers all chapters although only Two and its scene are selected. Each scene is
    // followed by a blank line, the last one included, so the string ends in "\n\n".
    EXPECT_EQ(context.fullManuscriptText,
              plain(mara) + "\n\n" + plain(tom) + "\n\n" + plain(fog) + "\n\nA\n\nB\n\n");
    EXPECT_TRUE(context.characters == model.cast().characters());
    EXPECT_TRUE(context.locations == model.cast().locations());
    EXPECT_EQ(context.worldItems.size(), 1);
}

TEST_F(Assistant, TheChatContextWithoutASelectionOrAStoredBook) {
    // Titles fall back to placeholders and texts to empty, but the character is still there
    // because the cast does not depend on the selection.
    const AIRequests::AppContext none = model.assistant().chatContext();
    EXPECT_EQ(none.manuscriptTitle, "Untitled");
    EXPECT_EQ(none.chapterTitle, "Unknown Chapter");
    EXPECT_EQ(none.currentSceneText, "");
    EXPECT_EQ(none.fullManuscriptText, "");
    EXPECT_EQ(none.characters.size(), 1);

    Manuscript unsaved = book;
    // Without an id the book is still selected, yet it has no stored scenes to collect, so the
    // full text is empty.
    unsaved.id.reset();
    Internals::setSelectedManuscript(model, unsaved);
    EXPECT_EQ(model.assistant().chatContext().fullManuscriptText, "");
}

TEST_F(Assistant, TheChatSendsTheConversationWithTheContext) {
    selectBook();
    reply(QStringLiteral("Try the ferry."));
    // The user role appears as "AUTHOR: " in the prompt, which also holds the book's text.
    const QList<AIReplies::ChatMessage> history{AIReplies::ChatMessage::make(Role::user, "Where next?")};
    QFuture<QString> answer = model.assistant().chatWithAssistant(history);
    ASSERT_TRUE(settles(answer));
    EXPECT_EQ(answer.result(), "Try the ferry.");
    EXPECT_TRUE(sentPrompt().contains("AUTHOR: Where next?"));
    EXPECT_TRUE(sentPrompt().contains(plain(mara) + "\n\n" + plain(tom)));

    failWith(500, R"({"error":{"message":"overloaded"}})");
    QFuture<QString> failed = model.assistant().chatWithAssistant(history);
    ASSERT_TRUE(settles(failed));
    EXPECT_NE(failureText(failed), "<none>");
}
