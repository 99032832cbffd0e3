#pragma once

class QScrollArea;
class QWidget;

namespace quillory {

// Whenever a widget inside `area` takes the keyboard, the area scrolls it into view once it is laid
// out, so the writer never types into a field they cannot see.
void revealFocusedWidgets(QScrollArea* area, int margin = 16);

// Once laid out, the nearest scroll area holding `part` scrolls all of it into view (its top first
// when it is taller than the view): a line or a field with its buttons that has just appeared.
void revealWhole(QWidget* part, int margin = 16);

}  // namespace quillory
