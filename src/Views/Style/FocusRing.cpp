#include "Views/Style/FocusRing.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Two pixels: a line a reader finds at a glance on a button of any size, inside the control's own
// rectangle so neighbours set close beside it stay whole.
constexpr double kRingWidth = 2;

Qt::FocusReason lastFocusReason = Qt::OtherFocusReason;
FocusRing* current = nullptr;

// The colour the widget is drawn on: its own fill where it paints one, else the nearest ancestor's.
QColor groundOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QColor fill = w->palette().color(w->backgroundRole());
        const bool paints =
            w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground) || w->isWindow();
        if (paints && fill.alpha() == 255) return fill;
    }
    return Theme::Colors::paper.color();
}

// The ring's colour: a dark or a light ink, on the side of the control's own text, which reads on
// whatever the control is filled with or drawn on; the ground its palettes name where it has no text
// colour of its own.
QColor ringColor(const QWidget* widget) {
    const QColor dark = Theme::Colors::ink.resolved(ColorScheme::light);
    const QColor light = Theme::Colors::vellum.resolved(ColorScheme::light);
    const QColor ground = groundOf(widget);
    QColor own = widget->palette().color(QPalette::Active, widget->foregroundRole());
    if (own.alpha() == 0)
        own = Theme::contrastRatio(dark, ground) >= Theme::contrastRatio(light, ground) ? dark : light;
    own = paintedOver(own, ground);
    return Theme::contrastRatio(own, dark) <= Theme::contrastRatio(own, light) ? dark : light;
}

// The pane the ring is drawn on: laid over the control, blind to the pointer.
class RingPane : public QWidget {
  public:
    RingPane() {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QPointer<QWidget> around;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!around) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ringColor(around), kRingWidth));
        const double half = kRingWidth / 2;
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        const double radius = std::min({4.0, ring.width() / 2, ring.height() / 2});
        painter.drawRoundedRect(ring, radius, radius);
    }
};

}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    current = this;
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    if (current == this) current = nullptr;
    delete pane_;
}

bool FocusRing::drawsOwnEdge(const QWidget* widget) {
    // A style sheet draws its own border, which does not change with the keyboard.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->styleSheet().isEmpty()) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        const QWidget* owner = line->parentWidget();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(owner)) return spin->hasFrame();
        if (const auto* combo = qobject_cast<const QComboBox*>(owner)) return combo->hasFrame();
        return line->hasFrame();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return spin->hasFrame();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->hasFrame();
    if (const auto* frame = qobject_cast<const QFrame*>(widget);
        frame && (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)))
        return frame->frameShape() != QFrame::NoFrame;
    return false;
}

Qt::FocusReason FocusRing::lastReason() {
    return lastFocusReason;
}

QWidget* FocusRing::ringed() {
    return current && current->shown_ && current->pane_ && current->pane_->isVisible()
               ? current->target_.data()
               : nullptr;
}

void FocusRing::setShown(bool shown) {
    if (!current) return;
    current->shown_ = shown;
    current->place();
}

void FocusRing::follow(QWidget* widget, Qt::FocusReason reason) {
    const bool same = widget == target_;
    target_ = widget;
    switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::OtherFocusReason:
            // A click, or the program placing the keyboard as a page opens: the writer has not moved it.
            shown_ = false;
            break;
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            // The keyboard coming back to where it was looks as it did; a window opening puts it in its
            // first control by itself, which the writer has not moved it to yet.
            if (!same) shown_ = false;
            break;
        default:
            shown_ = true;
            break;
    }
    place();
}

bool FocusRing::wanted() const {
    const QWidget* target = target_;
    return target && shown_ && !target->isWindow() && target->hasFocus() && target->isVisible() &&
           !drawsOwnEdge(target) && target->window()->windowType() != Qt::Popup && target->width() > 4 &&
           target->height() > 4;
}

void FocusRing::place() {
    if (!wanted()) {
        if (pane_) pane_->hide();
        return;
    }
    // Laid over the control once the event that moved the keyboard is done: a control losing its
    // parent's children (a page being taken down) hands the keyboard on while that parent still counts
    // them, and a pane given to that parent then would be counted wrong.
    if (!placing_) {
        placing_ = true;
        QMetaObject::invokeMethod(this, &FocusRing::layOver, Qt::QueuedConnection);
    }
}

void FocusRing::layOver() {
    placing_ = false;
    QWidget* target = target_;
    if (!wanted()) {
        if (pane_) pane_->hide();
        return;
    }
    if (!pane_) pane_ = new RingPane;
    auto* pane = static_cast<RingPane*>(pane_.data());
    if (pane->parentWidget() != target->parentWidget()) pane->setParent(target->parentWidget());
    pane->around = target;
    // Round a line field rather than inside it, where the ring would touch its first letter.
    const int out = qobject_cast<QLineEdit*>(target) ? 3 : 0;
    pane->setGeometry(target->geometry().adjusted(-out, -out, out, out));
    pane->raise();
    pane->show();
    pane->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget == QApplication::focusWidget()) {
                lastFocusReason = static_cast<QFocusEvent*>(event)->reason();
                follow(widget, lastFocusReason);
            }
            break;
        case QEvent::FocusOut:
            if (watched == target_) place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
            if (watched == target_) place();
            break;
        case QEvent::ZOrderChange:
            // A sibling raised over the control would hide the ring.
            if (pane_ && pane_->isVisible() && watched != pane_ && watched->parent() == pane_->parent())
                place();
            break;
        case QEvent::ChildAdded:
            if (pane_ && pane_->isVisible() && watched == pane_->parent()) place();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            if (watched == target_ && pane_) pane_->update();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace quillory

#include "moc_FocusRing.cpp"
