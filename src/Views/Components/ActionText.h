#pragma once

#include <QString>

class QAction;
class QFontMetrics;
class QMenu;

namespace quillory {

// A writer's text (a name, a title) as the label of a menu item, button, tab or action: "&" shows as
// written rather than marking a shortcut, and a tab or line break shows as a space (a tab in an
// action's text would start its shortcut column). Every such label made from a writer's text goes
// through here.
QString actionText(const QString& text);

// The same, cut short with "…" to `maxWidth` as `metrics` measure it (a 500-letter name would make a
// menu wider than the screen). `cut` tells whether it was.
QString actionText(const QString& text, const QFontMetrics& metrics, int maxWidth, bool* cut = nullptr);

// Adds a menu item named by a writer's text, cut short past `maxWidth` with the whole as its tooltip.
QAction* addNamedAction(QMenu* menu, const QString& text, int maxWidth = 320);

}  // namespace quillory
