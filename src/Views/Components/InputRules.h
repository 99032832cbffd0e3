#pragma once

#include <QClipboard>
#include <QList>
#include <functional>

class QAbstractButton;
class QAbstractItemView;
class QMimeData;
class QTextBlock;
class QWidget;

namespace quillory {

// The application's rules for the pointer, installed once on the application before any window is
// built (a second call does nothing):
// - the wheel scrolls: a picker, slider, spin box or date field changes by the wheel only while it has
//   the keyboard; otherwise the wheel goes to the scroll view holding it;
// - a view that is hidden while under the pointer forgets its hover, as if the pointer had left;
// - a sheet (a dialog other than a message box) whose first input asks for text opens with the
//   keyboard in that field, its text selected, unless the sheet gave the keyboard to a field itself;
// - the arrows move the keyboard from a card of a board (markBoardCard) to the nearest card in their
//   direction on the same board (the cards under the nearest scroll view), scrolling it into view; a
//   card that is a button is pressed by Return; they move among a group's chips (markChip) alike,
//   choosing nothing;
// - Escape in a list or on a board of a window (not a sheet, which it closes) hands the keyboard on to
//   the first control after it;
// - a sheet or window closing while it held the keyboard gives it back to the window it was opened
//   over, unless another window took it; where the control that opened it went meanwhile, the keyboard
//   goes to the control drawn nearest to where it was in the innermost view still holding it, one of
//   the same kind first (the next row), else back where the writer was before;
// - a control disabled while it works hands the keyboard to a control in the same part of the window
//   (the one that held it before, else the nearest) and takes it back once enabled;
// - a control hidden while it holds its window's keyboard hands it back to the control that held it
//   before and is still shown there, at once or when the window is active again after a sheet;
// - Escape while a slider is dragged puts it back where the drag began and ends the drag;
// - Shift+F10 opens the context menu of the control holding the keyboard, as the Menu key does.
void installInputRules();
// - a paste into a text box or field from a clipboard that holds nothing pastes nothing: Qt 6.4 would
//   crash in a text box and throw away the selected text in a field;
// - a paste or a drop into a box that takes plain text only arrives as its plain text (plainTextOf),
//   in a one-line field as one line: Qt reads only the text a clipboard brings, and a line field kept
//   the breaks unseen.

// The text a box that takes plain text only makes of pasted or dropped `data`: its text, or, where it
// brings HTML alone (as some browsers and word processors copy), that HTML's words, a list item keeping
// its marker and a picture left out.
QString plainTextOf(const QMimeData* data);
// The marker of the list item `block` as text: its number or letter, or a bullet; none outside a list.
QString listItemMarker(const QTextBlock& block);

// Whether the clipboard (or the selection) can be pasted into a text box without harm: it holds at
// least one format, or nothing at all that Qt would read.
bool canPasteSafely(QClipboard::Mode mode = QClipboard::Clipboard);

// Pastes into `widget` as its own paste would, held back where the clipboard cannot be pasted safely.
void pasteInto(QWidget* widget);

// A scroll area holding this property brings the control given the keyboard into view itself: the
// arrows leave its scrolling to it.
inline constexpr const char* kBringsKeyboardIntoView = "quilloryBringsKeyboardIntoView";

// Marks `card` as one of a board's cards, which the arrows move between.
void markBoardCard(QWidget* card);
bool isBoardCard(const QWidget* widget);
// Marks `chip` as one of the chips of `group` beside it (under the same parent): buttons that choose or
// toggle. The arrows move the keyboard to the nearest chip of the group in their direction and stop at
// its ends; they choose nothing, Space does.
void markChip(QWidget* chip, const QString& group);

// Whether `widget` is a field that takes typed text: a line (not a picker's), a plain or rich text box,
// not read-only.
bool isTextField(const QWidget* widget);
// The first control in `window`'s tab order (or in any widget's) that takes input other than a press
// (a button), shown and enabled; none when it has none. A page passes by the scroll view that holds its
// fields (`passScrollViews`).
QWidget* firstInput(QWidget* window, bool passScrollViews = false);
// That control when it is a text field.
QWidget* firstTextField(QWidget* window, bool passScrollViews = false);

// Return on the current row of `list`, whose current row `detail` beside it shows, makes that row the
// chosen one and hands the keyboard to `detail`, or, when it takes none itself, to its first control
// that takes input: the row is opened to be written in or read. An empty list, or a detail with
// nothing to take the keyboard, lets Return through.
void returnEntersDetail(QAbstractItemView* list, QWidget* detail);

// Marks `text` as where scene `sceneId` is written, for keyboardIntoSceneText.
void markSceneText(QWidget* text, qint64 sceneId);
// The keyboard goes into the text of scene `sceneId` once it shows in `window`: what asked (a list, a
// card) may be built anew by then, and the page the scene replaces would hand the keyboard back to it.
void keyboardIntoSceneText(QWidget* window, qint64 sceneId);

// Escape in `page` that the control holding the keyboard leaves unused runs `leave`, the page's way
// back or close. What Escape means inside the page comes first: an open popup or completer closes, an
// edit in progress is cancelled, a list hands the keyboard on.
void leaveOnEscape(QWidget* page, std::function<void()> leave);
// Escape presses the first of `ways` shown and enabled (a form's Cancel before the page's Back).
void leaveOnEscape(QWidget* page, const QList<QAbstractButton*>& ways);

// Whether the wheel rule holds `widget` back while it lacks the keyboard.
bool takesWheelOnlyWithFocus(const QWidget* widget);

}  // namespace quillory
