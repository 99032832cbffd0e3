#include "Views/Style/FocusRing.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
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
    QColor color;
    // What the colour was chosen for: a new control, size or look chooses again.
    QSize chosenFor;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!around) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const double half = kRingWidth / 2;
        const QRectF ring = QRectF(rect()).adjusted(half, half, -half, -half);
        const double radius = std::min({4.0, ring.width() / 2, ring.height() / 2});
        painter.drawRoundedRect(ring, radius, radius);
    }
};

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

// The pixels a ring around `widget` would cover, as its window draws them now.
QList<QRgb> ringGround(QWidget* widget) {
    QWidget* window = widget->window();
    const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QImage shot = window->grab(placed).toImage().convertToFormat(QImage::Format_RGB32);
    const int edge = int(std::ceil(kRingWidth * shot.devicePixelRatio()));
    QList<QRgb> band;
    for (int y = 0; y < shot.height(); ++y) {
        const bool across = y < edge || y >= shot.height() - edge;
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            if (across || x < edge || x >= shot.width() - edge) band.append(line[x]);
    }
    return band;
}

// How far `color` stands out from the band: the contrast nine pixels in ten reach.
double standsOut(const QColor& color, const QList<QRgb>& band) {
    if (band.isEmpty()) return 1;
    QList<double> ratios;
    ratios.reserve(band.size());
    for (const QRgb pixel : band) ratios.append(Theme::contrastRatio(color, QColor(pixel)));
    const qsizetype tenth = ratios.size() / 10;
    std::nth_element(ratios.begin(), ratios.begin() + tenth, ratios.end());
    return ratios.at(tenth);
}

// The ring's colour over the pixels it covers: the control's own text colour where it stands out from
// them, else ink, else paper, else whichever stands out most.
QColor ringColor(QWidget* widget) {
    const QList<QRgb> band = ringGround(widget);
    const QColor ground = groundOf(widget);
    const QList<QColor> candidates = {
        paintedOver(widget->palette().color(QPalette::Active, widget->foregroundRole()), ground),
        Theme::Colors::ink.color(), Theme::Colors::paper.color(), Theme::Colors::inkOnLeather.color()};
    QColor best = candidates.first();
    double bestRatio = 0;
    for (const QColor& candidate : candidates) {
        const double ratio = standsOut(candidate, band);
        if (ratio >= Theme::kGlyphContrast + 0.5) return candidate;
        if (ratio > bestRatio) bestRatio = ratio, best = candidate;
    }
    return best;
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

bool FocusRing::drawsOwnEdge(const QWidget* widget) {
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
            shown_ = false;
            break;
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            // The keyboard coming back to where it was looks as it did.
            if (!same) shown_ = true;
            break;
        default:
            shown_ = true;
            break;
    }
    place();
}

void FocusRing::place() {
    QWidget* target = target_;
    const bool wanted = target && shown_ && !target->isWindow() && target->hasFocus() &&
                        target->isVisible() && !drawsOwnEdge(target) &&
                        target->window()->windowType() != Qt::Popup && target->width() > 4 &&
                        target->height() > 4;
    if (!wanted) {
        if (pane_) pane_->hide();
        return;
    }
    if (!pane_) pane_ = new RingPane;
    auto* pane = static_cast<RingPane*>(pane_.data());
    if (pane->parentWidget() != target->parentWidget()) pane->setParent(target->parentWidget());
    if (pane->around != target || pane->chosenFor != target->size() || !pane->color.isValid()) {
        pane->hide();
        pane->color = ringColor(target);
        pane->chosenFor = target->size();
    }
    pane->around = target;
    pane->setGeometry(target->geometry());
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
                pane_->raise();
            break;
        case QEvent::ChildAdded:
            if (pane_ && pane_->isVisible() && watched == pane_->parent()) pane_->raise();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            if (watched == target_ && pane_) {
                static_cast<RingPane*>(pane_.data())->color = QColor();
                place();
            }
            break;
        default:
            break;
    }
    return false;
}

}  // namespace quillory

#include "moc_FocusRing.cpp"
