#pragma once

class QScrollArea;

namespace quillory {

// Whenever a widget inside `area` takes the keyboard, the area scrolls it into view once it is laid
// out, so the writer never types into a field they cannot see.
void revealFocusedWidgets(QScrollArea* area, int margin = 16);

}  // namespace quillory
