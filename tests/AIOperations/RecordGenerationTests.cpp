/*
 * Checks the two operations that turn a short idea into a record, a location or a character, along
 * with the context lists that prompts are built from. Prompts are compared with golden texts on
 * disk, replies are decoded from JSON found anywhere in the text, and failures are looked for both
 * in the future and in lastError(). The server's reply, the key and lastError() carry over from
 * one step to the next, so the order of steps within a test matters.
 */
#include "Services/AI/PromptContext.h"
#include "StoryOperationFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class RecordGeneration : public StoryOperationTest {};

// Describes the same place as kSaltmarket below, so the two must change together. The failure test
// also replaces the quoted "Village" in it and would lose its point if that word were different.
const QString kLocationJson = QStringLiteral(
    R"({"name": "Saltmarket", "description": "Boats lashed together.", "locationType": "Village", "notes": "Moves with the tide."})");

const AIService::LocationResponse kSaltmarket{QStringLiteral("Saltmarket"),
                                              QStringLiteral("Boats lashed together."), LocationType::village,
                                              QStringLiteral("Moves with the tide.")};

// `traits` is a JSON array pasted in as it stands, brackets included, not a text to be quoted.
QString dossierJson(const QString& traits) {
    return QStringLiteral(R"({"name": "Ser Alys", "description": "Tall.", "traits": )") + traits +
           QStringLiteral(R"(, "backstory": "Fell from a horse.", "suggestions": []})");
}

}  // namespace

TEST(PromptContext, ListsCharactersAndLocationsInFull) {
    // Long enough to show a limit on descriptions, if there were one; the list must hold it whole.
    const QString longDescription = QString(5000, u'x');
    struct Case {
        const char* name;
        QList<Character> characters;
        QString expected;
    };
    const Case characterCases[] = {
        {"none", {}, "No characters defined yet."},
        {"two traits",
         {storyCharacter("Mara", "A smuggler.", {"brave", "loyal"})},
         "- Mara: A smuggler.\n  Traits: brave, loyal"},
        {"no traits", {storyCharacter("Tom", "Ferryman.", {})}, "- Tom: Ferryman.\n  Traits: "},
        {"several, a description with a line break, a long one",
         {storyCharacter("A", "one\ntwo", {"x"}), storyCharacter("B", longDescription, {})},
         "- A: one\ntwo\n  Traits: x\n- B: " + longDescription + "\n  Traits: "},
    };
    for (const Case& c : characterCases) {
        SCOPED_TRACE(c.name);
        // Without traits the label keeps its trailing space, and a line break inside a description
        // is not indented or joined.
        EXPECT_EQ(buildCharacterContext(c.characters), c.expected);
    }
    EXPECT_EQ(buildLocationContext({}), "No locations defined yet.");
    EXPECT_EQ(buildLocationContext(kPlaces),
              "- Greyport: Fog-bound harbour town.\n- The Narrows: A strait east of the river.");
}

TEST_F(RecordGeneration, SendsTheGoldenPrompts) {
    const GoldenCase cases[] = {
        {"location",
         [](AIService& s) { return settledOutcome(s.generateLocation("A floating market, 100%1 fish")); }},
        {"character",
         [](AIService& s) {
             return settledOutcome(s.generateCharacterDossier(R"(A %1 knight who "hates" horses)"));
         }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_EQ(promptOf(c.run), goldenPrompt(c.golden));
    }

    // The idea is framed by fixed texts of 113 and 491 characters, and goes in neither trimmed nor cut.
    const QString idea = "  " + QString(3000, u'i') + "\n";
    const QString location = promptOf([&](AIService& s) { return settledOutcome(s.generateLocation(idea)); });
    // The idea is 2 + 3000 + 1 = 3003 characters long, so the whole prompt has 113 + 3003 + 491 =
    // 3607. Rewording the fixed text around it means updating these numbers as well as the golden
    // file.
    EXPECT_EQ(location.size(), 113 + idea.size() + 491);
    EXPECT_EQ(location.mid(113, idea.size()), idea);
    // An empty idea is still sent, leaving nothing after the label.
    EXPECT_TRUE(promptOf([](AIService& s) {
                    return settledOutcome(s.generateCharacterDossier(""));
                }).contains("\n\nPROMPT: \n\nCreate a complete character profile. "));
}

TEST_F(RecordGeneration, DecodesTheRecordWhereverTheModelPutIt) {
    const QString fence = QStringLiteral("```");
    const std::pair<const char*, QString> replies[] = {
        {"bare object", kLocationJson},
        {"json fence in prose",
         "Here is your place:\n" + fence + "json\n" + kLocationJson + "\n" + fence + "\nEnjoy."},
        {"prose around the object", "Sure! " + kLocationJson + " Hope it helps."},
    };
    for (const auto& [name, text] : replies) {
        SCOPED_TRACE(name);
        reply(text);
        QFuture<AIService::LocationResponse> location = settled(service->generateLocation("market"));
        EXPECT_EQ(location.result(), kSaltmarket);
        EXPECT_FALSE(service->isProcessing());
    }

    // Lists of any length come back as the model wrote them.
    for (const QString& traits :
         {QStringLiteral("[]"), QStringLiteral(R"(["a","b","c","d","e","f","g","h"])")}) {
        reply(dossierJson(traits));
        QFuture<AIService::CharacterDossierResponse> dossier =
            settled(service->generateCharacterDossier("knight"));
        EXPECT_EQ(dossier.result().traits.size(), traits == "[]" ? 0 : 8);
        EXPECT_EQ(dossier.result().backstory, "Fell from a horse.");
    }
    // Nothing has failed in this test, so the error must still be unset.
    EXPECT_EQ(service->lastError(), std::nullopt);
}

TEST_F(RecordGeneration, AnyFailureIsKeptInLastErrorAndFailsAsAnApiError) {
    const QString notJson = QStringLiteral("I'd rather not.");
    // The location type is decoded into an enumeration and must be spelled exactly; the outline's
    // type, by contrast, stays a text and accepts "scene".
    QString lowerCase = kLocationJson;
    lowerCase.replace("\"Village\"", "\"village\"");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString lastError;
    };
    // The row without a key stands last because the key is not put back until after the loop.
    const Case cases[] = {
        {"reply without JSON", [&] { reply(notJson); },
         "Invalid response format: Failed to parse JSON response."},
        {"type in lower case", [&] { reply(lowerCase); },
         "Invalid response format: Failed to parse JSON response."},
        {"a key missing", [&] { reply(R"({"name": "X", "description": "Y", "locationType": "City"})"); },
         "Invalid response format: Failed to parse JSON response."},
        {"provider error", [&] { server.respond(500, "boom"); }, "API error: HTTP 500: boom"},
        {"no key", [&] { removeKey(); },
         "AI service is not configured. Please add an API key in AI Settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        bool sawProcessing = false;
        // Watches for the flag going up while the operation runs; by the time settled() returns it
        // is down again. It must rise even without a key.
        const QMetaObject::Connection watch =
            QObject::connect(service.get(), &AIService::changed, service.get(), [&](AIService::Field field) {
                if (field == AIService::Field::isProcessing && service->isProcessing()) sawProcessing = true;
            });
        QFuture<AIService::LocationResponse> location = settled(service->generateLocation("market"));
        EXPECT_TRUE(sawProcessing);
        EXPECT_FALSE(service->isProcessing());
        // Whatever went wrong, the caller gets an apiError that wraps the full message of the
        // first error. A missing key therefore does not arrive as notConfigured(), and HTTP 500
        // has "API error: " inside its text already.
        EXPECT_EQ(failureOf<AIError>(location), AIError::apiError(c.lastError));
        EXPECT_EQ(service->lastError(), c.lastError);
        EXPECT_EQ(location.resultCount(), 0);
        // The handler refers to this round's sawProcessing, so it must be gone before the round
        // ends; left connected, it would write to a variable that no longer exists.
        QObject::disconnect(watch);
    }

    // A later success leaves the last failure's text in place.
    config->setOpenAIAPIKey("sk-operations-0123456789");
    reply(dossierJson("[]"));
    EXPECT_EQ(settled(service->generateCharacterDossier("knight")).result().name, "Ser Alys");
    // Index 4 is the row without a key, the last one to fail. Adding or moving rows means changing
    // it.
    EXPECT_EQ(service->lastError(), cases[4].lastError);
}
