#pragma once

#include <QImage>
#include <QWidget>

#include "TestSupport.h"
#include "Views/Style/FocusRing.h"

namespace quillory::test {

// Whether `control`, given the keyboard as Tab gives it and drawn with its ring switched off, looks as
// it does without the keyboard: the ring laid round it is its only mark. A ring must exist.
inline bool markedByTheRingAlone(QWidget* control) {
    control->clearFocus();
    drainEvents();
    const QImage without = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    drainEvents();
    if (FocusRing::ringed() != control) return false;
    FocusRing::setShown(false);
    const QImage bare = control->grab().toImage();
    control->clearFocus();
    drainEvents();
    return bare == without;
}

}  // namespace quillory::test
