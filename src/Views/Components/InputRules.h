#pragma once

#include <QClipboard>

class QWidget;

namespace quillory {

// The application's rules for the pointer, installed once on the application before any window is
// built (a second call does nothing):
// - the wheel scrolls: a picker, slider, spin box or date field changes by the wheel only while it has
//   the keyboard; otherwise the wheel goes to the scroll view holding it;
// - a view that is hidden while under the pointer forgets its hover, as if the pointer had left;
// - a paste into a text box or field from a clipboard that holds nothing pastes nothing: Qt 6.4 would
//   crash in a text box and throw away the selected text in a field.
void installInputRules();

// Whether the clipboard (or the selection) can be pasted into a text box without harm: it holds at
// least one format, or nothing at all that Qt would read.
bool canPasteSafely(QClipboard::Mode mode = QClipboard::Clipboard);

// Pastes into `widget` as its own paste would, held back where the clipboard cannot be pasted safely.
void pasteInto(QWidget* widget);

// Whether the wheel rule holds `widget` back while it lacks the keyboard.
bool takesWheelOnlyWithFocus(const QWidget* widget);

}  // namespace quillory
