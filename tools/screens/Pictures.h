#pragma once

#include <algorithm>

// The picture run itself: the event loop between steps, where each picture goes and under which
// area, the pictures a fixture could not make, the duplicate check and the index page.
#include <QAbstractAnimation>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <functional>
#include <map>

#include "ContrastCheck.h"
#include "FocusCheck.h"
#include "KeyboardCheck.h"
#include "PasteCheck.h"
#include "ShownNames.h"
#include "Support/FitCheck.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PortraitCache.h"
#include "WheelCheck.h"

namespace quillory::screens {

// "-1280x820"
inline QString sizeSuffix(const QSize& size) {
    return QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
}

struct Picture {
    QString name;
    QString area;
    QSize size;
};

struct Run {
    QString folder;
    QString area = QStringLiteral("Main window");
    QList<Picture> pictures;
    QSet<QString> names;
    QList<std::pair<QString, QString>> skipped;       // name, reason
    QList<std::pair<QString, QString>> unfit;         // picture, what is cut or out of reach
    QList<std::pair<QString, QString>> paintedUnfit;  // picture, a painted text cut wrongly
    int checked = 0;                                  // pictures the fit check looked at
    QStringList unreadable;                           // texts and symbols below their contrast floor
    int measured = 0;                                 // texts and symbols the contrast check measured
    double worst = 21;                                // the lowest contrast measured
    QString worstAt;
    // Per measure other than texts and symbols: how many read, below the floor, the lowest.
    struct Figures {
        int measured = 0;
        int below = 0;
        int byDesign = 0;  // exempt by design: fields drawn without an edge, busy controls
        double worst = 1e9;
        QString worstAt;
    };
    std::map<QString, Figures> measures;
    // Told of each picture drawn of a widget, after its checks: a window-sized state is drawn again
    // switched to the other appearance.
    std::function<void(QWidget*, const QString&)> afterPicture;
    // A state that is the window's own (a graph's focus, a map shown instead of the grid) is brought
    // about in each fresh window by this, where set.
    std::function<void(QWidget&)> arrangeFresh;
    QSet<QString> switchedStates;   // "<state>@<size>" drawn switched, each both ways
    int switchedCompared = 0;       // switched pictures compared with the state opened fresh
    QStringList switchedDiffering;  // those that differ, with the widgets whose pixels differ
    // The library drawn on, named in the summary; the window sizes and appearances drawn: the realistic
    // library's run leaves out what its texts cannot change.
    QString library;
    QList<QSize> windowSizes = {QSize(1000, 700), QSize(1280, 820), QSize(1920, 1080)};
    bool drawsDark = true;
    // The stored names holding an "&", and the shown texts that hold one of them otherwise.
    std::function<QStringList()> storedNames;
    QList<std::pair<QString, QString>> misnamed;  // picture, what it shows for which name
    int wheeledControls = 0;                      // controls wheeled over without the keyboard
    int wheeledStates = 0;                        // pictures with at least one of them
    QStringList wheelWrong;                       // those the wheel changed, focused or did not scroll past
    int pastedBoxes = 0;     // text boxes pasted into, from an empty and a full clipboard
    QStringList pasteWrong;  // those that did not live or did not take the text
};

inline Run& run() {
    static Run state;
    return state;
}

// The window sizes every window-sized picture is drawn at.
inline const QList<QSize>& windowSizes() {
    return run().windowSizes;
}

// Whether the run draws the picture `name`: a dark one only where the run draws both appearances.
inline bool draws(const QString& name) {
    static const QRegularExpression dark(QStringLiteral("(^|-)dark(-|$)"));
    return run().drawsDark || !dark.match(name).hasMatch();
}

// A picture that could not be made: said now, and again at the end, which then fails.
inline void skip(const QString& name, const QString& reason) {
    run().skipped.append({name, reason});
    QTextStream(stderr) << "skipped " << name << ": " << reason << '\n';
}

// Animations with an end jump to it; endless ones (spinners) keep turning.
inline void finishAnimations() {
    QList<QObject*> roots;
    for (QWidget* top : QApplication::topLevelWidgets()) roots.append(top);
    roots.append(QCoreApplication::instance());
    for (QObject* root : roots)
        for (QAbstractAnimation* animation : root->findChildren<QAbstractAnimation*>())
            if (!animation->group() && animation->state() != QAbstractAnimation::Stopped &&
                animation->totalDuration() >= 0) {
                if (animation->state() == QAbstractAnimation::Paused) animation->resume();
                animation->setCurrentTime(animation->totalDuration());
            }
}

// A debounce or a deferred refresh about to fire in a shown window.
inline const QTimer* pendingShortTimer() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (const QTimer* timer : top->findChildren<QTimer*>())
            if (timer->isActive() && timer->isSingleShot() && timer->remainingTime() <= 300) return timer;
    }
    return nullptr;
}

// Runs the event loop until it is idle: posted events and deferred deletes delivered, animations at
// their end, no short single-shot timer left, and at least `minimumMs` passed (for work on other
// threads or sockets that announces itself late). Never longer than five seconds.
inline void settle(int minimumMs = 0) {
    QElapsedTimer timer;
    timer.start();
    int quietRounds = 0;
    const QTimer* pending = nullptr;
    while (timer.elapsed() < 5000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 4);
        finishAnimations();
        pending = pendingShortTimer();
        const bool quiet = timer.elapsed() >= minimumMs && !pending;
        quietRounds = quiet ? quietRounds + 1 : 0;
        if (quietRounds >= 3) return;
    }
    // A timer that re-arms itself keeps the loop from idling: name it, so it can be mended.
    if (pending)
        QTextStream(stderr) << "never idle: a timer under " << pending->parent()->metaObject()->className()
                            << " \"" << pending->parent()->objectName() << "\" keeps firing\n";
}

// Runs events until `done` holds, for at most `milliseconds`; false when it never did.
template <class Done>
bool settleUntil(Done done, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() >= milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    settle();
    return true;
}

// Writes a drawn picture under `name`, in the current area.
inline void savePixmap(const QPixmap& shot, const QString& name) {
    Run& state = run();
    if (!draws(name)) return;
    if (state.names.contains(name)) {
        skip(name, QStringLiteral("a second picture under the same name"));
        return;
    }
    const QString path = state.folder + u'/' + name + QStringLiteral(".png");
    if (shot.isNull() || !shot.save(path)) {
        skip(name, QStringLiteral("could not write ") + path);
        return;
    }
    state.names.insert(name);
    state.pictures.append({name, state.area, shot.size()});
    static QElapsedTimer sinceLast;
    if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES") && sinceLast.isValid() &&
        sinceLast.elapsed() > 1500)
        QTextStream(stderr) << "slow: " << name << " after " << sinceLast.elapsed() << " ms\n";
    sinceLast.start();
    QTextStream(stdout) << path << '\n';
}

// Whatever in the drawn widget is cut or out of reach, said now and again at the end, which then fails.
inline void checkFit(QWidget* widget, const QString& name) {
    ++run().checked;
    for (const QString& problem : test::fitProblemsBesidesPaintedText(widget)) {
        run().unfit.append({name, problem});
        QTextStream(stderr) << "unfit " << name << ": " << problem << '\n';
    }
    // Named and failing the run as every other fault; counted apart, against the painted texts read.
    for (const QString& problem : test::paintedTextProblems(widget)) {
        run().paintedUnfit.append({name, problem});
        QTextStream(stderr) << "unfit " << name << ": " << problem << '\n';
    }
}

// Each text and symbol of the drawn widget against its ground; the ones below their floor are said now
// and again at the end, which then fails.
inline void checkContrast(QWidget* widget, const QPixmap& shot, const QString& name) {
    // A frame in the middle of a fade shows text on its way in or out, which nobody stops to read.
    if (name.contains(QStringLiteral("-midway"))) return;
    Run& state = run();
    for (const ContrastReading& reading : contrastReadings(widget, shot.toImage())) {
        const QString where = name + QStringLiteral(": ") + reading.widget + QStringLiteral(" \"") +
                              reading.text + QStringLiteral("\"");
        const bool text = reading.measure == QStringLiteral("text");
        Run::Figures& figures = state.measures[reading.measure];
        if (reading.floor <= 0) {
            ++figures.byDesign;
            continue;
        }
        ++(text ? state.measured : figures.measured);
        if (text && reading.ratio < state.worst) state.worst = reading.ratio, state.worstAt = where;
        if (!text && reading.ratio < figures.worst) figures.worst = reading.ratio, figures.worstAt = where;
        if (reading.ratio >= reading.floor) continue;
        if (!text) ++figures.below;
        const QString line =
            where + (text ? QString() : QStringLiteral(" (") + reading.measure + u')') +
            QStringLiteral(": %1:1, below %2:1").arg(reading.ratio, 0, 'f', 2).arg(reading.floor);
        state.unreadable.append(line);
        QTextStream(stderr) << "unreadable " << line << '\n';
    }
}

// Each button, menu, tab and action text holding a stored name against the name; the ones that show it
// otherwise are said now and again at the end, which then fails.
inline void checkNames(QWidget* widget, const QString& name) {
    if (!run().storedNames) return;
    for (const QString& problem : misshownNames(widget, run().storedNames())) {
        run().misnamed.append({name, problem});
        QTextStream(stderr) << "misnamed " << name << ": " << problem << '\n';
    }
}

// The wheel over each picker, spin box, date field, slider and tab row of the drawn widget that lacks the
// keyboard; a value it changes, a keyboard it gives or a scroll it drops is said now and again at the end,
// which then fails.
inline void checkWheel(QWidget* widget, const QString& name) {
    const Wheeled wheeled = wheelOverControls(widget);
    Run& state = run();
    state.wheeledControls += wheeled.controls;
    if (wheeled.controls) ++state.wheeledStates;
    for (const QString& problem : wheeled.changed) {
        state.wheelWrong.append(name + QStringLiteral(": ") + problem);
        QTextStream(stderr) << "wheel " << state.wheelWrong.last() << '\n';
    }
}

// Ctrl+V into each editable text box of the drawn widget, from an empty clipboard and with a line of
// text; a box that does not take the line is said now and again at the end, which then fails.
inline void checkPaste(QWidget* widget, const QString& name) {
    const Pasted pasted = pasteIntoTextBoxes(widget);
    Run& state = run();
    state.pastedBoxes += pasted.boxes;
    for (const QString& problem : pasted.wrong) {
        state.pasteWrong.append(name + QStringLiteral(": ") + problem);
        QTextStream(stderr) << "paste " << state.pasteWrong.last() << '\n';
    }
}

// The widget as shown once the event loop is idle.
inline void savePicture(QWidget* widget, const QString& name) {
    if (!draws(name)) return;
    if (!widget) {
        skip(name, QStringLiteral("the screen was not there"));
        return;
    }
    settle();
    // A portrait still decoding on another thread would be drawn missing, or not, by chance.
    PortraitCache::shared().waitForIdle();
    // What the grab paints notes its painted texts afresh.
    InkAreas::setRecording(true);
    InkAreas::clear();
    const QPixmap shot = widget->grab();
    savePixmap(shot, name);
    // The contrast check reads the grab's notes before anything draws the widget again; the fit check
    // draws it once more, to read its painted texts.
    checkContrast(widget, shot, name);
    checkFit(widget, name);
    checkNames(widget, name);
    checkWheel(widget, name);
    checkPaste(widget, name);
    checkFocus(widget, name);
    checkLists(widget, name);
    checkWaysBack(widget, name);
    checkEscapes(widget, name);
    if (run().afterPicture && !name.contains(QStringLiteral("-midway"))) run().afterPicture(widget, name);
}

// The widget as it is at once, before the event loop runs again: for a state that lasts only until
// work on another thread reports back (an import, an export), whose answer arrives as an event.
// Only layouts and polish are brought up to date.
inline void savePictureNow(QWidget* widget, const QString& name) {
    if (!draws(name)) return;
    if (!widget) {
        skip(name, QStringLiteral("the screen was not there"));
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    InkAreas::setRecording(true);
    InkAreas::clear();
    const QPixmap shot = widget->grab();
    savePixmap(shot, name);
    // The contrast check reads the grab's notes before anything draws the widget again; the fit check
    // draws it once more, to read its painted texts.
    checkContrast(widget, shot, name);
    checkFit(widget, name);
    checkNames(widget, name);
    checkWheel(widget, name);
    checkPaste(widget, name);
}

// The window at each of the three sizes, each picture named with its size; back to 1280 × 820.
inline void saveAtWindowSizes(QWidget* window, const QString& name) {
    if (!window) {
        skip(name, QStringLiteral("the window was not there"));
        return;
    }
    const QSize before = window->size();
    for (const QSize& size : windowSizes()) {
        window->resize(size);
        savePicture(window, name + sizeSuffix(size));
    }
    window->resize(before);
    settle();
}

// Draws one area; what throws skips the rest of that area, with the reason.
// QUILLORY_SCREENS_ONLY (a part of an area's title, or several joined by "|") draws only the areas it
// names, to look at one screen quickly; the duplicate check then still runs over what was drawn.
inline void area(const QString& title, const std::function<void()>& draw) {
    const QString only = qEnvironmentVariable("QUILLORY_SCREENS_ONLY");
    const QStringList parts = only.split(u'|', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && std::none_of(parts.begin(), parts.end(), [&](const QString& part) {
            return title.contains(part, Qt::CaseInsensitive);
        }))
        return;
    run().area = title;
    QElapsedTimer clock;
    clock.start();
    const qsizetype before = run().pictures.size();
    const auto said = qScopeGuard([&] {
        if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES"))
            QTextStream(stderr) << title << ": " << run().pictures.size() - before << " pictures in "
                                << clock.elapsed() << " ms\n";
    });
    try {
        draw();
    } catch (const std::exception& error) {
        skip(title + QStringLiteral(" (the rest of the area)"), QString::fromUtf8(error.what()));
    } catch (...) {
        skip(title + QStringLiteral(" (the rest of the area)"), QStringLiteral("an unknown failure"));
    }
    settle();
}

inline QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// index.html: every picture by area, with its name and size, in the order drawn.
inline void writeIndex() {
    const Run& state = run();
    QStringList areas;
    for (const Picture& picture : state.pictures)
        if (!areas.contains(picture.area)) areas.append(picture.area);
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Quillory "
           "screens</title>\n"
           "<style>body{font-family:sans-serif;margin:1.5em}figure{display:inline-block;margin:0 1em 1.5em 0;"
           "vertical-align:top}figcaption{font-family:monospace;font-size:13px}img{border:1px solid #bbb;"
           "max-width:320px;max-height:240px}h2{margin-top:2em;border-bottom:1px solid #ccc}"
           "nav a{margin-right:1em;white-space:nowrap}</style></head><body>\n";
    out << "<h1>Quillory screens</h1>\n<p>" << state.pictures.size() << " pictures in " << areas.size()
        << " areas.</p>\n<nav>";
    for (int i = 0; i < areas.size(); ++i)
        out << "<a href=\"#area-" << i << "\">" << escaped(areas[i]) << "</a> ";
    out << "</nav>\n";
    if (!state.skipped.isEmpty()) {
        out << "<h2>Skipped</h2>\n<ul>";
        for (const auto& [name, reason] : state.skipped)
            out << "<li><b>" << escaped(name) << "</b>: " << escaped(reason) << "</li>";
        out << "</ul>\n";
    }
    for (int i = 0; i < areas.size(); ++i) {
        out << "<h2 id=\"area-" << i << "\">" << escaped(areas[i]) << "</h2>\n";
        for (const Picture& picture : state.pictures) {
            if (picture.area != areas[i]) continue;
            const QString file = escaped(picture.name) + QStringLiteral(".png");
            out << "<figure id=\"" << escaped(picture.name) << "\"><a href=\"" << file << "\"><img src=\""
                << file << "\" alt=\"" << escaped(picture.name) << "\" loading=\"lazy\"></a><figcaption>"
                << escaped(picture.name) << "<br>" << picture.size.width() << " × " << picture.size.height()
                << "</figcaption></figure>\n";
        }
    }
    out << "</body></html>\n";
    out.flush();
    QFile file(state.folder + QStringLiteral("/index.html"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(html.toUtf8()) < 0)
        skip(QStringLiteral("index"), QStringLiteral("could not write index.html"));
}

// The end of the run: the index, then the pictures of different states that came out byte-identical
// and the skipped pictures. Returns the exit code: 0 only when neither exists.
inline int finish() {
    writeIndex();
    const Run& state = run();
    std::map<QByteArray, QStringList> byContent;
    for (const Picture& picture : state.pictures) {
        QFile file(state.folder + u'/' + picture.name + QStringLiteral(".png"));
        if (!file.open(QIODevice::ReadOnly)) continue;
        byContent[QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)].append(picture.name);
    }
    QTextStream err(stderr);
    int duplicates = 0;
    for (const auto& [hash, names] : byContent) {
        if (names.size() < 2) continue;
        ++duplicates;
        err << "identical pictures: " << names.join(QStringLiteral(", ")) << '\n';
    }
    for (const auto& [name, reason] : state.skipped) err << "skipped " << name << ": " << reason << '\n';
    for (const auto& [name, problem] : state.unfit) err << "unfit " << name << ": " << problem << '\n';
    for (const auto& [name, problem] : state.paintedUnfit) err << "unfit " << name << ": " << problem << '\n';
    for (const QString& line : std::as_const(state.unreadable)) err << "unreadable " << line << '\n';
    for (const QString& line : std::as_const(state.switchedDiffering)) err << "switched " << line << '\n';
    for (const auto& [name, problem] : state.misnamed) err << "misnamed " << name << ": " << problem << '\n';
    for (const QString& line : std::as_const(state.wheelWrong)) err << "wheel " << line << '\n';
    for (const QString& line : std::as_const(state.pasteWrong)) err << "paste " << line << '\n';
    for (const QString& line : std::as_const(focusRun().wrong)) err << "focus " << line << '\n';
    for (const QString& line : std::as_const(keyboardRun().wrong)) err << "keyboard " << line << '\n';
    qsizetype textsBelow = state.unreadable.size();
    for (const auto& [measure, figures] : state.measures) {
        if (measure == QStringLiteral("text")) continue;
        textsBelow -= figures.below;
        QTextStream(stdout)
            << measure << ": " << figures.measured << " measured, " << figures.below << " below their floor"
            << (figures.byDesign ? QStringLiteral(", %1 exempt by design").arg(figures.byDesign) : QString())
            << (figures.measured
                    ? QStringLiteral(", worst %1:1 (%2)").arg(figures.worst, 0, 'f', 2).arg(figures.worstAt)
                    : QString())
            << '\n';
    }
    QTextStream(stdout) << (state.library.isEmpty() ? QString() : state.library + QStringLiteral(": "))
                        << state.pictures.size() << " pictures, " << duplicates << " sets of identical ones, "
                        << state.skipped.size() << " skipped; " << state.checked << " states fit-checked, "
                        << state.unfit.size() << " fit problems, " << state.misnamed.size()
                        << " names shown otherwise than stored; " << test::paintedTally().read
                        << " painted texts read, " << state.paintedUnfit.size() << " of them unfit, "
                        << test::paintedTally().elided << " of them cut short with the whole known ("
                        << test::paintedTally().unknownWhole << " ending in \"…\" with none known); "
                        << state.measured << " texts and symbols measured, " << textsBelow
                        << " below their contrast floor"
                        << QStringLiteral(", worst %1:1 (%2)").arg(state.worst, 0, 'f', 2).arg(state.worstAt);
    for (const char* drawn : {"painted", "document", "placeholder", "hint"}) {
        const auto found = state.measures.find(QString::fromLatin1(drawn));
        const Run::Figures figures = found == state.measures.end() ? Run::Figures() : found->second;
        QTextStream(stdout) << "; " << drawn << ' ' << figures.measured << " measured, " << figures.below
                            << " below";
    }
    QTextStream(stdout) << "; " << state.switchedStates.size() << " states drawn switched, "
                        << state.switchedCompared << " switched pictures compared with fresh ones, "
                        << state.switchedDiffering.size() << " differ; " << state.wheeledControls
                        << " controls wheeled without the keyboard in " << state.wheeledStates << " states, "
                        << state.wheelWrong.size() << " wrong under it; " << state.pastedBoxes
                        << " pastes into text boxes, " << state.pasteWrong.size() << " wrong; "
                        << keyboardSummary() << "; " << focusSummary() << "; index: " << state.folder
                        << "/index.html\n";
    if (qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES"))
        QTextStream(stderr) << "painted texts read in " << test::paintedTally().nanoseconds / 1000000
                            << " ms\n";
    return duplicates == 0 && state.skipped.isEmpty() && state.unfit.isEmpty() &&
                   state.paintedUnfit.isEmpty() && state.misnamed.isEmpty() && state.unreadable.isEmpty() &&
                   state.switchedDiffering.isEmpty() && state.wheelWrong.isEmpty() &&
                   state.pasteWrong.isEmpty() && (!focusFaultsFail || focusRun().wrong.isEmpty()) &&
                   (!keyboardFaultsFail || keyboardRun().wrong.isEmpty())
               ? 0
               : 1;
}

}  // namespace quillory::screens
