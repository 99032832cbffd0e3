/*
 * Checks the AI text actions of the scene editor from the text rules up to the whole request. The
 * first tests call the pure functions that find a note around the caret and relocate a passage,
 * then compare markup colouring character by character. The fixture tests open a real editor view
 * on a stored scene, queue a reply or failure, trigger an action and let events run until the
 * answer lands. Order matters there: the answer is set up before the action, and text edited
 * between the action and the wait counts as typed while the request was out.
 */
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "Editor/EditorText.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Editor/AITextActions.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/MarkupHighlighter.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Workspace/AIRequestFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Reads the live document, so unsaved edits count; the fixture's stored() reads the saved scene
// instead.
QString shownText(const RichTextEditor& editor) {
    return SceneText::documentText(*editor.textView()->document());
}

// The anchor goes to from and the caret to to; equal values leave a bare caret with nothing
// selected.
void select(RichTextEditor& editor, int from, int to) {
    QTextCursor cursor(editor.textView()->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor.textView()->setTextCursor(cursor);
}

TEST(ExpansionPassage, MarkersPairFromTheParagraphStartAndTheCaretMustBeInsideAPair) {
    // With 97 characters the closing marker starts at 99, so a caret there is 99 past the opening
    // and still finds the note. One more character and a caret at 101 finds none, which pins the
    // search distance between the two.
    const QString far = QString(97, u'x');
    const struct {
        QString paragraph;
        qint64 caret;
        std::optional<QString> note;
    } cases[] = {
        {"He left. ++a storm++ Then", 14, "a storm"},   // inside
        {"He left. ++a storm++ Then", 20, "a storm"},   // right after the closing marker
        {"He left. ++a storm++ Then", 9, "a storm"},    // right before the opening marker
        {"++one++ between ++two++", 11, std::nullopt},  // between two notes
        {"++one++ between ++two++", 7, "one"},          // after typing the first
        {"++ a ++", 3, " a "},                          // spaces kept
        {"x ++++ y", 4, ""},                            // an empty note
        {"++idea+++ y", 8, "idea"},                     // a third plus after a pair is text
        {"+++idea++", 5, "+idea"},                      // the first two open
        {"++" + far + "++", 99, far},                   // opening 99 back
        {"++" + far + "x++", 101, std::nullopt},        // opening 101 back
        {"++a++ b ++c", 10, std::nullopt},              // an unpaired marker
        {"no markers", 3, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<TextRange> passage = AITextActions::expansionPassage(c.paragraph, c.caret);
        // The optional keeps an empty note apart from no note: "x ++++ y" at 4 must give "", while
        // a caret outside a pair gives nullopt.
        const std::optional<QString> note =
            passage ? std::optional<QString>(AITextActions::noteOf(c.paragraph, *passage)) : std::nullopt;
        EXPECT_EQ(note, c.note) << c.paragraph.toStdString() << " @" << c.caret;
    }
}

// Ranges are a start and a length. The sentence occurs at 5 and 18, so a request at 14 is 4 away
// from the second and 9 from the first, and 18 wins. Text that occurs nowhere gives nullopt rather
// than a guess.
TEST(LocatePassage, TheRequestedPlaceWinsThenTheNearestOccurrence) {
    const QString text = QStringLiteral("dog. The dog ran. The dog ran.");
    EXPECT_EQ(AITextActions::locatePassage(text, {18, 12}, "The dog ran."), (TextRange{18, 12}));
    // Text typed before it moved it; it is still the nearest.
    EXPECT_EQ(AITextActions::locatePassage(text, {14, 12}, "The dog ran."), (TextRange{18, 12}));
    EXPECT_EQ(AITextActions::locatePassage(text, {4, 7}, "The dog"), (TextRange{5, 7}));
    EXPECT_EQ(AITextActions::locatePassage(text, {5, 3}, "cat"), std::nullopt);
}

// Which characters of the paragraph are bold, italic or in the dialogue colour.
QString styles(const QTextBlock& block) {
    // Starts with one dot per character, so whatever no format range covers stays a dot and the
    // string lines up with the paragraph.
    QString shown(block.text().size(), u'.');
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        for (int i = range.start; i < range.start + range.length; ++i) {
            // Weight is tested before slant and colour, so a character that is bold inside
            // dialogue reads as B: in say "**hi**" the quotes show D and the six characters
            // between them B.
            if (range.format.fontWeight() >= QFont::Bold)
                shown[i] = u'B';
            else if (range.format.fontItalic())
                shown[i] = u'I';
            else if (range.format.foreground().color() == QColor::fromRgbF(0.239f, 0.361f, 0.227f))
                shown[i] = u'D';
        }
    return shown;
}

// The cases also fix how far a rule reaches: bold must close within its paragraph, dialogue may
// run on into the next, and a quote that never closes gets no colour.
TEST(MarkupHighlighter, FourRulesEachOverTheOneBefore) {
    const struct {
        QString text;
        QStringList expected;  // one line per paragraph
    } cases[] = {
        {"**a** x **b**", {"BBBBB...BBBBB"}},
        {"snake_case_name", {".....IIIIII...."}},
        {"**a\nb**", {"...", "..."}},
        {"\"a\nb\" c", {"DD", "DD.."}},
        {"\"no end", {"......."}},
        {"say \"**hi**\" ++n++", {"....DBBBBBBD.BBBBB"}},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        document.setPlainText(c.text);
        MarkupHighlighter markup;
        markup.setDocument(&document);
        // Formats the blocks at once, so the layouts can be read without running the event loop.
        markup.rehighlight();
        QStringList shown;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            shown << styles(block);
        EXPECT_EQ(shown, c.expected) << c.text.toStdString();
    }

    // The plain-mode editor draws it, and drawing is no edit.
    RichTextEditor plain(nullptr);
    plain.setRichText(false);
    // Attached before the text is set, so a signal from loading or from the colouring that follows
    // would be counted.
    QSignalSpy answered(&plain, &RichTextEditor::storedTextEdited);
    plain.setStoredText(QStringLiteral("**a** b"));
    drainEvents();
    EXPECT_EQ(styles(plain.textView()->document()->begin()), "BBBBB..");
    EXPECT_EQ(answered.count(), 0);
}

// Adds an open editor to the request fixture. Its scene holds the same sentence twice, at 0 to 12
// and 13 to 25, so a test can tell whether the selected copy or merely the first match was
// replaced.
class EditorAIActionTest : public AIRequestTest {
  protected:
    EditorAIActionTest() {
        clearEditorPreferences();
        twice = sceneWithText(one, 3, QStringLiteral("The dog ran. The dog ran."));
    }
    std::unique_ptr<SceneEditorView> open(const Scene& s) {
        // Selection comes first because the view is built from the model's selected scene.
        model.selectScene(s);
        auto view = std::make_unique<SceneEditorView>(model.editor(), *model.selectedScene());
        view->resize(900, 600);
        view->show();
        drainEvents();
        return view;
    }
    QString stored(const Scene& s) { return SceneText::plainText(db.fetchScene(*s.id)->content); }
    Scene twice;
};

TEST_F(EditorAIActionTest, AReplyReplacesThePassageThatWasSelectedInOneUndoStep) {
    auto view = open(twice);
    RichTextEditor& editor = *view->editor();
    select(editor, 13, 25);
    reply(QStringLiteral("A hound sprinted."));
    editor.performAIAction(AITextActions::magicFixes().at(1).instruction);
    ASSERT_TRUE(waitFor([&] { return shownText(editor) != "The dog ran. The dog ran."; }));
    EXPECT_EQ(shownText(editor), "The dog ran. A hound sprinted.");
    EXPECT_TRUE(sentPrompt().contains("Make this text snappier and more engaging"));
    EXPECT_EQ(view->session().state(), SceneEditSession::State::pending);
    // A single undo must bring the old sentence back, so removing the passage and inserting the
    // reply have to form one step.
    editor.textView()->undo();
    EXPECT_EQ(shownText(editor), "The dog ran. The dog ran.");
}

TEST_F(EditorAIActionTest, ANoteExpandsInPlaceFromTheCaretAfterItsClosingMarker) {
    LogCapture log;
    const Scene noted = sceneWithText(one, 4, QStringLiteral("He left. ++a storm++ Then ++later++."));
    auto view = open(noted);
    RichTextEditor& editor = *view->editor();
    // Position 20 is just past the closing marker: the passage runs from 9 to 20, markers
    // included.
    select(editor, 20, 20);
    editor.textView()->setFocus();
    reply(QStringLiteral("Rain fell."));
    QTest::keyClick(editor.textView(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(log.contains(QStringLiteral("🔮 AI Expanding: a storm")));
    // The passage is selected with its markers, and the reply replaces them too, while the later
    // note stays as it was.
    EXPECT_EQ(editor.textView()->textCursor().selectedText(), "++a storm++");
    ASSERT_TRUE(waitFor([&] { return shownText(editor).contains("Rain"); }));
    EXPECT_EQ(shownText(editor), "He left. Rain fell. Then ++later++.");
}

TEST_F(EditorAIActionTest, NothingIsReplacedWhenThePassageIsGoneTheEditorClosedOrTheRequestFailed) {
    auto view = open(twice);
    RichTextEditor& editor = *view->editor();
    select(editor, 13, 25);
    reply(QStringLiteral("A hound sprinted."));
    editor.performAIAction(AITextActions::magicFixes().at(0).instruction);
    // No events run between the action and the wait below, so these edits are in place before the
    // reply is handled. Both sentences must change: an intact first one would still match the
    // requested text and take the reply.
    QTextCursor edit(editor.textView()->document());
    edit.setPosition(4);
    edit.setPosition(7, QTextCursor::KeepAnchor);
    edit.insertText(QStringLiteral("cat"));  // both passages changed while waiting
    const QString edited = QStringLiteral("The cat ran. The cat ran.");
    ASSERT_EQ(shownText(editor), QStringLiteral("The cat ran. The dog ran."));
    QTextCursor second(editor.textView()->document());
    // The second "dog" is at 17 to 20 still, because "cat" has the same length as the word it
    // replaced.
    second.setPosition(17);
    second.setPosition(20, QTextCursor::KeepAnchor);
    second.insertText(QStringLiteral("cat"));
    ASSERT_TRUE(waitFor([&] { return model.error() != nullptr; }));
    EXPECT_EQ(errorText(model.error()), AITextActions::passageChangedMessage());
    EXPECT_EQ(shownText(editor), edited);

    // A failure keeps the text and raises the view model's alert.
    failWith(500, "{}");
    select(editor, 0, 3);
    editor.performAIAction(AITextActions::magicFixes().at(2).instruction);
    ASSERT_TRUE(waitFor([&] { return model.showingAlert(); }));
    EXPECT_EQ(shownText(editor), edited);

    // A reply to an editor that is gone goes nowhere.
    reply(QStringLiteral("Changed."));
    select(editor, 0, 3);
    editor.performAIAction(AITextActions::magicFixes().at(0).instruction);
    // Saves the edited text before the view goes. After the reset the editor reference dangles, so
    // the last check reads the database.
    view->flushSave();
    view.reset();
    sendMarker();
    drainEvents();
    EXPECT_EQ(stored(twice), edited);
}

TEST_F(EditorAIActionTest, TheMenuOffersTheFixesOnlyWithASelectionAndOnlyCtrlShiftEExpands) {
    auto view = open(twice);
    RichTextEditor& editor = *view->editor();
    select(editor, 3, 3);
    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> plain(editor.makeContextMenu(QPoint(5, 5)));
    EXPECT_FALSE(plain->findChild<QMenu*>(QStringLiteral("aiMagicFix")));

    select(editor, 4, 5);
    std::unique_ptr<QMenu> menu(editor.makeContextMenu(QPoint(5, 5)));
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions.at(actions.size() - 2)->isSeparator());
    ASSERT_TRUE(actions.last()->menu());
    EXPECT_EQ(actions.last()->text(), "AI Magic Fix");
    QStringList titles;
    for (QAction* fix : actions.last()->menu()->actions()) titles << fix->text();
    EXPECT_EQ(titles, QStringList({"🪄 Fix Grammar", "🪄 Make Snappier", "🪄 Show, Don't Tell"}));

    QStringList expanded;
    // Collects the notes handed to the handler, so the key presses below can be judged by what
    // arrives here.
    editor.setOnAIExpand([&](const QString& note, TextRange) { expanded << note; });
    editor.setStoredText(QStringLiteral("++idea++"));
    select(editor, 3, 3);
    // Accepting a ShortcutOverride tells Qt that the widget wants the key itself, as an ordinary
    // key press instead of a shortcut. The editor must claim Ctrl+Shift+E this way and leave
    // Ctrl+Shift+D alone.
    auto override = [&](Qt::KeyboardModifiers modifiers, Qt::Key key) {
        QKeyEvent event(QEvent::ShortcutOverride, key, modifiers);
        // A new event starts out accepted, so without this the result would be true even if the
        // editor took no notice.
        event.ignore();  // as the shortcut map sends it
        QCoreApplication::sendEvent(editor.textView(), &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(override(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_E));
    EXPECT_FALSE(override(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D));
    // Near misses first, one without Shift and one with another letter; the list must still be
    // empty before the real combination is pressed.
    QTest::keyClick(editor.textView(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(editor.textView(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(expanded.isEmpty());
    QTest::keyClick(editor.textView(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(expanded, QStringList({"idea"}));
}

}  // namespace
