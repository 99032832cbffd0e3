/*
 * Tests the commands that format the editor's text, place comment marks and check spelling, by
 * calling the controller directly on a live editor. Results are read as the stored text carried by
 * the storedTextEdited signal, which a spy collects, and turned into short strings that one
 * comparison can cover. The number of signals matters as much as their content: an edit is
 * answered once, while marks, jumps and caret-only format changes are not answered at all.
 * Spelling tests that need an English dictionary skip themselves when none is installed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <memory>

#include "Editor/EditorText.h"
#include "Platform/SceneText.h"
#include "Platform/SpellChecker.h"
#include "Platform/UserDefaults.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SpellingMarks.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Sets the weight and nothing else. load() can then see that no size was given and fill in the
// body's.
QTextCharFormat boldFormat() {
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    return format;
}

QTextCharFormat underlined(QTextCharFormat::UnderlineStyle style) {
    QTextCharFormat format;
    format.setUnderlineStyle(style);
    return format;
}

// The runs of a document as "text[b i u s size]" (a size other than the body's 14), runs that look
// alike joined; paragraphs as "|", a centred one starting with "^", a right-aligned one with ">".
QString describe(const QTextDocument& document) {
    // Goes through the fragments of each block and collects text as long as the marks stay the
    // same. Bold "ab" followed by plain "cd" gives "ab[b]cd[]". Joining equal neighbours matters
    // because Qt may split alike-looking text into several fragments, and expectations shouldn't
    // depend on that.
    QStringList parts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment alignment = block.blockFormat().alignment();
        QString paragraph = alignment & Qt::AlignHCenter ? QStringLiteral("^")
                            : alignment & Qt::AlignRight ? QStringLiteral(">")
                                                         : QString();
        QString text, marks;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QStringList m;
            // DemiBold and anything heavier counts as bold.
            if (f.fontWeight() >= QFont::DemiBold) m << "b";
            if (f.fontItalic()) m << "i";
            // Compares against NoUnderline instead of asking for a single line, so a dashed
            // underline also counts as "u".
            if (f.underlineStyle() != QTextCharFormat::NoUnderline) m << "u";
            if (f.fontStrikeOut()) m << "s";
            if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() != 14)
                m << QString::number(f.fontPointSize());
            // The marks changed, so the run collected so far is written out before the new one
            // begins. For the first fragment `text` is still empty and nothing is written.
            if (!text.isEmpty() && m.join(' ') != marks) {
                paragraph += text + "[" + marks + "]";
                text.clear();
            }
            text += it.fragment().text();
            marks = m.join(' ');
        }
        // Writes the last run, which no change of marks has closed. An empty paragraph adds no run
        // and leaves only its alignment sign, if it has one.
        if (!text.isEmpty()) paragraph += text + "[" + marks + "]";
        parts << paragraph;
    }
    return parts.join('|');
}

// Describes stored text by loading it first, so what is compared is what a reader of the saved
// scene would get. Text that can't be loaded gives a word no expectation uses, and the comparison
// fails with a clear message instead of a null dereference.
QString describe(const QString& stored) {
    const std::unique_ptr<QTextDocument> document = SceneText::toDocument(stored);
    return document ? describe(*document) : QStringLiteral("<unreadable>");
}

// Cuts off the prefix and decodes the rest. std::size counts the array's closing zero too, so the
// length to skip is one less.
QByteArray rtfOf(const QString& stored) {
    return QByteArray::fromBase64(stored.mid(int(std::size(SceneText::kPrefix)) - 1).toLatin1());
}

// One entry for each fragment, without joining, in document order. Only the first family of a run
// is taken; a run that names none gives an empty string, so it still shows in the list.
QStringList runFamilies(const QTextDocument& document) {
    QStringList families;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            families << it.fragment().charFormat().fontFamilies().toStringList().value(0);
    return families;
}

// The words of a paragraph drawn with a spelling mark.
QStringList wavyWords(const QTextBlock& block) {
    // The marks are looked up in the block's layout, because they are laid over the text there and
    // the document's own character formats don't hold them. Ranges count from the start of the
    // block, so they index block.text() directly.
    QStringList words;
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            words << block.text().mid(range.start, range.length);
    return words;
}

// Holds an editor, its controller and a spy on the editor's answers. The members are built in the
// order they are declared: the preferences are cleared before the editor reads them, and the
// controller and spy need an existing editor. Tests normally call load(), then select(), then a
// command, and look at `spy`.
class Controller : public ::testing::Test {
  protected:
    Controller() {
        // The editor is given a size and shown because tests depend on a real layout: spelling
        // treats the visible part first, and the menu test turns text positions into points on
        // screen.
        editor->resize(700, 400);
        editor->show();
    }
    HoverableTextView* view() { return editor->textView(); }
    QTextDocument* document() { return view()->document(); }
    // The stored text of the latest answer, or an empty string if the editor hasn't answered since
    // the last load().
    QString lastStored() { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); }
    void select(int from, int to) {
        QTextCursor cursor(document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    // Runs at the body size, as the scene editor shows them.
    void load(QList<TextRun> runs) {
        // `runs` is passed by value, so filling in the size changes a copy. Runs that bring their
        // own size keep it.
        for (TextRun& run : runs)
            if (!run.format.hasProperty(QTextFormat::FontPointSize)) run.format.setFontPointSize(14);
        editor->setStoredText(stored(runs));
        // Forgets anything recorded so far, so that spy.size() afterwards counts only the answers
        // to what the test itself does.
        spy.clear();
    }

    struct Cleared {
        Cleared() { clearEditorPreferences(); }
    } cleared_;  // before the editor reads them
    std::unique_ptr<RichTextEditor> editor = std::make_unique<RichTextEditor>(nullptr);
    // Given the editor as a plain pointer while the unique_ptr above keeps owning it. One test
    // destroys the editor early to see that the controller copes.
    RichTextController controller{editor.get()};
    QSignalSpy spy{editor.get(), &RichTextEditor::storedTextEdited};
};

// A toggle doesn't make the selection uniform; it inverts each run. With "ab" bold and "cd" plain,
// Bold gives plain "ab" and bold "cd". A dashed underline counts as underlined and is removed,
// whereas a spelling underline counts as none, so there both runs end up underlined.
TEST_F(Controller, EachRunOfTheSelectionIsFlippedOnItsOwnAndAnsweredOnce) {
    struct Case {
        const char* name;
        QTextCharFormat first;
        std::function<void(RichTextController&)> toggle;
        QString want;
    };
    const Case cases[] = {
        {"bold", boldFormat(), &RichTextController::toggleBold, "ab[]cd[b]"},
        {"underline 2 (dashed) and none", underlined(QTextCharFormat::DashUnderline),
         &RichTextController::toggleUnderline, "ab[]cd[u]"},
        {"a spelling line counts as none", underlined(QTextCharFormat::SpellCheckUnderline),
         &RichTextController::toggleUnderline, "abcd[u]"},
        {"italic", {}, &RichTextController::toggleItalic, "abcd[i]"},
        {"strikethrough", {}, &RichTextController::toggleStrikethrough, "abcd[s]"},
    };
    for (const Case& c : cases) {
        load({{"ab", c.first}, {"cd"}});
        select(0, 4);
        c.toggle(controller);
        // Two runs change but it is one command, so there must be one answer, not one for each
        // run.
        ASSERT_EQ(spy.size(), 1) << c.name;
        EXPECT_EQ(describe(lastStored()), c.want) << c.name;
    }
}

// With nothing selected, a command sets the format for the next typed character and the text stays
// as it is. The answer therefore comes only with the typed X, and "ab" keeps its look.
TEST_F(Controller, WithACaretOnlyTheTypingFormatChanges) {
    struct Case {
        const char* name;
        std::function<void(RichTextController&)> apply;
        QString want;
    };
    const Case cases[] = {
        {"bold", &RichTextController::toggleBold, "ab[]X[b]"},
        {"underline", &RichTextController::toggleUnderline, "ab[]X[u]"},
        {"heading", [](RichTextController& c) { c.heading(1); }, "ab[]X[24]"},
    };
    for (const Case& c : cases) {
        load({{"ab"}});
        select(2, 2);
        c.apply(controller);
        EXPECT_TRUE(spy.isEmpty()) << c.name;
        QTest::keyClicks(view(), "X");
        ASSERT_EQ(spy.size(), 1) << c.name;
        EXPECT_EQ(describe(lastStored()), c.want) << c.name;
    }
}

// Follows sizes, list markers and alignment into the stored form. List commands insert plain
// characters, so a second use adds a second marker instead of taking the first away.
TEST_F(Controller, SizesListsAndAlignmentReachTheStoredText) {
    // A heading is a size only; the body size after it on the same selection wins.
    load({{"Title line"}});
    select(0, 5);
    controller.heading(1);
    EXPECT_TRUE(rtfOf(lastStored()).contains("\\fs48"));
    controller.applyFontSize(14);
    EXPECT_EQ(describe(lastStored()), "Title line[]");
    // RTF sizes are in half points: 48 stands for the heading's 24 points and 28 for the body's
    // 14.
    EXPECT_TRUE(rtfOf(lastStored()).contains("\\fs28"));
    EXPECT_FALSE(rtfOf(lastStored()).contains("\\fs48"));

    load({{"one two three four"}});
    select(4, 13);
    controller.toggleBulletedList();
    // Positions 4 to 13 are "two three". The marker, a bullet and a space, takes their place, and
    // the space that stood before "four" stays, which explains the two spaces in the result.
    EXPECT_EQ(SceneText::plainText(lastStored()), QString::fromUtf8("one \u2022  four"));
    load({{"x"}});
    select(0, 0);
    controller.toggleNumberedList();
    controller.toggleNumberedList();
    EXPECT_EQ(SceneText::plainText(lastStored()), "1. 1. x");

    // Only the paragraph the caret is in, and it stays so through a save and a reload.
    load({{"First\nSecond\nThird"}});
    // "First" and its break take up 6 characters, so position 8 is inside "Second".
    select(8, 8);
    controller.align(Qt::AlignHCenter);
    ASSERT_EQ(spy.size(), 1);
    RichTextEditor reloaded(nullptr);
    reloaded.setStoredText(lastStored());
    // Loaded into a second editor, so the alignment must have come through the stored text and
    // can't be left over from the first one.
    EXPECT_EQ(describe(*reloaded.textView()->document()), "First[]|^Second[]|Third[]");
}

// A family applies to the whole text whatever is selected: only "word" is selected here, yet all
// runs change. Bold has to survive, which is why the text still has four runs: "One ", "word", "
// here" and "next".
TEST_F(Controller, AFontFamilyGoesToTheWholeTextAsALoadWouldGiveIt) {
    load({{"One "}, {"word", boldFormat()}, {" here\nnext"}});
    select(4, 8);
    controller.applyFontFamily("Palatino");
    ASSERT_EQ(spy.size(), 1);
    const std::unique_ptr<QTextDocument> saved = SceneText::toDocument(lastStored());
    EXPECT_EQ(runFamilies(*saved), QStringList({"Palatino", "Palatino", "Palatino", "Palatino"}));
    const QByteArray rtf = rtfOf(lastStored());
    // Takes the part from the start of the font table to the first closing brace in the RTF. The
    // old family must be gone from it, not just unused by the runs.
    const QByteArray table = rtf.mid(rtf.indexOf("{\\fonttbl"), rtf.indexOf('}') - rtf.indexOf("{\\fonttbl"));
    EXPECT_TRUE(table.contains("Palatino")) << table.constData();
    EXPECT_FALSE(table.contains("Georgia")) << table.constData();
    EXPECT_EQ(document()->defaultFont().family(), "Palatino");

    // "System" is a family of the fonts table: runs take it by name, exactly as a load does.
    controller.applyFontFamily("System");
    UserDefaults::standard().set("editorFontFamily", QStringLiteral("System"));
    RichTextEditor loaded(nullptr);
    loaded.setStoredText(stored({{"One word here\nnext"}}));
    // The second editor reads "System" from the preference when it loads. Changing the family in
    // an open scene and opening a scene with that family set must give the same result.
    EXPECT_EQ(runFamilies(*document()).value(0), runFamilies(*loaded.textView()->document()).value(0));
    EXPECT_EQ(runFamilies(*document()).value(0), "System");

    // A family nobody knows changes nothing and tells nothing.
    spy.clear();
    controller.applyFontFamily("No Such Family Anywhere");
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(runFamilies(*document()).value(0), "System");
}

// Each operation may consist of several changes inside the document, but for the writer it is one
// step: a single undo brings back both the look and the families, and the reverted text is
// answered too, so the stored copy follows the undo.
TEST_F(Controller, OneUndoRevertsEachOperationAndTheRevertedTextIsAnswered) {
    const std::function<void(RichTextController&)> operations[] = {
        &RichTextController::toggleBold,
        &RichTextController::toggleItalic,
        &RichTextController::toggleUnderline,
        &RichTextController::toggleStrikethrough,
        [](RichTextController& c) { c.heading(2); },
        [](RichTextController& c) { c.align(Qt::AlignRight); },
        [](RichTextController& c) { c.applyFontFamily("Avenir"); },
        &RichTextController::toggleBulletedList,
    };
    int index = 0;
    for (const auto& operation : operations) {
        load({{"ab", boldFormat()}, {"cd\nef"}});
        const QString before = describe(*document());
        const QStringList families = runFamilies(*document());
        // Runs from the "b" across the paragraph break to the start of "ef", so the operations
        // meet two formats and two paragraphs.
        select(1, 5);
        operation(controller);
        ASSERT_EQ(spy.size(), 1) << index;
        // First proves that the operation did something; otherwise the undo check would pass
        // trivially. Families are added because describe() doesn't show them.
        EXPECT_NE(describe(lastStored()) + runFamilies(*document()).join(','), before + families.join(','))
            << index;
        view()->undo();
        // One answer for the operation and one for its undo.
        ASSERT_EQ(spy.size(), 2) << index;
        EXPECT_EQ(describe(lastStored()), before) << index;
        EXPECT_EQ(runFamilies(*document()), families) << index;
        ++index;
    }
}

// Comment marks are extra selections of the view and a jump only moves the cursor. Neither may
// reach the document, so at the end there is no answer and nothing to undo.
TEST_F(Controller, CommentMarksAndJumpsAreDrawnNeverStored) {
    load({{"Hello world"}});  // 11 characters
    // Ranges are a start and a length; the first list is open comments, the second resolved ones.
    // Open 0 to 5 is cut to 0 to 3 because resolved 3 to 8 covers the rest, open 4 to 6 vanishes
    // under it, and open 8 to 18 runs past the 11 characters and is skipped.
    controller.applyCommentHighlights({{0, 5}, {8, 10}, {4, 2}}, {{3, 5}, {6, 5}});
    QStringList drawn;
    for (const QTextEdit::ExtraSelection& mark : view()->extraSelections())
        drawn << QStringLiteral("%1-%2 %3")
                     .arg(mark.cursor.selectionStart())
                     .arg(mark.cursor.selectionEnd())
                     .arg(mark.format.background().color().alphaF(), 0, 'f', 2);
    // The resolved colour alone where both lie; past the end skipped; ending at the end drawn.
    EXPECT_EQ(drawn, QStringList({"0-3 0.22", "3-8 0.12", "6-11 0.12"}));

    struct Jump {
        TextRange range;
        int from, to;  // -1: nothing selected
    };
    // Unlike a mark, a jump that runs too far is shortened: 9 with length 10 selects 9 to 11. One
    // that starts at or behind the end selects nothing.
    for (const Jump& j : {Jump{{14, 2}, -1, -1}, Jump{{11, 0}, -1, -1}, Jump{{9, 10}, 9, 11}}) {
        // Puts a bare caret at the start again, so a selection left by the previous jump can't
        // pass for the result of this one.
        select(0, 0);
        controller.scrollToAndSelect(j.range);
        const QTextCursor cursor = view()->textCursor();
        EXPECT_EQ(cursor.hasSelection() ? cursor.selectionStart() : -1, j.from) << j.range.location;
        EXPECT_EQ(cursor.hasSelection() ? cursor.selectionEnd() : -1, j.to) << j.range.location;
    }
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(document()->isUndoAvailable());
    ASSERT_TRUE(controller.selectedPlainRange());
    EXPECT_EQ(controller.selectedPlainRange()->text, "ld");
}

TEST_F(Controller, SpellingMarksAreLayoutOnly) {
    SpellChecker english({QStringLiteral("/usr/share/hunspell")},
                         QLocale(QLocale::English, QLocale::UnitedStates));
    if (!english.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    controller.setSpellChecker(&english);
    load({{"teh cat"}});
    auto marked = [&] { return wavyWords(document()->firstBlock()); };
    controller.applySpellCheck(true);
    EXPECT_EQ(marked(), QStringList({"teh"}));
    EXPECT_TRUE(controller.isSpellCheckOn());
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(document()->isUndoAvailable());
    EXPECT_FALSE(rtfOf(SceneText::encode(*document())).contains("\\ul"));
    // Typing keeps marking; the stored text never carries a mark.
    QTest::keyClicks(view(), "Smoe ");
    // The caret is at the start after a load, so the typed word comes before "teh" in the list.
    EXPECT_EQ(marked(), QStringList({"Smoe", "teh"}));
    EXPECT_FALSE(rtfOf(lastStored()).contains("\\ul"));
    const qsizetype answered = spy.size();
    controller.applySpellCheck(false);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(spy.size(), answered);

    // Without a dictionary the switch does nothing.
    QTemporaryDir empty;
    // Points at an empty folder, so this checker can't find a dictionary whatever is installed on
    // the machine.
    SpellChecker none({empty.path()});
    controller.setSpellChecker(&none);
    EXPECT_FALSE(controller.isSpellCheckAvailable());
    controller.applySpellCheck(true);
    EXPECT_FALSE(controller.isSpellCheckOn());
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_EQ(RichTextController::noDictionaryNotice(), "No spelling dictionary installed");
}

// The menu of a marked word: suggestions that replace it in one undo step, "Ignore Spelling" and
// "Add to Dictionary", which unmark it; a name of the cast is no misspelling at all.
TEST_F(Controller, TheMenuOfAMarkedWordOffersSuggestionsIgnoreAndAdd) {
    SpellChecker english({QStringLiteral("/usr/share/hunspell")},
                         QLocale(QLocale::English, QLocale::UnitedStates));
    if (!english.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    controller.setSpellChecker(&english);
    load({{"teh cat met Zorvath and Qwibble by Elsmorne"}});
    controller.applySpellCheck(true);
    // The name is given as a whole phrase but works word by word: "Zorvath" alone is accepted in
    // the text. That leaves "teh" and "Qwibble" as the marked words.
    controller.setKnownNames({QStringLiteral("Zorvath the Grey"), QStringLiteral("Elsmorne")});
    auto marked = [&] { return wavyWords(document()->firstBlock()); };
    EXPECT_EQ(marked(), QStringList({"teh", "Qwibble"}));
    // Builds the context menu for a text position by finding where the caret would be drawn there
    // and asking one pixel to its right. The caller owns the menu, and its actions die with it.
    const auto menuAt = [&](int position) {
        const QRect caret = view()->cursorRect([&] {
            QTextCursor c(document());
            c.setPosition(position);
            return c;
        }());
        return std::unique_ptr<QMenu>(editor->makeContextMenu(caret.center() + QPoint(1, 0)));
    };
    const auto entry = [](QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QString::fromLatin1(name));
    };

    // A correct word gets the standard menu only.
    EXPECT_FALSE(entry(*menuAt(5), "ignoreSpelling"));
    std::unique_ptr<QMenu> menu = menuAt(1);
    QAction* guess = entry(*menu, "spellingSuggestion");
    ASSERT_TRUE(guess);
    EXPECT_EQ(menu->actions().first(), guess);
    EXPECT_EQ(guess->text(), "the");
    guess->trigger();
    EXPECT_EQ(document()->firstBlock().text().left(7), "the cat");
    EXPECT_EQ(SceneText::plainText(lastStored()).left(7), "the cat");
    // A single undo has to bring the misspelling back, so replacing the word is one step and not a
    // deletion followed by an insertion.
    document()->undo();
    EXPECT_EQ(document()->firstBlock().text().left(7), "teh cat");
    guess->trigger();

    // Two characters into the word, so the point lies clearly inside it and not on its edge.
    const int qwibble = int(document()->firstBlock().text().indexOf("Qwibble")) + 2;
    // The temporary menu lives until the end of this statement, which is long enough for its
    // action to be triggered.
    entry(*menuAt(qwibble), "ignoreSpelling")->trigger();
    EXPECT_TRUE(marked().isEmpty());
    // Ignoring a word unmarks it without writing the personal word list; only adding it, below,
    // creates the file.
    EXPECT_FALSE(QFile::exists(SpellChecker::personalWordsFile()));

    view()->moveCursor(QTextCursor::End);
    QTest::keyClicks(view(), " Flimbrel");
    const int flimbrel = int(document()->firstBlock().text().indexOf("Flimbrel")) + 2;
    EXPECT_EQ(marked(), QStringList({"Flimbrel"}));
    entry(*menuAt(flimbrel), "addToDictionary")->trigger();
    EXPECT_TRUE(marked().isEmpty());
    QFile list(SpellChecker::personalWordsFile());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "Flimbrel\n");
}

// In a long text the visible part is checked at once and the rest in an idle pass that runs from
// the event loop. The misspelled first and last lines show which of the two has been at work.
TEST_F(Controller, SpellingMarksThePartShownAtOnceAndTheRestWhileIdle) {
    SpellChecker english({QStringLiteral("/usr/share/hunspell")},
                         QLocale(QLocale::English, QLocale::UnitedStates));
    if (!english.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    controller.setSpellChecker(&english);
    // Far more text than a window shows, a misspelling at its start and one at its end.
    QString text = QStringLiteral("teh start");
    // Built relative to kAhead, so the last line stays out of reach of the immediate check even if
    // that constant changes.
    while (text.size() < 3 * SpellingMarks::kAhead)
        text += QStringLiteral("\nThe river ran past the quiet mill.");
    text += QStringLiteral("\nwrold end");
    load({{text}});
    controller.applySpellCheck(true);
    const QTextBlock last = document()->lastBlock();
    EXPECT_EQ(wavyWords(document()->firstBlock()), QStringList({"teh"}));
    EXPECT_TRUE(wavyWords(last).isEmpty());
    // Makes sure work is still waiting; without it the rest of the test would show nothing about
    // the idle pass.
    ASSERT_TRUE(controller.spellingMarks()->isPending());

    // A paragraph typed in is checked at once, wherever the idle pass is.
    const QTextBlock typedIn = last.previous();
    select(typedIn.position(), typedIn.position());
    QTest::keyClicks(view(), "Smoe ");
    EXPECT_EQ(wavyWords(typedIn), QStringList({"Smoe"}));
    // The typed paragraph is next to the last one, which must stay unmarked: typing checks its own
    // paragraph and doesn't finish the whole pass early.
    EXPECT_TRUE(wavyWords(last).isEmpty());

    const qsizetype answered = spy.size();
    while (controller.spellingMarks()->isPending()) QCoreApplication::processEvents();
    EXPECT_EQ(wavyWords(last), QStringList({"wrold"}));
    EXPECT_EQ(wavyWords(typedIn), QStringList({"Smoe"}));
    // Marks are no edit.
    EXPECT_EQ(spy.size(), answered);
}

// Another scene opened with spelling on: laid out at the view's width, the part shown marked at
// once and the rest while idle, as the first one was.
TEST_F(Controller, ASceneOpenedWhileSpellingIsOnIsMarkedAsTheFirstOne) {
    SpellChecker english({QStringLiteral("/usr/share/hunspell")},
                         QLocale(QLocale::English, QLocale::UnitedStates));
    if (!english.isAvailable()) GTEST_SKIP() << "no en_US dictionary installed";
    controller.setSpellChecker(&english);
    // Switched on before any text is loaded, so the marks in both scenes must come from opening
    // them and not from the switch.
    controller.applySpellCheck(true);
    // The filler sentences are much longer than a line at this width, which the check for wrapping
    // below relies on.
    const auto longText = [](const QString& first, const QString& last) -> QString {
        QString text = first;
        while (text.size() < 3 * SpellingMarks::kAhead)
            text += QStringLiteral(
                "\nThe river ran past the quiet mill, under the old stone bridge, through the "
                "meadows where the cattle stood, and on at last to the grey and distant sea.");
        return text + u'\n' + last;
    };
    load({{longText("teh start", "wrold end")}});
    while (controller.spellingMarks()->isPending()) QCoreApplication::processEvents();

    // Uses different misspellings from the first scene, so marks left over from that one can't
    // satisfy the checks.
    load({{longText("Smoe start", "qiet end")}});
    const QTextBlock first = document()->firstBlock();
    EXPECT_EQ(wavyWords(first), QStringList({"Smoe"}));
    EXPECT_TRUE(wavyWords(document()->lastBlock()).isEmpty());
    EXPECT_EQ(document()->pageSize().width(), view()->viewport()->width());
    EXPECT_GT(first.next().layout()->lineCount(), 1) << "wrapped at the view's width";
    while (controller.spellingMarks()->isPending()) QCoreApplication::processEvents();
    EXPECT_EQ(wavyWords(document()->lastBlock()), QStringList({"qiet"}));
    EXPECT_TRUE(spy.isEmpty());
}

// Two states in which a command has nothing it may work on: stored text that couldn't be decoded,
// and an editor that is already gone. In the first, formatting must not turn the empty document
// into an edit, since an answer would carry that emptiness as the scene's text.
TEST_F(Controller, AnUnreadableTextIsNeverFormattedAndNoCommandOutlivesTheEditor) {
    editor->setStoredText(QStringLiteral("RTF_BASE64:not base64!"));
    ASSERT_TRUE(editor->isUnreadable());
    controller.toggleBold();
    controller.align(Qt::AlignHCenter);
    controller.applyFontFamily("Palatino");
    controller.toggleBulletedList();
    EXPECT_TRUE(document()->isEmpty());
    EXPECT_FALSE(document()->isUndoAvailable());
    EXPECT_TRUE(spy.isEmpty());

    load({{"Some text"}});
    select(0, 4);
    // Destroys the editor while the controller still exists. From here on each command must notice
    // that its editor is gone and return; reaching the end without a crash is the main result.
    editor.reset();
    controller.toggleBold();
    controller.toggleItalic();
    controller.toggleUnderline();
    controller.toggleStrikethrough();
    controller.align(Qt::AlignHCenter);
    controller.heading(1);
    controller.applyFontSize(12);
    controller.applyFontFamily("Palatino");
    controller.toggleBulletedList();
    controller.toggleNumberedList();
    controller.applySpellCheck(true);
    controller.applyCommentHighlights({{0, 2}}, {{1, 2}});
    controller.scrollToAndSelect({0, 2});
    // With no editor there is no selection, so the optional comes back empty.
    EXPECT_FALSE(controller.selectedPlainRange());
}

}  // namespace
