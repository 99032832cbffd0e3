/*
 * Drives the whole main window through the shared shell fixture: a test changes the view model's
 * state or presses a key, lets the queued events run, and then reads the widgets that result.
 * Changes to the window follow the state through the event loop, so nearly every step is paired
 * with a drain before anything is checked. Sections, sheets, the AI panel, focus mode, alerts and
 * the failure bar all hang on that one view model, and several tests also check the way back, from
 * a closed widget to its lowered flag. The closing tests instead read the result directly after
 * the call, since a store that came later would be lost.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

#include "App/MainWindow.h"
#include "Platform/QuilloryError.h"
#include "ShellFixture.h"
#include "Support/QtPrinters.h"
#include "Views/AI/AIPanelView.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Shell/EditorView.h"
#include "Views/Shell/LiterarySidebarView.h"
#include "Views/Shell/ManuscriptEditSheet.h"
#include "Views/Shell/MiddleBrowserView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// Wraps the text as the view model holds its errors, without throwing anything. Setting it
// directly lets a test choose the exact moment a failure appears and whether a sheet or an alert
// is there to claim it.
std::exception_ptr failure(const QString& text) {
    return std::make_exception_ptr(QuilloryError(text));
}

}  // namespace

using MainWindowTest = ShellTest;

// Walks through every section in one window, so each row also checks the change from the section
// before it: the middle column has to come back after a two-column section and go again after a
// three-column one. No book is added, which is why Chapters carries its bare name here.
TEST_F(MainWindowTest, EachSectionSetsColumnsAndTitle) {
    const struct {
        Section section;
        bool threeColumns;
        const char* title;
    } cases[] = {
        {Section::chapters, true, "Chapters"},
        {Section::characters, true, "Characters"},
        {Section::locations, false, "Locations"},
        {Section::worldLore, false, "World Bible"},
        {Section::relationships, true, "Relationships"},
        {Section::outline, true, "Blueprint"},
        {Section::timeline, false, "Timeline"},
        {Section::stats, false, "Writing Stats"},
        {Section::snowflake, false, "Snowflake Method"},
        {Section::subplots, true, "Subplots"},
        {Section::foreshadowing, true, "Foreshadowing"},
        {Section::povManager, false, "POV Manager"},
        {Section::magicSystems, true, "Magic Systems"},
        {Section::deities, true, "Pantheon"},
        {Section::factions, true, "Factions & Organizations"},
        {Section::creatures, true, "Bestiary"},
        {Section::technologies, true, "Technology Registry"},
        {Section::starships, true, "Starships & Vehicles"},
        {Section::planets, true, "Planets & Systems"},
    };
    // A section added to the enumeration without a row in the table stops the test here, so its
    // columns and title cannot go unchecked.
    ASSERT_EQ(std::size(cases), size_t(allCases<Section>().size()));
    showLoaded();
    for (const auto& c : cases) {
        vm().setMiddleSection(c.section);
        drainEvents();
        auto* middle = window().findChild<MiddleBrowserView*>();
        ASSERT_TRUE(middle);
        EXPECT_EQ(middle->isVisible(), c.threeColumns) << toRaw(c.section).toStdString();
        EXPECT_EQ(window().windowTitle(), QString::fromUtf8(c.title)) << toRaw(c.section).toStdString();
    }
}

// The title has to follow three different changes: a book created, the same book renamed, and the
// selection cleared. Creating a book is enough to select it, which the rename below relies on when
// it reads the selection.
TEST_F(MainWindowTest, ChaptersTitleNamesTheSelectedBookAndFollowsItsRename) {
    showLoaded();
    Manuscript book;
    book.title = QStringLiteral("Salt Road");
    vm().createManuscript(book);
    drainEvents();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Chapters — Salt Road"));
    // The spaces around the new name are there on purpose: the title must show the name trimmed,
    // with a single space after the dash.
    vm().renameManuscript(*vm().selectedManuscript(), QStringLiteral("  The Salt Road "));
    drainEvents();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Chapters — The Salt Road"));
    // With no book selected the dash goes together with the name, rather than being left at the
    // end of the title.
    Internals::setSelectedManuscript(vm(), std::nullopt);
    drainEvents();
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Chapters"));
}

// Flag and sheet are tied in both directions. Rejecting the sheet must lower its flag, and
// lowering the flag must close the sheet; were either missing, the flag would say something else
// than the screen does.
TEST_F(MainWindowTest, EachFlagOpensItsWindowModalSheetAndClosingLowersIt) {
    showLoaded();
    const struct {
        const char* sheet;
        // The getter returns a reference, and the pointer's type has to say so exactly, as
        // pointers to member functions do not convert between return types.
        const bool& (ContentViewModel::*flag)() const;
        void (ContentViewModel::*raise)(bool);
    } cases[] = {
        {"manuscriptEditSheet", &ContentViewModel::showManuscriptEdit,
         &ContentViewModel::setShowManuscriptEdit},
        {"exportOptionsView", &ContentViewModel::showExport, &ContentViewModel::setShowExport},
        {"manuscriptSearchView", &ContentViewModel::showGlobalSearchReplace,
         &ContentViewModel::setShowGlobalSearchReplace},
        {"importView", &ContentViewModel::showImport, &ContentViewModel::setShowImport},
        {"continuousReadView", &ContentViewModel::showContinuousRead,
         &ContentViewModel::setShowContinuousRead},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.sheet);
        (vm().*c.raise)(true);
        drainEvents();
        QDialog* sheet = openSheet(name);
        ASSERT_TRUE(sheet) << c.sheet;
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        // Rejecting is what Escape does in a dialog, so this stands for the writer closing the
        // sheet by hand.
        sheet->reject();
        drainEvents();
        EXPECT_FALSE((vm().*c.flag)()) << c.sheet;
        EXPECT_FALSE(openSheet(name)) << c.sheet;

        // Lowering the flag elsewhere closes it too.
        (vm().*c.raise)(true);
        drainEvents();
        ASSERT_TRUE(openSheet(name));
        (vm().*c.raise)(false);
        drainEvents();
        EXPECT_FALSE(openSheet(name)) << c.sheet;
    }
}

// Editing and creating share one sheet, told apart by whether it holds a manuscript. The edit
// comes first so that a book left over from it would show up in the new sheet.
TEST_F(MainWindowTest, NewManuscriptOpensAnEmptySheetRightAfterAnEdit) {
    addBooks();
    showLoaded();
    vm().editManuscript(*vm().selectedManuscript());
    drainEvents();
    auto* edit = qobject_cast<ManuscriptEditSheet*>(openSheet(QStringLiteral("manuscriptEditSheet")));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->manuscript().has_value());
    edit->reject();
    drainEvents();
    // The key is used rather than the flag, since it is the key's path that has to forget the book
    // edited before.
    press(&window(), Qt::Key_N, Qt::ControlModifier);
    drainEvents();
    edit = qobject_cast<ManuscriptEditSheet*>(openSheet(QStringLiteral("manuscriptEditSheet")));
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->manuscript().has_value());
}

TEST_F(MainWindowTest, FindAndReplaceKeyOpensTheSheetAndClosesItFromInside) {
    showLoaded();
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    QDialog* sheet = openSheet(QStringLiteral("manuscriptSearchView"));
    ASSERT_TRUE(sheet);
    // The second press goes to the sheet, not to the window: the sheet is window modal and holds
    // the keyboard, so it has to answer the same key itself.
    press(sheet, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    drainEvents();
    EXPECT_FALSE(vm().showGlobalSearchReplace());
    EXPECT_FALSE(openSheet(QStringLiteral("manuscriptSearchView")));
}

// A hit opened by Return, then Escape: the sheet closes and the keyboard is in the editor on the hit,
// not where it was before the sheet opened.
TEST_F(MainWindowTest, EscapeAfterOpeningAHitLeavesTheKeyboardOnTheHit) {
    // Two scenes, so that the hit opened can be the second one, and its id tells it from the
    // first.
    const QList<Scene> scenes = addBook(QStringLiteral("Book"), 2);
    showLoaded();
    auto* sidebar = window().findChild<LiterarySidebarView*>();
    ASSERT_TRUE(sidebar);
    // The sidebar itself is only the fallback; the loop below prefers its first visible control
    // that Tab can reach. Any place outside the editor will do, as a wrong return of the focus
    // must be distinguishable from the right one.
    QWidget* before = sidebar->focusProxy() ? sidebar->focusProxy() : sidebar;
    for (QWidget* each : sidebar->findChildren<QWidget*>())
        if (each->isVisible() && each->focusPolicy() & Qt::TabFocus) {
            before = each;
            break;
        }
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(searchFor(&window(), QStringLiteral("words")));
    // The focus widget is asked for again before each key, because a key may move the focus. Down
    // twice and Return open the hit in the second scene, and Escape then goes to whatever holds
    // the keyboard after that.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape})
        press(QApplication::focusWidget(), key, Qt::NoModifier);
    EXPECT_FALSE(openSheet(QStringLiteral("manuscriptSearchView")));
    ASSERT_TRUE(vm().selectedScene());
    EXPECT_EQ(vm().selectedScene()->id, scenes[1].id);
    // Only a visible editor counts, as a hidden one may still be among the window's children.
    SceneEditorView* editor = nullptr;
    for (SceneEditorView* each : window().findChildren<SceneEditorView*>())
        if (each->isVisible()) editor = each;
    ASSERT_TRUE(editor);
    EXPECT_EQ(QApplication::focusWidget(), editor->editor()->textView());
    // The hit must still be selected, not just its scene opened: focus in the right editor with
    // the cursor elsewhere would fail here.
    EXPECT_EQ(editor->editor()->textView()->textCursor().selectedText(), QStringLiteral("words"));
}

// The start paints without the panel it does not show; the panel is there right after.
TEST_F(MainWindowTest, AHiddenAIPanelIsBuiltOnceTheWindowHasPainted) {
    // The window is not shown yet at this point, so both checks describe the state before the
    // first paint. Afterwards the panel may take up to five seconds to appear, and it must exist
    // without being visible.
    ASSERT_FALSE(vm().showAIPanel());
    EXPECT_FALSE(window().findChild<AIPanelView*>());
    app.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().findChild<AIPanelView*>() != nullptr; }, 5000));
    EXPECT_FALSE(window().findChild<AIPanelView*>()->isVisible());
}

TEST_F(MainWindowTest, AIPanelIs380WideAndFollowsItsFlag) {
    showLoaded();
    auto* columns = window().findChild<QSplitter*>(QStringLiteral("columns"));
    // Measured before the panel opens, so that the check below can show the columns giving up at
    // least the panel's 380 px instead of running beneath it.
    const int fullWidth = columns->width();
    vm().setShowAIPanel(true);
    drainEvents();
    auto* panel = window().findChild<AIPanelView*>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 380);
    EXPECT_LE(columns->width(), fullWidth - 380);
    vm().setShowAIPanel(false);
    drainEvents();
    // The same panel is asked again after its flag is lowered: it is hidden and kept, not deleted.
    EXPECT_FALSE(panel->isVisible());
}

// The writing keeps its 400 px (and the open inspector its 300 beside it): the sidebar folds first,
// then the chapter list; only the AI panel and the inspector together at the smallest window leave
// the writing less, and then it takes all that is left.
TEST_F(MainWindowTest, ColumnsFoldSoTheWritingKeepsItsRoom) {
    addBook(QStringLiteral("Only Book"));
    showLoaded();
    ASSERT_TRUE(vm().selectedScene());
    // At 1280 with the AI panel, 1280 - 380 leaves 900 for the columns, and folding the sidebar is
    // enough. At 1000 with panel and inspector, 620 remain, and 300 for the inspector and 1 for
    // its border leave the writing 319, under its 400 even with both columns folded; hence the 0
    // in that row.
    const struct {
        int width;
        bool ai, inspector;
        bool sidebar, middle;
        int leastWriting;  // 0: whatever the panel leaves
    } cases[] = {
        {1000, false, false, true, true, 400},  {1000, false, true, false, false, 400},
        {1000, true, false, false, false, 400}, {1000, true, true, false, false, 0},
        {1280, false, false, true, true, 400},  {1280, false, true, true, true, 400},
        {1280, true, false, false, true, 400},  {1280, true, true, false, false, 400},
        {1920, true, true, true, true, 400},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.width) + (c.ai ? " AI panel" : "") + (c.inspector ? " inspector" : "");
        window().resize(c.width, 700);
        vm().setShowAIPanel(c.ai);
        vm().setShowSceneInspector(c.inspector);
        drainEvents();
        // A window cannot be resized below its minimum size, so a width that was not taken would
        // make the rest of the row measure something else.
        ASSERT_EQ(window().width(), c.width) << what;
        EXPECT_EQ(window().findChild<LiterarySidebarView*>()->isVisible(), c.sidebar) << what;
        EXPECT_EQ(window().findChild<MiddleBrowserView*>()->isVisible(), c.middle) << what;
        auto* detail = window().findChild<EditorView*>();
        // The inspector sits inside the detail column, so its width and the 1 px beside it come
        // off before the writing is measured.
        int writing = detail->width();
        for (SceneInspectorView* inspector : detail->findChildren<SceneInspectorView*>())
            if (inspector->isVisible()) writing -= inspector->width() + 1;
        if (c.leastWriting > 0)
            EXPECT_GE(writing, c.leastWriting) << what;
        else  // all the room beside the panel
            EXPECT_EQ(detail->width(), c.width - window().aiPanelSlot()->width()) << what;
        // Both are put away after each row, so the next one starts with neither open and must
        // unfold what this one folded.
        vm().setShowAIPanel(false);
        vm().setShowSceneInspector(false);
        drainEvents();
    }
}

// Focus mode replaces the whole main layout, and leaving it builds the layout anew. The rebuilt
// window must take up the selection as it stands and not run the start-up load again, which could
// choose another book.
TEST_F(MainWindowTest, LeavingFocusModeKeepsTheSelectionAndLoadsNothing) {
    addBooks();
    showLoaded();
    // Choose the book the start-up load did not choose, so a second load would show.
    const QString loaded = vm().selectedManuscript()->title;
    for (const Manuscript& book : vm().manuscripts())
        if (book.title != loaded) vm().selectManuscript(book);
    const Chapter chapter = vm().chapters(*vm().selectedManuscript()).constFirst();
    vm().selectChapter(chapter);
    drainEvents();
    const std::optional<Scene> chosen = vm().selectedScene();
    ASSERT_TRUE(chosen);
    int flushes = 0;
    QObject::connect(
        &vm(), &ContentViewModel::pendingSaveFlushRequested, &vm(), [&] { ++flushes; }, Qt::DirectConnection);

    // The capture starts only now, after the load at the start, so a line about loading found in
    // it can only come from entering or leaving focus mode.
    LogCapture log;
    press(&window(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    drainEvents();
    EXPECT_TRUE(vm().isFocusMode());
    ASSERT_TRUE(window().findChild<FocusModeView*>());
    EXPECT_FALSE(window().findChild<AIPanelView*>());  // nothing of the main layout exists
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Quillory Studio"));
    EXPECT_GE(flushes, 1);  // the editor leaving stored its text

    press(window().findChild<FocusModeView*>(), Qt::Key_Escape, Qt::NoModifier);
    drainEvents();
    // Without this wait the check for the missing log line would pass even if a second load were
    // about to begin.
    QTest::qWait(150);  // longer than the load's pause
    EXPECT_FALSE(vm().isFocusMode());
    EXPECT_FALSE(window().findChild<FocusModeView*>());
    EXPECT_TRUE(window().findChild<AIPanelView*>());
    EXPECT_FALSE(log.contains(QStringLiteral("✅ Loaded")));
    ASSERT_TRUE(vm().selectedScene());
    EXPECT_EQ(vm().selectedScene()->id, chosen->id);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Chapters — ") + vm().selectedManuscript()->title);
}

// The box carries the alert's title as its main text and the message as its informative text. The
// message holds markup so that the test can tell whether it is escaped.
TEST_F(MainWindowTest, AlertShowsTitleAndMessageAndDismissalLowersTheFlag) {
    showLoaded();
    vm().showAlert(QStringLiteral("Export Failed"), QStringLiteral("<b>disk</b> full"));
    drainEvents();
    auto* alert = window().findChild<QMessageBox*>(QStringLiteral("alert"));
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->text(), QStringLiteral("Export Failed"));
    // The message is shown as plain text.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("&lt;b&gt;disk&lt;/b&gt;")));
    EXPECT_FALSE(alert->informativeText().contains(QStringLiteral("<b>")));
    alert->button(QMessageBox::Ok)->click();
    drainEvents();
    EXPECT_FALSE(vm().showingAlert());
    EXPECT_FALSE(window().messageBar().isVisible());  // the alert was the report
}

// A failure has three possible reporters: the sheet whose operation failed, an alert, or else the
// bar. The three parts take them in turn, and only the last, claimed by nobody, may show the bar.
TEST_F(MainWindowTest, FailureBarShowsUnclaimedFailuresOnce) {
    showLoaded();
    MessageBar& bar = window().messageBar();

    {
        // The scope ends with this block, before the events are drained. The claim therefore has
        // to count from the moment the error is set, not from the later moment when the bar would
        // show it.
        MessageBar::Scope sheetRunsItsOperation;
        Internals::setError(vm(), failure(QStringLiteral("claimed by the sheet")));
    }
    drainEvents();
    EXPECT_FALSE(bar.isVisible());

    // Error and alert are set in the same turn, before any event runs, so by the time the bar
    // could act the alert is already up.
    Internals::setError(vm(), failure(QStringLiteral("alerted")));
    vm().showAlert(QStringLiteral("Delete Failed"), QStringLiteral("alerted"));
    drainEvents();
    EXPECT_FALSE(bar.isVisible());
    // The alert is put away first, so that the next failure has neither a sheet nor an alert to
    // report it.
    vm().setShowingAlert(false);
    drainEvents();

    Internals::setError(vm(), failure(QStringLiteral("Failed to rename chapter")));
    drainEvents();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.text(), QStringLiteral("Failed to rename chapter"));
    QTest::mouseClick(bar.findChild<QWidget*>(QStringLiteral("dismissMessage")), Qt::LeftButton);
    EXPECT_FALSE(bar.isVisible());
}

// A failure the bar shows gives way to a later one shown elsewhere: the bar never speaks of a failure
// the writer has since left behind.
TEST_F(MainWindowTest, TheBarLeavesAFailureOnceALaterOneShowsElsewhere) {
    showLoaded();
    MessageBar& bar = window().messageBar();
    const struct {
        const char* what;
        std::function<void()> later;
    } cases[] = {
        {"in a sheet",
         [&] {
             // Lives only as long as this call, so the failure is claimed but nothing set
             // afterwards is.
             MessageBar::Scope sheetRunsItsOperation;
             Internals::setError(vm(), failure(QStringLiteral("claimed by the sheet")));
         }},
        {"in an alert",
         [&] {
             Internals::setError(vm(), failure(QStringLiteral("alerted")));
             vm().showAlert(QStringLiteral("Delete Failed"), QStringLiteral("alerted"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs the bar showing a failure of its own first; otherwise its being hidden
        // at the end would prove nothing.
        Internals::setError(vm(), failure(QStringLiteral("Failed to reorder scenes")));
        drainEvents();
        ASSERT_TRUE(bar.isVisible());
        c.later();
        drainEvents();
        EXPECT_FALSE(bar.isVisible()) << bar.text().toStdString();
        vm().setShowingAlert(false);
        drainEvents();
    }

    // A note is no failure: a later failure shown elsewhere leaves it.
    bar.showNote(QStringLiteral("Exported."));
    // The sheet's case is reused because it raises no alert that would have to be lowered again.
    cases[0].later();
    drainEvents();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.text(), QStringLiteral("Exported."));
}

// The editor stub stores its pending text when asked; closing and Ctrl+Q ask first.
TEST_F(MainWindowTest, CloseAndQuitStoreThePendingEdit) {
    addBooks();
    showLoaded();
    const qint64 sceneId = *vm().selectedScene()->id;
    QString pending;
    QObject::connect(
        &vm(), &ContentViewModel::pendingSaveFlushRequested, &vm(),
        [&] {
            // The flush may be requested more than once while closing; clearing the text after the
            // store makes the later requests do nothing.
            if (pending.isEmpty()) return;
            vm().saveSceneContent(sceneId, pending);
            pending.clear();
        },
        Qt::DirectConnection);

    pending = QStringLiteral("Typed just before closing.");
    EXPECT_TRUE(window().close());
    // Read from the database with no events drained in between: the store has to be finished when
    // the close returns.
    EXPECT_EQ(db.fetchScene(sceneId)->content, QStringLiteral("Typed just before closing."));

    // Closing only hid the window, so the same one can be shown again for the next way out.
    app.show();
    pending = QStringLiteral("Typed just before Ctrl+Q.");
    press(&window(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(db.fetchScene(sceneId)->content, QStringLiteral("Typed just before Ctrl+Q."));

    pending = QStringLiteral("Typed as the session ends.");
    // The signal is private to Qt and cannot be emitted from outside, so it is invoked by name.
    // This plays the end of a session without a window being closed, and the test's application
    // goes on running.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_EQ(db.fetchScene(sceneId)->content, QStringLiteral("Typed as the session ends."));
}

// When the store fails, closing depends on the writer's answer: no keeps the window open, yes
// closes it although the text is not stored.
TEST_F(MainWindowTest, AFailedStoreAsksBeforeClosing) {
    showLoaded();
    // Plays a failing disk: each request to store the pending text ends in an error instead of a
    // save.
    QObject::connect(
        &vm(), &ContentViewModel::pendingSaveFlushRequested, &vm(),
        [&] { Internals::setError(vm(), failure(QStringLiteral("disk I/O error"))); }, Qt::DirectConnection);
    QStringList asked;
    bool closeAnyway = false;
    // Takes the place of the message box, which would wait for a click. It records the text shown
    // and returns whether to close anyway.
    window().setUnsavedQuestion([&](const QString& text) {
        asked.append(text);
        return closeAnyway;
    });

    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("The library file could not be written: disk I/O error.")))
        << asked[0].toStdString();
    closeAnyway = true;
    EXPECT_TRUE(window().close());
    // The second close asks again; the earlier answer is not remembered.
    EXPECT_EQ(asked.size(), 2);
    drainEvents();
    EXPECT_FALSE(window().messageBar().isVisible());  // the question was the report
}

// The phase message must appear in the main layout and in focus mode alike, as one box in each.
TEST_F(MainWindowTest, PomodoroPhaseMessagesShowOnceInEitherFace) {
    showLoaded();
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus);
        vm().setIsFocusMode(focus);
        drainEvents();
        // Ends the phase at once, so the message comes without waiting for the timer.
        vm().editor().skipPomodoroPhase();
        drainEvents();
        const QList<QMessageBox*> alerts =
            window().findChildren<QMessageBox*>(QStringLiteral("pomodoroAlert"));
        // The search also finds hidden boxes, so in the second round the count of one shows that
        // the first round's box is gone and not merely closed.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.first()->isVisible());
        EXPECT_EQ(bool(window().findChild<FocusModeView*>()), focus);
        alerts.first()->button(QMessageBox::Ok)->click();
        drainEvents();
        // Confirming the box must clear the message itself, or it would still be pending when the
        // window changes its face.
        EXPECT_FALSE(vm().editor().pomodoroAlertMessage());
    }
}
