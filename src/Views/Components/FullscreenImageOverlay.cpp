/*
 * Shows one picture of a list over a window and reports when it has closed. Showing starts a fade
 * in and an application-wide key filter; a close request drops that filter and fades out, and only
 * at the end of the fade does the viewer hide and emit `closeRequested`. The host answers that
 * signal by scheduling the viewer's deletion and forgetting it, and does the same without a fade
 * when its page is hidden. `closing_` marks the time between the request and the end of the fade,
 * `listening_` whether the key filter is installed.
 */
#include "Views/Components/FullscreenImageOverlay.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "Views/Components/CircleSymbolButton.h"
#include "Views/Components/ImageCarouselView.h"
#include "Views/Components/PictureView.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Both key branches of the filter use this test, so a key claimed from the shortcuts is also one
// the viewer handles.
bool isViewerKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
}

}  // namespace

FullscreenImageOverlay::FullscreenImageOverlay(const QStringList& images, int selection, QWidget* window)
    : QWidget(window),
      images_(images),
      selection_(selection),
      shown_(this, 1.0, [this](const double& shown) { fade(shown); }) {
    setObjectName(QStringLiteral("fullscreenImage"));
    // The backdrop is translucent, so Qt must not fill the widget's background before
    // `paintEvent`.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    picture_ = new PictureView(QString(), PictureView::Scaling::fit, 0, this);
    picture_->setObjectName(QStringLiteral("fullscreenPicture"));
    // A click on the picture closes like one on the backdrop.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(picture_);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    picture_->setGraphicsEffect(shadow);

    previous_ = new CircleSymbolButton(QStringLiteral("chevron.left"), 48, 20, 0.5, this);
    previous_->setObjectName(QStringLiteral("fullscreenPrevious"));
    previous_->setAccessibleName(QStringLiteral("Previous Image"));
    connect(previous_, &QAbstractButton::clicked, this, [this] { advance(-1); });
    next_ = new CircleSymbolButton(QStringLiteral("chevron.right"), 48, 20, 0.5, this);
    next_->setObjectName(QStringLiteral("fullscreenNext"));
    next_->setAccessibleName(QStringLiteral("Next Image"));
    connect(next_, &QAbstractButton::clicked, this, [this] { advance(1); });
    close_ = new CircleSymbolButton(QStringLiteral("xmark"), 32, 13, 0.5, this);
    close_->setObjectName(QStringLiteral("fullscreenClose"));
    close_->setAccessibleName(QStringLiteral("Close"));
    connect(close_, &QAbstractButton::clicked, this, &FullscreenImageOverlay::requestClose);

    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("fullscreenCounter"));
    counter_->setTextFormat(Qt::PlainText);
    QFont counterFont = Theme::systemFont(12, QFont::Medium);
    counter_->setFont(counterFont);
    counter_->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgba(0, 0, 0, 128); padding: 5px 10px; border-radius: 11px; }"));

    // This filter follows the window's size. It is separate from the one on the application, and
    // `stopListening` leaves it in place.
    window->installEventFilter(this);
    setGeometry(window->rect());
    // Comes last: it also places the picture, the buttons and the counter, so all of them must
    // exist.
    showSelection();
}

FullscreenImageOverlay::~FullscreenImageOverlay() {
    stopListening();
}

// The index is taken unchecked; `showSelection` gives the picture an empty name when it is out of
// range. The signal goes out after the change, so a receiver that asks `selection()` reads the new
// index.
void FullscreenImageOverlay::setSelection(int index) {
    if (index == selection_) return;
    selection_ = index;
    showSelection();
    Q_EMIT selectionChanged(selection_);
}

void FullscreenImageOverlay::advance(int offset) {
    if (images_.isEmpty()) return;
    setSelection(stepSelection(selection_, offset, int(images_.size())));
}

QString FullscreenImageOverlay::counterText() const {
    return QString::number(selection_ + 1) + QStringLiteral(" / ") + QString::number(images_.size());
}

void FullscreenImageOverlay::requestClose() {
    if (closing_) return;
    // Set before the tween starts, because `fade` tells closing from opening by it. A second click
    // or Escape during the fade then does nothing.
    closing_ = true;
    stopListening();
    // Fades out from however far it had come in; the owner hears once it is gone.
    shown_.animateTo(0.0, Motion::easeInOut(0.2));
}

// Receives the tween's values in both directions. While opening, a spring that passes 1 removes
// the effect, and a swing back to 0.98 installs a new one.
void FullscreenImageOverlay::fade(double shown) {
    // The effect costs a pass of the whole viewer per frame: only while it fades.
    if (shown >= 1 && !closing_) {
        setGraphicsEffect(nullptr);
    } else {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        // An opacity lies between 0 and 1, but a spring can leave that range.
        effect->setOpacity(std::clamp(shown, 0.0, 1.0));
    }
    if (closing_ && shown <= 0) {
        closing_ = false;  // shown again later, it opens and closes like the first time
        // Hidden before the signal, so the owner hears from a viewer already off the screen and
        // may dispose of it.
        hide();
        Q_EMIT closeRequested();
    }
}

void FullscreenImageOverlay::showSelection() {
    const bool valid = selection_ >= 0 && selection_ < images_.size();
    picture_->setName(valid ? images_.at(selection_) : QString());
    const bool several = images_.size() > 1;
    previous_->setVisible(several);
    next_->setVisible(several);
    counter_->setVisible(several);
    counter_->setText(counterText());
    // The label takes its new text's size before it is placed, since it is centred by its width:
    // "10 / 12" is wider than "9 / 12".
    counter_->adjustSize();
    // The size has not changed, so no resize event would come; the handler ignores its argument
    // and can be called with null.
    resizeEvent(nullptr);
}

void FullscreenImageOverlay::resizeEvent(QResizeEvent*) {
    // In a window of 1000 × 600 this is 920 × 520, which makes the frame 800 × 520. Under 80 in
    // width or height it turns negative, and the clamp gives 0.
    const QRect inside = rect().adjusted(40, 40, -40, -40);
    QRect frame(QPoint(), QSize(std::clamp(inside.width(), 0, 800), std::clamp(inside.height(), 0, 800)));
    frame.moveCenter(rect().center());
    picture_->setGeometry(frame);
    const int middle = (height() - previous_->height()) / 2;
    previous_->move(24, middle);
    next_->move(width() - 24 - next_->width(), middle);
    close_->move(width() - 16 - close_->width(), 16);
    counter_->move((width() - counter_->width()) / 2, height() - 24 - counter_->height());
}

void FullscreenImageOverlay::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.85f));
}

// A press that is dragged out of the viewer before the release does not close it.
void FullscreenImageOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) requestClose();
}

void FullscreenImageOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setGeometry(parentWidget()->rect());
    raise();
    // A spontaneous show comes from the window system, as when a minimised window returns; the
    // viewer was open already and does not fade in again.
    if (!closing_ && !event->spontaneous()) {
        shown_.set(0.0);
        shown_.animateTo(1.0, Motion::spring(0.3, 0.825));
    }
    if (!listening_) {
        qApp->installEventFilter(this);
        listening_ = true;
    }
}

void FullscreenImageOverlay::hideEvent(QHideEvent* event) {
    stopListening();
    QWidget::hideEvent(event);
}

void FullscreenImageOverlay::stopListening() {
    if (!listening_) return;
    // Called from the close request, the hide and the destructor; the flag makes the later calls
    // harmless.
    qApp->removeEventFilter(this);
    listening_ = false;
}

// Serves two objects: the window, for its resizes, and the application, through which the key
// events of all its widgets pass. Returning true keeps a key from the widget it was meant for;
// resizes and other keys go on as usual.
bool FullscreenImageOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (!listening_) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed here so that no shortcut of the window takes these keys first.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isViewerKey(key)) return false;
        key->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isViewerKey(key)) return false;
    if (key->key() == Qt::Key_Escape)
        requestClose();
    else
        advance(key->key() == Qt::Key_Right ? 1 : -1);
    return true;
}

FullscreenImageHost::FullscreenImageHost(QWidget* page) : QObject(page), page_(page) {
    page->installEventFilter(this);
}

// The viewer is a child of the window, not of the page, so it would outlive the page. If the
// window has already deleted it, the `QPointer` is null and the delete does nothing.
FullscreenImageHost::~FullscreenImageHost() {
    delete overlay_.data();
}

FullscreenImageOverlay* FullscreenImageHost::open(const QStringList& images, int selection) {
    if (overlay_ || images.isEmpty() || images.first().isEmpty()) return nullptr;
    overlay_ = new FullscreenImageOverlay(images, selection, page_->window());
    connect(overlay_, &FullscreenImageOverlay::closeRequested, this, &FullscreenImageHost::close);
    overlay_->show();
    return overlay_;
}

void FullscreenImageHost::close() {
    if (!overlay_) return;
    overlay_->hide();
    // This can run inside the viewer's own `closeRequested`, with `fade` still on the stack, so
    // deletion waits for the event loop. The pointer is cleared at once, so `open` can make a new
    // viewer before then.
    overlay_->deleteLater();
    overlay_ = nullptr;
}

bool FullscreenImageHost::eventFilter(QObject* watched, QEvent* event) {
    // The page also gets a Hide when a widget above it is hidden, so leaving the page by way of
    // its container closes the viewer too.
    if (watched == page_ && event->type() == QEvent::Hide) close();
    return false;
}

}  // namespace quillory

#include "moc_FullscreenImageOverlay.cpp"
