/*
 * Drives a widget's visibility from one tweened amount between 0 and 1: a request starts the
 * tween, its values arrive in `apply`, and `apply` hands the look to a graphics effect on the
 * widget. The effect is enabled only while the tween runs below 1. Hiding waits for the end of the
 * tween, since a hidden widget could not be painted fading.
 */
#include "Views/Components/FadeTransition.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace quillory {

// Paints the widget's own picture at the opacity and scale of the moment.
class FadeTransition::Effect : public QGraphicsEffect {
  public:
    explicit Effect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    void setLook(double opacity, double scale) {
        if (opacity == opacity_ && scale == scale_) return;
        opacity_ = opacity;
        scale_ = scale;
        update();
    }

  protected:
    void draw(QPainter* painter) override {
        if (opacity_ <= 0 || scale_ <= 0) return;
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (picture.isNull()) return;
        const QRectF area(offset, picture.deviceIndependentSize());
        painter->save();
        // Multiplied, not replaced, so an opacity already on the painter still counts: 0.5 there
        // and 0.4 here draw at 0.2.
        painter->setOpacity(painter->opacity() * opacity_);
        if (scale_ != 1) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            // Scaling works about the origin, so the centre is moved there and back: at 0.5 a 100
            // × 40 picture covers 50 × 20 around the same middle.
            painter->translate(area.center());
            painter->scale(scale_, scale_);
            painter->translate(-area.center());
        }
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

  private:
    double opacity_ = 1;
    double scale_ = 1;
};

// `amount_` starts from `shown_` and its callback uses `effect_`, so both must stay declared
// before it in the class.
FadeTransition::FadeTransition(QWidget* widget, Style style)
    : QObject(widget),
      widget_(widget),
      style_(style),
      effect_(new Effect),
      shown_(!widget->isHidden()),
      amount_(widget, shown_ ? 1.0 : 0.0, [this](const double& amount) { apply(amount); }) {
    effect_->setEnabled(false);
    widget->setGraphicsEffect(effect_);
}

void FadeTransition::setShown(bool shown, const Motion::Curve& curve) {
    if (shown == shown_ && !amount_.isRunning()) {
        // Hidden or shown by other means meanwhile: match them.
        if (widget_->isHidden() == shown) jumpTo(shown);
        return;
    }
    shown_ = shown;
    if (shown) widget_->show();
    // Going, it takes no clicks: what is under it has them.
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    amount_.animateTo(shown ? 1.0 : 0.0, curve);
}

void FadeTransition::jumpTo(bool shown) {
    // Set before the amount changes, because `apply` reads it to decide whether to hide.
    shown_ = shown;
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    widget_->setVisible(shown);
    amount_.set(shown ? 1.0 : 0.0);
}

void FadeTransition::apply(double amount) {
    const bool moving = amount_.isRunning() && amount < 1;
    effect_->setEnabled(moving);
    if (moving)
        effect_->setLook(std::clamp(amount, 0.0, 1.0),
                         style_ == Style::fadeAndGrow ? std::max(amount, 0.0) : 1);
    if (!shown_ && !amount_.isRunning()) {
        widget_->hide();
        widget_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
}

}  // namespace quillory

#include "moc_FadeTransition.cpp"
