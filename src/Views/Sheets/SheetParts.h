#pragma once

#include <QFont>
#include <QString>

#include "App/Theme.h"

class QLabel;
class QPushButton;
class QWidget;

// Pieces the import and export sheets share.
namespace quillory::SheetParts {

// Plain text in `font` and `color`, wrapping when asked.
QLabel* label(const QString& text, const QFont& font, const Theme::Color& color, bool wrap = false);
// A band across the sheet on `color` at `opacity` (header and footer).
QWidget* band(const Theme::Color& color, double opacity = 1);
// A symbol and a wrapping text beside it, both in `color`; `text` receives the label.
QWidget* symbolLine(const QString& symbol, const Theme::Color& color, const QFont& font, QLabel*& text);
// A push button that Return alone never presses.
QPushButton* button(const QString& text, const QString& objectName);

}  // namespace quillory::SheetParts
