/*
 * Follows a chapter draft from the author's prompt through the server's answer into a scene's
 * stored text, and checks what the panel does on the way. Tests choose a chapter, usually a scene
 * too, and then call open(), as the view reads its blueprint when it is built. A draft that is
 * stored closes the panel it was asked from; one that fails or cannot be stored leaves the panel
 * open with the reason in the status line. Two tests leave that path: one compares the pixels of
 * typed text, the other tracks keyboard focus in a whole MainWindow.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "App/MainWindow.h"

#include "AIPanelFixture.h"
#include "Support/FitCheck.h"
#include "Support/HeldLibrary.h"
#include "Support/InkedRows.h"
#include "ViewModels/OutlineArea.h"
#include "Views/AI/AIDraftingView.h"
#include "Views/Style/Appearance.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A desktop that says nothing of its appearance.
class SilentDesktop : public SystemAppearance {
  public:
    std::optional<ColorScheme> colorScheme() override { return std::nullopt; }
};

// Selects only the book; chapter, scene and outline are left to the tests, because the state of
// the write button and the blueprint depend on them.
class DraftingView : public AIPanelTest {
  protected:
    DraftingView() { selectBook(); }

    // Opens the tool afresh: the blueprint is read when it is built.
    void open() {
        // Passing through the chat makes the panel build a new drafting view even if one was
        // already showing. A pointer to a widget of the old view should not be used after this.
        choose(Mode::chat);
        choose(Mode::draft);
    }
    AIDraftingView* view() const { return qobject_cast<AIDraftingView*>(panel->body()); }
    QPushButton* write() const { return find<QPushButton>("writeChapterButton"); }
    QString status() const { return find<QLabel>("draftStatusMessage")->text(); }
    void typePrompt(const QString& text) {
        QWidget* field = find<QWidget>("authorPrompt");
        // Two kinds of widget share the name "authorPrompt": a one-line field under a blueprint
        // and a larger text field when there is none. Text is set according to the kind found, so
        // tests need not know which one is up.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(text);
        else
            qobject_cast<QPlainTextEdit*>(field)->setPlainText(text);
        drainEvents();
    }
    // Stores a card linked to chapter one in the library. The model does not learn of it until
    // loadOutlineItems() is called.
    OutlineItem linkedCard(const QString& title, OutlineItemType type = OutlineItemType::scene) {
        OutlineItem item;
        item.manuscriptId = *book.id;
        item.title = title;
        item.type = type;
        item.linkedChapterId = one.id;
        return db.saveOutlineItem(item);
    }
    bool settled() {
        // A stored draft closes the panel, after which there may be no drafting view to ask, so a
        // missing view counts as settled.
        return QTest::qWaitFor([&] { return !view() || !view()->isDrafting(); }, 10000);
    }
};

}  // namespace

TEST_F(DraftingView, ShowsTheBlueprintOrAsksWhatHappens) {
    Internals::setSelectedChapter(model, one);
    const OutlineItem beat = linkedCard("Act turn", OutlineItemType::beat);
    // The child carries no chapter link of its own and belongs to chapter one only through its
    // parent, the beat. The blueprint is expected to list the child and not the beat.
    OutlineItem child;
    child.manuscriptId = *book.id;
    child.title = QStringLiteral("Under the beat");
    child.parentId = beat.id;
    db.saveOutlineItem(child);
    // The outline rows are saved but not yet loaded, so the view built here finds no blueprint and
    // offers the larger text field.
    open();
    EXPECT_TRUE(view()->blueprintScenes().isEmpty());
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(find<QWidget>("authorPrompt")));

    model.outline().loadOutlineItems();
    open();
    ASSERT_EQ(view()->blueprintScenes().size(), 1);
    EXPECT_EQ(view()->blueprintScenes().first().title, "Under the beat");
    EXPECT_EQ(panel->findChildren<QWidget*>("blueprintCard").size(), 1);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(find<QWidget>("authorPrompt")));
}

TEST_F(DraftingView, WriteChapterNeedsASceneAndABlueprintOrInstructions) {
    Internals::setSelectedChapter(model, one);
    // A scene is required in each case; beyond that, either a blueprint or instructions with more
    // than white space in them will do. The last row has both and is still refused, for want of a
    // scene.
    const struct {
        const char* name;
        bool blueprint;
        bool scene;
        QString prompt;
        bool enabled;
    } cases[] = {
        {"nothing to go on", false, true, "", false},
        {"only white space", false, true, " \n\t ", false},
        {"instructions", false, true, " x ", true},
        {"a blueprint, no instructions", true, true, "", true},
        {"no scene to receive it", true, false, "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Internals::setOutlineItems(model, {});
        if (c.blueprint) {
            linkedCard("Arrival");
            model.outline().loadOutlineItems();
        }
        Internals::setSelectedScene(model, c.scene ? std::optional<Scene>(tom) : std::nullopt);
        open();
        typePrompt(c.prompt);
        EXPECT_EQ(write()->isEnabled(), c.enabled);
        // Clears the stored cards as setOutlineItems() above clears the model's. Both are needed,
        // or the "Arrival" card of one case would come back with a later load.
        execute(QStringLiteral(R"(DELETE FROM "outline_items")"));
    }
}

TEST_F(DraftingView, TheDraftGoesIntoTheScenePressedForAndClosesThePanel) {
    Internals::setSelectedChapter(model, one);
    const Scene abc = sceneWithText(one, 3, QStringLiteral("abc"));
    selectScene(abc);
    open();
    typePrompt(QStringLiteral("  Darker.  "));
    reply(QStringLiteral("DRAFT"));
    // No events between the press and the change of scene: the reply cannot have come yet.
    QTest::mouseClick(write(), Qt::LeftButton);
    // While the draft runs, Cancel is off but the close button still works, so the writer can
    // leave without waiting.
    EXPECT_EQ(write()->text(), "Drafting...");
    EXPECT_FALSE(find<QPushButton>("cancelButton")->isEnabled());
    EXPECT_TRUE(find<QWidget>("draftCloseButton")->isEnabled());
    // Another scene is opened before the draft arrives.
    selectScene(tom);
    // The panel closing marks the end of the run; by then the draft has to be in the library.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.showAIPanel(); }, 10000));
    // The draft goes to the scene that was selected at the press, after a blank line, although
    // another one is selected by now.
    EXPECT_EQ(db.fetchScene(*abc.id)->content, "abc\n\nDRAFT");
    EXPECT_EQ(db.fetchScene(*tom.id)->content, tom.content);
    // The instructions are sent without the spaces typed around them, on a line of their own with
    // the "---" line right after.
    EXPECT_TRUE(sentPrompt().contains("\nDarker.\n---"));
}

TEST_F(DraftingView, ALateDraftIsStoredButLeavesAReopenedPanelOpen) {
    Internals::setSelectedChapter(model, one);
    selectScene(tom);
    open();
    typePrompt(QStringLiteral("Go."));
    reply(QStringLiteral("Late draft."));
    QTest::mouseClick(write(), Qt::LeftButton);
    // Closing the panel does not call off the request: its answer still has to reach the scene.
    model.setShowAIPanel(false);
    drainEvents();
    model.setShowAIPanel(true);
    drainEvents();
    // Waits for the stored text, as the reopened panel has a view that started no draft and so
    // cannot tell when the old one is done.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return db.fetchScene(*tom.id)->content.endsWith(QStringLiteral("Late draft.")); }, 10000));
    // Gives anything that follows the storing its turn, so that a late attempt to close the panel
    // would show in the next check.
    drainEvents();
    EXPECT_TRUE(model.showAIPanel());
    EXPECT_FALSE(view()->isDrafting());
}

TEST_F(DraftingView, AFailureStaysInTheStatusLineAndTheButtonComesBack) {
    // The prefix announces encoded rich text, but "!" is not in the Base64 alphabet, so nothing
    // can be decoded from the rest.
    const Scene unreadable = sceneWithText(one, 3, QStringLiteral("RTF_BASE64:!!!"));
    // Without a chapter the button can still be pressed, since a scene and instructions are enough
    // to enable it; the refusal comes only after the press. In the second case the draft does
    // arrive, and it is the storing that fails.
    const struct {
        const char* name;
        std::optional<Chapter> chapter;
        Scene scene;
        QString status;
    } cases[] = {
        {"no chapter", std::nullopt, tom, "Error: No manuscript or chapter selected."},
        {"unreadable scene", one, unreadable,
         "Error: The scene's text could not be read, so the draft was not added. The draft is kept in this "
         "panel; \"Add Draft to Scene\" stores it without a new request."},
    };
    reply(QStringLiteral("DRAFT"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Internals::setSelectedChapter(model, c.chapter);
        selectScene(c.scene);
        open();
        typePrompt(QStringLiteral("Go."));
        click("writeChapterButton");
        ASSERT_TRUE(settled());
        drainEvents();
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(view()->draftStatusMessage(), c.status);
        EXPECT_EQ(write()->text(), "Write Chapter");
        EXPECT_TRUE(write()->isEnabled());
        EXPECT_TRUE(model.showAIPanel());
    }
    // Text that cannot be read is left exactly as it was rather than replaced by the draft.
    EXPECT_EQ(db.fetchScene(*unreadable.id)->content, "RTF_BASE64:!!!");
    EXPECT_EQ(db.fetchScene(*tom.id)->content, tom.content);
}

// A draft the library refuses (another program holds it) stays in the panel with the refusal in words;
// "Add Draft to Scene" stores it once the library is free, without asking the service again.
TEST_F(DraftingView, ADraftTheLibraryRefusesStaysAndIsAddedLaterWithoutANewRequest) {
    Internals::setSelectedChapter(model, one);
    const Scene abc = sceneWithText(one, 3, QStringLiteral("abc"));
    selectScene(abc);
    open();
    typePrompt(QStringLiteral("Go."));
    reply(QStringLiteral("DRAFT"));
    // Taken only after the scene is saved and the tool is open, so that the storing of the draft
    // is what meets the held library.
    auto held = std::make_unique<HeldLibrary>(db.databasePath());
    click("writeChapterButton");
    ASSERT_TRUE(settled());
    drainEvents();
    EXPECT_EQ(
        status(),
        "Error: The library file could not be written: another program is using it. The draft is kept in "
        "this panel; \"Add Draft to Scene\" stores it without a new request.");
    EXPECT_TRUE(find<QWidget>("keptDraftSection")->isVisible());
    EXPECT_EQ(find<QPlainTextEdit>("keptDraft")->toPlainText(), "DRAFT");
    EXPECT_EQ(db.fetchScene(*abc.id)->content, "abc");
    // Counted after the one request that brought the draft; the same number at the end shows that
    // storing it later asked for nothing new.
    const qsizetype sent = server.requests().size();

    // The library has to be free before the button is pressed, or the draft would be refused
    // again.
    held.reset();
    click("storeDraftButton");
    EXPECT_EQ(db.fetchScene(*abc.id)->content, "abc\n\nDRAFT");
    EXPECT_FALSE(model.showAIPanel());
    EXPECT_EQ(server.requests().size(), sent);
}

TEST_F(DraftingView, CancelAndCloseLeaveThePanel) {
    for (const char* button : {"cancelButton", "draftCloseButton"}) {
        SCOPED_TRACE(button);
        // The button of the previous round closed the panel, so each round opens it again.
        model.setShowAIPanel(true);
        open();
        click(button);
        EXPECT_FALSE(model.showAIPanel());
    }
}

// The tool stays open while the writer picks another chapter: its blueprint is that chapter's, and
// what was typed for the draft stays.
TEST_F(DraftingView, TheBlueprintFollowsTheSelectedChapter) {
    Internals::setSelectedChapter(model, one);
    linkedCard("Storm at sea");
    model.outline().loadOutlineItems();
    open();
    ASSERT_EQ(view()->blueprintScenes().size(), 1);
    typePrompt(QStringLiteral("Darker."));

    // No open() this time: the view already showing has to take up the new chapter by itself.
    Internals::setSelectedChapter(model, two);
    drainEvents();
    EXPECT_TRUE(view()->blueprintScenes().isEmpty());
    // Chapter two has no cards, so the one-line field gives way to the larger one. The typed text
    // has to be carried from one widget to the other, and back again below.
    auto* asked = qobject_cast<QPlainTextEdit*>(find<QWidget>("authorPrompt"));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->toPlainText(), QStringLiteral("Darker."));

    Internals::setSelectedChapter(model, one);
    drainEvents();
    ASSERT_EQ(view()->blueprintScenes().size(), 1);
    EXPECT_EQ(view()->blueprintScenes().first().title, QStringLiteral("Storm at sea"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(find<QWidget>("authorPrompt"))->text(), QStringLiteral("Darker."));
}

// The instructions under a blueprint are typed into a one-line field set at its top: a Thai tone mark or
// upper vowel and a Devanagari vowel sign above the line are drawn whole, as with room all round.
TEST_F(DraftingView, TypedInstructionsInTallScriptsKeepTheirMarksAbove) {
    // With a desktop that names no colour scheme, the picture does not hang on the light or dark
    // setting of the machine running the test.
    Appearance appearance{std::make_unique<SilentDesktop>()};
    Internals::setSelectedChapter(model, one);
    linkedCard("Harbour at dusk");
    model.outline().loadOutlineItems();
    open();
    auto* field = find<QLineEdit>("authorPrompt");
    ASSERT_NE(field, nullptr);
    for (const QString& text : {QStringLiteral("ปู่ทำน้ำผึ้งที่ท่าเรือ"), QStringLiteral("अंगूठी मिली")}) {
        SCOPED_TRACE(text.toStdString());
        typePrompt(text);
        const QImage picture = field->grab().toImage();
        const QRect contents = lineFieldContents(field);
        // The background colour is taken near the lower right corner of the contents, beyond the
        // end of these short texts; pixels are judged as ink against it.
        const QColor ground = picture.pixelColor(contents.right() - 2, contents.bottom() - 2);
        const int width = field->fontMetrics().horizontalAdvance(text);
        // The strip searched for ink starts 4 pixels in and is 8 narrower than the text: a text
        // 120 wide gives a strip of 112. It keeps the full height, where marks could be cut, and
        // max() keeps it at least one pixel wide.
        const QRect letters(contents.left() + 4, contents.top(), std::max(1, width - 8), contents.height());
        // Compares the rows of pixels with ink in them to those of the same text drawn with room
        // to spare; fewer rows would mean that marks were cut off.
        EXPECT_GE(inkedRows(picture, letters, ground), freeInkRows(text, field->font()))
            << "a field " << field->height() << " high";
    }
}

// Write Chapter pressed with the keys, the keyboard having come from the toolbar's "Focus": while the
// draft runs the keyboard stays in the panel (a second Space starts no focus mode), and a failed draft
// gives it back to the button.
TEST_F(DraftingView, TheKeyboardStaysInThePanelWhileTheDraftRuns) {
    // The fixture's own panel goes first, leaving the one inside the window as the only panel on
    // this model.
    panel.reset();
    MainWindow window(model);
    window.resize(1280, 820);
    window.show();
    window.activateWindow();
    // Keyboard focus is given only to widgets of the active window, so the checks mean nothing
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 2000));
    // The window is expected to select a scene by itself; without one the write button would stay
    // disabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectedScene().has_value(); }, 5000));
    drainEvents();
    QTest::mouseClick(
        window.findChild<QAbstractButton*>(QStringLiteral("modeBarButton_") + toRaw(Mode::draft)),
        Qt::LeftButton);
    drainEvents();
    auto* write = window.findChild<QPushButton*>(QStringLiteral("writeChapterButton"));
    auto* toolbarFocus = window.findChild<QAbstractButton*>(QStringLiteral("focusButton"));
    auto* panelHost = window.findChild<QWidget*>(QStringLiteral("aiPanelHost"));
    ASSERT_TRUE(write && toolbarFocus && panelHost);
    auto* prompt =
        qobject_cast<QPlainTextEdit*>(panelHost->findChild<QWidget*>(QStringLiteral("authorPrompt")));
    ASSERT_TRUE(prompt);
    prompt->setPlainText(QStringLiteral("Go."));
    // Focus visits the toolbar button first, making it the place the keyboard came from and the
    // likeliest one to fall back to when the write button is disabled. Qt takes focus away from a
    // widget that is disabled.
    toolbarFocus->setFocus(Qt::TabFocusReason);
    write->setFocus(Qt::TabFocusReason);
    drainEvents();
    server.respond(500, QByteArray("{}"));
    // Both rounds end in the same failure. The first lets the draft run its course, the second
    // presses Space once more while it is under way.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "a second Space while it runs" : "the draft left to fail");
        QTest::keyClick(write, Qt::Key_Space);
        ASSERT_FALSE(write->isEnabled());
        QWidget* held = QApplication::focusWidget();
        EXPECT_TRUE(held && panelHost->isAncestorOf(held))
            << (held ? held->objectName().toStdString() : "none");
        if (again) {
            // Sent to whichever widget holds the focus, as a real key press would be, not to the
            // disabled button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            ASSERT_FALSE(model.isFocusMode());  // Focus mode would take the button away.
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return write->isEnabled(); }, 10000));
        drainEvents();
        // The return of focus is checked only in the round without the extra key press, which may
        // act on the widget that held the keyboard meanwhile.
        if (!again) {
            EXPECT_EQ(QApplication::focusWidget(), write);
        }
    }
}

// A service's failure can name a web address longer than the panel is wide: the status line breaks it
// where the line ends rather than cutting its end off.
TEST_F(DraftingView, AFailureNamingALongAddressBreaksInTheStatusLine) {
    Internals::setSelectedChapter(model, one);
    selectScene(tom);
    open();
    typePrompt(QStringLiteral("Go."));
    // The hundred equal letters at its end offer no space or punctuation to break at, so the line
    // has to break inside them.
    const QByteArray address = "https://platform.example.com/docs/guides/error-codes/" + QByteArray(100, 'x');
    failWith(429, R"({"error":{"message":"Rate limit reached, see )" + address + R"("}})");
    click("writeChapterButton");
    ASSERT_TRUE(settled());
    drainEvents();
    // The whole address must have reached the status line first; a shortened message would fit
    // without any break.
    ASSERT_TRUE(status().contains(QString::fromLatin1(address))) << status().toStdString();
    // Looks for text that does not fit in the whole panel, not only in the status line, and prints
    // what it finds.
    const QStringList problems = fitProblems(panel.get());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}
