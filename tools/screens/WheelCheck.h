#pragma once

// The wheel over each drawn picker, spin box, date field, slider and tab row that lacks the keyboard,
// as the window system delivers it: the control keeps its value and does not take the keyboard, and a
// scroll view holding it with room to move scrolls.
#include <QtTest/qtestspontaneevent.h>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include "Views/Components/InputRules.h"

namespace quillory::screens {

// A tab row moves to its neighbour on the wheel, as a picker does.
inline bool changesByWheel(const QWidget* widget) {
    return takesWheelOnlyWithFocus(widget) || qobject_cast<const QTabBar*>(widget);
}

// What the control shows as its value.
inline QString wheelValue(const QWidget* control) {
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex()) + QStringLiteral(" \"") + combo->currentText() + u'"';
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return u'"' + spin->text() + u'"';
    if (auto* slider = qobject_cast<const QAbstractSlider*>(control)) return QString::number(slider->value());
    if (auto* tabs = qobject_cast<const QTabBar*>(control)) return QString::number(tabs->currentIndex());
    return {};
}

// "SettingsView/QComboBox#fontSize": the named ancestors and the classes of their own.
inline QString widgetPath(const QWidget* widget) {
    QStringList parts;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        if (w != widget && w->objectName().isEmpty() && cls == QStringLiteral("QWidget")) continue;
        parts.prepend(w->objectName().isEmpty() ? cls : cls + u'#' + w->objectName());
        if (w->isWindow()) break;
    }
    return parts.join(u'/');
}

// One notch of the wheel over the middle of `control`, to the deepest widget there, marked as coming
// from the window system so Qt hands it on to the parents and gives the keyboard as it would.
inline void wheelOnce(QWidget* under, const QPoint& inWindow, int notches) {
    QWidget* window = under->window();
    QWheelEvent wheel(under->mapFrom(window, QPointF(inWindow)), window->mapToGlobal(QPointF(inWindow)),
                      QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(under, &wheel);
}

// The vertical scroll bars of the scroll views showing `control`, nearest first.
inline QList<QScrollBar*> holdingScrollBars(const QWidget* control) {
    QList<QScrollBar*> bars;
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w);
            area && area->viewport()->isAncestorOf(control))
            bars.append(area->verticalScrollBar());
    return bars;
}

struct Wheeled {
    int controls = 0;
    QStringList changed;  // "<widget path>: what went wrong"
};

// Wheels each such control of the drawn `widget` up and down. The scroll views the wheel moves and the
// keyboard are put back, so later pictures see the state as drawn.
inline Wheeled wheelOverControls(QWidget* widget) {
    Wheeled out;
    QWidget* window = widget->window();
    // Qt drops the wheel outside an open popup.
    const QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup != window) return out;
    // Guarded: a wheel that closes what it scrolls takes its controls along.
    QList<QPointer<QWidget>> controls;
    if (changesByWheel(widget)) controls.append(widget);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (changesByWheel(child)) controls.append(child);
    for (QWidget* control : std::as_const(controls)) {
        if (!control || !control->isVisibleTo(window) || !control->isEnabled() || control->window() != window)
            continue;
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) continue;
        // The window's own keyboard holder, kept while another window is active.
        QWidget* held = window->focusWidget();
        // Only where the pointer reaches it: not scrolled away or covered.
        const QPoint inWindow = control->mapTo(window, control->rect().center());
        QWidget* under = window->childAt(inWindow);
        if (!under || (under != control && !control->isAncestorOf(under))) continue;
        QList<std::pair<QPointer<QScrollBar>, int>> scrolled;
        for (QScrollBar* bar : window->findChildren<QScrollBar*>()) scrolled.append({bar, bar->value()});
        const QString before = wheelValue(control);
        const QList<QScrollBar*> bars = holdingScrollBars(control);
        QString problem;
        for (const int notches : {1, -1}) {
            // Up moves a view not at its top, down one not at its end.
            bool room = false;
            QList<int> at;
            for (const QScrollBar* bar : bars) {
                at.append(bar->value());
                room = room || (notches > 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum());
            }
            wheelOnce(under, inWindow, notches);
            bool moved = false;
            for (qsizetype i = 0; i < bars.size(); ++i) moved = moved || bars[i]->value() != at[i];
            const QString after = wheelValue(control);
            const QWidget* now = window->focusWidget();
            if (after != before)
                problem = QStringLiteral("value changed from %1 to %2").arg(before, after);
            else if (now != held && now && (now == control || control->isAncestorOf(now)))
                problem = QStringLiteral("took the keyboard");
            else if (room && !moved)
                problem = QStringLiteral("the wheel %1 scrolled nothing").arg(notches > 0 ? "up" : "down");
            if (!problem.isEmpty()) break;
        }
        ++out.controls;
        for (const auto& [bar, value] : std::as_const(scrolled))
            if (bar) bar->setValue(value);
        if (QWidget* now = window->focusWidget(); now != held) {
            if (held)
                held->setFocus(Qt::OtherFocusReason);
            else
                now->clearFocus();
        }
        if (!problem.isEmpty()) out.changed.append(widgetPath(control) + QStringLiteral(": ") + problem);
    }
    return out;
}

}  // namespace quillory::screens
