#include "Views/Components/InputRules.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

namespace quillory {

namespace {

// The viewport of the nearest scroll view that shows `widget` in its content.
QWidget* scrollingViewport(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) return w;
    }
    return nullptr;
}

// Qt sends the pointer's leave only to a hidden widget that was the last to receive the mouse itself,
// never to what it holds: a page hidden over a card would keep that card lit.
void forgetPointer(QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_UnderMouse)) return;
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    if (widget->testAttribute(Qt::WA_Hover)) {
        const QPointF away(-1, -1);
        QHoverEvent hoverLeave(QEvent::HoverLeave, away, away, away);
        QCoreApplication::sendEvent(widget, &hoverLeave);
    }
}

// The text box a key or a click on `watched` pastes into: the box itself, or the box its viewport shows.
QWidget* textBoxOf(QObject* watched) {
    auto* widget = static_cast<QWidget*>(watched);
    if (qobject_cast<QLineEdit*>(widget)) return widget;
    for (QWidget* w : {widget, widget->parentWidget()})
        if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
    return nullptr;
}

// A paste into `box` that would crash, or that would only throw away the selected text: a line field
// replaces its selection even with no text to paste.
bool pasteWouldHarm(const QWidget* box, QClipboard::Mode mode) {
    if (qobject_cast<const QLineEdit*>(box)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return !clipboard || clipboard->text(mode).isEmpty();
    }
    return !canPasteSafely(mode);
}

// A paste that Qt would take into a text box but cannot survive: held back, as pasting nothing.
bool holdsBackPaste(QObject* watched, QEvent* event) {
    QClipboard::Mode mode = QClipboard::Clipboard;
    if (event->type() == QEvent::KeyPress) {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The window system's selection, pasted by the middle button.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton) return false;
        mode = QClipboard::Selection;
    } else {
        return false;
    }
    const QWidget* box = textBoxOf(watched);
    if (!box || !pasteWouldHarm(box, mode)) return false;
    event->accept();
    return true;
}

class InputRules : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonRelease) && watched->isWidgetType())
            return holdsBackPaste(watched, event);
        if ((type != QEvent::Wheel && type != QEvent::Polish && type != QEvent::Hide) ||
            !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (type == QEvent::Hide) {
            forgetPointer(control);
            return false;
        }
        if (!takesWheelOnlyWithFocus(control)) return false;
        if (type == QEvent::Polish) {
            // Qt hands the keyboard to a wheel-focus control before any filter sees the wheel, which
            // would then change it.
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        QWidget* viewport = scrollingViewport(control->parentWidget());
        if (!viewport) {
            // Passed on to the parents, as a control that takes no wheel would.
            wheel->ignore();
            return true;
        }
        const QPointF at =
            viewport->mapFrom(control->window(), control->mapTo(control->window(), wheel->position()));
        QWheelEvent scroll(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                           wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &scroll);
        wheel->setAccepted(true);
        return true;
    }
};

}  // namespace

bool canPasteSafely(QClipboard::Mode mode) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData(mode);
    // Qt 6.4's text boxes read the first of the clipboard's formats without asking whether there is one.
    return !data || !data->formats().isEmpty();
}

void pasteInto(QWidget* widget) {
    if (!widget) return;
    if (const QWidget* box = textBoxOf(widget); box == widget && pasteWouldHarm(box, QClipboard::Clipboard))
        return;
    QMetaObject::invokeMethod(widget, "paste");
}

bool takesWheelOnlyWithFocus(const QWidget* widget) {
    if (qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)) return true;
    // A scroll bar is the scrolling itself.
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

void installInputRules() {
    static QPointer<InputRules> rule;
    if (rule || !qApp) return;
    rule = new InputRules(qApp);
    qApp->installEventFilter(rule);
}

}  // namespace quillory
