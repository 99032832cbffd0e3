#pragma once

// The keyboard given to each drawn control that Tab reaches, as Tab gives it: the control must show it,
// by a change of at least 3:1 between the control's surroundings drawn with and without it.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextStream>

#include "Support/FocusIndication.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Theme.h"
#include "WheelCheck.h"

namespace quillory::screens {

// Whether a control that shows no keyboard, or shows it below 3:1, fails the run.
constexpr bool focusFaultsFail = true;

struct FocusRun {
    int controls = 0;       // controls given the keyboard and measured
    int states = 0;         // pictures with at least one of them
    QStringList wrong;      // "<picture>: <widget path>: what it shows"
    QSet<QByteArray> seen;  // a control's path and its picture, measured once
    qint64 spentMs = 0;     // said with QUILLORY_SCREENS_TIMES
};

inline FocusRun& focusRun() {
    static FocusRun state;
    return state;
}

// A control the writer reaches with Tab and the pointer: shown, enabled, in this window, not covered.
inline bool takesTabHere(QWidget* control, QWidget* window) {
    if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy() || control->isWindow() ||
        control->window() != window || !control->isEnabled() || !control->isVisibleTo(window))
        return false;
    const QPoint inWindow = control->mapTo(window, control->rect().center());
    const QWidget* under = window->childAt(inWindow);
    return under && (under == control || control->isAncestorOf(under));
}

// A control that shows the keyboard by the ring alone: a list's, a board's or a text's own item widget
// may mark itself as current, a button, slider or tab bar does not.
inline bool ringIsItsOnlyMark(const QWidget* control) {
    return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QAbstractSlider*>(control) ||
           qobject_cast<const QTabBar*>(control);
}

// The part of `widget` shown in `root`, in root coordinates.
inline QRect shownIn(const QWidget* widget, const QWidget* root) {
    QRect rect(widget->mapTo(root, QPoint(0, 0)), widget->size());
    for (const QWidget* p = widget->parentWidget(); p && p != root; p = p->parentWidget())
        rect &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return rect & root->rect();
}

// Gives each such control of the drawn `root` the keyboard and measures what shows it. The keyboard,
// the way it came and the scroll views it moves are put back, so later pictures see the state as drawn.
inline void checkFocus(QWidget* root, const QString& name) {
    if (name.contains(QStringLiteral("-midway"))) return;
    FocusRun& state = focusRun();
    QWidget* window = root->window();
    const QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != window) return;
    QElapsedTimer clock;
    clock.start();
    QList<QPointer<QWidget>> controls;
    // The ring lies over a control from its parent: the drawn widget itself is measured in its window's
    // pictures.
    for (QWidget* child : root->findChildren<QWidget*>())
        if (takesTabHere(child, window)) controls.append(child);
    if (controls.isEmpty()) return;
    QPointer<QWidget> held = window->focusWidget();
    const Qt::FocusReason heldReason = FocusRing::lastReason();
    const bool heldRinged = held && FocusRing::ringed() == held;
    // A view given the keyboard makes its first item current: each view's current item is put back.
    QList<std::pair<QPointer<QAbstractItemView>, QPersistentModelIndex>> currents;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) currents.append({view, view->currentIndex()});
    QList<std::pair<QPointer<QScrollBar>, int>> scrolled;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) scrolled.append({bar, bar->value()});
    // Measured against the surroundings with the keyboard nowhere: the ring of the control holding it
    // lies beside or around the others.
    if (held) held->clearFocus();
    // The keyboard reaches a control of the active window only.
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    if (wasActive != window) QApplication::setActiveWindow(window);
    // A window made active hands the keyboard to its first control by itself.
    if (QWidget* given = window->focusWidget()) given->clearFocus();
    // Drawn as after the writer's Tab, which the style marks some controls for.
    const bool keyed = window->testAttribute(Qt::WA_KeyboardFocusChange);
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    int measured = 0;
    for (const QPointer<QWidget>& control : std::as_const(controls)) {
        if (!control || !takesTabHere(control, window)) continue;
        QRect shown = shownIn(control, root);
        if (shown.width() * 2 < control->width() || shown.height() * 2 < control->height()) continue;
        // A page that scrolls the control taking the keyboard into view does so a turn later: one
        // partly out of view is measured where the keyboard brings it.
        if (shown.size() != control->size()) {
            for (QWidget* above = control->parentWidget(); above && above != root;
                 above = above->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(above);
                    scroll && scroll->widget() && scroll->widget()->isAncestorOf(control)) {
                    // One larger than the view (a chart) shows its own current part instead.
                    if (control->width() <= scroll->viewport()->width() &&
                        control->height() <= scroll->viewport()->height())
                        scroll->ensureWidgetVisible(control, 16, 16);
                    break;
                }
            shown = shownIn(control, root);
        }
        // Measured round the box that draws a field's edge, where it has one.
        const QRect edged = shownIn(FocusRing::edgeOf(control), root);
        const QRect area = edged.adjusted(-3, -3, 3, 3) & root->rect();
        const QImage without = root->grab(area).toImage();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(widgetPath(control).toUtf8());
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(without.constBits()), without.sizeInBytes()));
        const QByteArray key = hash.result();
        if (state.seen.contains(key)) continue;
        state.seen.insert(key);
        control->setFocus(Qt::TabFocusReason);
        // The ring is laid over the control by a queued call once the keyboard has moved.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (!control) continue;
        // A view holding an open field hands the keyboard on to it: what shows it is the field's.
        QPointer<QWidget> taker = QApplication::focusWidget();
        if (!taker || (taker != control && !control->isAncestorOf(taker))) {
            state.wrong.append(name + QStringLiteral(": ") + widgetPath(control) +
                               QStringLiteral(": Tab reaches it, but it does not take the keyboard"));
            if (taker && taker->window() == window) taker->clearFocus();
            continue;
        }
        // A field that offers its choices as it takes the keyboard: the list closes, unmeasured.
        if (QWidget* opened = QApplication::activePopupWidget(); opened && opened != popup) opened->close();
        const QImage with = root->grab(area).toImage();
        if (!control || !taker) continue;
        // Measured against what lies beside it: a ring round a button or a control drawn by hand. A
        // field's own edge is its frame and a ring round a field stands off it where it has room; a list
        // or a text view shows its current item or caret inside.
        const bool insideOrOwn = FocusRing::drawsOwnEdge(taker) || qobject_cast<QLineEdit*>(taker) ||
                                 qobject_cast<QAbstractSpinBox*>(taker) ||
                                 qobject_cast<QAbstractScrollArea*>(taker);
        // Measured as a line round the control that shows it, or round the part of it the ring goes
        // round.
        QRect showingRect = taker == control ? edged : shownIn(FocusRing::edgeOf(taker), root);
        if (!insideOrOwn)
            showingRect &= FocusRing::partRinged(taker).translated(taker->mapTo(root, QPoint(0, 0)));
        const QSize showing = showingRect.size();
        const double dpr = without.devicePixelRatio();
        // The ring is a control's only mark: drawn with the keyboard but with its ring switched off, a
        // button, a slider or a tab bar looks as it does without the keyboard.
        // Compared with the control just after it gives the keyboard up: taking it may scroll the view.
        // A line along its edge with its inside as it was is an outline; a control brought forward
        // whole (one shown while hovered or holding the keyboard) is not.
        int ownMark = 0;
        QImage bare;
        if (!insideOrOwn && ringIsItsOnlyMark(taker)) {
            FocusRing::setShown(false);
            bare = root->grab(area).toImage();
        }
        taker->clearFocus();
        if (!bare.isNull()) {
            const QImage rest = root->grab(area).toImage();
            const QRect whole((showingRect.topLeft() - area.topLeft()) * dpr, showing * dpr);
            const int band = int(5 * dpr);
            const int inside = test::differingPixels(rest, bare, whole.adjusted(band, band, -band, -band));
            const int edge = test::differingPixels(rest, bare, whole) - inside;
            if (inside * 4 < edge) ownMark = edge;
        }
        test::Indication shows = test::indicationBetween(without, with, showing * dpr);
        if (!insideOrOwn)
            shows.beside = test::besideRatio(
                without, with, QRect((showingRect.topLeft() - area.topLeft()) * dpr, showing * dpr));
        ++measured;
        if (shows.differing == 0)
            state.wrong.append(name + QStringLiteral(": ") + widgetPath(control) +
                               QStringLiteral(": shows nothing when given the keyboard (0 px differ)"));
        else if (shows.ratio < Theme::kGlyphContrast)
            state.wrong.append(name + QStringLiteral(": ") + widgetPath(control) +
                               QStringLiteral(": shows the keyboard at %1:1 (%2 px differ), below 3:1")
                                   .arg(shows.ratio, 0, 'f', 2)
                                   .arg(shows.differing));
        else if (ownMark * 2 >= (showing.width() + showing.height()) * dpr)
            state.wrong.append(
                name + QStringLiteral(": ") + widgetPath(control) +
                QStringLiteral(": draws a mark of its own beside the ring (%1 px differ)").arg(ownMark));
        else if (shows.beside < Theme::kGlyphContrast)
            state.wrong.append(
                name + QStringLiteral(": ") + widgetPath(control) +
                QStringLiteral(": shows the keyboard at %1:1 against what is beside it, below 3:1")
                    .arg(shows.beside, 0, 'f', 2));
        else {
            // QUILLORY_FOCUS_PICTURES_ALL: the pictures of every control measured, to look at as a writer.
            if (const QString folder = qEnvironmentVariable("QUILLORY_FOCUS_PICTURES_ALL");
                !folder.isEmpty()) {
                const QString stem = folder + u'/' + name + u'-' + control->objectName();
                without.save(stem + QStringLiteral("-without.png"));
                with.save(stem + QStringLiteral("-with.png"));
            }
            continue;
        }
        QTextStream(stderr) << "focus " << state.wrong.last() << '\n';
        // QUILLORY_FOCUS_PICTURES names a folder for the two pictures of each control named.
        if (const QString folder = qEnvironmentVariable("QUILLORY_FOCUS_PICTURES"); !folder.isEmpty()) {
            const QString stem = folder + u'/' + name + u'-' + control->objectName() + u'-' +
                                 QString::number(state.wrong.size());
            without.save(stem + QStringLiteral("-without.png"));
            with.save(stem + QStringLiteral("-with.png"));
            if (!bare.isNull()) bare.save(stem + QStringLiteral("-without-ring.png"));
        }
    }
    if (held && held->window() == window) {
        held->setFocus(heldReason);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if ((FocusRing::ringed() == held) != heldRinged) FocusRing::setShown(heldRinged);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    } else if (QWidget* now = window->focusWidget()) {
        now->clearFocus();
    }
    window->setAttribute(Qt::WA_KeyboardFocusChange, keyed);
    if (wasActive != window) QApplication::setActiveWindow(wasActive);
    for (const auto& [view, index] : std::as_const(currents))
        if (view && view->selectionModel() && view->currentIndex() != index)
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    for (const auto& [bar, value] : std::as_const(scrolled))
        if (bar) bar->setValue(value);
    state.controls += measured;
    if (measured) ++state.states;
    state.spentMs += clock.elapsed();
}

inline QString focusSummary() {
    const FocusRun& state = focusRun();
    return QStringLiteral("%1 controls given the keyboard in %2 states, %3 not showing it at 3:1%4")
        .arg(state.controls)
        .arg(state.states)
        .arg(state.wrong.size())
        .arg(qEnvironmentVariableIsSet("QUILLORY_SCREENS_TIMES")
                 ? QStringLiteral(" (checked in %1 ms)").arg(state.spentMs)
                 : QString());
}

}  // namespace quillory::screens
