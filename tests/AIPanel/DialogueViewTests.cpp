/*
 * Exercises both tools of the dialogue view, the script generator and the voice profiler, from the
 * clicks on their controls to what ends up in the labels, the clipboard and the database. The
 * fixture gives the model two characters and opens the tool; a test then sets the server's answer,
 * presses a button and polls isGenerating() or isAnalyzing() until the request is over. Results
 * are read back from the library as well as from the widgets, since a label can be right while
 * nothing was stored. Failures are followed through both tools, down to what the writer typed
 * being kept.
 */
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBlock>

#include "AIPanelFixture.h"
#include "Support/FitCheck.h"
#include "ViewModels/SceneTexts.h"
#include "Views/AI/DialogueGeneratorView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Starts each test in dialogue mode with two characters, Mara first and then "Tom & Co", whose
// ampersand a button's text would take for a shortcut. Tests that change the characters pass the
// model a whole new list.
class DialogueView : public AIPanelTest {
  protected:
    DialogueView() {
        selectBook();
        Character tomCharacter;
        tomCharacter.name = QStringLiteral("Tom & Co");
        tomCharacter.traits = {QStringLiteral("calm")};
        // The saved copy is kept for its id, which participant() needs to find the toggle.
        tomChar = db.saveCharacter(tomCharacter);
        Internals::setCharacters(model, {maraCharacter, tomChar});
        choose(Mode::dialogue);
    }
    // Null while the panel shows another tool, so it is to be used in dialogue mode only.
    DialogueGeneratorView* view() const { return qobject_cast<DialogueGeneratorView*>(panel->body()); }
    // The toggle is named by the character's id, so the character must have one; an unsaved one
    // has to be given an id by hand.
    QPushButton* participant(const Character& c) const {
        return find<QPushButton>(QStringLiteral("participant_%1").arg(*c.id));
    }
    QPushButton* generateButton() const { return find<QPushButton>("generateScript"); }
    void setTopic(const QString& text) {
        find<QPlainTextEdit>("topic")->setPlainText(text);
        drainEvents();
    }
    // Generates a script from the reply and waits for it.
    void script(const QString& text) {
        // A click flips the toggle, so one that is already on is left alone; clicking it again
        // would take Mara out and leave the script without a participant.
        if (!participant(maraCharacter)->isChecked())
            click(QStringLiteral("participant_%1").arg(*maraCharacter.id));
        setTopic(QStringLiteral("The ferry"));
        reply(text);
        click("generateScript");
        // The answer arrives through the event loop, which qWaitFor() keeps running, for ten
        // seconds at most.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->isGenerating(); }, 10000));
        drainEvents();
    }
    Character tomChar;
};

}  // namespace

// A name wrapping onto three lines of its toggle shows whole: the toggle grows to the lines it needs.
TEST_F(DialogueView, AToggleGrowsToItsWrappedName) {
    Character lord = maraCharacter;
    // The copy is not saved, only put into the model. It needs an id of its own because the
    // toggles are told apart by id, and the lookup below could find Mara's instead.
    lord.id = *maraCharacter.id + 100;
    lord.name = QStringLiteral("Old Salt & Pepper\nthe Second of His Name, Harbourmaster of the Sable Coast");
    Internals::setCharacters(model, {maraCharacter, lord});
    drainEvents();
    QPushButton* toggle = participant(lord);
    ASSERT_TRUE(toggle);
    auto* name = toggle->findChild<QLabel*>("participantName");
    // Checks the premise first: at its present width the name needs more than two lines. Without
    // that, the next check could pass on a toggle that never had to grow.
    ASSERT_GT(name->heightForWidth(name->width()), 2 * name->fontMetrics().height());
    EXPECT_GE(name->height(), name->heightForWidth(name->width()));
}

// A name holding a word wider than the panel breaks inside the word: its toggle stays in the panel and
// shows the name whole.
TEST_F(DialogueView, ANameWithAWordWiderThanThePanelBreaksInsideIt) {
    Character ilse = maraCharacter;
    ilse.id = *maraCharacter.id + 100;
    // Sixty letters without a space leave no word boundary to wrap at.
    ilse.name = QStringLiteral("Ilse ") + QString(60, u'w');
    Internals::setCharacters(model, {maraCharacter, ilse});
    drainEvents();
    QPushButton* toggle = participant(ilse);
    ASSERT_TRUE(toggle);
    // The toggle's right edge in the panel's coordinates, so that margins and containers in
    // between are counted too.
    EXPECT_LE(toggle->mapTo(panel.get(), QPoint(toggle->width(), 0)).x(), panel->width());
    const QStringList problems = fitProblems(toggle);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(DialogueView, GenerateScriptNeedsAParticipantAndATopic) {
    // The name reads as written: no "&" taken for a shortcut.
    EXPECT_EQ(participant(tomChar)->findChild<QLabel*>("participantName")->text(), "Tom & Co");
    // Both a participant and a topic are needed. Only an empty topic is refused: a single space is
    // enough here, unlike in the chat field, where blank text sends nothing. "on and off again"
    // clicks Mara twice, which leaves nobody chosen.
    const struct {
        const char* name;
        QList<Character> toggled;  // clicked in this order
        QString topic;
        bool enabled;
    } cases[] = {
        {"nobody", {}, "Escape", false},
        {"no topic", {maraCharacter}, "", false},
        {"a topic of one space", {maraCharacter}, " ", true},
        {"on and off again", {maraCharacter, maraCharacter}, "Escape", false},
        {"two", {maraCharacter, tomChar}, "Escape", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving for the chat and coming back starts the tool with nobody chosen. Otherwise Mara,
        // switched on by one case, would be switched off by the click of the next.
        choose(Mode::chat);
        choose(Mode::dialogue);
        for (const Character& ch : c.toggled) click(QStringLiteral("participant_%1").arg(*ch.id));
        setTopic(c.topic);
        EXPECT_EQ(generateButton()->isEnabled(), c.enabled);
    }
}

TEST_F(DialogueView, InsertAddsTheScriptAfterABlankLineAndClosesThePanel) {
    // The scene's last run is bold; the script takes that format.
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Plain start. "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Bold end."), bold);
    const Scene rich = sceneWithText(one, 3, SceneText::encode(document));
    const Scene empty = sceneWithText(one, 4, QString());
    const QString text = QStringLiteral("MARA: Row.\nTOM: Why?");
    for (const Scene& target : {empty, rich}) {
        // Inserting closes the panel, so the second target needs it opened again.
        model.setShowAIPanel(true);
        drainEvents();
        script(text);
        EXPECT_EQ(find<QPlainTextEdit>("generatedDialogue")->toPlainText(), text);
        // The scene is selected after its script was generated, so the insert has to go by the
        // selection at the moment of the click.
        selectScene(*db.fetchScene(*target.id));
        drainEvents();
        click("insertScript");
        EXPECT_FALSE(model.showAIPanel());
    }
    // An empty scene gets the two line breaks as well, so its text begins with a blank line.
    EXPECT_EQ(db.fetchScene(*empty.id)->content, "\n\n" + text);
    const QString stored = db.fetchScene(*rich.id)->content;
    ASSERT_TRUE(stored.startsWith("RTF_BASE64:"));
    EXPECT_EQ(decodePlainText(stored), "Plain start. Bold end.\n\n" + text);
    const auto reread = SceneText::toDocument(stored);
    ASSERT_TRUE(reread);
    // Line breaks turn into blocks of their own: the old text, the blank line, "MARA: Row." and
    // "TOM: Why?". The last block therefore holds only the script's second line.
    EXPECT_EQ(reread->lastBlock().text(), "TOM: Why?");
    EXPECT_EQ(reread->lastBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DialogueView, CopyPutsTheScriptOnTheClipboard) {
    script(QStringLiteral("MARA: Row."));
    click("copyScript");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "MARA: Row.");
    // Copying leaves the panel open, where inserting closes it.
    EXPECT_TRUE(model.showAIPanel());
}

TEST_F(DialogueView, AnalysisStoresTheVoiceInTheCharacter) {
    click("profilerTab");
    auto* picker = find<QComboBox>("profileCharacter");
    EXPECT_EQ(picker->itemText(0), "Select Character");
    EXPECT_TRUE(find<QWidget>("noCharacter")->isVisible());
    // Entry 0 is the prompt to select somebody, so entry 1 is Mara, the first character the
    // fixture gave the model.
    picker->setCurrentIndex(1);
    // A combo box sends activated() only when a user picks an entry; setCurrentIndex() does not,
    // so the signal is sent by hand.
    Q_EMIT picker->activated(1);
    drainEvents();
    EXPECT_EQ(find<QLabel>("speechPatterns")->text(), "No voice profile analysis yet.");
    find<QPlainTextEdit>("sampleText")->setPlainText(QStringLiteral("\"Row, Tom.\""));
    reply(QStringLiteral(
        R"({"analysis": "Clipped.", "consistency_score": 0.9, "voice_traits": ["terse", "brave", "blunt"], "suggestions": []})"));
    // Held, so the reply cannot come back within the click's turn of events.
    server.hold();
    click("analyzeVoiceButton");
    EXPECT_TRUE(view()->isAnalyzing());
    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->isAnalyzing(); }, 10000));
    drainEvents();
    EXPECT_TRUE(find<QPlainTextEdit>("sampleText")->toPlainText().isEmpty());
    EXPECT_EQ(find<QLabel>("speechPatterns")->text(), "Clipped.");
    // Reads the columns directly, past the model and the view, to show that the analysis was
    // written to the library.
    const auto row = db.queue().read([&](Database& d) {
        return std::pair{
            std::get<QString>(
                d.scalar(QStringLiteral(R"(SELECT "speech_patterns" FROM "characters" WHERE "id" = ?)"),
                         {*maraCharacter.id})),
            std::get<QString>(d.scalar(QStringLiteral(R"(SELECT "traits" FROM "characters" WHERE "id" = ?)"),
                                       {*maraCharacter.id}))};
    });
    EXPECT_EQ(row.first, "Clipped.");
    // The answer lists terse, brave and blunt; the column holds them as a JSON array in
    // alphabetical order, each once.
    EXPECT_EQ(row.second, R"(["blunt","brave","terse"])");
}

TEST_F(DialogueView, FailuresEndTheBusyStateWithTheError) {
    // Set once for both requests of this test, the script and the analysis.
    failWith(500, R"({"error":{"message":"Server down"}})");
    click(QStringLiteral("participant_%1").arg(*maraCharacter.id));
    setTopic(QStringLiteral("Escape"));
    click("generateScript");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->isGenerating(); }, 10000));
    drainEvents();
    EXPECT_TRUE(find<QLabel>("dialogueError")->text().startsWith("Error: "));
    EXPECT_TRUE(generateButton()->isVisible());
    EXPECT_TRUE(find<QWidget>("noScript")->isVisible());

    click("profilerTab");
    auto* picker = find<QComboBox>("profileCharacter");
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    find<QPlainTextEdit>("sampleText")->setPlainText(QStringLiteral("\"Row.\""));
    drainEvents();
    click("analyzeVoiceButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->isAnalyzing(); }, 10000));
    drainEvents();
    EXPECT_TRUE(find<QLabel>("voiceError")->text().startsWith("Error: "));
    EXPECT_TRUE(find<QPushButton>("analyzeVoiceButton")->isVisible());
    // A failure keeps the sample for another try, whereas a successful analysis empties the field.
    EXPECT_EQ(find<QPlainTextEdit>("sampleText")->toPlainText(), "\"Row.\"");
}

TEST_F(DialogueView, WrittenSpeechPatternsAreReplacedOnlyAfterAYes) {
    maraCharacter.speechPatterns = QStringLiteral("Slow drawl, never swears.");
    // Saved and given to the model again, so that the library and the view both start from the
    // written patterns.
    maraCharacter = db.saveCharacter(maraCharacter);
    Internals::setCharacters(model, {maraCharacter, tomChar});
    click("profilerTab");
    auto* picker = find<QComboBox>("profileCharacter");
    picker->setCurrentIndex(1);
    Q_EMIT picker->activated(1);
    drainEvents();
    reply(QStringLiteral(
        R"({"analysis": "Clipped.", "consistency_score": 0.9, "voice_traits": [], "suggestions": []})"));
    const qsizetype sent = server.requests().size();
    // Presses the analysis button and answers the question that comes up. Nothing may be sent
    // before the answer, which is why the count still equals its starting value on the second use,
    // after a cancel.
    const auto answer = [&](const char* button) {
        click("analyzeVoiceButton");
        // The question is looked up after click() has returned, so it must still be open then, as
        // a child of the view.
        auto* question = view()->findChild<QMessageBox*>(QStringLiteral("replaceSpeechPatternsQuestion"));
        ASSERT_TRUE(question);
        EXPECT_EQ(server.requests().size(), sent);
        question->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        drainEvents();
    };
    answer("cancel");
    EXPECT_FALSE(view()->isAnalyzing());
    EXPECT_EQ(server.requests().size(), sent);
    EXPECT_EQ(find<QLabel>("speechPatterns")->text(), "Slow drawl, never swears.");

    answer("replace");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view()->isAnalyzing(); }, 10000));
    drainEvents();
    // One request for two presses of the button: the cancelled one sent nothing.
    EXPECT_EQ(server.requests().size(), sent + 1);
    EXPECT_EQ(find<QLabel>("speechPatterns")->text(), "Clipped.");
}
