#include "AIRequestFixture.h"
#include "ViewModels/ManuscriptText.h"

using namespace quillory;
using namespace quillory::test;

namespace {

const QString kNotConfiguredMessage =
    QStringLiteral("Please configure your AI API key in Settings → AI Assistant to use AI features.");

// A request of one operation and the part of its prompt that carries the gathered context.
struct ContextCase {
    const char* name;
    std::function<void(ContentViewModel&)> run;
    QString before;
    QString after;
    QString expected;
};

// An operation that hands its reply to a completion, with the reply it gets and what must arrive.
struct CompletionCase {
    const char* name;
    QString reply;
    std::function<void(ContentViewModel&, std::function<void(QString)>)> run;
    QString delivered;
};

// Text of `n` user-perceived characters, each a letter with its combining accent (two code units).
QString accented(qsizetype n) {
    return QStringLiteral("e\u0301").repeated(n);
}

}  // namespace

TEST_F(AIRequestTest, EachRequestCarriesItsContextAsPlainText) {
    selectBook();
    model.setSelectedScene(mara);
    const QString dialogueArgument = QStringLiteral("Ignored while a book is open.");
    const ContextCase cases[] = {
        {"rewrite", [](ContentViewModel& m) { m.performAIEdit("Rain fell.", "Make it %1 darker", {}); },
         "based on this instruction: \"", "\".\n\nTEXT: \"Rain fell.\"", "Make it %1 darker"},
        {"expansion", [](ContentViewModel& m) { m.expandText("A storm, \"sudden\"", {}); },
         "PROMPT: ", "\n\nWrite in", "A storm, \"sudden\""},
        {"continuity: the selected scene alone",
         [](ContentViewModel& m) { m.analyzeContinuityForSelectedChapter(); }, "TEXT TO CHECK:\n",
         "\n\nCHARACTER BIBLE:\n- Mara: A smuggler.\n  Traits: brave\n\nLOCATION BIBLE:\n- "
         "Greyport: A harbour town.",
         plain(mara)},
        {"critique: the selected scene alone", [](ContentViewModel& m) { m.critiqueSelectedChapter({}); },
         "CHAPTER CONTENT:\n", "\n\nProvide feedback on:", plain(mara)},
        {"brainstorming: headed chapters in reading order",
         [](ContentViewModel& m) { m.generateBrainstormingIdeas({}); },
         "MANUSCRIPT CONTEXT (The story so far):\n", "\n\nCHARACTERS:\n- Mara: A smuggler.",
         "\n\n### One\n" + plain(mara) + "\n" + plain(tom) + "\n" + "\n\n### Two\n" + plain(fog) + "\n"},
        {"dialogue: the book's text, the argument unused",
         [&](ContentViewModel& m) { m.generateDialogue(m.characters(), dialogueArgument, "The debt", {}); },
         "SCENE CONTEXT:\n", "\n\nTOPIC/GOAL OF CONVERSATION:\nThe debt",
         "\n" + plain(mara) + "\n" + plain(tom) + "\n" + plain(fog)},
        {"voice: the scenes naming the character",
         [&](ContentViewModel& m) { m.analyzeVoice(maraCharacter, std::nullopt, {}); },
         "MANUSCRIPT CONTEXT:\n", " ... (truncated)", "\n\n(Scene: Scene 1.1)\n" + plain(mara)},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype sent = server.requests().size();
        c.run(model);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_EQ(sentBetween(c.before, c.after), c.expected);
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("RTF_BASE64")));
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("rtf1")));
    }
    EXPECT_FALSE(sentPrompt().contains(dialogueArgument));
    EXPECT_FALSE(plain(mara).isEmpty());
}

TEST_F(AIRequestTest, RepliesReachTheCompletionOnce) {
    selectBook();
    model.setSelectedScene(fog);
    const CompletionCase cases[] = {
        {"rewrite, trimmed", " Rain fell hard.\n",
         [](ContentViewModel& m, auto done) { m.performAIEdit("Rain fell.", "Stronger", done); },
         "Rain fell hard."},
        {"expansion, trimmed", "\nThe storm broke.  ",
         [](ContentViewModel& m, auto done) { m.expandText("A storm", done); }, "The storm broke."},
        {"critique", "## Pacing\nGood.\n",
         [](ContentViewModel& m, auto done) { m.critiqueSelectedChapter(done); }, "## Pacing\nGood.\n"},
        {"dialogue, trimmed", "\nMARA: \"Row.\"\n",
         [](ContentViewModel& m, auto done) { m.generateDialogue({}, "", "Escape", done); },
         "MARA: \"Row.\""},
        {"plot ideas, as listed", R"({"ideas": ["The ferry sinks.", "Tom lies."]})",
         [](ContentViewModel& m, auto done) {
             m.generateBrainstormingIdeas([done](const QStringList& ideas) { done(ideas.join(u'|')); });
         },
         "The ferry sinks.|Tom lies."},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        reply(c.reply);
        QStringList delivered;
        c.run(model, [&](const QString& text) { delivered.append(text); });
        ASSERT_TRUE(waitFor([&] { return !delivered.isEmpty(); }));
        sendMarker();
        EXPECT_EQ(delivered, QStringList{c.delivered});
    }
    EXPECT_FALSE(model.showingAlert());
    EXPECT_FALSE(model.error());
}

TEST_F(AIRequestTest, EachContinuityReplyReplacesTheIssues) {
    model.setSelectedScene(mara);
    reply(
        R"({"issues": [{"segment": "rows north", "issueDescription": "She rows south in chapter 2.", "severity": "High"}]})");
    model.analyzeContinuityForSelectedChapter();
    ASSERT_TRUE(waitFor([&] { return !model.continuityIssues().isEmpty(); }));
    ASSERT_EQ(model.continuityIssues().size(), 1);
    EXPECT_EQ(model.continuityIssues()[0].segment, "rows north");
    EXPECT_EQ(model.continuityIssues()[0].issueDescription, "She rows south in chapter 2.");
    EXPECT_EQ(model.continuityIssues()[0].severity, "High");

    reply(R"({"issues": []})");
    model.analyzeContinuityForSelectedChapter();
    ASSERT_TRUE(waitFor([&] { return model.continuityIssues().isEmpty(); }));
}

TEST_F(AIRequestTest, WithoutTheNeededSelectionNothingIsSent) {
    AIService::ContinuityIssue kept;
    kept.segment = QStringLiteral("kept");
    model.setContinuityIssues({kept});
    Manuscript unsaved;
    unsaved.title = QStringLiteral("Not stored");
    int completions = 0;
    const auto count = [&](auto&&...) { ++completions; };
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"continuity without a scene", [&] { model.analyzeContinuityForSelectedChapter(); }},
        {"critique without a scene", [&] { model.critiqueSelectedChapter(count); }},
        {"brainstorming without a manuscript", [&] { model.generateBrainstormingIdeas(count); }},
        {"brainstorming with a manuscript never stored",
         [&] {
             model.setSelectedManuscript(unsaved);
             model.generateBrainstormingIdeas(count);
             model.setSelectedManuscript(std::nullopt);
         }},
        {"rewrite of an empty passage", [&] { model.performAIEdit(QString(), "Shorter", count); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype sent = server.requests().size();
        c.run();
        sendMarker();
        EXPECT_EQ(server.requests().size(), sent + 1);
    }
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(model.continuityIssues().size(), 1);
    EXPECT_FALSE(model.showingAlert());
}

TEST_F(AIRequestTest, FailuresAreLoggedStoredAndAlertedAsEachOperationSays) {
    selectBook();
    model.setSelectedScene(mara);
    AIService::ContinuityIssue kept;
    kept.segment = QStringLiteral("kept");
    model.setContinuityIssues({kept});
    failWith(500, R"({"error": {"message": "The model is overloaded."}})");
    int completions = 0;
    const auto count = [&](auto&&...) { ++completions; };
    const struct {
        const char* name;
        std::function<void()> run;
        QString logPrefix;
        bool storesError;
        QString alertTitle;  // empty: no alert
        QString alertPrefix;
    } cases[] = {
        {"rewrite", [&] { model.performAIEdit("Rain.", "Darker", count); }, "❌ AI Edit Failed: ", true,
         "AI Edit Failed", "Could not complete AI edit: "},
        {"expansion", [&] { model.expandText("Rain", count); }, "❌ AI Expansion Failed: ", true,
         "AI Expansion Failed", "Could not expand text: "},
        {"continuity",
         [&] { model.analyzeContinuityForSelectedChapter(); },
         "❌ Continuity Check Failed: ",
         false,
         {},
         {}},
        {"critique", [&] { model.critiqueSelectedChapter(count); }, "❌ Critique Failed: ", false, {}, {}},
        {"brainstorming",
         [&] { model.generateBrainstormingIdeas(count); },
         "❌ Brainstorming Failed: ",
         true,
         {},
         {}},
        {"voice",
         [&] { model.analyzeVoice(maraCharacter, QStringLiteral("\"Row.\""), count); },
         "❌ Voice Analysis Failed: ",
         true,
         {},
         {}},
        {"dialogue",
         [&] { model.generateDialogue({}, "", "Debt", count); },
         "❌ Dialogue Generation Failed: ",
         true,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setError({});
        model.setShowingAlert(false);
        LogCapture log;
        c.run();
        ASSERT_TRUE(waitFor([&] { return log.contains(c.logPrefix); }));
        drainEvents();
        const QString line = log.lines.filter(c.logPrefix).first();
        const QString failure = line.mid(c.logPrefix.size());
        EXPECT_TRUE(failure.contains(QStringLiteral("overloaded"))) << line.toStdString();
        EXPECT_EQ(errorText(model.error()), c.storesError ? failure : QString());
        EXPECT_EQ(model.showingAlert(), !c.alertTitle.isEmpty());
        if (!c.alertTitle.isEmpty()) {
            EXPECT_EQ(model.alertTitle(), c.alertTitle);
            EXPECT_EQ(model.alertMessage(), c.alertPrefix + failure);
        }
    }
    EXPECT_EQ(completions, 0);
    ASSERT_EQ(model.continuityIssues().size(), 1);
    EXPECT_EQ(model.continuityIssues()[0].segment, "kept");
    EXPECT_EQ(*db.fetchCharacters()[0].traits.begin(), "brave");
    EXPECT_FALSE(db.fetchCharacters()[0].speechPatterns);
}

TEST_F(AIRequestTest, WithoutAKeyTheEditorRequestsAskForConfiguration) {
    aiConfig.setOpenAIAPIKey(QString());
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"rewrite", [&] { model.performAIEdit("Rain.", "", {}); }},
        {"expansion", [&] { model.expandText("", {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setShowingAlert(false);
        model.setAlertTitle(QString());
        c.run();
        ASSERT_TRUE(waitFor([&] { return model.showingAlert(); }));
        EXPECT_EQ(model.alertTitle(), "AI Not Configured");
        EXPECT_EQ(model.alertMessage(), kNotConfiguredMessage);
        EXPECT_EQ(errorText(model.error()), AIError::notConfigured().message());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIRequestTest, AClosedWorkspaceGetsNoReply) {
    auto closing = std::make_unique<ContentViewModel>(db, &service, [this] { return clock; });
    bool called = false;
    closing->performAIEdit(QStringLiteral("Rain."), QStringLiteral("Darker"),
                           [&](const QString&) { called = true; });
    closing->expandText(QStringLiteral("Rain"), [&](const QString&) { called = true; });
    closing.reset();
    sendMarker();
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    drainEvents();
    EXPECT_FALSE(called);
}

TEST_F(AIRequestTest, VoiceProfileJoinsTheCharacterAsStoredWhenTheReplyComes) {
    reply(R"({"analysis": "Clipped, wary.", "consistency_score": 0.8,
              "voice_traits": ["terse", "brave", "Zealous"], "suggestions": ["More slang."]})");
    Character asSent = maraCharacter;
    asSent.traits = {QStringLiteral("calm"), QStringLiteral("brave"), QStringLiteral("brave")};
    asSent = db.saveCharacter(asSent);
    model.setCharacters({asSent});
    bool done = false;
    model.analyzeVoice(asSent, QStringLiteral("\"Row.\""), [&] { done = true; });
    // Edited in the dossier while the request runs.
    Character edited = asSent;
    edited.description = QStringLiteral("A retired smuggler.");
    db.saveCharacter(edited);

    ASSERT_TRUE(waitFor([&] { return done; }));
    const Character stored = db.fetchCharacters().at(0);
    EXPECT_EQ(stored.description, "A retired smuggler.");
    EXPECT_EQ(stored.speechPatterns, "Clipped, wary.");
    EXPECT_EQ(stored.traits, (QStringList{"Zealous", "brave", "calm", "terse"}));
    EXPECT_EQ(model.characters(), QList<Character>{stored});

    // Deleted while the request runs: it stays deleted.
    done = false;
    model.analyzeVoice(stored, QStringLiteral("\"Row.\""), [&] { done = true; });
    execute(QStringLiteral(R"(DELETE FROM "characters")"));
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(count("characters"), 0);
}

TEST_F(AIRequestTest, VoiceSampleFallsBackToTheBookThenToTheTraits) {
    const struct {
        const char* name;
        bool bookOpen;
        QString characterName;
        std::optional<QString> sample;
        QString sent;
    } cases[] = {
        {"a sample of spaces is a sample", true, "Mara", "   ",
         "DIALOGUE SAMPLE:\n   \n\nINSTRUCTION: Analyze"},
        {"no book", false, "Mara", "", "INSTRUCTION: infer the likely voice based purely on the traits"},
        {"nobody by that name", true, "Nobody", std::nullopt,
         "DIALOGUE SAMPLE:\nNo specific dialogue found. Please infer from traits.\n"},
        {"the name differs in case", true, "mara", std::nullopt,
         "DIALOGUE SAMPLE:\nNo specific dialogue found. Please infer from traits.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setSelectedManuscript(c.bookOpen ? std::optional<Manuscript>(book) : std::nullopt);
        Character character = maraCharacter;
        character.name = c.characterName;
        const qsizetype sent = server.requests().size();
        model.analyzeVoice(character, c.sample, {});
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_TRUE(sentPrompt().contains(c.sent)) << sentPrompt().toStdString();
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("MANUSCRIPT CONTEXT")));
    }
}

// The service sends only the first 30,000 characters of the context, so where gathering stops is seen
// in the gathered text itself.
TEST_F(AIRequestTest, VoiceContextStopsAfterTheSceneThatPassesThirtyThousandCharacters) {
    Manuscript other = manuscript(QStringLiteral("Other"));
    const Chapter first = chapter(other, 1);
    const Chapter second = chapter(other, 2);
    // 12,005 characters in 24,005 code units: only characters count toward the limit.
    const QString accentedScene = QStringLiteral("Mara ") + accented(12000);
    const Scene a = sceneWithText(first, 1, accentedScene);
    sceneWithText(first, 2, QStringLiteral("No one here."));
    const Scene c = sceneWithText(first, 3, formatted(accentedScene));
    const Scene d = sceneWithText(first, 4, QStringLiteral("Mara ") + QString(10000, u'x'));
    sceneWithText(first, 5, QStringLiteral("Mara again, too late."));
    sceneWithText(second, 1, QStringLiteral("Mara in a chapter never read."));

    const auto piece = [](const Scene& s) -> QString { return "\n\n(Scene: " + s.title + ")\n" + plain(s); };
    EXPECT_EQ(ManuscriptText::voiceContext(db, *other.id, QStringLiteral("Mara")),
              piece(a) + piece(c) + piece(d));
}

TEST_F(AIRequestTest, DialogueContextKeepsTheLastFiftyThousandCharacters) {
    Manuscript other = manuscript(QStringLiteral("Other"));
    const Chapter only = chapter(other, 1);
    Scene s = scene(only, 1);
    model.setSelectedManuscript(other);
    const QString marker = QStringLiteral("...(previous context truncated)...\n");
    const struct {
        const char* name;
        QString text;
        QString sent;
    } cases[] = {
        {"exactly 50,000 characters", "a" + accented(49'998), "\na" + accented(49'998)},
        {"one more", "ab" + accented(49'998), marker + "ab" + accented(49'998)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.content = c.text;
        s = db.saveScene(s);
        const qsizetype sent = server.requests().size();
        model.generateDialogue({}, QString(), QStringLiteral("Topic"), {});
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_EQ(sentBetween("SCENE CONTEXT:\n", "\n\nTOPIC/GOAL"), c.sent);
    }

    model.setSelectedManuscript(std::nullopt);
    const QString argument = QString(60'000, u'z');
    model.generateDialogue({}, argument, QStringLiteral("Topic"), {});
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    EXPECT_EQ(sentBetween("SCENE CONTEXT:\n", "\n\nTOPIC/GOAL"), argument);
}
