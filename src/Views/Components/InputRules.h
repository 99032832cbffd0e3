#pragma once

class QWidget;

namespace quillory {

// The application's rules for the pointer, installed once on the application before any window is
// built (a second call does nothing):
// - the wheel scrolls: a picker, slider, spin box or date field changes by the wheel only while it has
//   the keyboard; otherwise the wheel goes to the scroll view holding it;
// - a view that is hidden while under the pointer forgets its hover, as if the pointer had left.
void installInputRules();

// Whether the wheel rule holds `widget` back while it lacks the keyboard.
bool takesWheelOnlyWithFocus(const QWidget* widget);

}  // namespace quillory
