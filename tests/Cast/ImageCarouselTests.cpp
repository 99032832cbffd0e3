/*
 * Drives the Markdown edit helpers, the text editor, the picture carousel and the full-screen
 * viewer with synthetic keys and clicks, then reads back text, selection and emitted signals. The
 * pure functions run from tables of inputs and results, while the widgets are found by object name
 * and clicked as a user would. Pictures arrive through one shared cache, so a test that depends on
 * a picture being loaded or missing has to paint the view, wait for the cache and let events run
 * before it looks. The viewer tests need a real active window, since they check which widget
 * receives a key.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <climits>

#include "Cast/StoredPicture.h"
#include "Support/TestSupport.h"
#include "Views/Cast/MarkdownTextEditor.h"
#include "Views/Components/CircleSymbolButton.h"
#include "Views/Components/FullscreenImageOverlay.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureView.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/Fonts.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Waits for every picture asked for so far, then lets views repaint.
void settlePictures(QWidget* view) {
    // Rendering comes first so that the view's pictures have had their chance to ask the cache;
    // waiting before that could find it idle with nothing requested.
    view->grab();
    // A failed ASSERT leaves only this helper: the test is marked failed, but the caller carries
    // on with its next line.
    ASSERT_TRUE(PortraitCache::shared().waitForIdle());
    drainEvents();
}

// A missing child and a hidden one both give false, so a table can say "not shown" without caring
// whether the widget was ever built. Asking relative to the parent keeps the answer independent of
// whether the parent itself is on screen.
bool shown(const QWidget* parent, const char* name) {
    const auto* w = parent->findChild<QWidget*>(QString::fromUtf8(name));
    return w && w->isVisibleTo(const_cast<QWidget*>(parent));
}

}  // namespace

TEST(MarkdownToolbar, WrapsAndPrefixesOrAppendsWhenTheSelectionIsStale) {
    // This string is three UTF-16 units long, because the emoji takes a surrogate pair. Offset 1
    // falls between the two halves and counts as stale: the marks go to the end, and the caret
    // lands at 3 + 2 = 5.
    const QString smile = QString::fromUtf8("😀x");
    // A wrap moves the selection by the marker's length and keeps its size: {6, 5} with "**"
    // becomes {8, 5}. A prefix goes on the line where the selection starts, even when it spans
    // several. A range that does not fit the text is not clamped but appended to: {1, 5} on "ab"
    // gives "ab**" with the caret at 2 + 1 = 3. An appended line gets a line feed first unless the
    // text is empty or already ends in one.
    const struct {
        const char* what;
        bool wraps;
        QString text;
        TextRange range;
        QString marker;
        MarkdownEdit expected;
    } cases[] = {
        {"bold a word", true, "hello world", {6, 5}, "**", {"hello **world**", {8, 5}}},
        {"italic at a caret", true, "hello", {3, 0}, "*", {"hel**lo", {4, 0}}},
        {"bullet on the third line", false, "a\nb\ncd", {5, 0}, "- ", {"a\nb\n- cd", {7, 0}}},
        {"bullet on the first of three lines", false, "a\nbb\nc\nd", {2, 5}, "- ", {"a\n- bb\nc\nd", {4, 5}}},
        {"bullet on empty text", false, "", {0, 0}, "- ", {"- ", {2, 0}}},
        {"stale bold", true, "abc", {100, 0}, "**", {"abc****", {5, 0}}},
        {"stale numbered", false, "abc", {100, 0}, "1. ", {"abc\n1. ", {7, 0}}},
        {"stale numbered after a line feed", false, "abc\n", {100, 0}, "1. ", {"abc\n1. ", {7, 0}}},
        {"not-found marker", true, "ab", {INT_MAX, 0}, "~~", {"ab~~~~", {4, 0}}},
        {"end past the text", true, "ab", {1, 5}, "*", {"ab**", {3, 0}}},
        {"inside an emoji", true, smile, {1, 0}, "**", {smile + "****", {5, 0}}},
        {"bullet inside an emoji", false, smile, {1, 0}, "- ", {smile + "\n- ", {6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MarkdownEdit got =
            c.wraps ? wrapSelection(c.text, c.range, c.marker) : prependLine(c.text, c.range, c.marker);
        // Text and range are checked apart, since correct text with a misplaced caret would send
        // the next keystroke to the wrong spot.
        EXPECT_EQ(got.text, c.expected.text);
        EXPECT_EQ(got.range.location, c.expected.range.location);
        EXPECT_EQ(got.range.length, c.expected.range.length);
    }
}

TEST(MarkdownTextEditorTest, FollowsItsOwnerWithoutEchoAndKeepsTyping) {
    MarkdownTextEditor editor(QStringLiteral("hello"));
    editor.resize(300, 200);
    editor.show();
    QSignalSpy texts(&editor, &MarkdownTextEditor::textEdited);
    QSignalSpy selections(&editor, &MarkdownTextEditor::selectionEdited);
    // The expected family comes from the same lookup as the editor's would, not from the literal
    // name, so the check follows whatever installedFamily answers here.
    EXPECT_EQ(editor.font().family(), Fonts::installedFamily(QStringLiteral("Georgia")));
    EXPECT_EQ(editor.font().pixelSize(), 14);

    // The owner's values are shown without coming back.
    editor.setText(QStringLiteral("hello"));
    // Ranges from the owner are clamped to the five characters: INT_MAX becomes the end, and {1,
    // 100} keeps the 5 - 1 = 4 characters that exist.
    editor.setSelectedRange({INT_MAX, 0});
    EXPECT_EQ(editor.selectedRange(), (TextRange{5, 0}));
    editor.setSelectedRange({1, 100});
    EXPECT_EQ(editor.selectedRange(), (TextRange{1, 4}));
    // Values set by the owner emit neither signal. If they did, owner and editor could keep
    // answering each other.
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(selections.isEmpty());

    // Typing: text then caret go out; the owner's echo changes nothing, and the keystroke undoes.
    editor.setSelectedRange({5, 0});
    // Unlike setText, a real key press has to be reported: one textEdited carrying the whole new
    // text.
    QTest::keyClick(&editor, Qt::Key_Exclam, Qt::ShiftModifier);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), "hello!");
    EXPECT_EQ(editor.selectedRange(), (TextRange{6, 0}));
    editor.setText(QStringLiteral("hello!"));
    editor.setSelectedRange({6, 0});
    EXPECT_EQ(editor.selectedRange(), (TextRange{6, 0}));
    // Qt's own setPlainText clears the undo history, so setting equal text has to leave the
    // document alone for the keystroke to stay undoable.
    EXPECT_TRUE(editor.document()->isUndoAvailable());
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.toRawText(), "hello");

    // A toolbar's new text and selection show together, undoably.
    editor.setText(QStringLiteral("hello **world**\nline two"));
    // The word starts at 6 and the two asterisks before it push it to 8. The text must be set
    // before the range, which would otherwise be clamped to the old, shorter text.
    editor.setSelectedRange({8, 5});
    EXPECT_EQ(editor.textCursor().selectedText(), "world");
    // One undo takes back the whole replacement, so an edit made by the toolbar behaves like a
    // typed one.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.toRawText(), "hello");

    // Raw text: line breaks as "\n", no-break spaces kept; canonically equal text is not replaced.
    const QString nbsp = QStringLiteral("a\u00A0b\nc");
    // Qt's toPlainText turns a no-break space into an ordinary one, which is why the comparison
    // goes through toRawText.
    editor.setText(nbsp);
    EXPECT_EQ(editor.toRawText(), nbsp);
    // The decomposed letter is two units long and the composed one a single unit. Replacing one by
    // the other would change the stored spelling and move the caret, so text that is canonically
    // equal leaves both as they are.
    editor.setText(QStringLiteral("e\u0301"));
    editor.setSelectedRange({1, 0});
    editor.setText(QStringLiteral("\u00E9"));
    EXPECT_EQ(editor.toRawText(), QStringLiteral("e\u0301"));
    EXPECT_EQ(editor.selectedRange(), (TextRange{1, 0}));
    // Shift+Return makes a plain new line; typed quotes and dashes stay as typed.
    editor.setText(QString());
    QTest::keyClicks(&editor, QStringLiteral("\"a\"--"));
    // Qt enters a line separator (U+2028) for Shift+Return by default; here the text has to read
    // back as "\n".
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.toRawText(), "\"a\"--\n");
}

// Rich text pasted into the Markdown source keeps its emphasis and lists in the toolbar's own marks;
// a paste that brings no such formatting arrives as its text, and HTML alone as its words.
TEST(MarkdownTextEditorTest, RichPastesKeepTheirEmphasisAndListsAsMarkdown) {
    // Formatting decides which clipboard format wins. With emphasis or lists in the HTML, the
    // marks are built from it; without them the plain text is taken, which keeps the double space
    // that HTML would collapse and turns "\r\n" into "\n". In "<b>old </b>" the trailing space
    // moves outside the marks, because Markdown does not close emphasis after a space.
    const struct {
        const char* what;
        const char* html;
        const char* text;  // none: the clipboard holds the HTML alone
        const char* shown;
    } cases[] = {
        {"a web page",
         "<p>The <b>old </b><i>mill</i> and <s>ruin</s>, "
         "<b><i>both</i></b></p><ul><li>tar</li><li>salt</li></ul>"
         "<ol><li>first</li><li>second</li></ol>",
         "The old mill and ruin, both\ntar\nsalt\nfirst\nsecond",
         "The **old** *mill* and ~~ruin~~, ***both***\n- tar\n- salt\n1. first\n2. second"},
        {"HTML alone", "<p><span style='font-weight:700'>Salt</span> road</p>", nullptr, "**Salt** road"},
        {"no formatting", "<p>two spaces</p>", "two  spaces\r\nkept", "two  spaces\nkept"},
        {"plain HTML alone", "<p>Salt&nbsp;road</p>", nullptr, "Salt road"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MarkdownTextEditor editor;
        editor.show();
        editor.setFocus();
        // The clipboard takes ownership of the data, so it is allocated for each case and not
        // deleted here.
        auto* data = new QMimeData;
        data->setHtml(QString::fromUtf8(c.html));
        if (c.text) data->setText(QString::fromUtf8(c.text));
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keySequence(&editor, QKeySequence::Paste);
        EXPECT_EQ(editor.toRawText(), QString::fromUtf8(c.shown));
    }
    // The clipboard outlives the test, so it is emptied for those that follow.
    QGuiApplication::clipboard()->clear();
}

// The step is a modulo that stays non-negative: 7 + 1 = 8 gives 2 of 3, and -4 + 1 = -3 gives 0.
// With a count of 0 there is nothing to divide by, and the selection comes back unchanged.
TEST(CarouselStep, WrapsAtBothEnds) {
    const struct {
        int selection, offset, count, expected;
    } cases[] = {{2, 1, 3, 0}, {0, -1, 3, 2}, {7, 1, 3, 2}, {-4, 1, 3, 0}, {1, 1, 0, 1}, {0, 1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(stepSelection(c.selection, c.offset, c.count), c.expected)
            << c.selection << " " << c.offset << " " << c.count;
}

TEST(Carousel, ShowsWhatTheModeAndCountCallFor) {
    const QString a = storedPicture(QStringLiteral("a.png"));
    const struct {
        const char* what;
        QStringList images;
        bool editing;
        // Arrows need more than one picture; the strip also appears while editing. The empty state
        // depends on the count alone, and its add button on editing too. The delete badge needs
        // editing and a picture to delete. The same name listed three times counts as three
        // pictures.
        bool arrows, strip, empty, addImage, badge;
    } cases[] = {
        {"none, reading", {}, false, false, false, true, false, false},
        {"none, editing", {}, true, false, true, true, true, false},
        {"one, reading", {a}, false, false, false, false, false, false},
        {"one, editing", {a}, true, false, true, false, false, true},
        {"three, reading", {a, a, a}, false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImageCarouselView carousel(c.images, 0, c.editing);
        carousel.resize(300, 200);
        carousel.show();
        EXPECT_EQ(shown(&carousel, "nextPicture"), c.arrows);
        EXPECT_EQ(shown(&carousel, "thumbnailStrip"), c.strip);
        EXPECT_EQ(shown(&carousel, "carouselEmpty"), c.empty);
        EXPECT_EQ(shown(&carousel, "addImage"), c.addImage);
        EXPECT_EQ(shown(&carousel, "addPicture"), c.editing);
        EXPECT_EQ(shown(&carousel, "deletePicture"), c.badge);
    }
}

TEST(Carousel, StepsSelectsAndDeletesThroughItsOwner) {
    const QStringList names{storedPicture(QStringLiteral("a.png")), storedPicture(QStringLiteral("b.png")),
                            storedPicture(QStringLiteral("c.png"))};
    ImageCarouselView carousel(names, 2, true);
    carousel.resize(400, 200);
    carousel.show();
    // Three changes are expected: 2 steps forward to 0, back to 2, and the thumbnail picks 1.
    QSignalSpy selected(&carousel, &ImageCarouselView::selectionChanged);
    QTest::mouseClick(carousel.findChild<CircleSymbolButton*>(QStringLiteral("nextPicture")), Qt::LeftButton);
    EXPECT_EQ(carousel.selection(), 0);
    QTest::mouseClick(carousel.findChild<CircleSymbolButton*>(QStringLiteral("previousPicture")),
                      Qt::LeftButton);
    EXPECT_EQ(carousel.selection(), 2);
    QTest::mouseClick(carousel.thumbnails().at(1), Qt::LeftButton);
    EXPECT_EQ(carousel.selection(), 1);
    EXPECT_EQ(selected.size(), 3);
    EXPECT_EQ(carousel.picture()->name(), "b.png");

    // Only the selected thumbnail carries the badge; deleting the selected first leaves the last.
    QStringList asked;
    // The carousel only asks for a deletion. Its owner takes the name out of the list and hands
    // the shorter list back, which is what moves the selection.
    QObject::connect(&carousel, &ImageCarouselView::deleteRequested, [&](const QString& name) {
        asked.append(name);
        QStringList rest = carousel.images();
        rest.removeOne(name);
        carousel.setImages(rest);
    });
    carousel.setSelection(0);
    auto* badge = carousel.findChild<QWidget*>(QStringLiteral("deletePicture"));
    EXPECT_EQ(badge->parentWidget(), carousel.thumbnails().at(0));
    QTest::mouseClick(badge, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList{"a.png"});
    // Deleting index 0 of three wraps backwards to the last of the two left, index 1.
    EXPECT_EQ(carousel.selection(), 1);
    // The badge is looked up afresh after pending events have run, because a new list may have
    // rebuilt the thumbnails and the earlier pointer must not be reused.
    for (int left = 2; left > 0; --left) {
        drainEvents();
        QTest::mouseClick(carousel.findChild<QWidget*>(QStringLiteral("deletePicture")), Qt::LeftButton);
    }
    drainEvents();
    EXPECT_TRUE(carousel.images().isEmpty());
    EXPECT_EQ(carousel.selection(), 0);
    EXPECT_TRUE(shown(&carousel, "addImage"));
}

TEST(Carousel, AnUnreadablePictureShowsTheWarningAndAnswersNoClick) {
    // The first name has no stored file behind it, so its load fails; the second loads and shows
    // that clicks do work.
    ImageCarouselView carousel({QStringLiteral("gone.png"), storedPicture(QStringLiteral("a.png"))}, 0,
                               false);
    carousel.resize(300, 200);
    carousel.show();
    QSignalSpy clicked(&carousel, &ImageCarouselView::pictureClicked);
    settlePictures(&carousel);
    EXPECT_TRUE(carousel.picture()->isMissing());
    QTest::mouseClick(carousel.picture(), Qt::LeftButton);
    EXPECT_TRUE(clicked.isEmpty());
    carousel.advanceSelection(1);
    settlePictures(&carousel);
    EXPECT_TRUE(carousel.picture()->hasPicture());
    QTest::mouseClick(carousel.picture(), Qt::LeftButton);
    EXPECT_EQ(clicked.size(), 1);
    // A selection out of range shows nothing until a step brings it back.
    carousel.setSelection(9);
    EXPECT_TRUE(carousel.picture()->name().isEmpty());
    // 9 - 1 = 8, and 8 modulo the two pictures is 0.
    carousel.advanceSelection(-1);
    EXPECT_EQ(carousel.selection(), 0);
}

namespace {

// A window with a focused text field, as the overlay's keys would find it.
struct Window {
    // Keys reach the field only in an active window, hence the wait. It uses EXPECT because a
    // constructor cannot hold an ASSERT.
    Window() {
        auto* layout = new QVBoxLayout(&widget);
        field = new QLineEdit(&widget);
        layout->addWidget(field);
        // Stands for a window's own use of Escape, so a test can tell whether the overlay took the
        // key or let it through.
        escape = new QShortcut(QKeySequence(Qt::Key_Escape), &widget);
        widget.resize(900, 700);
        widget.show();
        widget.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget, 2000));
        field->setFocus();
    }
    QWidget widget;
    // The field and the shortcut are children of the widget, which deletes them.
    QLineEdit* field;
    QShortcut* escape;
};

}  // namespace

// Keys are sent to the focused field, not to the overlay, so the overlay has to catch them on
// their way. Hidden or deleted, it must let them through again.
TEST(FullscreenViewer, TakesEscapeAndArrowsOnlyWhileShown) {
    Window window;
    QSignalSpy windowEscapes(window.escape, &QShortcut::activated);
    // Allocated on the heap because the test deletes it while its window lives on.
    auto* overlay = new FullscreenImageOverlay({"a.png", "b.png", "c.png"}, 2, &window.widget);
    QSignalSpy closes(overlay, &FullscreenImageOverlay::closeRequested);
    overlay->show();
    EXPECT_EQ(overlay->geometry(), window.widget.rect());
    EXPECT_EQ(overlay->counterText(), "3 / 3");
    QTest::keyClick(window.field, Qt::Key_Right);
    EXPECT_EQ(overlay->counterText(), "1 / 3");
    QTest::keyClick(window.field, Qt::Key_Left);
    EXPECT_EQ(overlay->selection(), 2);
    // Keys the overlay has no use for still reach the field.
    QTest::keyClick(window.field, Qt::Key_A);
    EXPECT_EQ(window.field->text(), "a");

    // One Escape gives one close request, hides the overlay and does not set off the window's
    // shortcut as well.
    QTest::keyClick(window.field, Qt::Key_Escape);
    EXPECT_EQ(closes.size(), 1);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(windowEscapes.isEmpty());
    // With the overlay hidden the same key belongs to the window, and the count of close requests
    // stays at 1.
    QTest::keyClick(window.field, Qt::Key_Escape);
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(windowEscapes.size(), 1);
    QTest::keyClick(window.field, Qt::Key_Right);
    EXPECT_EQ(overlay->selection(), 2);

    // Follows the window's size; a click on the backdrop closes it.
    overlay->show();
    window.widget.resize(1000, 760);
    drainEvents();
    EXPECT_EQ(overlay->geometry(), window.widget.rect());
    // A point near the left edge, away from the centre, so the click falls on the backdrop.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 300));
    EXPECT_EQ(closes.size(), 2);

    // Deleted while shown: nothing is left listening.
    overlay->show();
    delete overlay;
    // Were the overlay still hooked into the keys, these presses would reach a deleted object.
    QTest::keyClick(window.field, Qt::Key_B);
    QTest::keyClick(window.field, Qt::Key_Escape);
    EXPECT_EQ(window.field->text(), "ab");
    EXPECT_EQ(windowEscapes.size(), 2);
}

TEST(FullscreenViewer, OnePictureHasNoArrowsOrCounterButStillTakesTheArrows) {
    Window window;
    // Declared after the window so that it is destroyed first. The other way round, the parent
    // widget would try to delete an object on the stack.
    FullscreenImageOverlay overlay({storedPicture(QStringLiteral("a.png"))}, 0, &window.widget);
    overlay.show();
    EXPECT_FALSE(shown(&overlay, "fullscreenNext"));
    EXPECT_FALSE(shown(&overlay, "fullscreenCounter"));
    window.field->setText(QStringLiteral("xy"));
    window.field->setCursorPosition(1);
    // With one picture the step ends where it began, yet the key is still consumed: the field's
    // caret stays at 1 instead of moving to 2.
    QTest::keyClick(window.field, Qt::Key_Right);
    EXPECT_EQ(window.field->cursorPosition(), 1);
    EXPECT_EQ(overlay.selection(), 0);
    settlePictures(&overlay);
    EXPECT_TRUE(overlay.picture()->hasPicture());
    QTest::mouseClick(overlay.findChild<QWidget*>(QStringLiteral("fullscreenClose")), Qt::LeftButton);
    EXPECT_FALSE(overlay.isVisible());
}
