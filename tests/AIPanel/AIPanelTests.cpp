/*
 * Drives the AI panel through its buttons and the view model and checks which tool its body shows.
 * A missing key swaps the tool for a notice, and hiding the panel or switching the mode destroys
 * the tool together with its messages. Changes reach the panel through events, so a test drains
 * them before it looks at the result. The last test holds replies back on the fake server to show
 * that an answer to a destroyed tool does not turn up in the next one.
 */
#include "AIPanelFixture.h"
#include "Views/Components/AppSettingsOpener.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Provider = AIConfiguration::AIProvider;

}  // namespace

TEST(AIPanelLabel, NamesTheSelectedProvidersModelOrNoKey) {
    struct Case {
        Provider provider;
        const char* key;
        std::function<void(AIConfiguration&)> model;
        const char* label;
    };
    // The provider is chosen first, then its key, then its model. With an empty key the label is
    // "No key", whichever model is set.
    const QList<Case> cases{
        {Provider::anthropic, "sk-ant",
         [](AIConfiguration& c) { c.setSelectedAnthropicModel(AIConfiguration::AnthropicModel::opus5); },
         "Claude Opus 5"},
        {Provider::google, "", [](AIConfiguration&) {}, "No key"},
        {Provider::google, "g-key",
         [](AIConfiguration& c) { c.setSelectedModel(AIConfiguration::GeminiModel::flash25Lite); },
         "Gemini 2.5 Flash-Lite"},
        {Provider::openai, "sk-o",
         [](AIConfiguration& c) { c.setSelectedOpenAIModel(AIConfiguration::OpenAIModel::luna); },
         "GPT-5.6 Luna (Fastest)"},
        {Provider::deepseek, "", [](AIConfiguration&) {}, "No key"},
        {Provider::deepseek, "ds",
         [](AIConfiguration& c) { c.setSelectedDeepseekModel(AIConfiguration::DeepSeekModel::chat); },
         "DeepSeek V3 (Chat)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new configuration on an in-memory key store for each case, so a key from one case
        // cannot give a label to the next.
        AIConfiguration config(std::make_shared<InMemoryKeychainStore>());
        // Another provider's key never counts.
        for (const Provider other : allCases<Provider>())
            if (other != c.provider) config.setAPIKey(other, QStringLiteral("other-key"));
        config.setSelectedProvider(c.provider);
        config.setAPIKey(c.provider, QString::fromLatin1(c.key));
        c.model(config);
        EXPECT_EQ(AIPanelView::activeModelLabel(config), c.label);
    }
}

TEST_F(AIPanelTest, TheKeyDecidesTheBodyAtOnce) {
    EXPECT_EQ(bodyName(), "assistantChatView");
    EXPECT_EQ(find<QToolButton>("settingsButton")->text(), displayName(aiConfig.selectedOpenAIModel()));
    EXPECT_EQ(find<QToolButton>("settingsButton")->toolTip(), "API key and model settings (Ctrl+,)");

    // An empty key counts as no key. The panel is looked at after the configuration is saved and
    // the events have run.
    aiConfig.setOpenAIAPIKey(QString());
    aiConfig.saveConfiguration();
    drainEvents();
    EXPECT_EQ(bodyName(), "unconfiguredView");
    EXPECT_EQ(find<QToolButton>("settingsButton")->text(), "No key");
    EXPECT_EQ(find<QLabel>("noKeyTitle")->text(), "No API key set");

    // The mode bar still works without a key; the tool comes with the key.
    choose(Mode::assistant);
    EXPECT_EQ(find<QLabel>("panelTitle")->text(), "Rewrite");
    EXPECT_EQ(bodyName(), "unconfiguredView");
    aiConfig.setOpenAIAPIKey(QStringLiteral("sk-again"));
    aiConfig.saveConfiguration();
    drainEvents();
    // The mode chosen while there was no key is remembered, so the key brings up the rewriting
    // tool and not the chat.
    EXPECT_EQ(bodyName(), "aIAssistantView");
}

TEST_F(AIPanelTest, OpenSettingsShowsTheProviderTab) {
    // Empty until the handler runs, so the comparisons below fail if a button opens nothing.
    std::optional<AppSettingsTab> opened;
    AppSettingsOpener::setHandler([&](AppSettingsTab tab) { opened = tab; });
    aiConfig.setOpenAIAPIKey(QString());
    aiConfig.saveConfiguration();
    drainEvents();
    click("openSettingsButton");
    EXPECT_EQ(opened, AppSettingsTab::aiProvider);
    // Cleared between the two clicks. Otherwise the second check would pass on the value left by
    // the first button.
    opened.reset();
    click("settingsButton");
    EXPECT_EQ(opened, AppSettingsTab::aiProvider);
    // The handler holds a reference to the local variable above and has to be taken out before
    // that variable goes away.
    AppSettingsOpener::setHandler({});
}

TEST_F(AIPanelTest, TheMenuOpensAModeAndEachOpenOrSwitchBuildsTheToolAfresh) {
    model.setShowAIPanel(false);
    drainEvents();
    EXPECT_EQ(panel->body(), nullptr);
    model.openAIPanel(Mode::draft);
    drainEvents();
    EXPECT_EQ(find<QLabel>("panelTitle")->text(), "Draft");

    choose(Mode::chat);
    ask("Hello?");
    ASSERT_TRUE(idle());
    drainEvents();
    // Two messages: the question and its reply.
    ASSERT_EQ(chat()->messages().size(), 2);
    // QPointer turns null when its widget is deleted. That is how the test can tell a rebuilt tool
    // from one that was only hidden.
    QPointer<QWidget> first = panel->body();
    choose(Mode::chat);  // the chosen mode again changes nothing
    EXPECT_EQ(panel->body(), first.data());

    choose(Mode::analysis);
    EXPECT_TRUE(first.isNull());
    choose(Mode::chat);
    EXPECT_TRUE(chat()->messages().isEmpty());

    click("closeButton");
    EXPECT_FALSE(model.showAIPanel());
    EXPECT_EQ(panel->body(), nullptr);
}

TEST_F(AIPanelTest, AReplyToAClosedToolIsDropped) {
    server.hold();
    choose(Mode::chat);
    ask("Are you there?");
    EXPECT_TRUE(chat()->isThinking());
    model.setShowAIPanel(false);
    drainEvents();
    // The request must have reached the server before the reply is released. This makes sure the
    // answer is on its way to a tool that no longer exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }));
    server.release();
    ASSERT_TRUE(idle());
    drainEvents();
    EXPECT_EQ(server.requests().size(), 1);

    model.setShowAIPanel(true);
    drainEvents();
    // The panel opens again in the mode it was closed in, with a new and empty chat.
    ASSERT_NE(chat(), nullptr);
    EXPECT_TRUE(chat()->messages().isEmpty());
    EXPECT_FALSE(chat()->isThinking());

    // The same for the writing assistant, switched away while it waits.
    selectScene(tom);
    choose(Mode::assistant);
    server.hold();
    click("analyzeButton");
    EXPECT_TRUE(assistant()->isLoading());
    choose(Mode::dialogue);
    // The second request on the server is the assistant's; the first was the chat question above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }));
    server.release();
    ASSERT_TRUE(idle());
    drainEvents();
    choose(Mode::assistant);
    // The assistant built here is a new one, so neither the late reply nor the busy state of the
    // old one may show in it.
    EXPECT_TRUE(assistant()->response().isEmpty());
    EXPECT_FALSE(assistant()->isLoading());
}
