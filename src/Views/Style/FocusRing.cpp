#include "Views/Style/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextEdit>

#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Two pixels: a line a reader finds at a glance on a button of any size, inside the control's own
// rectangle so neighbours set close beside it stay whole.
constexpr double kRingWidth = 2;
// Between the edge and a ring that would not read against what lies beside the control: a ring the
// colour of its surroundings would only make the control look smaller.
constexpr double kRingGap = 2;

// The property naming the corner radius of a box that draws the edge of the field inside it.
constexpr const char* kFieldBox = "quilloryFieldBoxRadius";

Qt::FocusReason lastFocusReason = Qt::OtherFocusReason;
FocusRing* current = nullptr;

// The pixels of `image` in the band from `from` to `to` pixels inside its edge.
QList<QColor> bandOf(const QImage& image, int from, int to) {
    QList<QColor> path;
    for (int y = from; y < image.height() - from; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool edgeRow = y < to || y >= image.height() - to;
        for (int x = from; x < image.width() - from; ++x)
            if (edgeRow || x < to || x >= image.width() - to) path.append(QColor(line[x]));
    }
    return path;
}

// How `ink` reads on `path`: on how many of its pixels at 3:1, then the middle contrast.
std::pair<qsizetype, double> readingOn(const QColor& ink, const QList<QColor>& path) {
    QList<double> ratios;
    ratios.reserve(path.size());
    for (const QColor& pixel : path) ratios.append(Theme::contrastRatio(ink, pixel));
    const qsizetype reading =
        std::count_if(ratios.begin(), ratios.end(), [](double r) { return r >= Theme::kGlyphContrast; });
    if (ratios.isEmpty()) return {0, 0};
    const auto middle = ratios.begin() + ratios.size() / 2;
    std::nth_element(ratios.begin(), middle, ratios.end());
    return {reading, *middle};
}

// The ring's ink: the dark or the light one, whichever reads better on `path`, what is drawn under the
// ring. Read from the picture, not from the palettes: a control painting its own fill, a checked
// segment or a style sheet's ground all count as drawn.
QColor inkOver(const QList<QColor>& path) {
    const QColor inks[] = {Theme::Colors::ink.resolved(ColorScheme::light),
                           Theme::Colors::vellum.resolved(ColorScheme::light)};
    // The ink that reads at 3:1 on the most of the path, the higher middle contrast between equals:
    // a ring over a control's edge line and the ground inside it must read on both.
    std::pair<qsizetype, double> best{-1, 0};
    QColor chosen = inks[0];
    for (const QColor& ink : inks)
        if (const std::pair score = readingOn(ink, path); score > best) {
            best = score;
            chosen = ink;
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
    QColor ink;                       // the ring's colour, read from what lies under it
    bool edge = false;                // a field's own edge, drawn above what the field draws inside it
    std::optional<double> boxRadius;  // the corners of a box drawing a field's edge
    bool gap = false;  // drawn a gap inside the edge, the control's own colour on both sides of it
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
            // A box's rounded edge is followed by the middle of the line.
            const double radius = boxRadius ? std::max(0.0, *boxRadius - inset) : 2.0;
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
            return;
        }
        const double inset = kRingWidth / 2 + (gap ? kRingGap : 0);
        const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        painter.setPen(QPen(ink, kRingWidth));
        const double radius = std::min({4.0, ring.width() / 2, ring.height() / 2});
        painter.drawRoundedRect(ring, radius, radius);
    }
};

// The box drawing the edge of the line field `widget`, if one does.
const QWidget* fieldBoxOf(const QWidget* widget) {
    if (!qobject_cast<const QLineEdit*>(widget)) return nullptr;
    const QWidget* owner = widget->parentWidget();
    return owner && owner->property(kFieldBox).isValid() ? owner : nullptr;
}

// The field whose edge shows the keyboard for `widget`: a spin box's, a combo box's or a box's, for
// the line field inside it.
QWidget* edgeHolder(QWidget* widget) {
    if (qobject_cast<QLineEdit*>(widget)) {
        QWidget* owner = widget->parentWidget();
        if (qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner) || fieldBoxOf(widget))
            return owner;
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

bool isModifier(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_unknown:
            return true;
        default:
            return false;
    }
}

bool takesTyping(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

}  // namespace

QWidget* FocusRing::edgeOf(QWidget* widget) {
    return edgeHolder(widget);
}

void FocusRing::edgeFieldIn(QWidget* box, double radius) {
    box->setProperty(kFieldBox, radius);
}

bool FocusRing::drawsOwnEdge(const QWidget* widget) {
    // The box's edge is the field's, whatever draws it.
    if (fieldBoxOf(widget)) return true;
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

QRect FocusRing::partRinged(const QWidget* widget) {
    const QRect whole = widget->rect();
    if (const auto* bar = qobject_cast<const QTabBar*>(widget); bar && bar->currentIndex() >= 0)
        return bar->tabRect(bar->currentIndex()) & whole;
    const bool radio = qobject_cast<const QRadioButton*>(widget);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
        button && (radio || qobject_cast<const QCheckBox*>(widget))) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const QRect shown = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, button);
        // A little room round it, so the ring passes beside the indicator and the label, not over them.
        if (shown.isValid()) return shown.adjusted(-3, -3, 3, 3) & whole;
    }
    return whole;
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
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            shown_ = true;
            break;
        case Qt::MouseFocusReason:
            shown_ = false;
            break;
        case Qt::PopupFocusReason:
        case Qt::ActiveWindowFocusReason:
            // The keyboard coming back to where it was looks as it did.
            if (!same) shown_ = byKeys_;
            break;
        default:
            // The program moving the keyboard, as a form closes or a page opens: shown when the writer
            // was at the keys.
            shown_ = byKeys_;
            break;
    }
    place();
}

void FocusRing::input(bool byKeys) {
    byKeys_ = byKeys;
    // Only a change redraws: each key typed into a field would otherwise lay the ring over again.
    if (shown_ == byKeys) return;
    shown_ = byKeys;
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
    pane->boxRadius = holder != target && holder->property(kFieldBox).isValid()
                          ? std::optional(holder->property(kFieldBox).toDouble())
                          : std::nullopt;
    // Round a line field without an edge rather than inside it, where the ring would touch its first
    // letter, as far as its parent has room: a ring cut off at a side would not show there.
    const int out = !pane->edge && qobject_cast<QLineEdit*>(holder) ? 3 : 0;
    const QRect place = partRinged(holder).translated(holder->pos());
    pane->setGeometry((place.adjusted(-out, -out, out, out) & holder->parentWidget()->rect()) | place);
    // A tab bar's ring moves with its current tab, as the arrows or a shortcut change it.
    if (auto* bar = qobject_cast<QTabBar*>(holder))
        connect(bar, &QTabBar::currentChanged, this, &FocusRing::place, Qt::UniqueConnection);
    pane->raise();
    readInk();
    pane->show();
    pane->update();
}

void FocusRing::readInk() {
    auto* pane = static_cast<RingPane*>(pane_.data());
    if (!pane || pane->edge || !pane->parentWidget()) return;
    QWidget* window = pane->window();
    const QRect placed(pane->mapTo(window, QPoint(0, 0)), pane->size());
    // The pane's rectangle and a pixel around it: what lies beside the control. A part outside the
    // window reads as the page.
    const QRect inWindow = placed.adjusted(-1, -1, 1, 1);
    const double ratio = pane->devicePixelRatioF();
    const QSize pixels = (QSizeF(inWindow.size()) * ratio).toSize();
    if (placed.isEmpty() || pixels.isEmpty()) return;
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull()) return;
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Theme::Colors::paper.color());
    // What the window draws there, without the ring.
    pane->reading = true;
    rendering_ = true;
    window->render(&drawn, QPoint(), QRegion(inWindow),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    rendering_ = false;
    pane->reading = false;
    // Drawing the window first hands it the resizes it still owes, with updates held for each widget
    // meanwhile: a widget made or moved into one then would keep them held, and never be drawn.
    const QList<QPointer<QWidget>> born = std::exchange(bornWhileRendering_, {});
    for (const QPointer<QWidget>& widget : born)
        if (widget && !widget->testAttribute(Qt::WA_ForceUpdatesDisabled) &&
            (!widget->parentWidget() || widget->parentWidget()->updatesEnabled()) &&
            !widget->updatesEnabled())
            widget->setUpdatesEnabled(true);
    const QRect inside((placed.topLeft() - inWindow.topLeft()) * ratio, placed.size() * ratio);
    const QImage under = drawn.copy(inside).convertToFormat(QImage::Format_RGB32);
    const int band = int(std::ceil(kRingWidth * ratio));
    const int gapBand = int(std::ceil(kRingGap * ratio));
    // The pixels just outside the pane, where the window has them.
    QList<QColor> beside;
    const QImage around = drawn.convertToFormat(QImage::Format_RGB32);
    const QRect besideEdge = inside.adjusted(-1, -1, 1, 1) & around.rect();
    for (int y = besideEdge.top(); y <= besideEdge.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(around.constScanLine(y));
        const bool outsideRow = y < inside.top() || y > inside.bottom();
        for (int x = besideEdge.left(); x <= besideEdge.right(); ++x) {
            if (!outsideRow && x >= inside.left() && x <= inside.right()) x = inside.right() + 1;
            if (x <= besideEdge.right()) beside.append(QColor(line[x]));
        }
    }
    QColor ink = inkOver(bandOf(under, 0, band));
    bool gap = false;
    if (!beside.isEmpty() && readingOn(ink, beside).second < Theme::kGlyphContrast &&
        under.width() > 2 * (band + gapBand) + 4 && under.height() > 2 * (band + gapBand) + 4) {
        // The control's own colours lie on both sides of a ring drawn further in.
        gap = true;
        ink = inkOver(bandOf(under, 0, band + gapBand));
    }
    if (ink == pane->ink && gap == pane->gap) return;
    pane->ink = ink;
    pane->gap = gap;
    pane->update();
}

void FocusRing::readInkLater() {
    if (!pane_ || !pane_->isVisible() || static_cast<RingPane*>(pane_.data())->reading || reading_) return;
    reading_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reading_ = false;
            if (pane_ && pane_->isVisible()) readInk();
        },
        Qt::QueuedConnection);
}

bool FocusRing::covered(const QWidget* widget) const {
    if (!pane_ || !pane_->isVisible() || widget == pane_ || widget->isWindow() ||
        widget->window() != pane_->window())
        return false;
    const QWidget* window = pane_->window();
    const QRect ring(pane_->mapTo(window, QPoint(0, 0)), pane_->size());
    return ring.intersects(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    const bool followed = watched == target_ || (watched && watched == holder_);
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (rendering_)
                if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                    bornWhileRendering_.append(child);
            if (pane_ && pane_->isVisible() && watched == pane_->parent()) place();
            break;
        case QEvent::KeyPress:
        // A key a shortcut takes reaches no control as a press.
        case QEvent::ShortcutOverride:
            if (!isModifier(static_cast<QKeyEvent*>(event)->key())) input(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            input(false);
            break;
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
        case QEvent::Hide:
            if (followed) {
                place();
            } else if (auto* widget = qobject_cast<QWidget*>(watched); widget && covered(widget)) {
                // What the ring was read over, a fade's picture say, is gone: read what it shows now.
                readInkLater();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::EnabledChange:
            if (followed) place();
            break;
        case QEvent::ZOrderChange:
            // A sibling raised over the control would hide the ring.
            if (pane_ && pane_->isVisible() && watched != pane_ && watched->parent() == pane_->parent())
                place();
            break;
        case QEvent::Paint:
            // The control drawn anew (hovered, checked, filled otherwise): the ring reads its ink again
            // once the drawing is done.
            // Not for a field being typed in: each key and caret blink draws it anew, its ground never
            // changes, and the reading draws the window under the ring.
            if (followed && !takesTyping(target_)) readInkLater();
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
