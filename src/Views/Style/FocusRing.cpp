#include "Views/Style/FocusRing.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextEdit>

#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Two pixels: a line a reader finds at a glance on a button of any size, inside the control's own
// rectangle so neighbours set close beside it stay whole.
constexpr double kRingWidth = 2;

Qt::FocusReason lastFocusReason = Qt::OtherFocusReason;
FocusRing* current = nullptr;

// The ring's ink: the dark or the light one, whichever reads better on what is drawn under the ring
// (`under`, the pane's rectangle drawn without it). Read from the picture, not from the palettes: a
// control painting its own fill, a checked segment or a style sheet's ground all count as drawn.
QColor inkOver(const QImage& under) {
    const QColor inks[] = {Theme::Colors::ink.resolved(ColorScheme::light),
                           Theme::Colors::vellum.resolved(ColorScheme::light)};
    const QImage image = under.convertToFormat(QImage::Format_RGB32);
    const int band = int(std::ceil(kRingWidth * image.devicePixelRatio()));
    QList<QColor> path;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool edgeRow = y < band || y >= image.height() - band;
        for (int x = 0; x < image.width(); ++x)
            if (edgeRow || x < band || x >= image.width() - band) path.append(QColor(line[x]));
    }
    if (path.isEmpty()) return inks[0];
    // The ink that reads at 3:1 on the most of the path, the higher middle contrast between equals:
    // a ring over a control's edge line and the ground inside it must read on both.
    std::pair<qsizetype, double> best{-1, 0};
    QColor chosen = inks[0];
    for (const QColor& ink : inks) {
        QList<double> ratios;
        ratios.reserve(path.size());
        for (const QColor& pixel : std::as_const(path)) ratios.append(Theme::contrastRatio(ink, pixel));
        const qsizetype reading =
            std::count_if(ratios.begin(), ratios.end(), [](double r) { return r >= Theme::kGlyphContrast; });
        const auto middle = ratios.begin() + ratios.size() / 2;
        std::nth_element(ratios.begin(), middle, ratios.end());
        if (const std::pair score{reading, *middle}; score > best) {
            best = score;
            chosen = ink;
        }
    }
    return chosen;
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
    QColor ink;         // the ring's colour, read from what lies under it
    bool edge = false;  // a field's own edge, drawn above what the field draws inside it
    bool reading = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (reading) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        if (edge) {
            // The gold edge the style gives a field holding the keyboard, a pixel wider into the field:
            // its outer line falls on the field's own edge, and the field's viewport, its selection or a
            // tall letter may cover the next.
            constexpr double kEdgeWidth = kRingWidth + 1;
            painter.setPen(QPen(Theme::Colors::glyph(Theme::Colors::gold).color(), kEdgeWidth));
            const double inset = kEdgeWidth / 2;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 2, 2);
            return;
        }
        const double half = kRingWidth / 2;
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        painter.setPen(QPen(ink, kRingWidth));
        const double radius = std::min({4.0, ring.width() / 2, ring.height() / 2});
        painter.drawRoundedRect(ring, radius, radius);
    }
};

// The field whose edge shows the keyboard for `widget`: a spin box's or a combo box's, for the line
// field inside it.
QWidget* edgeHolder(QWidget* widget) {
    if (qobject_cast<QLineEdit*>(widget)) {
        QWidget* owner = widget->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner)) return owner;
    }
    return widget;
}

// Popups that show their current item themselves: a menu, a combo box's list.
bool showsOwnCurrent(const QWidget* window) {
    return qobject_cast<const QMenu*>(window) || window->inherits("QComboBoxPrivateContainer");
}

// A scroll area holding a control the writer reaches by Tab is no Tab stop itself: Tab goes to its
// controls, which it scrolls into view; a stop of its own would hold the keyboard where nothing takes it.
void leaveTabTo(QWidget* shown) {
    if (!(shown->focusPolicy() & Qt::TabFocus)) return;
    for (QWidget* w = shown->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->focusPolicy() != Qt::NoFocus)
            area->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {
    current = this;
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing() {
    if (current == this) current = nullptr;
    delete pane_;
}

namespace {

bool takesTyping(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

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
    return current && current->pane_ && current->pane_->isVisible() && current->wanted()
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
    holder_ = edgeHolder(widget);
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
    const QWidget* holder = holder_;
    if (!target || !holder || target->isWindow() || holder->isWindow() || !target->hasFocus() ||
        !holder->isVisible() || showsOwnCurrent(target->window()) || holder->width() <= 4 ||
        holder->height() <= 4)
        return false;
    // A field shows its edge however the keyboard came to it: the writer types there.
    return shown_ || drawsOwnEdge(target);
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
    QWidget* holder = holder_;
    if (!wanted()) {
        if (pane_) pane_->hide();
        return;
    }
    if (!pane_) pane_ = new RingPane;
    auto* pane = static_cast<RingPane*>(pane_.data());
    if (pane->parentWidget() != holder->parentWidget()) pane->setParent(holder->parentWidget());
    pane->edge = drawsOwnEdge(target);
    // Round a line field without an edge rather than inside it, where the ring would touch its first
    // letter, as far as its parent has room: a ring cut off at a side would not show there.
    const int out = !pane->edge && qobject_cast<QLineEdit*>(holder) ? 3 : 0;
    const QRect place = holder->geometry();
    pane->setGeometry((place.adjusted(-out, -out, out, out) & holder->parentWidget()->rect()) | place);
    pane->raise();
    readInk();
    pane->show();
    pane->update();
}

void FocusRing::readInk() {
    auto* pane = static_cast<RingPane*>(pane_.data());
    if (!pane || pane->edge || !pane->parentWidget()) return;
    QWidget* window = pane->window();
    const QRect inWindow(pane->mapTo(window, QPoint(0, 0)), pane->size());
    const double ratio = pane->devicePixelRatioF();
    QImage under((QSizeF(inWindow.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    under.setDevicePixelRatio(ratio);
    under.fill(Theme::Colors::paper.color());
    // What the window draws there, without the ring.
    pane->reading = true;
    window->render(&under, QPoint(), QRegion(inWindow),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    pane->reading = false;
    const QColor ink = inkOver(under);
    if (ink == pane->ink) return;
    pane->ink = ink;
    pane->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const bool followed = watched == target_ || (watched && watched == holder_);
    switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget == QApplication::focusWidget()) {
                lastFocusReason = static_cast<QFocusEvent*>(event)->reason();
                follow(widget, lastFocusReason);
            }
            break;
        case QEvent::FocusOut:
            if (followed) place();
            break;
        case QEvent::Show:
            if (auto* widget = qobject_cast<QWidget*>(watched)) leaveTabTo(widget);
            if (followed) place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
            if (followed) place();
            break;
        case QEvent::ZOrderChange:
            // A sibling raised over the control would hide the ring.
            if (pane_ && pane_->isVisible() && watched != pane_ && watched->parent() == pane_->parent())
                place();
            break;
        case QEvent::ChildAdded:
            if (pane_ && pane_->isVisible() && watched == pane_->parent()) place();
            break;
        case QEvent::Paint:
            // The control drawn anew (hovered, checked, filled otherwise): the ring reads its ink again
            // once the drawing is done.
            // Not for a field being typed in: each key and caret blink draws it anew, its ground never
            // changes, and the reading draws the window under the ring.
            if (followed && pane_ && pane_->isVisible() && !static_cast<RingPane*>(pane_.data())->reading &&
                !reading_ && !takesTyping(target_)) {
                reading_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        reading_ = false;
                        if (pane_ && pane_->isVisible()) readInk();
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            if (followed && pane_) place();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace quillory

#include "moc_FocusRing.cpp"
