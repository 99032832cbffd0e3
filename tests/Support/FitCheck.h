#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quillory::test {

// Walks the shown widgets under `root` and describes, one line each:
// - a label, button or line edit (its placeholder while empty) whose text does not fit its rectangle,
//   unless the text is cut short on purpose ("…") with the whole text in the tooltip;
// - a widget cut off by an ancestor that offers no visible scroll bar to reach the rest.
// A cut-off widget is reported once, not with every child inside it.
QStringList fitProblems(QWidget* root);

}  // namespace quillory::test
