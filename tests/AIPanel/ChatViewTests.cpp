/*
 * Drives the chat through its widgets, found by object name, and compares what they show with the
 * messages the chat object holds. An exchange runs in a fixed order: reply() or failWith() sets
 * the server's answer, ask() sends the question, idle() waits for the exchange to end, and
 * drainEvents() comes before sizes and positions are read. Where a test must look at the time in
 * between, it holds the server first and releases it before waiting. The last two tests need
 * neither panel nor server and step a ThinkingIndicator by hand.
 */
#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "AIPanelFixture.h"
#include "Platform/ImageStore.h"
#include "Support/MotionDriver.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class ChatView : public AIPanelTest {
  protected:
    QPlainTextEdit* input() const { return find<QPlainTextEdit>("chatInput"); }
    // Flattens the conversation to one string per message, so that order, speaker and text compare
    // in a single assertion. A message whose role is not user is labelled "ai: ", failures
    // included.
    QStringList turns() const {
        QStringList texts;
        for (const AIReplies::ChatMessage& m : chat()->messages())
            texts.append((m.role == AIReplies::ChatMessage::Role::user ? "you: " : "ai: ") + m.content);
        return texts;
    }
};

// Fields other than name and image keep their defaults; without a second argument the character
// has no picture at all, which differs from naming one that is missing.
Character named(const QString& name, std::optional<QString> image = std::nullopt) {
    Character c;
    c.name = name;
    c.image = std::move(image);
    return c;
}

// A picture imported into the image store; its stored name.
QString storedPicture() {
    // The directory and the file in it are deleted on return, so the name handed back is of use
    // only through the image store, not through this path.
    QTemporaryDir dir;
    const QString path = dir.filePath("mirrel.png");
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    EXPECT_TRUE(image.save(path));
    // A failed import comes back as an empty name, on which the avatar test stops before it runs
    // its table.
    return ImageStore::importPicture(path).name.value_or(QString());
}

}  // namespace

TEST_F(ChatView, AQuestionAndItsReplyBecomeTwoTurnsWithTheListAtItsEnd) {
    EXPECT_TRUE(find<QWidget>("chatEmptyState")->isVisible());
    reply(QStringLiteral("<b>Raise</b> the stakes."));
    // Held, so the checks below surely see the question in flight, however soon the server could answer.
    server.hold();
    // The spaces in front and the line break behind are there to be trimmed: the turn compared
    // below reads "How is the pacing?".
    ask("  How is the pacing?\n");
    EXPECT_TRUE(chat()->isThinking());
    EXPECT_EQ(input()->toPlainText(), "");
    EXPECT_FALSE(find<QWidget>("chatEmptyState")->isVisible());
    auto* dots = find<ThinkingIndicator>("thinkingIndicator");
    EXPECT_TRUE(dots->isVisible());
    EXPECT_TRUE(dots->isRunning());

    // Return while waiting keeps the next question in the field.
    input()->setPlainText("And the ending?");
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_EQ(input()->toPlainText(), "And the ending?");
    EXPECT_FALSE(find<QToolButton>("sendButton")->isEnabled());

    // Let go before idle(), which would otherwise wait for an answer that is still held back.
    server.release();
    ASSERT_TRUE(idle());
    drainEvents();
    EXPECT_EQ(turns(), QStringList({"you: How is the pacing?", "ai: <b>Raise</b> the stakes."}));
    EXPECT_FALSE(dots->isVisible());
    EXPECT_FALSE(dots->isRunning());
    // The reply is shown as it came, markup and all.
    const QList<QLabel*> texts = find<QWidget>("messageList")->findChildren<QLabel*>("bubbleText");
    ASSERT_EQ(texts.size(), 2);
    // The format is checked as well as the text: text() returns the same string for a label that
    // renders the tags as bold, so the next check alone would not tell the two apart.
    EXPECT_EQ(texts.last()->textFormat(), Qt::PlainText);
    EXPECT_EQ(texts.last()->text(), "<b>Raise</b> the stakes.");
    QScrollBar* bar = find<QScrollArea>("messageList")->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());

    // Now Return sends what was kept.
    QTest::keyClick(input(), Qt::Key_Return);
    // Two turns from the first exchange plus the question just sent; it is counted before idle()
    // lets the second answer in.
    EXPECT_EQ(chat()->messages().size(), 3);
    ASSERT_TRUE(idle());
}

// A question typed past the field's width grows the field a line at a time and shows it from its first
// line, every line from its first letter.
TEST_F(ChatView, AWrappingQuestionShowsFromItsFirstLineAndFirstLetter) {
    choose(Mode::chat);
    QPlainTextEdit* field = input();
    ASSERT_TRUE(field);
    field->setFocus();
    // Ends in a space so that the rounds join at a word boundary and the text can wrap there.
    const QString words = QStringLiteral("Where does Maren keep the spare wick when the storm comes in ");
    int lastLines = 1;
    for (int round = 0; round < 6; ++round) {
        QTest::keyClicks(field, words);
        drainEvents();
        // The field's wrapped lines are counted from the layouts. No line break is typed, so the
        // text stays a single block however often it wraps, and counting blocks would give 1 each
        // time.
        int lines = 0;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        SCOPED_TRACE(lines);
        // The checks below cover up to five lines. A round that goes past that ends the loop and
        // leaves lastLines at the last count within the bound.
        if (lines > 5) break;
        EXPECT_GE(lines, lastLines);
        lastLines = lines;
        EXPECT_EQ(field->verticalScrollBar()->value(), 0) << "the first line is scrolled away";
        EXPECT_EQ(field->horizontalScrollBar()->value(), 0) << "each line's first letter is cut";
        // A point two pixels inside the corner belongs to position 0 only if the first letter of
        // the first line is really drawn there, whatever the scroll bars report.
        EXPECT_EQ(field->cursorForPosition(QPoint(2, 2)).position(), 0);
    }
    // Proves that the text did wrap: with a single line throughout, the checks in the loop would
    // pass without testing anything.
    EXPECT_GE(lastLines, 3);
}

TEST_F(ChatView, BlankInputSendsNothingAndShiftReturnBreaksTheLine) {
    input()->setPlainText(" \n\t ");
    QTest::keyClick(input(), Qt::Key_Return);
    EXPECT_EQ(input()->toPlainText(), " \n\t ");
    EXPECT_FALSE(find<QToolButton>("sendButton")->isEnabled());
    EXPECT_TRUE(chat()->messages().isEmpty());

    input()->clear();
    // Measured on the emptied field, as the height that a second line has to exceed.
    const int oneLine = input()->height();
    QTest::keyClicks(input(), "one");
    QTest::keyClick(input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(input(), "two");
    EXPECT_EQ(input()->toPlainText(), "one\ntwo");
    EXPECT_GT(input()->height(), oneLine);
    // "one" and "two" are two lines, and eight more breaks make ten. The eleventh line must then
    // leave the height as it was.
    for (int i = 0; i < 8; ++i) QTest::keyClick(input(), Qt::Key_Return, Qt::ShiftModifier);
    const int capped = input()->height();
    QTest::keyClick(input(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(input()->height(), capped);
    // Checked last, so that it covers the Return on blank text and each Shift+Return as well.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ChatView, AFailureIsExactlyOneAssistantTurnAndTheChatIsReadyAgain) {
    failWith(500, R"({"error":{"message":"overloaded"}})");
    ask("Hello?");
    ASSERT_TRUE(idle());
    drainEvents();
    ASSERT_EQ(chat()->messages().size(), 2);
    const QString error = chat()->messages().last().content;
    EXPECT_TRUE(error.startsWith("I'm having trouble connecting to my brain right now. The error is: "))
        << error.toStdString();
    // The prefix alone would satisfy startsWith(); being longer shows that some description of the
    // error follows it.
    EXPECT_GT(error.size(),
              QStringLiteral("I'm having trouble connecting to my brain right now. The error is: ").size());
    EXPECT_FALSE(chat()->isThinking());
    EXPECT_FALSE(find<ThinkingIndicator>("thinkingIndicator")->isVisible());
    // The button is off for an empty field too, so text has to be there before its state says
    // anything about readiness.
    input()->setPlainText("Again");
    EXPECT_TRUE(find<QToolButton>("sendButton")->isEnabled());
}

// Once the turns have settled, the newest shows to its last line, in either appearance: a short
// reply, an error of several lines, a reply longer than the list. A writer who scrolled up stays.
TEST_F(ChatView, TheNewestTurnShowsToItsLastLine) {
    const QString twoLines = QStringLiteral(
        "Raise the stakes in the second act, and let the harbour burn before the wedding, not after.");
    const QString longReply =
        QStringList(60, QStringLiteral("A line of the reply that runs on and on.")).join(u'\n');
    // Each answer is set just before its question. The conversation is not cleared in between: two
    // schemes with three cases each make six exchanges, so the list grows to twelve turns.
    const struct {
        const char* what;
        std::function<void()> answer;
    } cases[] = {
        {"a reply of two lines", [&] { reply(twoLines); }},
        {"an error",
         [this] {
             failWith(500, R"({"error":{"message":"The model is overloaded right now, please try again in a )"
                           R"(few minutes; requests from your organisation are being limited."}})");
         }},
        {"a reply longer than the list", [&] { reply(longReply); }},
    };
    auto* list = find<QScrollArea>("messageList");
    QScrollBar* bar = list->verticalScrollBar();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        // Scheme and palette are both in place before followNewAppearance() is called, and events
        // are drained before the first question is asked.
        Theme::setCurrentScheme(scheme);
        QApplication::setPalette(Appearance::palette(scheme));
        followNewAppearance();
        drainEvents();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (scheme == ColorScheme::dark ? " in dark" : " in light"));
            c.answer();
            ask("How is the pacing?");
            ASSERT_TRUE(idle());
            drainEvents();
            const QList<QLabel*> texts = list->widget()->findChildren<QLabel*>("bubbleText");
            ASSERT_EQ(texts.size(), chat()->messages().size());
            QLabel* last = texts.last();
            // Makes sure that the label about to be measured is the newest message, as the search
            // by name promises nothing about which turn comes last.
            ASSERT_EQ(last->text(), chat()->messages().last().content);
            // The label's bottom edge in viewport coordinates, less the viewport's height. A
            // bottom edge at 415 in a viewport 400 high gives 15 hidden pixels; zero or less means
            // that the last line is in view.
            const int hidden =
                last->mapTo(list->viewport(), QPoint(0, last->height())).y() - list->viewport()->height();
            EXPECT_LE(hidden, 0) << "px of the last line hidden";
            EXPECT_EQ(bar->value(), bar->maximum());
        }
    }
    // The palette belongs to the whole application and would outlast this test, so the light
    // appearance is put back for whatever runs next.
    Theme::setCurrentScheme(ColorScheme::light);
    QApplication::setPalette(Appearance::palette(ColorScheme::light));
    followNewAppearance();
    drainEvents();

    // Scrolled up, the list stays where the writer put it while the panel changes width.
    bar->setValue(0);
    panel->resize(420, 760);
    drainEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ChatView, TheAvatarIsTheFirstMirrelsPicture) {
    const QString picture = storedPicture();
    ASSERT_FALSE(picture.isEmpty());
    struct Case {
        const char* name;
        QList<Character> characters;
        bool picture;
    };
    // The first character whose whole name matches, whatever its case, decides alone. "Mirrel
    // Vance" is no match, and a first match without a picture is not passed over for a later one
    // that has it.
    const QList<Case> cases{
        {"a name in capitals", {named("Someone"), named("MIRREL", picture)}, true},
        {"a surname too", {named("Mirrel Vance", picture)}, false},
        {"the first match has no picture", {named("Mirrel"), named("mirrel", picture)}, false},
        {"a picture that is missing", {named("Mirrel", QStringLiteral("missing.jpg"))}, false},
        {"nobody", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Internals::setCharacters(model, c.characters);
        drainEvents();
        auto* avatar = find<AssistantAvatar>(QString());
        ASSERT_NE(avatar, nullptr);
        (void)avatar->showsPicture();
        // The discarded call above gets the avatar to ask for its picture. The cache has to finish
        // loading before the answer counts, so it is read again below.
        ASSERT_TRUE(PortraitCache::shared().waitForIdle());
        EXPECT_EQ(avatar->showsPicture(), c.picture);
    }
}

TEST(ThinkingIndicatorTest, StepsEvery300msOnlyWhileShown) {
    ThinkingIndicator dots;
    EXPECT_FALSE(dots.isRunning());
    dots.show();
    EXPECT_TRUE(dots.isRunning());
    EXPECT_EQ(dots.phase(), 0);
    // The phases run 0, 1, 2 and back to 0. advance() is called directly, so the test does not
    // wait on the timer.
    dots.advance();
    dots.advance();
    EXPECT_EQ(dots.phase(), 2);
    dots.advance();
    EXPECT_EQ(dots.phase(), 0);
    dots.hide();
    EXPECT_FALSE(dots.isRunning());
}

TEST(ThinkingIndicatorTest, EachStepEasesTheDotsUpAndDown) {
    ThinkingIndicator dots;
    {
        MotionDriver still;  // shown under the manual clock, the dots step only when told
        dots.show();
    }
    const auto win = [&]() -> QWidget* { return &dots; };
    const auto middle = [&] { return dots.lift(1); };
    // The rows build on each other and must keep their order. The first advance() goes from phase
    // 0 to 1 and lifts the middle dot from 0 to 4; the second goes on to phase 2 and lets it sink
    // from 4 to 0.
    const MotionRow rows[] = {
        {"the next dot rises", Motion::easeInOut(0.3), win, [&] { dots.advance(); }, {}, middle, 0.0, 4.0},
        {"the raised dot sinks", Motion::easeInOut(0.3), win, [&] { dots.advance(); }, {}, middle, 4.0, 0.0},
    };
    for (const MotionRow& r : rows) checkMotion(r);
    // After two steps the phase is 2, so the last dot stands at full height and the first one,
    // where the cycle began, is down.
    EXPECT_EQ(dots.lift(2), 4);
    EXPECT_EQ(dots.lift(0), 0);
}
