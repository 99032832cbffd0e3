/*
 * Tests the focus-mode writing view: saving what is typed, cinema mode, looks, the dimming top bar
 * and the Pomodoro alert. The fixture stores a chapter with two scenes, selects the first and
 * turns focus mode on; a test then opens the view, types into its editor and compares the store's
 * row with the text. Timers are fired by hand instead of being waited for. The window behind the
 * view is replaced by a fake whose state lives in the fixture, so full-screen changes can be
 * counted without touching a real screen.
 */
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/WritingFigures.h"
#include "Views/Style/Theme.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// State of the pretended window, kept apart from FakeWindow because the view owns that object.
// FakeWindow holds it by reference, so it must outlive the view; as a fixture member it outlives
// the views that tests keep as locals.
struct FakeScreen {
    bool exists = true;
    bool fullScreen = false;
    int toggles = 0;
};

class FakeWindow : public FocusWindow {
  public:
    explicit FakeWindow(FakeScreen& screen) : screen_(screen) {}
    bool exists() const override { return screen_.exists; }
    bool isFullScreen() const override { return screen_.fullScreen; }
    void toggleFullScreen() override {
        screen_.fullScreen = !screen_.fullScreen;
        ++screen_.toggles;
    }

  private:
    FakeScreen& screen_;
};

class FocusModeTest : public Workspace {
  protected:
    FocusModeTest() {
        book = manuscript(QStringLiteral("Book"));
        one = chapter(book, 1);
        first = withContent(scene(one, 1), QStringLiteral("Alpha beta"));
        second = withContent(scene(one, 2), QStringLiteral("The second scene."));
        showStored(first);
        vm.setIsFocusMode(true);
    }
    // The scene's stored row as the selected one, as the chapter page leaves it.
    void showStored(const Scene& s) { Internals::setSelectedScene(vm, db.fetchScene(*s.id)); }
    Scene withContent(Scene s, const QString& content) {
        s.content = content;
        return db.saveScene(s);
    }
    // settle=false leaves the event loop alone after showing, so a short timer the view starts on show
    // cannot run out while a loaded machine drains the first layout.
    std::unique_ptr<FocusModeView> open(bool settle = true) {
        auto view = std::make_unique<FocusModeView>(vm.editor(), 1000);
        // Set before the view is shown, so a full-screen request cannot reach a real window.
        view->setWindow(std::make_unique<FakeWindow>(screen));
        view->resize(1000, 700);
        view->show();
        if (settle) drainEvents();
        return view;
    }
    static void type(FocusModeView& view, const QString& keys) {
        QTest::keyClicks(view.editor()->textView(), keys);
    }
    // Reads the database row, not the view model, so text counts as stored only once a save has
    // reached the store.
    QString stored(const Scene& s) { return SceneText::plainText(db.fetchScene(*s.id)->content); }
    static void fire(QTimer& timer) {
        // A failed ASSERT leaves just this helper, and the test goes on. Stopping the timer before
        // invoking its signal keeps the same wait from running out a second time while events are
        // drained.
        ASSERT_TRUE(timer.isActive());
        timer.stop();
        QMetaObject::invokeMethod(&timer, "timeout");
        drainEvents();
    }
    static QLabel* label(const QWidget& view, const char* name) {
        return view.findChild<QLabel*>(QString::fromLatin1(name));
    }

    Manuscript book;
    Chapter one;
    Scene first, second;
    FakeScreen screen;
};

TEST_F(FocusModeTest, PausedTypingSavesOnceToTheSceneItOpenedWith) {
    auto view = open();
    int saves = 0;
    QObject::connect(&view->session(), &SceneEditSession::stateChanged, [&] {
        if (view->session().state() == SceneEditSession::State::saving) ++saves;
    });
    type(*view, QStringLiteral("x"));
    EXPECT_EQ(view->session().timer().interval(), FocusModeView::autosaveInterval);
    type(*view, QStringLiteral("y"));
    // Another scene is selected while the text is still waiting. The save must go to the scene the
    // view opened with, which is why both rows are checked.
    showStored(second);
    drainEvents();
    EXPECT_EQ(saves, 0);
    fire(view->session().timer());
    EXPECT_EQ(saves, 1);
    // The caret starts at the beginning of the scene, so typed text lands before the old.
    EXPECT_EQ(stored(first), QStringLiteral("xyAlpha beta"));
    EXPECT_EQ(stored(second), QStringLiteral("The second scene."));
}

TEST_F(FocusModeTest, LeavingOrAFlushStoresTheWaitingTextAtOnce) {
    // The rounds share one stored scene. The first leaves "aAlpha beta"; the second opens that row
    // and types in front of it, giving "baAlpha beta".
    for (bool leave : {true, false}) {
        SCOPED_TRACE(leave);
        showStored(first);
        vm.setIsFocusMode(true);
        auto view = open();
        type(*view, leave ? QStringLiteral("a") : QStringLiteral("b"));
        if (leave) {
            // Qt delivers shortcuts only to the active window, so activation is awaited before
            // Escape is pressed.
            view->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(view.get(), 2000));
            QTest::keyClick(view->editor()->textView(), Qt::Key_Escape);
            EXPECT_FALSE(vm.isFocusMode());
        } else {
            vm.flushPendingEditorSave();
        }
        EXPECT_FALSE(view->session().timer().isActive());
        EXPECT_TRUE(stored(first).startsWith(leave ? QStringLiteral("aAlpha") : QStringLiteral("baAlpha")));
    }
}

TEST_F(FocusModeTest, AFailedSaveShowsNotSavedAndLeavingKeepsTheText) {
    auto view = open();
    refuseWrites("scenes");
    type(*view, QStringLiteral("z"));
    fire(view->session().timer());
    ASSERT_TRUE(label(*view, "focusSaveState"));
    EXPECT_FALSE(label(*view, "focusSaveState")->isHidden());
    EXPECT_EQ(label(*view, "focusSaveState")->text(), QStringLiteral("Not saved"));
    EXPECT_EQ(label(*view, "focusSaveState")->toolTip(),
              SceneEditSession::failureText(view->session().error()));
    // The first exit leaves: the text goes on, kept, to the scene's next editor.
    view->exitFocusMode();
    EXPECT_FALSE(vm.isFocusMode());
    // With the view gone and the row unchanged, the waiting text must be held outside the view;
    // once writes are allowed again, the flush stores it.
    view.reset();
    EXPECT_EQ(stored(first), QStringLiteral("Alpha beta"));
    allowWrites("scenes");
    vm.flushPendingEditorSave();
    EXPECT_EQ(stored(first), QStringLiteral("zAlpha beta"));
}

TEST_F(FocusModeTest, WithoutASceneNothingIsSaved) {
    Internals::setSelectedScene(vm, std::nullopt);
    auto view = open();
    type(*view, QStringLiteral("lost"));
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("focusSceneTitle"))->isHidden());
    view->exitFocusMode();
    EXPECT_FALSE(vm.isFocusMode());
    EXPECT_EQ(stored(first), QStringLiteral("Alpha beta"));
}

TEST(FocusFigures, ClockAndCountdownTexts) {
    // The clock shows hours from 3600 seconds on and does not pad its first figure.
    const std::pair<qint64, const char*> clocks[] = {
        {0, "0:00"}, {59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {36000, "10:00:00"}};
    for (const auto& [seconds, text] : clocks)
        EXPECT_EQ(formatClockDuration(seconds), QString::fromUtf8(text));
    // The countdown pads both figures, and a negative rest reads as zero.
    const std::pair<qint64, const char*> countdowns[] = {{1500, "25:00"}, {5, "00:05"}, {-3, "00:00"}};
    for (const auto& [seconds, text] : countdowns) EXPECT_EQ(formatMMSS(seconds), QString::fromUtf8(text));
}

TEST_F(FocusModeTest, CountsTheWordsOnScreen) {
    // A run of spaces or a line break separates words once, so the first text has three.
    for (const auto& [content, words] : {std::pair{"one  two\nthree", 3}, std::pair{"", 0}}) {
        first = withContent(first, QString::fromUtf8(content));
        showStored(first);
        auto view = open();
        EXPECT_EQ(view->wordCount(), words);
        EXPECT_EQ(label(*view, "focusWordCount")->text(), QStringLiteral("%1 words").arg(words));
    }
}

TEST_F(FocusModeTest, CinemaPutsTheWindowIntoFullScreenOnlyWhenItWasNot) {
    enum class Then { nothing, cinemaOff, writerLeavesFullScreen };
    // The view toggles back only what it toggled itself. Entering costs one toggle, and leaving a
    // second. A window that was already full screen stays untouched, 0 and 0. If the writer has
    // left full screen meanwhile, a second toggle would put the window back into it, so the count
    // stays at 1.
    const struct {
        const char* name;
        bool fullBefore;
        Then then;
        int togglesAfterEntry;
        int togglesAfterExit;
        bool fullAfterExit;
    } cases[] = {
        {"already full screen", true, Then::nothing, 0, 0, true},
        {"entering", false, Then::nothing, 1, 2, false},
        {"cinema off", false, Then::cinemaOff, 1, 2, false},
        {"writer leaves", false, Then::writerLeavesFullScreen, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, since the case that clicks the cinema button turns it off.
        UserDefaults::standard().set(QStringLiteral("focusCinema"), true);
        screen = FakeScreen{true, c.fullBefore, 0};
        vm.setIsFocusMode(true);
        auto view = open(false);
        EXPECT_EQ(view->cinemaTimer().interval(), FocusModeView::cinemaDelay);
        fire(view->cinemaTimer());
        EXPECT_EQ(screen.toggles, c.togglesAfterEntry);
        if (c.then == Then::cinemaOff) {
            QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("cinemaButton")), Qt::LeftButton);
            EXPECT_FALSE(view->isCinemaEnabled());
        } else if (c.then == Then::writerLeavesFullScreen) {
            // Changes the state without a toggle, as a writer using the system's own control
            // would.
            screen.fullScreen = false;
        }
        view->exitFocusMode();
        EXPECT_EQ(screen.toggles, c.togglesAfterExit);
        EXPECT_EQ(screen.fullScreen, c.fullAfterExit);
    }
}

TEST_F(FocusModeTest, AppearanceFlipsAndAnUnknownLookIsDark) {
    UserDefaults::standard().set(QStringLiteral("focusModeAppearance"), QStringLiteral("sepia"));
    auto view = open();
    EXPECT_EQ(view->appearance(), FocusAppearance::dark);
    EXPECT_EQ(view->editor()->forcedTextColor(), FocusPalette::of(FocusAppearance::dark).ink);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("appearanceButton")), Qt::LeftButton);
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("focusModeAppearance")),
              QStringLiteral("light"));
    EXPECT_EQ(view->editor()->forcedTextColor(), FocusPalette::of(FocusAppearance::light).ink);
}

TEST_F(FocusModeTest, TopBarDimsAndComesBackOnMouseMovement) {
    auto view = open();
    EXPECT_EQ(view->topBarOpacity(), 1.0);
    EXPECT_EQ(view->fadeTimer().interval(), FocusModeView::fadeDelay);
    fire(view->fadeTimer());
    EXPECT_EQ(view->topBarOpacity(), 0.65);
    QWidget* viewport = view->editor()->textView()->viewport();
    // The move is sent to the text's viewport, not to the bar: movement over the text must bring
    // the bar back too and start the wait for the next dimming.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), viewport->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_EQ(view->topBarOpacity(), 1.0);
    EXPECT_TRUE(view->fadeTimer().isActive());
}

namespace {
// The contrast of the strokes in `area` of `picture` against its commonest colour: the third pixel
// farthest from it in lightness, so one stray pixel is no stroke.
double strokeContrast(const QImage& picture, const QRect& area) {
    // Colours are counted with the alpha forced to opaque, so pixels that differ in alpha alone
    // fall together. The area must lie within the picture and hold at least one pixel, because
    // max_element's result is dereferenced.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
    const QRgb ground = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                            return a.second < b.second;
                        })->first;
    QList<std::pair<double, QRgb>> far;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        far.append({Theme::contrastRatio(QColor(it.key()), QColor(ground)), it.key()});
    std::sort(far.begin(), far.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Walks from the strongest contrast down and adds up pixels until three are reached. With one
    // pixel at 9 and two at 6 the result is 6. An area of fewer than three pixels gives 1, the
    // contrast of a colour with itself.
    int seen = 0;
    for (const auto& [ratio, colour] : far)
        if ((seen += counts.value(colour)) >= 3) return ratio;
    return 1;
}
}  // namespace

// Dimmed after a pause in typing, the top bar's title and its buttons still read at the body floor in
// both looks.
TEST_F(FocusModeTest, TheDimmedTopBarStillReads) {
    for (const char* look : {"dark", "light"}) {
        SCOPED_TRACE(look);
        UserDefaults::standard().set(QStringLiteral("focusModeAppearance"), QString::fromLatin1(look));
        auto view = open();
        fire(view->fadeTimer());
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(
            view->findChild<QWidget*>(QStringLiteral("focusTopBar"))->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_DOUBLE_EQ(effect->opacity(), FocusModeView::dimmedOpacity);
        // grab() paints through the opacity effect, so the colours measured are the dimmed ones.
        const QImage picture = view->grab().toImage();
        for (const char* name : {"focusSceneTitle", "cinemaButton", "exitFocusButton"}) {
            const QWidget* part = view->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            // Three pixels are cut from each side to keep the widget's edge out of the colour
            // counts.
            const QRect area =
                QRect(part->mapTo(view.get(), QPoint(0, 0)), part->size()).adjusted(3, 3, -3, -3);
            EXPECT_GE(strokeContrast(picture, area), Theme::kBodyTextContrast) << name;
        }
        view.reset();
    }
    UserDefaults::standard().remove(QStringLiteral("focusModeAppearance"));
}

TEST_F(FocusModeTest, PomodoroAlertShowsThePhaseMessageAndOKClearsIt) {
    auto view = open();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("pomodoroStartPause")), Qt::LeftButton);
    EXPECT_TRUE(vm.editor().pomodoroRunning());
    // Skipping ends the work phase without waiting, which raises the alert and sets up the
    // five-minute break.
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("pomodoroSkip")), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(label(*view, "pomodoroStatus")->text(), QStringLiteral("Short Break: 05:00"));
    auto* alert = view->findChild<QMessageBox*>(QStringLiteral("pomodoroAlert"));
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Pomodoro"));
    EXPECT_EQ(alert->text(), QStringLiteral("Time's up! Take a short break (5 min)."));
    EXPECT_EQ(alert->textFormat(), Qt::PlainText);
    alert->button(QMessageBox::Ok)->click();
    // The box may be deleted later than the click that clears the message, so events are run
    // before it is looked for.
    drainEvents();
    EXPECT_FALSE(vm.editor().pomodoroAlertMessage());
    EXPECT_FALSE(view->findChild<QMessageBox*>(QStringLiteral("pomodoroAlert")));
}

}  // namespace
