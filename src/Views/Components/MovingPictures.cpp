/*
 * Covers an area with pictures that move and fade between two states while the real widgets
 * beneath are already in the second. play takes the pieces, lays the overlay over its parent and
 * starts one animation, whose progress `t_` gives every piece its place and opacity when painting.
 * At the end, or through finish, the pieces are dropped and the overlay hides. A resize of the
 * area ends the motion too, except in a cross-fade to a live widget, which goes on with a new
 * picture of that widget.
 */
#include "Views/Components/MovingPictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace quillory {

MovingPictures::MovingPictures(QWidget* area) : QWidget(area) {
    setObjectName(QStringLiteral("movingPictures"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
    area->installEventFilter(this);
    animation_ = new Motion::Animation(this, [this](double t) {
        t_ = t;
        if (t >= 1) {
            hide();
            pieces_.clear();
            return;
        }
        update();
    });
}

QRectF MovingPictures::placeOf(int i) const {
    const Piece& p = pieces_.at(i);
    return Motion::mix(p.from, p.to, t_);
}

double MovingPictures::opacityOf(int i) const {
    const Piece& p = pieces_.at(i);
    return Motion::mix(p.fromOpacity, p.toOpacity, t_);
}

std::optional<QRectF> MovingPictures::placeOfKey(qint64 key) const {
    for (int i = 0; i < pieces_.size(); ++i)
        if (pieces_.at(i).key == key) return placeOf(i);
    return std::nullopt;
}

QList<MovingPictures::Piece> MovingPictures::current() const {
    QList<Piece> now;
    for (int i = 0; i < pieces_.size(); ++i) {
        Piece p = pieces_.at(i);
        // Both ends are the place of this moment, so a piece stands still until the caller gives
        // it a new `to`. Ask before play or finish, which drop the old pieces.
        p.from = p.to = placeOf(i);
        p.fromOpacity = p.toOpacity = opacityOf(i);
        now.append(p);
    }
    return now;
}

void MovingPictures::play(QList<Piece> pieces, const Motion::Curve& curve) {
    live_ = nullptr;
    if (Motion::reduced()) {
        finish();
        return;
    }
    pieces_ = std::move(pieces);
    setGeometry(parentWidget()->rect());
    raise();
    show();
    animation_->start(curve);
}

void MovingPictures::crossFade(const QPixmap& going, const QPixmap& coming, const Motion::Curve& curve) {
    const QRectF whole(QPointF(), parentWidget()->size());
    // The coming picture lies below at full opacity and only the going one fades; fading both
    // would let the background through midway.
    play({{coming, whole, whole}, {going, whole, whole, 1, 0}}, curve);
}

void MovingPictures::crossFade(const QPixmap& going, QWidget* coming, const Motion::Curve& curve) {
    crossFade(going, pictureOf(coming), curve);
    // Set after play, which clears it; under less motion nothing plays and there is nothing to
    // follow.
    if (isPlaying()) live_ = coming;
}

QPixmap MovingPictures::pictureOf(QWidget* part) {
    // The area's picture is of its parts, not of these pictures over them.
    const bool shown = isVisible();
    if (shown) hide();
    QPixmap picture = part->grab();
    if (shown) show();
    return picture;
}

void MovingPictures::retake() {
    retakeAsked_ = false;
    // The fade may have ended, or the widget gone, since this was queued.
    if (!live_ || !isPlaying() || pieces_.size() != 2) return;
    // Delivers pending layout requests now, so the grab shows the parts at their new places.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRectF whole(QPointF(), parentWidget()->size());
    setGeometry(parentWidget()->rect());
    pieces_[0] = {pictureOf(live_), whole, whole};
    update();
}

void MovingPictures::finish() {
    live_ = nullptr;
    if (animation_->isRunning()) animation_->finish();
    t_ = 1;
    pieces_.clear();
    hide();
}

bool MovingPictures::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parentWidget() || event->type() != QEvent::Resize || !isVisible()) return false;
    if (!live_) {
        // The parts were laid out afresh: the pictures no longer match them.
        finish();
    } else if (!retakeAsked_) {
        // The parts are laid out once this resize is through; their new picture is taken then.
        retakeAsked_ = true;
        QMetaObject::invokeMethod(this, &MovingPictures::retake, Qt::QueuedConnection);
    }
    return false;
}

void MovingPictures::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), background_);
    for (int i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_.at(i);
        const double opacity = opacityOf(i);
        if (opacity <= 0) continue;
        painter.setOpacity(opacity);
        // Only the position is used: a piece whose `from` and `to` differ in size is not scaled.
        const QRectF at = placeOf(i);
        // Whole pixels: a picture drawn off the pixel grid is resampled at every frame.
        painter.drawPixmap(at.topLeft().toPoint(), p.picture);
    }
}

}  // namespace quillory

#include "moc_MovingPictures.cpp"
