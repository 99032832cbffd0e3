/*
 * Covers a page with a dark backdrop and one centred picture, built once, hidden, and reused for
 * each name opened. It follows the page's size through an event filter, and its own resize then
 * places the picture.
 */
#include "Views/Components/PictureOverlay.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>

#include "Views/Components/PictureView.h"

namespace quillory {

PictureOverlay::PictureOverlay(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("enlargedPicture"));
    setFocusPolicy(Qt::StrongFocus);
    picture_ = new PictureView(QString(), PictureView::Scaling::fit, 0, this);
    // Clicks on the picture reach the overlay, whose release handler closes it.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(picture_);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 84));
    picture_->setGraphicsEffect(shadow);
    page->installEventFilter(this);
    // An explicit hide keeps the overlay from appearing along with the page.
    hide();
}

void PictureOverlay::open(const QString& name) {
    picture_->setName(name);
    setGeometry(parentWidget()->rect());
    raise();
    show();
    // Escape reaches keyPressEvent only while the overlay holds the focus.
    setFocus(Qt::OtherFocusReason);
}

bool PictureOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A child widget outside a layout does not follow its parent's size by itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void PictureOverlay::resizeEvent(QResizeEvent*) {
    const QRect inside = rect().adjusted(40, 40, -40, -40);
    // On a 1000 × 700 page the inside is 920 × 620, so the picture gets 800 × 620.
    const QSize bound(std::min(inside.width(), 800), std::min(inside.height(), 800));
    QRect frame(QPoint(), bound);
    frame.moveCenter(rect().center());
    picture_->setGeometry(frame);
}

void PictureOverlay::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.85f));
}

void PictureOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) hide();
}

void PictureOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quillory
