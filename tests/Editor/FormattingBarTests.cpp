/*
 * Drives the writing timer, the formatting bar, the daily progress display and the editor
 * preferences panel, and checks what they show against what the models and the settings hold. The
 * timer tests fire the timeout signal themselves instead of waiting for seconds to pass. The tests
 * of the bar and the panel share a fixture that saves one scene of two paragraphs and opens it in
 * a SceneEditorView; they act through menu items, keys, clicks and combo boxes, then read the live
 * document, the session's stored text or UserDefaults. Events are drained after a change wherever
 * the result may arrive through the event loop.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Editor/EditorPreferencesPanel.h"
#include "Views/Editor/EditorTimerViewModel.h"
#include "Views/Editor/FormattingBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Editor/SessionProgressView.h"
#include "Views/Editor/WritingTimerView.h"
#include "Views/Style/Appearance.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using State = SceneEditSession::State;

// Emits the QTimer's own timeout signal by name, so whatever the model connected to it runs just
// as for a real second. Model and test share a thread, so directly connected slots have finished
// when the call returns and the display can be read on the next line.
void tick(EditorTimerViewModel& timer, int times = 1) {
    for (int i = 0; i < times; ++i) QMetaObject::invokeMethod(&timer.timer(), "timeout");
}

// The timer's model with a counted beep; ticks come only from the test.
struct Timer {
    // The lambda keeps a pointer to this object, so a Timer has to stay where it was built; a copy
    // would go on counting into the original.
    Timer() {
        model.setBeep([this] { ++beeps; });
    }
    EditorTimerViewModel model;
    int beeps = 0;
};

// Follows one pomodoro from 25:00 (1500 seconds) down to its end, with a pause on the way. The
// rule it pins down is that reaching 00:00 does not end the countdown: the model stays running and
// silent at zero, and the following tick stops it, beeps once and emits countdownEnded.
TEST(WritingTimer, CountsInTicksStopsAndBeepsOnTheTickAfterZero) {
    Timer t;
    EditorTimerViewModel& m = t.model;
    EXPECT_EQ(m.displayString(), QStringLiteral("25:00"));
    EXPECT_EQ(m.selectedMode(), WritingTimerMode::pomodoro);
    EXPECT_FALSE(m.isRunning());
    EXPECT_FALSE(m.timer().isActive());

    m.start();
    EXPECT_TRUE(m.timer().isActive());
    EXPECT_EQ(m.timer().interval(), 1000);
    tick(m);
    EXPECT_EQ(m.displayString(), QStringLiteral("24:59"));

    // Paused at 12:34, resumed from there.
    tick(m, 745);
    // 1499 seconds were left at 24:59; 1499 - 745 = 754, which is 12 minutes and 34 seconds.
    EXPECT_EQ(m.displayString(), QStringLiteral("12:34"));
    m.stop();
    EXPECT_FALSE(m.timer().isActive());
    // Calls the model directly, past the stopped QTimer, so it is the model itself that has to
    // ignore a tick while it isn't running. A late timeout after a pause therefore costs no
    // second.
    m.tick();
    EXPECT_EQ(m.displayString(), QStringLiteral("12:34"));
    m.start();
    tick(m);
    EXPECT_EQ(m.displayString(), QStringLiteral("12:33"));

    // 00:01 → 00:00 (still running, silent) → stopped with one beep.
    tick(m, 752);
    // 12:33 is 753 seconds, so 752 ticks leave exactly one.
    EXPECT_EQ(m.displayString(), QStringLiteral("00:01"));
    tick(m);
    EXPECT_EQ(m.displayString(), QStringLiteral("00:00"));
    EXPECT_TRUE(m.isRunning());
    EXPECT_EQ(t.beeps, 0);
    // A spy records only what is emitted after it is made. Placed here, between zero and the last
    // tick, its count of one belongs to that last tick alone.
    QSignalSpy ended(&m, &EditorTimerViewModel::countdownEnded);
    tick(m);
    EXPECT_FALSE(m.isRunning());
    EXPECT_FALSE(m.timer().isActive());
    EXPECT_EQ(t.beeps, 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(m.displayString(), QStringLiteral("00:00"));

    // Started at 00:00: one tick, then stopped with a beep.
    m.start();
    tick(m);
    // Starting at zero doesn't go back to the full length; the remaining time is still 0, so the
    // first tick already is the one that ends the countdown, and the beep count goes from 1 to 2.
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(t.beeps, 2);
}

// Choosing a different mode stops the timer and loads that mode's starting time, while choosing
// the current one must leave a running countdown alone. The stopwatch runs the other way, from
// 00:00 upwards, and has no end to beep at.
TEST(WritingTimer, AModeChangeResetsAndTheStopwatchCountsUpWithoutHours) {
    Timer t;
    EditorTimerViewModel& m = t.model;
    m.start();
    tick(m, 3);
    // The mode already chosen changes nothing.
    m.setSelectedMode(WritingTimerMode::pomodoro);
    EXPECT_TRUE(m.isRunning());
    EXPECT_EQ(m.displayString(), QStringLiteral("24:57"));

    m.setSelectedMode(WritingTimerMode::sprint15);
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(m.displayString(), QStringLiteral("15:00"));
    m.setSelectedMode(WritingTimerMode::sprint30);
    EXPECT_EQ(m.displayString(), QStringLiteral("30:00"));

    m.setSelectedMode(WritingTimerMode::stopwatch);
    EXPECT_EQ(m.displayString(), QStringLiteral("00:00"));
    m.start();
    tick(m);
    EXPECT_EQ(m.displayString(), QStringLiteral("00:01"));
    tick(m, 4499);
    // One tick plus 4499 is 4500 seconds, or 75 minutes. The minutes simply go on past 59 and,
    // 1500 seconds later, past two digits (6000 seconds is 100:00); no hour field appears.
    EXPECT_EQ(m.displayString(), QStringLiteral("75:00"));
    tick(m, 1500);
    EXPECT_EQ(m.displayString(), QStringLiteral("100:00"));
    EXPECT_EQ(t.beeps, 0);
    m.reset();
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(m.displayString(), QStringLiteral("00:00"));

    QStringList modes;
    // The raw values are also the labels of the settings list, and their order gives its indexes:
    // the widget test below picks index 1 and expects the first 15-minute sprint.
    for (WritingTimerMode mode : allCases<WritingTimerMode>()) modes << toRaw(mode);
    EXPECT_EQ(modes,
              (QStringList{"Pomodoro (25m)", "Sprint (15m)", "Sprint (30m)", "Flow State (Stopwatch)"}));
}

// The same model seen through its widget: the click targets, the accessible names that change with
// the running state, the settings popup and the colour of the time label. Children are looked up
// by object name, so renaming one in the view breaks the lookup here.
TEST(WritingTimer, TheControlPlaysPausesPicksAModeAndFlashesGoldAtTheEnd) {
    QWidget window;  // inside a window, as in the bar
    // The window is the parent and deletes the view, which is why a plain new without a matching
    // delete is right here.
    auto& view = *new WritingTimerView(&window);
    int beeps = 0;
    view.model().setBeep([&] { ++beeps; });
    window.show();
    auto* time = view.findChild<QLabel*>(QStringLiteral("timerTime"));
    auto* play = view.findChild<QAbstractButton*>(QStringLiteral("timerPlayPause"));
    // findChild gives null for a name it doesn't find. The assertion ends the test at this point
    // instead of letting the next lines dereference null.
    ASSERT_TRUE(time && play);
    EXPECT_EQ(time->text(), QStringLiteral("25:00"));
    EXPECT_EQ(play->accessibleName(), QStringLiteral("Start timer"));

    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_TRUE(view.model().isRunning());
    EXPECT_EQ(play->accessibleName(), QStringLiteral("Pause timer"));
    tick(view.model());
    EXPECT_EQ(time->text(), QStringLiteral("24:59"));

    // "Timer Settings": a different mode stops and resets.
    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("timerSettingsButton")),
                      Qt::LeftButton);
    ASSERT_TRUE(view.settingsPopup()->isVisible());
    auto* mode = view.settingsPopup()->findChild<QComboBox*>(QStringLiteral("timerMode"));
    ASSERT_EQ(mode->count(), 4);
    // Opened, it holds the keyboard on its one control.
    EXPECT_EQ(QApplication::focusWidget(), mode);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Pomodoro (25m)"));
    mode->setCurrentIndex(1);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex. Both
    // steps are needed to act like a pick: the first moves the index, the second tells the view
    // that a choice was made.
    Q_EMIT mode->activated(1);
    EXPECT_FALSE(view.model().isRunning());
    EXPECT_EQ(time->text(), QStringLiteral("15:00"));
    view.settingsPopup()->hide();

    // The end: a beep, and the time in gold for a while (a beep can be silent).
    QTest::mouseClick(play, Qt::LeftButton);
    // A sprint of 15 minutes has 900 seconds: 900 ticks reach 00:00 and the 901st ends the
    // countdown, which sets off both the beep and the flash.
    tick(view.model(), 901);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(view.isFlashing());
    EXPECT_EQ(time->palette().color(QPalette::WindowText), Theme::Colors::gold.color());
    // The flash ends on a timer of its own. Firing its timeout by hand brings the ink colour back
    // without a wait.
    QMetaObject::invokeMethod(&view.flashTimer(), "timeout");
    EXPECT_EQ(time->palette().color(QPalette::WindowText), Theme::Colors::ink.color());

    QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("timerReset")), Qt::LeftButton);
    // Reset goes back to the length of the mode in use, here the sprint chosen in the popup, not
    // to the 25:00 the view started with.
    EXPECT_EQ(time->text(), QStringLiteral("15:00"));

    // A change of appearance reaches the colours of a control inside a window.
    Theme::setCurrentScheme(ColorScheme::dark);
    QApplication::setPalette(Appearance::palette(ColorScheme::dark));
    // Lets any events still waiting after the palette change be handled before the label's colour
    // is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(time->palette().color(QPalette::WindowText), Theme::Colors::ink.resolved(ColorScheme::dark));
    // Scheme and palette belong to the whole application, so they are set back to light; otherwise
    // tests run later in the same process would compare their colours against the dark scheme.
    Theme::setCurrentScheme(ColorScheme::light);
    QApplication::setPalette(Appearance::palette(ColorScheme::light));
}

// Fixture with one saved scene in a manuscript. The text is fixed because tests address it by
// character position: "First" is 0 to 5, the paragraph break is at 21 and "Second" starts at 22.
// Tests call open() for a shown editor and then read the result from the live document with
// shown() or from the stored form with rtf().
class FormattingBarTest : public Workspace {
  protected:
    FormattingBarTest() {
        const Manuscript book = manuscript(QStringLiteral("Book"));
        const Chapter one = chapter(book, 1);
        Scene s = scene(one, 1);
        s.content = QStringLiteral("First paragraph here.\nSecond one.");
        first = db.saveScene(s);
    }
    // The scene has to be selected first, because the view is built from *vm.selectedScene(). The
    // caller owns the view; draining the events lets the work queued by showing it finish before a
    // test touches it.
    std::unique_ptr<SceneEditorView> open() {
        vm.selectScene(first);
        auto view = std::make_unique<SceneEditorView>(vm.editor(), *vm.selectedScene());
        view->resize(1100, 700);
        view->show();
        drainEvents();
        return view;
    }
    // Makes `from` the anchor and `to` the caret; equal values give a bare caret. A QTextCursor
    // made here is separate from the one on screen, so nothing is selected until setTextCursor
    // hands it to the view.
    static void select(SceneEditorView& view, int from, int to) {
        QTextCursor cursor(view.editor()->textView()->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        view.editor()->textView()->setTextCursor(cursor);
    }
    // Matches the exact visible text and returns null if no entry has it. Callers trigger the
    // result directly, so they must pass a label that the menu really holds.
    static QAction* menuItem(SceneEditorView& view, const QString& text) {
        for (QAction* action : view.formattingBar().moreFormattingMenu()->actions())
            if (action->text() == text) return action;
        return nullptr;
    }
    // The RTF the editor's session would store.
    static QString rtf(SceneEditorView& view) {
        // The stored form is a prefix ending in a colon, then the RTF in base64. Only what follows
        // the first colon is decoded. The view points into `stored`, so that string has to live
        // until the decoding is done.
        const QString stored = view.session().text();
        // Text that can't be decoded becomes an empty string. A contains() check for something
        // expected then fails, but one for something absent would pass, so absence is worth
        // checking only beside a positive check.
        return QString::fromLatin1(
            SceneText::decodeBase64Strict(QStringView(stored).mid(stored.indexOf(u':') + 1))
                .value_or(QByteArray()));
    }
    static QString shown(SceneEditorView& view) {
        return SceneText::documentText(*view.editor()->textView()->document());
    }

    Scene first;
};

// Covers the menu twice over: its layout as a flat list, and then some of its commands run one
// after another on the same text. The later positions depend on the characters the earlier
// commands inserted.
TEST_F(FormattingBarTest, MenuSectionsAndItemsInOrderActOnTheStoredText) {
    auto view = open();
    QStringList entries;
    for (QAction* action : view->formattingBar().moreFormattingMenu()->actions()) {
        if (action->isSeparator()) continue;
        // Section titles are disabled actions; they are written with "# " in front so that one
        // list shows the order and also which entries can be clicked.
        entries << (action->isEnabled() ? action->text() : QStringLiteral("# ") + action->text());
        EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
    }
    EXPECT_EQ(entries,
              (QStringList{"# Emphasis", "Underline", "Strikethrough", "# Structure", "Heading 1",
                           "Heading 2", "Heading 3", "Body", "# Lists", "Bulleted List", "Numbered List",
                           "# Alignment", "Align Left", "Align Center", "Align Right"}));

    // Heading 1 then Body: the selection is 14 points again, as the stored RTF says (\fs28).
    select(*view, 0, 5);
    menuItem(*view, "Heading 1")->trigger();
    // RTF gives font sizes in half points, so \fs48 is the 24 points of Heading 1 and \fs28 is the
    // body's 14.
    EXPECT_TRUE(rtf(*view).contains(QStringLiteral("\\fs48")));
    menuItem(*view, "Body")->trigger();
    // Reads the stored text back into a new document, which proves that the size survives saving
    // and not just that the open editor shows it.
    const std::unique_ptr<QTextDocument> body = SceneText::toDocument(view->session().text());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->find(QStringLiteral("First")).charFormat().fontPointSize(), 14);
    EXPECT_FALSE(rtf(*view).contains(QStringLiteral("\\fs48")));
    EXPECT_TRUE(rtf(*view).contains(QStringLiteral("\\fs28")));

    // No numbering: the marker twice; a bulleted list replaces the selected word.
    view->editor()->textView()->moveCursor(QTextCursor::Start);
    menuItem(*view, "Numbered List")->trigger();
    menuItem(*view, "Numbered List")->trigger();
    EXPECT_TRUE(shown(*view).startsWith(QStringLiteral("1. 1. First")));
    // Each "1. " adds three characters, so two of them move everything by 6: "First" is now 6 to
    // 11 and "paragraph", once at 6 to 15, is 12 to 21.
    select(*view, 12, 21);  // "paragraph"
    menuItem(*view, "Bulleted List")->trigger();
    EXPECT_TRUE(shown(*view).startsWith(QStringLiteral("1. 1. First \u2022  here.")));
    // The commands above went into the session as unsaved edits, and the plain text of what it
    // holds has to equal the text on screen.
    EXPECT_EQ(view->session().state(), State::pending);
    EXPECT_EQ(SceneText::plainText(view->session().text()), shown(*view));
}

// Without a selection, a format key changes only the format of the next typed character. Nothing
// in the text changes, so the session must neither be told of an edit nor start its save timer.
// With a selection the same kind of key is a real edit.
TEST_F(FormattingBarTest, CtrlIWithACaretChangesOnlyWhatIsTypedNext) {
    auto view = open();
    view->activateWindow();
    // Key handling depends on focus, and focus needs an active window. Activation is up to the
    // window system and may take a moment, hence the wait of at most two seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
    HoverableTextView* text = view->editor()->textView();
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    QSignalSpy answered(view->editor(), &RichTextEditor::storedTextEdited);
    QTest::keyClick(text, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(answered.count(), 0);
    EXPECT_EQ(view->session().state(), State::idle);
    EXPECT_FALSE(view->session().timer().isActive());
    QTest::keyClicks(text, QStringLiteral("x"));
    // The letter x occurs nowhere else in the fixture's text, so find() can only hit the typed
    // one. The word "one" stands just before it and shows that the existing text kept its format.
    EXPECT_TRUE(text->document()->find(QStringLiteral("x")).charFormat().fontItalic());
    EXPECT_FALSE(text->document()->find(QStringLiteral("one")).charFormat().fontItalic());

    // Ctrl+B on a selection is stored like typing; the buttons name their Linux keys.
    select(*view, 0, 5);
    QTest::keyClick(text, Qt::Key_B, Qt::ControlModifier);
    // Reads the weight from a document rebuilt from the stored text. Any weight from DemiBold up
    // counts as bold, so the check doesn't depend on which exact weight is written.
    EXPECT_GE(SceneText::toDocument(view->session().text())->find("First").charFormat().fontWeight(),
              QFont::DemiBold);
    EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("boldButton"))->toolTip(),
              QStringLiteral("Bold (Ctrl+B)"));
    EXPECT_EQ(view->findChild<QAbstractButton*>(QStringLiteral("italicButton"))->toolTip(),
              QStringLiteral("Italic (Ctrl+I)"));
}

// Runs one progress view through several counts and goals. A goal of zero or less means no goal:
// no bar, and only the words are shown. With a goal the fraction is words divided by goal, capped
// at 1, so 100 of 500 gives 0.2 and 650 of 500 gives 1. Reaching the goal exactly already turns
// the colour to forest.
TEST_F(FormattingBarTest, ProgressShowsTodaysWordsAgainstTheGoal) {
    SessionProgressView progress(vm.editor());
    EXPECT_EQ(progress.toolTip(), QStringLiteral("Words written today in this manuscript"));
    const struct {
        qint64 written, goal;
        bool bar;
        double fraction;
        const char* text;
        bool forest;
    } cases[] = {
        {37, 0, false, 0, "37 today", false},
        {37, -5, false, 0, "37 today", false},
        {650, 500, true, 1, "650 / 500 today", true},
        {500, 500, true, 1, "500 / 500 today", true},
        {100, 500, true, 0.2, "100 / 500 today", false},
        {0, 1, true, 0, "0 / 1 today", false},
    };
    for (const auto& c : cases) {
        Internals::setTodayWordsWritten(vm, c.written);
        vm.setDailyWordGoal(c.goal);
        // The view is read only after the events are drained, so an update that the two changes
        // put in the queue has happened by then.
        drainEvents();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(progress.isBarShown(), c.bar);
        EXPECT_DOUBLE_EQ(progress.fraction(), c.fraction);
        EXPECT_EQ(progress.label()->text(), QString::fromLatin1(c.text));
        const QColor textColor = progress.label()->palette().color(QPalette::WindowText);
        EXPECT_EQ(textColor, c.forest ? Theme::Colors::forest.color() : Theme::Colors::sepia.color());
        // The bar's colour is compared only in the cases that show a bar; below the goal it is
        // gold while the label stays sepia.
        if (c.bar) {
            EXPECT_EQ(progress.barColor().color(),
                      c.forest ? Theme::Colors::forest.color() : Theme::Colors::gold.color());
        }
    }
}

// Adds an open preferences panel to the scene fixture. Tests change settings the way a writer
// does, through choose() or a click on a switch, and then look at the stored value, the view model
// and the open editor.
class PreferencesTest : public FormattingBarTest {
  protected:
    // The work is done here and not in a constructor because the ASSERT macros return from the
    // function, which a constructor doesn't allow. A fatal failure in SetUp also keeps the test
    // body from running with a hidden panel.
    void SetUp() override {
        view = open();
        view->formattingBar().togglePreferences();
        panel = view->formattingBar().preferencesPanel();
        ASSERT_TRUE(panel->isVisible());
    }
    QComboBox* picker(const char* name) { return panel->findChild<QComboBox*>(QString::fromLatin1(name)); }
    QAbstractButton* toggle(const char* name) {
        return panel->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // As the writer picks from the list.
    void choose(const char* name, const QString& label) {
        QComboBox* box = picker(name);
        const int index = box->findText(label);
        // Stops at a label that isn't in the list (findText gives -1). The assertion leaves only
        // this helper, not the calling test, so the caller's next checks still run and fail as
        // well.
        ASSERT_GE(index, 0) << label.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone doesn't emit activated, the signal for a pick by the user, so it
        // is emitted here.
        Q_EMIT box->activated(index);
        drainEvents();
    }
    QList<QTextBlockFormat> paragraphs() {
        QList<QTextBlockFormat> formats;
        // Walks the blocks in document order, one format for each paragraph. The formats are
        // copies, so a list taken before a change doesn't follow it; call this again after each
        // one.
        for (QTextBlock b = view->editor()->textView()->document()->begin(); b.isValid(); b = b.next())
            formats << b.blockFormat();
        return formats;
    }

    std::unique_ptr<SceneEditorView> view;
    EditorPreferencesPanel* panel = nullptr;
};

// Starts from untouched settings, then makes choices one after another in the same open editor.
// Each is checked in two places, the stored value and its effect on the view, because either could
// work without the other.
TEST_F(PreferencesTest, FreshSettingsShowTheDefaultsAndEachChoiceIsStoredAndShownAtOnce) {
    EXPECT_EQ(picker("fontPicker")->currentText(), QStringLiteral("Georgia"));
    EXPECT_EQ(picker("lineHeightPicker")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(picker("firstLineIndentPicker")->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(picker("lineLengthPicker")->currentText(), QStringLiteral("Comfortable"));
    QStringList switches;
    for (const char* name : {"typewriterModeSwitch", "characterTooltipsSwitch", "smartQuotesSwitch",
                             "smartDashesSwitch", "spellCheckSwitch"})
        switches << toggle(name)->text() + (toggle(name)->isChecked() ? " on" : " off");
    EXPECT_EQ(switches, (QStringList{"Typewriter mode off", "Character tooltips on", "Smart quotes on",
                                     "Smart dashes (—) on", "Check spelling on"}));
    EXPECT_FALSE(UserDefaults::standard().contains("editorLineHeight")) << "showing stores nothing";

    UserDefaults& defaults = UserDefaults::standard();
    HoverableTextView* text = view->editor()->textView();
    // Makes the later check for 0 mean something: the default line length must leave a side margin
    // at this window size before "Full width", stored as 0.0, can be seen to remove it.
    ASSERT_GT(text->horizontalInset(), 0);
    choose("lineLengthPicker", QStringLiteral("Full width"));
    EXPECT_EQ(defaults.object("editorMaxMeasure"), QVariant(0.0));
    EXPECT_EQ(text->horizontalInset(), 0);

    choose("firstLineIndentPicker", QStringLiteral("None"));
    EXPECT_EQ(defaults.object("editorFirstLineIndent"), QVariant(0.0));
    choose("lineHeightPicker", QStringLiteral("Double"));
    EXPECT_EQ(defaults.object("editorLineHeight"), QVariant(2.0));
    // Both choices have to reach every paragraph, not just the one with the caret. The stored 2.0
    // appears in the block format as 200, since Qt expresses a proportional line height in
    // percent.
    for (const QTextBlockFormat& paragraph : paragraphs()) {
        EXPECT_EQ(paragraph.textIndent(), 0);
        EXPECT_EQ(paragraph.lineHeight(), 200);
    }

    // A new family re-fonts the whole text, and the text is stored with it.
    choose("fontPicker", QStringLiteral("Palatino"));
    EXPECT_EQ(vm.editorFontFamily(), QStringLiteral("Palatino"));
    // One word from each paragraph, so a change that touched only the first paragraph would be
    // caught.
    for (const QString& word : {QStringLiteral("First"), QStringLiteral("Second")})
        EXPECT_EQ(text->document()->find(word).charFormat().fontFamilies().toStringList(),
                  QStringList{QStringLiteral("Palatino")});
    EXPECT_EQ(view->session().state(), State::pending);
    EXPECT_TRUE(rtf(*view).contains(QStringLiteral("Palatino")));

    // Switches store through the view model and reach the open editor.
    QTest::mouseClick(toggle("smartQuotesSwitch"), Qt::LeftButton);
    EXPECT_FALSE(vm.smartQuotesEnabled());
    EXPECT_FALSE(view->editor()->preferences().smartQuotes);
    QTest::mouseClick(toggle("typewriterModeSwitch"), Qt::LeftButton);
    QTest::mouseClick(toggle("characterTooltipsSwitch"), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(view->editor()->isTypewriterModeEnabled());
    EXPECT_FALSE(view->editor()->isCharacterHoverEnabled());
    EXPECT_EQ(defaults.object("isCharacterHoverEnabled"), QVariant(false));
}

// Two separate points: the spelling switch has a key of its own, and a stored number that fits
// none of the choices is respected and not replaced by the nearest one.
TEST_F(PreferencesTest, SpellingSwitchUsesItsOwnKeyAndAnUnknownValueStaysInEffect) {
    QAbstractButton* spelling = toggle("spellCheckSwitch");
    // Whether a dictionary is installed depends on the machine, so both outcomes are valid.
    // Without one, the switch must be disabled and its tooltip must say why.
    if (view->controller().isSpellCheckAvailable()) {
        EXPECT_TRUE(view->controller().isSpellCheckOn());
        QTest::mouseClick(spelling, Qt::LeftButton);
        EXPECT_FALSE(view->controller().isSpellCheckOn());
        EXPECT_EQ(UserDefaults::standard().object("isSpellCheckEnabled"), QVariant(false));
        EXPECT_FALSE(UserDefaults::standard().contains("enableSpellCheck"));
    } else {
        EXPECT_FALSE(spelling->isEnabled());
        EXPECT_EQ(spelling->toolTip(), RichTextController::noDictionaryNotice());
    }

    // Stored elsewhere, matching no choice: shown as no choice, still used by the editor.
    UserDefaults::standard().set("editorLineHeight", 1.7);
    drainEvents();
    // An index of -1 is a combo box with nothing selected. The editor still works with 1.7; the
    // list merely has no name for it until a choice such as "Tight" stores 1.2.
    EXPECT_EQ(picker("lineHeightPicker")->currentIndex(), -1);
    EXPECT_DOUBLE_EQ(view->editor()->preferences().lineHeight, 1.7);
    choose("lineHeightPicker", QStringLiteral("Tight"));
    EXPECT_EQ(picker("lineHeightPicker")->currentText(), QStringLiteral("Tight"));
    EXPECT_DOUBLE_EQ(vm.editorLineHeight(), 1.2);
}

}  // namespace
