#pragma once

#include <QObject>

#include "Views/Components/Motion.h"

class QWidget;

namespace quillory {

// Shows and hides a widget by fading it in and out, and with `Grow` also scaling it about its centre
// from nothing: a widget that goes stays where it is until it has faded and then hides. A change
// midway turns from how it looks now. Once shown it is painted as it is, with nothing over it.
class FadeTransition : public QObject {
    Q_OBJECT

  public:
    enum class Style { fade, fadeAndGrow };

    // Over `widget`, which it takes as shown or hidden as it is now.
    FadeTransition(QWidget* widget, Style style);

    // Fades `widget` in or out along `curve`; at once under less motion.
    void setShown(bool shown, const Motion::Curve& curve);
    // Shows or hides at once.
    void jumpTo(bool shown);
    // Where it is going.
    bool isShown() const { return shown_; }
    // How far in it is now: 0 gone, 1 shown.
    double amount() const { return amount_.value(); }
    bool isMoving() const { return amount_.isRunning(); }

  private:
    class Effect;
    void apply(double amount);

    QWidget* widget_;
    Style style_;
    Effect* effect_;
    bool shown_;
    Motion::Tween<double> amount_;
};

}  // namespace quillory
