#pragma once

#include <QString>

#include "Views/Style/Theme.h"

class QSplitter;
class QVBoxLayout;
class QWidget;

// The frame the point-of-view tabs share: a side pane beside a body in a splitter.
namespace quillory {

// Fills the widget's window and base with a theme colour, following the appearance.
void fillWith(QWidget* widget, Theme::Color color);

// The tab's one child: a horizontal splitter whose panes never collapse.
QSplitter* tabSplitter(QWidget* tab, const QString& objectName);

// A side pane `minWidth`…`maxWidth` wide in the splitter; returns its column (no margins, no spacing).
QVBoxLayout* sidePane(QSplitter* split, const QString& objectName, int minWidth, int maxWidth,
                      QWidget** pane);

// Puts the side pane and the body in the splitter; the body takes what the side does not.
void placePanes(QSplitter* split, QWidget* side, QWidget* body, int sideWidth);

}  // namespace quillory
