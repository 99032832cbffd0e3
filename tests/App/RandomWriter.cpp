/*
 * Plays a repeatable random session against the running application, drawing clicks, keys, pastes,
 * drags and drops from a seeded generator and sending them straight to its widgets. run() spins
 * the event loop while scheduleNext() queues one step() at a time; step() asks for its successor
 * before it acts, so a dialog with its own loop goes on being driven. Once the event count is
 * reached, closeOpenWindows() dismisses what is still open and ends the run. A second generator
 * now and then has another connection hold the library's write lock; words typed meanwhile go to
 * owed_, which followOwedWords() and lostWords() check. The event log and seed are process-wide,
 * so that crash callbacks can print them.
 */
#include "App/RandomWriter.h"

#include <SQLiteCpp/Database.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "App/QuilloryApp.h"
#include "Database/DatabaseManager.h"
#include "Platform/SceneText.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Editor/FocusModeView.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"
#include "Views/Style/Appearance.h"

// Present only in a sanitized build: lets a crash print the events that led to it.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)(void));
// Likewise. Qt's own code is not instrumented: a timer firing on a freed object crashes inside Qt
// without naming the object; looked at before delivery, its allocation and its freeing are printed.
extern "C" __attribute__((weak)) int __asan_address_is_poisoned(const volatile void* address);
// Being weak, this is a null address when the sanitizer is not linked in. The constructor tests
// both functions before it registers the callback that calls them.
extern "C" __attribute__((weak)) void __asan_describe_address(void* address);

namespace quillory::test {

namespace randomwriter {

// How many lines note() keeps; the 41st pushes out the first.
constexpr int kKeptEvents = 40;

// Plain strings, so that a dying process can still print them.
std::deque<std::string>& eventLog() {
    // Built on first use and shared by the writer and the crash callbacks, which have no writer to
    // ask.
    static std::deque<std::string> log;
    return log;
}
// A copy of the writer's seed, as the death callback takes no argument that could lead it to the
// writer.
quint32 currentSeed = 0;

// Serves as the sanitizer's death callback, hence a free function without parameters;
// timerOnAFreedObject() calls it too. The seed it prints is what a replay needs, together with the
// same event count.
void printEventLog() {
    std::fprintf(stderr, "\nrandom writer: seed %u; the last events, oldest first:\n", currentSeed);
    for (const std::string& line : eventLog()) std::fprintf(stderr, "  %s\n", line.c_str());
    std::fprintf(stderr, "replay: QUILLORY_RANDOM_SEED=%u (and the same QUILLORY_RANDOM_EVENTS)\n",
                 currentSeed);
    // The process may be about to end, so nothing is left waiting in a buffer.
    std::fflush(stderr);
}

// Qt calls this ahead of delivering an event, with the receiver in data[0] and the event in
// data[1]; returning false lets the delivery go on. The receiver may already be freed, so its
// address is asked about but the object itself is not read.
bool timerOnAFreedObject(void** data) {
    auto* receiver = static_cast<QObject*>(data[0]);
    const auto* event = static_cast<const QEvent*>(data[1]);
    // The cheap tests come first: the address is looked up for timer events alone, not for every
    // event of the run.
    if (!event || event->type() != QEvent::Timer || !__asan_address_is_poisoned(receiver)) return false;
    std::fprintf(stderr, "random writer: a timer fired on the freed object %p:\n",
                 static_cast<void*>(receiver));
    __asan_describe_address(receiver);
    printEventLog();
    // Ends here, since returning would let Qt deliver the timer to the freed object.
    std::abort();
}

// Mixes scripts, right-to-left text, characters outside the 16-bit range, markup look-alikes and
// numbers. Pieces are chosen by index, so adding, removing or moving one changes what an existing
// seed types.
const QStringList& texts() {
    static const QStringList pool = {
        QStringLiteral("The rain had not stopped for three days. "),
        QStringLiteral("Elena "),
        QStringLiteral("Marcus the Wise "),
        QStringLiteral("雨が降っていた。"),
        QStringLiteral("Ελένη και Μάρκος "),
        QStringLiteral("مرحبا بالعالم "),
        QStringLiteral("शहर की रात "),
        QStringLiteral("ฝนตกหนัก "),
        QStringLiteral("Zoë & Anaïs' café — \"quoted\" "),
        QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänswitwe "),
        QStringLiteral("🙂🐉 "),
        QStringLiteral("++expand this note++ "),
        QStringLiteral("<b>not markup</b> "),
        QStringLiteral("42"),
        QStringLiteral("-7"),
        QStringLiteral(" "),
    };
    return pool;
}

// QRect::right() and bottom() are the last points inside, so both ends of the ranges can be drawn:
// left 10 with width 5 gives x from 10 to 14.
QPoint randomPointIn(const QRect& rect, std::mt19937& random) {
    // An empty rectangle has right() below left(), which the distribution does not allow.
    if (rect.isEmpty()) return rect.topLeft();
    std::uniform_int_distribution<int> x(rect.left(), rect.right());
    std::uniform_int_distribution<int> y(rect.top(), rect.bottom());
    return {x(random), y(random)};
}

// Delivers one mouse event synchronously, with the position given in the widget's, its window's
// and the screen's coordinates. The receiver may be deleted while it handles the event, so callers
// that send several hold it in a QPointer and test that in between.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(local),
                      QPointF(widget->window()->mapFromGlobal(widget->mapToGlobal(local))),
                      QPointF(widget->mapToGlobal(local)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Popups are left out because targetWindow() has already looked for an active one; tool tips take
// no input worth sending.
bool isWindowToDrive(const QWidget* widget) {
    if (!widget->isVisible() || widget->isMinimized()) return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::Desktop;
}

}  // namespace randomwriter

using namespace randomwriter;

// The same seed and event count give the same draws. Lock failures are on unless
// QUILLORY_RANDOM_FAILURES is exactly "0"; an unset variable counts as on. Use one writer at a
// time: a second one clears the shared log, and the first to be destroyed takes away the callbacks
// and link handlers of both.
RandomWriter::RandomWriter(QuilloryApp& app, quint32 seed, int events)
    : app_(app),
      seed_(seed),
      events_(events),
      random_(seed),
      // Its own stream, so that a seed's events are the same with the library free.
      failures_(qEnvironmentVariable("QUILLORY_RANDOM_FAILURES") != u"0"),
      failureRandom_(seed ^ 0x5eedu) {
    currentSeed = seed;
    eventLog().clear();
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(printEventLog);
    // Both functions are tested because the callback uses the second as soon as the first says
    // yes.
    if (__asan_address_is_poisoned && __asan_describe_address)
        QInternal::registerCallback(QInternal::EventNotifyCallback, timerOnAFreedObject);
    // Links of these schemes come to openUrl() instead of starting a browser or mail program. Qt
    // finds the method by this name at run time, so a rename there must be made here too.
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
}

// Closing the connection rolls back its open transaction. After a full run() the lock is already
// gone; this covers a writer destroyed earlier.
RandomWriter::~RandomWriter() {
    lockHolder_.reset();
    // The same schemes as in the constructor; one added there must be added here, as the handlers
    // name this writer as their receiver.
    for (const char* scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    if (__asan_address_is_poisoned && __asan_describe_address)
        QInternal::unregisterCallback(QInternal::EventNotifyCallback, timerOnAFreedObject);
}

// Receives what the application hands to QDesktopServices and goes no further with it. The address
// is cut to 80 characters to keep its log line short.
void RandomWriter::openUrl(const QUrl& url) {
    ++urlsOpened_;
    note(QStringLiteral("link opened (and dropped): %1").arg(url.toString().left(80)));
}

// Blocks until closeOpenWindows() sets finished_. Call lostWords() after this, when the lock has
// been released.
void RandomWriter::run() {
    scheduleNext();
    // Not a loop of its own: one that a closed last window had told to quit would end at once.
    while (!finished_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The lock goes first, so that it no longer stands in the way of saves; the short wait then
    // lets queued work run before the owed words are looked at a last time.
    releaseLock();
    QTest::qWait(1);
    followOwedWords();
}

QStringList RandomWriter::lastEvents() const {
    QStringList lines;
    for (const std::string& line : eventLog()) lines.append(QString::fromStdString(line));
    return lines;
}

// Gives 0 to count - 1. For a count of 1 or less it returns 0 without drawing, so the generator
// does not advance, and callers that index a list must make sure themselves that it is not empty.
int RandomWriter::pick(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

// Takes one draw whatever p is. With p = 0.2 a draw of 0.19 is true and 0.2 is false.
bool RandomWriter::chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p;
}

// Records one line, numbered with the current step, so lines of the same turn share a number. Call
// it before sending the event: if the event crashes the program, the last line then names it.
void RandomWriter::note(const QString& what) {
    const std::string line = QStringLiteral("#%1 %2").arg(sent_).arg(what).toStdString();
    std::deque<std::string>& log = eventLog();
    log.push_back(line);
    while (log.size() > kKeptEvents) log.pop_front();
    // Read once for the whole process, so setting the variable later has no effect.
    static const bool trace = qEnvironmentVariableIsSet("QUILLORY_RANDOM_TRACE");
    // Starts with the first line noted in the process, not with each run; the traced times count
    // from there.
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    if (trace) std::fprintf(stderr, "%6lld ms %s\n", clock.elapsed(), line.c_str());
}

// Names the widget and up to three of its ancestors, innermost first: a QLineEdit named title
// inside a plain QWidget gives "QLineEdit#title < QWidget". A null widget gives an empty string.
QString RandomWriter::describe(const QWidget* widget) {
    QStringList parts;
    for (int depth = 0; widget && depth < 4; ++depth, widget = widget->parentWidget()) {
        QString part = QString::fromLatin1(widget->metaObject()->className());
        if (!widget->objectName().isEmpty()) part += u'#' + widget->objectName();
        parts.append(part);
    }
    return parts.join(QStringLiteral(" < "));
}

// Queues a single turn. The timer is bound to this writer, so a turn still waiting when the writer
// is destroyed does not run. Once sent_ has reached events_ the turn goes to closing windows
// instead of to step().
void RandomWriter::scheduleNext(int delayMs) {
    QTimer::singleShot(delayMs, this, [this] {
        if (sent_ < events_) {
            step();
            // At once as well: what the event did to a box is seen before a queued switch hides it.
            followOwedWords();
        } else {
            // Takes a last look at the boxes while they are still on show, before closing starts
            // to hide them.
            followOwedWords();
            closeOpenWindows();
        }
    });
}

// Does one turn: a pause, one stage of a drag under way, reopening the main window, or one event
// on the window that has the input. Turns that return early count in sent_ as well, so events_
// bounds the turns, not the events delivered.
void RandomWriter::step() {
    ++sent_;
    // Looked at before the event acts, so that a word seen in a box now and missing from it
    // afterwards is put down to the writer's own editing, not to a loss.
    followOwedWords();
    takeOrReleaseLock();
    // The next turn is asked for first: a dialog this event opens runs its own loop, which takes it.
    if (chance(0.02)) {
        // From 50 to 449 ms, so that the application's own slower timers get to fire between
        // events.
        const int pause = 50 + pick(400);
        note(QStringLiteral("pause %1 ms").arg(pause));
        scheduleNext(pause);
        return;
    }
    scheduleNext();

    // A drag has the turn to itself, one move at a time, so the event loop runs between the moves.
    // Pauses and lock changes can still fall in between.
    if (drag_) {
        dragStep();
        return;
    }
    // A window closed by the last event is opened again, as the writer would.
    if (!app_.mainWindow().isVisible() && !QApplication::activeModalWidget()) {
        note(QStringLiteral("show the main window again"));
        app_.show();
        return;
    }
    // From here on the kind of window decides; null is not expected to be driven.
    QWidget* window = targetWindow();
    if (!window) return;
    // A QMenu is a popup as well, so it has to be caught ahead of the popup branch below, which
    // knows nothing of actions.
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        driveMenu(menu);
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(window)) {
        // The real file system is no place for random clicks.
        note(QStringLiteral("file dialog refused: %1").arg(describe(files)));
        files->reject();
        return;
    }
    if (window->windowType() == Qt::Popup) {
        // A list popup (a picker's, a completer's) or a hover card: keys, clicks or away.
        if (chance(0.3))
            press(keyTarget(window), chance(0.5) ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
        else if (chance(0.5))
            press(keyTarget(window), chance(0.5) ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        else
            click(window);
        return;
    }
    // Each bound less the one before it is that event's share in thousandths: click has 230 (23%),
    // doubleClick 290 - 230 = 60 (6%), and the last branch 1000 - 965 = 35 (3.5%). The bounds must
    // keep rising, and moving one changes what every seed does.
    const int roll = pick(1000);
    if (roll < 230)
        click(window);
    else if (roll < 290)
        doubleClick(window);
    else if (roll < 360)
        contextMenu(window);
    else if (roll < 480)
        key(window);
    else if (roll < 540)
        shortcut(window);
    else if (roll < 680)
        type(window);
    else if (roll < 730)
        wheel(window);
    else if (roll < 790)
        startDrag(window);
    else if (roll < 820)
        drop(window);
    else if (roll < 910)
        paste(window);
    else if (roll < 935)
        hover(window);
    else if (roll < 955)
        resize();
    else if (roll < 965)
        switchAppearance();
    else
        typeAndSaveInScene();
}

// Closes one window per turn, popups before modal windows, and queues itself until none is open.
// It presses harder as the turns add up: dialogs are rejected up to turn 99, windows closed up to
// 149, clicked at random up to 249, and then hidden. Past turn 300 the window is reported as a
// problem and the run ends anyway.
void RandomWriter::closeOpenWindows() {
    if (finished_) return;
    // A drag cut short by the end of the run still gets its release, so its source is not left
    // with the button down.
    if (drag_) {
        if (drag_->source)
            sendMouse(drag_->source, QEvent::MouseButtonRelease, drag_->pressedAt, Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        drag_.reset();
    }
    QWidget* open = QApplication::activePopupWidget();
    if (!open) open = QApplication::activeModalWidget();
    if (!open) {
        finished_ = true;
        return;
    }
    // One count for all the windows of the run, not one for each.
    if (++closingTurns_ > 300) {
        problems_.append(QStringLiteral("would not close: %1").arg(describe(open)));
        finished_ = true;
        return;
    }
    note(QStringLiteral("close %1").arg(describe(open)));
    // Queued before the window is closed: closing may open a question with its own loop, and that
    // loop then runs this next turn.
    QTimer::singleShot(0, this, [this] { closeOpenWindows(); });
    if (auto* dialog = qobject_cast<QDialog*>(open); dialog && closingTurns_ < 100)
        dialog->reject();
    else if (closingTurns_ < 150)
        open->close();
    else if (closingTurns_ < 250)
        click(open);  // a question that takes only an answer
    else
        open->hide();
}

// An active popup comes first, then a modal window, since these take the input from all others.
// Otherwise the main window gets four turns in five and the other open windows share the rest:
// with two of them, each gets about one in ten.
QWidget* RandomWriter::targetWindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (isWindowToDrive(widget) && widget != &app_.mainWindow()) windows.append(widget);
    if (windows.isEmpty() || chance(0.8)) return &app_.mainWindow();
    return windows.at(pick(windows.size()));
}

// Chooses evenly among the window and its visible descendants, leaving out those scrolled or
// covered out of sight and those that belong to a nested window. The window itself is in the list,
// so the list is not empty.
QWidget* RandomWriter::pickWidget(QWidget* window) {
    QList<QWidget*> shown;
    shown.append(window);
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->window() == window && child->isVisible() && !child->visibleRegion().isEmpty())
            shown.append(child);
    return shown.at(pick(shown.size()));
}

// Finds a point the way a mouse would meet it. The choice is by widget, not by area, so a small
// button is as likely as a large editor; the widget returned is the one childAt() finds at the
// point, which may differ from the one picked. local is set in the returned widget's coordinates.
QWidget* RandomWriter::aim(QWidget* window, QPoint& local) {
    QWidget* widget = pickWidget(window);
    const QRegion region = widget->visibleRegion();
    // A partly covered widget has a visible region of several rectangles; one is chosen, so the
    // point does not land on a hidden part.
    QRect area = region.isEmpty() ? widget->rect() : *(region.begin() + pick(region.rectCount()));
    const QPoint inWindow = widget->mapTo(window, randomPointIn(area, random_));
    QWidget* reached = window->childAt(inWindow);
    // childAt() gives null where no child lies, and there the window itself is hit.
    if (!reached) reached = window;
    local = reached->mapFrom(window, inWindow);
    return reached;
}

// Keys go to the focused widget if it belongs to this window, and otherwise to the window itself,
// so a focus left in another window does not draw them away.
QWidget* RandomWriter::keyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == window && focus->isVisible()) return focus;
    return window;
}

// Picks a visible, enabled text box and, as a side effect, gives it the focus, so whatever had it
// before sees a focus loss. Returns null when the window has none; callers then fall back on
// keyTarget().
QWidget* RandomWriter::pickTextBox(QWidget* window) {
    QList<QWidget*> boxes;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->window() != window || !child->isVisible() || !child->isEnabled()) continue;
        if (qobject_cast<QLineEdit*>(child) || qobject_cast<QTextEdit*>(child) ||
            qobject_cast<QPlainTextEdit*>(child))
            boxes.append(child);
    }
    if (boxes.isEmpty()) return nullptr;
    QWidget* box = boxes.at(pick(boxes.size()));
    box->setFocus(Qt::MouseFocusReason);
    return box;
}

// Sends press and release to the target, or nothing for a null target. The release is skipped if
// the press deleted the widget, as Escape or Return may do with a cell's editor.
void RandomWriter::press(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!target) return;
    QPointer<QWidget> alive(target);
    QWidget* window = target->window();
    // Qt matches shortcuts against the active window, so the target's window is made active first;
    // a popup works without that and is left as it is.
    if (window->windowType() != Qt::Popup && !window->isActiveWindow()) window->activateWindow();
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
    if (alive) QTest::sendKeyEvent(QTest::Release, target, Qt::Key(key), text, modifiers);
}

// Nine clicks in ten use the left button and the rest split between middle and back. Shift is held
// in one of ten, Ctrl in 5% of the remainder.
void RandomWriter::click(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    const Qt::MouseButton button =
        chance(0.9) ? Qt::LeftButton : (chance(0.5) ? Qt::MiddleButton : Qt::BackButton);
    const Qt::KeyboardModifiers modifiers =
        chance(0.1) ? Qt::ShiftModifier : (chance(0.05) ? Qt::ControlModifier : Qt::NoModifier);
    note(QStringLiteral("click %1 at %2,%3 on %4")
             .arg(int(button))
             .arg(local.x())
             .arg(local.y())
             .arg(describe(target)));
    QPointer<QWidget> alive(target);
    sendMouse(target, QEvent::MouseButtonPress, local, button, button, modifiers);
    if (alive) sendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, modifiers);
}

// Press, release, double click, release is the order in which Qt reports a real double click. Any
// of the four may delete the target, so it is tested before each later one.
void RandomWriter::doubleClick(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    note(QStringLiteral("double click at %1,%2 on %3").arg(local.x()).arg(local.y()).arg(describe(target)));
    QPointer<QWidget> alive(target);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (alive)
        sendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (alive)
        sendMouse(target, QEvent::MouseButtonDblClick, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    if (alive)
        sendMouse(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void RandomWriter::contextMenu(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    note(QStringLiteral("context menu at %1,%2 on %3").arg(local.x()).arg(local.y()).arg(describe(target)));
    // One in five asks by the keyboard's Menu key, which goes to the focused widget and not to the
    // one aimed at.
    if (chance(0.2)) {
        press(keyTarget(window), Qt::Key_Menu, Qt::NoModifier);
        return;
    }
    QPointer<QWidget> alive(target);
    sendMouse(target, QEvent::MouseButtonPress, local, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    if (!alive) return;
    sendMouse(target, QEvent::MouseButtonRelease, local, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    if (!alive) return;
    // The platform normally adds this event to a right click; mouse events sent by hand bring
    // none, so it is sent separately. If the widget opens its menu with a loop of its own, the
    // following turns run inside this call.
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QCoreApplication::sendEvent(target, &event);
}

// The cast is unchecked: the caller must pass a QMenu, as step() does after its qobject_cast. One
// entry that is visible, enabled and no separator is chosen, or the menu is left by Escape: in 15%
// of turns, and whenever it has no such entry.
void RandomWriter::driveMenu(QWidget* popup) {
    auto* menu = static_cast<QMenu*>(popup);
    QList<QAction*> choices;
    for (QAction* action : menu->actions())
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) choices.append(action);
    if (choices.isEmpty() || chance(0.15)) {
        note(QStringLiteral("menu %1: Escape").arg(describe(menu)));
        press(menu, Qt::Key_Escape, Qt::NoModifier);
        return;
    }
    QAction* chosen = choices.at(pick(choices.size()));
    // Quitting ends the run, not the program's trial.
    if (chosen->menuRole() == QAction::QuitRole ||
        chosen->shortcut() == QKeySequence(QStringLiteral("Ctrl+Q"))) {
        // The menu is closed rather than left open, or the next turn would meet it again.
        press(menu, Qt::Key_Escape, Qt::NoModifier);
        return;
    }
    note(QStringLiteral("menu %1: choose \"%2\"").arg(describe(menu), chosen->text()));
    // Return triggers the active entry, so the chosen one must be made active first.
    menu->setActiveAction(chosen);
    if (chance(0.7)) {
        press(menu, Qt::Key_Return, Qt::NoModifier);
    } else {
        const QRect place = menu->actionGeometry(chosen);
        // The press may already close and delete the menu, so it is tested before the release.
        QPointer<QMenu> alive(menu);
        sendMouse(menu, QEvent::MouseButtonPress, place.center(), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
        if (alive)
            sendMouse(menu, QEvent::MouseButtonRelease, place.center(), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    }
}

// Sends one editing or navigation key. Z, A, C and X come with Ctrl, a fifth of the time with
// Shift as well, since without it they would merely type letters.
void RandomWriter::key(QWidget* window) {
    static const int keys[] = {Qt::Key_Tab,      Qt::Key_Backtab,   Qt::Key_Return, Qt::Key_Enter,
                               Qt::Key_Escape,   Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,
                               Qt::Key_Down,     Qt::Key_Home,      Qt::Key_End,    Qt::Key_PageUp,
                               Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space,
                               Qt::Key_Z,        Qt::Key_A,         Qt::Key_C,      Qt::Key_X};
    const int key = keys[pick(std::size(keys))];
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    if (key == Qt::Key_Z || key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_X)
        modifiers = chance(0.2) ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    else if (chance(0.2))
        modifiers = Qt::ShiftModifier;
    else if (chance(0.05))
        modifiers = Qt::ControlModifier;
    QWidget* target = keyTarget(window);
    note(QStringLiteral("key %1 with %2 on %3")
             .arg(QKeySequence(key).toString())
             .arg(int(modifiers))
             .arg(describe(target)));
    // The text a real keyboard would send with the key; widgets that insert event text depend on
    // it. Keys such as the arrows carry none.
    const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? QStringLiteral("\r")
                         : key == Qt::Key_Tab                          ? QStringLiteral("\t")
                         : key == Qt::Key_Space                        ? QStringLiteral(" ")
                         : key == Qt::Key_Escape                       ? QString(QChar(0x1b))
                                                                       : QString();
    // With Ctrl held the text is left out, so that the key acts as a command and is not inserted.
    press(target, key, modifiers, modifiers & Qt::ControlModifier ? QString() : text);
}

// Collects the shortcuts of the main window, and of the given window if it is another, and presses
// one of them on the widget with the focus. An action that is both attached to a window and its
// child is collected twice and so is likelier. Those that quit are left out, as they would end the
// run.
void RandomWriter::shortcut(QWidget* window) {
    QList<QKeySequence> sequences;
    const auto collect = [&](QWidget* owner) {
        QList<QAction*> actions = owner->actions();
        actions += owner->findChildren<QAction*>();
        for (QAction* action : actions) {
            if (action->menuRole() == QAction::QuitRole) continue;
            for (const QKeySequence& sequence : action->shortcuts())
                if (!sequence.isEmpty() && sequence != QKeySequence(QStringLiteral("Ctrl+Q")))
                    sequences.append(sequence);
        }
    };
    collect(&app_.mainWindow());
    if (window != &app_.mainWindow()) collect(window);
    if (sequences.isEmpty()) return;
    const QKeySequence sequence = sequences.at(pick(sequences.size()));
    // Of a sequence with several strokes the first alone is pressed.
    const QKeyCombination combination = sequence[0];
    QWidget* target = keyTarget(window);
    note(QStringLiteral("shortcut %1 on %2").arg(sequence.toString(), describe(target)));
    press(target, combination.key(), combination.keyboardModifiers());
}

// Joins one to four pieces; the pool has no empty piece, so the result is not empty either.
QString RandomWriter::someText() {
    QString text;
    const int pieces = 1 + pick(4);
    for (int i = 0; i < pieces; ++i) text += texts().at(pick(texts().size()));
    return text;
}

// Half the time it looks for a text box, otherwise it types wherever the focus is, which may be a
// list or a button.
void RandomWriter::type(QWidget* window) {
    QWidget* target = chance(0.5) ? pickTextBox(window) : nullptr;
    if (!target) target = keyTarget(window);
    const QString text = someText();
    note(QStringLiteral("type \"%1\" into %2").arg(text, describe(target)));
    if (chance(0.2) && target->testAttribute(Qt::WA_InputMethodEnabled)) {
        // As an input method commits a composed word.
        QInputMethodEvent event;
        // The whole text arrives in one event without key presses, a path through the editor that
        // the loop below does not take.
        event.setCommitString(text);
        QCoreApplication::sendEvent(target, &event);
        return;
    }
    QPointer<QWidget> alive(target);
    // Goes by 16-bit units, so an emoji arrives as two key events, each with half of its pair. The
    // target is tested each time, since a key may close its editor.
    for (const QChar c : text) {
        if (!alive) return;
        // ASCII letters map to their key: 'e' is 'E' - 'A' = 4 past Key_A, which is Key_E. Other
        // characters have no key code here and reach the widget through the event's text.
        const int key = c.isLetter() && c.unicode() < 0x80 ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c == u' '                        ? int(Qt::Key_Space)
                                                           : int(Qt::Key_unknown);
        press(target, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

void RandomWriter::wheel(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    // One to five notches in either direction, not zero.
    const int steps = (1 + pick(5)) * (chance(0.5) ? 1 : -1);
    const bool sideways = chance(0.15);
    const Qt::KeyboardModifiers modifiers = chance(0.1) ? Qt::ControlModifier : Qt::NoModifier;
    note(QStringLiteral("wheel %1 at %2,%3 on %4")
             .arg(steps)
             .arg(local.x())
             .arg(local.y())
             .arg(describe(target)));
    // Qt counts 120 units to one notch of an ordinary wheel, so three notches up give 360.
    const QPoint delta = sideways ? QPoint(120 * steps, 0) : QPoint(0, 120 * steps);
    QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), delta, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Presses the button and lays out the path; dragStep() makes the moves on later turns. The path is
// kept in screen coordinates, as it may cross widgets or leave the window.
void RandomWriter::startDrag(QWidget* window) {
    QPoint local;
    QWidget* source = aim(window, local);
    Drag drag;
    drag.source = source;
    drag.pressedAt = local;
    const QPoint from = source->mapToGlobal(local);
    QPoint to;
    if (chance(0.25)) {
        // Out of the window, past one of its edges.
        const QRect frame = window->frameGeometry();
        // Ends 40 to 239 pixels past the right edge or above the top edge.
        to = chance(0.5) ? QPoint(frame.right() + 40 + pick(200), frame.top() + pick(frame.height()))
                         : QPoint(frame.left() + pick(frame.width()), frame.top() - 40 - pick(200));
    } else {
        QPoint other;
        QWidget* onto = aim(window, other);
        to = onto->mapToGlobal(other);
    }
    const int moves = 2 + pick(5);
    // Even steps that end exactly on the target: from x = 0 to 100 in four moves gives 25, 50, 75
    // and 100.
    for (int i = 1; i <= moves; ++i) drag.path.append(from + (to - from) * i / moves);
    drag.escape = chance(0.2);
    note(QStringLiteral("drag from %1,%2 on %3 to %4,%5%6")
             .arg(local.x())
             .arg(local.y())
             .arg(describe(source))
             .arg(to.x())
             .arg(to.y())
             .arg(drag.escape ? QStringLiteral(", Escape on the way") : QString()));
    // Stored before the press is sent: if the press opens a loop of its own, the next turn runs
    // inside it and must find the drag.
    drag_ = drag;
    sendMouse(source, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
}

// Does one stage of the drag per turn: the next move, an Escape when asked for, or the release
// once the path is used up. It needs drag_ to be set.
void RandomWriter::dragStep() {
    Drag& drag = *drag_;
    // Copied out, since drag_ is reset before the release is sent, and the reference above must
    // not be used after that.
    QPointer<QWidget> source = drag.source;
    if (!source || !source->isVisible()) {
        note(QStringLiteral("drag: its widget is gone"));
        drag_.reset();
        return;
    }
    // Escape comes with one move left. Clearing the flag lets the next turn make that move and the
    // one after it release, so the source also sees input after a cancelled drag.
    if (drag.escape && drag.path.size() == 1) {
        drag.escape = false;
        note(QStringLiteral("drag: Escape"));
        press(keyTarget(source->window()), Qt::Key_Escape, Qt::NoModifier);
        return;
    }
    if (drag.path.isEmpty()) {
        // Released where the last move put the cursor, in the source's coordinates, even if that
        // lies outside it.
        const QPoint at = source->mapFromGlobal(QCursor::pos());
        note(QStringLiteral("drag: release"));
        // Cleared before the release, whose handler may open a loop that runs the next turn; that
        // turn must not find the drag again.
        drag_.reset();
        sendMouse(source, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        return;
    }
    const QPoint global = drag.path.takeFirst();
    // The real cursor moves too, so code that asks QCursor::pos() agrees with the event.
    QCursor::setPos(global);
    note(QStringLiteral("drag: move to %1,%2").arg(global.x()).arg(global.y()));
    sendMouse(source, QEvent::MouseMove, source->mapFromGlobal(global), Qt::NoButton, Qt::LeftButton,
              Qt::NoModifier);
}

// Plays the drag events by hand, without QDrag and its blocking loop. The carried data stays owned
// here and is freed on return, after the last event has been handled.
void RandomWriter::drop(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    // Climbs to the nearest ancestor that accepts drops, as Qt does, carrying the point along into
    // each parent's coordinates. It ends at the window; if that takes no drops either, nothing is
    // sent.
    while (target && !target->acceptDrops()) {
        local = target->mapToParent(local);
        target = target->isWindow() ? nullptr : target->parentWidget();
    }
    if (!target) return;
    // What a list of the window would carry, or what another program would.
    QMimeData* carried = nullptr;
    QString kind;
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0) views.append(view);
    if (!views.isEmpty() && chance(0.6)) {
        QAbstractItemView* view = views.at(pick(views.size()));
        const QModelIndex index = view->model()->index(pick(view->model()->rowCount()), 0);
        // The caller owns what mimeData() returns, and it may be null for a row that cannot be
        // dragged; the clipboard kinds below then stand in.
        carried = view->model()->mimeData({index});
        kind = QStringLiteral("row %1 of %2").arg(index.row()).arg(describe(view));
    }
    if (!carried) carried = clipboardOfKind(pick(7), kind);
    std::unique_ptr<QMimeData> data(carried);
    note(QStringLiteral("drop %1 at %2,%3 on %4")
             .arg(kind)
             .arg(local.x())
             .arg(local.y())
             .arg(describe(target)));
    QPointer<QWidget> alive(target);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(local, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A target that refuses the enter event gets no move and no drop, as in a real drag.
    if (!alive || !enter.isAccepted()) return;
    QDragMoveEvent move(local, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!alive) return;
    // A quarter of the drags leave again without dropping, so the target has to take back any mark
    // it showed.
    if (chance(0.25)) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
        return;
    }
    QDropEvent dropped(QPointF(local), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Makes the data for kinds 0 to 6 and sets name for the log; any number outside 0 to 5 gives the
// file address. The caller owns the result. paste() compares the name "nothing", so that wording
// must stay the same in both places.
QMimeData* RandomWriter::clipboardOfKind(int kind, QString& name) {
    auto* data = new QMimeData;
    switch (kind) {
        case 0:
            name = QStringLiteral("nothing");
            break;
        case 1: {
            name = QStringLiteral("only an image");
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::red);
            data->setImageData(image);
            break;
        }
        case 2:
            name = QStringLiteral("text");
            data->setText(someText());
            break;
        case 3:
            name = QStringLiteral("HTML with a script and images");
            data->setHtml(QStringLiteral(
                "<html><head><script>alert('x')</script><style>p{color:red}</style></head><body>"
                "<p>Pasted <b>bold</b> and <i>italic</i> words</p><img src=\"http://127.0.0.1:9/x.png\">"
                "<img src=\"data:image/png;base64,iVBORw0KGgo=\"><table><tr><td>cell</td></tr></table>"
                "<script>document.write('y')</script></body></html>"));
            // Set beside the HTML, so that a plain text field has something to take from the same
            // clipboard.
            data->setText(QStringLiteral("Pasted bold and italic words"));
            break;
        case 4: {
            name = QStringLiteral("text with NUL and control characters");
            QString text = QStringLiteral("before");
            text += QChar(0);
            text += QStringLiteral("\x01\x02\x1b[31m\t\r\n\v\f");
            text += QChar(0x2028);
            text += QChar(0xd800);  // half of a pair
            text += QStringLiteral("after");
            data->setText(text);
            break;
        }
        case 5: {
            name = QStringLiteral("long text");
            // Read once per process. Unset, zero, negative or unreadable values all give 2000.
            static const int length = qEnvironmentVariableIntValue("QUILLORY_RANDOM_LONG_PASTE") > 0
                                          ? qEnvironmentVariableIntValue("QUILLORY_RANDOM_LONG_PASTE")
                                          : 2000;
            QString text;
            while (text.size() < length) text += texts().at(pick(texts().size()));
            data->setText(text.left(length));
            break;
        }
        default:
            name = QStringLiteral("a file's address");
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/nonexistent/picture.png"))});
            break;
    }
    return data;
}

// Fills the clipboard, then pastes by Ctrl+V (six in ten), Shift+Insert (two) or a context menu
// (two).
void RandomWriter::paste(QWidget* window) {
    QString kind;
    QMimeData* data = clipboardOfKind(pick(7), kind);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Two ways of having nothing to paste: a cleared clipboard, or one that holds data without any
    // format. The data is deleted here because the clipboard does not take it over in the first
    // case; setMimeData() does in the second.
    if (kind == QStringLiteral("nothing") && chance(0.5)) {
        delete data;
        clipboard->clear();
    } else {
        clipboard->setMimeData(data);
    }
    QWidget* target = chance(0.7) ? pickTextBox(window) : nullptr;
    if (!target) target = keyTarget(window);
    const int how = pick(10);
    note(QStringLiteral("paste %1 into %2 by %3")
             .arg(kind, describe(target),
                  how < 6   ? QStringLiteral("Ctrl+V")
                  : how < 8 ? QStringLiteral("Shift+Insert")
                            : QStringLiteral("the context menu")));
    if (how < 6) {
        press(target, Qt::Key_V, Qt::ControlModifier);
    } else if (how < 8) {
        press(target, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // Opens the menu and no more; a later turn may choose its paste entry through driveMenu().
        // A scroll area gets its mouse input at the viewport, so the event goes there.
        QWidget* receiver = target;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) receiver = area->viewport();
        const QPoint local = receiver->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, receiver->mapToGlobal(local));
        QCoreApplication::sendEvent(receiver, &event);
    }
}

void RandomWriter::hover(QWidget* window) {
    QPoint local;
    QWidget* target = aim(window, local);
    note(QStringLiteral("hover at %1,%2 on %3").arg(local.x()).arg(local.y()).arg(describe(target)));
    // The cursor is moved as well, for code that asks where it is instead of reading the event.
    QCursor::setPos(target->mapToGlobal(local));
    sendMouse(target, QEvent::MouseMove, local, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
}

// Widths run from 1000 to 1920 and heights from 700 to 1080, both ends included.
void RandomWriter::resize() {
    QWidget& main = app_.mainWindow();
    const QSize size(1000 + pick(921), 700 + pick(381));
    note(QStringLiteral("resize the window to %1 x %2").arg(size.width()).arg(size.height()));
    main.resize(size);
}

// Draws the appearance without looking at the current one, so it may set the same again.
void RandomWriter::switchAppearance() {
    const bool dark = chance(0.5);
    note(QStringLiteral("appearance: %1").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    app_.appearance().setPreference(dark ? AppearancePreference::dark : AppearancePreference::light);
}

// Types a word no other event types at the end of the open scene and stores it: the library must
// hold it at once.
void RandomWriter::typeAndSaveInScene() {
    // An open dialog or popup would have the input, so typing into the scene behind it would be no
    // writer's doing.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return;
    SceneEditorView* view = nullptr;
    for (SceneEditorView* candidate : app_.mainWindow().findChildren<SceneEditorView*>())
        if (candidate->isVisible() && candidate->scene().id) view = candidate;
    if (!view) return;
    HoverableTextView* text = view->editor()->textView();
    if (text->isReadOnly() || !text->isEnabled()) return;
    // Seed 7 at step 120 gives " quillmark7x120". The leading space keeps it apart from the text
    // before it; later searches use the word without it.
    const QString word = QStringLiteral(" quillmark%1x%2").arg(seed_).arg(sent_);
    note(QStringLiteral("type \"%1\" at the end of scene %2 and store it").arg(word).arg(*view->scene().id));
    text->setFocus(Qt::OtherFocusReason);
    // The cursor goes to the very end, which the endsWith() test after the typing relies on.
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    text->setTextCursor(cursor);
    QPointer<SceneEditorView> alive(view);
    const qint64 sceneId = *view->scene().id;
    // A scene deleted (with its chapter or book, the writer having confirmed it) owes the library no
    // word: the editor may still show it until the deletion's refresh comes, in the same turn as this
    // event. Once that has come no editor may show it.
    if (!DatabaseManager::shared().fetchScene(sceneId)) {
        note(QStringLiteral("scene %1 is deleted: nothing typed").arg(sceneId));
        // Delivers a refresh already queued by the deletion, so an editor that still shows the
        // scene after this counts as a problem.
        QCoreApplication::sendPostedEvents();
        for (SceneEditorView* still : app_.mainWindow().findChildren<SceneEditorView*>())
            if (still->isVisible() && still->scene().id == sceneId)
                problems_.append(
                    QStringLiteral("the editor still shows scene %1 after it was deleted").arg(sceneId));
        return;
    }
    for (const QChar c : word) {
        const int key = c.isLetter()  ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                        : c == u' '   ? int(Qt::Key_Space)
                                      : int(Qt::Key_unknown);
        QTest::sendKeyEvent(QTest::Press, text, Qt::Key(key), QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, text, Qt::Key(key), QString(c), Qt::NoModifier);
    }
    // A key may have led to the editor being closed; text goes with it and must not be touched
    // then.
    if (!alive) return;
    if (!text->toPlainText().endsWith(word)) return;  // taken by a completer or the like: not typed
    // Asks for the save now instead of waiting for the editor's own time, so the library can be
    // read right after it.
    app_.viewModel().flushPendingEditorSave();
    if (lockHolder_) {
        // Refused for now: the library owes it once the other program lets go.
        owed_.append({word.trimmed(), sceneId, view, sent_, {}});
        return;
    }
    // Read back from the library, not from the editor, and turned into plain text first, as the
    // stored content may carry formatting. A scene that is missing counts as a failure too.
    const std::optional<Scene> stored = DatabaseManager::shared().fetchScene(sceneId);
    if (!stored || !SceneText::plainText(stored->content).contains(word.trimmed()))
        problems_.append(QStringLiteral("typed and stored \"%1\" in scene %2, the library lacks it")
                             .arg(word)
                             .arg(sceneId));
}

// Draws once per turn from failureRandom_, not through chance(), which would shift the events of
// the seed. A free library is locked with a chance of 1% and a locked one freed with 4%, so a lock
// lasts about 25 turns on average.
void RandomWriter::takeOrReleaseLock() {
    if (!failures_) return;
    const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(failureRandom_);
    if (lockHolder_) {
        if (roll < 0.04) releaseLock();
        return;
    }
    if (roll >= 0.01) return;
    note(QStringLiteral("another program takes the library's write lock"));
    try {
        auto holder = std::make_unique<SQLite::Database>(
            DatabaseManager::shared().databasePath().toStdString(), SQLite::OPEN_READWRITE);
        // Takes SQLite's write lock at once without writing anything. Other connections can still
        // read, but their writes are refused until this transaction ends.
        holder->exec("BEGIN IMMEDIATE");
        // Stored after the lock is taken, so a set lockHolder_ means the library is locked. If an
        // exception comes first, the connection closes by itself.
        lockHolder_ = std::move(holder);
        ++locksTaken_;
    } catch (const SQLite::Exception& e) {
        note(QStringLiteral("the lock was not taken: %1").arg(QString::fromUtf8(e.what())));
    }
}

// Does nothing when no lock is held, so it may be called at any time. The transaction wrote
// nothing, so the rollback changes no data.
void RandomWriter::releaseLock() {
    if (!lockHolder_) return;
    note(QStringLiteral("the other program lets the library go"));
    lockHolder_->exec("ROLLBACK");
    lockHolder_.reset();
}

// Compares each owed word with the box that now shows its scene. While the word is there, the box
// and its text are remembered. If it is missing from the box that last showed it, the writer
// removed it; if it is missing from a different box, the scene was opened without it, which is a
// problem.
void RandomWriter::followOwedWords() {
    if (owed_.isEmpty()) return;
    // Every writable box showing a scene: its editor, and focus mode's page, where the writer can
    // take a word out as well.
    QList<std::pair<qint64, QTextEdit*>> shownBoxes;
    // Goes through all top-level windows, as focus mode need not be inside the main one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (SceneEditorView* view : window->findChildren<SceneEditorView*>())
            if (view->isVisible() && view->scene().id)
                shownBoxes.append({*view->scene().id, view->editor()->textView()});
        for (FocusModeView* focus : window->findChildren<FocusModeView*>())
            if (focus->isVisible() && focus->session().sceneId())
                shownBoxes.append({*focus->session().sceneId(), focus->editor()->textView()});
    }
    // The index moves on only where the word is kept; removeAt() brings the next word to the same
    // place.
    for (qsizetype i = 0; i < owed_.size();) {
        OwedWord& owed = owed_[i];
        QTextEdit* shown = nullptr;
        for (const auto& [sceneId, box] : shownBoxes)
            if (sceneId == owed.sceneId && !box->isReadOnly()) shown = box;
        // With no writable box showing the scene nothing can be said yet, so the word stays owed.
        if (!shown) {
            ++i;
            continue;
        }
        if (shown->toPlainText().contains(owed.word)) {
            // Noted when the box changes, not on every turn, which would push other events out of
            // the short log. A new word starts with the view as its shownBy, not a text box, so
            // its first sighting is noted as well.
            if (owed.shownBy != shown)
                note(QStringLiteral("scene %1 shown with \"%2\" by %3")
                         .arg(owed.sceneId)
                         .arg(owed.word, describe(shown)));
            owed.shownBy = shown;
            // Kept for the message of lostWords(), when the box itself may be long gone.
            owed.seenAt = sent_;
            owed.seenEnding = shown->toPlainText().right(80);
            ++i;
            continue;
        }
        if (owed.shownBy != shown) {
            std::optional<Scene> stored;
            // The read serves the message alone, so if it fails the problem is still reported,
            // with "(none)" for the stored text.
            try {
                stored = DatabaseManager::shared().fetchScene(owed.sceneId);
            } catch (const std::exception&) {
            }
            problems_.append(
                QStringLiteral("#%1 scene %2 opened without \"%3\", typed while the library was locked; %4 "
                               "shows it ending \"%5\", the library holds it ending \"%6\"; the events "
                               "before:\n    %7")
                    .arg(sent_)
                    .arg(owed.sceneId)
                    .arg(owed.word, describe(shown), shown->toPlainText().right(80),
                         stored ? SceneText::plainText(stored->content).right(80) : QStringLiteral("(none)"),
                         lastEvents().join(QStringLiteral("\n    "))));
        } else
            note(QStringLiteral("the writer took \"%1\" out of scene %2").arg(owed.word).arg(owed.sceneId));
        // Dropped in both cases, so a loss is reported once and a word the writer removed is no
        // longer expected in the library.
        owed_.removeAt(i);
    }
}

// Lists the words still owed that the library does not hold. Call it after run(), since a word may
// rightly be missing while the lock is held. Words stored in the meantime pass, and a scene that
// no longer exists owes nothing.
QStringList RandomWriter::lostWords() {
    QStringList lost;
    for (const OwedWord& owed : std::as_const(owed_)) {
        const std::optional<Scene> stored = DatabaseManager::shared().fetchScene(owed.sceneId);
        if (stored && !SceneText::plainText(stored->content).contains(owed.word))
            lost.append(
                QStringLiteral("\"%1\" typed in scene %2 while the library was locked; last seen in its "
                               "editor at #%3, ending \"%4\"; the library holds it ending \"%5\"")
                    .arg(owed.word)
                    .arg(owed.sceneId)
                    .arg(owed.seenAt)
                    .arg(owed.seenEnding, SceneText::plainText(stored->content).right(80)));
    }
    return lost;
}

}  // namespace quillory::test

#include "moc_RandomWriter.cpp"
