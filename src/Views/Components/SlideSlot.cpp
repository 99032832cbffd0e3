/*
 * Slides a divider and panel sideways inside a slot of fixed width. The tween's value drives
 * everything: each step runs place(), and the step that reaches 1 hides the slot if it is still
 * meant to be hidden.
 */
#include "Views/Components/SlideSlot.h"

#include <algorithm>
#include <cmath>

namespace quillory {

SlideSlot::SlideSlot(QWidget* divider, QWidget* panel, bool shown, QWidget* parent)
    : QWidget(parent),
      divider_(divider),
      panel_(panel),
      shown_(shown),
      out_(this, shown ? 0.0 : 1.0, [this](const double& out) {
          // Partly past the trailing edge on purpose while it moves.
          setProperty("sliding", out > 0 && out < 1);
          place();
          if (out >= 1 && !shown_) hide();
      }) {
    divider_->setParent(this);
    panel_->setParent(this);
    setFixedWidth(dividerWidth() + panel_->maximumWidth());
    if (!shown) hide();
}

int SlideSlot::dividerWidth() const {
    return std::max({1, divider_->minimumWidth(), divider_->sizeHint().width()});
}

void SlideSlot::setShown(bool shown, const Motion::Curve& curve) {
    shown_ = shown;
    // The slot must be visible first, so its column is there for the panel to slide into.
    if (shown) show();
    out_.animateTo(shown ? 0.0 : 1.0, curve);
    // With no animation running, no later step would hide the slot.
    if (!shown && !out_.isRunning()) hide();
    place();
}

void SlideSlot::resizeEvent(QResizeEvent*) {
    place();
}

void SlideSlot::place() {
    // At width 300, a value of 0.25 and a line of 1, the divider sits at 75 and the panel at 76,
    // still 299 wide.
    const int offset = int(std::lround(out_.value() * width()));
    const int line = dividerWidth();
    divider_->setGeometry(offset, 0, line, height());
    panel_->setGeometry(offset + line, 0, width() - line, height());
}

}  // namespace quillory

#include "moc_SlideSlot.cpp"
