/*
 * Runs the workspace's AI operations against the fake server and checks three things: the prompt
 * that goes out, how the returned future settles, and what the model and database hold afterwards.
 * The server's answer is set before an operation starts, and progress is followed by counting
 * requests, settlements or log lines while events run. Where something must not happen, a marker
 * request is sent afterwards, so that anything late has had its chance to show. Cases in a table
 * share one model and database, so state that an earlier case could leave behind is reset inside
 * the loop. Two tests call the context gathering directly, because the prompt does not show all of
 * it.
 */
#include "AIRequestFixture.h"
#include "ViewModels/ManuscriptText.h"
#include "ViewModels/OutlineArea.h"

using namespace quillory;
using namespace quillory::test;

namespace {

const QString kNotConfiguredMessage =
    QStringLiteral("Please configure your AI API key in Settings → AI Assistant to use AI features.");

// A request of one operation and the part of its prompt that carries the gathered context.
struct ContextCase {
    // Shown by SCOPED_TRACE when the case fails.
    const char* name;
    // The future is dropped here, since the test looks at the request the server got and not at
    // the answer.
    std::function<void(ContentViewModel&)> run;
    QString before;
    // Several cases put the sections that follow the context into this text, so their wording and
    // order are checked along with it.
    QString after;
    QString expected;
};

// A request of one operation as a screen makes it: its settlements, each shown as text.
using Request = std::function<std::shared_ptr<QStringList>()>;

// The bar keeps item borders visible: two ideas become "The ferry sinks.|Tom lies.", which one
// merged string would not equal.
QString joined(const QStringList& list) {
    return list.join(u'|');
}
// The prefix keeps an empty list apart from a failure: no issues gives "issues: ", a failed check
// gives text starting with "failed: ".
QString issuesText(const QList<AIReplies::ContinuityIssue>& issues) {
    QStringList segments;
    for (const auto& issue : issues) segments.append(issue.segment);
    return QStringLiteral("issues: ") + joined(segments);
}

// Text of `n` user-perceived characters, each a letter with its combining accent (two code units).
QString accented(qsizetype n) {
    // accented(3) is 3 characters but 6 code units, so a limit counted in code units would fall at
    // a different place.
    return QStringLiteral("e\u0301").repeated(n);
}

}  // namespace

// Runs each operation in turn and compares the context part of its prompt exactly. The instruction
// with "%1" and the prompt with quotation marks must come through unchanged, so filling in the
// prompt must not treat a user's text as a placeholder or escape it.
TEST_F(AIRequestTest, EachRequestCarriesItsContextAsPlainText) {
    selectBook();
    // Chapter "One" also holds Tom's scene, yet the continuity and critique cases expect this
    // scene's text alone, whatever "Chapter" in the method names suggests.
    Internals::setSelectedScene(model, mara);
    // Handed over as the scene context. The dialogue case expects exactly the book's text in that
    // place, so with a book open the argument must not be used.
    const QString dialogueArgument = QStringLiteral("Ignored while a book is open.");
    const ContextCase cases[] = {
        {"rewrite", [](ContentViewModel& m) { m.editor().performAIEdit("Rain fell.", "Make it %1 darker"); },
         "based on this instruction: \"", "\".\n\nTEXT: \"Rain fell.\"", "Make it %1 darker"},
        {"expansion", [](ContentViewModel& m) { m.editor().expandText("A storm, \"sudden\""); },
         "PROMPT: ", "\n\nWrite in", "A storm, \"sudden\""},
        {"continuity: the selected scene alone",
         [](ContentViewModel& m) { m.assistant().analyzeContinuityForSelectedChapter(); }, "TEXT TO CHECK:\n",
         "\n\nCHARACTER BIBLE:\n- Mara: A smuggler.\n  Traits: brave\n\nLOCATION BIBLE:\n- "
         "Greyport: A harbour town.",
         plain(mara)},
        {"critique: the selected scene alone",
         [](ContentViewModel& m) { m.assistant().critiqueSelectedChapter(); }, "CHAPTER CONTENT:\n",
         "\n\nProvide feedback on:", plain(mara)},
        {"brainstorming: headed chapters in reading order",
         [](ContentViewModel& m) { m.assistant().generateBrainstormingIdeas(); },
         "MANUSCRIPT CONTEXT (The story so far):\n", "\n\nCHARACTERS:\n- Mara: A smuggler.",
         "\n\n### One\n" + plain(mara) + "\n" + plain(tom) + "\n" + "\n\n### Two\n" + plain(fog) + "\n"},
        {"dialogue: the book's text, the argument unused",
         [&](ContentViewModel& m) {
             // Scenes arrive here in reading order, each after one line break and without chapter
             // headings, unlike in the brainstorming case.
             m.assistant().generateDialogue(m.cast().characters(), dialogueArgument, "The debt");
         },
         "SCENE CONTEXT:\n", "\n\nTOPIC/GOAL OF CONVERSATION:\nThe debt",
         "\n" + plain(mara) + "\n" + plain(tom) + "\n" + plain(fog)},
        {"voice: the scenes naming the character",
         [&](ContentViewModel& m) { m.assistant().analyzeVoice(maraCharacter, std::nullopt); },
         "MANUSCRIPT CONTEXT:\n", " ... (truncated)", "\n\n(Scene: Scene 1.1)\n" + plain(mara)},
    };
    for (const ContextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the run, so the wait ends on this case's own request and the prompt read
        // next is not that of the case before.
        const qsizetype sent = server.requests().size();
        c.run(model);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_EQ(sentBetween(c.before, c.after), c.expected);
        // Searched in the whole prompt, not only between the two texts: Mara's and the fog scene
        // are stored formatted, and RTF must not reach the service from any section.
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("RTF_BASE64")));
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("rtf1")));
    }
    EXPECT_FALSE(sentPrompt().contains(dialogueArgument));
    // If decoding gave nothing, the expected texts built from it would be empty too and could
    // match an empty context.
    EXPECT_FALSE(plain(mara).isEmpty());
}

// Every workspace AI operation settles exactly once: with its value after a reply, with the error's
// text after a failure (a failed continuity check is not "no issues"). The outline helpers' service
// answers a failed request with its own text, and outline generation skips a failed chapter.
TEST_F(AIRequestTest, EachRequestSettlesOnceWithTheValueOrTheFailure) {
    selectBook();
    Internals::setSelectedScene(model, fog);
    // Neither card is saved to the database; the outline helpers get them as arguments, and the
    // first is also the model's whole outline in each run.
    OutlineItem cardA, cardB;
    cardA.title = QStringLiteral("Arrival");
    cardB.title = QStringLiteral("Escape");
    const struct {
        const char* name;
        // The model's raw answer as the server sends it: plain text for some operations, JSON for
        // those that return structured values.
        QString reply;
        Request run;
        // What the screen gets on success. It shows which operations trim: the critique keeps its
        // final line break, while rewrite, expansion and dialogue lose theirs.
        QString delivered;
        QString failure = {};  // how the failure settles; empty: as failed with the server's error
    } cases[] = {
        {"rewrite, trimmed", " Rain fell hard.\n",
         [&] { return settlements(model.editor().performAIEdit("Rain fell.", "Stronger")); },
         "Rain fell hard."},
        {"expansion, trimmed", "\nThe storm broke.  ",
         [&] { return settlements(model.editor().expandText("A storm")); }, "The storm broke."},
        {"continuity", R"({"issues": [{"segment": "lifts", "issueDescription": "d", "severity": "Low"}]})",
         [&] { return settlements(model.assistant().analyzeContinuityForSelectedChapter(), issuesText); },
         "issues: lifts"},
        {"continuity, none found", R"({"issues": []})",
         [&] { return settlements(model.assistant().analyzeContinuityForSelectedChapter(), issuesText); },
         "issues: "},
        {"critique", "## Pacing\nGood.\n",
         [&] { return settlements(model.assistant().critiqueSelectedChapter()); }, "## Pacing\nGood.\n"},
        {"dialogue, trimmed", "\nMARA: \"Row.\"\n",
         [&] { return settlements(model.assistant().generateDialogue({}, "", "Escape")); }, "MARA: \"Row.\""},
        {"plot ideas, as listed", R"({"ideas": ["The ferry sinks.", "Tom lies."]})",
         [&] { return settlements(model.assistant().generateBrainstormingIdeas(), joined); },
         "The ferry sinks.|Tom lies."},
        {"voice", R"({"analysis": "Wary.", "consistency_score": 0.8, "voice_traits": [], "suggestions": []})",
         [&] {
             // Dereferencing the optional is fine in the failing pass as well, because result()
             // throws before this function is called.
             return settlements(model.assistant().analyzeVoice(maraCharacter, QStringLiteral("\"Row.\"")),
                                [](const Character& c) { return *c.speechPatterns; });
         },
         "Wary."},
        {"gap filling", "Add a storm.",
         [&] { return settlements(model.outline().fillGapBetweenItems(cardA, cardB)); }, "Add a storm.",
         "Unable to generate gap suggestions."},
        {"pacing", "Even.", [&] { return settlements(model.outline().requestPacingAnalysis()); }, "Even.",
         "Unable to analyze pacing."},
        {"beat brainstorming", "Twist.", [&] { return settlements(model.outline().brainstormBeat(cardA)); },
         "Twist.", "Unable to generate beat ideas."},
        {"outline generation",
         R"({"items": [{"title": "Fog", "synopsis": "s", "type": "scene", "tension": "low"}]})",
         [&] {
             // The value is a count, shown in decimal. A failed run settles with the value 0, not
             // as a failure.
             return settlements(model.outline().generateRetroactiveOutline(),
                                [](qint64 n) { return QString::number(n); });
         },
         "1", "0"},
        {"character generation",
         R"({"name": "Ivo", "description": "d", "traits": [], "backstory": "b", "suggestions": []})",
         [&] {
             return settlements(model.cast().generateCharacter("a ferryman"),
                                [](const Character& c) { return c.name; });
         },
         "Ivo"},
        {"location generation",
         R"({"name": "Quay", "description": "d", "locationType": "City", "notes": ""})",
         [&] {
             return settlements(model.cast().generateLocation("a quay"),
                                [](const Location& l) { return l.name; });
         },
         "Quay"},
        {"chapter drafting", "Draft.",
         [&] {
             // Drafting works on the selected chapter, so the row selects one itself just before
             // the request.
             Internals::setSelectedChapter(model, two);
             return settlements(model.assistant().draftChapter({}, QString(), {}));
         },
         "Draft."},
    };
    // The whole table runs once with answers and once with server errors, so each operation is
    // checked for both endings.
    for (const bool fails : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fails ? ", failing" : ""));
            if (fails)
                failWith(500, R"({"error": {"message": "The model is overloaded."}})");
            else
                reply(c.reply);
            // Clears the stored outline and puts the model's back to one card, so items made by an
            // earlier case do not count in this one.
            execute(QStringLiteral(R"(DELETE FROM "outline_items")"));
            Internals::setOutlineItems(model, {cardA});
            const auto seen = c.run();
            ASSERT_TRUE(waitFor([&] { return !seen->isEmpty(); }));
            // The marker needs a good answer even in the failing pass. Once it has been answered,
            // a second settlement of the case's request would have arrived, and the size check
            // would see 2 instead of 1.
            reply(QStringLiteral("ok"));
            sendMarker();
            ASSERT_EQ(seen->size(), 1);
            // Three endings are told apart: the delivered value, the operation's own text for a
            // failure, or the server's message behind "failed: API error: ".
            if (!fails)
                EXPECT_EQ(seen->first(), c.delivered);
            else if (!c.failure.isEmpty())
                EXPECT_EQ(seen->first(), c.failure);
            else
                EXPECT_TRUE(seen->first().startsWith("failed: API error: ") &&
                            seen->first().contains("overloaded"))
                    << seen->first().toStdString();
        }
        model.setShowingAlert(false);
    }
}

// The first reply brings one issue and the second none. The list must end up empty, so a reply
// takes the place of the earlier issues and is not added to them.
TEST_F(AIRequestTest, EachContinuityReplyReplacesTheIssues) {
    Internals::setSelectedScene(model, mara);
    reply(
        R"({"issues": [{"segment": "rows north", "issueDescription": "She rows south in chapter 2.", "severity": "High"}]})");
    model.assistant().analyzeContinuityForSelectedChapter();
    ASSERT_TRUE(waitFor([&] { return !model.assistant().continuityIssues().isEmpty(); }));
    ASSERT_EQ(model.assistant().continuityIssues().size(), 1);
    // Each JSON key has to land in the field of the same name.
    EXPECT_EQ(model.assistant().continuityIssues()[0].segment, "rows north");
    EXPECT_EQ(model.assistant().continuityIssues()[0].issueDescription, "She rows south in chapter 2.");
    EXPECT_EQ(model.assistant().continuityIssues()[0].severity, "High");

    reply(R"({"issues": []})");
    model.assistant().analyzeContinuityForSelectedChapter();
    // The list held one issue until now, so its emptying is itself the sign that the second reply
    // was handled.
    ASSERT_TRUE(waitFor([&] { return model.assistant().continuityIssues().isEmpty(); }));
}

// The fixture selects no book and no scene, so the first three cases run as they are. A refusal
// still has to settle the future with a message; otherwise a screen would wait for good.
TEST_F(AIRequestTest, WithoutTheNeededSelectionNothingIsSent) {
    AIService::ContinuityIssue kept;
    // Put in the list beforehand to show that a refused continuity check leaves earlier results
    // alone.
    kept.segment = QStringLiteral("kept");
    Internals::setContinuityIssues(model, {kept});
    // It never goes through saveManuscript, and selecting it must be refused with the same message
    // as having no book.
    Manuscript unsaved;
    unsaved.title = QStringLiteral("Not stored");
    const struct {
        const char* name;
        Request run;
        QString settled;
    } cases[] = {
        {"continuity without a scene",
         [&] { return settlements(model.assistant().analyzeContinuityForSelectedChapter(), issuesText); },
         "failed: No scene selected."},
        {"critique without a scene", [&] { return settlements(model.assistant().critiqueSelectedChapter()); },
         "failed: No scene selected."},
        {"brainstorming without a manuscript",
         [&] { return settlements(model.assistant().generateBrainstormingIdeas(), joined); },
         "failed: No manuscript selected."},
        {"brainstorming with a manuscript never stored",
         [&] {
             // Selected only for this call and taken back before returning, so the cases that
             // follow run without a book again.
             Internals::setSelectedManuscript(model, unsaved);
             auto seen = settlements(model.assistant().generateBrainstormingIdeas(), joined);
             Internals::setSelectedManuscript(model, std::nullopt);
             return seen;
         },
         "failed: No manuscript selected."},
        {"rewrite of an empty passage",
         [&] { return settlements(model.editor().performAIEdit(QString(), "Shorter")); },
         "failed: There is no text to rewrite."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype sent = server.requests().size();
        const auto seen = c.run();
        sendMarker();
        // The one extra request is the marker. With 2 requests before the case there must be 3
        // now; a 4th would mean that the refused operation had sent something.
        EXPECT_EQ(server.requests().size(), sent + 1);
        // Compares the whole list, so the message must be right and must have come exactly once.
        EXPECT_EQ(*seen, QStringList{c.settled});
    }
    // Refusals are told to the caller alone: the kept issue is still there and no alert is up.
    EXPECT_EQ(model.assistant().continuityIssues().size(), 1);
    EXPECT_FALSE(model.showingAlert());
}

// A failure can show in three places: a log line, the model's error and an alert. All seven
// operations log; continuity and critique leave the error empty, and only rewrite and expansion
// raise an alert.
TEST_F(AIRequestTest, FailuresAreLoggedStoredAndAlertedAsEachOperationSays) {
    selectBook();
    Internals::setSelectedScene(model, mara);
    AIService::ContinuityIssue kept;
    kept.segment = QStringLiteral("kept");
    Internals::setContinuityIssues(model, {kept});
    failWith(500, R"({"error": {"message": "The model is overloaded."}})");
    const struct {
        const char* name;
        std::function<void()> run;
        QString logPrefix;
        // When false, the model's error must stay empty, not merely differ from the failure.
        bool storesError;
        QString alertTitle;  // empty: no alert
        QString alertPrefix;
    } cases[] = {
        {"rewrite", [&] { model.editor().performAIEdit("Rain.", "Darker"); }, "❌ AI Edit Failed: ", true,
         "AI Edit Failed", "Could not complete AI edit: "},
        {"expansion", [&] { model.editor().expandText("Rain"); }, "❌ AI Expansion Failed: ", true,
         "AI Expansion Failed", "Could not expand text: "},
        {"continuity",
         [&] { model.assistant().analyzeContinuityForSelectedChapter(); },
         "❌ Continuity Check Failed: ",
         false,
         {},
         {}},
        {"critique",
         [&] { model.assistant().critiqueSelectedChapter(); },
         "❌ Critique Failed: ",
         false,
         {},
         {}},
        {"brainstorming",
         [&] { model.assistant().generateBrainstormingIdeas(); },
         "❌ Brainstorming Failed: ",
         true,
         {},
         {}},
        {"voice",
         [&] { model.assistant().analyzeVoice(maraCharacter, QStringLiteral("\"Row.\"")); },
         "❌ Voice Analysis Failed: ",
         true,
         {},
         {}},
        {"dialogue",
         [&] { model.assistant().generateDialogue({}, "", "Debt"); },
         "❌ Dialogue Generation Failed: ",
         true,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Error and alert are cleared first, so what the previous case left cannot pass for this
        // one's result.
        Internals::setError(model, {});
        model.setShowingAlert(false);
        // Made anew for each case, so only lines logged from here on are searched.
        LogCapture log;
        c.run();
        ASSERT_TRUE(waitFor([&] { return log.contains(c.logPrefix); }));
        // The log line may come before the error and the alert are set. Running the remaining
        // events lets both arrive, including an alert that should not come.
        drainEvents();
        const QString line = log.lines.filter(c.logPrefix).first();
        // Cutting off the prefix leaves the error text, which must then appear unchanged as the
        // model's error and at the end of the alert's message.
        const QString failure = line.mid(c.logPrefix.size());
        EXPECT_TRUE(failure.contains(QStringLiteral("overloaded"))) << line.toStdString();
        EXPECT_EQ(errorText(model.error()), c.storesError ? failure : QString());
        EXPECT_EQ(model.showingAlert(), !c.alertTitle.isEmpty());
        if (!c.alertTitle.isEmpty()) {
            EXPECT_EQ(model.alertTitle(), c.alertTitle);
            EXPECT_EQ(model.alertMessage(), c.alertPrefix + failure);
        }
    }
    // The failed check must not empty the list, since that would read as "no issues found".
    ASSERT_EQ(model.assistant().continuityIssues().size(), 1);
    EXPECT_EQ(model.assistant().continuityIssues()[0].segment, "kept");
    // The failed voice analysis must not have touched the stored character: the trait is still
    // there and no speech patterns were written.
    EXPECT_EQ(*db.fetchCharacters()[0].traits.begin(), "brave");
    EXPECT_FALSE(db.fetchCharacters()[0].speechPatterns);
}

// Without a key the editor's requests end in an alert pointing to the settings, and nothing is
// sent. The empty instruction and the empty prompt show that the missing key is reported even for
// such input.
TEST_F(AIRequestTest, WithoutAKeyTheEditorRequestsAskForConfiguration) {
    aiConfig.setOpenAIAPIKey(QString());
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"rewrite", [&] { model.editor().performAIEdit("Rain.", ""); }},
        {"expansion", [&] { model.editor().expandText(""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setShowingAlert(false);
        // Without this the second case could pass on the title left by the first.
        Internals::setAlertTitle(model, QString());
        c.run();
        ASSERT_TRUE(waitFor([&] { return model.showingAlert(); }));
        EXPECT_EQ(model.alertTitle(), "AI Not Configured");
        EXPECT_EQ(model.alertMessage(), kNotConfiguredMessage);
        // The model's error is set too, with the service's own text, which is checked separately
        // from the alert's message.
        EXPECT_EQ(errorText(model.error()), AIError::notConfigured().message());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Destroys a workspace while two of its requests are open. Their futures must settle, no alert may
// be raised, and the service must go on working for others.
TEST_F(AIRequestTest, AClosedWorkspaceGetsNoReply) {
    // A second model over the same database and service, held by pointer so that it can be
    // destroyed halfway. The fixture's own model stays alive to send the marker.
    auto closing = std::make_unique<ContentViewModel>(db, &service, [this] { return clock; });
    QStringList alerts;
    // The lambda writes to a local list; the connection ends when the closing model is destroyed,
    // well before that list goes away.
    QObject::connect(closing.get(), &ContentViewModel::changed, &screen, [&](ContentViewModel::Field field) {
        if (field == ContentViewModel::Field::showingAlert) alerts.append(QStringLiteral("alert"));
    });
    // The screens' requests still settle, as abandoned, so no busy state is left hanging.
    const auto edit =
        settlements(closing->editor().performAIEdit(QStringLiteral("Rain."), QStringLiteral("Darker")));
    const auto expansion = settlements(closing->editor().expandText(QStringLiteral("Rain")));
    // No events have been run since the two calls, so both requests are still waiting for their
    // answers here.
    closing.reset();
    sendMarker();
    // Rewrite, expansion and marker make three: closing the workspace does not keep its two
    // requests from reaching the server.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    drainEvents();
    const QStringList abandoned{QStringLiteral("failed: The request ended without an answer.")};
    // One entry each, so a late reply adds no second settlement after the request was abandoned.
    EXPECT_EQ(*edit, abandoned);
    EXPECT_EQ(*expansion, abandoned);
    EXPECT_TRUE(alerts.isEmpty());
}

// The analysis takes a while and the character can change meanwhile. The result must be merged
// into the character as it is stored when the reply arrives; writing back the copy that was sent
// would undo the edit.
TEST_F(AIRequestTest, VoiceProfileJoinsTheCharacterAsStoredWhenTheReplyComes) {
    // "brave" is already among the character's traits, and "Zealous" starts with a capital; both
    // matter for the merged list checked below.
    reply(R"({"analysis": "Clipped, wary.", "consistency_score": 0.8,
              "voice_traits": ["terse", "brave", "Zealous"], "suggestions": ["More slang."]})");
    Character asSent = maraCharacter;
    // The doubled trait shows that merging also removes duplicates that were there before.
    asSent.traits = {QStringLiteral("calm"), QStringLiteral("brave"), QStringLiteral("brave")};
    asSent = db.saveCharacter(asSent);
    Internals::setCharacters(model, {asSent});
    auto done = settlements(model.assistant().analyzeVoice(asSent, QStringLiteral("\"Row.\"")),
                            [](const Character& c) { return c.name; });
    // Edited in the dossier while the request runs.
    Character edited = asSent;
    edited.description = QStringLiteral("A retired smuggler.");
    // Saved straight to the database, so neither the copy given to the request nor the model's
    // list knows of the new description.
    db.saveCharacter(edited);

    ASSERT_TRUE(waitFor([&] { return !done->isEmpty(); }));
    const Character stored = db.fetchCharacters().at(0);
    EXPECT_EQ(stored.description, "A retired smuggler.");
    EXPECT_EQ(stored.speechPatterns, "Clipped, wary.");
    // From calm, brave, brave and terse, brave, Zealous each trait is kept once and sorted by
    // character code, which puts the capital Z before the small letters.
    EXPECT_EQ(stored.traits, (QStringList{"Zealous", "brave", "calm", "terse"}));
    // The model's list must show the merged character as stored, not the one that was sent.
    EXPECT_EQ(model.cast().characters(), QList<Character>{stored});

    // Deleted while the request runs: it stays deleted.
    done = settlements(model.assistant().analyzeVoice(stored, QStringLiteral("\"Row.\"")),
                       [](const Character& c) { return c.name; });
    // Removes the row behind the model's back. Storing the result must not insert it again, and
    // the request has to settle as failed.
    execute(QStringLiteral(R"(DELETE FROM "characters")"));
    ASSERT_TRUE(waitFor([&] { return !done->isEmpty(); }));
    EXPECT_EQ(count("characters"), 0);
    EXPECT_TRUE(done->first().startsWith(QStringLiteral("failed: "))) << done->first().toStdString();
}

// A sample that is missing or empty sends the search to the open book's scenes. If there is no
// book, or no scene names the character, the prompt asks to infer the voice from the traits.
TEST_F(AIRequestTest, VoiceSampleFallsBackToTheBookThenToTheTraits) {
    const struct {
        const char* name;
        bool bookOpen;
        QString characterName;
        // Only missing or empty counts as no sample; three spaces are sent as they stand.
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
        Internals::setSelectedManuscript(model, c.bookOpen ? std::optional<Manuscript>(book) : std::nullopt);
        Character character = maraCharacter;
        // Changed on a copy that is not saved: the search goes by the name of the character passed
        // in, and "mara" does not match "Mara".
        character.name = c.characterName;
        const qsizetype sent = server.requests().size();
        model.assistant().analyzeVoice(character, c.sample);
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_TRUE(sentPrompt().contains(c.sent)) << sentPrompt().toStdString();
        // None of the four cases finds scenes to quote, so the section's heading must be absent as
        // well, not just empty.
        EXPECT_FALSE(sentPrompt().contains(QStringLiteral("MANUSCRIPT CONTEXT")));
    }
}

// The service sends only the first 30,000 characters of the context, so where gathering stops is seen
// in the gathered text itself.
TEST_F(AIRequestTest, VoiceContextStopsAfterTheSceneThatPassesThirtyThousandCharacters) {
    // A book of its own, so the fixture's scenes add nothing to the count.
    Manuscript other = manuscript(QStringLiteral("Other"));
    const Chapter first = chapter(other, 1);
    const Chapter second = chapter(other, 2);
    // 12,005 characters in 24,005 code units: only characters count toward the limit.
    const QString accentedScene = QStringLiteral("Mara ") + accented(12000);
    const Scene a = sceneWithText(first, 1, accentedScene);
    // Does not name her, so it is left out and gathering goes on past it.
    sceneWithText(first, 2, QStringLiteral("No one here."));
    // Stored formatted, so its text has to be decoded before the name can be found in it.
    const Scene c = sceneWithText(first, 3, formatted(accentedScene));
    // By characters the first two matches come to 12,005 + 12,010 = 24,015, below the limit, so
    // this scene is still read. Its 10,005 bring the sum to 34,020 and end the gathering, but it
    // is kept whole. Counted in code units, the first two would already pass 30,000 and this scene
    // would be missing.
    const Scene d = sceneWithText(first, 4, QStringLiteral("Mara ") + QString(10000, u'x'));
    // Both remaining scenes name her and are still left out, since the stop ends the current
    // chapter and the chapters after it.
    sceneWithText(first, 5, QStringLiteral("Mara again, too late."));
    sceneWithText(second, 1, QStringLiteral("Mara in a chapter never read."));

    const auto piece = [](const Scene& s) -> QString { return "\n\n(Scene: " + s.title + ")\n" + plain(s); };
    // Called directly with the book's id; no request is sent and no book needs to be selected.
    EXPECT_EQ(ManuscriptText::voiceContext(db, *other.id, QStringLiteral("Mara")),
              piece(a) + piece(c) + piece(d));
}

// An accented letter can be one code point or a letter followed by a combining accent. Both
// spellings are the same name, so each must find the scenes written in either.
TEST_F(AIRequestTest, VoiceContextFindsANameInEitherCanonicalSpelling) {
    Manuscript other = manuscript(QStringLiteral("Other"));
    const Chapter only = chapter(other, 1);
    const Scene composed = sceneWithText(only, 1, QStringLiteral("Ren\u00E9e waits."));
    const Scene decomposed = sceneWithText(only, 2, QStringLiteral("Rene\u0301e answers."));
    // This name carries combining vowel signs of its own, which must not keep it from being found.
    const Scene vowelSign = sceneWithText(only, 3, QStringLiteral("सीता ने कहा।"));
    // A second accent on the same letter makes it a different character. A search that ignored
    // accents would wrongly find this scene.
    sceneWithText(only, 4, QStringLiteral("Rene\u0301\u0302e is someone else."));
    const auto piece = [](const Scene& s) -> QString { return "\n\n(Scene: " + s.title + ")\n" + plain(s); };
    EXPECT_EQ(ManuscriptText::voiceContext(db, *other.id, QStringLiteral("Rene\u0301e")),
              piece(composed) + piece(decomposed));
    EXPECT_EQ(ManuscriptText::voiceContext(db, *other.id, QStringLiteral("Ren\u00E9e")),
              piece(composed) + piece(decomposed));
    EXPECT_EQ(ManuscriptText::voiceContext(db, *other.id, QStringLiteral("सीता")), piece(vowelSign));
}

// When the book is too long its end is kept, the part closest to the scene being written, and a
// line in front says that earlier text was cut.
TEST_F(AIRequestTest, DialogueContextKeepsTheLastFiftyThousandCharacters) {
    Manuscript other = manuscript(QStringLiteral("Other"));
    const Chapter only = chapter(other, 1);
    Scene s = scene(only, 1);
    Internals::setSelectedManuscript(model, other);
    const QString marker = QStringLiteral("...(previous context truncated)...\n");
    // The line break before the scene counts too. "a" and 49,998 accented letters make 49,999,
    // with the break exactly 50,000, so all is sent. With "ab" the sum is 50,001: one character,
    // the break, is dropped from the front and the notice takes its place. In code units both
    // would be far over the limit.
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
        // The saved scene is kept for the next round, so its text is replaced and the chapter goes
        // on holding a single scene.
        s = db.saveScene(s);
        const qsizetype sent = server.requests().size();
        model.assistant().generateDialogue({}, QString(), QStringLiteral("Topic"));
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        EXPECT_EQ(sentBetween("SCENE CONTEXT:\n", "\n\nTOPIC/GOAL"), c.sent);
    }

    // Without a book the caller's text is the context. Its 60,000 characters arrive uncut, so the
    // limit applies only to text gathered from the book.
    Internals::setSelectedManuscript(model, std::nullopt);
    const QString argument = QString(60'000, u'z');
    model.assistant().generateDialogue({}, argument, QStringLiteral("Topic"));
    // Two requests came from the loop, so the third is this one.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 3; }));
    EXPECT_EQ(sentBetween("SCENE CONTEXT:\n", "\n\nTOPIC/GOAL"), argument);
}

// Typing the editor has not stored yet (the autosave waits a moment) is part of what is sent.
TEST_F(AIRequestTest, RequestsOnTheOpenSceneCarryItsUnsavedTyping) {
    selectBook();
    Internals::setSelectedScene(model, tom);
    const QString typed = QStringLiteral("Tom waits by the ferry. Then he runs.");
    // Plays the open editor. As the connection's context object it also ends the connection when
    // it goes out of scope.
    QObject editor;
    // Sender and receiver live in one thread, so the slot runs inside the signal's emission: the
    // typing is stored before the operation goes on to read the scene.
    QObject::connect(&model, &ContentViewModel::pendingSaveFlushRequested, &editor,
                     [&] { model.saveSceneContent(*tom.id, typed); });
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"assistant", [&] { model.assistant().askWritingAssistant(AIMode::polish, std::nullopt); }},
        {"chat",
         [&] {
             model.assistant().chatWithAssistant(
                 {AIReplies::ChatMessage::make(AIReplies::ChatMessage::Role::user, QStringLiteral("Hi"))});
         }},
        {"continuity", [&] { model.assistant().analyzeContinuityForSelectedChapter(); }},
        {"critique", [&] { model.assistant().critiqueSelectedChapter(); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        const qsizetype sent = server.requests().size();
        run();
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == sent + 1; }));
        // The raw body is searched because the scene's text may stand in any message of a chat.
        // The typed text has no quotation marks or line breaks that JSON would escape, so it
        // appears there letter for letter.
        const QString body = QString::fromUtf8(server.requests().last().body);
        EXPECT_TRUE(body.contains(typed)) << body.toStdString();
    }
}
