#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "Editor/EditorText.h"
#include "Platform/SceneText.h"
#include "Platform/TextAttributes.h"
#include "Platform/UserDefaults.h"
#include "Support/QtPrinters.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SmartPunctuation.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using quillory::test::clearEditorPreferences;
using quillory::test::stored;
using quillory::test::TextRun;

namespace {

QTextCharFormat colored(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    return format;
}

// The characters a position of the document stands for, paragraph and line breaks as "\n" and
// no-break spaces as spaces, so that both plain-text conventions compare.
QString comparable(QString text) {
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
        if (c == QChar::Nbsp) c = u' ';
    }
    return text;
}

class Editor : public ::testing::Test {
  protected:
    Editor() {
        editor.resize(900, 600);
        editor.show();
    }
    HoverableTextView* view() { return editor.textView(); }
    QTextDocument* document() { return view()->document(); }
    QString lastStored() { return spy.isEmpty() ? QString() : spy.last().at(0).toString(); }
    // The format of the run holding the first occurrence of `text`.
    QTextCharFormat formatOf(const QTextDocument& d, const QString& text) {
        QTextCursor cursor = d.find(text);
        return cursor.charFormat();
    }

    struct Cleared {
        Cleared() { clearEditorPreferences(); }
    } cleared_;  // before the editor reads them
    RichTextEditor editor{nullptr};
    QSignalSpy spy{&editor, &RichTextEditor::storedTextEdited};
};

TEST_F(Editor, TypingAnswersTheStoredFormAndEchoesAndOutsideTextsAreTold) {
    editor.setStoredText(QString());
    QTest::keyClicks(view(), "Hello");
    ASSERT_FALSE(spy.isEmpty());
    const QString typed = lastStored();
    EXPECT_TRUE(typed.startsWith("RTF_BASE64:"));
    EXPECT_EQ(SceneText::plainText(typed), "Hello");

    // The owner's echo changes nothing: same document, same undo history.
    QTextDocument* before = document();
    editor.setStoredText(typed);
    EXPECT_EQ(document(), before);
    EXPECT_TRUE(document()->isUndoAvailable());
    EXPECT_EQ(document()->toPlainText(), "Hello");

    // A text from outside replaces the text and starts a fresh history, and is not answered.
    const int answers = int(spy.size());
    editor.setStoredText(stored({{"A restored version"}}));
    EXPECT_EQ(document()->toPlainText(), "A restored version");
    EXPECT_FALSE(document()->isUndoAvailable());
    EXPECT_EQ(spy.size(), answers);

    // The bound text given again after that load is an echo too.
    before = document();
    editor.setStoredText(stored({{"A restored version"}}));
    EXPECT_EQ(document(), before);
}

TEST_F(Editor, PlainModePassesTheStringThrough) {
    editor.setRichText(false);
    const QString markup = "# Title\n\n*RTF_BASE64:* stays";
    editor.setStoredText(markup);
    EXPECT_EQ(view()->toPlainText(), markup);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    view()->setTextCursor(end);
    QTest::keyClicks(view(), "!");
    EXPECT_EQ(lastStored(), markup + "!");
    // HTML copied without its text arrives as its words, from any road to the view's own paste.
    auto* mime = new QMimeData;
    mime->setHtml("<p>and <b>more</b></p>");
    QApplication::clipboard()->setMimeData(mime);
    view()->paste();
    EXPECT_EQ(lastStored(), markup + "!and more");
}

TEST_F(Editor, TypewriterScrollingBringsTheCaretLineToTheMiddle) {
    QStringList paragraphs;
    for (int i = 0; i < 80; ++i) paragraphs << QString("Paragraph %1 of the scene.").arg(i);
    editor.setStoredText(stored({{paragraphs.join('\n')}}));
    editor.setTypewriterModeEnabled(true);
    QTextCursor cursor(document()->findBlockByNumber(60));
    view()->setTextCursor(cursor);
    const auto centred = [&] {
        return std::abs(view()->cursorRect().center().y() - view()->viewport()->height() / 2) <= 6;
    };
    EXPECT_TRUE(QTest::qWaitFor(centred, 2000));
    // The first line can reach the middle too: the view reaches into the room above the text.
    view()->setTextCursor(QTextCursor(document()));
    EXPECT_TRUE(QTest::qWaitFor(centred, 2000));
    EXPECT_LT(view()->verticalScrollBar()->value(), 0);
}

TEST_F(Editor, ASelectionOutlivesALoadOnlyWhereItStillFits) {
    struct Case {
        int start, end;
        QString next;
        int wantStart, wantEnd;  // -1: the selection is dropped
    };
    const Case cases[] = {
        {2, 8, "abcde", 2, 5},     // crosses the new end: shortened
        {1, 3, "abcdefgh", 1, 3},  // fits: kept
        {7, 9, "abc", -1, -1},     // starts beyond the end: dropped
    };
    for (const Case& c : cases) {
        editor.setStoredText(stored({{"abcdefghij"}}));
        QTextCursor cursor(document());
        cursor.setPosition(c.start);
        cursor.setPosition(c.end, QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
        editor.setStoredText(stored({{c.next}}));
        const QTextCursor after = view()->textCursor();
        if (c.wantStart < 0) {
            EXPECT_FALSE(after.hasSelection()) << c.next.toStdString();
        } else {
            EXPECT_EQ(after.selectionStart(), c.wantStart) << c.next.toStdString();
            EXPECT_EQ(after.selectionEnd(), c.wantEnd) << c.next.toStdString();
        }
    }
}

TEST_F(Editor, InsetsCentreTheMeasureAndGiveTypewriterScrollingItsRoom) {
    struct MeasureCase {
        double maxMeasure, width, inset;
    };
    for (const MeasureCase& c : {MeasureCase{700, 600, 0}, MeasureCase{700, 900, 100}, MeasureCase{0, 900, 0},
                                 MeasureCase{-5, 900, 0}, MeasureCase{700, 700, 0}}) {
        EXPECT_EQ(measureInset(c.width, c.maxMeasure), c.inset) << c.maxMeasure << " in " << c.width;
    }
    EXPECT_EQ(typewriterInset(150), 100);
    EXPECT_EQ(typewriterInset(500), 250);
    // The caret line is centred; a target above the top stays at the top.
    EXPECT_EQ(typewriterScrollTarget(1000, 20, 250, 500), 1010);
    EXPECT_EQ(typewriterScrollTarget(0, 20, 100, 500), 0);

    // The widget applies them, and follows a preference change told through the view model.
    ASSERT_EQ(editor.width(), 900);
    EXPECT_EQ(view()->horizontalInset(), 100);
    UserDefaults::standard().set("editorMaxMeasure", 0.0);  // as Settings writes it
    EXPECT_EQ(view()->horizontalInset(), 0);

    editor.setTypewriterModeEnabled(true);
    EXPECT_EQ(view()->verticalScrollBar()->minimum(), -int(typewriterInset(view()->height())));
    editor.setTypewriterModeEnabled(false);
    EXPECT_EQ(view()->verticalScrollBar()->minimum(), 0);
}

// In a column narrower than the measure the text still keeps clear of the focus ring drawn inside the
// view's edge (two pixels and a gap of two): its wrapped lines start, and its long lines end, a few
// pixels inside it. A wide column keeps its centred measure.
TEST_F(Editor, NarrowColumnsKeepTheTextClearOfTheRing) {
    editor.resize(340, 400);
    editor.setStoredText(
        QStringLiteral("Wide wandering walls of words went west while weary wolves waited, "
                       "whispering whole weeks away without ever once wanting water."));
    QApplication::processEvents();
    const QImage written = view()->grab().toImage();
    editor.setStoredText(QString());
    QApplication::processEvents();
    const QImage blank = view()->grab().toImage();
    ASSERT_EQ(written.size(), blank.size());
    int left = written.width(), right = -1;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            if (written.pixel(x, y) != blank.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 7);
    EXPECT_LE(right, written.width() - 8);

    editor.resize(900, 400);
    QApplication::processEvents();
    EXPECT_EQ(view()->horizontalInset(), 100);
}

TEST_F(Editor, LoadingMarksAIColouredRunsAndStylesParagraphsWithoutTouchingAlignment) {
    // RTF keeps 8 bits a component: 56/255 is within 0.02 of 0.2, 57/255 is not.
    editor.setStoredText(stored({{"near ", colored(QColor::fromRgbF(0.21f, 0.49f, 0.86f))},
                                 {"edge ", colored(QColor(56, 128, 217))},
                                 {"off ", colored(QColor(57, 128, 217))},
                                 {"plain\nsecond"}},
                                /*centred=*/true));
    EXPECT_TRUE(formatOf(*document(), "near").boolProperty(TextAttributes::AIGenerated));
    EXPECT_TRUE(formatOf(*document(), "edge").boolProperty(TextAttributes::AIGenerated));
    EXPECT_FALSE(formatOf(*document(), "off").boolProperty(TextAttributes::AIGenerated));
    EXPECT_FALSE(formatOf(*document(), "plain").boolProperty(TextAttributes::AIGenerated));
    EXPECT_EQ(formatOf(*document(), "plain").fontFamilies().toStringList(), QStringList{"Georgia"});

    const QTextBlockFormat first = document()->begin().blockFormat();
    EXPECT_EQ(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 150);
        EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), 24);
        EXPECT_DOUBLE_EQ(block.blockFormat().bottomMargin(), 0);
    }

    // Centred text survives an edit, the store and a reopening.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    view()->setTextCursor(end);
    QTest::keyClicks(view(), "!");
    RichTextEditor reopened(nullptr);
    reopened.setStoredText(lastStored());
    const QTextBlock centred = reopened.textView()->document()->begin();
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(reopened.textView()->document()->toPlainText(), "near edge off plain\nsecond!");
}

TEST_F(Editor, TheForcedColourIsOnlyDrawnAndStoredColoursSurviveAnEdit) {
    const QColor ink = QColor::fromRgbF(0.925f, 0.875f, 0.785f);
    const QColor red = QColor(200, 30, 30);
    editor.setForcedTextColor(ink);
    editor.setStoredText(stored({{"AI words ", colored(TextAttributes::aiHighlightColor())},
                                 {"red words ", colored(red)},
                                 {"plain words"}}));
    // Drawn in ink (layout formats), while the document keeps its colours and no history.
    const QList<QTextLayout::FormatRange> drawn = document()->begin().layout()->formats();
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_EQ(drawn.first().format.foreground().color(), ink);
    EXPECT_EQ(formatOf(*document(), "red").foreground().color(), red);
    EXPECT_FALSE(document()->isUndoAvailable());
    // Display-only marks are not changes either.
    QTextEdit::ExtraSelection mark;
    mark.cursor = document()->find("red");
    mark.format.setBackground(Qt::yellow);
    editor.extraSelections().set(ExtraSelectionLayers::Layer::comments, {mark});
    EXPECT_TRUE(spy.isEmpty());

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    view()->setTextCursor(end);
    QTest::keyClicks(view(), "s");
    ASSERT_EQ(spy.size(), 1);

    auto reread = SceneText::toDocument(lastStored());
    ASSERT_TRUE(reread);
    const QTextCharFormat ai = formatOf(*reread, "AI");
    EXPECT_TRUE(ai.boolProperty(TextAttributes::AIGenerated));
    EXPECT_TRUE(TextAttributes::isAIHighlightColor(ai.foreground().color()));
    EXPECT_EQ(formatOf(*reread, "red").foreground().color(), red);
    EXPECT_FALSE(formatOf(*reread, "plain").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatOf(*reread, "red").hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_EQ(reread->toPlainText(), "AI words red words plain wordss");
}

TEST_F(Editor, DocumentPositionsAreTheOffsetsOfTheDecodedPlainText) {
    struct Case {
        const char* name;
        QList<TextRun> runs;
    };
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const Case cases[] = {
        {"decomposed accent", {{QString::fromUtf8("Cafe\u0301 noir")}}},
        {"emoji", {{QString::fromUtf8("a \U0001F600 b")}, {"bold", bold}}},
        {"no-break space", {{QString::fromUtf8("Mr.\u00A0Smith")}}},
        {"two paragraphs", {{"First.\nSecond "}, {"one.", bold}}},
        {"line break", {{QString::fromUtf8("one\u2028two")}}},
    };
    for (const Case& c : cases) {
        const QString text = stored(c.runs);
        editor.setStoredText(text);
        const QString plain = decodePlainText(text);
        QString characters;
        for (int i = 0; i < document()->characterCount() - 1; ++i) characters += document()->characterAt(i);
        EXPECT_EQ(comparable(characters), comparable(plain)) << c.name;
    }
}

TEST_F(Editor, PastingKeepsWordsAndStorableFormattingOnly) {
    editor.setStoredText(QString());
    auto* mime = new QMimeData;
    mime->setHtml(
        "<p style='text-align:center'>Before <b>bold</b> <img src='data:image/png;base64,iVBORw0KGgo='>"
        "<a href='https://example.com'>a link</a></p>"
        "<table><tr><td>cell one</td><td>cell two</td></tr></table>"
        "<ol><li>first item</li></ol>");
    mime->setText("fallback");
    QApplication::clipboard()->setMimeData(mime);
    view()->paste();
    ASSERT_FALSE(spy.isEmpty());

    auto reread = SceneText::toDocument(lastStored());
    ASSERT_TRUE(reread);
    const QString plain = reread->toPlainText();
    for (const char* word : {"Before", "bold", "a link", "cell one", "cell two", "1. first item"})
        EXPECT_TRUE(plain.contains(word)) << word << " in " << plain.toStdString();
    EXPECT_FALSE(plain.contains(QChar::ObjectReplacementCharacter));
    EXPECT_TRUE(formatOf(*reread, "bold").fontWeight() >= QFont::Bold);
    EXPECT_FALSE(formatOf(*reread, "a link").hasProperty(QTextFormat::TextUnderlineStyle));
    EXPECT_FALSE(formatOf(*reread, "a link").isAnchor());
    EXPECT_EQ(reread->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// A web page's bullets arrive as bullets, and its colours and uninstalled families stay behind: white
// text would vanish on the page, and a missing family's fallback lost the bold. A copy from a rich-text
// editor keeps them.
TEST_F(Editor, PastedWebPagesKeepBulletsAndEmphasisButNotTheirColoursOrMissingFonts) {
    const QString page = QStringLiteral(
        "<ul><li>disc item</li></ul><ul style='list-style-type:circle'><li>circle item</li></ul>"
        "<p><span style='color:#ffffff;background:#000000;font-family:\"No Such Family Qx\"'>white "
        "<b>strong</b></span></p>");
    struct Case {
        const char* mime;
        bool keepsColours;
    } cases[] = {{"text/html", false}, {"application/x-qt-richtext", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mime);
        editor.setStoredText(QString());
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(c.mime), page.toUtf8());
        QApplication::clipboard()->setMimeData(mime);
        view()->paste();
        const QString plain = document()->toPlainText();
        EXPECT_TRUE(plain.contains(QStringLiteral("\u2022 disc item"))) << plain.toStdString();
        EXPECT_TRUE(plain.contains(QStringLiteral("\u25E6 circle item"))) << plain.toStdString();
        EXPECT_FALSE(plain.contains(QStringLiteral(". disc item"))) << plain.toStdString();
        const QTextCharFormat white = formatOf(*document(), "white");
        EXPECT_EQ(white.hasProperty(QTextFormat::ForegroundBrush), c.keepsColours);
        EXPECT_EQ(white.hasProperty(QTextFormat::BackgroundBrush), c.keepsColours);
        EXPECT_EQ(white.fontFamilies().toStringList().contains(QStringLiteral("No Such Family Qx")),
                  c.keepsColours);
        EXPECT_GE(formatOf(*document(), "strong").fontWeight(), QFont::Bold);
    }
}

// Text pasted from another program takes the manuscript's body size, as typed text has it: a 30pt
// heading span or an 11pt word-processor paragraph would stay huge or small. Its emphasis stays.
TEST_F(Editor, PastedWebTextTakesTheBodySizeAndKeepsItsEmphasis) {
    editor.setStoredText(QString());
    QTest::keyClicks(view(), "typed ");
    auto* mime = new QMimeData;
    mime->setHtml(
        "<span style='font-size:30pt'>huge <b>loud</b></span> <span style='font-size:11pt'>small "
        "<i>soft</i></span><ul><li style='font-size:8pt'>listed</li></ul>");
    QApplication::clipboard()->setMimeData(mime);
    view()->paste();
    ASSERT_FALSE(spy.isEmpty());
    auto reread = SceneText::toDocument(lastStored());
    ASSERT_TRUE(reread);
    for (QTextDocument* shown : {document(), reread.get()}) {
        const QTextCharFormat typed = formatOf(*shown, "typed");
        for (const char* word : {"huge", "loud", "small", "soft", "listed"}) {
            SCOPED_TRACE(word);
            const QTextCharFormat pasted = formatOf(*shown, word);
            EXPECT_EQ(pasted.hasProperty(QTextFormat::FontPointSize),
                      typed.hasProperty(QTextFormat::FontPointSize));
            EXPECT_DOUBLE_EQ(pasted.fontPointSize(), typed.fontPointSize());
        }
        EXPECT_GE(formatOf(*shown, "loud").fontWeight(), QFont::Bold);
        EXPECT_TRUE(formatOf(*shown, "soft").fontItalic());
        EXPECT_TRUE(shown->toPlainText().contains(QStringLiteral("\u2022 listed")));
    }
}

// A web page's first three heading levels arrive at the sizes of the editor's own Heading 1 to 3,
// whatever size the page gave them; a lower heading is body text.
TEST_F(Editor, PastedWebHeadingsTakeTheEditorsHeadingSizes) {
    editor.setStoredText(QString());
    QTest::keyClicks(view(), "typed ");
    auto* mime = new QMimeData;
    mime->setHtml(
        "<h1>Part <span style='font-size:40pt'>One</span></h1><h2>Chapter</h2><h3>Scene</h3><h4>Aside</h4>"
        "<p>Prose</p>");
    QApplication::clipboard()->setMimeData(mime);
    view()->paste();
    auto reread = SceneText::toDocument(lastStored());
    ASSERT_TRUE(reread);
    const struct {
        const char* word;
        double points;  // 0: the body size, as typed text has it
    } cases[] = {{"Part", 24}, {"One", 24}, {"Chapter", 20}, {"Scene", 18}, {"Aside", 0}, {"Prose", 0}};
    for (QTextDocument* shown : {document(), reread.get()}) {
        const QTextCharFormat typed = formatOf(*shown, "typed");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.word);
            const QTextCharFormat pasted = formatOf(*shown, c.word);
            EXPECT_EQ(pasted.hasProperty(QTextFormat::FontPointSize),
                      c.points > 0 || typed.hasProperty(QTextFormat::FontPointSize));
            EXPECT_DOUBLE_EQ(pasted.fontPointSize(), c.points > 0 ? c.points : typed.fontPointSize());
        }
    }
}

// Paragraphs pasted from a web page take the spacing and indent of the prose they land in, as they will
// when the scene opens again: what the writer sees is what is stored.
TEST_F(Editor, PastedParagraphsTakeTheProseStyleOfTheEditor) {
    editor.setStoredText(stored({{"Before the paste\nAfter"}}));
    QTextCursor at(document());
    at.movePosition(QTextCursor::EndOfBlock);
    view()->setTextCursor(at);
    auto* mime = new QMimeData;
    mime->setHtml("<p style='margin:0'>one pasted</p><p style='text-indent:0'>two pasted</p>");
    QApplication::clipboard()->setMimeData(mime);
    view()->paste();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 150);
        EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), 24);
    }
    EXPECT_EQ(document()->toPlainText(), "Before the pasteone pasted\ntwo pasted\nAfter");
}

// Tab types the writer's tab; Ctrl+Tab and Ctrl+Shift+Tab leave the text, so a writer at the keyboard is
// never held in it.
TEST(EditorKeys, CtrlTabLeavesTheTextAndTabStaysInIt) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* text = new HoverableTextView;
    auto* after = new QLineEdit;
    column->addWidget(before);
    column->addWidget(text);
    column->addWidget(after);
    window.show();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\t"));
    EXPECT_EQ(window.focusWidget(), text);
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.focusWidget(), after);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), before);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("\t"));
}

// A double-click selects the word clicked in every script: Qt's own rule ran a Thai line or a Chinese
// sentence on as one word, past "。" and into the next Latin word.
TEST(EditorWords, ADoubleClickSelectsTheWordInEveryScript) {
    const struct {
        const char* text;
        const char* clicked;  // the letter double-clicked
        const char* selected;
    } cases[] = {
        {"王小明去了市场。王小明的朋友。José", "市", "王小明去了市场"},
        {"朋友。José", "友", "朋友"},
        {"มาลีไปตลาด แล้ว", "ต", "ตลาด"},
        {"มาลีไปตลาด แล้ว", "ล", "มาลี"},
        {"Cafe and tea", "n", "and"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HoverableTextView view;
        view.resize(600, 200);
        view.setPlainText(QString::fromUtf8(c.text));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QString text = view.toPlainText();
        QTextCursor at(view.document());
        at.setPosition(int(text.indexOf(QString::fromUtf8(c.clicked))));
        const QRect before = view.cursorRect(at);
        at.movePosition(QTextCursor::NextCharacter);
        const QRect after = view.cursorRect(at);
        // Just inside the letter's right edge: the nearest caret stands after it.
        const QPoint point((before.left() + 3 * after.left()) / 4, before.center().y());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(view.textCursor().selectedText(), QString::fromUtf8(c.selected));
    }
}

TEST_F(Editor, SmartPunctuationIsTypedInOneUndoStep) {
    struct Case {
        const char* typed;
        bool quotes, dashes;
        const char* want;
    };
    const Case cases[] = {
        {"\"Hi,\" she said", true, true, "\u201CHi,\u201D she said"},
        {"don't 'go'", true, true, "don\u2019t \u2018go\u2019"},
        {"(\"a\") [\"b\"]", true, true, "(\u201Ca\u201D) [\u201Cb\u201D]"},
        {"wait--\"no\"", true, true, "wait\u2014\u201Cno\u201D"},
        {"a---b", true, true, "a\u2014-b"},
        {"\"x\" a--b", false, true, "\"x\" a\u2014b"},
        {"\"x\" a--b", true, false, "\u201Cx\u201D a--b"},
        {"\"x\" a--b", false, false, "\"x\" a--b"},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().set("smartQuotesEnabled", c.quotes);
        UserDefaults::standard().set("smartDashesEnabled", c.dashes);
        editor.refreshPreferences();
        editor.setStoredText(QString::number(qHash(QString::fromUtf8(c.typed))));  // a fresh text each time
        editor.setStoredText(QString());
        QTest::keyClicks(view(), c.typed);
        EXPECT_EQ(document()->toPlainText(), QString::fromUtf8(c.want)) << c.typed;
        view()->undo();
        EXPECT_EQ(document()->toPlainText(), QString()) << c.typed;
    }
    // Typing over a selection replaces it; a quote after a paragraph break opens.
    UserDefaults::standard().set("smartQuotesEnabled", true);
    editor.refreshPreferences();
    editor.setStoredText(stored({{"one\ntwo"}}));
    QTextCursor cursor = document()->find("two");
    view()->setTextCursor(cursor);
    QTest::keyClicks(view(), "'x'");
    EXPECT_EQ(document()->toPlainText(), QString::fromUtf8("one\n\u2018x\u2019"));
}

class EditorInWorkspace : public quillory::test::Workspace {
  protected:
    EditorInWorkspace() { clearEditorPreferences(); }
};

TEST_F(EditorInWorkspace, AnUnreadableSceneIsShownReadOnlyWithTheNoticeAndNeverWrittenOver) {
    const Chapter c = chapter(manuscript("Book"), 1);
    Scene s = scene(c, 1);
    const QString notRtf =
        QString("RTF_BASE64:") + QString::fromLatin1(QByteArray("not rtf at all").toBase64());
    const QString rtfd =
        QString("RTF_BASE64:") + QString::fromLatin1(QByteArray("rtfd\0\0\0\1TXT.rtf", 16).toBase64());
    for (const QString& unreadable :
         {QString("RTF_BASE64:%%%%"), QString("RTF_BASE64:QUJD\nRA=="), notRtf, rtfd}) {
        s.content = unreadable;
        s = db.saveScene(s);

        RichTextEditor editor(&vm.editor());
        editor.resize(600, 400);
        editor.show();
        // The owner's binding: keep what the editor answers, store it when asked to flush.
        std::optional<QString> pending;
        QObject::connect(&editor, &RichTextEditor::storedTextEdited,
                         [&](const QString& text) { pending = text; });
        QObject::connect(&vm, &ContentViewModel::pendingSaveFlushRequested, &editor, [&] {
            if (pending) vm.saveSceneContent(*s.id, *pending);
        });

        editor.setStoredText(unreadable);
        EXPECT_TRUE(editor.isUnreadable()) << unreadable.toStdString();
        EXPECT_TRUE(editor.textView()->isReadOnly());
        auto* notice = editor.findChild<QLabel*>("unreadableNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(),
                  "This scene's text could not be read. It is shown read-only and will not be changed.");

        QTest::keyClicks(editor.textView(), "typed over");
        QApplication::clipboard()->setText("pasted over");
        editor.textView()->paste();
        EXPECT_EQ(editor.textView()->toPlainText(), QString());
        EXPECT_FALSE(pending);
        vm.flushPendingEditorSave();
        EXPECT_EQ(db.fetchScene(*s.id)->content, unreadable);

        // A readable text makes the editor usable again.
        editor.setStoredText("Readable");
        EXPECT_FALSE(editor.isUnreadable());
        EXPECT_FALSE(editor.textView()->isReadOnly());
        EXPECT_FALSE(notice->isVisible());
    }
}

TEST_F(EditorInWorkspace, OpenEditorsFollowThePreferenceFields) {
    RichTextEditor editor(&vm.editor());
    editor.resize(900, 600);
    editor.show();
    EXPECT_EQ(editor.textView()->horizontalInset(), 100);
    vm.setEditorMaxMeasure(500);
    EXPECT_EQ(editor.textView()->horizontalInset(), 200);
    vm.setSmartQuotesEnabled(false);
    QTest::keyClicks(editor.textView(), "\"a\"");
    EXPECT_EQ(editor.textView()->toPlainText(), "\"a\"");
    // Loaded text takes the family when it is loaded.
    vm.setEditorFontFamily("Palatino");
    editor.setStoredText(stored({{"words"}}));
    QTextCursor cursor = editor.textView()->document()->find("words");
    EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList(), QStringList{"Palatino"});
}

}  // namespace
